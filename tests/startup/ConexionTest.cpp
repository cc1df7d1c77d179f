/*
 * Checks how start-up builds the database connection string from its list of servers.
 * q::fncArmaConexion reads the list, the login and the password from the shared state q::estado().
 * It starts at the first entry on a first call and moves one entry on with each retry. It ends the
 * program with one critical message once the list runs out or an empty entry is reached, and it
 * fills in an empty server-path key in the settings file. gConArgumento chooses the form of the
 * string: the Driver= form without a branch argument, the Provider= form with one.
 * q::fncListaServidores chooses where the list comes from, and q::prdAplicaOpcionesConexion takes
 * the driver and login timeout from the secrets file.
 */
#include "startup/Conexion.h"
#include "platform/db/Connection.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/vb/Error.h"
#include "startup/Configuracion.h"
#include "startup/Estado.h"
#include "startup/Secretos.h"
#include "support/ErrorOf.h"
#include "support/TempHome.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class Conexion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The state is reset first, because reset would otherwise clear the login and password set
        // next.
        q::estado().reset();
        q::estado().gUsuarioBD = QStringLiteral("uidpresta");
        q::estado().gClaveBD = QStringLiteral("Clave12345");
    }
    void TearDown() override { q::estado().reset(); }

    // Builds against the settings file with section CaminoBdSQL and database bdSalud. clave names
    // the settings key, which is Default unless a branch key is given.
    QString arma(bool reintento, const QString& clave = QStringLiteral("Default"))
    {
        return q::fncArmaConexion(q::kArchivoIni, QStringLiteral("CaminoBdSQL"), clave,
                                  QStringLiteral("bdSalud"), reintento);
    }
    // Expects the end of the program with the one message.
    void terminaSinConexion(bool reintento)
    {
        desktop::ScriptedDesktop desk;
        // The program's end reaches the test as desktop::Terminated. The recorded message must be
        // the only one, critical, and shown under the application title.
        EXPECT_THROW(arma(reintento), desktop::Terminated);
        ASSERT_EQ(desk.messages().size(), 1u);
        EXPECT_EQ(desk.messages()[0].text, QStringLiteral("No encuentra Conexion disponible"));
        EXPECT_EQ(desk.messages()[0].icon, desktop::Icon::Critical);
        EXPECT_EQ(desk.messages()[0].title, desktop::appTitle());
    }

    testsupport::TempHome home_;
};

} // namespace

TEST_F(Conexion, BuildsTheTwoFormsAndWalksTheList)
{
    // The second entry carries blanks around it, and they must not reach the built string.
    q::estado().gServidores = {QStringLiteral("srv01"), QStringLiteral(" 10.0.0.2 ")};
    EXPECT_EQ(arma(false),
              QStringLiteral("Driver={SQL Server};Server=srv01;Address=srv01,1433;Network=DBMSSOCN;"
                             "Database=bdSalud;Uid=uidpresta;Pwd=Clave12345"));
    // A retry moves to the next entry.
    EXPECT_EQ(arma(true), QStringLiteral("Driver={SQL Server};Server=10.0.0.2;Address=10.0.0.2,1433;"
                                         "Network=DBMSSOCN;Database=bdSalud;Uid=uidpresta;Pwd=Clave12345"));
    // Branch mode: the same walk, the OLE DB form.
    q::estado().gConArgumento = true;
    EXPECT_EQ(
        arma(false, QStringLiteral("Sucursal Nro3")),
        QStringLiteral("Provider=SQLOLEDB.1;Password=Clave12345;Persist Security Info=True;User ID=uidpresta;"
                       "Initial Catalog=bdSalud;Data Source=srv01"));
    EXPECT_EQ(
        arma(true, QStringLiteral("Sucursal Nro3")),
        QStringLiteral("Provider=SQLOLEDB.1;Password=Clave12345;Persist Security Info=True;User ID=uidpresta;"
                       "Initial Catalog=bdSalud;Data Source=10.0.0.2"));
    // A first call starts over.
    EXPECT_TRUE(arma(false).endsWith(QStringLiteral("Data Source=srv01")));
    EXPECT_EQ(q::estado().gIndiceServidor, 0);
    // With two entries this retry lands on the last one. The next retry has nowhere to go and ends
    // the program, and a further retry ends it again.
    arma(true);
    terminaSinConexion(true);
    terminaSinConexion(true);
}

