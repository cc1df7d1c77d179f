// Look-up figures on a generated insurer catalog of 1,000,000 beneficiaries (a SQLite folder this
// program creates in a temp dir):
//   (a) a surname-prefix beneficiary search through the look-up (prdBuscaBenef: the procedure, the
//       record set, the result lists) against the same bound query run raw through QSqlQuery,
//       reading every value;
//   (b) the first page of a 100,000-row result shown in the record browser against filling a bare
//       QTableView model (QStandardItemModel) with the same 25 rows and showing it in a view of the
//       browser grid's size (both paint the same cells). The 100,000-row query itself is timed
//       apart;
//   (c) "%%%" (every beneficiary) through the look-up, from its start to the browser's first page
//       painted, against the same query's first page through a bare QSqlQuery and a QTableView;
//   (d) the look-up's peak memory with the browser open over every row (the last page shown, all
//       1,000,000 rows read) against the raw column data: 4 bytes an integer, 8 a real or a date, 2
//       a character of text, as the bare query hands them;
//   (e) "%" through the order look-up over 1,000,000 order lines of the institution (prdBuscaOrden),
//       from its start to the browser's first page painted, against the same statement's first page
//       through a bare QSqlQuery and a QTableView.
// Rounds interleave the two sides; each ratio is the median of the rounds' ratios.
#include "support/Bench.h"

#include "refdb/Partes.h"
#include "refdb/RefDb.h"
#include "search/Beneficiarios.h"
#include "search/Busquedas.h"
#include "search/Protocolo.h"
#include "search/frmBuscaRegistros.h"
#include "startup/Datos.h"
#include "startup/Estado.h"

#include "platform/vb/Conversion.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>

