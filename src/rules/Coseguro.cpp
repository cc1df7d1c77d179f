/*
 * Computes the co-payment of one practice line and the co-payment of a whole order. wfncImpCos
 * looks for a rule in NORQ.RCoseguros by the exact practice code, then its two wider families,
 * then the segment. It stops at the first lookup that finds one, and compares the rule's allowance
 * with the units wfncCantPrac reports for the matching scope. Each lookup goes through
 * buscarRegla, which leaves the rule it read in ctx.reglaCoseguro and sets ctx.gCoseguroEncontrado
 * for the caller to test. fncCalculaCoseguro then walks every grid row in order, rewrites its
 * co-payment cell, charges grouped rows once per group size, and sums the total.
 */
#include "rules/Coseguro.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "rules/Lectura.h"
#include "rules/Restricciones.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace reglas {

namespace {

QString booleano(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// A TPlanes value of the plan read as its leading number: 0 for a plan it does not know.
double valorPlan(const ContextoPractica& ctx, const char* regla, const char* columna, qint32 plan)
{
    // The column name is spliced into the SQL text, while the plan id goes in as a parameter; no
    // row gives 0.
    const db::RecordsetPtr rst = leer(ctx, regla,
                                      QStringLiteral("SELECT %1 FROM NORQ.TPlanes WHERE ID_TPlanes = ?")
                                          .arg(QString::fromLatin1(columna)),
                                      {plan});
    if (rst->eof())
        return 0;
    const QVariant v = rst->value(0);
    return vb::isNull(v) ? 0 : vb::Val(v.toString());
}

// The rule fields and the found flag are cleared before the read, so a lookup that finds nothing
// leaves no group, allowance or cap from an earlier lookup; an absent row answers a zero amount.
Dinero buscarRegla(ContextoPractica& ctx, const char* regla, const QString& sql, db::Params valores,
                   const ConsultaCoseguro& c, qint16 cantidad, QString* codigoHallado)
{
    ReglaCoseguro& r = ctx.reglaCoseguro;
    r.Cant_Practi = 0;
    r.GrupoSN = false;
    r.Grupo_Coseguro = 0;
    r.Cant_Grupo = 0;
    r.CosPosTope = {};
    ctx.gCoseguroEncontrado = false;
    const db::RecordsetPtr rst = leer(ctx, regla, sql, valores);
    if (rst->eof())
        return {};
    return enRegla(regla, tablaDe(sql), [&] {
        const QVariant coseguro = campo(rst, QStringLiteral("Coseguro"));
        // A row with a Null or blank Coseguro answers zero with gCoseguroEncontrado still false,
        // so wfncImpCos treats it like no rule and keeps searching.
        if (vb::isNull(coseguro) || coseguro.toString().trimmed().isEmpty())
            return Dinero();
        r.Cant_Practi = vb::CInt(campo(rst, QStringLiteral("Cant_Practi")));
        r.Periodo = static_cast<quint8>(vb::CInt(campo(rst, QStringLiteral("Periodo"))));
        r.CantDias = vb::CInt(campo(rst, QStringLiteral("CantDias")));
        r.GrupoSN = vb::CDbl(campo(rst, QStringLiteral("GrupoSN"))) != 0;
        r.PorcenSN = static_cast<quint8>(vb::CInt(campo(rst, QStringLiteral("PorcenSN"))));
        r.Grupo_Coseguro = static_cast<quint8>(vb::CInt(campo(rst, QStringLiteral("Grupo_Coseguro"))));
        r.Cant_Grupo = vb::CInt(campo(rst, QStringLiteral("Cant_Grupo")));
        const Dinero valor = Dinero::desdeVariant(coseguro);
        // With PorcenSN 1 the column is a percentage of the line's value: 10 of an ImportePrac of
        // 1500 gives 150 per unit; otherwise it is the amount itself.
        const Dinero unidad = r.PorcenSN == 1 ? c.ImportePrac.porciento(valor) : valor;
        // Set only after the blank check, so a rule whose Coseguro is 0 still counts as found: the
        // flag is what tells "found, no charge" from "no rule".
        ctx.gCoseguroEncontrado = true;
        r.CosPosTope = Dinero::desdeVariant(campo(rst, QStringLiteral("CosPosTope")));
        if (codigoHallado)
            *codigoHallado = campo(rst, QStringLiteral("Cod_Practi")).toString();
        return unidad * cantidad;
    });
}

// Plan group, then the values shared by both lookups: insurer, plan or its exact match, group, age,
// agency.
db::Params comunes(const ContextoPractica& ctx, const char* regla, const ConsultaCoseguro& c, bool fuerzaPlan)
{
    // Plan 0 skips the TPlanes read and uses group 0; otherwise GrupoPlan is rounded to a whole
    // number.
    const qint32 grupo = c.Plan != 0 ? static_cast<qint32>(std::lround(valorPlan(ctx, regla, "GrupoPlan", c.Plan))) : 0;
    // Order must match the placeholders of kCondiciones. Without fuerzaPlan the second plan slot
    // is 0, so rules for any plan (Cod_Plan 0) also match; with it, both slots hold the plan and
    // only rules of that exact plan match.
    return {c.ObSoc, c.Plan, fuerzaPlan ? c.Plan : 0, grupo, c.edad, c.edad, c.Agencia};
}

// The ORDER BY puts the most specific row first: a row with its own plan before Cod_Plan 0, then
// plan group, agency and insurer, then the narrowest age range, with the id breaking ties for TOP
// 1.
const QString kCondiciones = QStringLiteral(
    "(Obra_Social = ? OR Obra_Social = 0) AND (Cod_Plan = ? OR Cod_Plan = ?) AND (GrupoPlan = ? OR GrupoPlan = 0) "
    "AND Min_Edad <= ? AND Max_Edad >= ? AND (Cod_Agencia = ? OR Cod_Agencia = 0) ORDER BY Cod_Plan DESC, "
    "GrupoPlan DESC, Cod_Agencia DESC, Obra_Social DESC, (Max_Edad - Min_Edad), RCoseguros_ID");

// The practice code with its last `niveles` levels "00" ("42.01.01" -> "42.01.00", "42.00.00").
QString familia(const QString& codigo, int niveles)
{
    // Assumes the "NN.NN.NN" layout: the first six characters keep two levels, the first three
    // keep one.
    return niveles == 1 ? codigo.left(6) + QStringLiteral("00") : codigo.left(3) + QStringLiteral("00.00");
}

} // namespace

QString ResultadoCoseguro::texto() const
{
    // The field order here is the index order desdeTexto reads back, 0 to 8.
    return QStringList{coseguro.texto(),
                       booleano(grupo),
                       QString::number(nroGrupo),
                       QString::number(cantGrupo),
                       QString::number(cantidadCobrada),
                       booleano(reglaHallada),
                       booleano(excedeFranquicia),
                       QString::number(franquicia),
                       tope.texto()}
        .join(u';');
}

ResultadoCoseguro ResultadoCoseguro::desdeTexto(const QString& texto)
{
    const QStringList f = texto.split(u';');
    // A shorter text decodes with its missing fields empty, which reads as 0 or false.
    const auto campoN = [&](int i) { return i < f.size() ? f[i] : QString(); };
    const auto verdad = [&](int i) { return campoN(i).compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0; };
    ResultadoCoseguro r;
    r.coseguro = Dinero::desdeTexto(campoN(0));
    r.grupo = verdad(1);
    r.nroGrupo = static_cast<int>(vb::Val(campoN(2)));
    r.cantGrupo = static_cast<int>(vb::Val(campoN(3)));
    r.cantidadCobrada = static_cast<int>(vb::Val(campoN(4)));
    r.reglaHallada = verdad(5);
    r.excedeFranquicia = verdad(6);
    r.franquicia = static_cast<int>(vb::Val(campoN(7)));
    r.tope = Dinero::desdeTexto(campoN(8));
    return r;
}

Dinero wfncCosPractica(ContextoPractica& ctx, const ConsultaCoseguro& c, const QString& practica, qint16 cantidad,
                       bool fuerzaPlan, QString* codigoHallado)
{
    // The practice code fills the first placeholder, ahead of the shared ones.
    db::Params v{practica};
    for (QVariant& x : comunes(ctx, "wfncCosPractica", c, fuerzaPlan))
        v.push_back(std::move(x));
    return buscarRegla(ctx, "wfncCosPractica",
                       QStringLiteral("SELECT TOP 1 * FROM NORQ.RCoseguros WHERE Cod_Practi = ? AND ") + kCondiciones, v,
                       c, cantidad, codigoHallado);
}

Dinero wfncCosSegmento(ContextoPractica& ctx, const ConsultaCoseguro& c, const QString& practica, qint16 cantidad,
                       bool fuerzaPlan, QString* codigoHallado)
{
    // A segment row whose Cod_Practi is '00.00.00' matches any practice of the segment.
    db::Params v{c.CodSegmento, practica};
    for (QVariant& x : comunes(ctx, "wfncCosSegmento", c, fuerzaPlan))
        v.push_back(std::move(x));
    return buscarRegla(ctx, "wfncCosSegmento",
                       QStringLiteral("SELECT TOP 1 * FROM NORQ.RCoseguros WHERE CodSegmento = ? AND (Cod_Practi = ? OR "
                                      "Cod_Practi = '00.00.00') AND ") +
                           kCondiciones,
                       v, c, cantidad, codigoHallado);
}

ResultadoCoseguro wfncImpCos(ContextoPractica& ctx, ConsultaCoseguro& c)
{
    ctx.gCoseguroEncontrado = false;
    ResultadoCoseguro r;
    // The quantity as asked is reported even when no rule or no charge follows.
    r.cantidadCobrada = c.cantidad;
    // A plan flagged NoCobraCoseguro answers "rule found, zero charge" without any rule lookup.
    if (valorPlan(ctx, "wfncImpCos", "NoCobraCoseguro", c.Plan) == 1) {
        r.reglaHallada = true; // the no-charge form
        return r;
    }
    const QString original = c.Practica;
    // The usage of an allowance counts the practices the rule found covers.
    AlcanceConsumo alcance = AlcanceConsumo::deCodigo(original);
    // Looked up for one unit so that monto is a per-unit amount; only this lookup and the segment
    // lookup honour FuerzaPlanSN.
    Dinero monto = wfncCosPractica(ctx, c, c.Practica, 1, c.FuerzaPlanSN);
    // For "42.01.01" this tries "42.01.00", then "42.00.00", stopping at the first found rule;
    // family lookups never force the plan.
    for (int niveles = 1; niveles <= 2 && monto.esCero() && !ctx.gCoseguroEncontrado; ++niveles) {
        c.Practica = familia(c.Practica, niveles);
        // The family "00.00.00" is not looked up in the practice pass.
        if (c.Practica == QStringLiteral("00.00.00"))
            continue;
        monto = wfncCosPractica(ctx, c, c.Practica, 1, false);
        alcance = AlcanceConsumo::deFamilia(c.Practica);
    }
    // The segment lookup goes back to the code as passed, not the last family tried.
    if (monto.esCero() && !ctx.gCoseguroEncontrado && c.CodSegmento != 0) {
        QString hallado;
        monto = wfncCosSegmento(ctx, c, original, 1, c.FuerzaPlanSN, &hallado);
        // The wildcard row makes usage count across the whole segment; a row for the code itself,
        // or no row, counts that code.
        alcance = hallado.trimmed() == QStringLiteral("00.00.00") ? AlcanceConsumo::deSegmento(c.CodSegmento)
                                                                  : AlcanceConsumo::deCodigo(original);
    }
    const ReglaCoseguro& regla = ctx.reglaCoseguro;
    // In the no-rule form these are 0 and zero, as the last buscarRegla cleared them and found
    // nothing to fill them.
    r.franquicia = regla.Cant_Practi;
    r.tope = regla.CosPosTope;
    if (monto.esCero() && !ctx.gCoseguroEncontrado)
        return r; // the no-rule form

    monto = monto.centavos();
    // regla refers to the same ReglaCoseguro, so the override reaches the reads below.
    if (c.CantPracARestar > 0)
        ctx.reglaCoseguro.Cant_Practi = c.CantPracARestar;
    r.franquicia = regla.Cant_Practi;
    r.reglaHallada = true;
    const auto conCargo = [&](int cobrada, bool excede) {
        r.coseguro = monto;
        r.grupo = regla.GrupoSN;
        r.nroGrupo = regla.Grupo_Coseguro;
        r.cantGrupo = regla.Cant_Grupo;
        r.cantidadCobrada = cobrada;
        r.excedeFranquicia = excede;
        return r;
    };
    // An allowance under 2 charges every unit without counting usage.
    if (regla.Cant_Practi < 2)
        return conCargo(c.cantidad, false);
    const qint32 usadas =
        wfncCantPrac(ctx, alcance, c.FechaAut, regla.Periodo, regla.CantDias,
                     vb::CInt(vb::Val(ctx.linea.Tipo_Documento)), vb::Val(ctx.linea.Nro_Documento));
    // Allowance 4, 2 used, 2 asked: 2 + 2 <= 4, so coseguro stays zero while reglaHallada is true.
    if (usadas + c.cantidad <= regla.Cant_Practi)
        return r; // within the allowance: nothing charged
    // Only the units past the allowance are charged: 3 used, 2 asked, allowance 4 charges 1; 10
    // used charges min(2, 8) = 2.
    return conCargo(std::min<qint32>(c.cantidad, usadas + c.cantidad - regla.Cant_Practi), true);
}

namespace {

// The leading number of the text, 0 when there is none.
double numero(const QString& s)
{
    return vb::Val(s);
}

// The regional conversion: fails (error 13) on a text that is not a number.
double regional(const QString& s)
{
    const std::optional<double> n = vb::parseNumber(s);
    if (!n)
        throw vb::Error(13, QStringLiteral("Type mismatch"));
    return *n;
}

qint16 entero16(double x)
{
    return vb::CInt(QVariant(x));
}

Dinero dinero(const QString& s)
{
    return Dinero::desdeTexto(s);
}

// Running state of one group number across the grid: Q is the quantity seen so far.
struct Grupo {
    quint8 numero;
    qint32 Q;
    qint32 G; // the size its charges are counted in (99 for a group of size 0)
    qint32 C; // charges counted
};

// The charges that Q units need in groups of G: whole groups, and one more for a part.
qint32 cargos(qint32 Q, qint32 G)
{
    // Ceiling division: Q 5 in groups of 2 needs 3 charges; Q 0 or less needs none.
    return Q <= 0 ? 0 : (Q + G - 1) / G;
}

} // namespace

Dinero fncCalculaCoseguro(std::vector<FilaCoseguro>& filas)
{
    std::vector<Grupo> grupos;
    Dinero total;
    for (FilaCoseguro& f : filas) {
        // Such a row is neither rewritten nor added to the total.
        if (!vb::parseNumber(f.Coseguro))
            continue;
        // SinCoseguro 1 waives the row, 3 charges CoseguroACobrar, and anything else charges
        // CosOrig.
        const int SC = static_cast<int>(numero(f.SinCoseguro));
        const double nroGrupo = numero(f.NroGrupo);
        // A row outside any group is charged its unit amount times CantXCos.
        if (nroGrupo <= 0) {
            if (SC == 1)
                f.Coseguro = QStringLiteral("0");
            else if (SC == 3)
                f.Coseguro = (dinero(f.CoseguroACobrar) * entero16(numero(f.CantXCos))).texto();
            else
                f.Coseguro = (dinero(f.CosOrig) * entero16(numero(f.CantXCos))).texto();
        } else {
            // Halves go to the even number (2.5 gives 2); a group number above 255 fails.
            const double redondeado = vb::roundHalfEven(nroGrupo);
            if (redondeado > 255)
                throw vb::Error(6, QStringLiteral("Overflow"));
            const auto numeroGrupo = static_cast<quint8>(redondeado);
            auto g = std::find_if(grupos.begin(), grupos.end(), [&](const Grupo& x) { return x.numero == numeroGrupo; });
            if (g == grupos.end()) {
                // The first row of a group converts its cells strictly: a text that is not a
                // number throws error 13.
                const qint32 Q = entero16(regional(f.CantXCos));
                const qint32 G = entero16(regional(f.Cant_Grupo));
                const qint32 tam = G > 0 ? G : 99;
                // The first line carries the charges its own quantity needs, at least one, and the
                // group counts exactly those.
                const qint32 m = std::max<qint32>(cargos(Q, tam), 1);
                if (SC == 1)
                    f.Coseguro = QStringLiteral("0");
                else if (SC == 3)
                    f.Coseguro = (Dinero::desdeDouble(regional(f.CoseguroACobrar)) * m).texto();
                else
                    f.Coseguro = (dinero(f.CosOrig) * m).texto();
                // The group is recorded even for a waived first row, with C = m as if charged, so
                // later rows are not charged for those groups.
                grupos.push_back({numeroGrupo, Q, tam, m});
            } else {
                // Later rows charge only the groups their added quantity opens: with G 2, rows of
                // 1, 1 and 1 give C 1, then 0 more, then 1 more.
                g->Q = entero16(g->Q + numero(f.CantXCos));
                qint32 n = 0;
                // A waived row still adds its quantity to Q, but n stays 0 and C does not grow.
                if (SC == 1) {
                    f.Coseguro = QStringLiteral("0");
                } else {
                    n = std::max<qint32>(cargos(g->Q, g->G) - g->C, 0);
                    if (SC == 3)
                        f.Coseguro = (Dinero::desdeDouble(regional(f.CoseguroACobrar)) * n).texto();
                    else if (dinero(f.CosPosTope) > Dinero() && g->Q > g->G)
                        f.Coseguro = (dinero(f.CosPosTope) * entero16(numero(f.Cantidad))).texto();
                    else
                        f.Coseguro = (Dinero::desdeDouble(regional(f.CosOrig)) * n).texto();
                }
                g->C += n;
            }
        }
        // The rewritten cell is read back strictly and summed.
        total += Dinero::desdeDouble(regional(f.Coseguro));
    }
    return total;
}

} // namespace reglas
