// Sorting 50,000 list rows by a date column through prdOrdenaLtw, for cells with the date alone and
// for cells with a time of day (as the list loader shows a date-and-time column), against a
// baseline that does the same work plainly: read each row's cell, parse it into its key, one
// std::stable_sort of (key, row) pairs, and put the rows back into the list in that order.
// Target: prdOrdenaLtw at most 2x the baseline for each kind of cell.
#include "support/Bench.h"
#include "ui/ListView.h"
#include "ui/OrdenFilas.h"
#include "ui/prdOrdenaLtw.h"

#include <QDateTime>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>

namespace {

constexpr int kFilas = 50000;
constexpr int kColumna = 2; // 1-based, as prdOrdenaLtw takes it

enum Celdas { SoloFecha = 0, ConHora = 1 };

// Ten years of days; with a time, one row in eight at midnight, which the list shows as the date alone.
QStringList generar(Celdas tipo)
{
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> dias(0, 3650), segundos(0, 86399), octavo(0, 7);
    QStringList out;
    out.reserve(kFilas);
    const QDate base(2015, 1, 1);
    for (int i = 0; i < kFilas; ++i) {
        const QDate d = base.addDays(dias(rng));
        if (tipo == SoloFecha || octavo(rng) == 0)
            out << d.toString(QStringLiteral("dd/MM/yyyy"));
        else
            out << QDateTime(d, QTime(0, 0).addSecs(segundos(rng)))
                       .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    return out;
}

const QStringList& celdas(Celdas tipo)
{
    static const QStringList c[2] = {generar(SoloFecha), generar(ConHora)};
    return c[tipo];
}

struct Lista {
    q::ListView ltw;
    Lista()
    {
        for (int c = 0; c < 3; ++c)
            ltw.addColumn(QStringLiteral("c%1").arg(c));
    }
    void llenar(Celdas tipo)
    {
        ltw.clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(kFilas);
        for (int i = 0; i < kFilas; ++i)
            items << new QTreeWidgetItem(
                QStringList{QString::number(i), celdas(tipo)[i], QStringLiteral("Practica")});
        ltw.addTopLevelItems(items);
    }
};

void ordenarLista(Lista& l)
{
    q::prdOrdenaLtw(&l.ltw, kColumna, q::orden::Fecha, 0);
}

// The baseline on its own list, filled the same way.
void ordenarBase(Lista& l)
{
    QTreeWidgetItem* raiz = l.ltw.invisibleRootItem();
    const int n = raiz->childCount();
    std::vector<std::pair<double, int>> claves;
    claves.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        claves.emplace_back(q::orden::claveFecha(raiz->child(i)->text(kColumna - 1)).valor, i);
    std::stable_sort(claves.begin(), claves.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const QList<QTreeWidgetItem*> fuera = raiz->takeChildren();
    QList<QTreeWidgetItem*> nuevo;
    nuevo.reserve(n);
    for (const auto& c : claves)
        nuevo << fuera.at(c.second);
    l.ltw.addTopLevelItems(nuevo);
}

void BM_prdOrdenaLtw(benchmark::State& state)
{
    Lista l;
    for (auto _ : state) {
        state.PauseTiming();
        l.llenar(Celdas(state.range(0)));
        state.ResumeTiming();
        ordenarLista(l);
    }
}
BENCHMARK(BM_prdOrdenaLtw)->Arg(SoloFecha)->Arg(ConHora)->Unit(benchmark::kMillisecond);

void BM_ParseSortAndReorder(benchmark::State& state)
{
    Lista l;
    for (auto _ : state) {
        state.PauseTiming();
        l.llenar(Celdas(state.range(0)));
        state.ResumeTiming();
        ordenarBase(l);
    }
}
BENCHMARK(BM_ParseSortAndReorder)->Arg(SoloFecha)->Arg(ConHora)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::Arranque arranque(argc, argv);

    constexpr int kRondas = 15;
    bench::explicaR(kRondas);
    Lista programa, base;
    for (const Celdas tipo : {SoloFecha, ConHora}) {
        // Each side sorts a list filled afresh, the filling untimed.
        const bench::Rondas x = bench::alterna(
            kRondas,
            [&] {
                programa.llenar(tipo);
                return bench::ms([&] { ordenarLista(programa); });
            },
            [&] {
                base.llenar(tipo);
                return bench::ms([&] { ordenarBase(base); });
            });
        for (int i = 0; i < kFilas; i += kFilas / 7) {
            if (programa.ltw.topLevelItem(i)->text(0) != base.ltw.topLevelItem(i)->text(0))
                std::printf("the two orders differ at row %d\n", i);
        }
        const QString que =
            QStringLiteral("%1 rows by %2: prdOrdenaLtw / parse + stable_sort + reorder")
                .arg(kFilas)
                .arg(tipo == SoloFecha ? QStringLiteral("date") : QStringLiteral("date and time"));
        bench::figura(qPrintable(que), x, 2);
    }
    return 0;
}