namespace {

constexpr int kBeneficiarios = 1000000;
constexpr int kLineasOrden = 1000000;
const QString kCatalogoOrdenes = QStringLiteral("bdOS20");
const QString kCatalogo = QStringLiteral("bdOS40");
const QString kPrefijo = QStringLiteral("GOMEZ RUIZ"); // a first and a second surname of the generator

// The beneficiary procedure's statement for a name prefix, as SQLite runs it directly.
const char* const kCrudo =
    "SELECT B.MBeneficiarios_ID, B.NroAfil, B.Tipo_Documento, B.Nro_Documento, P.Nombre_RSocial, "
    "CAST(strftime('%Y', ?) AS int) - CAST(strftime('%Y', P.Fecha_Nac) AS int) - "
    "(strftime('%m-%d', ?) < strftime('%m-%d', P.Fecha_Nac)), "
    "B.Cod_Plan, T.Descripcion, X.Medico, X.Matricula, X.Credencial, X.Discapacidad, X.TipoAfil, X.FechaParto, "
    "X.Tipo_DocTit, X.Nro_DocTit, X.sdt_cob, X.SubRoga, X.AutorizaPlanSN, X.MsjAutorizaPlanSN, B.Fecha_Alta, "
    "B.Fecha_Baja, X.MensajeAuto, X.CoseguroSN, X.Cod_PlanCos, X.FechaHasta_PlanCos, X.CtrlMedFlia, X.CarenciaSN, "
    "X.Fecha_Carencia FROM MBeneficiarios B "
    "INNER JOIN MPersonas P ON P.Tipo_Documento = B.Tipo_Documento AND P.Nro_Documento = B.Nro_Documento "
    "LEFT JOIN TPlanes T ON T.Cod_Plan = B.Cod_Plan "
    "LEFT JOIN MBenefDatos X ON X.MBeneficiarios_ID = B.MBeneficiarios_ID "
    "WHERE P.Nombre_RSocial >= ? AND P.Nombre_RSocial < ? AND P.Nombre_RSocial LIKE ?";

// Every beneficiary: the procedure's statement for "%%%", as SQLite runs it directly.
const char* const kCrudoTodos =
    "SELECT CAST(B.MBeneficiarios_ID AS int), CAST(B.NroAfil AS varchar(20)), CAST(B.Tipo_Documento AS tinyint), "
    "CAST(B.Nro_Documento AS int), CAST(P.Nombre_RSocial AS varchar(60)), "
    "CAST(CAST(strftime('%Y', ?) AS int) - CAST(strftime('%Y', P.Fecha_Nac) AS int) - "
    "(strftime('%m-%d', ?) < strftime('%m-%d', P.Fecha_Nac)) AS smallint), "
    "CAST(B.Cod_Plan AS smallint), CAST(T.Descripcion AS varchar(40)), "
    "X.Medico, X.Matricula, X.Credencial, X.Discapacidad, X.TipoAfil, X.FechaParto, X.Tipo_DocTit, "
    "X.Nro_DocTit, X.sdt_cob, X.SubRoga, X.AutorizaPlanSN, X.MsjAutorizaPlanSN, X.Fecha_Cobertura, B.Fecha_Baja, "
    "X.MensajeAuto, X.CoseguroSN, X.Cod_PlanCos, X.FechaHasta_PlanCos, X.CtrlMedFlia, X.CarenciaSN, "
    "X.Fecha_Carencia, X.DesPlanColFar, X.PlanColFarm FROM MBeneficiarios B "
    "INNER JOIN MPersonas P ON P.Tipo_Documento = B.Tipo_Documento AND P.Nro_Documento = B.Nro_Documento "
    "LEFT JOIN TPlanes T ON T.Cod_Plan = B.Cod_Plan "
    "LEFT JOIN MBenefDatos X ON X.MBeneficiarios_ID = B.MBeneficiarios_ID "
    "WHERE P.Nombre_RSocial LIKE ?";

// Every order of the institution: the order look-up's statement for "%" (insurer 20), as SQLite runs it
// directly.
const char* const kCrudoOrdenes =
    "SELECT C.Nro_Orden, C.Fecha_Autoriza, P.Nombre_RSocial, C.Tipo_Documento, C.Nro_Documento, C.estado, "
    "C.Cod_Plan, T.Descripcion, C.Clase, C.Consumo_ID FROM (SELECT Nro_Orden, Fecha_Autoriza, "
    "Tipo_Documento, "
    "Nro_Documento, estado, Cod_Plan, Clase, MAX(Consumo_ID) AS Consumo_ID FROM Consumo "
    "WHERE MInstituciones_ID = ? AND estado IN (0, 7, 8, 18) GROUP BY Nro_Orden, Fecha_Autoriza, "
    "Tipo_Documento, "
    "Nro_Documento, estado, Cod_Plan, Clase) C "
    "LEFT JOIN MPersonas P ON C.Tipo_Documento = P.Tipo_Documento AND C.Nro_Documento = P.Nro_Documento "
    "LEFT JOIN TPlanes T ON C.Cod_Plan = T.ID_TPlanes WHERE P.Nombre_RSocial LIKE ?";

QSqlQuery ordenes(QSqlDatabase& base)
{
    QSqlQuery q(base);
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(kCrudoOrdenes));
    q.addBindValue(refdb::kInstitucionDemo);
    q.addBindValue(QStringLiteral("%%%"));
    q.exec();
    return q;
}

QSqlQuery todos(QSqlDatabase& base)
{
    QSqlQuery q(base);
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(kCrudoTodos));
    const QString hoy = QStringLiteral("2024-05-15 00:00:00");
    q.addBindValue(hoy);
    q.addBindValue(hoy);
    q.addBindValue(QStringLiteral("%%%"));
    q.exec();
    return q;
}

// Resident memory now and at its peak since the last reset, in bytes (Linux).
std::pair<double, double> memoria()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    double rss = 0, pico = 0;
    for (const QByteArray& l : f.readAll().split('\n')) {
        if (l.startsWith("VmRSS:"))
            rss = l.mid(6).trimmed().split(' ').first().toDouble() * 1024;
        else if (l.startsWith("VmHWM:"))
            pico = l.mid(6).trimmed().split(' ').first().toDouble() * 1024;
    }
    return {rss, pico};
}

void reiniciaPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The first page of a bare query (every beneficiary unless told) through a bare view: ms until
// painted.
double primeraPaginaCruda(QSqlDatabase& base, QTableView& vista,
                          const std::function<QSqlQuery(QSqlDatabase&)>& consulta = todos)
{
    QElapsedTimer reloj;
    reloj.start();
    QSqlQuery q = consulta(base);
    auto* m = new QStandardItemModel(0, q.record().count(), &vista);
    for (int r = 0; r < 25 && q.next(); ++r) {
        QList<QStandardItem*> fila;
        for (int c = 0; c < q.record().count(); ++c)
            fila << new QStandardItem(q.value(c).toString());
        m->appendRow(fila);
    }
    QAbstractItemModel* antes = vista.model();
    vista.setModel(m);
    delete antes;
    bool pintada = false;
    struct Pintura : QObject {
        bool* pintada;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                *pintada = true;
            return false;
        }
    } pintura;
    pintura.pintada = &pintada;
    vista.viewport()->installEventFilter(&pintura);
    vista.show();
    while (!pintada)
        QCoreApplication::processEvents();
    const double ms = double(reloj.nsecsElapsed()) / 1e6;
    vista.viewport()->removeEventFilter(&pintura);
    vista.hide();
    return ms;
}

void buscaTodos()
{
    QString t = QStringLiteral("%%%");
    q::prdBuscaBenef(QStringLiteral("NORQ.qryDatosBenef"), t, QStringLiteral("Beneficiarios"), 1, 40);
}

// A look-up (every beneficiary unless told) up to the browser's first page painted; then `despues`
// runs in the browser (before it is closed without a pick). ms until painted.
double primeraPaginaBusqueda(const std::function<void(q::frmBuscaRegistros&)>& despues,
                             const std::function<void()>& busca = buscaTodos)
{
    q::frmBuscaRegistros& w = q::ventanaBuscaRegistros();
    QElapsedTimer reloj;
    double ms = -1;
    struct Pintura : QObject {
        std::function<void()> alPintar;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && alPintar)
                std::exchange(alPintar, {})();
            return false;
        }
    } pintura;
    pintura.alPintar = [&] {
        ms = double(reloj.nsecsElapsed()) / 1e6;
        QTimer::singleShot(0, &w, [&] {
            despues(w);
            w.prdTermina();
        });
    };
    w.grilla()->viewport()->installEventFilter(&pintura);
    reloj.start();
    busca();
    w.grilla()->viewport()->removeEventFilter(&pintura);
    return ms;
}

std::unique_ptr<QTemporaryDir> carpeta()
{
    // The demo's insurer strings pass through a cipher that cannot write a capital I.
    for (;;) {
        auto d = std::make_unique<QTemporaryDir>();
        if (!d->path().contains(u'I'))
            return d;
    }
}

int crudo(QSqlDatabase& base)
{
    QSqlQuery q(base);
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(kCrudo));
    const QString hoy = QStringLiteral("2024-05-15 00:00:00");
    for (const QVariant& v : {QVariant(hoy), QVariant(hoy), QVariant(kPrefijo), QVariant(kPrefijo + QChar(0xFFFF)),
                              QVariant(kPrefijo + u'%')})
        q.addBindValue(v);
    q.exec();
    int filas = 0;
    while (q.next()) {
        for (int c = 0; c < 29; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++filas;
    }
    return filas;
}

