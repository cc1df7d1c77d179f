#include "orders/Numeracion.h"

#include "orders/Orden.h"
#include "orders/Transaccion.h"
#include "platform/vb/Error.h"
#include "startup/Estado.h"

namespace q {

namespace {
constexpr int errFilaCambiada = -2147217864; // the row cannot be located for updating
}

QString textoLeeContador(db::Engine motor)
{
    if (motor == db::Engine::SqlServer)
        return QStringLiteral(
            "SELECT Nro_Orden FROM NORQ.tsucursal WITH (UPDLOCK, HOLDLOCK) WHERE cod_sucursal = ?");
    // BEGIN IMMEDIATE already holds the database's write lock.
    return QStringLiteral("SELECT Nro_Orden FROM NORQ.tsucursal WHERE cod_sucursal = ?");
}

int tomaNumero(db::Connection& cnn, int sucursal)
{
    db::RecordsetPtr fila;
    try {
        fila = cnn.query(textoLeeContador(cnn.engine()), {sucursal});
    } catch (const vb::Error&) {
        // A counter that cannot be read is reported as the connection; a missing row or a refused
        // update by its own words.
        throw vb::Error(-1, orden::kSinConexion);
    }
    if (fila->recordCount() == 0)
        throw vb::Error(vb::errNoCurrentRecord);
    const QVariant actual = fila->value(0);
    if (actual.isNull())
        throw vb::Error(vb::errInvalidNull);
    const int numero = actual.toInt();
    // The lock makes this the only writer of the row; the condition still refuses a counter that
    // moved, rather than hand out a number twice.
    const int cambiadas = cnn.execute(
        QStringLiteral("UPDATE NORQ.tsucursal SET Nro_Orden = ? WHERE cod_sucursal = ? AND Nro_Orden = ?"),
        {numero + 1, sucursal, numero});
    if (cambiadas != 1)
        throw vb::Error(errFilaCambiada, QStringLiteral("Row cannot be located for updating. Some values "
                                                        "may have been changed since it was last read."));
    return numero;
}

int fncProximaOrden(int sucursal)
{
    estado().gCnnTrans.reset();
    const db::ConnectionPtr cnn = orden::abreConexion();
    if (!cnn)
        return 0;
    int numero = 0;
    try {
        Transaccion t(cnn);
        numero = tomaNumero(t.conexion(), sucursal);
        t.confirmar();
    } catch (const vb::Error& e) {
        orden::fijaFalla(e);
        orden::devuelveConexion(cnn, true);
        return 0;
    }
    orden::devuelveConexion(cnn);
    return numero;
}

} // namespace q
