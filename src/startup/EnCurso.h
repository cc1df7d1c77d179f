#pragma once
// The objects some work is under way for, each for as long as a scope marks it. Held by guarded
// pointer: an object deleted meanwhile is found no more, nor is a new one made at its address.
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace q {

// `Clase` names the kind of work (one list per kind).
template <class Clase>
class EnCurso {
public:
    explicit EnCurso(QObject* objeto) : objeto_(objeto) { marcas().push_back(this); }
    ~EnCurso() { std::erase(marcas(), this); }
    EnCurso(const EnCurso&) = delete;
    EnCurso& operator=(const EnCurso&) = delete;

    static bool marcado(const QObject* objeto)
    {
        const auto& v = marcas();
        return objeto && std::any_of(v.begin(), v.end(), [objeto](const EnCurso* m) { return m->objeto_.data() == objeto; });
    }

private:
    static std::vector<const EnCurso*>& marcas()
    {
        static std::vector<const EnCurso*> v;
        return v;
    }

    QPointer<QObject> objeto_;
};

} // namespace q
