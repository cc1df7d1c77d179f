// Opening a follow-up list again and again, as an operator does over a long day: the list of orders
// pending in audit (frmAutPendSinRes) opened 2,000 times, each opening building its columns and
// loading its rows, against a plain QTreeWidget that keeps its columns and is filled with the same
// procedure's rows. Each side runs in a process of its own, forked from one prepared program, and
// reports how much its resident memory grew between its first opening and its last: what each
// opening keeps. Prints the ratio of the growths.
//
// As in the program, the event loop runs between two openings. Without it the events each opening
// posts (the scroll bars' new ranges) pile up and count as growth on both sides,
// and the first opening's one-off costs (the statement, the engine's page cache, fonts) would drown
// what an opening keeps for good.
#include "followup/frmAutPendSinRes.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "support/Bench.h"
#include "support/Pendientes.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTreeWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// QUORVALINDO_BENCH_APERTURAS opens fewer times for a quick look.
const int kAperturas = qEnvironmentVariableIsSet("QUORVALINDO_BENCH_APERTURAS")
                           ? qEnvironmentVariableIntValue("QUORVALINDO_BENCH_APERTURAS")
                           : 2'000;
constexpr int kLineas = 20'000;
constexpr int kPendientes = 300;
constexpr int kObraSocial = bench::Pendientes::kObraSocial;
constexpr int kOperador = bench::Pendientes::kOperador;
const QString kProcedimiento = bench::Pendientes::kProcedimiento;

struct Datos : bench::Pendientes {
    Datos() : Pendientes(kLineas, kPendientes) {}
};

Datos& datos()
{
    static Datos d;
    return d;
}

// The window as the operator opens it: its opening, the insurer chosen, the rows loaded.
struct Programa {
    q::frmAutPendSinRes w;
    Programa() { w.show(); }
    int abrir()
    {
        w.Form_Load();
        w.CboOS->setCurrentIndex(w.CboOS->findData(kObraSocial));
        w.CboOS_Click();
        w.prdCargaLtw();
        return w.lista->topLevelItemCount();
    }
};

// The same procedure's rows, as texts, into a tree whose columns are set once.
struct Crudo {
    QTreeWidget arbol;
    std::vector<QVariant> argumentos{1, 0, kOperador, kObraSocial};
    Crudo()
    {
        arbol.setColumnCount(filas()->fieldCount());
        arbol.show();
    }
    db::RecordsetPtr filas()
    {
        q::estado().gConexion = datos().catalogo();
        return q::fncEjecutaSP(kProcedimiento, argumentos);
    }
    int abrir()
    {
        arbol.clear();
        const db::RecordsetPtr rst = filas();
        arbol.addTopLevelItems(bench::itemsDeTexto(*rst, std::min(rst->fieldCount(), arbol.columnCount())));
        return arbol.topLevelItemCount();
    }
};

double residenteMb()
{
    long paginas = 0, residentes = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &paginas, &residentes) != 2)
            residentes = 0;
        std::fclose(f);
    }
    return static_cast<double>(residentes) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Crecimiento {
    double mb = 0;
    int filas = 0;
};

// Runs `abrir` kAperturas times in a child process and reads back how much its resident memory grew
// after the first.
template <typename F> pid_t enHijo(F&& abrir, int& lectura)
{
    int tubo[2];
    if (pipe(tubo) != 0)
        return -1;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(tubo[0]);
        const auto abreYAtiende = [&] {
            const int filas = abrir();
            QCoreApplication::processEvents();
            return filas;
        };
        abreYAtiende();
        const double antes = residenteMb();
        Crecimiento c;
        for (int i = 1; i < kAperturas; ++i)
            c.filas = abreYAtiende();
        c.mb = residenteMb() - antes;
        _exit(write(tubo[1], &c, sizeof c) == sizeof c ? 0 : 1);
    }
    close(tubo[1]);
    lectura = tubo[0];
    return pid;
}

Crecimiento recoge(pid_t pid, int lectura)
{
    Crecimiento c;
    if (read(lectura, &c, sizeof c) != sizeof c)
        c.mb = -1;
    close(lectura);
    waitpid(pid, nullptr, 0);
    return c;
}

void BM_AbrirLista(benchmark::State& state)
{
    datos();
    Programa p;
    for (auto _ : state)
        benchmark::DoNotOptimize(p.abrir());
}
BENCHMARK(BM_AbrirLista)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_QTreeWidgetCrudo(benchmark::State& state)
{
    datos();
    Crudo c;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.abrir());
}
BENCHMARK(BM_QTreeWidgetCrudo)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // No box may wait for an answer nobody gives: an OK box is answered, anything else fails.
    const desktop::ScriptedDesktop sinDialogos;
    bench::Arranque arranque(argc, argv);
    for (const QString& t : sinDialogos.texts())
        std::printf("shown: %s\n", qPrintable(t));

    datos();
    // Both sides start from the same program, the database already read once; each round runs
    // them one after the other, each in its own process, so that each one's memory is its own.
    Programa p;
    Crudo c;
    Crecimiento programa, crudo;
    bool fallo = false;
    const auto mide = [&](auto& lado, Crecimiento& ultimo) {
        int lectura = -1;
        const pid_t hijo = enHijo([&] { return lado.abrir(); }, lectura);
        ultimo = recoge(hijo, lectura);
        fallo = fallo || ultimo.mb < 0 || ultimo.filas <= 0;
        return ultimo.mb;
    };
    constexpr int kRondas = 3;
    const bench::Rondas x = bench::alterna(
        kRondas, [&] { return mide(p, programa); }, [&] { return mide(c, crudo); });
    std::printf("openings %d a round, rows listed %d (plain tree %d)\n", kAperturas, programa.filas,
                crudo.filas);
    // A failed side or a baseline that did not grow gives no ratio: never a figure that passes.
    if (fallo || *std::min_element(x.base.begin(), x.base.end()) <= 0) {
        std::printf("follow-up list reopened / plain QTreeWidget, resident memory growth: no figure "
                    "(a side failed or the plain tree did not grow)\n");
        return 1;
    }
    bench::explicaR(kRondas);
    bench::figura("follow-up list reopened / plain QTreeWidget refilled, resident memory growth", x, 1.1,
                  "MB");
    return 0;
}
