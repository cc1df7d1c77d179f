/*
 * Records the error pair gErrTexto2/gErrNro2 that writers report through and that hayError and
 * muestraErrorGrabacion read back. Also lends and takes back writers' connections from the pool in
 * estado().conexiones, and writes a text into a box of the current window. A writer catches
 * vb::Error and stores it with fijaError or fijaFalla; a window later tests hayError and shows the
 * text.
 */
#include "orders/Orden.h"

#include "binding/Acceso.h"
#include "binding/Controles.h"
#include "platform/desktop/Desktop.h"
#include "platform/vb/Error.h"
#include "startup/Estado.h"

namespace q {

namespace orden {

void fijaError(const vb::Error& e)
{
    fijaError(e.message(), e.number());
}

void fijaError(const QString& texto, int numero)
{
    estado().gErrTexto2 = texto;
    estado().gErrNro2 = numero;
}

void fijaFalla(const vb::Error& e)
{
    // Number -1 marks a writer's own fixed text, so only its description is stored, not the full
    // message.
    if (e.number() == -1)
        fijaError(e.description(), -1);
    else
        fijaError(e);
}

void limpiaError()
{
    fijaError(QString(), 0);
}

bool hayError()
{
    return estado().gErrNro2 != 0;
}

db::ConnectionPtr abreConexion(const QString& conexion)
{
    try {
        return estado().conexiones.take(conexion);
    } catch (const vb::Error&) {
        // A pool that cannot supply a connection is reported as number -1 with the fixed text, so
        // callers only need to test for nullptr.
        fijaError(kSinConexion, -1);
        return nullptr;
    }
}

void devuelveConexion(const db::ConnectionPtr& cnn, bool fallo)
{
    estado().conexiones.giveBack(cnn, fallo);
}

void fijaCaja(const QString& nombre, int indice, const QString& texto)
{
    QWidget* form = estado().gFormActual;
    if (!form)
        return;
    // The windows name an array's members "<name>_<index>"; a window may also give them all the name.
    const QString miembro = nombre + u'_' + QString::number(indice);
    for (const Control& c : Controles::de(form).lista()) {
        const QString n = c.widget->objectName();
        // Index and name must both match. With nombre "txt" and indice 2, a control at index 2
        // named "txt_2" or "txt" qualifies; with -1 only the exact name does. The first match
        // wins.
        if (c.index == indice && (n == nombre || (indice >= 0 && n == miembro))) {
            acceso::fijaTexto(c, texto);
            return;
        }
    }
}

} // namespace orden

void muestraErrorGrabacion()
{
    desktop::msgBox(QStringLiteral("se ha producido el siguiente  error: \n") + estado().gErrTexto2,
                    desktop::Buttons::OK, desktop::Icon::Critical, QStringLiteral("Error en grabación"));
}

} // namespace q
