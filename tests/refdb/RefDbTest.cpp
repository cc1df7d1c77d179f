/*
 * Checks the demo reference databases that the ConBaseDemo fixture provides through its base
 * object: the main catalog bdSalud and one catalog for each demo insurer that has a file. Catalogs
 * are read directly through base.valor or the sqlite driver, and also through the q helpers.
 * Several tests set q::estado().gConexion to the catalog they mean before calling those helpers.
 * The tests cover the enciphered insurer connections and whether the demo folder is complete. They
 * also cover the operator rows behind each login case, the server clock view, case-blind text
 * comparison, refusal of keyless rows, the bulk order generator, the start-up queries and the
 * agreement named on printed orders.
 */
#include "refdb/RefDb.h"
#include "platform/db/Connection.h"
#include "platform/vb/Error.h"
#include "refdb/Archivo.h"
#include "startup/Cifrado.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "support/BaseDemo.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>

using testsupport::ConBaseDemo;

namespace {

// Reads a value as text, so the CUIT check compares strings whatever type the column returns.
QString texto(const QVariant& v)
{
    return v.toString();
}

} // namespace

TEST_F(ConBaseDemo, EachInsurerConnectionDeciphersToItsCatalog)
{
    // Opens the main catalog as an existing file and reads every insurer code with its stored
    // connection text.
    refdb::Archivo principal(base.archivo(QStringLiteral("bdSalud")), refdb::Archivo::Modo::Existente);
    QSqlQuery q =
        principal.preparar(QStringLiteral("SELECT Codigo, Coneccion FROM TOSConec ORDER BY Codigo"));
    principal.ejecutar(q);
    // The map is keyed by code, so each demo insurer's stored text is found directly. at() below
    // throws if a demo insurer has no row.
    std::map<int, QString> conexiones;
    while (q.next())
        conexiones[q.value(0).toInt()] = q.value(1).toString();

    // The row count must match the demo list, so the catalog holds no insurer beyond it.
    ASSERT_EQ(conexiones.size(), refdb::obrasSocialesDemo().size());
    for (const refdb::ObraSocialDemo& os : refdb::obrasSocialesDemo()) {
        SCOPED_TRACE(os.codigo);
        const QString guardada = conexiones.at(os.codigo);
        // fncEncriptar turns the stored text back into the plain connection. The stored text must
        // differ from that result, which shows it is not kept in the clear. The result must equal
        // the fixture's connection for that insurer's catalog.
        const QString plana = q::fncEncriptar(guardada);
        EXPECT_NE(guardada, plana) << "stored in the clear";
        EXPECT_EQ(plana, base.conexion(os.catalogo));
        // An insurer's catalog file exists exactly when its conBase flag says it has one.
        EXPECT_EQ(QFileInfo::exists(base.archivo(os.catalogo)), os.conBase);
    }
    // These codes must be present whatever else the demo list holds.
    for (int codigo : {0, 3, 6, 13, 20, 23, 33})
        EXPECT_TRUE(conexiones.count(codigo)) << codigo;
}

// Whether every catalog file of the demo is there.
TEST_F(ConBaseDemo, DemoIsCompleteOnlyWithEveryCatalogFile)
{
    EXPECT_TRUE(refdb::demoCompleta(base.carpeta()));
    // A folder that does not exist holds no demo.
    EXPECT_FALSE(refdb::demoCompleta(base.carpeta() + QStringLiteral("/falta")));
    // The insurer 77 has no file at all and the demo is still complete; any other one missing is not.
    for (const QString& catalogo : {QStringLiteral("bdOS13"), QStringLiteral("bdSalud")}) {
        SCOPED_TRACE(catalogo.toStdString());
        const QString aparte = base.carpeta() + QStringLiteral("/aparte");
        // Each catalog is moved aside and then back. While it is away the demo counts as
        // incomplete, and once restored the folder must count as complete again before the next
        // catalog is tried.
        ASSERT_TRUE(QFile::rename(base.archivo(catalogo), aparte));
        EXPECT_FALSE(refdb::demoCompleta(base.carpeta()));
        ASSERT_TRUE(QFile::rename(aparte, base.archivo(catalogo)));
        EXPECT_TRUE(refdb::demoCompleta(base.carpeta()));
    }
}

