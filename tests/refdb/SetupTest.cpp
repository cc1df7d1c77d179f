// The set-up command as an operator runs it: enciphering a value for the secrets file, and the
// demo databases, which it creates when there are none and never overwrites on its own.
#include "platform/db/ConnectionString.h"
#include "platform/ini/PrivateProfile.h"
#include "refdb/RefDb.h"
#include "refdb/Secretos.h"
#include "startup/Cifrado.h"
#include "startup/Secretos.h"
#include "support/Espera.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

struct Salida {
    int codigo = -1;
    QByteArray salida;
    QByteArray errores;
};

// The first column of every row `sql` reads from the catalog file `archivo`.
QStringList columna(const QString& archivo, const QString& sql)
{
    QStringList valores;
    {
        QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("columna"));
        base.setDatabaseName(archivo);
        if (base.open()) {
            QSqlQuery q(sql, base);
            while (q.next())
                valores << q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("columna"));
    return valores;
}

Salida setup(const QStringList& argumentos, const QByteArray& entrada = {}, const QString& carpeta = {})
{
    QProcess p;
    if (!carpeta.isEmpty())
        p.setWorkingDirectory(carpeta);
    p.start(QStringLiteral(QUORVALINDO_SETUP), argumentos);
    if (!p.waitForStarted(testsupport::tope(testsupport::kTopeHijo)))
        return {};
    p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(testsupport::tope(testsupport::kTopeHijo)))
        return {};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// The README's steps: the value piped to --encipher, its output put after the key in secretos.ini
// with an editor (the bytes as printed), then start-up reads and deciphers it.
TEST(Setup, AnEncipheredValueStoredAsTheReadmeSaysComesBack)
{
    const struct {
        const QString& clave;
        QString plano;
    } casos[] = {
        {q::secreto::kServidoresCifrados, QStringLiteral("sql1.example.org;10.0.0.12")}, // stored with "ñ"
        {q::secreto::kClaveCifrada, QStringLiteral("Prestador2024")},                    // stored with "Ñ"
        {q::secreto::kClaveCifrada, QStringLiteral("Montaña2023")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.plano.toStdString());
        testsupport::TempHome home;
        refdb::escribirSecretos(home.path());
        const Salida cifrado = setup({QStringLiteral("--encipher")}, c.plano.toUtf8() + '\n');
        ASSERT_EQ(cifrado.codigo, 0) << cifrado.errores.toStdString();
        const QByteArray guardado = cifrado.salida.trimmed();

        const QString ruta = ini::settingsPath(q::kArchivoSecretos);
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        QList<QByteArray> lineas = archivo.readAll().split('\n');
        archivo.close();
        for (QByteArray& linea : lineas)
            if (linea.startsWith(c.clave.toUtf8() + '='))
                linea = c.clave.toUtf8() + '=' + guardado + (linea.endsWith('\r') ? "\r" : "");
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archivo.write(lineas.join('\n'));
        archivo.close();

        const q::Secretos s = q::leerSecretos();
        const QString leido = c.clave == q::secreto::kClaveCifrada ? s.claveBDCifrada : s.servidoresCifrados;
        EXPECT_EQ(q::fncEncriptar(leido), c.plano);
    }
}

class SetupDemo : public ::testing::Test {
protected:
    testsupport::TempHome home;
    QString datos() const { return QDir(home.path()).filePath(QStringLiteral("datos")); }
    QString principal() const { return refdb::archivoCatalogo(datos(), refdb::kCatalogoPrincipal); }
    // A row that stands for work stored in the demo.
    void marcar() const
    {
        refdb::ejecutarScript(principal(), QStringLiteral("UPDATE Tentidad SET Nombre_RSocial = 'TRABAJO'"));
    }
    bool marcada() const
    {
        QFile f(principal());
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("TRABAJO");
    }
};

TEST_F(SetupDemo, ADemoThereIsNeverOverwrittenUnlessAsked)
{
    const Salida primera = setup({QStringLiteral("--home"), home.path()});
    ASSERT_EQ(primera.codigo, 0) << primera.errores.toStdString();
    EXPECT_EQ(refdb::problemaDemo(datos()), QString());
    marcar();
    for (const QStringList& otra :
         {QStringList{"--home", home.path()}, {"--home", home.path(), "--if-missing"}}) {
        const Salida s = setup(otra);
        EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
        EXPECT_TRUE(marcada()) << otra.join(u' ').toStdString();
    }
    const Salida rehecha = setup({QStringLiteral("--home"), home.path(), QStringLiteral("--recreate-demo")});
    EXPECT_EQ(rehecha.codigo, 0) << rehecha.errores.toStdString();
    EXPECT_FALSE(marcada());
    EXPECT_EQ(refdb::problemaDemo(datos()), QString());
}

