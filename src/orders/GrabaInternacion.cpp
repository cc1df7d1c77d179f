#include "orders/GrabaInternacion.h"

#include "binding/Controles.h"
#include "binding/Etiquetas.h"
#include "binding/Registro.h"
#include "orders/CambiosEstado.h"
#include "orders/Adjuntos.h"
#include "orders/Numeracion.h"
#include "orders/Orden.h"
#include "orders/Transaccion.h"
#include "platform/vb/Error.h"
#include "startup/Estado.h"

namespace q {

void prdGrabaInternacion(int& nroOrden, int sucursal, int estadoOrden, int operador, int agencia)
{
    Estado& e = estado();
    orden::limpiaError();
    const db::ConnectionPtr cnn = orden::abreConexion();
    if (!cnn)
        return;

    if (nroOrden == 0) {
        const int numero = fncProximaOrden(sucursal);
        if (orden::hayError() || numero == 0) {
            orden::devuelveConexion(cnn);
            return;
        }
        nroOrden = numero;
    }
    e.gNroOrden = nroOrden;
    const QString txt = QStringLiteral("txtCampos");
    orden::fijaCaja(txt, 16, QString::number(nroOrden));
    orden::fijaCaja(txt, 15, QString::number(estadoOrden));
    orden::fijaCaja(QStringLiteral("txtoperador"), -1, QString::number(operador));
    orden::fijaCaja(txt, 19, QString::number(sucursal));
    orden::fijaCaja(txt, 27, QString::number(agencia));

    try {
        Transaccion t(cnn, Transaccion::Alcance::Programa);
        // A reopened order stored with more than one line (the window shows the first): its other
        // lines take the same state, so the order never stands in two lists. Done first, while the
        // row still holds the branch it was stored under.
        if (const int id = leeTagFormulario(tagDe(e.gFormActual)).id; id != 0)
            cnn->execute(
                QStringLiteral("UPDATE NORQ.Consumo SET estado = ? WHERE Nro_Orden = ? AND Consumo_ID <> ? "
                               "AND Cod_Sucursal = (SELECT C.Cod_Sucursal FROM NORQ.Consumo C "
                               "WHERE C.Consumo_ID = ?)"),
                {estadoOrden, nroOrden, id, id});
        const int r = fncGrabaRegistro(QString(), 0);
        if (r != -1) {
            // A field the database refused has already said so; a row that did not open, or a
            // window bound to no row, stored nothing.
            if (!orden::hayError() || r == 2 || r == 0)
                orden::fijaError(QStringLiteral("Error en Consumo"), -1);
            orden::devuelveConexion(cnn, true);
            return;
        }
        insertaVersion(*cnn, operador, nroOrden);
        t.confirmar();
    } catch (const vb::Error& err) {
        orden::fijaError(err);
        orden::devuelveConexion(cnn, true);
        return;
    }
    orden::devuelveConexion(cnn);
    subeAdjuntos(nroOrden);
}

} // namespace q