TEST_F(ConBaseDemo, OperatorsCoverEveryLoginCase)
{
    // Barred from 20 in the main catalog; the one without password; -9999 in insurer 3's database only.
    EXPECT_EQ(base.valor(QStringLiteral("bdSalud"),
                         QStringLiteral("SELECT COUNT(*) FROM TOpObSocNO t JOIN AutOperadores a "
                                        "ON a.operadores_ID = t.operadores_ID WHERE a.NroIngreso = 1002 "
                                        "AND t.CodObSoc = 20"))
                  .toInt(),
              1);
    EXPECT_TRUE(base.valor(QStringLiteral("bdSalud"),
                           QStringLiteral("SELECT claveope FROM AutOperadores WHERE NroIngreso = 1003"))
                    .isNull());
    EXPECT_EQ(base.valor(QStringLiteral("bdOS3"),
                         QStringLiteral("SELECT operadores_ID FROM AutOperadores WHERE NroIngreso = 1004"))
                  .toInt(),
              -9999);
    // The same login number has an ordinary id in insurer 20's catalog, so the -9999 belongs only
    // to insurer 3's.
    EXPECT_EQ(base.valor(QStringLiteral("bdOS20"),
                         QStringLiteral("SELECT operadores_ID FROM AutOperadores WHERE NroIngreso = 1004"))
                  .toInt(),
              104);
    // The provider view in insurer 20's catalog gives login 1001 this CUIT.
    EXPECT_EQ(texto(base.valor(QStringLiteral("bdOS20"),
                               QStringLiteral("SELECT CUIT FROM qryOL_Prestador WHERE NroIngreso = 1001"))),
              QStringLiteral("30712345679"));
}

TEST_F(ConBaseDemo, ServerClockViewFollowsTheEnginesClockInEveryCatalog)
{
    // Opens a connection on the catalog's connection string and reads the single row of the server
    // clock view.
    auto leer = [&](const QString& catalogo) {
        const db::ConnectionPtr cnn = db::Connection::open(base.conexion(catalogo));
        const db::RecordsetPtr rst =
            cnn->query(QStringLiteral("SELECT FechaServidor FROM NORQ.FechaServidor;"));
        EXPECT_EQ(rst->recordCount(), 1);
        return rst->value(0).toDateTime();
    };
    // While the fixture holds a fixed server time, each listed catalog's view returns that exact
    // value.
    for (const QString& catalogo :
         {QStringLiteral("bdSalud"), QStringLiteral("bdOS20"), QStringLiteral("bdOS40")})
        EXPECT_EQ(leer(catalogo), testsupport::BaseDemo::fechaServidor()) << catalogo.toStdString();

    // Clearing the fixed time makes the view follow the real clock. The value read must then be
    // valid and within 120 seconds of the current time, ahead or behind.
    base.fijarFechaServidor({});
    const QDateTime leida = leer(QStringLiteral("bdOS3"));
    ASSERT_TRUE(leida.isValid());
    EXPECT_LE(std::abs(leida.secsTo(QDateTime::currentDateTime())), 120);
}

