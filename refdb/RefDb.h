#pragma once
// The reference database: the main catalog bdSalud and the insurer catalogs, one SQLite file per
// catalog ("<catalog>.db") in a folder, with declared column types, demo data, the server clock
// view over the engine's GETDATE() and a generator of large volumes for benchmarks.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace refdb {

inline const QString kCatalogoPrincipal = QStringLiteral("bdSalud");

enum class TipoCatalogo { Principal, ObraSocial };

// One insurer of the demo. `catalogo` is empty for nothing; `conBase` false means the insurer's
// catalog file is never created (its connection string names a database that is missing).
struct ObraSocialDemo {
    int codigo;
    QString descripcion;
    QString catalogo;
    bool conBase;
};

// The demo insurers: 0, 3, 6, 13, 20, 23, 33, a plain one (40) and one whose database is missing (77).
const std::vector<ObraSocialDemo>& obrasSocialesDemo();
// The catalog file of `catalogo` in `carpeta`.
QString archivoCatalogo(const QString& carpeta, const QString& catalogo);
// The program's connection string (the ODBC form without a branch argument) for a catalog of the
// embedded engine. `servidor` is the server entry: the absolute folder that holds the catalog files,
// or "file:" and a folder under the settings folder.
QString cadenaConexion(const QString& servidor, const QString& catalogo);

// Creates the empty schema of one catalog in `archivo` (which must not exist yet).
void crearCatalogo(const QString& archivo, TipoCatalogo tipo);
// Adds to an existing catalog the plain indexes its schema holds and the file lacks (a schema that
// gained an index after the file was made), leaving its rows alone. Returns how many were made.
int completarIndices(const QString& archivo, TipoCatalogo tipo);
// Creates (or re-creates) every demo catalog in `carpeta`, with the demo rows. The insurer connection
// strings name `servidor` (by default the absolute path of `carpeta`); it must hold no capital I,
// which the cipher cannot produce. Throws std::runtime_error.
void crearDemo(const QString& carpeta, const QString& servidor = {});
// A fresh temp folder (removed with the object) under `base` (by default the system's temp folder)
// whose path holds no capital I, so crearDemo can name it in the insurer connection strings. Throws
// std::runtime_error when none can be made.
std::unique_ptr<QTemporaryDir> carpetaTemporal(const QString& base = {});
// Whether `carpeta` holds every catalog file crearDemo makes (what it does not check: their content).
bool demoCompleta(const QString& carpeta);
// What keeps the demo in `carpeta` from starting: a catalog file missing or damaged, the rows
// start-up reads missing, or a minimum version above this client's; empty when nothing does.
QString problemaDemo(const QString& carpeta);
// Whether `carpeta` holds any catalog file of the demo (work may be stored there).
bool hayDemo(const QString& carpeta);
// Adds `filas` order lines (Consumo, in orders of 1 to 7 lines) to an insurer catalog as a provider's
// database holds them: operators (one for about every 2,500 lines) over branches (one for about every
// 40,000), three years of dates up to 15/05/2024, every order state, a version stamp (AutVersion) per
// order and an auditor's note (TMensajes) per audited order, and about one beneficiary for every four
// lines; the first of them, the frequent one, takes every hundredth order (about 10,000 lines of
// 1,000,000: the usage history the rules count). From a fixed seed. Returns the order lines added.
int generar(const QString& carpeta, const QString& catalogo, int filas, unsigned semilla = 20240515);
// Adds `cuantos` beneficiaries (person, beneficiary and coverage rows) to an insurer catalog, with
// compound surnames ("GOMEZ RIOS MARIA") so that a surname prefix finds a few hundred in a million,
// documents above every existing one and affiliate numbers "<document>/<nn>". The look-up indexes
// (surname, document, affiliate number) are made again after the rows. Returns the rows added.
int generarBeneficiarios(const QString& carpeta, const QString& catalogo, int cuantos,
                         unsigned semilla = 20240515);

// Registers the stand-ins of the server's stored procedures in the embedded engine's registry
// (idempotent). The program calls it before its first procedure on the embedded engine.
void registrarProcedimientos();

// Runs a script of statements separated by ";" ("--" comments allowed) on a catalog file.
void ejecutarScript(const QString& archivo, const QString& script);

} // namespace refdb
