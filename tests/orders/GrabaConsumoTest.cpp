/*
 * Exercises prdGrabaConsumo, which stores the grid of an ambulatory order window as Consumo rows.
 * Each test fills the fixture's window `v`, stores it through `graba` or a direct call, and then
 * reads back the shared error state (gErrNro2, gErrTexto2), the rows through `filas`, `hojas` and
 * `valor`, and the branch counter through `contador`. A new order takes the counter's number and
 * moves the counter on by one, while a reopened order keeps its own number. The failure cases
 * check that a failed store leaves no rows, keeps the caller's number and does not consume the
 * counter.
 */
#include "VentanaOrden.h"

#include "orders/GrabaConsumo.h"
#include "orders/Orden.h"
#include "platform/db/Recordset.h"
#include "platform/vb/Error.h"
#include "support/SoloLectura.h"

#include <QFileInfo>

#include <functional>

using namespace q;
using namespace testordenes;

namespace {

// Fixture holding the ambulatory window `v` that every test fills and stores, always for branch 1,
// operator 12 and agency 3.
class GrabaConsumo : public ConOrdenes {
protected:
    // Stores the window's grid as a new order of branch 1 in `estadoOrden`.
    int graba(int estadoOrden = 0, int nro = 0)
    {
        // `nro` is changed by the call, so 0 asks for a new number and comes back holding the one
        // used (1000 on a fresh counter), while a reopened order's number comes back as passed.
        prdGrabaConsumo(nro, 1, estadoOrden, 12, 3);
        return nro;
    }
    // Gives the sheet number of each row of `orden`, in Consumo_ID order and joined with commas;
    // eight lines give "1,1,1,1,1,1,1,2".
    QString hojas(int orden)
    {
        QStringList h;
        // The inner ORDER BY is what lets the joined string follow the rows in the order they were
        // stored.
        const QString sql = QStringLiteral("SELECT group_concat(NroHoja, ',') FROM (SELECT NroHoja FROM "
                                           "Consumo WHERE Nro_Orden = %1 ORDER BY Consumo_ID)")
                                .arg(orden);
        // `valor` runs the query on the test database, and the single joined value is read back as
        // text.
        return valor(sql).toString();
    }

    Ambulatoria v;
};

TEST_F(GrabaConsumo, LinesGoInSheetsOfSevenUnderOneNewNumber)
{
    struct Caso {
        int lineas;
        const char* hojas;
    };
    const Caso casos[] = {
        {1, "1"}, {7, "1,1,1,1,1,1,1"}, {8, "1,1,1,1,1,1,1,2"}, {15, "1,1,1,1,1,1,1,2,2,2,2,2,2,2,3"}};
    // The counter starts at 1000 and each new order takes it and moves it up by one, so the four
    // cases store 1000 to 1003 and `contador` reads one past the number just used.
    int esperado = 1000;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lineas);
        // Clearing the grid keeps lines of the previous case out, so each case stores exactly its
        // own count.
        v.grilla->clear();
        v.lineas(c.lineas);
        EXPECT_EQ(graba(), esperado);
        EXPECT_EQ(estado().gErrNro2, 0) << estado().gErrTexto2.toStdString();
        EXPECT_EQ(filas(esperado), c.lineas);
        EXPECT_EQ(hojas(esperado), QString::fromLatin1(c.hojas));
        EXPECT_EQ(v.nroOrden->text(), QString::number(esperado));
        EXPECT_EQ(contador(), ++esperado);
    }
}

TEST_F(GrabaConsumo, EveryLineCarriesTheOrdersNumberStateOperatorBranchAndAgency)
{
    v.lineas(2);
    // State 9 is passed in, and the loop then checks that the store wrote the number and the fixed
    // operator, branch and agency back into each grid line.
    const int n = graba(9);
    for (int i = 0; i < 2; ++i) {
        const QTreeWidgetItem* it = v.grilla->topLevelItem(i);
        EXPECT_EQ(it->text(kColNroOrden), QString::number(n));
        EXPECT_EQ(it->text(kColEstado), QStringLiteral("9"));
        EXPECT_EQ(it->text(kColOperador), QStringLiteral("12"));
        EXPECT_EQ(it->text(kColSucursal), QStringLiteral("1"));
        EXPECT_EQ(it->text(kColAgencia), QStringLiteral("3"));
    }
    // The stored rows must carry the same values, with Clase 0 on both.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT group_concat(estado || '/' || nro_operador || '/' || Cod_Sucursal "
                             "|| '/' || Cod_Agencia || '/' || Clase, ' ') FROM Consumo WHERE Nro_Orden = %1")
                  .arg(n))
            .toString(),
        QStringLiteral("9/12/1/3/0 9/12/1/3/0"));
}

