// Storing an ambulatory order of 7 lines through prdGrabaConsumo (its own connection, the branch
// counter, the removal of earlier rows, the typed conversion of every tagged cell, the commit)
// against the same counter update and inserts through a raw QSqlQuery in one transaction on an
// open database. Both write to the same demo catalog file; the rounds alternate. Measured twice:
// in the temp folder, where the commit's flush to disk weighs on both sides, and on a memory file
// system (when there is one), where what each side spends itself shows. Prints the ratios.
#include "orders/GrabaConsumo.h"
#include "refdb/RefDb.h"
#include "startup/Estado.h"
#include "support/Bench.h"
#include "ui/ListView.h"

#include <QDateTime>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kLineas = 7;
constexpr int kRondas = 41;
const QString kCatalogo = QStringLiteral("bdOS40");

// The ambulatory grid's 41 columns: Tag and the cell of every line.
const char* const kColumnas[][2] = {
    {"con;.Beneficiario", "PEREZ JUAN"},
    {"con;.Efector", "GOMEZ ANA"},
    {"Consumo;Json;.Cod_Practica", "42.01.01"},
    {"con;.Practica", "CONSULTA"},
    {"Consumo;Json;.Cantidad", "1"},
    {"consumo;.Fecha_Autoriza", "15/05/2024"},
    {"con;.ObraSoc", "OSLOCAL"},
    {"con;.Tramos", ""},
    {"Consumo;.Nro_Orden", ""},
    {"consumo;.Observa", "linea"},
    {"Consumo;.Tipo_Documento", "1"},
    {"Consumo;.Nro_Documento", "20123456"},
    {"Consumo;.Cod_ObraSocial", "40"},
    {"Consumo;.Cod_MedPres", "1234"},
    {"Consumo;.Cod_MedEfec", "5678"},
    {"", ""},
    {"con;.NroGrupo", "0"},
    {"con;.Cosorig", "0"},
    {"con;.Cant_Grupo", "0"},
    {"con;.CantXCos", "1"},
    {"consumo;.Coseguro", "150.50"},
    {"con;.SinCoseguro", "0"},
    {"consumo;.CoseguroACobrar", "0"},
    {"consumo;.estado", "0"},
    {"consumo;.nro_operador", ""},
    {"consumo;.Cod_Plan", "1"},
    {"consumo;.Cod_Sucursal", ""},
    {"consumo;.Clase", "0"},
    {"consumo;.Fecha_proceso", "15/05/2024"},
    {"", ""},
    {"consumo;.NivelAudi", "0"},
    {"consumo;.MInstituciones_ID", "10"},
    {"Consumo;.ID_TDiagnostico", "0"},
    {"busdiagnostico;.Diagnostico", "CONTROL GENERAL"},
    {"Consumo;.Diagno", "CONTROL"},
    {"Consumo;.TipoConsumo", "1"},
    {"consumo;.Cod_Agencia", ""},
    {"consumo;.ImporteOrig", "1200.75"},
    {"con;.CosPosTope", "0"},
    {"json;.CodPracOb", "X1"},
    {"consumo;.motivo", "0"},
};

// The demo in a folder under `base` whose path the connection strings can name (no capital I).
struct Datos {
    std::unique_ptr<QTemporaryDir> dir;
    explicit Datos(const QString& base) : dir(refdb::carpetaTemporal(base))
    {
        refdb::crearDemo(dir->path());
        q::estado().gConexion = refdb::cadenaConexion(dir->path(), kCatalogo);
    }
    QString archivo() const { return refdb::archivoCatalogo(dir->path(), kCatalogo); }
};

