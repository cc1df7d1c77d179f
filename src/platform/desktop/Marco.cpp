#include "platform/desktop/Marco.h"

#include "platform/desktop/Colour.h"

#include <QMdiSubWindow>
#include <QVariant>

namespace desktop {

namespace {

const char* const kTamano = "tamanoMarco";

constexpr Qt::WindowFlags kBotones = Qt::CustomizeWindowHint | Qt::FramelessWindowHint | Qt::WindowTitleHint |
                                     Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                     Qt::WindowCloseButtonHint;

} // namespace

QWidget* marco(QWidget* ventana)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(ventana->parentWidget()); sub && sub->widget() == ventana)
        return sub;
    return ventana;
}

void dimensionaMarco(QWidget* ventana, int anchoTwips, int altoTwips)
{
    const QSize tamano(twipsToPixels(anchoTwips), twipsToPixels(altoTwips));
    ventana->setProperty(kTamano, tamano);
    marco(ventana)->resize(tamano);
}

QSize tamanoMarco(const QWidget* ventana)
{
    return ventana->property(kTamano).toSize();
}

Qt::WindowFlags flagsMarco(Qt::WindowFlags ventana)
{
    const Qt::WindowFlags propios = ventana & kBotones;
    return propios ? Qt::SubWindow | propios : Qt::WindowFlags{};
}

} // namespace desktop
