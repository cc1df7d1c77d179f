// Sorting 50,000 list rows by a date column through prdOrdenaLtw, against std::stable_sort of
// the same rows' parsed keys (the parse included, and the sort alone). Target: prdOrdenaLtw at
// most 2x the parse-and-sort baseline. Prints the ratios after the benchmark table.
#include "support/Bench.h"
#include "ui/ListView.h"
#include "ui/OrdenFilas.h"
#include "ui/prdOrdenaLtw.h"

#include <QDate>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <numeric>
#include <random>

namespace {

constexpr int kFilas = 50000;

QStringList fechas()
{
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> dias(0, 3650);
    QStringList out;
    out.reserve(kFilas);
    const QDate base(2015, 1, 1);
    for (int i = 0; i < kFilas; ++i)
        out << base.addDays(dias(rng)).toString(QStringLiteral("dd/MM/yyyy"));
    return out;
}

const QStringList& celdas()
{
    static const QStringList c = fechas();
    return c;
}

void llenar(q::ListView& ltw)
{
    ltw.clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(kFilas);
    for (int i = 0; i < kFilas; ++i)
        items << new QTreeWidgetItem(
            QStringList{QString::number(i), celdas()[i], QStringLiteral("Practica")});
    ltw.addTopLevelItems(items);
}

// The baseline: parse every cell into its key, then std::stable_sort of (key, row) pairs.
std::vector<std::pair<double, int>> clavesParseadas()
{
    std::vector<std::pair<double, int>> claves;
    claves.reserve(std::size_t(celdas().size()));
    for (int i = 0; i < celdas().size(); ++i)
        claves.emplace_back(q::orden::claveFecha(celdas()[i]).valor, i);
    return claves;
}

void ordenar(std::vector<std::pair<double, int>>& claves)
{
    std::stable_sort(claves.begin(), claves.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::vector<std::pair<double, int>> parsearYOrdenar()
{
    auto claves = clavesParseadas();
    ordenar(claves);
    return claves;
}

void BM_prdOrdenaLtw(benchmark::State& state)
{
    q::ListView ltw;
    for (int c = 0; c < 3; ++c)
        ltw.addColumn(QStringLiteral("c%1").arg(c));
    for (auto _ : state) {
        state.PauseTiming();
        llenar(ltw);
        state.ResumeTiming();
        q::prdOrdenaLtw(&ltw, 2, 2, 0);
    }
}
BENCHMARK(BM_prdOrdenaLtw)->Unit(benchmark::kMillisecond);

void BM_ParseAndStableSort(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(parsearYOrdenar());
}
BENCHMARK(BM_ParseAndStableSort)->Unit(benchmark::kMillisecond);

void BM_StableSortParsedKeys(benchmark::State& state)
{
    const auto claves = clavesParseadas();
    for (auto _ : state) {
        auto copia = claves;
        ordenar(copia);
        benchmark::DoNotOptimize(copia);
    }
}
BENCHMARK(BM_StableSortParsedKeys)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::Arranque arranque(argc, argv);

    // The three timings are taken in turns, round after round, so that a change in the shared
    // machine's load falls on all of them alike; each ratio is the median of the rounds' ratios.
    q::ListView ltw;
    for (int c = 0; c < 3; ++c)
        ltw.addColumn(QStringLiteral("c%1").arg(c));
    const auto claves = clavesParseadas();
    std::vector<double> lista, base, soloOrden, ratioBase, ratioOrden;
    for (int i = 0; i < 15; ++i) {
        llenar(ltw);
        lista.push_back(bench::ms([&] { q::prdOrdenaLtw(&ltw, 2, 2, 0); }));
        // Run once untimed, so that its timing does not depend on what the heap was left like.
        benchmark::DoNotOptimize(parsearYOrdenar());
        base.push_back(bench::ms([] { benchmark::DoNotOptimize(parsearYOrdenar()); }));
        auto copia = claves;
        soloOrden.push_back(bench::ms([&] { ordenar(copia); }));
        ratioBase.push_back(lista.back() / base.back());
        ratioOrden.push_back(lista.back() / soloOrden.back());
    }
    std::printf(
        "prdOrdenaLtw %d rows by date: %.2f ms; parse + stable_sort %.2f ms; stable_sort alone %.2f ms\n",
        kFilas, bench::mediana(lista), bench::mediana(base), bench::mediana(soloOrden));
    std::printf("ratio prdOrdenaLtw / (parse + stable_sort) = %.2f (target <= 2)\n",
                bench::mediana(ratioBase));
    std::printf("ratio prdOrdenaLtw / stable_sort of parsed keys = %.2f\n", bench::mediana(ratioOrden));
    return 0;
}
