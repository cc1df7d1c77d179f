/*
 * Looks up a practice's price in NORQ.APrecios: wfncImpPractica matches the practice number,
 * wfncImpPracticaSeg the practice's segment, and wfncImpPrac tries the first and falls back to the
 * second. Both queries share the same bound conditions, where 0 in a column matches any value, and
 * each keeps one row through TOP 1 and its ORDER BY. precioDeFila turns that row into the price
 * and the side prices it leaves in ctx.preciosLista.
 */
#include "rules/Precios.h"

#include "platform/vb/Conversion.h"
#include "rules/Lectura.h"

namespace reglas {

namespace {

// Six markers in this order: valid-from date, provider, provider type, physician, insurer, plan.
// valores binds them after the list type and the key, with the institution going to Cod_Prestador.
const QString kCondiciones =
    QStringLiteral("UltFecPreMod <= ? AND (Cod_Prestador = ? OR Cod_Prestador = 0) AND (TipPres = ? OR TipPres = 0) "
                   "AND (Matricula = ? OR Matricula = 0) AND (Obra_Social = ? OR Obra_Social = 0) AND "
                   "(Cod_Plan = ? OR Cod_Plan = 0)");

Dinero precioDeFila(ContextoPractica& ctx, const db::RecordsetPtr& rst, const ConsultaPrecio& c, const char* regla)
{
    // Cleared first, so a row without a price, or no row at all, leaves no side prices from an
    // earlier lookup.
    ctx.preciosLista = {};
    if (rst->eof())
        return {};
    return enRegla(regla, QStringLiteral("APrecios"), [&] {
        const auto numero = [&](const char* col) { return numeroONulo(campo(rst, QString::fromLatin1(col))); };
        // With generic rows not allowed, a row whose insurer, physician, plan and provider are all
        // 0 (Null read as 0) gives no price.
        if (!c.genericasPermitidas && numero("Obra_Social") == 0 && numero("Matricula") == 0 &&
            numero("Cod_Plan") == 0 && numero("Cod_Prestador") == 0)
            return Dinero();
        const QVariant precio = campo(rst, QStringLiteral("Precio"));
        if (vb::isNull(precio))
            return Dinero();
        // List "F" carries the affiliate and public prices. Every other list type carries the
        // expenses price, which wfncImpPrac tests.
        if (c.tipoLista != QStringLiteral("F")) {
            ctx.preciosLista.PrecioGto = Dinero::desdeVariant(campo(rst, QStringLiteral("PrecioGto")));
        } else {
            ctx.preciosLista.PrecioAfi = Dinero::desdeVariant(campo(rst, QStringLiteral("PrecioAfi")));
            ctx.preciosLista.PrecioPub = Dinero::desdeVariant(campo(rst, QStringLiteral("PrecioPub")));
        }
        return Dinero::desdeVariant(precio);
    });
}

db::Params valores(const ConsultaPrecio& c, const QVariant& clave)
{
    return {c.tipoLista, clave, QDateTime(c.fecha, QTime(0, 0)), c.institucion, c.tipoPrestador,
            c.matricula, c.obraSocial, c.plan};
}

} // namespace

Dinero wfncImpPractica(ContextoPractica& ctx, const ConsultaPrecio& c)
{
    ctx.preciosLista = {};
    const db::RecordsetPtr rst =
        leer(ctx, "wfncImpPractica",
             QStringLiteral("SELECT TOP 1 * FROM NORQ.APrecios WHERE Tipo = ? AND CodNum = ? AND ") + kCondiciones +
                 QStringLiteral(" ORDER BY Matricula DESC, Cod_Plan DESC, Cod_Prestador DESC, TipPres DESC, "
                                "Obra_Social DESC, UltFecPreMod DESC"),
             valores(c, c.practica));
    return precioDeFila(ctx, rst, c, "wfncImpPractica");
}

Dinero wfncImpPracticaSeg(ContextoPractica& ctx, const ConsultaPrecio& c)
{
    ctx.preciosLista = {};
    db::Params v = valores(c, c.segmento);
    // The practice number is appended last, for the CodNum marker that follows the shared
    // conditions.
    v.push_back(c.practica);
    const db::RecordsetPtr rst =
        leer(ctx, "wfncImpPracticaSeg",
             QStringLiteral("SELECT TOP 1 * FROM NORQ.APrecios WHERE Tipo = ? AND CodSegmento = ? AND ") +
                 kCondiciones +
                 QStringLiteral(" AND (CodNum = ? OR CodNum = 0) ORDER BY UltFecPreMod DESC, Matricula DESC, "
                                "Cod_Plan DESC, Cod_Prestador DESC, TipPres DESC, Obra_Social DESC"),
             v);
    return precioDeFila(ctx, rst, c, "wfncImpPracticaSeg");
}

Dinero wfncImpPrac(ContextoPractica& ctx, const ConsultaPrecio& c)
{
    Dinero p = wfncImpPractica(ctx, c);
    // The segment lookup runs only when the practice row gave neither a positive price nor
    // positive expenses. Its result replaces p even when it is zero, and it clears
    // ctx.preciosLista again.
    if (p <= Dinero() && ctx.preciosLista.PrecioGto <= Dinero())
        p = wfncImpPracticaSeg(ctx, c);
    return p;
}

} // namespace reglas
