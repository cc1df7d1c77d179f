/*
 * Keeps the frame size a window asks for as a dynamic property in pixels, so a window sized before
 * it sits in an MDI sub-window still gets that size once the frame exists. aplicaTamano reads it
 * back onto whichever frame marco finds, and flagsMarco keeps only the title-bar and button flags.
 */
#include "platform/desktop/Marco.h"

#include "platform/desktop/Colour.h"

#include <QMdiSubWindow>
#include <QVariant>

namespace desktop {

namespace {

const char* const kTamano = "tamanoMarco";
const char* const kBordeFijo = "bordeFijo";

constexpr Qt::WindowFlags kBotones = Qt::CustomizeWindowHint | Qt::FramelessWindowHint | Qt::WindowTitleHint |
                                     Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                     Qt::WindowCloseButtonHint;

} // namespace

QWidget* marco(QWidget* ventana)
{
    // A sub-window is the frame only when it holds this very widget; a widget nested deeper inside
    // one is its own frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(ventana->parentWidget()); sub && sub->widget() == ventana)
        return sub;
    return ventana;
}

void dimensionaMarco(QWidget* ventana, int anchoTwips, int altoTwips)
{
    const QSize tamano(twipsToPixels(anchoTwips), twipsToPixels(altoTwips));
    ventana->setProperty(kTamano, tamano);
    aplicaTamano(ventana, marco(ventana));
}

void fijaBorde(QWidget* ventana)
{
    ventana->setProperty(kBordeFijo, true);
}

void aplicaTamano(QWidget* ventana, QWidget* marco)
{
    const QSize tamano = tamanoMarco(ventana);
    // Invalid when dimensionaMarco was never called, since a missing property gives an invalid
    // QSize, so nothing is resized.
    if (!tamano.isValid())
        return;
    // Only a frame is fixed: the window inside takes what its title bar and borders leave.
    if (marco != ventana && ventana->property(kBordeFijo).toBool())
        marco->setFixedSize(tamano);
    else
        marco->resize(tamano);
}

QSize tamanoMarco(const QWidget* ventana)
{
    return ventana->property(kTamano).toSize();
}

Qt::WindowFlags flagsMarco(Qt::WindowFlags ventana)
{
    const Qt::WindowFlags propios = ventana & kBotones;
    // For example, Qt::WindowTitleHint alone gives Qt::SubWindow | Qt::WindowTitleHint, while none
    // of these bits gives empty flags.
    return propios ? Qt::SubWindow | propios : Qt::WindowFlags{};
}

} // namespace desktop
