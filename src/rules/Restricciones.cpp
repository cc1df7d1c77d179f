/*
 * Decides the audit level of a practice from the restriction tables. wfncRestriccion and
 * wfncRestriccionOL each read the most specific rule row into ctx.reglaRestriccion. nivel then
 * compares the rule's allowed units with the units already used, which wfncCantPrac sums from
 * NORQ.Consumo over the period that inicioPeriodo gives. The wfncImpRestri pair call them in that
 * order, because nivel reads the rule the lookup has just stored.
 */
#include "rules/Restricciones.h"

#include "platform/vb/Conversion.h"
#include "rules/Lectura.h"

namespace reglas {

namespace {

QDate primeroDelMes(const QDate& d)
{
    return QDate(d.year(), d.month(), 1);
}

QDateTime medianoche(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// Reads the rule row into ctx.reglaRestriccion; false when the row allows no units (no rule).
bool leerRegla(ReglaRestriccion& r, const db::RecordsetPtr& rst, bool enLinea)
{
    // No row, or a Null unit count, means no rule; Cant_Practi, NivelAuditoria and Mensaje then
    // keep what limpiar left.
    if (rst->eof())
        return false;
    const QVariant cant = campo(rst, QStringLiteral("Cant_Practi"));
    if (vb::isNull(cant))
        return false;
    r.Cant_Practi = vb::CInt(cant);
    r.NivelAuditoria = static_cast<quint8>(vb::CInt(campo(rst, QStringLiteral("NivelAuditoria"))));
    r.Periodo = static_cast<quint8>(vb::CInt(campo(rst, QStringLiteral("Periodo"))));
    r.CantDias = vb::CInt(campo(rst, QStringLiteral("CantDias")));
    // Only the on-line query selects CantItem, so only that read takes it.
    if (enLinea)
        r.CantItem = vb::CInt(campo(rst, QStringLiteral("CantItem")));
    r.Mensaje = campo(rst, QStringLiteral("Mensaje")).toString();
    return true;
}

// Resets only the message, units and level. Periodo, CantDias and CantItem keep earlier values
// until a rule row overwrites them.
void limpiar(ReglaRestriccion& r)
{
    r.Mensaje.clear();
    r.Cant_Practi = 0;
    r.NivelAuditoria = 0;
}

quint8 nivel(ContextoPractica& ctx, bool hallada, const QString& practica, qint16 cantidad, const QDate& fecha)
{
    const ReglaRestriccion& r = ctx.reglaRestriccion;
    if (!hallada)
        return 0;
    // A rule that allows 0 units audits every request at its level, without counting usage.
    if (r.Cant_Practi == 0)
        return r.NivelAuditoria;
    // Usage is counted for this exact code and for the beneficiary of ctx.linea, whose document
    // type and number are parsed with vb::Val.
    const qint32 usadas =
        wfncCantPrac(ctx, AlcanceConsumo::deCodigo(practica), fecha, r.Periodo, r.CantDias,
                     static_cast<int>(vb::Val(ctx.linea.Tipo_Documento)), vb::Val(ctx.linea.Nro_Documento));
    // Example: the rule allows 4 units, 3 are used and 2 more are asked: 5 > 4 gives the rule's
    // level. With 1 asked, 4 is not above 4 and the level is 0.
    return usadas + cantidad > r.Cant_Practi ? r.NivelAuditoria : 0;
}

} // namespace

QDate inicioPeriodo(const QDate& fecha, int periodo, int dias)
{
    // Example for a date in mid-May: code 1 gives May 1, code 2 April 1, code 4 December 1 of the
    // year before, and code 6 with dias 10 the date ten days earlier.
    switch (periodo) {
    case 1: return primeroDelMes(fecha);
    case 2: return primeroDelMes(fecha.addMonths(-1));
    case 3: return primeroDelMes(fecha.addMonths(-2));
    case 4: return primeroDelMes(fecha.addMonths(-5));
    case 5: return primeroDelMes(fecha.addYears(-1));
    case 6: return fecha.addDays(-dias);
    case 7: return primeroDelMes(fecha.addMonths(-3));
    case 8: return primeroDelMes(fecha.addYears(-2));
    // Any unknown code, 0 included, counts from this fixed early date, so with the next-day bound
    // the whole history counts.
    default: return QDate(1899, 12, 30);
    }
}

qint32 wfncCantPrac(const ContextoPractica& ctx, const AlcanceConsumo& alcance, const QDate& fecha, int periodo,
                    int dias, int tipoDocumento, double nroDocumento)
{
    QString filtro;
    QVariant valor;
    switch (alcance.tipo) {
    case AlcanceConsumo::Tipo::Codigo:
        filtro = QStringLiteral("Cod_Practica = ?");
        valor = alcance.codigo;
        break;
    case AlcanceConsumo::Tipo::Familia: {
        // "42.01.00" -> "42.01.%", "42.00.00" -> "42.%": the levels before the first "00" one.
        QString prefijo;
        // Example: "42.01.00" splits into 42, 01, 00; the loop stops at 00, giving "42.01." and
        // the pattern "42.01.%". A code without a "00" level keeps every level: "42.01.05" gives
        // "42.01.05.%".
        for (const QString& nivel : alcance.codigo.split(u'.')) {
            if (nivel == QStringLiteral("00"))
                break;
            prefijo += nivel + u'.';
        }
        filtro = QStringLiteral("Cod_Practica LIKE ?");
        valor = prefijo + u'%';
        break;
    }
    case AlcanceConsumo::Tipo::Segmento:
        // The segment's codes come from the nomenclator through a subquery, so the one bound value
        // is the segment number.
        filtro = QStringLiteral("Cod_Practica IN (SELECT Cod_Practi FROM NORQ.TNomenc WHERE CodSegmento = ?)");
        valor = alcance.segmento;
        break;
    }
    // The date counts whole: a line taken earlier on the same day is part of the usage.
    const db::RecordsetPtr rst =
        leer(ctx, "wfncCantPrac",
             QStringLiteral("SELECT SUM(Cantidad) AS Cant FROM NORQ.Consumo WHERE Tipo_Documento = ? AND "
                            "Nro_Documento = ? AND ") +
                 filtro +
                 QStringLiteral(" AND Fecha_Autoriza >= ? AND Fecha_Autoriza < ? AND estado <> 8 AND estado <> 6 "
                                "AND Fecha_Anul IS NULL"),
             {tipoDocumento, nroDocumento, valor, medianoche(inicioPeriodo(fecha, periodo, dias)),
              medianoche(fecha.addDays(1))});
    // SUM over no matching lines yields one row holding Null, which numeroONulo reads as 0. The
    // eof test covers a recordset with no row at all.
    return enRegla("wfncCantPrac", QStringLiteral("Consumo"), [&] {
        if (rst->eof())
            return qint32(0);
        return vb::CLng(numeroONulo(campo(rst, QStringLiteral("Cant"))));
    });
}

bool wfncRestriccion(ContextoPractica& ctx, qint32 obraSocial, qint32 plan, const QString& practica)
{
    // Cleared before the read, so an empty or failed lookup leaves no earlier rule's message,
    // units or level.
    limpiar(ctx.reglaRestriccion);
    // Plan, then insurer, in descending order: a row naming the plan wins over one naming only the
    // insurer, and both win over the 0 catch-all rows.
    const db::RecordsetPtr rst = leer(
        ctx, "wfncRestriccion",
        QStringLiteral("SELECT TOP 1 r.Cant_Practi, r.NivelAuditoria, r.Periodo, r.CantDias, "
                       "ISNULL(m.Descripcion, '') AS Mensaje FROM NORQ.MRestAfiPrac r LEFT OUTER JOIN NORQ.TMjeRest m "
                       "ON r.CodMje = m.Codigo WHERE r.Cod_Practi = ? AND (r.Obra_Social = ? OR r.Obra_Social = 0) "
                       "AND (r.Cod_Plan = ? OR r.Cod_Plan = 0) ORDER BY r.Cod_Plan DESC, r.Obra_Social DESC"),
        {practica, obraSocial, plan});
    return enRegla("wfncRestriccion", QStringLiteral("MRestAfiPrac"),
                   [&] { return leerRegla(ctx.reglaRestriccion, rst, false); });
}

bool wfncRestriccionOL(ContextoPractica& ctx, qint32 obraSocial, qint32 plan, int segmentoOL, double institucion,
                       const QString& practica)
{
    limpiar(ctx.reglaRestriccion);
    // Under DESC a Null practice sorts last in SQL Server, so a row naming the practice wins over
    // a catch-all one. Segment, institution, plan and insurer then decide, in that order.
    const db::RecordsetPtr rst = leer(
        ctx, "wfncRestriccionOL",
        QStringLiteral("SELECT TOP 1 r.Cant_Practi, r.NivelAuditoria, r.Periodo, r.CantDias, r.CantItem, "
                       "ISNULL(m.Descripcion, '') AS Mensaje FROM NORQ.MRestAfiPracOL r LEFT OUTER JOIN "
                       "NORQ.TMjeRest m ON r.CodMje = m.Codigo WHERE (r.Cod_Practi = ? OR r.Cod_Practi IS NULL) AND "
                       "(r.CodSegAutOL = ? OR r.CodSegAutOL = 0) AND (r.MInstituciones_ID = ? OR "
                       "r.MInstituciones_ID = 0) AND (r.Cod_Plan = ? OR r.Cod_Plan = 0) AND (r.Obra_Social = ? OR "
                       "r.Obra_Social = 0) ORDER BY r.Cod_Practi DESC, r.CodSegAutOL DESC, r.MInstituciones_ID DESC, "
                       "r.Cod_Plan DESC, r.Obra_Social DESC"),
        {practica, segmentoOL, institucion, plan, obraSocial});
    return enRegla("wfncRestriccionOL", QStringLiteral("MRestAfiPracOL"),
                   [&] { return leerRegla(ctx.reglaRestriccion, rst, true); });
}

quint8 wfncImpRestri(ContextoPractica& ctx, qint32 obraSocial, qint32 plan, const QString& practica,
                     qint16 cantidad, const QDate& fecha)
{
    ctx.reglaRestriccion.Mensaje.clear();
    const bool hallada = wfncRestriccion(ctx, obraSocial, plan, practica);
    // nivel reads the rule the lookup has just stored in ctx, so the lookup must run first.
    return nivel(ctx, hallada, practica, cantidad, fecha);
}

quint8 wfncImpRestriOL(ContextoPractica& ctx, qint32 obraSocial, qint32 plan, int segmentoOL, double institucion,
                       const QString& practica, qint16 cantidad, const QDate& fecha)
{
    ctx.reglaRestriccion.Mensaje.clear();
    const bool hallada = wfncRestriccionOL(ctx, obraSocial, plan, segmentoOL, institucion, practica);
    return nivel(ctx, hallada, practica, cantidad, fecha);
}

} // namespace reglas
