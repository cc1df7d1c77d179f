#pragma once
// The per-window ordered registry of tagged controls. The binding routines visit a window's
// controls in registration order (the order of the window's control collection), so the order in
// which a window registers them is behaviour: it decides which control wins, the order of JSON
// members and the first match. The Tag is the dynamic property "Tag" of the widget (and of the
// window for its TagFormulario). Control arrays keep their Index here.
#include "binding/TipoControl.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

namespace q {

struct Control {
    QPointer<QWidget> widget;
    TipoControl tipo = TipoControl::Otro;
    int index = -1; // Index in its control array; -1 when the control is not an array member

    QString tag() const;
};

class Controles : public QObject {
    Q_OBJECT
public:
    // The registry of a window, created on first use and owned by the window; no window (a current
    // object never set) throws vb::Error 91.
    static Controles& de(QWidget* ventana);

    // Appends a control; its kind comes from its class unless given (a picture is a QLabel
    // registered as TipoControl::Image).
    void agregar(QWidget* w, int index = -1);
    void agregar(QWidget* w, TipoControl tipo, int index = -1);
    // Appends the members of a control array with their indices 0, 1, ...
    template <typename T> void agregarArreglo(const std::vector<T*>& arreglo)
    {
        for (std::size_t i = 0; i < arreglo.size(); ++i)
            agregar(arreglo[i], static_cast<int>(i));
    }
    // Removes a control from the collection (an unloaded array member).
    void quitar(QWidget* w);

    // The controls still alive, in collection order.
    std::vector<Control> lista() const;
    int cantidad() const { return static_cast<int>(lista().size()); }

    static TipoControl tipoDe(const QWidget* w);

private:
    explicit Controles(QWidget* ventana);
    std::vector<Control> controles_;
};

// Tags: the dynamic property "Tag" of a control or a window.
QString tagDe(const QObject* o);
void fijaTag(QObject* o, const QString& tag);

} // namespace q
