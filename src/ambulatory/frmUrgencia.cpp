/*
 * Builds the audit question dialog, places its controls from twip coordinates and reports the
 * operator's answers through respuesta(). Every show runs Form_Load, which sizes the window by
 * whether attachments are admitted, centres it and resets the answer. It also loads the
 * attachments frame and refills the motive list with nothing selected, after pointing the shared
 * state's current form, connection and combo at this dialog. done copies the controls into the
 * answer before the base class closes, so any way of closing gets it. An event filter turns Enter
 * in the observation box into a move to the next control.
 */
#include "ambulatory/frmUrgencia.h"

#include "binding/Combos.h"
#include "binding/Controles.h"
#include "platform/desktop/Colour.h"
#include "platform/desktop/LargoMaximo.h"
#include "platform/desktop/MarcoDialogo.h"
#include "platform/desktop/TeclasPrevias.h"
#include "remote/MarcoAdjuntos.h"
#include "startup/Estado.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>

namespace q {

namespace {

// Each of the four values goes through desktop::twipsToPixels separately, so rounding applies per
// coordinate and not to the summed edges.
QRect twips(int x, int y, int w, int h)
{
    return {desktop::twipsToPixels(x), desktop::twipsToPixels(y), desktop::twipsToPixels(w),
            desktop::twipsToPixels(h)};
}

constexpr int kAncho = 7395;
// With attachments the frame spans 3000 to 4700 twips, inside this height; the short height sits
// below the button, which ends at 2850.
constexpr int kAlto = 4890;
constexpr int kAltoSinAdjuntos = 3555;

} // namespace

frmUrgencia::frmUrgencia(QWidget* parent, int largoObservacion) : QDialog(parent)
{
    desktop::marcoDialogo(this, QString(), true);
    // It comes up at the end of a look-up, the operator maybe still typing for the window.
    desktop::descartaTeclasPrevias(this);
    auto* tipo = new QLabel(QStringLiteral("Tipo Consumo"), this);
    tipo->setGeometry(twips(120, 180, 1300, 255));
    // Slot 0 stays null so that slots 1 and 2 match the tipoConsumo values that done gives.
    OptUrg = {nullptr, new QRadioButton(QStringLiteral("Programada"), this),
              new QRadioButton(QStringLiteral("Urgencia"), this)};
    OptUrg[1]->setGeometry(twips(1500, 150, 1600, 300));
    OptUrg[2]->setGeometry(twips(3200, 150, 1600, 300));
    for (int i : {1, 2})
        fijaTag(OptUrg[static_cast<std::size_t>(i)], QStringLiteral("Consumo;.TipoConsumo"));

    auto* motivo = new QLabel(QStringLiteral("Motivo "), this);
    motivo->setGeometry(twips(120, 600, 1300, 255));
    CboMje = new QComboBox(this);
    CboMje->setGeometry(twips(1500, 560, 5700, 315));
    CboMje->setToolTip(QStringLiteral("Mensaje para la Autorización"));
    fijaTag(CboMje, QStringLiteral("MRestAfiPrac;.CodMje"));
    fijaOrdenado(CboMje, true);

    auto* obs = new QLabel(QStringLiteral("Observaciones"), this);
    obs->setGeometry(twips(120, 1000, 2000, 255));
    txtCampos = {nullptr, new QLineEdit(this)};
    txtCampos[1]->setGeometry(twips(120, 1280, 7080, 915));
    fijaTag(txtCampos[1], QStringLiteral("Consumo;.Observa"));
    // What is typed or pasted stops where the column would refuse the whole order.
    desktop::fijaLargoMaximo(txtCampos[1], std::max(1, largoObservacion));
    txtCampos[1]->installEventFilter(this);

    cmdSale = new QPushButton(QStringLiteral("&Acepta"), this);
    cmdSale->setGeometry(twips(5700, 2400, 1500, 450));
    connect(cmdSale, &QPushButton::clicked, this, &frmUrgencia::cmdSale_Click);

    marcoAdjuntos = new MarcoAdjuntos(this);
    marcoAdjuntos->setTitle(QStringLiteral("Adjuntos:"));
    marcoAdjuntos->setGeometry(twips(120, 3000, 7080, 1700));

    Controles& c = Controles::de(this);
    c.agregar(OptUrg[1], 1);
    c.agregar(OptUrg[2], 2);
    c.agregar(CboMje);
    c.agregar(txtCampos[1], 1);
}

void frmUrgencia::showEvent(QShowEvent* event)
{
    // Running before the base show means each reopening starts from a fresh answer and a refilled
    // list.
    Form_Load();
    QDialog::showEvent(event);
}

void frmUrgencia::Form_Load()
{
    Estado& e = estado();
    e.gFormActual = this;
    e.gConexion = e.gConexionOS;
    setFixedSize(desktop::twipsToPixels(kAncho),
                 desktop::twipsToPixels(e.gAdmiteAdj == 0 ? kAltoSinAdjuntos : kAlto));
    // The short dialog ends above the attachments: none of the frame shows, cut at the edge.
    marcoAdjuntos->setVisible(e.gAdmiteAdj != 0);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    OptUrg[1]->setChecked(true);
    respuesta_ = {};
    // Stays 0 until done sets it to 1 or 2.
    respuesta_.tipoConsumo = 0;
    marcoAdjuntos->carga();
    e.gComboActual = CboMje;
    CboMje->clear();
    QString condicion;
    prdLlenaCombo(QStringLiteral("TMotivoAuto"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"), condicion);
    // Leaves no motive chosen, which done reports as an empty motive.
    CboMje->setCurrentIndex(-1);
}

void frmUrgencia::done(int resultado)
{
    // Closing by the button or by the window's close box answers alike.
    respuesta_.observacion = txtCampos[1]->text();
    respuesta_.motivo = CboMje->currentIndex() < 0 ? QString() : fncDesCombo(CboMje);
    // Urgencia checked, Programada not, gives 2.
    respuesta_.tipoConsumo = OptUrg[1]->isChecked() ? 1 : 2;
    QDialog::done(resultado);
}

void frmUrgencia::cmdSale_Click() { accept(); }

bool frmUrgencia::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == txtCampos[1] && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Consuming the key keeps it from the dialog, whose own Enter handling would press its
            // default button and close it.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace q
