#pragma once
// The translator from the program's connection strings (the OLE DB form "Provider=SQLOLEDB.1;...",
// the ODBC form "Driver={SQL Server};...", and the insurer strings of TOSConec) to what this
// platform opens: an ODBC string for the FreeTDS driver, or a folder of SQLite catalogs.
//
// The server entry names the embedded engine when it is a local folder: an absolute path
// ("/srv/quorvalindo/datos") or "file:" followed by a path ("file:datos" is a folder under the
// settings folder, "file:/srv/datos" an absolute one, "file:~/datos" one under the home folder).
// The catalog (Initial Catalog= or Database=) is then the file "<catalog>.db" in that folder.
// A string that a catalog names (the insurer strings of TOSConec) is read where that catalog lives:
// see anchorToCatalog.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace db {

// How connections are opened on this machine (settings; start-up installs them).
struct ConnectOptions {
    QString odbcDriver = QStringLiteral("FreeTDS"); // a registered driver name or the driver's .so path
    int loginTimeoutSeconds = 15;
    int commandTimeoutSeconds = 30; // what a connection's statements start with
};
const ConnectOptions& connectOptions();
void setConnectOptions(const ConnectOptions& options);

// How a folder of catalogs is opened. `Direct` (always, in the program) runs the embedded engine in
// this process. `Odbc` (tests and benchmarks only) opens the same catalog through the driver manager
// and the SQLite ODBC driver, so that binding, the row loader, type numbers, error numbers and
// transactions run the code that serves SQL Server. Never taken from data or settings files.
enum class EmbeddedAccess { Direct, Odbc };
EmbeddedAccess embeddedAccess();
void setEmbeddedAccess(EmbeddedAccess access);
// The driver that serves `Odbc`: a registered name or the driver's .so path.
inline constexpr const char* kSqliteOdbcDriver = "SQLite3";

// Keys and values of a connection string in their order; keys keep their spelling, values are
// unquoted ({..}, "..", '..') and trimmed. Lookups are case-insensitive.
class ConnectionStringParts {
public:
    static ConnectionStringParts parse(const QString& text);
    // The value of the first of `keys` present; empty when none is.
    QString value(std::initializer_list<const char*> keys) const;
    // The text parsed, with that value replaced by `value` (braced when it needs it); as it was
    // when none of `keys` is present.
    QString withValue(std::initializer_list<const char*> keys, const QString& value) const;

private:
    struct Item {
        QString key;
        QString value;
        qsizetype from = 0; // where the value stands in the text, quotes or braces included
        qsizetype to = 0;
    };
    const Item* find(std::initializer_list<const char*> keys) const;
    QString text_;
    std::vector<Item> items_;
};

struct ConnectionTarget {
    bool embedded = false;
    bool odbc = false; // through the ODBC driver manager: SQL Server, or a catalog under EmbeddedAccess::Odbc
    // Embedded engine.
    QString folder;       // absolute folder of the catalogs
    QString catalog;      // also the SQL Server database
    QString file() const; // folder/<catalog>.db
    // SQL Server.
    QString host;
    int port = 1433;
    QString instance; // "host\instance"
    QString user;
    QString password;
};

// Reads a program connection string. Throws vb::Error (-2147467259) when it names no server.
ConnectionTarget translate(const QString& connectionString);

// The ODBC string for FreeTDS: driver, server, port, database, login, UTF-8 client charset.
// Values that hold ODBC separators are braced so they cannot add keys of their own.
// For a catalog under EmbeddedAccess::Odbc: the SQLite driver on an in-memory main database (the
// catalog is attached as "norq" once connected, as the embedded engine does).
QString odbcConnectionString(const ConnectionTarget& target, const ConnectOptions& options);

// ODBC value quoting for FreeTDS: {value} when the value could be read as more than itself.
// Throws vb::Error (-2147467259) for a value holding "};", which the driver cannot take whole.
QString odbcValue(const QString& value);

// A path from a server entry naming a local folder; empty when the entry names a network server.
QString embeddedFolder(const QString& serverEntry);

// The string `named`, read from a row of the catalog that `naming` opens, as that catalog means it:
// a relative embedded folder ("file:datos") stands beside the catalog's folder, as "file:datos" in
// a settings folder's server list stands in that settings folder, whichever workstation reads it.
// So several workstations whose server lists name one shared folder of catalogs open the insurer
// databases of that folder, not each one's own. Any other string comes back as it is.
QString anchorToCatalog(const QString& named, const QString& naming);

} // namespace db
