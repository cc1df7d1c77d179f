/*
 * Decides whether a waiting period still blocks a practice for a beneficiary. Beneficiary and plan
 * waiting periods are queried level by level, and the first level that returns a row gives the
 * verdict.
 */
#include "rules/Carencias.h"

#include "platform/vb/Conversion.h"
#include "rules/Lectura.h"

namespace reglas {

QString wfncCarencia(const ContextoPractica& ctx, int tipoDocumento, double nroDocumento, const QString& practica,
                     qint32 diasTranscurridos, qint32 plan, int segmento)
{
    // wfncCarencia only forwards to wfncCare with the same arguments.
    return wfncCare(ctx, tipoDocumento, nroDocumento, practica, diasTranscurridos, plan, segmento);
}

QString wfncCare(const ContextoPractica& ctx, int tipoDocumento, double nroDocumento, const QString& practica,
                 qint32 diasTranscurridos, qint32 plan, int segmento)
{
    static const QString base =
        QStringLiteral("SELECT TOP 1 a.CantDias, ISNULL(t.Descripcion, 'Generales') AS Descripcion "
                       "FROM NORQ.RPlanCaren a INNER JOIN NORQ.MCarencias c ON c.Cod_Carencia = a.Cod_Carencia "
                       "LEFT OUTER JOIN NORQ.TCarencias t ON t.Cod_Carencia = c.Cod_Carencia WHERE ");
    // Beneficiary rows carry plan 0 and plan rows carry document 0, so each level matches only its
    // own kind of row.
    static const QString delBeneficiario =
        QStringLiteral("a.Tipo_Documento = ? AND a.Nro_Documento = ? AND a.ID_TPlanes = 0 AND ");
    static const QString delPlan = QStringLiteral("a.ID_TPlanes = ? AND a.Tipo_Documento = 0 AND a.Nro_Documento = 0 AND ");
    static const QString porPractica = QStringLiteral("c.Cod_Practi = ? ORDER BY a.RPlanCaren_ID");
    static const QString porSegmento = QStringLiteral("c.CodSegmento = ? ORDER BY a.RPlanCaren_ID");

    const struct {
        QString sql;
        db::Params valores;
    } niveles[] = {
        {base + delBeneficiario + porPractica, {tipoDocumento, nroDocumento, practica}},
        {base + delPlan + porPractica, {plan, practica}},
        {base + delBeneficiario + porSegmento, {tipoDocumento, nroDocumento, segmento}},
        {base + delPlan + porSegmento, {plan, segmento}},
    };
    for (const auto& n : niveles) {
        const db::RecordsetPtr rst = leer(ctx, "wfncCarencia", n.sql, n.valores);
        if (rst->eof())
            continue;
        // The first level with a row decides, blocking or not.
        return enRegla("wfncCarencia", QStringLiteral("RPlanCaren"), [&] {
            const QVariant dias = campo(rst, QStringLiteral("CantDias"));
            // Example: a 90-day period with 30 days elapsed returns "Carencias " plus the
            // description, or "Generales" when TCarencias has none. With 90 elapsed, 90 <= 90
            // clears it. A null day count never blocks.
            if (vb::isNull(dias) || vb::CDbl(dias) <= diasTranscurridos)
                return QString();
            return QStringLiteral("Carencias ") + campo(rst, QStringLiteral("Descripcion")).toString();
        });
    }
    // No row at any level means the practice is not blocked.
    return {};
}

} // namespace reglas