TEST_F(GrabaConsumo, CellsAreStoredByTheFieldsTypeAndOnlyConsumoColumnsAreWritten)
{
    // Each cell is converted by the type of the field its column names: an empty number becomes 0,
    // empty text a single blank, text that is no date becomes NULL, 2.5 rounds to 2, and a
    // practice code holding a quote must come back unchanged.
    v.linea({{"Coseguro", ""},
             {"Observa", ""},
             {"Fecha_Autoriza", "no es fecha"},
             {"Cantidad", "2.5"},
             {"ImporteOrig", "1234.5678"},
             {"Motivo", "4"},
             {"Cod_Practica", "O'BRIEN 1"}});
    const int n = graba();
    ASSERT_EQ(estado().gErrNro2, 0) << estado().gErrTexto2.toStdString();
    const auto r = [&](const char* campo) {
        return valor(
            QStringLiteral("SELECT %1 FROM Consumo WHERE Nro_Orden = %2").arg(QLatin1String(campo)).arg(n));
    };
    EXPECT_EQ(r("Coseguro").toDouble(), 0.0);
    EXPECT_EQ(r("Observa").toString(), QStringLiteral(" "));
    EXPECT_TRUE(r("Fecha_Autoriza").isNull());
    // Fecha_proceso and Diagno are not among the cells, so their values come from the store or the
    // window, not from this line.
    EXPECT_EQ(r("Fecha_proceso").toString(), QStringLiteral("2024-05-15 00:00:00"));
    EXPECT_EQ(r("Cantidad").toInt(), 2); // halves to the even neighbour
    EXPECT_DOUBLE_EQ(r("ImporteOrig").toDouble(), 1234.5678);
    EXPECT_EQ(r("Motivo").toInt(), 4);
    EXPECT_EQ(r("Cod_Practica").toString(), QStringLiteral("O'BRIEN 1"));
    EXPECT_EQ(r("Diagno").toString(), QStringLiteral("CONTROL"));
    EXPECT_NE(r("Consumo_ID").toInt(), 77); // untagged columns stay out
    EXPECT_TRUE(r("Nro_envio").isNull());
}

TEST_F(GrabaConsumo, AReopenedOrderReplacesItsRowsUnderItsNumberWithoutTouchingTheCounter)
{
    // Order 377 of branch 1 is stored with three rows in state 18, the state these tests treat as
    // reopened by audit.
    ordenGuardada(377, 1, 18, 3);
    ordenGuardada(377, 2, 8, 2); // the same number in another branch is another order
    // A pending entry for the order, which a successful store must clear.
    ejecutar(QStringLiteral("INSERT INTO TPendiente (Nro_Orden, Cod_Sucursal) VALUES (377, 1)"));
    v.linea({{"NivelAudi", "3"}});
    v.linea({{"NivelAudi", "3"}});
    // Passing 377 stores under that number, and the two new lines take the place of the three old
    // rows.
    EXPECT_EQ(graba(9, 377), 377);
    EXPECT_EQ(estado().gErrNro2, 0) << estado().gErrTexto2.toStdString();
    EXPECT_EQ(filas(377, 1), 2);
    // Rows whose Observa starts with 'anterior' are left out, so only the newly written lines are
    // counted.
    EXPECT_EQ(entero(QStringLiteral("SELECT count(*) FROM Consumo WHERE Nro_Orden = 377 AND Cod_Sucursal = 1 "
                                    "AND estado = 9 AND NivelAudi = 3 AND Observa NOT LIKE 'anterior%'")),
              2);
    EXPECT_EQ(filas(377, 2), 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT count(*) FROM TPendiente")), 0);
    // Storing under an existing number never draws from the counter, which stays at its first
    // value.
    EXPECT_EQ(contador(), 1000);
}

TEST_F(GrabaConsumo, AReopenedNumberThatAuditDidNotResolveInThisBranchIsRefused)
{
    ordenGuardada(377, 2, 18, 1); // another branch's
    ordenGuardada(378, 1, 0, 2);  // authorised, not reopened
    v.lineas(1);
    // Each number is refused for a different reason: another branch's order, an order in state 0,
    // and a number never stored. Each time the error is -1 and its text names the number.
    for (int nro : {377, 378, 999}) {
        SCOPED_TRACE(nro);
        graba(9, nro);
        EXPECT_EQ(estado().gErrNro2, -1);
        EXPECT_TRUE(estado().gErrTexto2.contains(QString::number(nro)));
    }
    // The refusals write no state-9 row and leave branch 1's order 378 with its two rows.
    EXPECT_EQ(filas(377, 1), 0);
    EXPECT_EQ(filas(378, 1), 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT count(*) FROM Consumo WHERE estado = 9")), 0);
}

// A row the database refuses: the last line repeats a practice, which a key the catalog gets for the
// test forbids.
TEST_F(GrabaConsumo, ARowRefusedOnTheLastLineLeavesNothingOfTheOrderAndTellsTheOperator)
{
    // The key makes practice plus Observa unique within an order, so the seventh line, which
    // repeats the first practice with the same blank Observa, is the one the database refuses.
    ejecutar(QStringLiteral(
        "CREATE UNIQUE INDEX una_practica ON Consumo (Nro_Orden, Cod_Sucursal, Cod_Practica, Observa)"));
    ordenGuardada(377, 1, 18, 3);
    estado().gArchivosAdj = QStringLiteral("/tmp/no-se-sube.pdf");
    // The same failure is tried for a new order (0) and for reopened 377, and both times the whole
    // store goes back.
    for (const int pedido : {0, 377}) {
        SCOPED_TRACE(pedido);
        v.grilla->clear();
        for (int i = 1; i <= 6; ++i)
            v.linea({{"Cod_Practica", QStringLiteral("42.01.0%1").arg(i)}});
        v.linea({{"Cod_Practica", "42.01.01"}});
        int nro = pedido;
        prdGrabaConsumo(nro, 1, 9, 12, 3);
        EXPECT_NE(estado().gErrNro2, 0);
        EXPECT_TRUE(estado().gErrTexto2.contains(QLatin1String("UNIQUE")))
            << estado().gErrTexto2.toStdString();
        // The caller's number comes back as it went in, and the counter is not consumed.
        EXPECT_EQ(nro, pedido);
        EXPECT_EQ(contador(), 1000);
        EXPECT_EQ(filas(1000), 0);
        EXPECT_EQ(filas(377), 3); // the removal of a reopened order's rows went back with the rest
        EXPECT_EQ(estado().gArchivosAdj, QStringLiteral("/tmp/no-se-sube.pdf"));
        // The transaction connection is released once the store has gone back.
        EXPECT_FALSE(estado().gCnnTrans);
    }
    // The message is built from the last failure's text, which is placed after a fixed prefix.
    muestraErrorGrabacion();
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].title, QStringLiteral("Error en grabación"));
    EXPECT_TRUE(
        desk.messages()[0].text.startsWith(QStringLiteral("se ha producido el siguiente  error: \n")));
    EXPECT_TRUE(desk.messages()[0].text.endsWith(estado().gErrTexto2));
    EXPECT_EQ(desk.messages()[0].icon, desktop::Icon::Critical);
    // The next store works and takes the number the failed one gave back.
    delete v.grilla->takeTopLevelItem(6);
    EXPECT_EQ(graba(), 1000);
    EXPECT_EQ(filas(1000), 6);
}

