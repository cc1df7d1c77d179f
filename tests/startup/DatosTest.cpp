// The data routines on a fresh demo database: results, the error pairs as each routine writes them,
// editable rows inside a writer's transaction, the procedure runners, the one-value lookup, the Null
// defaults and the text replacement, and values that try to change the SQL.
#include "startup/Datos.h"

#include "platform/vb/Error.h"
#include "startup/Estado.h"
#include "support/BaseDemo.h"
#include "support/ErrorOf.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using q::estado;
using testsupport::BaseDemo;
using DatosDb = testsupport::ConBaseDemoEnAmbos;
// Instantiates the parameterised DatosDb tests. Each TEST_P below reaches the fixture's demo
// database through base.
EN_AMBOS_ACCESOS(DatosDb);

namespace {

// The error number every routine is expected to leave in gErrNro when its database cannot be
// reached.
constexpr int kInalcanzable = -2147467259;

// Plants known values in both error pairs, 7 in the first and 8 in the second. A test can then
// tell whether a routine cleared, overwrote or left each pair.
void plantarErrores()
{
    estado().gErrTexto = QStringLiteral("7 - previo");
    estado().gErrNro = 7;
    estado().gErrTexto2 = QStringLiteral("8 - previo");
    estado().gErrNro2 = 8;
}

// "number - description", with the number that the pair's other half holds.
void esperarPar(const QString& texto, int nro)
{
    // A zero number means nothing was recorded, so the pair fails outright.
    EXPECT_NE(nro, 0);
    EXPECT_TRUE(texto.startsWith(QString::number(nro) + QStringLiteral(" - "))) << texto.toStdString();
    // The text must run past the number and " - ": for 9, "9 - " is four characters, so at least a
    // fifth is needed.
    EXPECT_GT(texto.size(), QString::number(nro).size() + 3) << "no description";
}

// Points the routines at another catalog of the demo base through the shared gConexion. It stays
// in effect for the rest of the test.
void usarObraSocial(const BaseDemo& base, const QString& catalogo)
{
    estado().gConexion = base.conexion(catalogo);
}

// One routine in the table: a name for the trace, whether success clears the first pair, and two
// calls that return true when the routine succeeds or fails as expected.
struct Rutina {
    const char* nombre;
    bool limpiaAlExito; // ErrorAcceso cleared on success, else left as it was
    std::function<bool()> exito;
    std::function<bool()> fallo; // a failing statement on a reachable database
};

std::vector<Rutina> rutinas()
{
    using namespace q;
    // Each routine gets the same statement against an existing table and a missing one, so the
    // failure comes from the statement and not from the connection.
    const QString bien = QStringLiteral("SELECT * FROM NORQ.Tparam WHERE Numero = ?");
    const QString mal = QStringLiteral("SELECT * FROM NORQ.NoExiste WHERE Numero = ?");
    // The flags record the rule under test. fncAbreRst, fncAbreRstPaginado, fncExisteRegistro and
    // fncTipoCampo clear the first pair on success. The parameter, edit and SQL routines leave it
    // as it was.
    return {
        {"fncAbreRst", true, [=] { return fncAbreRst(bien, {1}) != nullptr; },
         [=] { return fncAbreRst(mal, {1}) == nullptr; }},
        {"fncAbreRstPaginado", true, [=] { return fncAbreRstPaginado(bien, {1}) != nullptr; },
         [=] { return fncAbreRstPaginado(mal, {1}) == nullptr; }},
        {"fncAbreRstParam", false, [=] { return fncAbreRstParam(bien, {1}) != nullptr; },
         [=] { return fncAbreRstParam(mal, {1}) == nullptr; }},
        {"fncAbreRstEdit", false, [=] { return fncAbreRstEdit(bien, {1}) != nullptr; },
         [=] { return fncAbreRstEdit(mal, {1}) == nullptr; }},
        {"fncEjecutaSQL", false,
         [] {
             return fncEjecutaSQL(QStringLiteral("UPDATE NORQ.Tparam SET TipoCupon = ? WHERE Numero = 1"),
                                  {2});
         },
         [] { return !fncEjecutaSQL(QStringLiteral("UPDATE NORQ.NoExiste SET x = ?"), {2}); }},
        {"fncExisteRegistro", true,
         [] { return fncExisteRegistro(QStringLiteral("Tparam"), QStringLiteral(" Numero = ?"), {1}); },
         [] { return !fncExisteRegistro(QStringLiteral("NoExiste"), QStringLiteral(" Numero = ?"), {1}); }},
        {"fncTipoCampo", true, [] { return fncTipoCampo(QStringLiteral("Tparam;.TipoCupon")) == 2; },
         [] { return fncTipoCampo(QStringLiteral("NoExiste;.TipoCupon")) == 0; }},
    };
}

} // namespace

