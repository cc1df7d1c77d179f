/*
 * Builds and runs the selection window for an admissions or discharges listing: insurer, a range
 * of plans, a range of dates and an Ingreso/Egreso choice. The constructor places every control
 * through twips(), registers the boxes and wires their signals. The first show after each close
 * runs Form_Load, which sets up the input helper and empties the window. Each search button opens
 * a look-up through internacion::busca and writes the chosen code and description back. Every
 * handler first calls actual(), so gConexion points at the insurers' connection.
 */
#include "internment/frmEmiteInt.h"

#include "binding/Campos.h"
#include "binding/Controles.h"
#include "binding/Registro.h"
#include "internment/Busca.h"
#include "orders/Aspecto.h"
#include "platform/desktop/Marco.h"
#include "startup/Estado.h"
#include "ui/clsTextBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace q {

namespace {

constexpr int kAncho = 6990;
constexpr int kAlto = 3550;

} // namespace

frmEmiteInt::frmEmiteInt(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(desktop::sinCajaDeControl);
    pintaVentanaOrden(this);
    const QPalette entrada = paletaEntrada(this);

    lblTitulo = new QLabel(QStringLiteral("Emite Internaciones Ingresos/Egresos"), this);
    lblTitulo->setGeometry(twips(180, 90, 6700, 450));
    QFont f(QStringLiteral("MS Sans Serif"), 18);
    f.setItalic(true);
    lblTitulo->setFont(f);

    // Ten slots indexed by caption number; only 0, 3, 7, 8 and 9 are filled, and the rest stay
    // null.
    Label.assign(10, nullptr);
    // A caption ends where its box begins (`hasta`, twips).
    auto etiqueta = [this](int index, const char* texto, int x, int y, int hasta) {
        auto* l = new QLabel(QString::fromLatin1(texto), this);
        l->setObjectName(QStringLiteral("Label(%1)").arg(index));
        // Height is fixed at 255 twips; "Convenio", from 45 to 990, gets a width of 945 twips,
        // which is 63 pixels after twips().
        l->setGeometry(twips(x, y, hasta - x, 255));
        Label[static_cast<std::size_t>(index)] = l;
    };
    etiqueta(0, "Convenio", 45, 720, 990);
    etiqueta(7, "Plan desde", 45, 1170, 990);
    etiqueta(3, "Plan hasta", 45, 1575, 990);
    etiqueta(8, "Fecha desde", 0, 1935, 990);
    etiqueta(9, "Hasta", 2430, 1935, 2925);

    // Both vectors are indexed by field number, not by position, so unused slots stay null;
    // Form_Load's loop over lblDatos skips them for that reason.
    txtCampos.assign(10, nullptr);
    lblDatos.assign(8, nullptr);
    // Codes are limited to 15 characters and dates to 10; each box gets the entry background from
    // paletaEntrada.
    auto caja = [&](int index, const QRect& r, int largo) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtCampos(%1)").arg(index));
        t->setGeometry(r);
        t->setMaxLength(largo);
        t->setPalette(entrada);
        txtCampos[static_cast<std::size_t>(index)] = t;
    };
    auto descripcion = [&](int index, const QRect& r) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblDatos(%1)").arg(index));
        l->setGeometry(r);
        lblDatos[static_cast<std::size_t>(index)] = l;
    };
    // Search buttons carry only a standard style icon and no text; the caller keeps each one in
    // its named member.
    auto boton = [&](const char* nombre, const QRect& r) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setGeometry(r);
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        return b;
    };
    caja(2, twips(990, 630, 1230, 330), 15);
    cmdBusConvenio = boton("cmdBusConvenio", twips(2250, 630, 330, 285));
    descripcion(2, twips(2610, 630, 3690, 330));
    caja(7, twips(990, 1020, 1230, 330), 15);
    cmdBusPlan = boton("cmdBusPlan", twips(2250, 1065, 330, 285));
    descripcion(7, twips(2610, 1065, 3690, 330));
    caja(4, twips(990, 1455, 1230, 330), 15);
    cmdBusPlanHasta = boton("cmdBusPlanHasta", twips(2250, 1500, 330, 285));
    descripcion(4, twips(2610, 1500, 3690, 330));
    caja(8, twips(990, 1935, 1230, 330), 10);
    caja(9, twips(2925, 1935, 1230, 330), 10);

    Optiinternacion = {new QRadioButton(QStringLiteral("Ingreso"), this), new QRadioButton(QStringLiteral("Egreso"), this)};
    // Raised from the layout's 2385 and 2835: the window's height counts its title bar, and the
    // buttons would stand below its inside.
    Optiinternacion[0]->move(675 / 15, 2310 / 15);
    Optiinternacion[1]->move(2340 / 15, 2310 / 15);
    // Index 0 is "&Salir" and 1 is "&Emitir", but on screen "&Emitir" stands on the left at 720
    // twips and "&Salir" on the right at 1980.
    cmdSalir = {new QPushButton(QStringLiteral("&Salir"), this), new QPushButton(QStringLiteral("&Emitir"), this)};
    cmdSalir[1]->setGeometry(twips(720, 2640, 1050, 450));
    cmdSalir[0]->setGeometry(twips(1980, 2640, 1050, 450));

    Controles& c = Controles::de(this);
    for (int i : {2, 7, 4, 8, 9})
        c.agregar(txtCampos[static_cast<std::size_t>(i)], i);
    for (int i : {2, 7, 4})
        c.agregar(lblDatos[static_cast<std::size_t>(i)], i);
    c.agregarArreglo(Optiinternacion);

    // Tab follows reading order, with each code box followed by its search button; only the first
    // option button is placed in the chain.
    setTabOrder(txtCampos[2], cmdBusConvenio);
    setTabOrder(cmdBusConvenio, txtCampos[7]);
    setTabOrder(txtCampos[7], cmdBusPlan);
    setTabOrder(cmdBusPlan, txtCampos[4]);
    setTabOrder(txtCampos[4], cmdBusPlanHasta);
    setTabOrder(cmdBusPlanHasta, txtCampos[8]);
    setTabOrder(txtCampos[8], txtCampos[9]);
    setTabOrder(txtCampos[9], Optiinternacion[0]);
    setTabOrder(Optiinternacion[0], cmdSalir[1]);
    setTabOrder(cmdSalir[1], cmdSalir[0]);

    // The index is captured by value, so one handler serves all five boxes; the filter installed
    // here is what turns Enter into Tab.
    for (int i : {2, 7, 4, 8, 9}) {
        QLineEdit* t = txtCampos[static_cast<std::size_t>(i)];
        connect(t, &QLineEdit::textChanged, this, [this, i] { txtCampos_Change(i); });
        t->installEventFilter(this);
    }
    connect(cmdBusConvenio, &QPushButton::clicked, this, &frmEmiteInt::cmdBusConvenio_Click);
    connect(cmdBusPlan, &QPushButton::clicked, this, &frmEmiteInt::cmdBusPlan_Click);
    connect(cmdBusPlanHasta, &QPushButton::clicked, this, &frmEmiteInt::cmdBusPlanHasta_Click);
    connect(cmdSalir[0], &QPushButton::clicked, this, [this] { cmdSalir_Click(0); });
    connect(cmdSalir[1], &QPushButton::clicked, this, [this] { cmdSalir_Click(1); });
    desktop::dimensionaMarco(this, kAncho, kAlto);
}

