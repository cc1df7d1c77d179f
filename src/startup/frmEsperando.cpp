#include "startup/frmEsperando.h"

#include "platform/desktop/BordesGestor.h"
#include "platform/desktop/Colour.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Marco.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace q {

namespace {
QPointer<frmEsperando> gVentana;
constexpr std::uint32_t kFondo = 0x00D5E6EA;
constexpr int kPuntos = 12;
constexpr int kPuntosMinimo = 7;
// A window manager that never maps the window (none running) does not hold the program up longer.
constexpr int kTopeMapeoMs = 2000;

bool cabe(const QFont& fuente, const QRect& area, const QString& texto)
{
    const QFontMetrics fm(fuente);
    for (const QString& palabra : texto.split(u' ', Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(palabra) > area.width())
            return false; // a word wider than the label is cut, not wrapped
    return fm.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, texto).height() <= area.height();
}

// The label is sized for a narrow sans serif; the desktop's is often wider, and "Reintentando" does
// not fit it at 12 points, so the text takes the largest size up to 12 that shows it whole.
void ajustaFuente(QLabel* rotulo)
{
    QFont f = rotulo->font();
    for (int puntos = kPuntos; puntos >= kPuntosMinimo; --puntos) {
        f.setPointSize(puntos);
        if (cabe(f, rotulo->contentsRect(), rotulo->text()))
            break;
    }
    rotulo->setFont(f);
}
// The owner on the screen as the operator sees it: a work window with the frame the main window
// gives it, a window of its own with the frame the window manager drew.
QRect areaDelDueno(QWidget* owner)
{
    if (owner->isWindow())
        return desktop::marcoDelGestor(owner);
    QWidget* marco = desktop::marco(owner);
    return QRect(marco->mapToGlobal(QPoint(0, 0)), marco->size());
}
} // namespace

QString frmEsperando::Texto = QStringLiteral("Procesando espere...");

frmEsperando::frmEsperando(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmEsperando"));
    // Over no window of the program (start-up's wait), it is shown without taking the keyboard: as it
    // went, the window manager gave it to a window of its choice, not to the one of another program
    // the operator was in (xfwm4: a running copy's main window, under the preview the operator was in,
    // which that copy then made active again over a later start's refusal). A wait for a lock asks
    // for it (Esc gives that wait up).
    if (!owner)
        setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, desktop::vbColor(kFondo));
    setPalette(pal);
    setFixedSize(desktop::twipsToPixels(2715), desktop::twipsToPixels(840));

    lblTexto = new QLabel(this);
    lblTexto->setObjectName(QStringLiteral("lblTexto"));
    lblTexto->setGeometry(0, 0, desktop::twipsToPixels(1635), desktop::twipsToPixels(735));
    lblTexto->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblTexto->setAlignment(Qt::AlignCenter);
    lblTexto->setWordWrap(true);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(kPuntos);
    f.setBold(true);
    lblTexto->setFont(f);
}

frmEsperando* frmEsperando::nueva(QWidget* owner, const QString& texto)
{
    auto* w = new frmEsperando(owner);
    w->lblTexto->setText(texto);
    ajustaFuente(w->lblTexto);
    const QRect area = owner ? areaDelDueno(owner)
                             : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                                 : QRect(0, 0, 800, 600));
    w->move(area.center() - w->rect().center());
    return w;
}

void frmEsperando::mostrar(QWidget* owner)
{
    // The window stays on top: a message shown while it is up would stand under it, its button
    // covered. Every message ends the wait it comes in, so the window goes first.
    desktop::setBeforeMessageBox(&frmEsperando::cerrar);
    cerrar();
    gVentana = nueva(owner, Texto);
    gVentana->show();
    gVentana->raise();
    // Painted before the caller goes on: what follows may hold the program for seconds (a server that
    // accepts the connection and never answers), and a window the window manager has not mapped by then
    // stays blank all that time. What the operator types meanwhile waits for the command's own wait,
    // which drops it.
    const QPointer<QWindow> ventana = gVentana->windowHandle();
    QTimer tope;
    tope.setSingleShot(true);
    tope.start(kTopeMapeoMs);
    while (ventana && !ventana->isExposed() && tope.isActive() && gVentana)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    if (gVentana)
        gVentana->repaint();
    // The picture goes out to the display now, not at the next turn of the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmEsperando::cambiaTexto(const QString& texto)
{
    lblTexto->setText(texto);
    ajustaFuente(lblTexto);
    repaint();
}

void frmEsperando::cerrar()
{
    // Off the screen now; the window itself goes when events next run. Tearing down its native
    // window and image at once would hold up whatever comes next (at start-up, the login).
    if (frmEsperando* w = gVentana.data()) {
        gVentana = nullptr;
        w->hide();
        w->deleteLater();
    }
}

frmEsperando* frmEsperando::actual()
{
    return gVentana.data();
}

} // namespace q
