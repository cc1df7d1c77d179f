/*
 * Checks how connection strings are read into a ConnectionTarget and written back for FreeTDS.
 * db::translate takes the program's OLE DB and ODBC forms and lower-case strings with quoted
 * values, and yields a host, port, instance, catalog and credentials, or a folder when the string
 * names an embedded catalog. odbcConnectionString builds the driver string from a target, and
 * anchorToCatalog rewrites one string relative to the catalog that names it. The table-driven
 * tests run each case under SCOPED_TRACE, and TempHome supplies the path that "$Q" folders expand
 * against.
 */
#include "platform/db/ConnectionString.h"
#include "platform/vb/Error.h"
#include "support/TempHome.h"

#include <QDir>
#include <gtest/gtest.h>

using db::ConnectionTarget;

namespace {

// One expected reading. hostOrFolder is compared with folder (after expand) when embedded is true,
// and with host otherwise. port is still checked for embedded cases, where it stays 1433.
struct TranslateCase {
    const char* label;
    QString text;
    bool embedded;
    QString hostOrFolder; // "$HOME/..." and "$Q/..." expand to the home and settings folders
    int port;
    QString instance;
    QString catalog;
    QString user;
    QString password;
};

// Placeholders are replaced at run time because both folders change from run to run. For example,
// "$Q/datos" with settings "/tmp/h" becomes "/tmp/h/datos".
QString expand(QString s, const QString& settings)
{
    s.replace(QStringLiteral("$HOME"), QDir::homePath());
    s.replace(QStringLiteral("$Q"), settings);
    return s;
}

} // namespace

TEST(ConnectionTranslator, ReadsBothProgramFormsAndTheInsurerStrings)
{
    // Kept alive for the whole loop, since its path is the settings folder that "file:datos" is
    // expected to resolve under.
    testsupport::TempHome home;
    const std::vector<TranslateCase> cases = {
        {"OLE DB form, network server",
         "Provider=SQLOLEDB.1;Password=s3cr3t;Persist Security Info=True;User ID=uidpresta;Initial "
         "Catalog=bdSalud;Data Source= srv01 ",
         false, "srv01", 1433, "", "bdSalud", "uidpresta", "s3cr3t"},
        {"ODBC form, address with the port",
         "Driver={SQL Server};Server=10.0.0.7;Address=10.0.0.7,1433;Network=DBMSSOCN;Database=bdSalud;"
         "Uid=uidpresta;Pwd=pw",
         false, "10.0.0.7", 1433, "", "bdSalud", "uidpresta", "pw"},
        {"ODBC form, another port on the address",
         "Driver={SQL Server};Server=db.local;Address=db.local,14330;Database=x;Uid=u;Pwd=p", false,
         "db.local", 14330, "", "x", "u", "p"},
        {"server with instance", "Provider=SQLOLEDB.1;Data Source=srv\\SQLEXPRESS;Initial Catalog=c", false,
         "srv", 1433, "SQLEXPRESS", "c", "", ""},
        {"server with port", "Provider=SQLOLEDB.1;Data Source=srv,2000;Initial Catalog=c", false, "srv", 2000,
         "", "c", "", ""},
        {"insurer string in lower case, quoted password",
         "provider=sqloledb;password=\"a;b\";user id=os20;initial catalog=bdOS20;data source=srv9", false,
         "srv9", 1433, "", "bdOS20", "os20", "a;b"},
        {"OLE DB form, absolute folder",
         "Provider=SQLOLEDB.1;Password=x;Persist Security Info=True;User ID=u;Initial Catalog=bdSalud;Data "
         "Source=/srv/quorvalindo/datos",
         true, "/srv/quorvalindo/datos", 1433, "", "bdSalud", "u", "x"},
        {"ODBC form, file: folder under the settings folder",
         "Driver={SQL "
         "Server};Server=file:datos;Address=file:datos,1433;Network=DBMSSOCN;Database=bdOS3;Uid=u;Pwd=p",
         true, "$Q/datos", 1433, "", "bdOS3", "u", "p"},
        {"file: under the home folder", "Driver={SQL Server};Server=file:~/q/datos;Database=bdSalud", true,
         "$HOME/q/datos", 1433, "", "bdSalud", "", ""},
        {"file:/// absolute", "Driver={SQL Server};Server=file:///var/q;Database=bdSalud", true, "/var/q",
         1433, "", "bdSalud", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Examples from the table: " srv01 " is read as "srv01"; "srv,2000" gives port 2000;
        // "srv\\SQLEXPRESS" gives instance SQLEXPRESS and port 1433. A quoted "a;b" stays one
        // password.
        const ConnectionTarget t = db::translate(c.text);
        EXPECT_EQ(t.embedded, c.embedded);
        if (c.embedded)
            EXPECT_EQ(t.folder, expand(c.hostOrFolder, home.path()));
        else
            EXPECT_EQ(t.host, c.hostOrFolder);
        EXPECT_EQ(t.port, c.port);
        EXPECT_EQ(t.instance, c.instance);
        EXPECT_EQ(t.catalog, c.catalog);
        EXPECT_EQ(t.user, c.user);
        EXPECT_EQ(t.password, c.password);
    }
}

TEST(ConnectionTranslator, StringWithoutServerCannotBeReached)
{
    for (const QString& s :
         {QString(), QStringLiteral("Provider=SQLOLEDB.1;Initial Catalog=bdSalud;Data Source=  ")}) {
        // Both an empty string and a Data Source of only spaces count as having no server, so each
        // must throw.
        try {
            db::translate(s);
            ADD_FAILURE() << "no error for " << s.toStdString();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), -2147467259);
        }
    }
}

