// Look-up figures on a generated insurer catalog of 1,000,000 beneficiaries (a SQLite folder this
// program creates in a temp dir):
//   (a) a surname-prefix beneficiary search through the look-up (prdBuscaBenef: the procedure, the
//       record set, the result lists) against the same bound query run raw through QSqlQuery,
//       reading every value;
//   (b) the first page of a 100,000-row result shown in the record browser against filling a bare
//       QTableView model (QStandardItemModel) with the same 25 rows and showing it in a view of the
//       browser grid's size (both paint the same cells). The 100,000-row query itself is timed
//       apart: the record set is disconnected, so it holds every row before the browser opens.
// Rounds interleave the two sides; each ratio is the median of the rounds' ratios.
#include "support/Bench.h"

#include "refdb/RefDb.h"
#include "search/Beneficiarios.h"
#include "search/Protocolo.h"
#include "search/frmBuscaRegistros.h"
#include "startup/Datos.h"
#include "startup/Estado.h"

#include "platform/vb/Conversion.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

constexpr int kBeneficiarios = 1000000;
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

void figura(const char* que, const std::vector<double>& nuestro, const std::vector<double>& base, double meta)
{
    std::vector<double> r;
    for (std::size_t i = 0; i < nuestro.size(); ++i)
        r.push_back(nuestro[i] / base[i]);
    std::printf("%-62s %9.2f ms / %9.2f ms   R = %.2f (target <= %.1f)\n", que, bench::mediana(nuestro),
                bench::mediana(base), bench::mediana(r), meta);
}

} // namespace

int main(int argc, char** argv)
{
    bench::Arranque arranque(argc, argv);

    const auto dir = carpeta();
    std::printf("Generating %d beneficiaries in %s ...\n", kBeneficiarios, qPrintable(dir->path()));
    std::fflush(stdout);
    const double generado = bench::ms([&] {
        refdb::crearDemo(dir->path());
        refdb::generarBeneficiarios(dir->path(), kCatalogo, kBeneficiarios);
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
    std::vector<double> busqueda, consulta;
    int filasCrudo = 0;
    for (int i = 0; i < 11; ++i) {
        busqueda.push_back(bench::ms([&] {
            QString t = kPrefijo + u'%';
            q::prdBuscaBenef(QStringLiteral("NORQ.qryDatosBenef"), t, QStringLiteral("Beneficiarios"), 1, 40);
        }));
        consulta.push_back(bench::ms([&] { filasCrudo = crudo(baseCruda); }));
    }
    q::instalaBuscador({});
    std::printf("\nsurname prefix \"%s\": %d rows through the look-up, %d raw\n", qPrintable(kPrefijo),
                filasBusqueda, filasCrudo);
    if (filasBusqueda == 0 || filasBusqueda != filasCrudo) {
        std::printf("the two sides must find the same rows, and some\n");
        return 1;
    }
    figura("(a) prdBuscaBenef vs the bound query through QSqlQuery", busqueda, consulta, 1.5);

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
    std::vector<double> pagina, modelo;
    for (int i = 0; i < 15; ++i) {
        pagina.push_back(bench::ms([&] {
            rst->moveFirst();
            navegador.rst = rst;
            navegador.abre();
            navegador.show();
            QCoreApplication::processEvents();
        }));
        navegador.hide();
        modelo.push_back(bench::ms([&] { cruda(vista, rst); }));
        vista.hide();
    }
    std::printf("%d rows in the result, %d on the first page\n", rst->recordCount(),
                navegador.grilla()->model()->rowCount());
    figura("(b) first page in frmBuscaRegistros vs a bare QTableView model", pagina, modelo, 2.0);
    QSqlDatabase::database(QStringLiteral("crudo")).close();
    return 0;
}
