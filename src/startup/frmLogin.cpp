/*
 * Builds the modal login dialog and checks what the operator types. Ingresa turns the entry number
 * into an int, passes it with the password to fncLogin, and acts on the result code: on acceptance
 * it sets gIngresoOK, loads the operator and accepts; on any other result it shows a message and
 * puts the focus back in a field. Escape is swallowed by the reject() override, so Cancela alone
 * gives up, calling QDialog::reject itself. An event filter on the four active controls selects a
 * box's text on focus, walks the controls with the arrows and Enter, and clicks a button on Enter.
 */
#include "startup/frmLogin.h"

#include "platform/desktop/Activa.h"
#include "platform/desktop/Colour.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MarcoDialogo.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "startup/Estado.h"
#include "startup/Login.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>

namespace q {

namespace {

constexpr std::uint32_t kFondo = 0x00D5E6EA;
constexpr std::uint32_t kFondoNumero = 0x00CAF2ED;
const QString kTitulo = QStringLiteral("Ingreso al Sistema");

// Starts from the widget's own font, so only the weight changes and the family and size stay.
QFont negrita(const QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    return f;
}

} // namespace

frmLogin::frmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    desktop::marcoDialogo(this, QStringLiteral("Login"), false); // no control box
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, desktop::vbColor(kFondo));
    setPalette(pal);

    lblLabels[0] = new QLabel(QStringLiteral("&Prestador:"), this);
    lblLabels[1] = new QLabel(QStringLiteral("&Contraseña:"), this);
    for (QLabel* l : lblLabels)
        l->setFont(negrita(l));

    txtNroIngreso = new QLineEdit(this);
    txtNroIngreso->setObjectName(QStringLiteral("txtNroIngreso"));
    // Six characters at most; the text later goes through vb::Val and vb::CLng, so anything past
    // the leading number is dropped there.
    txtNroIngreso->setMaxLength(6);
    txtNroIngreso->setToolTip(QStringLiteral("Nro de Ingreso de la Insitución"));
    QPalette pnum = txtNroIngreso->palette();
    pnum.setColor(QPalette::Base, desktop::vbColor(kFondoNumero));
    txtNroIngreso->setPalette(pnum);

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(15);
    txtPassword->setToolTip(QStringLiteral("Contraseña"));

    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setToolTip(QStringLiteral("Ingrese nombre del usuario"));
    txtUserName->setVisible(false);
    // Filled from the session state when the dialog is built, not when it is shown.
    txtUserName->setText(estado().OperadorSesion.gNomOpe);

    lblLabels[0]->setBuddy(txtNroIngreso);
    lblLabels[1]->setBuddy(txtPassword);

    CmdOk = new QPushButton(QStringLiteral("&Ingresa"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdCancel = new QPushButton(QStringLiteral("&Cancela"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    // Without auto-default no button becomes the dialog default, so Enter is not taken by QDialog;
    // the event filter decides what Enter does.
    for (QPushButton* b : {CmdOk, CmdCancel}) {
        b->setFont(negrita(b));
        b->setAutoDefault(false);
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblLabels[0], 0, 0);
    grid->addWidget(txtNroIngreso, 0, 1);
    grid->addWidget(lblLabels[1], 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(CmdOk);
    botones->addWidget(CmdCancel);
    grid->addLayout(botones, 2, 0, 1, 2);

    // focusNextChild and focusPreviousChild follow this chain, so the arrows and Enter walk
    // number, password, Ingresa, Cancela.
    setTabOrder(txtNroIngreso, txtPassword);
    setTabOrder(txtPassword, CmdOk);
    setTabOrder(CmdOk, CmdCancel);

    // Only these four get the filter; the hidden user name box needs no key handling.
    for (QWidget* w : std::initializer_list<QWidget*>{txtNroIngreso, txtPassword, CmdOk, CmdCancel})
        w->installEventFilter(this);

    // A fixed dialog: the window manager offers no maximise for it.
    setFixedSize(std::max(sizeHint().width(), desktop::twipsToPixels(4005)),
                 std::max(sizeHint().height(), desktop::twipsToPixels(1650)));

    connect(CmdOk, &QPushButton::clicked, this, &frmLogin::CmdOk_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &frmLogin::CmdCancel_Click);
    txtNroIngreso->setFocus();
}

void frmLogin::CmdOk_Click()
{
    Estado& e = estado();
    int n = 0;
    try {
        // Example: "  42 " is trimmed to "42" and gives 42; a value too large for a Long throws
        // vb::Error, caught below.
        n = static_cast<int>(vb::CLng(vb::Val(txtNroIngreso->text().trimmed())));
    } catch (const vb::Error&) {
        n = 0; // a number beyond the 32-bit range finds no operator
    }
    // Any code other than the three handled below (accepted, bad password, failed query) is
    // reported as an unknown user.
    const int r = fncLogin(n, txtPassword->text());
    if (r == LoginAceptado) {
        // Set before accept(), so the flag is in place when the caller's exec() returns.
        e.gIngresoOK = true;
        prdCargaOperadorLogin();
        accept();
        return;
    }
    if (r == LoginClaveInvalida) {
        desktop::msgBox(QStringLiteral("Contraseña no válida, vuelva a intentarlo"), desktop::Buttons::OK,
                        desktop::Icon::None, kTitulo);
        // Focus and selection together let the retyped password replace the wrong one.
        txtPassword->setFocus();
        txtPassword->selectAll();
        return;
    }
    if (r == LoginFallaConsulta) {
        // The operator table could not be read: the user may well exist.
        desktop::msgBox(QStringLiteral("No se pudo acceder a la base de datos, vuelva a intentarlo"),
                        desktop::Buttons::OK, desktop::Icon::Critical, kTitulo);
        txtNroIngreso->setFocus();
        return;
    }
    desktop::msgBox(QStringLiteral("Usuario INEXISTENTE, Verifique"), desktop::Buttons::OK,
                    desktop::Icon::None, kTitulo);
    txtNroIngreso->setFocus();
}

void frmLogin::CmdCancel_Click()
{
    // Calls the base reject directly, because this class's reject() does nothing.
    estado().gIngresoOK = false;
    QDialog::reject();
}

void frmLogin::changeEvent(QEvent* event)
{
    // No control box: some window managers still offer to minimise it, and at start-up there is
    // no other window to bring it back from, so it comes back at once.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] {
            // Runs on the next turn of the event loop, after the state change has been handled;
            // restoring from inside the change event itself would work against it.
            showNormal();
            desktop::activa(this);
        });
    QDialog::changeEvent(event);
}

// QDialog routes Escape here, so the dialog stays open; the empty body is the whole behaviour.
void frmLogin::reject()
{
    // Escape closes nothing: only Cancela gives up.
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* t = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, t, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Key preview: the arrows walk the controls anywhere in the window.
        if (k->key() == Qt::Key_Up) {
            focusPreviousChild();
            // Returning true keeps the key from the line edit, which would otherwise move its
            // cursor or ignore it.
            return true;
        }
        if (k->key() == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        // Both the main Return key and the keypad Enter count.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // In a text box Enter walks on; on a button it presses that button.
            if (qobject_cast<QLineEdit*>(watched)) {
                focusNextChild();
                return true;
            }
            if (auto* b = qobject_cast<QPushButton*>(watched)) {
                b->click();
                return true;
            }
        }
    }
    // Every other event goes on to the normal handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace q
