// The list of orders pending in audit (frmAutPendSinRes) for one insurer, filled from a generated
// catalog of 1,000,000 order lines of which 10,000 are the operator's lines pending in audit,
// against the same procedure's rows put in a bare QTreeWidget. Prints the ratio and the times.
#include "followup/frmAutPendSinRes.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "support/Bench.h"
#include "support/Pendientes.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

// QUORVALINDO_BENCH_LINEAS makes a smaller catalog for a quick look.
const int kLineas = qEnvironmentVariableIsSet("QUORVALINDO_BENCH_LINEAS")
                        ? qEnvironmentVariableIntValue("QUORVALINDO_BENCH_LINEAS")
                        : 1'000'000;
constexpr int kPendientes = 10'000;
constexpr int kObraSocial = bench::Pendientes::kObraSocial;
const QString kProcedimiento = bench::Pendientes::kProcedimiento;

struct Datos : bench::Pendientes {
    Datos() : Pendientes(kLineas, kPendientes) {}
};

Datos& datos()
{
    static Datos d;
    return d;
}

// The window as the operator opens it, with the insurer chosen; each round loads the list again.
struct Programa {
    q::frmAutPendSinRes w;
    Programa()
    {
        w.show();
        w.CboOS->setCurrentIndex(w.CboOS->findData(kObraSocial));
        w.CboOS_Click();
    }
    int llenar()
    {
        w.prdCargaLtw();
        return w.lista->topLevelItemCount();
    }
};

// The same procedure's rows, as texts, into a bare tree.
struct Crudo {
    QTreeWidget arbol;
    std::vector<QVariant> argumentos;
    Crudo()
    {
        const q::Estado& e = q::estado();
        argumentos = {1, 0, e.OperadorSesion.gOperadoresID, kObraSocial};
        arbol.setUniformRowHeights(true);
    }
    int llenar()
    {
        arbol.clear();
        q::estado().gConexion = datos().catalogo();
        const db::RecordsetPtr rst = q::fncEjecutaSP(kProcedimiento, argumentos);
        if (!rst)
            return 0;
        const int campos = rst->fieldCount();
        arbol.setColumnCount(campos);
        arbol.addTopLevelItems(bench::itemsDeTexto(*rst, campos));
        return arbol.topLevelItemCount();
    }
};

void BM_ListaPendientes(benchmark::State& state)
{
    datos();
    Programa p;
    for (auto _ : state)
        benchmark::DoNotOptimize(p.llenar());
}
BENCHMARK(BM_ListaPendientes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QTreeWidgetCrudo(benchmark::State& state)
{
    datos();
    Crudo c;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.llenar());
}
BENCHMARK(BM_QTreeWidgetCrudo)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // No box may wait for an answer nobody gives: an OK box is answered, anything else fails.
    const desktop::ScriptedDesktop sinDialogos;
    bench::Arranque arranque(argc, argv);
    for (const QString& t : sinDialogos.texts())
        std::printf("shown: %s\n", qPrintable(t));

    datos();
    Programa p;
    Crudo c;
    int filasPrograma = 0, filasCrudo = 0;
    constexpr int kRondas = 9;
    const bench::Rondas x = bench::alternaMs(
        kRondas, [&] { filasPrograma = p.llenar(); }, [&] { filasCrudo = c.llenar(); });
    std::vector<double> tq;
    for (int i = 0; i < 5; ++i)
        tq.push_back(bench::ms([&] {
            q::estado().gConexion = datos().catalogo();
            benchmark::DoNotOptimize(q::fncEjecutaSP(kProcedimiento, c.argumentos));
        }));
    if (!q::estado().gErrTexto.isEmpty())
        std::printf("the procedure failed: %s\n", qPrintable(q::estado().gErrTexto));
    std::printf("lines in the catalog %d, rows listed %d (raw %d)\n", kLineas, filasPrograma, filasCrudo);
    std::printf("of which the procedure into a record set: %.1f ms\n", bench::mediana(tq));
    bench::explicaR(kRondas);
    bench::figura("pending list fill (aim < 300 ms) / procedure rows into a bare QTreeWidget", x, 1.5);
    return 0;
}
