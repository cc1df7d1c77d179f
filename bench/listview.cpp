// Filling the list view with 50,000 rows of 12 columns from the reference database through
// prdLlenaLTW (rows reload, mode 5, over columns built once with mode 4), against filling a plain
// QTreeWidget with the same values as strings from a raw QSqlQuery. Prints the ratio.
#include "binding/Lista.h"
#include "refdb/RefDb.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "ui/ListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFilas = 50000;
const QString kCatalogo = QStringLiteral("bdOS40");
const QString kColumnas = QStringLiteral("Consumo_ID, Nro_Orden, Cod_Sucursal, estado, Cod_Practica, Cantidad, "
                                         "Fecha_Autoriza, Coseguro, CoseguroACobrar, Diagno, Nro_Documento, Cod_Plan");

struct Datos {
    QTemporaryDir dir;
    Datos()
    {
        refdb::crearDemo(dir.path());
        refdb::generar(dir.path(), kCatalogo, kFilas);
        q::estado().gConexion = refdb::cadenaConexion(dir.path(), kCatalogo);
    }
    QString archivo() const { return refdb::archivoCatalogo(dir.path(), kCatalogo); }
};

Datos& datos()
{
    static Datos d;
    return d;
}

QString sqlLista()
{
    return QStringLiteral("SELECT TOP %1 %2 FROM NORQ.Consumo ORDER BY Consumo_ID").arg(kFilas).arg(kColumnas);
}

struct Programa {
    q::ListView ltw;
    Programa()
    {
        q::estado().gLtwActual = &ltw;
        q::prdLlenaLTW(sqlLista(), 4, QStringLiteral("Consumo"));
    }
    int llenar()
    {
        q::estado().gLtwActual = &ltw;
        q::prdLlenaLTW(sqlLista(), 5, QStringLiteral("Consumo"));
        return ltw.topLevelItemCount();
    }
};

struct Crudo {
    QTreeWidget arbol;
    QSqlDatabase db;
    Crudo()
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crudo"));
        db.setDatabaseName(datos().archivo());
        db.open();
        arbol.setColumnCount(12);
        arbol.setUniformRowHeights(true);
    }
    int llenar()
    {
        arbol.clear();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT %1 FROM Consumo ORDER BY Consumo_ID LIMIT %2").arg(kColumnas).arg(kFilas));
        QList<QTreeWidgetItem*> filas;
        filas.reserve(kFilas);
        while (q.next()) {
            QStringList textos;
            textos.reserve(12);
            for (int c = 0; c < 12; ++c)
                textos << q.value(c).toString();
            filas << new QTreeWidgetItem(textos);
        }
        arbol.addTopLevelItems(filas);
        return arbol.topLevelItemCount();
    }
};

void BM_prdLlenaLTW(benchmark::State& state)
{
    datos();
    Programa p;
    for (auto _ : state)
        benchmark::DoNotOptimize(p.llenar());
}
BENCHMARK(BM_prdLlenaLTW)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_QTreeWidgetCrudo(benchmark::State& state)
{
    datos();
    Crudo c;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.llenar());
}
BENCHMARK(BM_QTreeWidgetCrudo)->Unit(benchmark::kMillisecond)->Iterations(5);

template <typename F> double mediana(F&& f)
{
    std::vector<double> t;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer r;
        r.start();
        f();
        t.push_back(double(r.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Programa p;
    Crudo c;
    const double programa = mediana([&] { p.llenar(); });
    const double crudo = mediana([&] { c.llenar(); });
    const double consulta = mediana([&] { benchmark::DoNotOptimize(q::fncAbreRst(sqlLista())); });
    std::printf("of which the query into a record set: %.1f ms\n", consulta);
    std::printf("rows %d x 12: prdLlenaLTW %.1f ms, raw QTreeWidget %.1f ms, ratio %.2f (target <= 1.5)\n",
                p.ltw.topLevelItemCount(), programa, crudo, programa / crudo);
    return 0;
}
