#pragma once
// The rows a layout is bound to: an outer level (one row per group, with its sums) and, for each,
// the inner rows of its chapter, or groups of a level further in (subgrupos) that hold them. Built from a plain query by agrupar(): the grouping a data-shaping
// provider would do, in C++.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace q::report {

// One row: values by field name, without regard to case.
class Fila {
public:
    void fija(const QString& campo, const QVariant& valor) { valores_.insert(campo.toLower(), valor); }
    QVariant valor(const QString& campo) const { return valores_.value(campo.toLower()); }
    bool tiene(const QString& campo) const { return valores_.contains(campo.toLower()); }

private:
    QHash<QString, QVariant> valores_;
};

struct Grupo {
    Fila fila;
    std::vector<Fila> detalle;
    std::vector<Grupo> subgrupos; // printed before the group's own detail rows
};

// A sum over the inner rows of a group, stored in the outer row under `nombre`. Money-safe: the
// values are added in hundredths, rounded half away from zero.
struct Suma {
    QString nombre;
    QString campo;
};

// One group per distinct combination of the `por` fields, in the order each first appears; the
// outer row holds those fields and the sums, the inner rows keep the order they came in.
std::vector<Grupo> agrupar(const std::vector<Fila>& filas, const QStringList& por, const std::vector<Suma>& sumas = {});

} // namespace q::report
