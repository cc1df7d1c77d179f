/*
 * Tests the order state changes on a demo catalog: marking an order billed, annulling it, with the
 * voucher-annulment call when the order has vouchers, closing an internment and stamping the
 * version. The fixture stores order 1000 with three rows in branch 1 and one row in branch 2, all
 * in state 17, and points the services at a fake peer. The estados helper lists each row of an
 * order in one branch as state/FacturadoSN/Fecha_Anul, with '-' for null, so a test can see
 * whether the other branch was touched.
 */
#include "VentanaOrden.h"

#include "orders/CambiosEstado.h"
#include "remote/Web.h"
#include "support/PeerFalso.h"

using namespace q;
using namespace testordenes;

namespace {

class CambiosEstado : public ConOrdenes {
protected:
    CambiosEstado()
    {
        ordenGuardada(1000, 1, 17, 3);
        ordenGuardada(1000, 2, 17, 1); // same number, another branch
        testsupport::apuntaServiciosA(peer);
    }
    QString estados(int orden, int sucursal)
    {
        return valor(QStringLiteral("SELECT group_concat(estado || '/' || ifnull(FacturadoSN, '-') || '/' || "
                                    "ifnull(Fecha_Anul, '-'), ' ') FROM Consumo WHERE Nro_Orden = %1 AND "
                                    "Cod_Sucursal = %2")
                         .arg(orden)
                         .arg(sucursal))
            .toString();
    }
    testsupport::PeerFalso peer;
};

TEST_F(CambiosEstado, TheBilledMarkSetsTheStateAndFacturadoOnEveryRowOfTheOrderInItsBranch)
{
    // Preset to a nonzero value so the test shows that a successful call clears it.
    estado().gErrNro2 = 5;
    prdFacturaOrden(1000, 1, 7);
    EXPECT_EQ(estado().gErrNro2, 0);
    EXPECT_EQ(estados(1000, 1), QStringLiteral("7/1/- 7/1/- 7/1/-"));
    EXPECT_EQ(estados(1000, 2), QStringLiteral("17/-/-"));
    prdFacturaOrden(1000, 2, 8);
    EXPECT_EQ(estados(1000, 2), QStringLiteral("8/1/-"));
    // An order number that matches no row is not an error.
    prdFacturaOrden(4444, 1, 8); // no such order: nothing changes, no failure
    EXPECT_EQ(estado().gErrNro2, 0);
}

TEST_F(CambiosEstado, AnAnnulmentStoresTheDayAsADateAndCallsNoServiceWithoutVouchers)
{
    // With no vouchers the call returns an empty optional. The time is dropped, so 17:45 on the
    // 5th is stored as midnight.
    EXPECT_FALSE(prdAnulaOrden(1000, 1, QDateTime(QDate(2024, 3, 5), QTime(17, 45))));
    EXPECT_EQ(estado().gErrNro2, 0);
    EXPECT_EQ(estados(1000, 1),
              QStringLiteral("3/-/2024-03-05 00:00:00 3/-/2024-03-05 00:00:00 3/-/2024-03-05 00:00:00"));
    EXPECT_EQ(estados(1000, 2), QStringLiteral("17/-/-"));
    EXPECT_EQ(peer.cantidad(), 0u);
}

TEST_F(CambiosEstado, WithVouchersTheServiceIsAskedOnceAndTheOrderIsAnnulledWhateverItAnswers)
{
    // The WSBonosIAPOS parameter set to 1 and one stored voucher make an annulment call the
    // service.
    ejecutar(QStringLiteral("DELETE FROM TParamEspecial WHERE NombreCpo = 'WSBonosIAPOS';"
                            "INSERT INTO TParamEspecial (NombreCpo, ValorCpo) VALUES ('WSBonosIAPOS', '1');"
                            "INSERT INTO RBonos (Nro_Orden, NroBono) VALUES (1000, 'AB12345')"));
    struct Caso {
        const char* respuesta;
        const char* resultado;
    };
    // Only the first answer counts as a confirmation ("S"); the second returns "N".
    for (const Caso c : {Caso{"Resultado Mensaje: Ok", "S"}, Caso{"mensaje: OK", "N"}}) {
        SCOPED_TRACE(c.respuesta);
        peer.olvida();
        peer.responde("/modulos/ws/anultramos_iapos.php", {200, c.respuesta});
        EXPECT_EQ(fncAnulaBonoIapos(1000), QString::fromLatin1(c.resultado));
        ASSERT_EQ(peer.cantidad(), 1u);
        EXPECT_EQ(peer.peticiones()[0].cuerpo, "nro_orden=1000");
        EXPECT_EQ(peer.peticiones()[0].encabezado("cod_obsoc"), "14");
    }
    peer.olvida();
    // Not confirmed: annulled here all the same, and the order's vouchers come back to be told.
    ejecutar(QStringLiteral("INSERT INTO RBonos (Nro_Orden, NroBono) VALUES (1000, 'CD67890')"));
    // A status 500 leaves the vouchers unconfirmed. The order is annulled anyway, and both of its
    // vouchers come back in stored order.
    peer.responde("/modulos/ws/anultramos_iapos.php", {500, ""});
    const std::optional<BonosSinAnular> sinAnular =
        prdAnulaOrden(1000, 1, QDateTime(QDate(2024, 3, 5), QTime()));
    ASSERT_TRUE(sinAnular);
    EXPECT_EQ(sinAnular->nroOrden, 1000);
    EXPECT_EQ(sinAnular->bonos, (QStringList{"AB12345", "CD67890"}));
    EXPECT_EQ(peer.cantidad(), 1u);
    EXPECT_EQ(estado().gErrNro2, 0);
    EXPECT_TRUE(estados(1000, 1).startsWith(QStringLiteral("3/-/2024-03-05")));
    // An order without a stored voucher sends nothing.
    peer.olvida();
    EXPECT_EQ(fncAnulaBonoIapos(2000), QStringLiteral("N"));
    EXPECT_EQ(peer.cantidad(), 0u);
}

TEST_F(CambiosEstado, ClosingAnInternmentWritesItsDatesAtMidnightAndKeepsItsState)
{
    ordenGuardada(600, 1, 9, 1, 1);
    estado().gFechaServidor = QDateTime(QDate(2024, 5, 15), QTime(10, 30));
    const QString fila = QStringLiteral("SELECT Fecha_Desde || '|' || Fecha_Hasta || '|' || Diagno || '|' || "
                                        "Fecha_proceso || '|' || estado FROM Consumo WHERE Nro_Orden = 600");
    // Insurer 41 matches no row, so the call closes nothing, returns 0 and leaves Fecha_Hasta
    // null.
    EXPECT_EQ(prdCierraInternacion(41, 600, 1, QDateTime(QDate(2024, 5, 11), QTime(9, 0)),
                                   QDateTime(QDate(2024, 5, 1), QTime()), QStringLiteral("ALTA")),
              0);
    EXPECT_EQ(estado().gErrNro2, 0); // another insurer's number matches nothing
    EXPECT_TRUE(valor(QStringLiteral("SELECT Fecha_Hasta FROM Consumo WHERE Nro_Orden = 600")).isNull());

    // The first date becomes Fecha_Hasta and the second Fecha_Desde, both at midnight.
    // Fecha_proceso takes the server date at midnight, the quote in the diagnosis is stored as it
    // is, and state 9 stays.
    EXPECT_EQ(prdCierraInternacion(40, 600, 1, QDateTime(QDate(2024, 5, 11), QTime(9, 0)),
                                   QDateTime(QDate(2024, 5, 1), QTime()), QStringLiteral("NEUMONIA D'ORIGEN")),
              1);
    EXPECT_EQ(estado().gErrNro2, 0);
    const QString cerrada = QStringLiteral("2024-05-01 00:00:00|2024-05-11 00:00:00|NEUMONIA D'ORIGEN|"
                                           "2024-05-15 00:00:00|9");
    EXPECT_EQ(valor(fila).toString(), cerrada);

    // A closed internment is not closed again.
    EXPECT_EQ(prdCierraInternacion(40, 600, 1, QDateTime(QDate(2024, 5, 12), QTime()),
                                   QDateTime(QDate(2024, 5, 2), QTime()), QStringLiteral("OTRO")),
              0);
    EXPECT_EQ(valor(fila).toString(), cerrada);
}

TEST_F(CambiosEstado, TheVersionStampAddsOneRowAndFailsWithoutADatabase)
{
    // The quote in the workstation name is stored as it is, in a single new row.
    EXPECT_TRUE(fncGrabaVersion(12, QStringLiteral("PUESTO'1"), QStringLiteral("Versión 001.002.003"), 1000));
    EXPECT_EQ(estado().gErrNro2, 0);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT group_concat(operadores_ID || '|' || NamePuesto || '|' || VersionOnLine "
                             "|| '|' || Nro_Orden) FROM AutVersion"))
            .toString(),
        QStringLiteral("12|PUESTO'1|Versión 001.002.003|1000"));

    // When the active database cannot be opened, the stamp and the billing mark both report -1.
    estado().gConexion = base.conexion(QStringLiteral("bdOS77"));
    EXPECT_FALSE(fncGrabaVersion(12, QStringLiteral("PUESTO1"), QStringLiteral("v"), 1001));
    EXPECT_EQ(estado().gErrTexto2, QStringLiteral("No pudo Abrir conexion"));
    EXPECT_EQ(estado().gErrNro2, -1);
    prdFacturaOrden(1000, 1, 7);
    EXPECT_EQ(estado().gErrNro2, -1);
}

TEST_F(CambiosEstado, AStatementTheDatabaseRefusesReportsItsCause)
{
    // A unique index on the order number makes the second stamp for order 1000 fail. The error
    // text carries the database's own cause and only the first row remains.
    ejecutar(QStringLiteral("CREATE UNIQUE INDEX una_version ON AutVersion (Nro_Orden)"));
    EXPECT_TRUE(fncGrabaVersion(12, QStringLiteral("PUESTO1"), QStringLiteral("v"), 1000));
    EXPECT_FALSE(fncGrabaVersion(12, QStringLiteral("PUESTO1"), QStringLiteral("v"), 1000));
    EXPECT_NE(estado().gErrNro2, 0);
    EXPECT_TRUE(estado().gErrTexto2.contains(QLatin1String("UNIQUE"))) << estado().gErrTexto2.toStdString();
    EXPECT_EQ(entero(QStringLiteral("SELECT count(*) FROM AutVersion")), 1);
}

} // namespace
