#include "ui/EleccionTecleada.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>

namespace q {

namespace {

constexpr Qt::KeyboardModifiers kAtajos = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// A key the combo's keyboard search takes (Space drops the list down instead).
bool buscaTexto(const QKeyEvent& tecla)
{
    const QString texto = tecla.text();
    return !texto.isEmpty() && texto.at(0).isPrint() && tecla.key() != Qt::Key_Space &&
           !(tecla.modifiers() & kAtajos);
}

bool esModificador(int tecla)
{
    switch (tecla) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// The item whose code is the whole of `codigo` (its text goes on with no letter or digit after it), or -1.
int itemDelCodigo(const QComboBox& combo, const QString& codigo)
{
    const qsizetype n = codigo.size();
    for (int i = 0; i < combo.count(); ++i) {
        const QString texto = combo.itemText(i);
        if (texto.startsWith(codigo, Qt::CaseInsensitive) &&
            (texto.size() == n || !texto.at(n).isLetterOrNumber()))
            return i;
    }
    return -1;
}

} // namespace

// After a code chosen on the pause, the operator's Enter still closes the code: it is dropped wherever
// the focus went in the combo's window (the next box would take it as its own command, a look-up with
// nothing typed). Any other key, a key for another window (a message the pick shows) or a click ends
// the wait.
class EleccionTecleada::EnterDelCodigo : public QObject {
public:
    EnterDelCodigo(QComboBox* combo, QObject* padre) : QObject(padre), combo_(combo) {}

    void arma(bool si)
    {
        if (si == armado_)
            return;
        armado_ = si;
        if (si)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::KeyPress: {
            // Seen by the widget that has the focus (the native window sees it first).
            const auto* destino = qobject_cast<QWidget*>(objeto);
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            if (!destino || esModificador(tecla->key()))
                return false;
            arma(false);
            return destino->window() == combo_->window() &&
                   (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
                   !(tecla->modifiers() & kAtajos);
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            arma(false);
            return false;
        default:
            return false;
        }
    }

private:
    QComboBox* combo_;
    bool armado_ = false;
};

EleccionTecleada* EleccionTecleada::conecta(QComboBox* combo, std::function<void()> alElegir)
{
    return new EleccionTecleada(combo, std::move(alElegir));
}

EleccionTecleada::EleccionTecleada(QComboBox* combo, std::function<void()> alElegir)
    : QObject(combo), combo_(combo), alElegir_(std::move(alElegir)), enter_(new EnterDelCodigo(combo, this))
{
    espera_.setSingleShot(true);
    connect(&espera_, &QTimer::timeout, this, [this] {
        // With the list dropped down, the pick is made there.
        if (combo_->view()->isVisible())
            espera_.start();
        else
            resuelve(true);
    });
    connect(combo, &QComboBox::activated, this, &EleccionTecleada::activada);
    combo->installEventFilter(this);
}

void EleccionTecleada::activada()
{
    if (tecleando_) {
        pendiente_ = true;
        return;
    }
    // Any other pick replaces what was typed.
    descarta();
    alElegir_();
}

void EleccionTecleada::tecleada(QEvent* evento, const QString& texto)
{
    // The combo's own keyboard search, run from here so that the picks it makes are known as typed
    // (the event is delivered once: its remaining filters have nothing to do with a plain key).
    tecleado_ += texto;
    tecleando_ = true;
    static_cast<QObject*>(combo_)->event(evento);
    tecleando_ = false;
    // The search starts past the item shown, so a whole code that begins a longer one would pass on to
    // it ("3" on "3 - OSPAL" finds 33): the item the code names whole is the one typed.
    if (const int exacto = itemDelCodigo(*combo_, tecleado_); exacto >= 0 && exacto != combo_->currentIndex())
        combo_->setCurrentIndex(exacto);
    // The search moves nothing when the code names the item shown ("40" on 40): still the operator's
    // pick, or the focus would stay here and take what is typed next as another code.
    if (combo_->currentIndex() >= 0 && combo_->currentText().startsWith(tecleado_, Qt::CaseInsensitive))
        pendiente_ = true;
    // The pause ends the code whatever it found.
    espera_.start(QApplication::keyboardInputInterval());
}

void EleccionTecleada::resuelve(bool despuesDeLaPausa)
{
    const bool corre = pendiente_ && combo_->isVisible();
    descarta();
    if (!corre)
        return;
    if (despuesDeLaPausa)
        enter_->arma(true);
    alElegir_();
}

void EleccionTecleada::descarta()
{
    espera_.stop();
    pendiente_ = false;
    tecleado_.clear();
}

bool EleccionTecleada::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != combo_)
        return false;
    switch (evento->type()) {
    case QEvent::KeyPress: {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            if (!pendiente_)
                return false;
            resuelve(false);
            return true;
        }
        if (tecleando_ || !buscaTexto(*tecla))
            return false;
        tecleada(evento, tecla->text());
        return true;
    }
    case QEvent::FocusOut:
        // Dropping the list down leaves the focus with the combo as far as the operator is concerned.
        if (static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason)
            resuelve(false);
        return false;
    case QEvent::Hide:
        // A window that closes chooses nothing.
        descarta();
        enter_->arma(false);
        return false;
    default:
        return false;
    }
}

} // namespace q