struct Programa {
    q::ListView ltw;
    Programa()
    {
        for (const auto& c : kColumnas)
            ltw.addColumn(QString(), QString::fromLatin1(c[0]));
        for (int i = 0; i < kLineas; ++i) {
            QStringList textos;
            for (const auto& c : kColumnas)
                textos << QString::fromLatin1(c[1]);
            ltw.addItem(textos);
        }
    }
    int grabar()
    {
        q::estado().gLtwActual = &ltw;
        int nro = 0;
        q::prdGrabaConsumo(nro, 1, 0, 12, 3);
        if (q::estado().gErrNro2 != 0)
            std::printf("store failed: %s\n", qPrintable(q::estado().gErrTexto2));
        return nro;
    }
};

// The same rows, values already typed, through one prepared insert.
struct Crudo {
    QSqlDatabase db;
    explicit Crudo(const QString& archivo)
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crudo"));
        db.setDatabaseName(archivo);
        db.open();
        QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
    }
    ~Crudo()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("crudo"));
    }
    int grabar()
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        q.exec(QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE cod_sucursal = 2"));
        q.next();
        const int nro = q.value(0).toInt();
        q.prepare(
            QStringLiteral("UPDATE tsucursal SET Nro_Orden = ? WHERE cod_sucursal = 2 AND Nro_Orden = ?"));
        q.addBindValue(nro + 1);
        q.addBindValue(nro);
        q.exec();
        q.prepare(QStringLiteral(
            "INSERT INTO Consumo (NroHoja, Cod_Practica, Cantidad, Fecha_Autoriza, Nro_Orden, Observa, "
            "Tipo_Documento, Nro_Documento, Cod_ObraSocial, Cod_MedPres, Cod_MedEfec, Coseguro, "
            "CoseguroACobrar, "
            "estado, nro_operador, Cod_Plan, Cod_Sucursal, Clase, Fecha_proceso, NivelAudi, "
            "MInstituciones_ID, "
            "ID_TDiagnostico, Diagno, TipoConsumo, Cod_Agencia, ImporteOrig, Motivo) VALUES "
            "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        const QString fecha = QStringLiteral("2024-05-15 00:00:00");
        for (int i = 0; i < kLineas; ++i) {
            const QVariant valores[] = {1,
                                        QStringLiteral("42.01.01"),
                                        1,
                                        fecha,
                                        nro,
                                        QStringLiteral("linea"),
                                        1,
                                        20123456,
                                        40,
                                        1234,
                                        5678,
                                        150.5,
                                        0.0,
                                        0,
                                        12,
                                        1,
                                        2,
                                        0,
                                        fecha,
                                        0,
                                        10,
                                        0,
                                        QStringLiteral("CONTROL"),
                                        1,
                                        3,
                                        1200.75,
                                        0};
            for (const QVariant& v : valores)
                q.addBindValue(v);
            if (!q.exec())
                std::printf("raw insert failed: %s\n", qPrintable(q.lastError().text()));
        }
        q.exec(QStringLiteral("COMMIT"));
        return nro;
    }
};

// Interleaved rounds of the two sides on a demo under `base`; prints the ratio of each round's
// times, the median of the rounds.
void mide(const char* donde, const QString& base)
{
    Datos d(base);
    Programa p;
    Crudo c(d.archivo());
    p.grabar(); // first use: the schema read, the library's first statements
    c.grabar();
    const bench::Rondas x = bench::alternaMs(
        kRondas, [&] { benchmark::DoNotOptimize(p.grabar()); },
        [&] { benchmark::DoNotOptimize(c.grabar()); });
    const QString que = QStringLiteral("order of %1 lines, %2: prdGrabaConsumo / raw QSqlQuery")
                            .arg(kLineas)
                            .arg(QString::fromUtf8(donde));
    bench::figura(qPrintable(que), x, 1.5);
    q::estado().conexiones.closeAll(); // before the folder goes
}

} // namespace

int main(int argc, char** argv)
{
    bench::Arranque arranque(argc, argv, false);
    bench::explicaR(kRondas);
    mide("temp folder", QString());
    if (QDir(QStringLiteral("/dev/shm")).exists())
        mide("memory file system", QStringLiteral("/dev/shm"));
    return 0;
}
