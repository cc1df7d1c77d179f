// frmAutPrac: the controls, by concern, registered for the binding in the order of the window's
// control collection (the entry fields first, then the labels, then the other bound boxes).
#include "ambulatory/frmAutPrac.h"

#include "binding/Controles.h"
#include "orders/Aspecto.h"
#include "platform/desktop/Colour.h"
#include "platform/desktop/Marco.h"
#include "remote/MarcoAdjuntos.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTimer>

namespace q {

namespace {

// This is the number of entry boxes and of entries in kTags. Index 43, the last one, is the hidden
// box for the monthly-maximum flag.
constexpr int kCampos = 44;

// Tags of txtCampos by index (empty: not bound).
const char* const kTags[kCampos] = {
    "Consumo;.Cod_MedEfec", "Consumo;.Cod_MedPres", "", "Consumo;.Nro_Documento", "Consumo;Json;.Cod_Practica",
    "Consumo;Json;.Cantidad", "Consumo;.Nro_Orden", "consumo;.Fecha_Autoriza", "Consumo;.Tipo_Documento",
    "con;.Apellidos", "con;.Nombre_RSocial", "consumo;.Cod_Plan", "TNomen;.Cod_Practi", "con;.NroAfil",
    "consumo;.estado", "con;.edad", "consumo;.Coseguro", "TNomen;.Cod_Segmento", "consumo;.Observa",
    "consumo;.NivelAudi", "con;.CantXCos", "con;.NroGrupo", "con;.Cant_Grupo", "consumo;.ImporteOrig",
    "con;.Cosorig", "con;.SinCoseguro", "consumo;.Cod_Sucursal", "consumo;.Clase", "consumo;.MInstituciones_ID",
    "con;.MBeneficiarios_ID", "Consumo;.TipoConsumo", "", "Consumo;.Cod_ObraSocial", "con;.PlanColFarm",
    "Consumo;.ID_TDiagnostico", "", "consumo;.Cod_Agencia", "TNomen;.CodSegAutOL", "con;.CosPosTope",
    "json;.CodPracOb", "Consumo;.Diagno", "consumo;.CoseguroACobrar", "consumo;.motivo", "Consumo;.SuperaCtlMax"};

// Tags of lblDatos by index (null: no such label).
const char* const kTagsEtiquetas[35] = {
    "con;.Efector", "", "con;.ObraSoc", "con;.Beneficiario", "con;.Practica", "con;.DesPlan", "con;.Medico", "con;.Matricula",
    "con;.Medico", "con;.Discapacidad", "con;.Credencial", "", "con;.Matricula", nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "busdiagnostico;.Diagnostico"};

// This makes a sunken panel used to show read-only looked-up values. The constructor creates these
// with an empty rectangle, and the layout methods place them later.
QLabel* dato(QWidget* padre, QRect r)
{
    auto* l = new QLabel(padre);
    l->setGeometry(r);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// A shown entry field at `r`.
void muestra(QLineEdit* t, QRect r, int largo, const QString& tooltip)
{
    // A length of 0 leaves the box's maximum length unchanged, as for the age box.
    t->setGeometry(r);
    if (largo > 0)
        t->setMaxLength(largo);
    t->setToolTip(tooltip);
}

} // namespace

// This moves already-created boxes and labels into the header frame. It therefore has to run after
// the constructor's creation loops. Each label index listed here, 0 to 12, has a non-null slot.
void frmAutPrac::creaCabecera()
{
    FraCabe = new QGroupBox(this);
    FraCabe->setGeometry(twips(60, 600, 11520, 2250));
    // The header's fields live in the frame, so disabling it locks them together.
    for (int i : {0, 1, 2, 3, 8, 10, 11, 13, 15, 29, 32, 33, 35})
        txtCampos[static_cast<std::size_t>(i)]->setParent(FraCabe);
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12})
        lblDatos[static_cast<std::size_t>(i)]->setParent(FraCabe);
    titulo(FraCabe, QStringLiteral("Ob. Social"), twips(120, 240, 1000, 255));
    CboOS = new QComboBox(FraCabe);
    CboOS->setObjectName(QStringLiteral("CboOS"));
    CboOS->setGeometry(twips(1200, 180, 4200, 315));
    CboOS->setToolTip(QStringLiteral("Obra Social del Beneficiario"));
    // The insurer's description, shown to the right of the combo.
    lblDatos[2]->setGeometry(twips(5460, 180, 3880, 315));
    lblfoto = new QLabel(FraCabe);
    lblfoto->setGeometry(twips(9420, 120, 2040, 915));
    lblfoto->setStyleSheet(QStringLiteral("background: white; border: 1px solid black;"));
    // The logo sits inside lblfoto's bordered white box, inset by 45 on every side: 9420+45=9465,
    // and 2040-2×45=1950 wide.
    PicObSoc = new QLabel(FraCabe);
    PicObSoc->setGeometry(twips(9465, 165, 1950, 825));
    PicObSoc->setScaledContents(true);