TEST_P(DatosDb, EachRoutineWritesTheFirstPairAsItsTableSays)
{
    // For each routine: a success with the pairs planted, then a failure with the pairs planted
    // again.
    for (const Rutina& r : rutinas()) {
        SCOPED_TRACE(r.nombre);
        plantarErrores();
        ASSERT_TRUE(r.exito());
        if (r.limpiaAlExito) {
            EXPECT_EQ(estado().gErrTexto, QString());
            EXPECT_EQ(estado().gErrNro, 0);
        } else {
            EXPECT_EQ(estado().gErrTexto, QStringLiteral("7 - previo"));
            EXPECT_EQ(estado().gErrNro, 7);
        }
        plantarErrores();
        ASSERT_TRUE(r.fallo());
        // A failure must replace the planted first pair with a nonzero number and its matching
        // text.
        EXPECT_NE(estado().gErrNro, 7);
        esperarPar(estado().gErrTexto, estado().gErrNro);
        // The routines of this group never touch the second pair.
        EXPECT_EQ(estado().gErrNro2, 8);
    }
    plantarErrores();
    // A successful connection leaves the first pair as it was.
    EXPECT_NE(q::fncAbreConexion(), nullptr);
    EXPECT_EQ(estado().gErrNro, 7);
}

TEST_P(DatosDb, AnUnreachableDatabaseGivesEmptyResultsAndTheProviderNumber)
{
    // bdOS77's catalog does not exist: the same as a server that cannot be reached.
    usarObraSocial(base, QStringLiteral("bdOS77"));
    // On the unreachable catalog, each routine must give its empty answer: a null recordset or
    // connection, false, or type 0.
    const QString sql = QStringLiteral("SELECT * FROM NORQ.Tparam");
    const std::vector<std::pair<const char*, std::function<bool()>>> casos = {
        {"fncAbreRst", [&] { return q::fncAbreRst(sql) == nullptr; }},
        {"fncAbreRstParam", [&] { return q::fncAbreRstParam(sql, {}) == nullptr; }},
        {"fncAbreRstPaginado", [&] { return q::fncAbreRstPaginado(sql, {}) == nullptr; }},
        {"fncAbreRstEdit", [&] { return q::fncAbreRstEdit(sql) == nullptr; }},
        {"fncAbreConexion", [] { return q::fncAbreConexion() == nullptr; }},
        {"fncEjecutaSQL", [] { return !q::fncEjecutaSQL(QStringLiteral("DELETE FROM NORQ.Tparam")); }},
        {"fncExisteRegistro",
         [] { return !q::fncExisteRegistro(QStringLiteral("Tparam"), QStringLiteral("Numero = 1")); }},
        {"fncTipoCampo", [] { return q::fncTipoCampo(QStringLiteral("Tparam;.Numero")) == 0; }},
    };
    for (const auto& [nombre, vacio] : casos) {
        SCOPED_TRACE(nombre);
        plantarErrores();
        EXPECT_TRUE(vacio());
        // Every routine records the same number.
        EXPECT_EQ(estado().gErrNro, kInalcanzable);
        esperarPar(estado().gErrTexto, estado().gErrNro);
    }
    // A failed open must not leave a catalog file behind.
    EXPECT_FALSE(QFileInfo::exists(base.archivo(QStringLiteral("bdOS77"))))
        << "a failed open created the catalog";
}

TEST_P(DatosDb, AQueryWithoutRowsIsAnEmptySetAndClearsAPreviousFailure)
{
    plantarErrores();
    const db::RecordsetPtr rst =
        q::fncAbreRst(QStringLiteral("SELECT * FROM NORQ.AutOperadores WHERE NroIngreso = ?"), {999999});
    ASSERT_NE(rst, nullptr);
    // A set with no rows stands at BOF and EOF together.
    EXPECT_EQ(rst->recordCount(), 0);
    EXPECT_TRUE(rst->bof());
    EXPECT_TRUE(rst->eof());
    // The query succeeds, so the planted failure in the first pair is cleared.
    EXPECT_EQ(estado().gErrNro, 0);
    EXPECT_EQ(estado().gErrTexto, QString());
}

TEST_P(DatosDb, FewerValuesThanMarkersIsTheOutOfRangeError)
{
    const QString sql =
        QStringLiteral("SELECT * FROM NORQ.AutOperadores WHERE NroIngreso = ? AND nomope <> '?'"
                       " AND clase_opera = ?");
    // One value for two real markers gives the subscript error, number 9, with its text in the
    // first pair.
    EXPECT_EQ(q::fncAbreRstParam(sql, {1001}), nullptr);
    EXPECT_EQ(estado().gErrNro, vb::errSubscript);
    EXPECT_EQ(estado().gErrTexto, QStringLiteral("9 - Subíndice fuera del intervalo"));
    // The quoted "?" is text, not a marker: two values are enough.
    const db::RecordsetPtr rst = q::fncAbreRstParam(sql, {1001, 1});
    ASSERT_NE(rst, nullptr);
    EXPECT_EQ(rst->recordCount(), 1);
}

TEST_P(DatosDb, PagedQuerySetsPagesOf25)
{
    usarObraSocial(base, QStringLiteral("bdOS20"));
    const db::RecordsetPtr rst =
        q::fncAbreRstPaginado(QStringLiteral("SELECT * FROM NORQ.Consumo WHERE Clase = ?"), {0});
    ASSERT_NE(rst, nullptr);
    EXPECT_EQ(rst->pageSize(), 25);
    // pageCount rounds up: for example, 51 rows give (51 + 24) / 25 = 3 pages.
    EXPECT_EQ(rst->pageCount(), (rst->recordCount() + 24) / 25);
}

