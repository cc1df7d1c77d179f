// Start-up's server search over real catalogs: a server that cannot be reached moves on to the next.
#include "platform/db/Connection.h"
#include "platform/vb/Error.h"
#include "startup/Conexion.h"
#include "startup/Configuracion.h"
#include "startup/Estado.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

TEST(ReintentoServidor, UnreachableServerMovesOnToTheNextOne)
{
    testsupport::TempHome home;
    q::estado().reset();
    q::estado().gUsuarioBD = QStringLiteral("uidpresta");
    q::estado().gClaveBD = QStringLiteral("Clave12345");
    // Builds the bdSalud connection string from the program's ini file. The bool says whether this
    // is a retry after a failure.
    const auto arma = [](bool reintento) {
        return q::fncArmaConexion(q::kArchivoIni, QStringLiteral("CaminoBdSQL"), QStringLiteral("Default"),
                                  QStringLiteral("bdSalud"), reintento);
    };
    // Two server folders: the first lacks the catalog, the second holds it.
    const QString vacia = home.path() + QStringLiteral("/vacia");
    const QString datos = home.path() + QStringLiteral("/datos");
    QDir().mkpath(vacia);
    QDir().mkpath(datos);
    {
        // Only the second folder gets bdSalud.db, holding the Tparam row (1, 7). The scoped block
        // drops the QSqlDatabase handle before removeDatabase, as Qt requires.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crea"));
        db.setDatabaseName(datos + QStringLiteral("/bdSalud.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Tparam (Numero int, Cod_Sucursal smallint)"));
        QSqlQuery(db).exec(QStringLiteral("INSERT INTO Tparam VALUES (1, 7)"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crea"));

    // The same search must succeed both with and without gConArgumento set.
    for (const bool argumento : {false, true}) {
        q::estado().gConArgumento = argumento;
        // The empty folder comes first. The second entry is "file:datos" with a trailing space.
        q::estado().gServidores = {vacia, QStringLiteral("file:datos ")};
        bool reintento = false;
        int intentos = 0;
        db::RecordsetPtr param;
        // The first attempt fails on the empty folder with the expected error number and sets
        // reintento. The second reaches the catalog, so exactly two attempts are expected.
        while (!param && intentos < 3) {
            ++intentos;
            const QString cadena = arma(reintento);
            try {
                param = db::Connection::open(cadena)->query(
                    QStringLiteral("Select *  from NORQ.Tparam where Numero = 1;"));
            } catch (const vb::Error& e) {
                ASSERT_EQ(e.number(), -2147467259) << e.description().toStdString();
                reintento = true;
            }
        }
        ASSERT_TRUE(param);
        EXPECT_EQ(intentos, 2);
        EXPECT_EQ(param->value(QStringLiteral("Cod_Sucursal")), QVariant(7));
        // Trying the empty folder must not create a bdSalud.db there.
        EXPECT_FALSE(QFile::exists(vacia + QStringLiteral("/bdSalud.db")));
    }
    q::estado().reset();
}