    titulo(FraCabe, QStringLiteral("Beneficiario"), twips(120, 640, 1000, 255));
    muestra(txtCampos[3], twips(1200, 600, 1800, 315), 16, QStringLiteral("Ingrese Nro.Afiliado o Nro de Documento"));
    cmdBusBenef = lupa(FraCabe, QStringLiteral("Busca Beneficiario"), twips(3010, 615, 300, 285));
    lblDatos[3]->setGeometry(twips(3360, 600, 4300, 315));
    titulo(FraCabe, QStringLiteral("Edad"), twips(7740, 640, 500, 255));
    muestra(txtCampos[15], twips(8280, 600, 700, 315), 0, {});
    // The age is shown only; fncSuperaEdad reads it when a practice is found.
    txtCampos[15]->setReadOnly(true);
    txtCampos[15]->setAlignment(Qt::AlignCenter);
    QFont negrita = txtCampos[15]->font();
    negrita.setBold(true);
    txtCampos[15]->setFont(negrita);

    titulo(FraCabe, QStringLiteral("Plan"), twips(120, 1010, 1000, 255));
    lblDatos[5]->setGeometry(twips(1200, 980, 2100, 285));
    titulo(FraCabe, QStringLiteral("Médico Flia"), twips(3360, 1010, 1100, 255));
    lblDatos[6]->setGeometry(twips(4500, 980, 2800, 285));
    lblDatos[7]->setGeometry(twips(7340, 980, 900, 285));
    lblDatos[12]->setGeometry(twips(8280, 980, 1080, 285));
    // This is a frameless red line across the whole header, below the plan row.
    lblDatos[11]->setGeometry(twips(120, 1310, 9240, 255));
    lblDatos[11]->setFrameShape(QFrame::NoFrame);
    lblDatos[11]->setStyleSheet(QStringLiteral("color: red;"));
    cmdAlerta = new QPushButton(QStringLiteral("!"), FraCabe);
    cmdAlerta->setGeometry(twips(9420, 1100, 400, 400));
    // The alert button starts hidden but is still in the tab order set by the constructor.
    cmdAlerta->setVisible(false);

    titulo(FraCabe, QStringLiteral("Efector"), twips(120, 1620, 1000, 255));
    muestra(txtCampos[0], twips(1200, 1580, 1200, 315), 15, QStringLiteral("Matricula Médico Efector"));
    cmdBusMatEf = lupa(FraCabe, QStringLiteral("Busca Médico Efector"), twips(2410, 1595, 300, 285));
    lblDatos[0]->setGeometry(twips(2760, 1580, 3000, 315));
    titulo(FraCabe, QStringLiteral("Prescriptor"), twips(5860, 1620, 1100, 255));
    muestra(txtCampos[1], twips(6960, 1580, 1200, 315), 15, QStringLiteral("Matricula Médico Prescriptor"));
    cmdBusMatPre = lupa(FraCabe, QStringLiteral("Busca Médico Prescriptor"), twips(8170, 1595, 300, 285));
    lblDatos[1]->setGeometry(twips(8520, 1580, 2900, 315));

    txtCampos[35]->setToolTip(QStringLiteral("Controla deuda"));
}