// The server compares texts without regard to case: so do the embedded catalogs, every text column of
// every table, and a key typed in another case finds its row.
TEST_F(ConBaseDemo, TextsCompareWithoutRegardToCaseAsOnTheServer)
{
    // The check covers the main catalog and each insurer catalog that has a file.
    QStringList catalogos{refdb::kCatalogoPrincipal};
    for (const refdb::ObraSocialDemo& os : refdb::obrasSocialesDemo())
        if (os.conBase)
            catalogos << os.catalogo;
    for (const QString& catalogo : catalogos) {
        // The named connection is added anew for each catalog. It must be released at the end of
        // the loop before the same name is added again.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("columnas"));
        db.setDatabaseName(base.archivo(catalogo));
        ASSERT_TRUE(db.open());
        // The driver handle wraps the raw sqlite3 pointer. sqlite3_table_column_metadata needs
        // that pointer to report each column's declared collation.
        sqlite3* h = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
        QSqlQuery tablas(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), db);
        int textos = 0;
        while (tablas.next()) {
            const QString tabla = tablas.value(0).toString();
            QSqlQuery columnas(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabla), db);
            while (columnas.next()) {
                const QString tipo = columnas.value(2).toString().toLower();
                // Only columns whose declared type mentions char or text are checked. A
                // VARCHAR(50) lower-cases to varchar(50) and counts, while an INTEGER column is
                // skipped.
                if (!tipo.contains(QLatin1String("char")) && !tipo.contains(QLatin1String("text")))
                    continue;
                const QByteArray columna = columnas.value(1).toString().toUtf8();
                const char* secuencia = nullptr;
                ASSERT_EQ(sqlite3_table_column_metadata(h, "main", tabla.toUtf8().constData(),
                                                        columna.constData(), nullptr, &secuencia, nullptr,
                                                        nullptr, nullptr),
                          SQLITE_OK);
                EXPECT_STREQ(secuencia, "NOCASE")
                    << catalogo.toStdString() << " " << tabla.toStdString() << "." << columna.constData();
                ++textos;
            }
        }
        // Each catalog must have at least one text column, so the collation check cannot pass on
        // nothing.
        EXPECT_GT(textos, 0) << catalogo.toStdString();
        // Dropping the last QSqlDatabase copy lets removeDatabase release the connection while it
        // is no longer in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("columnas"));
    }

    // The lookups below go to insurer 20's catalog.
    q::estado().gConexion = base.conexion(QStringLiteral("bdOS20"));
    const QVariant guardado =
        q::fncBuscaValor(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "),
                         QStringLiteral(" (NombreCpo = ?)"), {}, {QStringLiteral("NroObSocWeb")});
    ASSERT_NE(guardado, QVariant(QStringLiteral(" ")));
    // The same key typed all in upper case must find the same value.
    EXPECT_EQ(q::fncBuscaValor(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "),
                               QStringLiteral(" (NombreCpo = ?)"), {}, {QStringLiteral("NROOBSOCWEB")}),
              guardado);
    EXPECT_TRUE(q::fncExisteRegistro(QStringLiteral("MPersonas"), QStringLiteral(" Nombre_RSocial = ?"),
                                     {QStringLiteral("Perez Juan Carlos")}));
}

// A key that is not generated must be given, as the server demands: a new row without it is refused
// and nothing is stored.
TEST_F(ConBaseDemo, RowWithoutItsKeyIsRefused)
{
    const QString os = QStringLiteral("bdOS20");
    q::estado().gConexion = base.conexion(os);
    const int antes = base.valor(os, QStringLiteral("SELECT COUNT(*) FROM MInstituciones")).toInt();
    const db::RecordsetPtr rst =
        q::fncAbreRstEdit(QStringLiteral("SELECT * FROM NORQ.MInstituciones WHERE ID_MInstituciones = 0"));
    ASSERT_NE(rst, nullptr);
    // Only the description is set, leaving the key empty. update must throw a vb::Error with this
    // number, and the row count afterwards must equal the count taken first.
    rst->addNew();
    rst->setValue(QStringLiteral("Descripcion"), QStringLiteral("SIN CLAVE"));
    try {
        rst->update();
        ADD_FAILURE() << "stored a row without its key";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), -2147217873) << e.description().toStdString();
    }
    EXPECT_EQ(base.valor(os, QStringLiteral("SELECT COUNT(*) FROM MInstituciones")).toInt(), antes);
}

