#include "startup/TeclasAcceso.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>

namespace q::acceso {

namespace {

const char* const kTeclasPropias = "q_teclasAccesoPropias";
const char* const kTeclasComunes = "q_teclasComunes";
const char* const kRetenida = "q_pulsacionRetenida";
const char* const kAccesoEn = "q_accesoEn";
// How long QAbstractButton::animateClick holds a button down before it clicks.
constexpr qint64 kClicAnimadoMs = 100;

// The X time of the operator's last key with Alt: the access key of a press under way.
quint64 gUltimaAlt = 0;

void notaAlt(const QKeyEvent& tecla)
{
    if (tecla.modifiers() & Qt::AltModifier)
        gUltimaAlt = tecla.timestamp();
}

// Whether `entrada` comes within the animated click of the access key that pressed `boton`, by the
// X server's times: however late the program handles it, the click may have ended already; and a
// click that never ended (its release held back by a wait) marks nothing once the moment is over.
bool enClicDeAcceso(const QAbstractButton* boton, const QInputEvent& entrada)
{
    const QVariant acceso = boton->property(kAccesoEn);
    // No time (an event made by the program, not the X server) says nothing.
    if (!acceso.isValid() || acceso.toULongLong() == 0 || entrada.timestamp() == 0)
        return false;
    const qint64 desde = static_cast<qint64>(entrada.timestamp()) - static_cast<qint64>(acceso.toULongLong());
    return desde >= 0 && desde <= kClicAnimadoMs;
}

// A button whose press stands for one: a checkable one's second press is the operator's toggling back.
QAbstractButton* botonDePulsacion(QObject* objeto)
{
    auto* boton = qobject_cast<QAbstractButton*>(objeto);
    return boton && !boton->isCheckable() ? boton : nullptr;
}

// The work window `w` lives in; for a widget of the main window outside them (its frame, toolbar,
// MDI background), the active one. Null for the menu bar, whose own keys are its business.
QWidget* ventanaDeTrabajo(const QMdiArea* area, QWidget* w)
{
    if (qobject_cast<QMenuBar*>(w))
        return nullptr;
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p))
            return sub->mdiArea() == area ? sub->widget() : nullptr;
    const QMdiSubWindow* activa = area->activeSubWindow();
    return activa ? activa->widget() : nullptr;
}

// A plain Alt combination: Alt without Ctrl and without a level-3 shift. X's AltGr (the level-3 shift
// of national layouts) reaches Qt as GroupSwitch; a remote desktop may hold Ctrl with it or send
// Ctrl+Alt with the symbol itself (Windows reads Ctrl+Alt as AltGr). Neither is a plain Alt; what
// such a key types is the symbol's (simboloDeAltGr), a letter or digit with Ctrl+Alt types nothing.
bool altSolo(const QKeyEvent& tecla)
{
    const auto m = tecla.modifiers();
    return (m & Qt::AltModifier) && !(m & (Qt::ControlModifier | Qt::GroupSwitchModifier));
}

// A key with Alt that would reach `w` as text. A menu's own letters stay its own (an open menu takes
// Alt and the letter of an entry), and so do a work window's access keys, pressed by the window
// itself or by the common handling.
bool altConTexto(QWidget* w, const QKeyEvent& tecla)
{
    if (!altSolo(tecla) || qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w))
        return false;
    const QString texto = tecla.text();
    if (texto.isEmpty() || !texto.front().isPrint())
        return false;
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p))
            return !sub->widget() || !botonDeAcceso(sub->widget(), tecla);
    return true;
}