// The practice, quantity and diagnosis entries sit on the window itself, not in FraCabe. They
// therefore stay usable when modifying a line disables the header.
void frmAutPrac::creaEntradaPractica()
{
    titulo(this, QStringLiteral("Práctica"), twips(120, 2960, 1000, 255));
    muestra(txtCampos[4], twips(1200, 2920, 1300, 315), 15, QStringLiteral("Ingrese Código Práctica o Parte de la Descripción"));
    cmdBusPractica = lupa(this, QStringLiteral("Busca Práctica"), twips(2510, 2935, 300, 285));
    lblDatos[4]->setGeometry(twips(2860, 2920, 5200, 315));
    titulo(this, QStringLiteral("Cantidad"), twips(8160, 2960, 900, 255));
    // As many digits as the line's quantity column (a 16-bit integer) always holds.
    muestra(txtCampos[5], twips(9100, 2920, 600, 315), 4, QStringLiteral("La cantidad no debe superar a 5"));

    titulo(this, QStringLiteral("Diag."), twips(120, 3340, 1000, 255));
    muestra(txtCampos[34], twips(1200, 3300, 1300, 315), 15, QStringLiteral("Diagnóstico Clínico"));
    cmdBusDiag = lupa(this, QStringLiteral("Busca Diagnóstico"), twips(2510, 3315, 300, 285));
    lblDatos[34]->setGeometry(twips(2860, 3300, 3400, 315));
    titulo(this, QStringLiteral("Diagnóstico"), twips(6340, 3340, 1100, 255));
    muestra(txtCampos[40], twips(7480, 3300, 2220, 315), 50, QStringLiteral("Diagnóstico"));

    auto* ingresa = new QPushButton(QStringLiteral("&Ingresa"), this);
    ingresa->setGeometry(twips(9900, 2900, 1680, 345));
    ingresa->setToolTip(QStringLiteral("Ingresa Datos a la Grilla"));
    auto* elimina = new QPushButton(QStringLiteral("Elimina"), this);
    elimina->setGeometry(twips(9900, 3280, 1680, 345));
    elimina->setToolTip(QStringLiteral("Elimina Datos de la Grilla"));
    elimina->setEnabled(false);
    // Index 0 is Ingresa, renamed Modifica when a row is clicked; index 1 is Elimina, which
    // cmdControl_Click handles separately. Elimina stays disabled until a row is clicked.
    cmdControl = {ingresa, elimina};

    ltwAutorizacion = new ListView(this);
    ltwAutorizacion->setObjectName(QStringLiteral("ltwAutorizacion"));
    // No columns are created here; armaGrilla adds them when the first insurer is chosen, because
    // the selection checks for a column count of 0.
    ltwAutorizacion->setView(ListView::lvwReport);
    // Shorter than 2600, and the band below raised by 450: the window's height counts its title
    // bar, and the bottom buttons would stand below its inside.
    ltwAutorizacion->setGeometry(twips(60, 3720, 11520, 2150));
}

void frmAutPrac::creaTotales()
{
    LblCoseguro = new QLabel(this);
    // The totals band starts at 5950, just below the grid, which ends at 3720+2150=5870.
    LblCoseguro->setGeometry(twips(120, 5950, 4600, 315));
    QFont negrita = LblCoseguro->font();
    negrita.setBold(true);
    LblCoseguro->setFont(negrita);
    txtCoseguro = new QLineEdit(this);
    txtCoseguro->setGeometry(twips(4800, 5950, 1400, 315));
    txtCoseguro->setFrame(false);
    txtCoseguro->setFont(negrita);
    txtCoseguro->setToolTip(QStringLiteral("Coseguro por Prácticas"));
    txtCoseguro->setReadOnly(true);
    lbltitMensaje = titulo(this, QStringLiteral("Mensaje del Auditor"), twips(120, 6350, 2000, 255));
    // The auditor's title and message stay hidden until there is a message to show.
    lbltitMensaje->setVisible(false);
    lblMensaje = dato(this, twips(2160, 6330, 4040, 600));
    lblMensaje->setWordWrap(true);
    lblMensaje->setToolTip(QStringLiteral("Mensaje que envia el Auditor"));
    lblMensaje->setVisible(false);

    marcoAdjuntos = new MarcoAdjuntos(this);
    marcoAdjuntos->setGeometry(twips(6300, 5910, 3600, 1560));

    cmdAutoriza = new QPushButton(QStringLiteral("&Autoriza"), this);
    cmdAutoriza->setGeometry(twips(9960, 5910, 1620, 480));
    cmdAutoriza->setToolTip(QStringLiteral("INcorpora las Autorizaciones "));
    auto* cancela = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancela->setGeometry(twips(9960, 6450, 1620, 480));
    cancela->setToolTip(QStringLiteral("Limpia el Formulario"));
    auto* sale = new QPushButton(QStringLiteral("&Salir"), this);
    sale->setGeometry(twips(9960, 6990, 1620, 480));
    sale->setToolTip(QStringLiteral("Sale del Formulario"));
    // Salir is stored at index 0 and Cancelar at index 1, the reverse of their order on screen.
    cmdSalir = {sale, cancela};
}

