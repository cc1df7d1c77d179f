// Deciding and pricing one practice line (fncControlaPractica: restriction rule and its usage in the
// period, the four waiting-period levels, the list price, the plan's co-payment rule) for the
// generated database's frequent beneficiary, about 10,000 of its 1,000,000 order lines, against the
// same ten queries run raw through QSqlQuery on the same file. Prints the ratio and the median time
// per practice.
#include "platform/db/Connection.h"
#include "refdb/RefDb.h"
#include "rules/Decision.h"
#include "support/Bench.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kLineas = 1000000;
// Decisions per timed round: each round's elapsed milliseconds are divided by this, so a round of
// 120 ms gives 3 ms a practice.
constexpr int kPorRonda = 40;
// Catalog name from which both the connection string in contexto and the file path in archivo are
// derived, so the decision and the raw queries read the same file.
const QString kCatalogo = QStringLiteral("bdOS40");

// A temp folder whose path holds no capital I, which the connection strings' cipher cannot write.
std::unique_ptr<QTemporaryDir> carpeta()
{
    // Tries fresh folders until one qualifies; a rejected one is destroyed, and with it removed,
    // at the end of its iteration.
    for (;;) {
        auto d = std::make_unique<QTemporaryDir>();
        if (!d->path().contains(u'I'))
            return d;
    }
}

struct Datos {
    // carpeta_ must stay declared before dir: members are initialised in declaration order, and
    // dir binds to the folder carpeta_ owns.
    std::unique_ptr<QTemporaryDir> carpeta_ = carpeta();
    QTemporaryDir& dir = *carpeta_;
    // The document type and number of the beneficiary with the most order lines, and that count;
    // filled by the constructor, read by contexto, Crudo::decidir and main.
    int tipo = 0;
    int documento = 0;
    int lineasDelBeneficiario = 0;
    Datos()
    {
        // The demo files go into the folder first, then the catalog with kLineas order lines;
        // archivo and cadenaConexion both point at that catalog.
        refdb::crearDemo(dir.path());
        refdb::generar(dir.path(), kCatalogo, kLineas);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_busca"));
        db.setDatabaseName(archivo());
        db.open();
        {
            QSqlQuery q(db);
            // Counts order lines per document pair and keeps the largest: with 10,000 lines for
            // one pair and fewer for every other, that pair is chosen and lineasDelBeneficiario
            // becomes 10,000.
            q.exec(QStringLiteral("SELECT Tipo_Documento, Nro_Documento, COUNT(*) FROM Consumo GROUP BY "
                                  "Tipo_Documento, Nro_Documento ORDER BY COUNT(*) DESC LIMIT 1"));
            // An empty Consumo gives no row; the throw leaves the static in datos() unbuilt, and
            // the next call tries the whole generation again, as the language does when a local
            // static's initialiser throws.
            if (!q.next())
                throw std::runtime_error("no order lines generated");
            tipo = q.value(0).toInt();
            documento = q.value(1).toInt();
            lineasDelBeneficiario = q.value(2).toInt();
        }
        db.close();
    }
    QString archivo() const { return refdb::archivoCatalogo(dir.path(), kCatalogo); }
};

Datos& datos()
{
    // Built on first use; contexto, Crudo's constructor and main all reach it before any timed
    // region, so generation is never timed.
    static Datos d;
    return d;
}

reglas::ContextoPractica contexto()
{
    reglas::ContextoPractica ctx;
    // One connection opened here and kept in the context for every decision, so opening it stays
    // outside the timed loops.
    ctx.cnn = db::Connection::open(refdb::cadenaConexion(datos().dir.path(), kCatalogo));
    // The raw side hard-codes dates that match this one: usage from 2024-05-01 to before
    // 2024-05-16, prices in force on 2024-05-15.
    ctx.gFechaServidor = QDateTime(QDate(2024, 5, 15), QTime(10, 30));
    ctx.gIdInstitucion = 10;
    ctx.gAgencia = 1;
    ctx.obraSocialCombo = 40;
    ctx.EnCarenciaSN = true;
    ctx.DiasDesdeCarencia = 400;
    reglas::LineaPractica& l = ctx.linea;
    // The busiest beneficiary, so the usage sum in the period runs over the most order lines any
    // one person has.
    l.Tipo_Documento = QString::number(datos().tipo);
    l.Nro_Documento = QString::number(datos().documento);
    l.Cod_Plan = QStringLiteral("1");
    l.Cod_ObraSocial = QStringLiteral("40");
    l.MBeneficiarios_ID = QStringLiteral("1");
    l.edad = QStringLiteral("40");
    // The practice in both forms: the raw side binds the dotted one to the restriction, usage,
    // waiting-period and co-payment queries, and 420101 as the price's CodNum.
    l.Cod_Practica = QStringLiteral("42.01.01");
    l.Cod_Practi = QStringLiteral("420101");
    l.Cod_Segmento = QStringLiteral("1");
    l.CodSegAutOL = QStringLiteral("1");
    l.Cantidad = QStringLiteral("1");
    return ctx;
}

