/*
 * Values a practice in money from the fee schedule in force. prdCalculaArancel picks the schedule
 * type through tipoArancel's levels and finds the latest schedule of that type in force on the
 * date. It then reads the practice's units from TNomenc and hands them to prdValorizaPractica.
 * That function multiplies each unit count by its column's value in the schedule row and stores
 * the totals in ctx.aranceles. Reads go through leer, and field conversions run inside enRegla
 * with the procedure and table names.
 */
#include "rules/Arancel.h"

#include "platform/vb/Conversion.h"
#include "rules/Lectura.h"

namespace reglas {

namespace {

// A unit code that is blank or "0" means the practice has no such fee.
bool sinUnidad(const QString& codigo)
{
    // " 0 " and "" both mean no unit; any other code names a column of the schedule row.
    const QString c = codigo.trimmed();
    return c.isEmpty() || c == QStringLiteral("0");
}

// The schedule row's value of a unit: its column named by the code.
Dinero unidad(const db::RecordsetPtr& arancel, const QString& codigo)
{
    // The unit code itself is the TArancel column that holds the unit's money value.
    return Dinero::desdeDouble(vb::CDbl(campo(arancel, codigo.trimmed())));
}

QString texto(const db::RecordsetPtr& rst, const char* columna)
{
    const QVariant v = campo(rst, QString::fromLatin1(columna));
    return vb::isNull(v) ? QString() : v.toString();
}

UnidadesPractica unidadesDe(const db::RecordsetPtr& nomenc)
{
    const auto cantidad = [&](const char* c) { return Dinero::desdeVariant(campo(nomenc, QString::fromLatin1(c))); };
    UnidadesPractica u;
    u.especialista = cantidad("Cant_GalEsp");
    u.ayudantes = cantidad("Cant_Ayudan");
    u.porAyudante = cantidad("Cant_GalAyu");
    u.anestesista = cantidad("Cant_GalAne");
    u.gastos = cantidad("Cant_GalQui");
    u.unidadGastos = texto(nomenc, "Cod_UniGto");
    u.unidadHonorarios = texto(nomenc, "Cod_UniHon");
    // The nomenclator type decides in prdValorizaPractica whether the add-on practice applies
    // (type 2).
    u.tipoNomenclador = static_cast<int>(numeroONulo(campo(nomenc, QStringLiteral("Cod_TipNmc"))));
    return u;
}

qint32 tipoArancel(ContextoPractica& ctx, qint32 institucion, qint32 obraSocial, qint16 plan, int tipoPrestacion)
{
    const QString base = QStringLiteral("SELECT TOP 1 Cod_TipAra FROM NORQ.RInsArancel WHERE ID_MInstituciones = ? "
                                        "AND ObraSoc = ?");
    // The levels run from narrowest to widest: benefit type and plan, plan only, benefit type
    // only, then neither. The first level with a row gives the type, and within a level the lowest
    // RInsArancel_ID wins.
    const struct {
        QString resto;
        db::Params valores;
    } niveles[] = {
        {QStringLiteral(" AND TipPres = ? AND ID_TPlanes = ?"), {institucion, obraSocial, tipoPrestacion, plan}},
        {QStringLiteral(" AND ID_TPlanes = ?"), {institucion, obraSocial, plan}},
        {QStringLiteral(" AND TipPres = ?"), {institucion, obraSocial, tipoPrestacion}},
        {QString(), {institucion, obraSocial}},
    };
    const auto tipoDe = [](const db::RecordsetPtr& rst, qint32 siVacio) {
        const QVariant v = campo(rst, QStringLiteral("Cod_TipAra"));
        // A null or blank type gives siVacio: 0 for a matching RInsArancel row, 1 for the
        // institution's default.
        return vb::isNull(v) || v.toString().trimmed().isEmpty() ? siVacio : vb::CLng(v);
    };
    for (const auto& n : niveles) {
        const db::RecordsetPtr rst =
            leer(ctx, "prdCalculaArancel", base + n.resto + QStringLiteral(" ORDER BY RInsArancel_ID"), n.valores);
        if (!rst->eof())
            return enRegla("prdCalculaArancel", QStringLiteral("RInsArancel"), [&] { return tipoDe(rst, 0); });
    }
    // When no RInsArancel level matches, the institution's own type is used. It is 1 when the
    // institution is missing or its type is blank.
    const db::RecordsetPtr rst =
        leer(ctx, "prdCalculaArancel",
             QStringLiteral("SELECT Cod_TipAra FROM NORQ.MInstituciones WHERE ID_MInstituciones = ?"), {institucion});
    return rst->eof() ? 1 : enRegla("prdCalculaArancel", QStringLiteral("MInstituciones"), [&] { return tipoDe(rst, 1); });
}

} // namespace

void prdCalculaArancel(ContextoPractica& ctx, qint32 institucion, qint32 practica, qint32 obraSocial,
                       const QDate& fecha, qint16 plan, int tipoPrestacion)
{
    // Cleared first, so every early return leaves all results at 0.
    ctx.aranceles = {};
    const qint32 tipo = tipoArancel(ctx, institucion, obraSocial, plan, tipoPrestacion);
    // The schedule in force: the highest id of the type among those in force by the date. Ids are
    // how the insurer orders its schedules: a later id with an earlier date is a correction.
    const db::RecordsetPtr vigente =
        leer(ctx, "prdCalculaArancel",
             QStringLiteral("SELECT MAX(TArancel_ID) AS UltAra FROM NORQ.TArancel WHERE ID_TTipAra = ? "
                            "AND Fecha_Vigenc <= ?"),
             {tipo, QDateTime(fecha, QTime(0, 0))});
    // MAX over no rows still returns one row holding null, so both eof and null end here with the
    // results at zero.
    const QVariant ultimo = vigente->eof() ? QVariant() : campo(vigente, QStringLiteral("UltAra"));
    if (vb::isNull(ultimo))
        return;
    const qint32 arancel =
        enRegla("prdCalculaArancel", QStringLiteral("TArancel"), [&] { return vb::CLng(numeroONulo(ultimo)); });
    const db::RecordsetPtr nomenc =
        leer(ctx, "prdCalculaArancel", QStringLiteral("SELECT TOP 1 * FROM NORQ.TNomenc WHERE CodNum = ?"), {practica});
    // A practice number missing from TNomenc cannot be valued, and the results stay 0.
    if (nomenc->eof())
        return;
    const QString tnomenc = QStringLiteral("TNomenc");
    const UnidadesPractica u = enRegla("prdCalculaArancel", tnomenc, [&] { return unidadesDe(nomenc); });
    prdValorizaPractica(ctx, arancel,
                        enRegla("prdCalculaArancel", tnomenc, [&] { return texto(nomenc, "Cod_Practi"); }), u);
}

void prdValorizaPractica(ContextoPractica& ctx, qint32 arancelId, const QString& practica, const UnidadesPractica& u)
{
    // Cleared again because this can be called directly, not only from prdCalculaArancel.
    ctx.aranceles = {};
    const db::RecordsetPtr arancel = leer(
        ctx, "prdValorizaPractica", QStringLiteral("SELECT * FROM NORQ.TArancel WHERE TArancel_ID = ?"), {arancelId});
    Aranceles r = enRegla("prdValorizaPractica", QStringLiteral("TArancel"), [&] {
        if (arancel->eof())
            throw vb::Error(3021, QStringLiteral("no existe el arancel %1").arg(arancelId));
        Aranceles a;
        if (!sinUnidad(u.unidadHonorarios)) {
            const Dinero hon = unidad(arancel, u.unidadHonorarios);
            a.gHonEsp = Dinero::productoEnCentavos(hon, u.especialista);
            // Helpers are valued as unit value times helpers times units per helper. Example:
            // value 100, 2 helpers and 3 units each give 100 × 6 = 600.
            a.gHonAyu = Dinero::productoEnCentavos(hon, u.ayudantes * u.porAyudante);
        }
        // Anaesthesia is always priced from the GA column with no unit code, even when the
        // honorarium code is blank.
        a.gHonAne = Dinero::productoEnCentavos(unidad(arancel, QStringLiteral("GA")), u.anestesista);
        a.gTotHon = (a.gHonEsp + a.gHonAyu + a.gHonAne).centavos();
        if (!sinUnidad(u.unidadGastos))
            a.gGastos = Dinero::productoEnCentavos(unidad(arancel, u.unidadGastos), u.gastos);
        a.gTotal = a.gTotHon + a.gGastos;
        return a;
    });

    // These practices never take the add-on. 00.09.98 is the add-on itself, so it is never added
    // to itself.
    static const QStringList sinAdicional = {QStringLiteral("00.09.98"), QStringLiteral("00.09.99"),
                                             QStringLiteral("00.02.72"), QStringLiteral("00.02.73")};
    if (u.tipoNomenclador == 2 && !sinAdicional.contains(practica.trimmed())) {
        const db::RecordsetPtr adicional =
            leer(ctx, "prdValorizaPractica",
                 QStringLiteral("SELECT TOP 1 * FROM NORQ.TNomenc WHERE Cod_Practi = '00.09.98'"));
        if (!adicional->eof()) {
            enRegla("prdValorizaPractica", QStringLiteral("TNomenc"), [&] {
                const UnidadesPractica a = unidadesDe(adicional);
                Dinero honorarios;
                if (!sinUnidad(a.unidadHonorarios)) {
                    const Dinero hon = unidad(arancel, a.unidadHonorarios);
                    honorarios = hon * a.especialista + hon * (a.porAyudante * a.ayudantes);
                }
                honorarios += a.anestesista * unidad(arancel, QStringLiteral("GA"));
                const Dinero gastos = sinUnidad(a.unidadGastos) ? Dinero() : unidad(arancel, a.unidadGastos) * a.gastos;
                r.gTotHon += honorarios;
                r.gGastos += gastos;
                // gTotalAdic is the base gTotal plus the add-on's fees and expenses. gTotHon and
                // gGastos take the add-on too, but gTotal keeps the base value.
                r.gTotalAdic = (r.gTotal + honorarios + gastos).centavos();
            });
        }
    }
    // The results are written only after both steps. When no add-on applies, gTotalAdic stays 0.
    ctx.aranceles = r;
}

} // namespace reglas