TEST_P(DatosDb, EditableRowsJoinTheWritersTransactionAndRollBackWithIt)
{
    usarObraSocial(base, QStringLiteral("bdOS20"));
    const QString os = QStringLiteral("bdOS20");
    // Counts and the first row's text are read directly from the base so they can be compared
    // after the rollback.
    const int lineas = base.valor(os, QStringLiteral("SELECT COUNT(*) FROM Consumo")).toInt();
    const int primera = base.valor(os, QStringLiteral("SELECT MIN(Consumo_ID) FROM Consumo")).toInt();
    const QString observa =
        base.valor(os, QStringLiteral("SELECT Observa FROM Consumo WHERE Consumo_ID = %1").arg(primera))
            .toString();

    const db::ConnectionPtr cnn = q::fncAbreConexion();
    ASSERT_NE(cnn, nullptr);
    // The transaction is begun and published in gCnnTrans. While gCnnTrans is set, fncAbreRstEdit
    // opens its rows on that connection.
    cnn->beginTrans();
    estado().gCnnTrans = cnn;
    {
        const db::RecordsetPtr nueva =
            q::fncAbreRstEdit(QStringLiteral("SELECT * FROM NORQ.Consumo WHERE Consumo_ID = 0"));
        ASSERT_NE(nueva, nullptr);
        nueva->addNew();
        nueva->setValue(QStringLiteral("Nro_Orden"), 99001);
        nueva->setValue(QStringLiteral("Cod_Sucursal"), 1);
        nueva->setValue(QStringLiteral("Cod_Practica"), QStringLiteral("42.01.01"));
        nueva->update();
        const db::RecordsetPtr vieja =
            q::fncAbreRstEdit(QStringLiteral("SELECT * FROM NORQ.Consumo WHERE Consumo_ID = ?"), {primera});
        ASSERT_NE(vieja, nullptr);
        vieja->setValue(QStringLiteral("Observa"), QStringLiteral("CAMBIADA"));
        vieja->update();
    }
    // Inside the transaction the writer sees its own rows.
    const db::RecordsetPtr dentro = cnn->query(QStringLiteral("SELECT COUNT(*) AS n FROM NORQ.Consumo"));
    // The writer's own connection counts one more row. The changed old row does not alter the
    // count.
    EXPECT_EQ(dentro->value(0).toInt(), lineas + 1);

    cnn->rollbackTrans();
    // gCnnTrans is cleared before the connection closes. A closed connection left there makes
    // fncAbreRstEdit fail, as the next test shows.
    estado().gCnnTrans.reset();
    cnn->close();
    // After the rollback, both the added row and the changed text are gone from the base.
    EXPECT_EQ(base.valor(os, QStringLiteral("SELECT COUNT(*) FROM Consumo")).toInt(), lineas);
    EXPECT_EQ(base.valor(os, QStringLiteral("SELECT Observa FROM Consumo WHERE Consumo_ID = %1").arg(primera))
                  .toString(),
              observa);

    // Without a writer's transaction the row is stored on a connection of its own.
    const db::RecordsetPtr sola =
        q::fncAbreRstEdit(QStringLiteral("SELECT * FROM NORQ.Consumo WHERE Consumo_ID = 0"));
    ASSERT_NE(sola, nullptr);
    sola->addNew();
    sola->setValue(QStringLiteral("Nro_Orden"), 99002);
    sola->setValue(QStringLiteral("Cod_Sucursal"), 1);
    sola->update();
    // With gCnnTrans empty, the added row is visible to a separate read at once.
    EXPECT_EQ(base.valor(os, QStringLiteral("SELECT COUNT(*) FROM Consumo WHERE Nro_Orden = 99002")).toInt(),
              1);
}

TEST_P(DatosDb, EditableRowsOnAClosedTransactionConnectionFail)
{
    const db::ConnectionPtr cnn = q::fncAbreConexion();
    cnn->close();
    estado().gCnnTrans = cnn;
    // A closed connection in gCnnTrans makes fncAbreRstEdit fail with a recorded pair rather than
    // open a connection of its own.
    EXPECT_EQ(q::fncAbreRstEdit(QStringLiteral("SELECT * FROM NORQ.Tparam")), nullptr);
    esperarPar(estado().gErrTexto, estado().gErrNro);
}

