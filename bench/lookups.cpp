// The look-ups the follow-up lists and the searches make on a generated insurer database, each
// through the program's data layer (fncAbreRst on the kept connection, the T-SQL rewrite, the
// disconnected set) against the same query run raw (sqlite3 on its own connection, every value of
// every row read out). Target: the data layer at most 1.5x the raw query. Absolute times show that
// the indexes serve them: order lines of a day, of an operator in a month, of a state in a week; the
// auditor's notes and the version rows of an order (1,000 orders a round); the start of a surname.
//
//   bench_lookups [--lineas N]   order lines to generate (5,000,000 by default; the generation
//                                time is printed, about 20 s per million)
#include "refdb/RefDb.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "support/Bench.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

const QString kCatalogo = QStringLiteral("bdOS20");

// A folder whose path holds no capital I (the demo's insurer strings pass through the cipher).
std::unique_ptr<QTemporaryDir> carpeta()
{
    for (;;) {
        auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/q-lookups-XXXXXX"));
        if (dir->isValid() && !dir->path().contains(u'I'))
            return dir;
    }
}

// The raw side: one read-only sqlite3 connection with nothing registered on it.
class Crudo {
public:
    explicit Crudo(const QString& archivo)
    {
        if (sqlite3_open_v2(archivo.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(archivo));
            std::exit(1);
        }
    }
    ~Crudo() { sqlite3_close(db_); }
    Crudo(const Crudo&) = delete;
    Crudo& operator=(const Crudo&) = delete;

    // Every value of every row read out into a row of texts and numbers; answers the rows read.
    long long consulta(const char* sql, const std::vector<std::string>& valores) const
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db_));
            std::exit(1);
        }
        for (std::size_t i = 0; i < valores.size(); ++i)
            sqlite3_bind_text(st, static_cast<int>(i) + 1, valores[i].c_str(), -1, SQLITE_TRANSIENT);
        long long filas = 0;
        const int columnas = sqlite3_column_count(st);
        std::vector<std::string> textos(static_cast<std::size_t>(columnas));
        std::vector<double> numeros(static_cast<std::size_t>(columnas));
        std::vector<std::vector<std::string>> guardadas;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columnas; ++c) {
                const auto k = static_cast<std::size_t>(c);
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                case SQLITE_FLOAT:
                    numeros[k] = sqlite3_column_double(st, c);
                    break;
                case SQLITE_NULL:
                    textos[k].clear();
                    break;
                default:
                    textos[k].assign(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                     static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
                }
            }
            guardadas.push_back(textos);
            ++filas;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(numeros.data());
        return filas;
    }

    std::vector<std::vector<std::string>> filas(const char* sql) const
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        std::vector<std::vector<std::string>> out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> fila;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                fila.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            out.push_back(std::move(fila));
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// One look-up: the program's T-SQL with its values, and the same query as SQLite reads it (the
// dates "yyyy.mm.dd" of style 102 turned into the stored form by replace()).
struct Consulta {
    const char* nombre;
    const char* programa;
    const char* crudo;
    // Each round runs the query once per entry, with that entry's values.
    std::vector<std::vector<std::string>> valores;
};

long long porPrograma(const Consulta& c)
{
    long long filas = 0;
    for (const auto& valores : c.valores) {
        db::Params params;
        for (const auto& v : valores)
            params.emplace_back(QString::fromStdString(v));
        const db::RecordsetPtr rst = q::fncAbreRst(QString::fromUtf8(c.programa), params);
        if (!rst) {
            std::fprintf(stderr, "%s: %s\n", c.nombre, qPrintable(q::estado().gErrTexto));
            std::exit(1);
        }
        filas += rst->recordCount();
    }
    return filas;
}

