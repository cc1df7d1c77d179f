/*
 * Exercises prdGrabaInternacion, which stores an internment window as one Consumo row, and
 * fncProximaOrden, which hands out branch order numbers. The fixture sets branch 1's counter to
 * 500, so a new internment takes 500 and leaves the counter at 501. The tests then read the
 * window's fields, the shared error state and the rows. A failure after the number is drawn keeps
 * the counter moved on, because numbers are committed on their own.
 */
#include "VentanaOrden.h"

#include "orders/GrabaInternacion.h"
#include "orders/Numeracion.h"

using namespace q;
using namespace testordenes;

namespace {

class GrabaInternacion : public ConOrdenes {
protected:
    GrabaInternacion()
    {
        // Every test in this fixture starts with branch 1's next number at 500.
        ejecutar(QStringLiteral("UPDATE tsucursal SET Nro_Orden = 500 WHERE cod_sucursal = 1"));
    }
    int graba(int nro = 0)
    {
        // Stores in state 9 for branch 1, operator 12 and agency 3; `nro` comes back with the
        // number used, or 0 when none was drawn.
        prdGrabaInternacion(nro, 1, 9, 12, 3);
        return nro;
    }
};

TEST_F(GrabaInternacion, ANewInternmentTakesTheNextNumberAndIsStoredPendingAudit)
{
    Internacion v;
    EXPECT_EQ(graba(), 500);
    EXPECT_EQ(estado().gErrNro2, 0) << estado().gErrTexto2.toStdString();
    EXPECT_EQ(contador(), 501);
    EXPECT_EQ(estado().gNroOrden, 500);
    // The store writes the number, state, operator, branch and agency back into fields 16 and 15,
    // the operator box, and fields 19 and 27.
    EXPECT_EQ(v.txtCampos[16]->text(), QStringLiteral("500"));
    EXPECT_EQ(v.txtCampos[15]->text(), QStringLiteral("9"));
    EXPECT_EQ(v.txtoperador->text(), QStringLiteral("12"));
    EXPECT_EQ(v.txtCampos[19]->text(), QStringLiteral("1"));
    EXPECT_EQ(v.txtCampos[27]->text(), QStringLiteral("3"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT count(*) || '/' || estado || '/' || Clase || '/' || nro_operador || '/' "
                             "|| Cod_Agencia || '/' || Fecha_Desde FROM Consumo WHERE Nro_Orden = 500 AND "
                             "Cod_Sucursal = 1"))
            .toString(),
        QStringLiteral("1/9/1/12/3/2024-05-10 00:00:00"));
}

TEST_F(GrabaInternacion, AReopenedInternmentKeepsItsNumberAndItsRow)
{
    ordenGuardada(377, 1, 18, 1, 1);
    const int id = entero(QStringLiteral("SELECT Consumo_ID FROM Consumo WHERE Nro_Orden = 377"));
    // Binding the window to that Consumo_ID makes the store rewrite that row instead of adding
    // one.
    Internacion v(QStringLiteral("Consumo;%1").arg(id));
    EXPECT_EQ(graba(377), 377);
    EXPECT_EQ(estado().gErrNro2, 0) << estado().gErrTexto2.toStdString();
    EXPECT_EQ(
        valor(QStringLiteral("SELECT count(*) || '/' || Consumo_ID || '/' || estado || '/' || Diagno FROM "
                             "Consumo WHERE Nro_Orden = 377"))
            .toString(),
        QStringLiteral("1/%1/9/NEUMONIA").arg(id));
    // A kept number leaves the counter at 500.
    EXPECT_EQ(contador(), 500);
}

TEST_F(GrabaInternacion, ASaveRefusedAfterTheNumberLeavesAGapNoRowAndTheAttachments)
{
    Internacion v;
    v.txtCampos[4]->setText(QStringLiteral("99999")); // Cantidad is a 16-bit integer
    estado().gArchivosAdj = QStringLiteral("/tmp/informe.pdf");
    // The row fails because 99999 is out of the 16-bit range.
    graba();
    EXPECT_EQ(estado().gErrNro2, 6);
    EXPECT_TRUE(estado().gErrTexto2.contains(QLatin1String("Cantidad"), Qt::CaseInsensitive))
        << estado().gErrTexto2.toStdString();
    // The number 500 was committed before the row failed, so the counter stays at 501, 500 goes
    // unused, and gNroOrden still records it.
    EXPECT_EQ(contador(), 501);
    EXPECT_EQ(entero(QStringLiteral("SELECT count(*) FROM Consumo")), 0);
    EXPECT_EQ(estado().gArchivosAdj, QStringLiteral("/tmp/informe.pdf"));
    EXPECT_EQ(estado().gNroOrden, 500);
    // The next attempt takes the next number.
    v.txtCampos[4]->setText(QStringLiteral("1"));
    EXPECT_EQ(graba(), 501);
    EXPECT_EQ(estado().gErrNro2, 0);
}

TEST_F(GrabaInternacion, NothingIsTakenOrWrittenWithoutACounterOrADatabase)
{
    Internacion v;
    ejecutar(QStringLiteral("DELETE FROM tsucursal WHERE cod_sucursal = 1"));
    // With no counter row, no number is drawn, so `nro` stays 0 and field 16 is never filled.
    EXPECT_EQ(graba(), 0);
    EXPECT_EQ(estado().gErrNro2, vb::errNoCurrentRecord);
    EXPECT_TRUE(v.txtCampos[16]->text().isEmpty());

    estado().gConexion = base.conexion(QStringLiteral("bdOS77"));
    EXPECT_EQ(graba(), 0);
    EXPECT_EQ(estado().gErrTexto2, QStringLiteral("No pudo Abrir conexion"));
    EXPECT_EQ(estado().gErrNro2, -1);
    EXPECT_EQ(entero(QStringLiteral("SELECT count(*) FROM Consumo")), 0);
}

TEST_F(GrabaInternacion, AWindowBoundToNoRowStoresNothingAndSaysSo)
{
    // A binding that names a table but no row id gives -1 and a text naming the table.
    Internacion v(QStringLiteral("Consumo"));
    graba();
    EXPECT_EQ(estado().gErrTexto2, QStringLiteral("Error en Consumo"));
    EXPECT_EQ(estado().gErrNro2, -1);
}

TEST_F(GrabaInternacion, NumbersAreCommittedOnTheirOwnAndTheTransactionConnectionIsLetGo)
{
    // An open transaction connection is set here, and fncProximaOrden is expected to drop it.
    estado().gCnnTrans = db::Connection::open(estado().gConexion);
    EXPECT_EQ(fncProximaOrden(1), 500);
    EXPECT_FALSE(estado().gCnnTrans);
    EXPECT_EQ(fncProximaOrden(2), 5000);
    EXPECT_EQ(contador(1), 501);
    EXPECT_EQ(contador(2), 5001);
    // Branch 9 has no counter row, so 0 comes back with errNoCurrentRecord.
    EXPECT_EQ(fncProximaOrden(9), 0);
    EXPECT_EQ(estado().gErrNro2, vb::errNoCurrentRecord);

    // A counter that cannot be read is told as the connection, not in the engine's words.
    ejecutar(QStringLiteral("ALTER TABLE tsucursal RENAME TO tsucursal_fuera"));
    EXPECT_EQ(fncProximaOrden(1), 0);
    EXPECT_EQ(estado().gErrTexto2, QStringLiteral("No pudo Abrir conexion"));
    EXPECT_EQ(estado().gErrNro2, -1);
}

} // namespace