TEST_F(ConBaseDemo, GeneratorAddsWholeOrdersNumberedFromTheirBranchCounters)
{
    const QString os = QStringLiteral("bdOS40");
    // Reads one integer from insurer 40's catalog.
    const auto valor = [&](const QString& sql) { return base.valor(os, sql).toLongLong(); };
    // The counts and maxima taken before generating tell the new rows apart: lines with a
    // Consumo_ID above the old maximum, and version rows above the old maximum id.
    const qint64 antes = valor(QStringLiteral("SELECT COUNT(*) FROM Consumo"));
    const qint64 ultimo = valor(QStringLiteral("SELECT MAX(Consumo_ID) FROM Consumo"));
    const qint64 versiones = valor(QStringLiteral("SELECT MAX(AutVersion_ID) FROM AutVersion"));
    const qint64 indices = valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'"));

    // Enough lines for several branches and the bulk path (indexes dropped and made again).
    constexpr int kFilas = 45000;
    // generar returns the number of lines it added. The 7 matches the seven-line limit per order
    // checked below.
    EXPECT_EQ(refdb::generar(base.carpeta(), os, kFilas, 7), kFilas);

    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Consumo")), antes + kFilas);
    // The index count is unchanged, so every index dropped for the bulk load was made again.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'")), indices);
    // Restricts a query to the lines whose id is above the maximum taken before generating.
    const QString nuevas = QStringLiteral(" FROM Consumo WHERE Consumo_ID > %1").arg(ultimo);
    // Every order: one state, 1 to 7 lines; every branch's counter past its last order.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM (SELECT Nro_Orden%1 GROUP BY Nro_Orden, Cod_Sucursal "
                             "HAVING COUNT(DISTINCT estado) > 1 OR COUNT(*) > 7)")
                  .arg(nuevas)),
        0);
    // Each branch's counter must be one past its highest order number, so a branch whose last
    // order is 500 must hold 501. A branch with no orders makes the comparison null and is not
    // counted.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM tsucursal t WHERE Nro_Orden <> 1 + (SELECT "
                                   "MAX(Nro_Orden) FROM Consumo c WHERE c.Cod_Sucursal = t.cod_sucursal)")),
              0);
    // What a provider's database looks like: many operators and branches, three years, every state.
    EXPECT_GE(valor(QStringLiteral("SELECT COUNT(DISTINCT nro_operador)") + nuevas), 18);
    EXPECT_GE(valor(QStringLiteral("SELECT COUNT(DISTINCT Cod_Sucursal)") + nuevas), 3);
    // The authorisation dates must span at least 3 * 365 - 2 = 1093 days.
    EXPECT_GE(valor(QStringLiteral("SELECT julianday(MAX(Fecha_Autoriza)) - julianday(MIN(Fecha_Autoriza))") +
                    nuevas),
              3 * 365 - 2);
    // The latest authorisation date must fall before the cutoff written in the query.
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(Fecha_Autoriza) < '2024-05-16'") + nuevas), 1);
    // Counts the distinct states among the nine listed; all nine must occur.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT estado)") + nuevas +
                    QStringLiteral(" AND estado IN (0, 3, 6, 7, 8, 9, 10, 17, 18)")),
              9);
    // A version stamp per order, an auditor's note per audited order and none for the others.
    const QString ordenes =
        QStringLiteral("(SELECT DISTINCT Nro_Orden, Cod_Sucursal, estado%1) o").arg(nuevas);
    // Each distinct order, branch and state of the new lines forms the subquery o, and there must
    // be one new version row per order.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AutVersion WHERE AutVersion_ID > %1")
                        .arg(versiones)),
              valor(QStringLiteral("SELECT COUNT(*) FROM ") + ordenes));
    // A row counts when lacking a note coincides with being in state 7, 8, 10, 17 or 18. A count
    // of zero means every order in those states has a note and every other order has none.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ") + ordenes +
                    QStringLiteral(
                        " LEFT JOIN TMensajes m ON m.Nro_Orden = o.Nro_Orden AND m.Cod_Sucursal = "
                        "o.Cod_Sucursal WHERE (m.TMensajes_ID IS NULL) = (o.estado IN (7, 8, 10, 17, 18))")),
              0);
    // Every line belongs to a known beneficiary and a known operator.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Consumo c LEFT JOIN MBeneficiarios b "
                                   "ON b.Tipo_Documento = c.Tipo_Documento AND "
                                   "b.Nro_Documento = c.Nro_Documento WHERE b.MBeneficiarios_ID IS NULL")),
              0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Consumo c WHERE NOT EXISTS (SELECT * FROM "
                                   "AutOperadores o WHERE o.operadores_ID = c.nro_operador)")),
              0);
    // With 45000 lines this asks for at least 11250 beneficiaries.
    EXPECT_GE(valor(QStringLiteral("SELECT COUNT(*) FROM MBeneficiarios")), kFilas / 4);
}