TEST(ConnectionTranslator, OdbcStringForFreeTdsBracesWhatCouldAddKeys)
{
    ConnectionTarget t;
    t.host = QStringLiteral("srv01");
    t.catalog = QStringLiteral("bdSalud");
    t.user = QStringLiteral("uidpresta");
    t.password = QStringLiteral("pw");
    // Built with the default options: the driver is FreeTDS, and with no instance set the string
    // carries Port=1433.
    const db::ConnectOptions defaults;
    EXPECT_EQ(db::odbcConnectionString(t, defaults),
              QStringLiteral("Driver={FreeTDS};Server=srv01;Port=1433;Database=bdSalud;UID=uidpresta;PWD=pw;"
                             "ClientCharset=UTF-8;TDS_Version=7.4;"));

    // A password that holds separators stays one value: it cannot switch the server or the driver.
    t.password = QStringLiteral("a;Server=evil}x");
    // With an instance set, the expected string names Instance= and carries no Port=.
    t.instance = QStringLiteral("SQLEXPRESS");
    // The driver path given in the options is placed inside the braces of Driver=.
    const QString s = db::odbcConnectionString(t, {QStringLiteral("/usr/lib/odbc/libtdsodbc.so"), 5});
    EXPECT_EQ(
        s, QStringLiteral(
               "Driver={/usr/lib/odbc/libtdsodbc.so};Server=srv01;Instance=SQLEXPRESS;"
               "Database=bdSalud;UID=uidpresta;PWD={a;Server=evil}x};ClientCharset=UTF-8;TDS_Version=7.4;"));
    // "};" would end the value early: refused rather than cut.
    t.password = QStringLiteral("a};Server=evil");
    // A value holding "};" cannot be braced without ending early, so the builder throws instead of
    // writing it.
    EXPECT_THROW(db::odbcConnectionString(t, defaults), vb::Error);
}

// A string a catalog names is read where that catalog lives: a relative embedded folder stands
// beside the catalog's folder; everything else, and every other key, is left as written.
TEST(ConnectionTranslator, ARelativeFolderNamedByACatalogStandsBesideThatCatalogsFolder)
{
    testsupport::TempHome home;
    const QString os = QStringLiteral("Driver={SQL Server};Server=file:datos;Address=file:datos,1433;"
                                      "Network=DBMSSOCN;Database=bdOS20;Uid=uidpresta;Pwd=a;b");
    const QString red = QStringLiteral("Driver={SQL Server};Server=/srv/q/datos;Database=bdSalud;Pwd=x");
    struct Caso {
        const char* label;
        QString named;
        QString naming;
        QString folder; // the folder the named string opens; "$Q/..." under the settings folder
    };
    const Caso casos[] = {
        {"a catalog in a shared folder", os, red, QStringLiteral("/srv/q/datos")},
        {"a catalog in the settings folder", os, QStringLiteral("Server=file:datos;Database=bdSalud"),
         QStringLiteral("$Q/datos")},
        {"a catalog reached by an absolute file: entry", QStringLiteral("Data Source=file:../otra;Initial Catalog=c"),
         QStringLiteral("Data Source=file:///srv/q/datos;Initial Catalog=bdSalud"), QStringLiteral("/srv/otra")},
        {"a catalog on a server", os, QStringLiteral("Server=sql1;Database=bdSalud"), QStringLiteral("$Q/datos")},
        {"an absolute folder", QStringLiteral("Server=file:/var/os;Database=c"), red, QStringLiteral("/var/os")},
        {"the home folder", QStringLiteral("Server=file:~/os;Database=c"), red, QStringLiteral("$HOME/os")},
        {"a folder that needs braces", QStringLiteral("Server=file:datos;Database=c"),
         QStringLiteral("Server={/srv/a;b/datos};Database=bdSalud"), QStringLiteral("/srv/a;b/datos")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.label);
        // A relative folder is joined to the parent of the naming catalog's folder. For example,
        // "file:../otra" named from "/srv/q/datos" resolves to "/srv/q/../otra", which is
        // "/srv/otra".
        const QString anclada = db::anchorToCatalog(c.named, c.naming);
        const ConnectionTarget t = db::translate(anclada);
        EXPECT_TRUE(t.embedded);
        EXPECT_EQ(t.folder, expand(c.folder, home.path()));
        // Only the folder may change; catalog and password must match a direct reading of the
        // named string.
        EXPECT_EQ(t.catalog, db::translate(c.named).catalog);
        EXPECT_EQ(t.password, db::translate(c.named).password);
    }
    // A server the catalog names is its own.
    const QString sql = QStringLiteral("Server=sql2;Database=bdOS20");
    // A named string that reaches a server comes back unchanged, whatever the naming string holds.
    EXPECT_EQ(db::anchorToCatalog(sql, red), sql);
}