// The command is the one that runs, from any folder: the set-up's own path (it is not on the PATH),
// a settings folder with a blank or a quote quoted for the shell.
TEST_F(SetupDemo, ADamagedDemoIsNamedWithTheCommandThatMakesItAgain)
{
    const struct {
        const char* dano;
        std::function<void(const QString&)> hacer;
        const char* motivo;
        const char* carpeta; // the settings folder, under the test's
    } casos[] = {
        {"a catalog file missing",
         [](const QString& d) { QFile::remove(refdb::archivoCatalogo(d, "bdOS13")); },
         "bdOS13.db is missing", "conf"},
        {"not a database",
         [](const QString& d) {
             QFile f(refdb::archivoCatalogo(d, "bdOS20"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(4096, 'x'));
         },
         "bdOS20.db cannot be read", "conf"},
        {"no parameter row",
         [](const QString& d) {
             refdb::ejecutarScript(refdb::archivoCatalogo(d, "bdSalud"),
                                   QStringLiteral("DELETE FROM Tparam"));
         },
         "bdSalud.db lacks its parameter or institution row", "mi conf"},
        {"a newer client asked for",
         [](const QString& d) {
             refdb::ejecutarScript(
                 refdb::archivoCatalogo(d, "bdSalud"),
                 QStringLiteral("UPDATE Tentidad SET VersionOnLine = 'Versión 999.000.000'"));
         },
         "bdSalud.db asks for a newer client", "conf de l'operador"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dano);
        const QString carpeta = home.path() + u'/' + QString::fromUtf8(c.carpeta);
        const QString base = carpeta + QStringLiteral("/datos");
        refdb::crearDemo(base, QStringLiteral("file:datos")); // the temp path may hold a capital I
        c.hacer(base);
        const Salida s = setup({QStringLiteral("--home"), carpeta});
        EXPECT_EQ(s.codigo, 1);
        const QString errores = QString::fromUtf8(s.errores);
        EXPECT_TRUE(errores.contains(QString::fromUtf8(c.motivo))) << errores.toStdString();
        EXPECT_NE(refdb::problemaDemo(base), QString()); // left as it was

        // The last line, pasted into a shell started in another folder, makes the demo again.
        const QString orden = errores.trimmed().split(u'\n').constLast().trimmed();
        const QString programa = QFileInfo(QStringLiteral(QUORVALINDO_SETUP)).canonicalFilePath();
        EXPECT_TRUE(orden.startsWith(programa + QStringLiteral(" --home ")))
            << orden.toStdString();
        QProcess consola;
        consola.setWorkingDirectory(QDir::rootPath());
        consola.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), orden});
        ASSERT_TRUE(consola.waitForFinished(testsupport::tope(testsupport::kTopeHijo)));
        EXPECT_EQ(consola.exitCode(), 0) << consola.readAllStandardError().toStdString();
        EXPECT_EQ(refdb::problemaDemo(base), QString());
    }
}

TEST_F(SetupDemo, AddsBeneficiariesToOneCatalog)
{
    const auto cuenta = [this] {
        const QStringList n = columna(refdb::archivoCatalogo(datos(), QStringLiteral("bdOS6")),
                                      QStringLiteral("SELECT (SELECT COUNT(*) FROM MBeneficiarios) + "
                                                     "(SELECT COUNT(*) FROM MPersonas)"));
        return n.isEmpty() ? -1 : n.front().toInt();
    };
    const Salida demo = setup({QStringLiteral("--home"), home.path()});
    ASSERT_EQ(demo.codigo, 0) << demo.errores.toStdString();
    const int antes = cuenta();

    const Salida s = setup({QStringLiteral("--home"), home.path(), QStringLiteral("--beneficiaries"),
                            QStringLiteral("300"), QStringLiteral("--catalog"), QStringLiteral("bdOS6")});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_TRUE(s.salida.contains("300 beneficiaries added to bdOS6")) << s.salida.toStdString();
    EXPECT_EQ(cuenta(), antes + 2 * 300); // a person and a beneficiary each

    const Salida mal = setup({QStringLiteral("--home"), home.path(), QStringLiteral("--beneficiaries"),
                              QStringLiteral("muchos")});
    EXPECT_EQ(mal.codigo, 2);
    EXPECT_TRUE(mal.errores.contains("--beneficiaries needs a number of rows")) << mal.errores.toStdString();
    EXPECT_EQ(cuenta(), antes + 2 * 300);
}