TEST_P(DatosDb, AStatementIsCommittedOrLeavesNoTransactionBehind)
{
    usarObraSocial(base, QStringLiteral("bdOS20"));
    ASSERT_TRUE(q::fncEjecutaSQL(
        QStringLiteral("UPDATE NORQ.tsucursal SET Nro_Orden = ? WHERE cod_sucursal = ?"), {4321, 2}));
    // A separate read sees the new value, so the statement was committed.
    EXPECT_EQ(base.valor(QStringLiteral("bdOS20"),
                         QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE cod_sucursal = 2"))
                  .toInt(),
              4321);
    // A failing statement (a duplicate key) rolls back; the next writer is not locked out.
    EXPECT_FALSE(q::fncEjecutaSQL(
        QStringLiteral("INSERT INTO NORQ.tsucursal (cod_sucursal, Nro_Orden) VALUES (?, ?)"), {1, 1}));
    esperarPar(estado().gErrTexto, estado().gErrNro);
    // The next statement runs and builds on the committed 4321, giving 4322.
    EXPECT_TRUE(q::fncEjecutaSQL(
        QStringLiteral("UPDATE NORQ.tsucursal SET Nro_Orden = Nro_Orden + 1 WHERE cod_sucursal = ?"), {2}));
    EXPECT_EQ(base.valor(QStringLiteral("bdOS20"),
                         QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE cod_sucursal = 2"))
                  .toInt(),
              4322);
}

TEST_P(DatosDb, ExisteRegistroPrefixesWhereOnlyWhenTheConditionLacksIt)
{
    usarObraSocial(base, QStringLiteral("bdOS20"));
    const QString t = QStringLiteral("TParamEspecial");
    struct Caso {
        const char* condicion;
        QVariant valor;
        bool existe;
    };
    // Each condition gives the expected result whether it starts with a blank, a parenthesis or
    // where in either case. So " WHERE " must be added only when the keyword is absent.
    const Caso casos[] = {
        {"NombreCpo = ?", QStringLiteral("Tramos"), true},
        {" (NombreCpo = ?)", QStringLiteral("NoHay"), false},
        {" where NombreCpo = ?", QStringLiteral("Tramos"), true},
        {" WHERE NombreCpo = ?", QStringLiteral("NoHay"), false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(q::fncExisteRegistro(t, QString::fromLatin1(c.condicion), {c.valor}), c.existe)
            << c.condicion;
    // An empty condition leaves nothing after the keyword: the query fails and the answer is False.
    EXPECT_FALSE(q::fncExisteRegistro(t, QString()));
    // The failed query leaves a recorded error pair.
    esperarPar(estado().gErrTexto, estado().gErrNro);
}

TEST_P(DatosDb, TipoCampoAnswersTheDeclaredTypeOfTheTaggedField)
{
    usarObraSocial(base, QStringLiteral("bdOS20"));
    // The table comes before the first ";" and the field after the ".". The middle part of
    // "Consumo;Json;.Nro_Orden" plays no part, and the table name matches in any case. An unknown
    // field or table answers 0.
    const std::pair<const char*, int> casos[] = {
        {"Consumo;.Cantidad", db::adSmallInt},
        {"Consumo;Json;.Nro_Orden", db::adInteger},
        {"consumo;.fecha_autoriza", db::adDBTimeStamp},
        {"Consumo;.Observa", db::adVarChar},
        {"Consumo;.Coseguro", db::adCurrency},
        {"Consumo;.FacturadoSN", db::adBoolean},
        {"Consumo;.TipoConsumo", db::adUnsignedTinyInt},
        {"Consumo;.NoEsCampo", 0},
        {"NoExiste;.Cantidad", 0},
        {"Consumo;Cantidad", 0}, // no "." : no query
    };
    for (const auto& [tag, tipo] : casos)
        EXPECT_EQ(q::fncTipoCampo(QString::fromLatin1(tag)), tipo) << tag;
    // A tag without a table ahead of its "." raises.
    for (const char* sinTabla : {"Consumo.Cantidad", "Consumo.Cantidad;"})
        EXPECT_EQ(testsupport::errorOf([&] { q::fncTipoCampo(QString::fromLatin1(sinTabla)); }),
                  vb::errInvalidCall)
            << sinTabla;
}

TEST_P(DatosDb, CampoRstGivesTheValueOrTheDefault)
{
    const db::RecordsetPtr rst = q::fncAbreRst(
        QStringLiteral("SELECT nomope, claveope, NroIngreso FROM NORQ.AutOperadores WHERE NroIngreso = ?"),
        {1003});
    ASSERT_NE(rst, nullptr);
    EXPECT_EQ(q::fncCampoRst(rst, QStringLiteral("nomope"), false).toString(),
              QStringLiteral("OPERADOR SIN CLAVE"));
    // Field names match without regard to case. The flag picks the numeric default or the text
    // default.
    EXPECT_EQ(q::fncCampoRst(rst, QStringLiteral("NROINGRESO"), true).toInt(), 1003);
    // A Null value in a present row stays Null. The defaults apply only when there is no
    // recordset, no such field or no current row.
    EXPECT_TRUE(q::fncCampoRst(rst, QStringLiteral("claveope"), false).isNull());
    for (const db::RecordsetPtr& r : {db::RecordsetPtr(), rst}) {
        // The numeric default is a 16-bit zero and the text default is one blank, both for a null
        // recordset and for an unknown field.
        EXPECT_EQ(q::fncCampoRst(r, QStringLiteral("NoEsCampo"), true), QVariant::fromValue<qint16>(0));
        EXPECT_EQ(q::fncCampoRst(r, QStringLiteral("NoEsCampo"), false), QVariant(QStringLiteral(" ")));
    }
    // No current row reads as the default too.
    rst->moveNext();
    EXPECT_EQ(q::fncCampoRst(rst, QStringLiteral("nomope"), false), QVariant(QStringLiteral(" ")));
}

// ---- Procedure runners -------------------------------------------------------------------------

TEST_P(DatosDb, EjecutaSPReturnsTheRowsAndLeavesTheSecondPairOnSuccess)
{
    usarObraSocial(base, QStringLiteral("bdOS20"));
    plantarErrores();
    // Two values are enough for this procedure, as later tests show, and the third value is
    // accepted too.
    const db::RecordsetPtr rst = q::fncEjecutaSP(QStringLiteral("NORQ.pr_PruebaOrdenes"), {0, 0, 777});
    ASSERT_NE(rst, nullptr);
    // The expected row count is the number of distinct orders in state 0 and class 0, read
    // directly from the base.
    const int ordenes =
        base.valor(QStringLiteral("bdOS20"),
                   QStringLiteral(
                       "SELECT COUNT(DISTINCT Nro_Orden) FROM Consumo WHERE estado = 0 AND Clase = 0"))
            .toInt();
    ASSERT_GT(ordenes, 0);
    EXPECT_EQ(rst->recordCount(), ordenes);
    EXPECT_EQ(rst->field(0).name, QStringLiteral("Nro_Orden"));
    // On success the second pair keeps its planted values; it is not cleared.
    EXPECT_EQ(estado().gErrNro2, 8);
    EXPECT_EQ(estado().gErrTexto2, QStringLiteral("8 - previo"));
    EXPECT_EQ(estado().gErrNro, 7) << "the runner does not write the first pair";
}

TEST_P(DatosDb, EjecutaSPWithTooFewValuesOrAnUnknownProcedureFails)
{
    usarObraSocial(base, QStringLiteral("bdOS20"));
    // One value is too few, and the subscript error is recorded in the second pair.
    EXPECT_EQ(q::fncEjecutaSP(QStringLiteral("NORQ.pr_PruebaOrdenes"), {0}), nullptr);
    EXPECT_EQ(estado().gErrNro2, vb::errSubscript);
    EXPECT_EQ(estado().gErrTexto2, QStringLiteral("9 - Subíndice fuera del intervalo"));

    // An unknown procedure records a different error, also in the second pair.
    EXPECT_EQ(q::fncEjecutaSP(QStringLiteral("NORQ.pr_NoExiste"), {}), nullptr);
    esperarPar(estado().gErrTexto2, estado().gErrNro2);
    EXPECT_NE(estado().gErrNro2, vb::errSubscript);
}

TEST_P(DatosDb, EjecutaSPLetsTheTransactionConnectionGoUnlessATransactionIsOpen)
{
    usarObraSocial(base, QStringLiteral("bdOS20"));
    const db::ConnectionPtr cnn = q::fncAbreConexion();
    ASSERT_NE(cnn, nullptr);

    // Set without a transaction (as the insurer choice leaves it): let go, on success and on failure.
    estado().gCnnTrans = cnn;
    EXPECT_NE(q::fncEjecutaSP(QStringLiteral("NORQ.pr_PruebaOrdenes"), {0, 0}), nullptr);
    // With no transaction open, gCnnTrans is cleared after a success.
    EXPECT_EQ(estado().gCnnTrans, nullptr);
    estado().gCnnTrans = cnn;
    EXPECT_EQ(q::fncEjecutaSP(QStringLiteral("NORQ.pr_PruebaOrdenes"), {}), nullptr);
    // It is cleared after a failure too, here from passing no values.
    EXPECT_EQ(estado().gCnnTrans, nullptr);

    // A writer's open transaction keeps its connection: the rows it adds afterwards still join it.
    const int versiones =
        base.valor(QStringLiteral("bdOS20"), QStringLiteral("SELECT COUNT(*) FROM AutVersion")).toInt();
    cnn->beginTrans();
    estado().gCnnTrans = cnn;
    // With a transaction begun, gCnnTrans must survive the run. The edit row added next joins the
    // transaction, and the rollback removes it, so the count is unchanged.
    EXPECT_NE(q::fncEjecutaSP(QStringLiteral("NORQ.pr_PruebaOrdenes"), {9, 0}), nullptr);
    ASSERT_EQ(estado().gCnnTrans, cnn);
    const db::RecordsetPtr fila =
        q::fncAbreRstEdit(QStringLiteral("SELECT * FROM NORQ.AutVersion WHERE AutVersion_ID = 0"));
    ASSERT_NE(fila, nullptr);
    fila->addNew();
    fila->setValue(QStringLiteral("Nro_Orden"), 99003);
    fila->update();
    cnn->rollbackTrans();
    EXPECT_EQ(base.valor(QStringLiteral("bdOS20"), QStringLiteral("SELECT COUNT(*) FROM AutVersion")).toInt(),
              versiones);
}

TEST_P(DatosDb, EjecutaSPSalListsEveryParameterReturnValueFirst)
{
    usarObraSocial(base, QStringLiteral("bdOS20"));
    plantarErrores();
    // The separator is set to a blank to show that the runner sets it back to "~".
    estado().gSeparador = QStringLiteral(" ");
    ASSERT_TRUE(q::fncEjecutaSPSal(QStringLiteral("NORQ.pr_PruebaSalida"), {21, QStringLiteral("HOLA")}));
    EXPECT_EQ(estado().gErrNro2, 0);
    EXPECT_EQ(estado().gErrTexto2, QString());
    EXPECT_EQ(estado().gSeparador, QStringLiteral("~"));
    // Parameter names and values are listed in the same order, return value first, joined by the
    // separator.
    EXPECT_EQ(estado().gCampos, QStringLiteral("@RETURN_VALUE~@NUMERO~@TEXTO~@DOBLE~@ECO"));
    EXPECT_EQ(estado().gValores, QStringLiteral("4~21~HOLA~42~ECO HOLA"));
    EXPECT_EQ(estado().gErrNro, 7) << "the runner does not write the first pair";

    // Missing values keep their defaults (Null here); Null and empty values are listed as one blank.
    ASSERT_TRUE(q::fncEjecutaSPSal(QStringLiteral("norq.pr_PruebaSalida"), {5}));
    // The schema name matches in lower case as well.
    EXPECT_EQ(estado().gValores, QStringLiteral("0~5~ ~10~ "));
    ASSERT_TRUE(q::fncEjecutaSPSal(QStringLiteral("norq.pr_PruebaSalida"), {QVariant(), QString()}));
    EXPECT_EQ(estado().gValores, QStringLiteral("0~ ~ ~ ~ECO "));
}

TEST_P(DatosDb, EjecutaSPSalFailureKeepsThePreviousLookupResult)
{
    // Plants an earlier lookup result that the failing call must leave untouched.
    estado().gCampos = QStringLiteral("A~B");
    estado().gValores = QStringLiteral("1~2");
    EXPECT_FALSE(q::fncEjecutaSPSal(QStringLiteral("NORQ.pr_NoExiste"), {1}));
    esperarPar(estado().gErrTexto2, estado().gErrNro2);
    EXPECT_EQ(estado().gCampos, QStringLiteral("A~B"));
    EXPECT_EQ(estado().gValores, QStringLiteral("1~2"));
}

TEST_P(DatosDb, CbiaEstadoOrdenMovesTheWholeOrder)
{
    usarObraSocial(base, QStringLiteral("bdOS20"));
    // Picks an order with more than one line, so that moving it changes several rows.
    const int orden =
        base.valor(QStringLiteral("bdOS20"),
                   QStringLiteral(
                       "SELECT Nro_Orden FROM Consumo GROUP BY Nro_Orden HAVING COUNT(*) > 1 LIMIT 1"))
            .toInt();
    // Afterwards no line of that order may be in a state other than 17.
    ASSERT_TRUE(q::fncEjecutaSPSal(QStringLiteral("norq.OL_CbiaEstadoOrden"), {orden, 17}));
    EXPECT_EQ(base.valor(QStringLiteral("bdOS20"),
                         QStringLiteral("SELECT COUNT(*) FROM Consumo WHERE Nro_Orden = %1 AND estado <> 17")
                             .arg(orden))
                  .toInt(),
              0);
}

// ---- One-value lookup --------------------------------------------------------------------------

TEST(Datos, BuscaValorTextForms)
{
    struct Caso {
        const char* tabla;
        const char* campo;
        const char* condicion;
        const char* alias;
        const char* texto;
    };
    // Each case is checked as exact text, including the double blank after WHERE and the closing
    // ";". No database is needed.
    const Caso casos[] = {
        // The field names the table: taken as written.
        {"FechaServidor", "FechaServidor", "", "", "SELECT FechaServidor FROM NORQ.FechaServidor;"},
        {"qrypractica", "max(qrypractica.Diagno1)", "", "Maximo",
         "SELECT max(qrypractica.Diagno1) AS Maximo FROM NORQ.qrypractica;"},
        // Otherwise bracketed; the condition after " WHERE " keeps its own leading blank.
        {"TOpObSocNO", "operadores_ID", " (operadores_ID = ?) AND (CodObSoc = ?)", "",
         "SELECT [norq].[TOpObSocNO].[operadores_ID] FROM NORQ.TOpObSocNO WHERE  (operadores_ID = ?) AND "
         "(CodObSoc = ?);"},
        {"TParamEspecial", "ValorCpo ", " (NombreCpo = ?)", "",
         "SELECT [norq].[TParamEspecial].[ValorCpo] FROM NORQ.TParamEspecial WHERE  (NombreCpo = ?);"},
        // A blank alias or condition is none.
        {"TParamEspecial", "ValorCpo ", "  ", " ",
         "SELECT [norq].[TParamEspecial].[ValorCpo] FROM NORQ.TParamEspecial;"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(q::textoBuscaValor(QString::fromLatin1(c.tabla), QString::fromLatin1(c.campo),
                                     QString::fromLatin1(c.condicion), QString::fromLatin1(c.alias)),
                  QString::fromLatin1(c.texto));
}

TEST_P(DatosDb, BuscaValorReadsTheServerDateAndTheOperatorBar)
{
    const QVariant fecha =
        q::fncBuscaValor(QStringLiteral("FechaServidor"), QStringLiteral("FechaServidor"), {});
    EXPECT_EQ(fecha.toDateTime(), BaseDemo::fechaServidor());

    const QString cond = QStringLiteral(" (operadores_ID = ?) AND (CodObSoc = ?)");
    // Operator 2 with insurer 20 has a row. Operator 1 has none and reads as one blank.
    EXPECT_EQ(
        q::fncBuscaValor(QStringLiteral("TOpObSocNO"), QStringLiteral("operadores_ID"), cond, {}, {2, 20})
            .toInt(),
        2);
    EXPECT_EQ(
        q::fncBuscaValor(QStringLiteral("TOpObSocNO"), QStringLiteral("operadores_ID"), cond, {}, {1, 20}),
        QVariant(QStringLiteral(" ")));
}

TEST_P(DatosDb, BuscaValorReadsInsurerKeysWithTheTrailingBlankOfTheirColumn)
{
    usarObraSocial(base, QStringLiteral("bdOS20"));
    // Adds a key whose value is Null.
    base.ejecutar(QStringLiteral("bdOS20"),
                  QStringLiteral("INSERT INTO TParamEspecial (NombreCpo, ValorCpo) VALUES ('Nula', NULL)"));
    const QString t = QStringLiteral("TParamEspecial");
    // The trailing blank in the field name is dropped in the bracketed form, as
    // BuscaValorTextForms shows.
    const QString c = QStringLiteral("ValorCpo ");
    const QString cond = QStringLiteral(" (NombreCpo = ?)");
    struct Caso {
        const char* clave;
        const char* alias;
        QVariant esperado;
    };
    // Without an alias, a missing key and a Null value both read as one blank. With an alias, a
    // Null value comes back as Null.
    const Caso casos[] = {
        {"NroObSocWeb", "", QStringLiteral("14")}, {"NoHay", "", QStringLiteral(" ")},
        {"Nula", "", QStringLiteral(" ")},         {"Nula", "Valor", QVariant()},
        {"Tramos", "Valor", QStringLiteral("1")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.clave);
        const QVariant v =
            q::fncBuscaValor(t, c, cond, QString::fromLatin1(k.alias), {QString::fromLatin1(k.clave)});
        // The results are compared by nullness first, and by text only when a value is expected.
        EXPECT_EQ(v.isNull(), k.esperado.isNull());
        if (!k.esperado.isNull()) {
            EXPECT_EQ(v.toString(), k.esperado.toString());
        }
    }
    // The expression form: the field names the table.
    EXPECT_GT(q::fncBuscaValor(QStringLiteral("Consumo"), QStringLiteral("max(Consumo.Nro_Orden)"), {},
                               QStringLiteral("Maximo"))
                  .toInt(),
              1000);
}

TEST_P(DatosDb, BuscaValorTellsAFailedQueryFromAMissingRowWhenAsked)
{
    usarObraSocial(base, QStringLiteral("bdOS20"));
    const QString cond = QStringLiteral(" (NombreCpo = ?)");
    // fallo starts true, to show that the routine sets it to false when the row is merely missing.
    bool fallo = true;
    EXPECT_EQ(q::fncBuscaValor(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "), cond, {},
                               {QStringLiteral("NoHay")}, fallo),
              QVariant(QStringLiteral(" ")));
    EXPECT_FALSE(fallo);
    // A missing row is not a failure and clears the first pair.
    EXPECT_EQ(estado().gErrNro, 0);

    // Same blank from a database that cannot be reached, but reported.
    usarObraSocial(base, QStringLiteral("bdOS77"));
    EXPECT_EQ(q::fncBuscaValor(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "), cond, {},
                               {QStringLiteral("Tramos")}, fallo),
              QVariant(QStringLiteral(" ")));
    EXPECT_TRUE(fallo);
    EXPECT_EQ(estado().gErrNro, kInalcanzable);
    EXPECT_EQ(estado().gErrNro2, 0) << "the lookup does not write the second pair";
}

// ---- Null defaults and replacement -------------------------------------------------------------

TEST(Datos, NullDefaults)
{
    const QVariant nulo;
    // A typed but null QString is expected to behave like the untyped null.
    const QVariant nuloTexto(QMetaType::fromType<QString>());
    const QVariant vacio(QString{});
    const QVariant cero(0);
    const QVariant blanco(QStringLiteral(" "));
    const QVariant texto(QStringLiteral("abc"));
    const QVariant ceroCorto = QVariant::fromValue<qint16>(0);
    struct Caso {
        QVariant valor;
        bool numerico;
        QVariant nulo, siNulo;
    };
    // fncNulo replaces both Null and empty with the default: a 16-bit zero when numeric, one blank
    // when text. fncSiNulo replaces only Null, so an empty string stays empty. Other values,
    // including 0 and a text marked numeric, pass unchanged.
    const Caso casos[] = {
        {nulo, true, ceroCorto, ceroCorto},      {nulo, false, blanco, blanco},
        {nuloTexto, true, ceroCorto, ceroCorto}, {vacio, false, blanco, vacio},
        {vacio, true, ceroCorto, vacio},         {cero, false, cero, cero},
        {blanco, false, blanco, blanco},         {texto, true, texto, texto},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString() + (c.numerico ? " numerico" : ""));
        const QVariant n = q::fncNulo(c.valor, c.numerico);
        const QVariant s = q::fncSiNulo(c.valor, c.numerico);
        // The type is compared too, so a 16-bit zero and an int zero count as different.
        EXPECT_EQ(n.typeId(), c.nulo.typeId());
        EXPECT_EQ(n, c.nulo);
        EXPECT_EQ(s.typeId(), c.siNulo.typeId());
        EXPECT_EQ(s, c.siNulo);
    }
}

TEST(Datos, Reemplaza)
{
    struct Caso {
        const char *texto, *buscar, *reemplazo, *esperado;
    };
    // Replacement runs left to right without overlap: in "aaa", "aa" is found once, leaving "ba".
    // An empty search leaves the text as it is.
    const Caso casos[] = {
        {"D'ANGELO ROSA", "'", "['']", "D['']ANGELO ROSA"},
        {"O'CONNOR D'ANGELO", "'", "['']", "O['']CONNOR D['']ANGELO"},
        {"aaa", "aa", "b", "ba"},
        {"texto", "", "x", "texto"},
        {"texto", "t", "t", "texto"},
        {"", "a", "b", ""},
        {"Abc abc", "a", "X", "Abc Xbc"}, // case matters
        {"fin.", ".", "", "fin"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(q::fncReemplaza(QString::fromUtf8(c.texto), QString::fromUtf8(c.buscar),
                                  QString::fromUtf8(c.reemplazo)),
                  QString::fromUtf8(c.esperado))
            << c.texto;
}

// ---- Values that try to change the SQL ---------------------------------------------------------

TEST_P(DatosDb, HostileValuesReachTheDatabaseAsData)
{
    usarObraSocial(base, QStringLiteral("bdOS20"));
    const QString os = QStringLiteral("bdOS20");
    const QStringList hostiles = {
        QStringLiteral("x'; DROP TABLE Consumo; --"),
        QStringLiteral("' OR 1=1 --"),
        QStringLiteral("1); DELETE FROM TParamEspecial; SELECT ('"),
        QStringLiteral("\"]; UPDATE tsucursal SET Nro_Orden = 0; --"),
    };
    // The counts and the counter are read before the loop and checked again after it.
    const int lineas = base.valor(os, QStringLiteral("SELECT COUNT(*) FROM Consumo")).toInt();
    const int claves = base.valor(os, QStringLiteral("SELECT COUNT(*) FROM TParamEspecial")).toInt();
    const int contador =
        base.valor(os, QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE cod_sucursal = 1")).toInt();

    for (const QString& h : hostiles) {
        SCOPED_TRACE(h.toStdString());
        // Stored verbatim, read back through the lookup.
        ASSERT_TRUE(q::fncEjecutaSQL(
            QStringLiteral("INSERT INTO NORQ.TParamEspecial (NombreCpo, ValorCpo) VALUES (?, ?)"),
            {QStringLiteral("Hostil"), h}));
        EXPECT_EQ(q::fncBuscaValor(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "),
                                   QStringLiteral(" (NombreCpo = ?) AND (ValorCpo = ?)"), {},
                                   {QStringLiteral("Hostil"), h})
                      .toString(),
                  h);
        // As a search value it finds nothing and matches nothing else.
        const db::RecordsetPtr rst =
            q::fncAbreRstParam(QStringLiteral("SELECT * FROM NORQ.TParamEspecial WHERE NombreCpo = ?"), {h});
        ASSERT_NE(rst, nullptr);
        EXPECT_EQ(rst->recordCount(), 0);
        EXPECT_FALSE(
            q::fncExisteRegistro(QStringLiteral("MPersonas"), QStringLiteral(" (Nombre_RSocial = ?)"), {h}));
        // Through a procedure's parameters.
        ASSERT_TRUE(q::fncEjecutaSPSal(QStringLiteral("NORQ.pr_PruebaSalida"), {1, h}));
        // The test procedure returns the value after "ECO ", so it went through as a parameter.
        EXPECT_TRUE(estado().gValores.endsWith(QStringLiteral("ECO ") + h));
        // The row is removed, so the table is back to its starting count before the next value.
        ASSERT_TRUE(q::fncEjecutaSQL(
            QStringLiteral("DELETE FROM NORQ.TParamEspecial WHERE NombreCpo = ? AND ValorCpo = ?"),
            {QStringLiteral("Hostil"), h}));
    }
    // None of the counts changed, so nothing in the values ran as SQL.
    EXPECT_EQ(base.valor(os, QStringLiteral("SELECT COUNT(*) FROM Consumo")).toInt(), lineas);
    EXPECT_EQ(base.valor(os, QStringLiteral("SELECT COUNT(*) FROM TParamEspecial")).toInt(), claves);
    EXPECT_EQ(
        base.valor(os, QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE cod_sucursal = 1")).toInt(),
        contador);
}