// One decision, from the boxes as the operator left them.
quint8 decidir(reglas::ContextoPractica& ctx, const reglas::LineaPractica& linea)
{
    // Each call starts from the same saved line and a zero CantItem, so every timed call decides
    // the same input as the first, whatever an earlier call left in ctx.
    ctx.linea = linea;
    ctx.reglaRestriccion.CantItem = 0;
    return reglas::fncControlaPractica(ctx).resultado;
}

// The baseline: the decision's queries, each prepared, bound, run and read through QSqlQuery.
class Crudo {
public:
    Crudo()
    {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_crudo"));
        db_.setDatabaseName(datos().archivo());
        db_.open();
    }
    // The table's baseline goes before the rounds' one is made: the name is free again.
    ~Crudo()
    {
        // db_ is emptied before removeDatabase because Qt drops a connection cleanly only when no
        // QSqlDatabase still refers to it; the name is read first, since the emptied handle no
        // longer carries it.
        const QString nombre = db_.connectionName();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre);
    }
    // A copy would hold the same connection name, and the first destructor would remove it from
    // under the other.
    Crudo(const Crudo&) = delete;
    Crudo& operator=(const Crudo&) = delete;

    // Answers the rows read over the ten queries: the SUM query always yields one row and each
    // LIMIT 1 query at most one, so the total is at least 1.
    int decidir()
    {
        const int tipo = datos().tipo;
        const int doc = datos().documento;
        const QString practica = QStringLiteral("42.01.01");
        int leidos = 0;
        // Plan and insurer match exactly or through a 0 wildcard; sorting both descending puts the
        // most specific row first, plan before insurer, so (plan 1, insurer 0) beats (plan 0,
        // insurer 40).
        leidos += correr(QStringLiteral("SELECT r.Cant_Practi, r.NivelAuditoria, r.Periodo, r.CantDias, "
                                        "IFNULL(m.Descripcion, '') AS Mensaje FROM MRestAfiPrac r LEFT OUTER JOIN "
                                        "TMjeRest m ON r.CodMje = m.Codigo WHERE r.Cod_Practi = ? AND "
                                        "(r.Obra_Social = ? OR r.Obra_Social = 0) AND (r.Cod_Plan = ? OR "
                                        "r.Cod_Plan = 0) ORDER BY r.Cod_Plan DESC, r.Obra_Social DESC LIMIT 1"),
                         {practica, 40, 1});
        leidos += correr(QStringLiteral("SELECT SUM(Cantidad) AS Cant FROM Consumo WHERE Tipo_Documento = ? AND "
                                        "Nro_Documento = ? AND Cod_Practica = ? AND Fecha_Autoriza >= ? AND "
                                        "Fecha_Autoriza < ? AND estado <> 8 AND estado <> 6 AND Fecha_Anul IS NULL"),
                         {tipo, doc, practica, QStringLiteral("2024-05-01 00:00:00"),
                          QStringLiteral("2024-05-16 00:00:00")});
        // The four waiting-period levels share this head: a beneficiary or a plan condition, then
        // a practice or a segment one, each taking the row with the lowest RPlanCaren_ID.
        const QString carencia = QStringLiteral(
            "SELECT a.CantDias, IFNULL(t.Descripcion, 'Generales') AS Descripcion FROM RPlanCaren a INNER JOIN "
            "MCarencias c ON c.Cod_Carencia = a.Cod_Carencia LEFT OUTER JOIN TCarencias t ON t.Cod_Carencia = "
            "c.Cod_Carencia WHERE ");
        // The beneficiary level requires ID_TPlanes 0 and the plan level zeros in both document
        // columns, so no row qualifies at both levels.
        const QString benef = QStringLiteral("a.Tipo_Documento = ? AND a.Nro_Documento = ? AND a.ID_TPlanes = 0 AND ");
        const QString plan = QStringLiteral("a.ID_TPlanes = ? AND a.Tipo_Documento = 0 AND a.Nro_Documento = 0 AND ");
        const QString porPractica = QStringLiteral("c.Cod_Practi = ? ORDER BY a.RPlanCaren_ID LIMIT 1");
        const QString porSegmento = QStringLiteral("c.CodSegmento = ? ORDER BY a.RPlanCaren_ID LIMIT 1");
        leidos += correr(carencia + benef + porPractica, {tipo, doc, practica});
        leidos += correr(carencia + plan + porPractica, {1, practica});
        leidos += correr(carencia + benef + porSegmento, {tipo, doc, 1});
        leidos += correr(carencia + plan + porSegmento, {1, 1});
        // Each key matches exactly or as 0; the descending sort puts the most specific row first,
        // Matricula before the rest, and among equals the latest UltFecPreMod not after 15 May: a
        // price of 1 March is taken, one of 20 May is excluded.
        leidos += correr(QStringLiteral("SELECT * FROM APrecios WHERE Tipo = ? AND CodNum = ? AND UltFecPreMod <= ? "
                                        "AND (Cod_Prestador = ? OR Cod_Prestador = 0) AND (TipPres = ? OR TipPres = 0) "
                                        "AND (Matricula = ? OR Matricula = 0) AND (Obra_Social = ? OR Obra_Social = 0) "
                                        "AND (Cod_Plan = ? OR Cod_Plan = 0) ORDER BY Matricula DESC, Cod_Plan DESC, "
                                        "Cod_Prestador DESC, TipPres DESC, Obra_Social DESC, UltFecPreMod DESC "
                                        "LIMIT 1"),
                         {QStringLiteral("N"), 420101, QStringLiteral("2024-05-15 00:00:00"), 10, 0, 0, 40, 1});
        leidos += correr(QStringLiteral("SELECT NoCobraCoseguro FROM TPlanes WHERE ID_TPlanes = ?"), {1});
        leidos += correr(QStringLiteral("SELECT GrupoPlan FROM TPlanes WHERE ID_TPlanes = ?"), {1});
        // Plan 1 or 0, group 10 or 0, agency 1 or 0, age 40 inside the band; after the specific
        // keys the narrowest age band wins, then the lowest id.
        leidos += correr(QStringLiteral("SELECT * FROM RCoseguros WHERE Cod_Practi = ? AND (Obra_Social = ? OR "
                                        "Obra_Social = 0) AND (Cod_Plan = ? OR Cod_Plan = ?) AND (GrupoPlan = ? OR "
                                        "GrupoPlan = 0) AND Min_Edad <= ? AND Max_Edad >= ? AND (Cod_Agencia = ? OR "
                                        "Cod_Agencia = 0) ORDER BY Cod_Plan DESC, GrupoPlan DESC, Cod_Agencia DESC, "
                                        "Obra_Social DESC, (Max_Edad - Min_Edad), RCoseguros_ID LIMIT 1"),
                         {practica, 40, 1, 0, 10, 40, 40, 1});
        return leidos;
    }

