#pragma once
// A folder with one small catalog file, "bdPrueba.db", opened through the program's connection
// strings: people with names, nicknames, sign-up dates and a counter.
#include "platform/db/Connection.h"
#include "support/Acceso.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

// The parameter is the way the catalog is reached (EN_AMBOS_ACCESOS runs a suite on both).
class CatalogFixture : public ::testing::TestWithParam<db::EmbeddedAccess> {
protected:
    CatalogFixture() : acceso_(GetParam()) {}

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const QString file = dir_.filePath(QStringLiteral("bdPrueba.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            const QStringList ddl = {
                "CREATE TABLE Personas (Personas_ID INTEGER PRIMARY KEY, Nombre varchar(50) NOT NULL, "
                "Apodo varchar(20), Alta datetime, Saldo money, Activo bit DEFAULT 1)",
                "INSERT INTO Personas VALUES (1, 'Ana', NULL, '2024-01-15 00:00:00', 10.5, 1)",
                "INSERT INTO Personas VALUES (2, 'Beto', 'B', '2024-03-01 08:30:00', 0, 1)",
                "INSERT INTO Personas VALUES (3, 'Ñandú', 'Ñ', '2024-03-02 00:00:00', 3, 0)",
                "INSERT INTO Personas VALUES (4, 'O''Brien', NULL, '2023-12-31 23:59:59', NULL, 1)",
                "INSERT INTO Personas VALUES (5, 'Zoe', 'Z', NULL, 1, 1)",
                "CREATE TABLE Tipos (Tipos_ID int, a smallint, b tinyint, c bit, d real, e float, f money, "
                "g decimal(12,2), h datetime, i char(3), j varchar(50), k nchar(4), l nvarchar(60), m text, "
                "n ntext, o image)",
                "CREATE TABLE Contador (Contador_ID INTEGER PRIMARY KEY, Valor int)",
                "INSERT INTO Contador VALUES (1, 100)",
            };
            for (const auto& s : ddl)
                ASSERT_TRUE(q.exec(s)) << s.toStdString() << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    }

    QString folder() const { return dir_.path(); }
    // The OLE DB form of the connection builder, naming this folder as the server.
    QString oleDb(const QString& catalog = QStringLiteral("bdPrueba")) const
    {
        return QStringLiteral(
                   "Provider=SQLOLEDB.1;Password=clave;Persist Security Info=True;User ID=uidpresta;"
                   "Initial Catalog=") +
               catalog + QStringLiteral(";Data Source=") + folder();
    }
    db::ConnectionPtr open() const { return db::Connection::open(oleDb()); }

    // A single value through a fresh connection (outside any open transaction).
    QVariant scalar(const QString& sql, const db::Params& params = {}) const
    {
        const auto rs = open()->query(sql, params);
        return rs->recordCount() > 0 ? rs->value(0) : QVariant();
    }

private:
    AccesoFijado acceso_;
    QTemporaryDir dir_;
};

} // namespace testsupport