// The symbol an AltGr held as Ctrl+Alt (or Ctrl with AltGr) gave, when Ctrl made a control character
// of it: X applies Ctrl to the ASCII symbols (Ctrl+@ is NUL, Ctrl+[ is Escape), so "@", "\", "[",
// "]", "{", "}", "|" and "~" of a Spanish keyboard reach Qt with no text, while the key still names
// them. Null when the key is anything else; a letter or digit with Ctrl+Alt is no symbol of AltGr.
QChar simboloDeAltGr(const QKeyEvent& tecla)
{
    const auto m = tecla.modifiers();
    if (!(m & Qt::ControlModifier) || !(m & (Qt::AltModifier | Qt::GroupSwitchModifier)) ||
        (m & Qt::MetaModifier))
        return {};
    const QString texto = tecla.text();
    if (texto.size() != 1 || texto.front().isPrint() || tecla.key() <= 0x20 || tecla.key() >= 0x7f)
        return {};
    const QChar simbolo(tecla.key());
    return simbolo.isLetterOrNumber() ? QChar() : simbolo;
}

// A second press of a button its access key pressed: within the moment its animated click holds it
// down (by the X server's times, not by the button showing down, which a held-back release leaves
// so). Return, Space or the mouse on it then would click it once more, the work done twice; and a
// held Return repeats its press. The access key's click stands for them; they are used up, a
// press's release with it.
enum class Retenida { Ninguna, Espacio, Raton };

bool pulsacionRepetida(QObject* objeto, QEvent* evento)
{
    QAbstractButton* boton = botonDePulsacion(objeto);
    Retenida pulsa = Retenida::Ninguna;
    Retenida suelta = Retenida::Ninguna;
    switch (evento->type()) {
    case QEvent::KeyPress: {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const int k = tecla->key();
        if (k == Qt::Key_Space) {
            pulsa = Retenida::Espacio;
            break;
        }
        if (k != Qt::Key_Return && k != Qt::Key_Enter)
            return false;
        // The button Return presses: the one it reaches, or the default one of the dialog it reaches.
        if (auto* dialogo = qobject_cast<QDialog*>(objeto))
            for (QPushButton* b : dialogo->findChildren<QPushButton*>())
                if (b->isDefault() && b->isVisible() && b->window() == dialogo)
                    boton = botonDePulsacion(b);
        return qobject_cast<QPushButton*>(boton) && (tecla->isAutoRepeat() || enClicDeAcceso(boton, *tecla));
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(evento)->button() != Qt::LeftButton)
            return false;
        pulsa = Retenida::Raton;
        break;
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(evento)->key() != Qt::Key_Space)
            return false;
        suelta = Retenida::Espacio;
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(evento)->button() != Qt::LeftButton)
            return false;
        suelta = Retenida::Raton;
        break;
    default:
        return false;
    }
    if (!boton)
        return false;
    if ((evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(evento)->isAutoRepeat())
        return false; // Qt presses nothing on a repeated Space
    const auto retenida = static_cast<Retenida>(boton->property(kRetenida).toInt());
    if (pulsa != Retenida::Ninguna) {
        const bool repetida = enClicDeAcceso(boton, *static_cast<QInputEvent*>(evento));
        if (repetida || retenida == pulsa)
            boton->setProperty(kRetenida, repetida ? QVariant(static_cast<int>(pulsa)) : QVariant());
        return repetida;
    }
    if (retenida != suelta)
        return false;
    boton->setProperty(kRetenida, QVariant());
    return true;
}