void cruda(QTableView& vista, const db::RecordsetPtr& rst)
{
    auto* m = new QStandardItemModel(0, rst->fieldCount(), &vista);
    rst->moveFirst();
    for (int r = 0; r < 25 && !rst->eof(); ++r, rst->moveNext()) {
        QList<QStandardItem*> fila;
        for (int c = 0; c < rst->fieldCount(); ++c)
            fila << new QStandardItem(vb::isNull(rst->value(c)) ? QString() : vb::CStr(rst->value(c)));
        m->appendRow(fila);
    }
    QAbstractItemModel* antes = vista.model();
    vista.setModel(m);
    delete antes;
    vista.show();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    bench::Arranque arranque(argc, argv, false);

    const auto dir = carpeta();
    std::printf("Generating %d beneficiaries and %d order lines in %s ...\n", kBeneficiarios, kLineasOrden,
                qPrintable(dir->path()));
    std::fflush(stdout);
    const double generado = bench::ms([&] {
        refdb::crearDemo(dir->path());
        refdb::generarBeneficiarios(dir->path(), kCatalogo, kBeneficiarios);
        refdb::generar(dir->path(), kCatalogoOrdenes, kLineasOrden);
    });
    std::printf("generated in %.1f s\n", generado / 1000.0);
    refdb::registrarProcedimientos();
    q::Estado& e = q::estado();
    e.gConexion = refdb::cadenaConexion(dir->path(), kCatalogo);
    e.gConexionOS = e.gConexion;

    // (a) the look-up against the raw query.
    int filasBusqueda = 0;
    q::instalaBuscador([&](const q::PedidoBuscador& p) { filasBusqueda = p.rst->recordCount(); });
    QSqlDatabase baseCruda = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crudo"));
    baseCruda.setDatabaseName(refdb::archivoCatalogo(dir->path(), kCatalogo));
    baseCruda.open();
    int filasCrudo = 0;
    const bench::Rondas a = bench::alternaMs(
        11,
        [&] {
            QString t = kPrefijo + u'%';
            q::prdBuscaBenef(QStringLiteral("NORQ.qryDatosBenef"), t, QStringLiteral("Beneficiarios"), 1, 40);
        },
        [&] { filasCrudo = crudo(baseCruda); });
    q::instalaBuscador({});
    std::printf("\nsurname prefix \"%s\": %d rows through the look-up, %d raw\n", qPrintable(kPrefijo),
                filasBusqueda, filasCrudo);
    if (filasBusqueda == 0 || filasBusqueda != filasCrudo) {
        std::printf("the two sides must find the same rows, and some\n");
        return 1;
    }
    std::printf("R: the median of the rounds' ratios (11 for (a), 15 for (b), 5 for (c), 7 for (e)), the two "
                "sides taken in turns; each side's figure is its median\n");
    bench::figura("(a) prdBuscaBenef / the bound query through QSqlQuery", a, 1.5, "ms", 66);

    // (b) the browser's first page of a 100,000-row result against a bare model.
    db::RecordsetPtr rst;
    const double consulta100k = bench::ms([&] {
        rst = q::fncAbreRst(QStringLiteral(
            "SELECT TOP 100000 MBeneficiarios_ID, NroAfil, Tipo_Documento, Nro_Documento, Cod_Plan, "
            "Fecha_Alta FROM NORQ.MBeneficiarios ORDER BY MBeneficiarios_ID"));
    });
    if (!rst) {
        std::printf("the 100,000-row query failed: %s\n", qPrintable(e.gErrTexto));
        return 1;
    }
    std::printf("the 100,000-row query into its record set: %.1f ms (no target)\n", consulta100k);
    q::frmBuscaRegistros navegador;
    navegador.NameTable = QStringLiteral("Beneficiarios");
    // The bare view gets the size the browser's grid takes once shown, so both paint the same cells.
    navegador.rst = rst;
    navegador.abre();
    navegador.show();
    QCoreApplication::processEvents();
    navegador.hide();
    QTableView vista;
    vista.resize(navegador.grilla()->size());
    const bench::Rondas b = bench::alterna(
        15,
        [&] {
            const double t = bench::ms([&] {
                rst->moveFirst();
                navegador.rst = rst;
                navegador.abre();
                navegador.show();
                QCoreApplication::processEvents();
            });
            navegador.hide();
            return t;
        },
        [&] {
            const double t = bench::ms([&] { cruda(vista, rst); });
            vista.hide();
            return t;
        });
    std::printf("%d rows in the result, %d on the first page\n", rst->recordCount(),
                navegador.grilla()->model()->rowCount());
    bench::figura("(b) first page in frmBuscaRegistros / a bare QTableView model", b, 2, "ms", 66);
    navegador.rst.reset();
    rst.reset();

    // (c) "%%%": the look-up's first page against the bare query's.
    QTableView vistaCruda;
    vistaCruda.resize(navegador.grilla()->size());
    const bench::Rondas c = bench::alterna(
        5, [&] { return primeraPaginaBusqueda([](q::frmBuscaRegistros&) {}); },
        [&] { return primeraPaginaCruda(baseCruda, vistaCruda); });
    bench::figura("(c) \"%%%\" first page painted: look-up / bare QSqlQuery + QTableView", c, 2, "ms", 66);

    // (d) memory: the browser over every row against the raw column data.
    double crudos = 0;
    int filasTodas = 0;
    {
        QSqlQuery q = todos(baseCruda);
        const int columnas = q.record().count();
        while (q.next()) {
            ++filasTodas;
            for (int c = 0; c < columnas; ++c) {
                const QVariant v = q.value(c);
                if (v.isNull())
                    continue;
                crudos += v.typeId() == QMetaType::QString ? 2.0 * v.toString().size()
                          : v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double ? 8
                                                                                                 : 4;
            }
        }
    }
    int filasNavegador = 0;
    malloc_trim(0); // what the earlier rounds freed does not count as room taken
    const double antes = memoria().first;
    reiniciaPico();
    primeraPaginaBusqueda([&](q::frmBuscaRegistros& w) {
        w.tbrControles_ButtonClick(QStringLiteral(">>|"));
        filasNavegador = w.rst ? w.rst->recordCount() : 0;
    });
    const double pico = memoria().second - antes;
    std::printf("%d rows read by the browser, %d by the bare query\n", filasNavegador, filasTodas);
    std::printf("%-66s %9.1f MB / %9.1f MB   R %.2f (target <= 2), one pass: the raw size is counted\n",
                "(d) peak memory of the look-up over every row / raw column data", pico / 1e6, crudos / 1e6,
                pico / crudos);

    // (e) the order look-up's first page against the bare query's, over the same rows.
    e.gConexion = refdb::cadenaConexion(dir->path(), kCatalogoOrdenes);
    e.gConexionOS = e.gConexion;
    e.OperadorSesion.gIdInstitucion = refdb::kInstitucionDemo;
    QSqlDatabase baseOrdenes =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ordenes"));
    baseOrdenes.setDatabaseName(refdb::archivoCatalogo(dir->path(), kCatalogoOrdenes));
    baseOrdenes.open();
    int grupos = 0;
    int lineas = 0;
    {
        QSqlQuery q = ordenes(baseOrdenes);
        while (q.next())
            ++grupos;
        QSqlQuery cuenta(QStringLiteral("SELECT COUNT(*) FROM Consumo"), baseOrdenes);
        lineas = cuenta.next() ? cuenta.value(0).toInt() : 0;
    }
    std::printf("%d order lines, %d orders of the institution in the look-up's states\n", lineas, grupos);
    const auto buscaOrdenes = [] {
        QString t = QStringLiteral("%");
        q::prdBuscaOrden(t, 20);
    };
    const bench::Rondas o = bench::alterna(
        7, [&] { return primeraPaginaBusqueda([](q::frmBuscaRegistros&) {}, buscaOrdenes); },
        [&] { return primeraPaginaCruda(baseOrdenes, vistaCruda, ordenes); });
    bench::figura("(e) orders \"%\" first page painted: look-up / bare QSqlQuery + QTableView", o, 2, "ms",
                  66);
    baseOrdenes.close();
    QSqlDatabase::database(QStringLiteral("crudo")).close();
    return 0;
}