TEST_F(GrabaConsumo, FailuresBeforeAnyRowReportTheirCause)
{
    v.lineas(1);
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        int numero;
        const char* texto;
    };
    // The preparations are not undone between cases, so each later case still carries the earlier
    // faults. The second case shows that a missing counter is reported before the unknown field,
    // and the third that a missing connection is reported before both.
    const Caso casos[] = {
        {"unknown field", [&] { v.grilla->setColumnTag(9, QStringLiteral("consumo;.NoExiste")); },
         vb::errItemNotFound, "NoExiste"},
        {"branch without counter",
         [&] { ejecutar(QStringLiteral("DELETE FROM tsucursal WHERE cod_sucursal = 1")); },
         vb::errNoCurrentRecord, ""},
        {"no database", [&] { estado().gConexion = base.conexion(QStringLiteral("bdOS77")); }, -1,
         "No pudo Abrir conexion"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        int nro = 0;
        prdGrabaConsumo(nro, 1, 0, 12, 3);
        EXPECT_EQ(estado().gErrNro2, c.numero) << estado().gErrTexto2.toStdString();
        EXPECT_TRUE(estado().gErrTexto2.contains(QLatin1String(c.texto)))
            << estado().gErrTexto2.toStdString();
        // Every one of these failures leaves the number at 0.
        EXPECT_EQ(nro, 0);
    }
    // Restores the demo connection so the final count can run; the count shows that no case wrote
    // a row.
    estado().gConexion = base.conexion(kOS);
    EXPECT_EQ(entero(QStringLiteral("SELECT count(*) FROM Consumo")), 0);
}

// A database the site can mend (read-only, its folder read-only) is named as such, whatever step of
// the store meets it, and never passes for a connection that could not be opened.
TEST_F(GrabaConsumo, ADatabaseThatCannotBeWrittenSaysWhy)
{
    v.lineas(1);
    const QString archivo = base.archivo(kOS);
    const struct {
        const char* nombre;
        QString ruta;
        int numero;
        const char* causa;
    } casos[] = {
        {"read-only file", archivo, -2147217900, "La base de datos es de solo lectura"},
        {"read-only folder", QFileInfo(archivo).absolutePath(), -2147467259,
         "No se puede abrir el archivo de la base de datos o escribir en su carpeta"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Closing every open connection makes the store open a fresh one while the read-only
        // condition holds.
        estado().conexiones.closeAll();
        // The condition is held for this iteration's scope, and the assert stops the case if it
        // could not be set.
        const testsupport::SoloLectura soloLectura(c.ruta);
        ASSERT_TRUE(soloLectura.vigente());
        int nro = 0;
        prdGrabaConsumo(nro, 1, 0, 12, 3);
        EXPECT_EQ(estado().gErrNro2, c.numero) << estado().gErrTexto2.toStdString();
        EXPECT_TRUE(estado().gErrTexto2.contains(QString::fromUtf8(c.causa))) << estado().gErrTexto2.toStdString();
        EXPECT_EQ(nro, 0);
    }
    EXPECT_EQ(entero(QStringLiteral("SELECT count(*) FROM Consumo")), 0);
    // Neither read-only case consumed a number.
    EXPECT_EQ(contador(), 1000);
}

} // namespace