TEST_F(Conexion, EndsOnAnEmptyEntryOrAnEmptyList)
{
    // The empty second entry ends the walk on the first retry, even though a third entry follows.
    q::estado().gServidores = {QStringLiteral("uno"), QString(), QStringLiteral("tres")};
    arma(false);
    terminaSinConexion(true); // "tres" is never reached
    q::estado().gServidores = {};
    // An empty list ends the program on the first call.
    terminaSinConexion(false);
    // An entry of blanks is not empty: its string names no server.
    q::estado().gServidores = {QStringLiteral("   ")};
    // The blanks are trimmed to nothing, yet the entry counts as present and the string carries an
    // empty Server and Address.
    EXPECT_TRUE(arma(false).startsWith(QStringLiteral("Driver={SQL Server};Server=;Address=,1433;")));
}

TEST_F(Conexion, PositionPast255IsAnOverflow)
{
    // With 300 entries the list itself never runs out, so only the position limit is tested,
    // starting from 254.
    q::estado().gServidores = QStringList(300, QStringLiteral("srv"));
    q::estado().gIndiceServidor = 254;
    // The step from 254 to 255 works. The next one raises overflow, and the position stays at 255.
    arma(true);
    EXPECT_EQ(testsupport::errorOf([this] { arma(true); }), vb::errOverflow);
    EXPECT_EQ(q::estado().gIndiceServidor, 255);
}

TEST_F(Conexion, CompletesOnlyAnEmptySettingsKey)
{
    q::estado().gServidores = {QStringLiteral("srv")};
    const auto leer = [](const QString& clave) {
        return ini::readString(q::kArchivoIni, QStringLiteral("CaminoBdSQL"), clave);
    };
    arma(false);
    EXPECT_EQ(leer(QStringLiteral("Default")), QStringLiteral("c:\\"));
    ini::writeString(q::kArchivoIni, QStringLiteral("CaminoBdSQL"), QStringLiteral("Sucursal Nro3"),
                     QStringLiteral("d:\\datos"));
    arma(false, QStringLiteral("Sucursal Nro3"));
    EXPECT_EQ(leer(QStringLiteral("Sucursal Nro3")), QStringLiteral("d:\\datos"));
}