// The texts the start-up, login and insurer choice send, with their values bound, run on the schema.
TEST_F(ConBaseDemo, TheStartUpAndLoginQueriesRunOnTheSchema)
{
    using q::fncAbreRst;
    // The login text as the start-up sends it. ObSIapos is 20 when a TOpObSocNO row bars the bound
    // operator from insurer 20, and 0 through isnull otherwise.
    const QString login =
        QStringLiteral("SELECT norq.AutOperadores.*, norq.clases.Nivel, isnull(TN.CodObSoc, 0) as ObSIapos"
                       " FROM norq.AutOperadores INNER JOIN norq.clases ON norq.AutOperadores.clase_opera = "
                       "norq.clases.clase_opera "
                       " left join norq.TOpObSocNO TN on TN.operadores_ID = norq.AutOperadores.operadores_ID "
                       " and TN.CodObSoc = 20 "
                       " WHERE (((norq.AutOperadores.NroIngreso)=?));");
    // Lists the insurers in TOSConec that have no barring row for the operator id bound to the
    // placeholder.
    const QString obrasSociales =
        QStringLiteral("Select *  from NORQ.TOSConec ts  where  not exists ( select * from  NORQ.TOpObSocNO "
                       "where operadores_ID = ? AND CodObSoc = ts.codigo) ");

    // The parameter row 1 and the entity row must both be there, and the entity row must carry
    // this version text.
    ASSERT_NE(fncAbreRst(QStringLiteral("Select *  from NORQ.Tparam where Numero = 1;")), nullptr);
    EXPECT_EQ(fncAbreRst(QStringLiteral("Select *  from NORQ.Tparam where Numero = 1;"))->recordCount(), 1);
    const db::RecordsetPtr entidad =
        fncAbreRst(QStringLiteral("select * from norq.Tentidad where norq.tentidad.Cod_Entidad = 1;"));
    ASSERT_NE(entidad, nullptr);
    EXPECT_EQ(entidad->value(QStringLiteral("VersionOnLine")).toString(),
              QStringLiteral("Versión 001.000.000"));

    // Login 1001 is barred from no insurer and gets 0, while login 1002 is barred from insurer 20
    // and gets 20. Both have level 1.
    for (const auto& [nro, obSIapos] : {std::pair{1001, 0}, std::pair{1002, 20}}) {
        const db::RecordsetPtr rst = fncAbreRst(login, {nro});
        // The shared error text explains a null result.
        ASSERT_NE(rst, nullptr) << q::estado().gErrTexto.toStdString();
        ASSERT_EQ(rst->recordCount(), 1);
        EXPECT_EQ(rst->value(QStringLiteral("ObSIapos")).toInt(), obSIapos);
        EXPECT_EQ(rst->value(QStringLiteral("Nivel")).toInt(), 1);
    }
    // Operator id 2 sees one insurer fewer than operator id 1, 8 against 9. The query leaves out
    // only barred insurers, so one barring row makes the difference.
    ASSERT_NE(fncAbreRst(obrasSociales, {2}), nullptr);
    EXPECT_EQ(fncAbreRst(obrasSociales, {2})->recordCount(), 8);
    EXPECT_EQ(fncAbreRst(obrasSociales, {1})->recordCount(), 9);

    // After the shared connection switches to insurer 3's catalog, login 1004 reads back with id
    // -9999.
    q::estado().gConexion = base.conexion(QStringLiteral("bdOS3"));
    const db::RecordsetPtr releido = fncAbreRst(
        QStringLiteral(
            "SELECT norq.AutOperadores.*, norq.clases.Nivel FROM norq.AutOperadores INNER JOIN norq.clases "
            "ON norq.AutOperadores.clase_opera = norq.clases.clase_opera  WHERE "
            "(((norq.AutOperadores.NroIngreso)=?));"),
        {1004});
    ASSERT_NE(releido, nullptr);
    EXPECT_EQ(releido->value(QStringLiteral("operadores_ID")).toInt(), -9999);
    EXPECT_EQ(q::fncBuscaValor(QStringLiteral("qryOL_Prestador"), QStringLiteral("CUIT "),
                               QStringLiteral(" (NroIngreso = ?)"), {}, {1001})
                  .toString(),
              QStringLiteral("30712345679"));
    // Insurer 3 with institution 10 has a TInsPracAut row; insurer 13 with the same institution
    // has none.
    EXPECT_TRUE(q::fncExisteRegistro(QStringLiteral("TInsPracAut"),
                                     QStringLiteral(" (Cod_ObSoc = ?) AND (ID_MInstituciones = ?)"),
                                     {3, 10}));
    EXPECT_FALSE(q::fncExisteRegistro(QStringLiteral("TInsPracAut"),
                                      QStringLiteral(" (Cod_ObSoc = ?) AND (ID_MInstituciones = ?)"),
                                      {13, 10}));
}

