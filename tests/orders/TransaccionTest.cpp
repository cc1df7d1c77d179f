/*
 * Checks that a Transaccion becomes the program's transaction connection while it lives. If it is
 * left by an exception without confirmar, it rolls back and puts the earlier connection back, and
 * only confirmed work survives.
 */
#include "VentanaOrden.h"

#include "orders/Transaccion.h"
#include "platform/vb/Error.h"

using namespace q;
using namespace testordenes;

namespace {

using TransaccionOrden = ConOrdenes;

TEST_F(TransaccionOrden, RollsBackUnlessConfirmedAndGivesBackTheTransactionConnection)
{
    const db::ConnectionPtr anterior = db::Connection::open(estado().gConexion);
    estado().gCnnTrans = anterior;
    const db::ConnectionPtr cnn = db::Connection::open(estado().gConexion);
    const QString inserta = QStringLiteral("INSERT INTO NORQ.AutVersion (Nro_Orden) VALUES (?)");
    try {
        Transaccion t(cnn, Transaccion::Alcance::Programa);
        EXPECT_EQ(estado().gCnnTrans, cnn);
        t.conexion().execute(inserta, {1});
        // Leaving the scope by this exception is the unconfirmed path: row 1 must vanish, and only
        // the confirmed row 2 must remain for the final group_concat.
        throw vb::Error(5);
    } catch (const vb::Error&) {
    }
    EXPECT_EQ(estado().gCnnTrans, anterior);
    EXPECT_FALSE(cnn->inTransaction());
    {
        Transaccion t(cnn);
        t.conexion().execute(inserta, {2});
        t.confirmar();
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(Nro_Orden) FROM AutVersion")).toString(),
              QStringLiteral("2"));
}

} // namespace