long long porCrudo(const Crudo& crudo, const Consulta& c)
{
    long long filas = 0;
    for (const auto& valores : c.valores)
        filas += crudo.consulta(c.crudo, valores);
    return filas;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    long lineas = 5000000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--lineas") == 0)
            lineas = std::strtol(argv[i + 1], nullptr, 10);

    const auto dir = carpeta();
    double generacion = 0;
    int hechas = 0;
    try {
        generacion = bench::ms([&] {
            refdb::crearDemo(dir->path());
            hechas = refdb::generar(dir->path(), kCatalogo, static_cast<int>(lineas));
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "generation failed: %s\n", e.what());
        return 1;
    }
    std::printf("Generated %d order lines in %.1f s (demo catalogs included)\n", hechas, generacion / 1000);
    std::fflush(stdout);

    q::estado().gConexion = refdb::cadenaConexion(dir->path(), kCatalogo);
    const Crudo crudo(refdb::archivoCatalogo(dir->path(), kCatalogo));

    // Values taken from the data, the same on every run (fixed seed).
    const auto operador = crudo.filas("SELECT nro_operador FROM Consumo WHERE Fecha_Autoriza >= '2024-04-01' "
                                      "GROUP BY nro_operador ORDER BY count(*) DESC LIMIT 1");
    std::mt19937 rng(7);
    auto muestra = [&](const char* sql) {
        auto todas = crudo.filas(sql);
        std::shuffle(todas.begin(), todas.end(), rng);
        todas.resize(std::min<std::size_t>(todas.size(), 1000));
        return todas;
    };
    const auto notas = muestra("SELECT Nro_Orden, Cod_Sucursal FROM TMensajes ORDER BY TMensajes_ID DESC LIMIT 20000");
    const auto versiones = muestra("SELECT Nro_Orden FROM AutVersion ORDER BY AutVersion_ID DESC LIMIT 20000");
    const std::string op = operador.empty() ? "0" : operador[0][0];

    const std::vector<Consulta> consultas = {
        {"order lines of a day",
         "SELECT * FROM NORQ.Consumo WHERE Fecha_Autoriza >= CONVERT(DATETIME, ?, 102) "
         "AND Fecha_Autoriza < CONVERT(DATETIME, ?, 102)",
         "SELECT * FROM Consumo WHERE Fecha_Autoriza >= replace(?, '.', '-') "
         "AND Fecha_Autoriza < replace(?, '.', '-')",
         {{"2024.05.02", "2024.05.03"}}},
        {"order lines of an operator in a month",
         "SELECT * FROM NORQ.Consumo WHERE nro_operador = ? AND Fecha_Autoriza >= CONVERT(DATETIME, ?, 102) "
         "AND Fecha_Autoriza < CONVERT(DATETIME, ?, 102)",
         "SELECT * FROM Consumo WHERE nro_operador = ? AND Fecha_Autoriza >= replace(?, '.', '-') "
         "AND Fecha_Autoriza < replace(?, '.', '-')",
         {{op, "2024.04.01", "2024.05.01"}}},
        {"order lines pending audit in a week",
         "SELECT * FROM NORQ.Consumo WHERE estado = ? AND Fecha_Autoriza >= CONVERT(DATETIME, ?, 102) "
         "AND Fecha_Autoriza < CONVERT(DATETIME, ?, 102)",
         "SELECT * FROM Consumo WHERE estado = ? AND Fecha_Autoriza >= replace(?, '.', '-') "
         "AND Fecha_Autoriza < replace(?, '.', '-')",
         {{"9", "2024.05.06", "2024.05.13"}}},
        {"auditor's notes of 1,000 orders",
         "SELECT Mensaje_Auditor2 FROM NORQ.TMensajes WHERE Nro_Orden = ? AND Cod_Sucursal = ?",
         "SELECT Mensaje_Auditor2 FROM TMensajes WHERE Nro_Orden = ? AND Cod_Sucursal = ?", notas},
        {"version rows of 1,000 orders", "SELECT * FROM NORQ.AutVersion WHERE Nro_Orden = ?",
         "SELECT * FROM AutVersion WHERE Nro_Orden = ?", versiones},
        {"surname prefix \"gomez ma%\"",
         "SELECT Tipo_Documento, Nro_Documento, Nombre_RSocial FROM NORQ.MPersonas "
         "WHERE Nombre_RSocial LIKE ? ORDER BY Nombre_RSocial",
         "SELECT Tipo_Documento, Nro_Documento, Nombre_RSocial FROM MPersonas "
         "WHERE Nombre_RSocial LIKE ? ORDER BY Nombre_RSocial",
         {{"gomez ma%"}}},
    };

    constexpr int kRondas = 9;
    std::printf("\nLook-ups on %d order lines: the data layer / the same query run raw with sqlite3\n",
                hechas);
    bench::explicaR(kRondas);
    for (const Consulta& c : consultas) {
        // Once each untimed: the pages are in the cache for both sides, and the rows agree.
        const long long filas = porPrograma(c);
        if (porCrudo(crudo, c) != filas) {
            std::fprintf(stderr, "%s: the two sides read different rows\n", c.nombre);
            return 1;
        }
        const bench::Rondas x = bench::alternaMs(
            kRondas, [&] { benchmark::DoNotOptimize(porPrograma(c)); },
            [&] { benchmark::DoNotOptimize(porCrudo(crudo, c)); });
        bench::figura(qPrintable(QStringLiteral("%1 (%2 rows)").arg(QString::fromUtf8(c.nombre)).arg(filas)),
                      x, 1.5);
    }
    q::prdCierraConexiones();
    return 0;
}