frmEmiteInt::~frmEmiteInt() = default;

void frmEmiteInt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Form_Load runs on the first show after construction or after a close; closeEvent resets the
    // flag, so a reopened window starts empty.
    if (!cargada_) {
        cargada_ = true;
        Form_Load();
    }
}

void frmEmiteInt::closeEvent(QCloseEvent* event)
{
    cargada_ = false;
    QWidget::closeEvent(event);
}

bool frmEmiteInt::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // A Tab sent to the box: the move goes through the box's Validate step.
            QCoreApplication::postEvent(objeto, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
            // Returning true swallows the Enter, so the box never sees it; only the five entry
            // boxes have this filter.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Marks this window as current and switches gConexion to gConexionOS, so code that reads gConexion
// afterwards uses the insurers' connection.
void frmEmiteInt::actual()
{
    Estado& e = estado();
    e.gFormActual = this;
    e.gConexion = e.gConexionOS;
}

void frmEmiteInt::Form_Load()
{
    const Estado& e = estado();
    estado().gFormActual = this;
    // The helper is created and attached once; a reopened window reuses it and refreshes only its
    // date limits.
    if (!entrada_) {
        entrada_ = new clsTextBox(this);
        entrada_->setPAllowColorChange(true);
        entrada_->setPBackColor_GotFocus(0x8000000E);
        entrada_->setPForeColor_GotFocus(0x800000);
        entrada_->setPBackColor_Normal(13300461);
        entrada_->setPForeColor_Normal(0);
        for (int i : {2, 7, 4})
            entrada_->adjuntar(txtCampos[static_cast<std::size_t>(i)], clsTextBox::Foco);
        for (int i : {8, 9})
            entrada_->adjuntar(txtCampos[static_cast<std::size_t>(i)], clsTextBox::Foco | clsTextBox::Fecha);
    }
    // Dates are accepted from 30 years before the server's date up to one year after it,
    // recomputed on each load.
    entrada_->setFechaMin(e.gFechaServidor.addYears(-30));
    entrada_->setFechaMax(e.gFechaServidor.addYears(1));
    prdLimpiaControles();
    // A window opened again starts empty, its descriptions too.
    for (QLabel* l : lblDatos)
        if (l)
            l->clear();
    QWidget* marco = desktop::marco(this);
    marco->move(marco->x(), 0);
    desktop::dimensionaMarco(this, kAncho, kAlto);
}

void frmEmiteInt::cmdBusConvenio_Click()
{
    actual();
    LectorCampos l = LectorCampos::compartido();
    // When busca returns false, the box and its description keep what they held and the focus goes
    // back to the box.
    if (!internacion::busca(internacion::tabla("norq.TObraSoc", "Codigo", "Descripcion", "", "Convenio", 5000),
                            txtCampos[2]->text(), l, QStringLiteral("No se pudo buscar el convenio"))) {
        txtCampos[2]->setFocus();
        return;
    }
    // Writing the code can fire txtCampos_Change(2), which clears lblDatos[2], so the description
    // has to be set after the code.
    txtCampos[2]->setText(l.fncValorCampo(QStringLiteral("Codigo")));
    lblDatos[2]->setText(l.fncValorCampo(QStringLiteral("Descripcion")));
    txtCampos[7]->setFocus();
}

bool frmEmiteInt::buscaPlan(int caja)
{
    QLineEdit* t = txtCampos[static_cast<std::size_t>(caja)];
    LectorCampos l = LectorCampos::compartido();
    if (!internacion::busca(internacion::tabla("norq.TPlanes", "ID_TPlanes", "Descripcion", "", "Planes", 5000),
                            t->text(), l, QStringLiteral("No se pudo buscar el plan"))) {
        t->setFocus();
        return false;
    }
    // Code before description, as for the insurer: for box 4, setText can fire
    // txtCampos_Change(4), which clears lblDatos[4].
    t->setText(l.fncValorCampo(QStringLiteral("ID_TPlanes")));
    lblDatos[static_cast<std::size_t>(caja)]->setText(l.fncValorCampo(QStringLiteral("Descripcion")));
    return true;
}

void frmEmiteInt::cmdBusPlan_Click()
{
    actual();
    // Only a plan that was found moves the focus on to the last-plan box.
    if (buscaPlan(7))
        txtCampos[4]->setFocus();
}

void frmEmiteInt::cmdBusPlanHasta_Click()
{
    actual();
    buscaPlan(4);
}

void frmEmiteInt::cmdSalir_Click(int index)
{
    actual();
    if (index != 0)
        return; // "&Emitir": no listing is defined for it
    close();
}

void frmEmiteInt::txtCampos_Change(int index)
{
    actual();
    if (index == 2 || index == 4)
        lblDatos[static_cast<std::size_t>(index)]->clear();
    // Boxes 8 and 9 take the date mask from the input helper; box 7 changes nothing else.
}

} // namespace q
