/*
 * Shared reading rules and failures: leer checks the context's connection, then runs the bound
 * query inside enRegla. There a vb::Error becomes an ErrorRegla naming the rule and the table that
 * tablaDe finds in the SQL. campo and numeroONulo read the current row.
 */
#include "rules/Lectura.h"

#include "platform/vb/Conversion.h"
#include "rules/Contexto.h"

#include <QRegularExpression>

namespace reglas {

ErrorRegla::ErrorRegla(QString regla, QString detalle, QString tabla)
    : std::runtime_error((regla + QStringLiteral(": ") + detalle).toStdString()), regla_(std::move(regla)),
      detalle_(std::move(detalle)), tabla_(std::move(tabla))
{
}

QString ErrorRegla::mensaje() const
{
    // Without a table only the rule is named; rule "wfncCantPrac" on table "Consumo" gives
    // "wfncCantPrac (tabla Consumo)".
    const QString donde = tabla_.isEmpty() ? regla_ : QStringLiteral("%1 (tabla %2)").arg(regla_, tabla_);
    return QStringLiteral("No se pudo leer la regla %1: %2. La práctica no se autoriza.").arg(donde, detalle_);
}

QString tablaDe(const QString& sql)
{
    // Static, so the pattern compiles once. Only a NORQ-qualified name after FROM matches; with no
    // match the failure carries no table.
    static const QRegularExpression desde(QStringLiteral("\\bFROM\\s+NORQ\\.(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return desde.match(sql).captured(1);
}

db::RecordsetPtr leer(const ContextoPractica& ctx, const char* regla, const QString& sql, const db::Params& valores)
{
    if (!ctx.cnn || !ctx.cnn->isOpen())
        throw ErrorRegla(QString::fromLatin1(regla), QStringLiteral("sin conexión con la base de la obra social"));
    // A query that returns no recordset is raised as a vb::Error inside enRegla, so it reaches the
    // caller as an ErrorRegla with the table named.
    return enRegla(regla, tablaDe(sql), [&] {
        db::RecordsetPtr rst = ctx.cnn->query(sql, valores);
        if (!rst)
            throw vb::Error(3704, QStringLiteral("la consulta no devolvió filas"));
        return rst;
    });
}

QVariant campo(const db::RecordsetPtr& rst, const QString& nombre)
{
    return rst->value(nombre);
}

double numeroONulo(const QVariant& v)
{
    return vb::isNull(v) ? 0.0 : vb::CDbl(v);
}

} // namespace reglas