// A relative --home is the operator's working folder's, for every file the set-up writes; the
// settings folder the environment names (against which the program resolves its own relative
// file names) gets nothing.
TEST_F(SetupDemo, ARelativeHomeIsTakenFromTheWorkingFolder)
{
    testsupport::TempHome otra; // the settings folder of the environment
    const QDir trabajo(home.path());
    const Salida s = setup({QStringLiteral("--home"), QStringLiteral("nueva")}, {}, trabajo.path());
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    const QString destino = trabajo.filePath(QStringLiteral("nueva"));
    EXPECT_EQ(refdb::problemaDemo(QDir(destino).filePath(QStringLiteral("datos"))), QString());
    const QString secretos = QDir(destino).filePath(q::kArchivoSecretos);
    for (const QString& clave : {q::secreto::kUsuario, q::secreto::kServidoresCifrados})
        EXPECT_FALSE(ini::readString(secretos, q::secreto::kBaseDatos, clave, QString(), 4096).isEmpty())
            << clave.toStdString();
    EXPECT_FALSE(QDir(otra.path()).exists(QStringLiteral("nueva")));
}

// A copy of a settings folder (a backup restored elsewhere, a second installation) reads and writes
// its own insurer databases, never the original's.
TEST_F(SetupDemo, ACopiedSettingsFolderWorksOnItsOwnInsurerDatabases)
{
    // A path without a capital I, which could be stored as it stands.
    const auto original = refdb::carpetaTemporal();
    const Salida s = setup({QStringLiteral("--home"), original->path()});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    const QDir origen(QDir(original->path()).filePath(QStringLiteral("datos")));
    ASSERT_TRUE(QDir().mkpath(datos()));
    for (const QString& archivo : origen.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(origen.filePath(archivo), QDir(datos()).filePath(archivo)));

    // This test's settings folder is the copy.
    const QStringList cadenas = columna(principal(), QStringLiteral("SELECT Coneccion FROM TOSConec"));
    ASSERT_FALSE(cadenas.isEmpty());
    for (const QString& cifrada : cadenas) {
        const db::ConnectionTarget destino = db::translate(q::fncEncriptar(cifrada));
        EXPECT_TRUE(destino.embedded);
        EXPECT_EQ(destino.folder, QDir::cleanPath(datos())) << q::fncEncriptar(cifrada).toStdString();
    }
}

} // namespace

TEST_F(SetupDemo, ADemoMadeBeforeAnIndexGetsItAndKeepsItsRows)
{
    ASSERT_EQ(setup({QStringLiteral("--home"), home.path()}).codigo, 0);
    const QString os20 = refdb::archivoCatalogo(datos(), QStringLiteral("bdOS20"));
    refdb::ejecutarScript(os20,
                          QStringLiteral("DROP INDEX Consumo_InstitucionOrden; DROP INDEX TNomenc_Segmento; "
                                         "UPDATE Consumo SET Observa = 'TRABAJO'"));
    const Salida s = setup({QStringLiteral("--home"), home.path()});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_TRUE(s.salida.contains("2 indexes added")) << s.salida.toStdString();
    EXPECT_EQ(columna(os20, QStringLiteral("SELECT name FROM sqlite_master WHERE name IN "
                                           "('Consumo_InstitucionOrden', 'TNomenc_Segmento') ORDER BY name")),
              (QStringList{QStringLiteral("Consumo_InstitucionOrden"), QStringLiteral("TNomenc_Segmento")}));
    EXPECT_EQ(columna(os20, QStringLiteral("SELECT DISTINCT Observa FROM Consumo")),
              QStringList{QStringLiteral("TRABAJO")});
    // Once there, nothing more is made.
    const Salida otra = setup({QStringLiteral("--home"), home.path()});
    EXPECT_FALSE(otra.salida.contains("indexes added")) << otra.salida.toStdString();
}