TEST(ListaServidores, ComesFromDirIpTheFallbackOrTheBuiltInList)
{
    struct Caso {
        const char* label;
        bool argumento;
        QString dirIP;
        QStringList esperada;
    };
    // The fallback list is split on ";" and keeps the blank that follows each separator, as the
    // expected lists show.
    const QString respaldo = QStringLiteral("a.local; b.local; c.local; 10.1.1.1");
    const QString incorporada = QStringLiteral("srv1;srv2");
    // With an argument, a DirIP that is not empty and does not begin with a blank is split on
    // single blanks, so a double blank gives an empty entry. Otherwise the fallback list is used.
    // Without an argument, DirIP is ignored and the built-in list is used.
    const std::vector<Caso> casos = {
        {"no argument: built-in list", false, "x y", {"srv1", "srv2"}},
        {"DirIP, one blank", true, "uno dos", {"uno", "dos"}},
        {"DirIP, two blanks give an empty entry", true, "uno  dos", {"uno", "", "dos"}},
        {"DirIP empty", true, "", {"a.local", " b.local", " c.local", " 10.1.1.1"}},
        {"DirIP beginning with a blank", true, " uno", {"a.local", " b.local", " c.local", " 10.1.1.1"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(q::fncListaServidores(c.argumento, c.dirIP, respaldo, incorporada), c.esperada) << c.label;
    // An empty built-in list gives an empty list.
    EXPECT_TRUE(q::fncListaServidores(false, {}, respaldo, QString()).isEmpty());
}

TEST_F(Conexion, ConnectionSettingsComeFromTheSecretsFile)
{
    // Before anything is written to the secrets file, the options hold their default driver and a
    // 15-second timeout.
    q::prdAplicaOpcionesConexion();
    EXPECT_EQ(db::connectOptions().odbcDriver, QStringLiteral("FreeTDS"));
    EXPECT_EQ(db::connectOptions().loginTimeoutSeconds, 15);
    ini::writeString(q::kArchivoSecretos, q::secreto::kBaseDatos, q::kClaveControladorODBC,
                     QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"));
    ini::writeString(q::kArchivoSecretos, q::secreto::kBaseDatos, q::kClaveTiempoConexion,
                     QStringLiteral("4"));
    // Applying again picks up both written values, and the timeout text "4" becomes the number 4.
    q::prdAplicaOpcionesConexion();
    EXPECT_EQ(db::connectOptions().odbcDriver,
              QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"));
    EXPECT_EQ(db::connectOptions().loginTimeoutSeconds, 4);
    // Resets the process-wide options so that later tests do not inherit the values written here.
    db::setConnectOptions({});
}

// A server entry or a password holding ";", "{" or "}" must not add keys: the translator sees the
// catalog, the login and the password of a plain server, and the entry whole as the server, which
// is refused as unreachable so start-up moves on to the next one.
TEST_F(Conexion, EntriesAndPasswordsCannotAddKeys)
{
    struct Caso {
        QString entrada;
        QString clave;
    };
    const std::vector<Caso> casos = {
        {QStringLiteral("srv01;Database=master"), QStringLiteral("Clave12345")},
        {QStringLiteral("srv01;Uid=sa;Pwd=x"), QStringLiteral("Clave12345")},
        {QStringLiteral("{srv01};Initial Catalog=master"), QStringLiteral("Clave12345")},
        {QStringLiteral("srv01}};Data Source=otro"), QStringLiteral("Clave12345")},
        {QStringLiteral("/srv/datos;Database=otro"), QStringLiteral("Clave12345")},
        {QStringLiteral("srv01"), QStringLiteral("ab;Initial Catalog=master;Database=master")},
        {QStringLiteral("srv01"), QStringLiteral("{x}};Uid=sa")},
        {QStringLiteral("srv01"), QStringLiteral(" 'blancos' ")},
    };
    // Every case is checked in both forms, the Driver= one and the Provider= one.
    for (const bool argumento : {false, true}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(((argumento ? "OLE DB: " : "ODBC: ") + c.entrada + u' ' + c.clave).toStdString());
            q::estado().gConArgumento = argumento;
            q::estado().gClaveBD = c.clave;
            q::estado().gServidores = {c.entrada};
            const QString cadena = arma(false);
            // Parsing the built string back must find each value whole under either form's key
            // name. This shows that a ";", "{" or "}" in an entry or a password did not split it
            // into further keys.
            const auto partes = db::ConnectionStringParts::parse(cadena);
            EXPECT_EQ(partes.value({"Initial Catalog", "Database"}), QStringLiteral("bdSalud"));
            EXPECT_EQ(partes.value({"User ID", "Uid"}), QStringLiteral("uidpresta"));
            EXPECT_EQ(partes.value({"Password", "Pwd"}), c.clave);
            EXPECT_EQ(partes.value({"Data Source", "Server"}), c.entrada);
            // db::translate takes an entry beginning with "/" as a folder. It must refuse every
            // other entry except the plain server as unreachable. For the plain server it must
            // keep the password exactly, blanks and quotes included.
            if (c.entrada.startsWith(u'/')) {
                EXPECT_EQ(db::translate(cadena).folder, c.entrada);
            } else if (c.entrada != QStringLiteral("srv01")) {
                EXPECT_EQ(testsupport::errorOf([&] { db::translate(cadena); }), vb::errProviderUnreachable);
            } else {
                EXPECT_EQ(db::translate(cadena).password, c.clave);
            }
        }
    }
}
