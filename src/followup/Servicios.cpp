#include "followup/Servicios.h"

#include "platform/desktop/Desktop.h"
#include "remote/frmAdjuntos.h"
#include "startup/Estado.h"

#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace q::seguimiento {

namespace {

AbreAdjuntos& adjuntos()
{
    static AbreAdjuntos a;
    return a;
}

AbreVentana& ventanas()
{
    static AbreVentana v;
    return v;
}

const QString kValidaTramos = QStringLiteral("frmValidaTramos");

} // namespace

AbreAdjuntos instalaAdjuntos(AbreAdjuntos abre)
{
    return std::exchange(adjuntos(), std::move(abre));
}

void abreAdjuntos(int nroOrden, bool nuevo)
{
    if (adjuntos()) {
        adjuntos()(nroOrden, nuevo);
        return;
    }
    frmAdjuntos w(mmain00::instancia());
    w.setNroOrden(nroOrden);
    w.setAdjuntaNuevoSN(nuevo);
    w.raise();
    w.exec();
}

AbreVentana instalaAbreVentana(AbreVentana abre)
{
    return std::exchange(ventanas(), std::move(abre));
}

QWidget* abreVentana(const QString& nombre, const MiembrosVentana& miembros)
{
    if (ventanas())
        return ventanas()(nombre, miembros);
    mmain00* principal = mmain00::instancia();
    if (!principal || !mmain00::ventanaRegistrada(nombre))
        return nullptr;
    return principal->muestraVentana(nombre, miembros);
}

void esperaCierre(QWidget* ventana)
{
    QPointer<QWidget> w = ventana;
    desktop::yieldToEvents();
    if (!w || !w->isVisible())
        return;
    QEventLoop bucle;
    QTimer sondeo;
    int pasadas = 0;
    QObject::connect(&sondeo, &QTimer::timeout, &bucle, [&] {
        if (!w || !w->isVisible()) {
            bucle.quit();
            return;
        }
        // Now and then back to the front, so the operator finds what the list waits for.
        if (++pasadas % 20 == 0)
            w->raise();
    });
    sondeo.start(50);
    bucle.exec();
}

void avisaProgreso(const QString& texto)
{
    if (mmain00* principal = mmain00::instancia())
        principal->panel(1)->setText(texto);
    desktop::yieldToEvents();
}

QString fncValidaBonos(int nroOrden, int claseConsumo)
{
    Estado& e = estado();
    e.gConexion = e.gConexionOS;
    e.gRespValidaBonos = QStringLiteral("N");
    if (nroOrden <= 0)
        return e.gRespValidaBonos;
    QWidget* w = abreVentana(kValidaTramos, {{"NroOrden", nroOrden}, {"ClaseConsumo", claseConsumo}});
    if (!w) {
        desktop::msgBox(
            QStringLiteral("La validación de bonos digitales no está disponible: la orden %1 no se "
                           "imprime.")
                .arg(nroOrden),
            desktop::Buttons::OK, desktop::Icon::Exclamation);
        return e.gRespValidaBonos;
    }
    esperaCierre(w);
    return e.gRespValidaBonos;
}

} // namespace q::seguimiento
