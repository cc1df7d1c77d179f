/*
 * Takes, checks and gives back the billing mark on the NORQ.Consumo lines of one order, found by
 * order number and branch. fncTomaFactura saves the lines into `antes` and marks them within one
 * transaction; fncSigueSinFacturar only counts; fncDevuelveFactura writes the saved lines back.
 * Each function opens its own connection with orden::abreConexion, records the outcome with
 * limpiaError or fijaError, and hands the connection back on every path once it is open. After a
 * thrown vb::Error the connection is handed back with the extra true flag.
 */
#include "followup/Facturacion.h"

#include "orders/Orden.h"
#include "orders/Transaccion.h"
#include "platform/db/Recordset.h"
#include "platform/vb/Error.h"

namespace q::seguimiento {

Marca fncTomaFactura(int nroOrden, int sucursal, int estadoLeido, int estadoNuevo,
                     std::vector<LineaFacturada>& antes)
{
    // Emptied first, so any result other than Tomada leaves `antes` empty and fncDevuelveFactura
    // would restore nothing.
    antes.clear();
    const db::ConnectionPtr cnn = orden::abreConexion();
    if (!cnn)
        return Marca::Falla;
    try {
        Transaccion t(cnn);
        db::Connection& c = t.conexion();
        const db::RecordsetPtr lineas = c.query(
            QStringLiteral("SELECT Consumo_ID, estado, FacturadoSN FROM NORQ.Consumo WHERE Nro_Orden = ? AND "
                           "Cod_Sucursal = ?"),
            {nroOrden, sucursal});
        // The lines are saved before any update and cover every line of the order, whatever its
        // state. This lets the later whole-order update be undone line by line.
        for (lineas->moveFirst(); !lineas->eof(); lineas->moveNext())
            antes.push_back({lineas->value(0), lineas->value(1), lineas->value(2)});
        // The guard: the lines the list showed, still unbilled. A second run (or workstation) finds
        // none and leaves the order alone.
        const int tomadas = c.execute(
            QStringLiteral("UPDATE NORQ.Consumo SET FacturadoSN = 1, estado = ? WHERE Nro_Orden = ? AND "
                           "Cod_Sucursal = ? AND estado = ? AND (FacturadoSN IS NULL OR FacturadoSN = 0)"),
            {estadoNuevo, nroOrden, sucursal, estadoLeido});
        // Zero rows means no line is both in estadoLeido and unbilled. The saved lines are dropped
        // and the transaction is never confirmed.
        if (tomadas == 0) {
            antes.clear();
            orden::limpiaError();
            orden::devuelveConexion(cnn);
            return Marca::YaTomada;
        }
        // Every other line of the order goes with it, as the billing mark writes the whole order.
        c.execute(
            QStringLiteral("UPDATE NORQ.Consumo SET FacturadoSN = 1, estado = ? WHERE Nro_Orden = ? AND "
                           "Cod_Sucursal = ?"),
            {estadoNuevo, nroOrden, sucursal});
        // Both updates are confirmed together here.
        t.confirmar();
    } catch (const vb::Error& e) {
        antes.clear();
        orden::fijaError(e);
        orden::devuelveConexion(cnn, true);
        return Marca::Falla;
    }
    orden::limpiaError();
    orden::devuelveConexion(cnn);
    return Marca::Tomada;
}

Marca fncSigueSinFacturar(int nroOrden, int sucursal, int estadoLeido)
{
    const db::ConnectionPtr cnn = orden::abreConexion();
    if (!cnn)
        return Marca::Falla;
    try {
        const db::RecordsetPtr n = cnn->query(
            QStringLiteral("SELECT COUNT(*) FROM NORQ.Consumo WHERE Nro_Orden = ? AND Cod_Sucursal = ? AND estado = ? "
                           "AND (FacturadoSN IS NULL OR FacturadoSN = 0)"),
            {nroOrden, sucursal, estadoLeido});
        // Example: two lines in estadoLeido with FacturadoSN null or 0 count 2 and give Tomada; a
        // count of zero gives YaTomada.
        const bool pendiente = n->value(0).toInt() > 0;
        orden::limpiaError();
        orden::devuelveConexion(cnn);
        return pendiente ? Marca::Tomada : Marca::YaTomada;
    } catch (const vb::Error& e) {
        orden::fijaError(e);
        orden::devuelveConexion(cnn, true);
        return Marca::Falla;
    }
}

bool fncDevuelveFactura(const QString& conexion, int estadoNuevo, const std::vector<LineaFacturada>& antes)
{
    // Uses the connection named by `conexion` rather than the default one.
    const db::ConnectionPtr cnn = orden::abreConexion(conexion);
    if (!cnn)
        return false;
    try {
        Transaccion t(cnn);
        // Each line gets back its own saved state and flag, but only while it still holds
        // estadoNuevo and FacturadoSN 1. An empty `antes` confirms a transaction with no updates
        // and returns true.
        for (const LineaFacturada& l : antes)
            t.conexion().execute(QStringLiteral("UPDATE NORQ.Consumo SET estado = ?, FacturadoSN = ? WHERE "
                                                "Consumo_ID = ? AND estado = ? AND FacturadoSN = 1"),
                                 {l.estado, l.facturado, l.id, estadoNuevo});
        t.confirmar();
    } catch (const vb::Error& e) {
        orden::fijaError(e);
        orden::devuelveConexion(cnn, true);
        return false;
    }
    orden::limpiaError();
    orden::devuelveConexion(cnn);
    return true;
}

} // namespace q::seguimiento
