// Filling the list view with 50,000 rows of 12 columns from the reference database through
// prdLlenaLTW (rows reload, mode 5, over columns built once with mode 4), against filling a plain
// QTreeWidget with the same values as strings from a raw QSqlQuery. Prints the ratio.
#include "ui/ListView.h"
#include "binding/Lista.h"
#include "refdb/RefDb.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "support/Bench.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

// Rows asked of both sides: TOP in the program's query, LIMIT in the raw one, and the size
// reserved for the raw items.
constexpr int kFilas = 50000;
const QString kCatalogo = QStringLiteral("bdOS40");
// Crudo formats by position, 6 as a date and 7 and 8 as amounts, so a reordering here needs the
// same change there.
const QString kColumnas =
    QStringLiteral("Consumo_ID, Nro_Orden, Cod_Sucursal, estado, Cod_Practica, Cantidad, "
                   "Fecha_Autoriza, Coseguro, CoseguroACobrar, Diagno, Nro_Documento, Cod_Plan");

struct Datos {
    // The demo names its folder in enciphered strings: a folder without a capital I.
    std::unique_ptr<QTemporaryDir> dir = refdb::carpetaTemporal();
    Datos()
    {
        refdb::crearDemo(dir->path());
        refdb::generar(dir->path(), kCatalogo, kFilas);
        // prdLlenaLTW and fncAbreRst in this file reach the catalog through this connection
        // string.
        q::estado().gConexion = refdb::cadenaConexion(dir->path(), kCatalogo);
    }
    QString archivo() const { return refdb::archivoCatalogo(dir->path(), kCatalogo); }
};

Datos& datos()
{
    static Datos d;
    return d;
}

QString sqlLista()
{
    // Program dialect, TOP and the NORQ schema; the raw side asks the same rows in the same order
    // with LIMIT on bare Consumo.
    return QStringLiteral("SELECT TOP %1 %2 FROM NORQ.Consumo ORDER BY Consumo_ID")
        .arg(kFilas)
        .arg(kColumnas);
}

struct Programa {
    q::ListView ltw;
    Programa()
    {
        // prdLlenaLTW takes no list argument; the list it works on is named through gLtwActual,
        // set again before each fill.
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

// The same texts the list shows: dates day first, amounts with two to five decimals.
QString fecha(const QString& iso)
{
    // 2024-05-02 14:07:33 gives 02/05/2024 14:07:33; a midnight time, or a date-only text with
    // nothing past position 10, gives just 02/05/2024.
    QString t = iso.mid(8, 2) + QLatin1Char('/') + iso.mid(5, 2) + QLatin1Char('/') + iso.left(4);
    const QString hora = iso.mid(11, 8);
    if (!hora.isEmpty() && hora != QLatin1String("00:00:00"))
        t += QLatin1Char(' ') + hora;
    return t;
}

QString importe(double d)
{
    QString t = QString::number(d, 'f', 5);
    // Chops zeros while more than two decimals remain: 12.5 prints as 12.50000, then ends as
    // 12.50; 1.234567 rounds to 1.23457 and keeps all five.
    while (t.endsWith(QLatin1Char('0')) && t.size() - t.indexOf(QLatin1Char('.')) > 3)
        t.chop(1);
    return t;
}

struct Crudo {
    QTreeWidget arbol;
    QSqlDatabase db;
    Crudo()
    {
        // A fixed name, so only one Crudo may be open at a time; the destructor frees it.
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crudo"));
        db.setDatabaseName(datos().archivo());
        db.open();
        arbol.setColumnCount(12);
        arbol.setUniformRowHeights(true);
    }
    // The table and the ratio rounds each open one; the name must be free for the next.
    ~Crudo()
    {
        // Closed and emptied before removeDatabase, so no handle still refers to the connection
        // when its name is dropped.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("crudo"));
    }
    Crudo(const Crudo&) = delete;
    Crudo& operator=(const Crudo&) = delete;
    int llenar()
    {
        // Deletes the previous fill's items; the tree owns them once added.
        arbol.clear();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(
            QStringLiteral("SELECT %1 FROM Consumo ORDER BY Consumo_ID LIMIT %2").arg(kColumnas).arg(kFilas));
        QList<QTreeWidgetItem*> filas;
        filas.reserve(kFilas);
        while (q.next()) {
            QStringList textos;
            textos.reserve(12);
            for (int c = 0; c < 12; ++c) {
                const QVariant v = q.value(c);
                // Null is tested first, so the date and amount formatting only see values.
                if (v.isNull())
                    textos << QString();
                else if (c == 6)
                    textos << fecha(v.toString());
                else if (c == 7 || c == 8)
                    textos << importe(v.toDouble());
                else
                    textos << v.toString();
            }
            // Items are built unparented and added in one addTopLevelItems call after the loop.
            filas << new QTreeWidgetItem(textos);
        }
        arbol.addTopLevelItems(filas);
        return arbol.topLevelItemCount();
    }
};

void BM_prdLlenaLTW(benchmark::State& state)
{
    datos();
    // Built before the loop, so the mode-4 column build stays untimed.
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

} // namespace

int main(int argc, char** argv)
{
    bench::Arranque arranque(argc, argv);

    datos();
    Programa p;
    Crudo c;
    constexpr int kRondas = 9;
    const bench::Rondas x = bench::alternaMs(
        kRondas, [&] { p.llenar(); }, [&] { c.llenar(); });
    for (int k = 0; k < 12; ++k) {
        // Compares row 7 column by column and prints only differences; both trees need at least
        // eight rows, since topLevelItem answers null past the end.
        if (p.ltw.topLevelItem(7)->text(k) != c.arbol.topLevelItem(7)->text(k))
            std::printf("texts differ in column %d: %s / %s\n", k, qPrintable(p.ltw.topLevelItem(7)->text(k)),
                        qPrintable(c.arbol.topLevelItem(7)->text(k)));
    }
    std::vector<double> tq;
    // Times the query into a record set alone, without filling a list, five times; the median is
    // printed.
    for (int i = 0; i < 5; ++i)
        tq.push_back(bench::ms([&] { benchmark::DoNotOptimize(q::fncAbreRst(sqlLista())); }));
    std::printf("rows %d x 12; of which the query into a record set: %.1f ms\n", p.ltw.topLevelItemCount(),
                bench::mediana(tq));
    bench::explicaR(kRondas);
    bench::figura("prdLlenaLTW / raw QSqlQuery into a bare QTreeWidget", x, 1.5);
    return 0;
}