class TeclasComunes : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Polish) {
            // Qt presses a focused button on Return only in a dialog; the work windows are not.
            auto* boton = qobject_cast<QPushButton*>(objeto);
            if (boton && !boton->autoDefault() && !qobject_cast<QDialog*>(boton->window()))
                boton->setAutoDefault(true);
            return false;
        }
        if (pulsacionRepetida(objeto, evento))
            return true;
        if (evento->type() == QEvent::Shortcut) {
            // A button's own access key (a dialog's): Qt presses it with an animated click.
            if (auto* boton = qobject_cast<QAbstractButton*>(objeto); boton && gUltimaAlt)
                boton->setProperty(kAccesoEn, QVariant::fromValue<qulonglong>(gUltimaAlt));
            return false;
        }
        if (evento->type() == QEvent::ShortcutOverride)
            notaAlt(*static_cast<QKeyEvent*>(evento));
        if (evento->type() != QEvent::KeyPress)
            return false;
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w)
            return false;
        const auto& tecla = *static_cast<QKeyEvent*>(evento);
        notaAlt(tecla);
        if (const QChar simbolo = simboloDeAltGr(tecla); !simbolo.isNull()) {
            // Typed as AltGr types it, with neither Ctrl nor Alt left to make a shortcut of it.
            QKeyEvent comoAltGr(QEvent::KeyPress, tecla.key(),
                                (tecla.modifiers() & ~(Qt::ControlModifier | Qt::AltModifier)) |
                                    Qt::GroupSwitchModifier,
                                tecla.nativeScanCode(), tecla.nativeVirtualKey(), tecla.nativeModifiers(),
                                QString(simbolo), tecla.isAutoRepeat(), tecla.count());
            QCoreApplication::sendEvent(w, &comoAltGr);
            return true;
        }
        return altConTexto(w, tecla);
    }
};

} // namespace

QPushButton* botonDeAcceso(const QWidget* ventana, const QKeyEvent& tecla)
{
    if (tecla.modifiers() != Qt::AltModifier || tecla.key() < Qt::Key_0 || tecla.key() > Qt::Key_Z)
        return nullptr;
    const QKeySequence pedida(Qt::ALT | Qt::Key(tecla.key()));
    for (QPushButton* b : ventana->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == pedida)
            return b;
    return nullptr;
}

void pulsa(QAbstractButton* boton)
{
    boton->setProperty(kAccesoEn, QVariant::fromValue<qulonglong>(gUltimaAlt));
    boton->animateClick();
}

PulsacionEnCurso::PulsacionEnCurso(QObject* receptor, const QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Shortcut:
    case QEvent::Timer: // the end of an animated click
        break;
    default:
        return;
    }
    if (!botonDePulsacion(receptor))
        return;
    if (EnCurso<PulsacionEnCurso>::marcado(receptor)) {
        repetida_ = evento->spontaneous() && evento->type() != QEvent::Timer;
        return;
    }
    marca_.emplace(receptor);
}

PulsacionEnCurso::~PulsacionEnCurso() = default;

void teclasPropias(QWidget* ventana) { ventana->setProperty(kTeclasPropias, true); }

bool filtra(const QMdiArea* area, QObject* objeto, QEvent* evento)
{
    const auto tipo = evento->type();
    if (tipo != QEvent::ShortcutOverride && tipo != QEvent::KeyPress)
        return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w || w->window() != area->window())
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->modifiers() != Qt::AltModifier)
        return false;
    notaAlt(*tecla);
    QWidget* ventana = ventanaDeTrabajo(area, w);
    if (!ventana || (ventana->property(kTeclasPropias).toBool() && ventana->isAncestorOf(w)))
        return false;
    QPushButton* boton = botonDeAcceso(ventana, *tecla);
    if (!boton)
        return false;
    // Taken as the window's key, not as a shortcut of the menu bar; pressed once, on the press.
    evento->accept();
    if (tipo == QEvent::KeyPress && !tecla->isAutoRepeat()) {
        // As a native access key: its Shortcut event reaches the button first, so that a window's
        // Validate gate (the box being left refuses) can stop it. The button itself only takes the
        // Shortcut events of its own registration, so it is pressed here when nothing stopped it.
        QShortcutEvent aviso(QKeySequence(Qt::ALT | Qt::Key(tecla->key())), 0);
        if (!QCoreApplication::sendEvent(boton, &aviso))
            pulsa(boton);
    }
    return true;
}

void instalaTeclasComunes(QApplication& aplicacion)
{
    // Once for the application, whoever asks first (the program at its start, a main window made
    // without it).
    if (aplicacion.property(kTeclasComunes).toBool())
        return;
    aplicacion.setProperty(kTeclasComunes, true);
    aplicacion.installEventFilter(new TeclasComunes(&aplicacion));
}

} // namespace q::acceso