private:
    // Binds the values in order to the ? marks, throws when execution fails, then reads every
    // column of every row, so fetching values is part of the raw side's cost.
    int correr(const QString& sql, const std::vector<QVariant>& valores)
    {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant& v : valores)
            q.addBindValue(v);
        if (!q.exec())
            throw std::runtime_error("raw query failed");
        int leidos = 0;
        while (q.next()) {
            const int n = q.record().count();
            for (int i = 0; i < n; ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++leidos;
        }
        return leidos;
    }

    QSqlDatabase db_;
};

void BM_fncControlaPractica(benchmark::State& state)
{
    // Context and saved line are built before the loop, so the connection is opened untimed.
    reglas::ContextoPractica ctx = contexto();
    const reglas::LineaPractica linea = ctx.linea;
    for (auto _ : state)
        benchmark::DoNotOptimize(decidir(ctx, linea));
}
BENCHMARK(BM_fncControlaPractica)->Unit(benchmark::kMillisecond);

void BM_RawQueries(benchmark::State& state)
{
    Crudo crudo;
    for (auto _ : state)
        benchmark::DoNotOptimize(crudo.decidir());
}
BENCHMARK(BM_RawQueries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::Arranque arranque(argc, argv);

    // The two sides in turns, round after round, so that the shared machine's load weighs on both
    // alike; each figure is the median over the rounds.
    reglas::ContextoPractica ctx = contexto();
    const reglas::LineaPractica linea = ctx.linea;
    Crudo crudo;
    // One untimed call per side first, so first-run work stays out of the rounds.
    decidir(ctx, linea);
    crudo.decidir();
    // An odd count, so the median is one round's own figure, the eleventh of 21.
    constexpr int kRondas = 21;
    const bench::Rondas x = bench::alterna(
        kRondas,
        [&] {
            return bench::ms([&] {
                       for (int i = 0; i < kPorRonda; ++i)
                           benchmark::DoNotOptimize(decidir(ctx, linea));
                   }) /
                   kPorRonda;
        },
        [&] {
            return bench::ms([&] {
                       for (int i = 0; i < kPorRonda; ++i)
                           benchmark::DoNotOptimize(crudo.decidir());
                   }) /
                   kPorRonda;
        });
    // The answer comes from one more untimed decision on the same saved line.
    std::printf("beneficiary %d/%d with %d of %d order lines; answer %d\n", datos().tipo, datos().documento,
                datos().lineasDelBeneficiario, kLineas, decidir(ctx, linea));
    std::printf("fncControlaPractica: %.3f ms a practice, the median of %d rounds of %d (target <= 5)\n",
                x.n(), kRondas, kPorRonda);
    bench::explicaR(kRondas);
    bench::figura("fncControlaPractica / the raw queries, a practice", x, 1.5);
    return 0;
}
