#include "orders/GrabaInternacion.h"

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
