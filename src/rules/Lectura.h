#pragma once
// How the rules read their tables: on the insurer's connection of the context, every value bound.
// A rule that cannot read its tables (no connection, a query or a value that fails) throws
// ErrorRegla naming the rule: the caller never takes a failed read for "no rule".
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <stdexcept>

namespace reglas {

struct ContextoPractica;

class ErrorRegla : public std::runtime_error {
public:
    ErrorRegla(QString regla, QString detalle, QString tabla = {});
    const QString& regla() const { return regla_; }
    const QString& detalle() const { return detalle_; }
    const QString& tabla() const { return tabla_; }
    // The operator's message: which rule failed, on which table, and why.
    QString mensaje() const;

private:
    QString regla_;
    QString detalle_;
    QString tabla_;
};

// The first table a query reads ("NORQ.X" after FROM), to name it in a failure.
QString tablaDe(const QString& sql);

// The rows of `sql`; throws ErrorRegla(regla, ...) when they cannot be read.
db::RecordsetPtr leer(const ContextoPractica& ctx, const char* regla, const QString& sql,
                      const db::Params& valores = {});

// Runs `cuerpo`, turning a runtime failure inside it (a Null where a number is needed, a missing
// column) into ErrorRegla(regla, ..., tabla): `tabla` is where the values read there come from.
template <typename F> auto enRegla(const char* regla, const QString& tabla, F&& cuerpo) -> decltype(cuerpo());

// The value of a column of the current row; Null stays Null.
QVariant campo(const db::RecordsetPtr& rst, const QString& nombre);

// The number a value holds, Null read as 0.
double numeroONulo(const QVariant& v);

} // namespace reglas

#include "platform/vb/Error.h"

namespace reglas {
template <typename F> auto enRegla(const char* regla, const QString& tabla, F&& cuerpo) -> decltype(cuerpo())
{
    try {
        return cuerpo();
    } catch (const vb::Error& e) {
        throw ErrorRegla(QString::fromLatin1(regla), e.message(), tabla);
    }
}
} // namespace reglas