frmAutPrac::frmAutPrac(QWidget* parent) : VentanaSolicitud(parent)
{
    setWindowTitle(QStringLiteral("Ambulatorias"));
    // The window gets no control box; it is closed through its own Salir button.
    setWindowFlags(desktop::sinCajaDeControl);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(234, 230, 213));
    setPalette(fondo);
    fijaTag(this, QStringLiteral("Consumo;0"));

    lblTitulo = new QLabel(QStringLiteral("Solicitud  Autorización de Prácticas Ambulatorias"), this);
    lblTitulo->setGeometry(twips(60, 120, 11520, 420));
    lblTitulo->setAlignment(Qt::AlignCenter);
    QFont grande = lblTitulo->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 4);
    lblTitulo->setFont(grande);

    // Each box takes its binding tag from kTags; an empty tag leaves the box unbound.
    txtCampos.resize(kCampos);
    for (int i = 0; i < kCampos; ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtCampos_%1").arg(i));
        fijaTag(t, QString::fromLatin1(kTags[i]));
        txtCampos[static_cast<std::size_t>(i)] = t;
    }
    // There are 35 label slots, and only indices 0 to 12 and 34 get a label. Code that reads
    // lblDatos by index must never use the null slots 13 to 33.
    lblDatos.assign(35, nullptr);
    for (int i = 0; i < 35; ++i) {
        if (!kTagsEtiquetas[i])
            continue;
        QLabel* l = dato(this, {});
        fijaTag(l, QString::fromLatin1(kTagsEtiquetas[i]));
        lblDatos[static_cast<std::size_t>(i)] = l;
    }
    txtoperador = new QLineEdit(this);
    txtoperador->setObjectName(QStringLiteral("txtoperador"));
    txtoperador->setVisible(false);
    fijaTag(txtoperador, QStringLiteral("consumo;.nro_operador"));
    txtCpoFecha = new QLineEdit(this);
    txtCpoFecha->setVisible(false);
    fijaTag(txtCpoFecha, QStringLiteral("consumo;.Fecha_proceso"));

    // These run after the creation loops, since they reparent and place the boxes and labels made
    // above.
    creaCabecera();
    creaEntradaPractica();
    creaTotales();
    // Only these fields are the operator's; the others carry values between the steps.
    const QSet<int> mostrados = {0, 1, 3, 4, 5, 15, 34, 40};
    for (int i = 0; i < kCampos; ++i)
        txtCampos[static_cast<std::size_t>(i)]->setVisible(mostrados.contains(i));
    // These labels keep their tags and receive bound values, but are never shown.
    for (int i : {8, 9, 10})
        lblDatos[static_cast<std::size_t>(i)]->setVisible(false);
    // These tags are set here because both labels are only created by creaTotales.
    fijaTag(LblCoseguro, QStringLiteral("con;.Tramos"));
    fijaTag(lblMensaje, QStringLiteral("con;MensajeAuditor"));

    // Registration follows the order of the control collection. Labels are added with their own
    // index, so null slots leave gaps instead of shifting the later labels.
    Controles& c = Controles::de(this);
    c.agregarArreglo(txtCampos);
    for (std::size_t i = 0; i < lblDatos.size(); ++i)
        if (lblDatos[i])
            c.agregar(lblDatos[i], static_cast<int>(i));
    c.agregar(txtoperador);
    c.agregar(txtCpoFecha);
    c.agregar(txtCoseguro);
    c.agregar(LblCoseguro);
    c.agregar(lblMensaje);
    c.agregar(CboOS);

    // Tab goes down the window as the operator fills it; the age is only shown.
    txtCampos[15]->setFocusPolicy(Qt::NoFocus);
    // The co-payment total is filled only by the code, so Tab never stops on it.
    txtCoseguro->setFocusPolicy(Qt::NoFocus);
    ordenTab({CboOS, txtCampos[3], cmdAlerta, txtCampos[0], txtCampos[1], txtCampos[4], txtCampos[5], txtCampos[34],
              txtCampos[40], cmdControl[0], cmdControl[1], ltwAutorizacion, marcoAdjuntos, cmdAutoriza});

    // A 10 ms single-shot timer; it is created here and fires only when something starts it.
    Timer = new QTimer(this);
    Timer->setInterval(10);
    Timer->setSingleShot(true);
    conectaCampos();
    // The window's size is 11700 by 8000, which holds the bottom button, since Salir ends at
    // 6990+480=7470.
    desktop::dimensionaMarco(this, 11700, 8000);
}

} // namespace q