// Every insurer's printed order names its agreement: the views read the insurer under the number
// its orders store (its internal number, 1 for an insurer numbered 0) from its own catalog.
TEST_F(ConBaseDemo, EveryInsurerOrderPrintsItsAgreement)
{
    // For each insurer with a catalog file, its NroInterno is read from the main catalog. Two
    // lines are inserted into the insurer's own Consumo under that number, or 1 when it is 0. Each
    // view must then show a non-blank DesObSoc for those lines.
    for (const refdb::ObraSocialDemo& os : refdb::obrasSocialesDemo()) {
        if (!os.conBase)
            continue;
        SCOPED_TRACE(os.codigo);
        const int nroInterno =
            base.valor(QStringLiteral("bdSalud"),
                       QStringLiteral("SELECT NroInterno FROM TOSConec WHERE Codigo = %1").arg(os.codigo))
                .toInt();
        // QString::arg fills both %1 placeholders with the same number. The two orders differ in
        // state, class and practice code.
        base.ejecutar(os.catalogo, QStringLiteral("INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, Clase, "
                                                  "Cod_ObraSocial, Cod_Practica) VALUES (990001, 1, 0, 0, %1, "
                                                  "'42.01.01'), (990002, 1, 9, 1, %1, '43.01.01')")
                                       .arg(nroInterno == 0 ? 1 : nroInterno));
        // A description made only of blanks counts as missing too.
        for (const char* vista : {"qryPractica", "qryInterna"})
            EXPECT_FALSE(base.valor(os.catalogo, QStringLiteral("SELECT DesObSoc FROM %1 WHERE Nro_Orden IN "
                                                                "(990001, 990002)")
                                                     .arg(QString::fromLatin1(vista)))
                             .toString()
                             .trimmed()
                             .isEmpty())
                << vista;
    }
}
