// frmAutInt: the controls, registered for the binding in the order of the window's control
// collection (the entry boxes, then the labels, then the other bound controls).
#include "internment/frmAutInt.h"

#include "binding/Controles.h"
#include "orders/Aspecto.h"
#include "remote/MarcoAdjuntos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace q {

namespace {

// Boxes 0 to 41; the indices without a box stay null in txtCampos.
constexpr int kCampos = 42;

// A box's binding tag, tooltip and maximum length; a length of 0 sets no limit of its own.
struct Caja {
    const char* tag; // nullptr: no such box
    const char* tooltip;
    int largo;
};

// txtCampos by index.
const Caja kCajas[kCampos] = {
    {"Consumo;.Cod_MedEfec", "Médico Solicitante", 15},
    {"Consumo;.Cod_MedPres", "Médico Receptor", 15},
    {"", "Obra Social del Beneficiario", 15},
    {"Consumo;.Nro_Documento", "Ingrese Nro de Afiliado o Nro de Documento", 16},
    {"Consumo;.Cod_Practica", "Código de Práctica", 15},
    {"Consumo;.Diagno", "Diagnóstico", 50},
    {"Consumo;.NroHab", "Nro de Havitación", 0},
    {"Consumo;.Cod_Plan", "Plan del Beneficiario", 15},
    {"Consumo;.Fecha_Desde", "Fecha de Ingreso a la Institución", 10},
    {"Consumo;.Tipo_Documento", "", 0},
    {"Consumo;.TipoInterna", "Tipo de Internación", 15},
    {"Consumo;.ID_TDiagnostico", "Diagnóstico Clínico", 15},
    {"Consumo;.Piso", "Lugar de Internación", 15},
    {"Consumo;.Observa", "", 255},
    {"Consumo;.Fecha_Autoriza", "", 0},
    {"consumo;.estado", "", 0},
    {"Consumo;.Nro_Orden", "", 0},
    {"consumo;.Clase", "Cod Operador Auditor", 6},
    {"consumo;.NivelAudi", "Nivel de auditoria que requiere esta practica", 6},
    {"consumo;.Cod_Sucursal", "Nro de Sucursal", 6},
    {"Consumo;.Cantidad", "", 0},
    {"Consumo;.NroHoja", "", 0},
    {"Consumo;.Dias", "", 0},
    {"TNomen;.CodNum", "", 0},
    {"con;.edad", "", 0},
    {"Consumo;.Cod_ObraSocial", "Obra Social del Beneficiario", 0},
    {"TTipoInt;.OMS", "", 0},
    {"Consumo;.Cod_Agencia", "", 0},
    {"Consumo;.Coseguro", "Tramo o Coseguro que requiere esta practica", 0},
    {nullptr, nullptr, 0},
    {nullptr, nullptr, 0},
    {nullptr, nullptr, 0},
    {nullptr, nullptr, 0},
    {nullptr, nullptr, 0},
    {nullptr, nullptr, 0},
    {"", "Nro de Sucursal", 6},
    {nullptr, nullptr, 0},
    {nullptr, nullptr, 0},
    {nullptr, nullptr, 0},
    {"json;.CodPracOb", "", 0},
    {nullptr, nullptr, 0},
    {"consumo;.CoseguroACobrar", "Tramo o Coseguro que requiere esta practica", 0},
};

// Tags of lblDatos by index.
const char* const kTagsEtiquetas[13] = {"RRIntDet;.ApeProf", "", "", "", "", "", "", "", "", "con;.Credencial",
                                        "con;.Medico", "", "con;Discapacidad"};

} // namespace

// Every entry box is created hidden; only those that muestra places are shown. The hidden ones
// keep their tags, so the binding still reads and writes them as order fields. Geometry is given
// in twips throughout.
void frmAutInt::creaControles()
{
    lblTitulo = new QLabel(QStringLiteral("Solicitud de  Autorización - Internación"), this);
    // Left of the insurer's logo (from 8160), which would cover its end.
    lblTitulo->setGeometry(twips(120, 60, 7980, 450));
    lblTitulo->setAlignment(Qt::AlignCenter);
    QFont grande = lblTitulo->font();
    grande.setItalic(true);
    grande.setPointSize(18);
    lblTitulo->setFont(grande);

    // Nulls first, so each box keeps its index whether or not one exists before it.
    txtCampos.assign(kCampos, nullptr);
    for (int i = 0; i < kCampos; ++i) {
        // Only a null tag leaves no box; an empty tag, as for boxes 2 and 35, still makes one.
        if (!kCajas[i].tag)
            continue;
        auto* t = new QLineEdit(this);
        // One name for the array, as the order writer finds its boxes: name and index.
        t->setObjectName(QStringLiteral("txtCampos"));
        fijaTag(t, QString::fromUtf8(kCajas[i].tag));
        t->setToolTip(QString::fromUtf8(kCajas[i].tooltip));
        // A length of 0 leaves QLineEdit's default limit.
        if (kCajas[i].largo > 0)
            t->setMaxLength(kCajas[i].largo);
        t->setVisible(false);
        txtCampos[static_cast<std::size_t>(i)] = t;
    }
    // All 13 labels are made, including those with an empty tag, because code elsewhere indexes
    // all of them.
    lblDatos.assign(13, nullptr);
    for (int i = 0; i < 13; ++i) {
        auto* l = new QLabel(this);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setStyleSheet(QStringLiteral("color: #000080;"));
        // Latin-1 is enough here, since these tags carry no accented letters.
        fijaTag(l, QString::fromLatin1(kTagsEtiquetas[i]));
        lblDatos[static_cast<std::size_t>(i)] = l;
    }
    txtoperador = new QLineEdit(this);
    txtoperador->setObjectName(QStringLiteral("txtoperador"));
    fijaTag(txtoperador, QStringLiteral("consumo;.nro_operador"));
    txtCpoFecha = new QLineEdit(this);
    txtCpoFecha->setMaxLength(10);
    txtCpoFecha->setAlignment(Qt::AlignRight);
    fijaTag(txtCpoFecha, QStringLiteral("consumo;.Fecha_proceso"));
    txtNroIngreso = new QLineEdit(this);
    txtNroIngreso->setToolTip(QStringLiteral("nro institucion"));
    fijaTag(txtNroIngreso, QStringLiteral("consumo;.MInstituciones_ID"));
    // These three hidden boxes carry values the handlers write from the session operator and the
    // server date.
    for (QLineEdit* t : {txtoperador, txtCpoFecha, txtNroIngreso})
        t->setVisible(false);

    // Header: insurer, beneficiary, plan, admission date and urgency.
    titulo(this, QStringLiteral("Ob. Social"), twips(120, 660, 1100, 255));
    CboOS = new QComboBox(this);
    CboOS->setObjectName(QStringLiteral("CboOS"));
    CboOS->setGeometry(twips(1260, 600, 4200, 315));
    CboOS->setToolTip(QStringLiteral("Obra Social del Beneficiario"));
    // The insurer's description stays hidden, but autoriza still requires it to be filled.
    lblDatos[2]->setVisible(false);
    QFont rojo = lblDatos[2]->font();
    rojo.setBold(true);
    rojo.setPointSize(12);
    lblDatos[2]->setFont(rojo);
    lblDatos[2]->setStyleSheet(QStringLiteral("color: #800000;"));
    PicObSoc = new QLabel(this);
    PicObSoc->setGeometry(twips(8160, 60, 1860, 825));
    PicObSoc->setScaledContents(true);

    // A caption is drawn only when rotulo is given, and a label is placed only when lbl is 0 or
    // more. Labels need no setVisible, because as children of the window they show with it unless
    // hidden.
    auto muestra = [this](int i, const QString& rotulo, QRect caption, QRect caja, QRect etiqueta, int lbl) {
        if (!rotulo.isEmpty())
            titulo(this, rotulo, caption);
        txtCampos[static_cast<std::size_t>(i)]->setGeometry(caja);
        txtCampos[static_cast<std::size_t>(i)]->setVisible(true);
        if (lbl >= 0)
            lblDatos[static_cast<std::size_t>(lbl)]->setGeometry(etiqueta);
    };
    muestra(3, QStringLiteral("Beneficiario"), twips(120, 1050, 1100, 255), twips(1260, 1000, 1500, 315),
            twips(3120, 1000, 4500, 315), 3);
    cmdBusBenef = lupa(this, {}, twips(2790, 1015, 300, 285));
    titulo(this, QStringLiteral("Edad"), twips(7700, 1050, 500, 255));
    // The age box is read-only and frameless: it displays what the beneficiary look-up writes.
    txtCampos[24]->setGeometry(twips(8220, 1000, 600, 315));
    txtCampos[24]->setVisible(true);
    txtCampos[24]->setEnabled(false);
    txtCampos[24]->setFrame(false);
    // The credential label stays hidden, but its tag still binds it.
    lblDatos[9]->setVisible(false);
    cmdAlerta = new QPushButton(QStringLiteral("!"), this);
    cmdAlerta->setGeometry(twips(8900, 980, 400, 360));
    cmdAlerta->setVisible(false);

    muestra(7, QStringLiteral("Plan"), twips(120, 1440, 1100, 255), twips(1260, 1390, 1000, 315),
            twips(2610, 1390, 2400, 315), 7);
    cmdBusPlan = lupa(this, {}, twips(2280, 1405, 300, 285));
    titulo(this, QStringLiteral("Médico Flia"), twips(5100, 1440, 1100, 255));
    lblDatos[10]->setGeometry(twips(6240, 1390, 2600, 315));
    lblDatos[12]->setGeometry(twips(8880, 1390, 1140, 315));
    lblDatos[12]->setAlignment(Qt::AlignCenter);
    // A full-width red strip under the plan row for the eligibility notice; controlaBeneficiario
    // shows or hides it.
    lblDatos[11]->setGeometry(twips(120, 1740, 9900, 255));
    lblDatos[11]->setFrameShape(QFrame::NoFrame);
    lblDatos[11]->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblDatos[11]->setVisible(false);

    muestra(8, QStringLiteral("Fec.Ingreso"), twips(120, 2100, 1100, 255), twips(1260, 2050, 1300, 315), {}, -1);
    auto* marco = new QGroupBox(this);
    marco->setGeometry(twips(2700, 1960, 3000, 460));
    // Index 0 is left null so the buttons keep the indices 1 and 2 that OptUrg_Click receives.
    OptUrg.assign(3, nullptr);
    OptUrg[1] = new QRadioButton(QStringLiteral("Programada"), marco);
    OptUrg[1]->setGeometry(twips(120, 120, 1400, 255));
    OptUrg[2] = new QRadioButton(QStringLiteral("Urgencia"), marco);
    OptUrg[2]->setGeometry(twips(1560, 120, 1300, 255));
    OptUrg[2]->setChecked(true);
    // Both buttons share one tag; the binding tells them apart by the indices they are registered
    // with below.
    for (int i : {1, 2})
        fijaTag(OptUrg[static_cast<std::size_t>(i)], QStringLiteral("Consumo;.TipoConsumo"));

    // Physicians, practice, type, diagnoses, place and observations.
    muestra(0, QStringLiteral("Med.Solic."), twips(120, 2580, 1100, 255), twips(1260, 2530, 1000, 315),
            twips(2610, 2530, 2400, 315), 0);
    cmdBusMatEf = lupa(this, {}, twips(2280, 2545, 300, 285));
    muestra(1, QStringLiteral("Med. Recep."), twips(5100, 2580, 1100, 255), twips(6240, 2530, 1000, 315),
            twips(7590, 2530, 2430, 315), 1);
    cmdBusMatPre = lupa(this, {}, twips(7260, 2545, 300, 285));
    muestra(4, QStringLiteral("Práctica"), twips(120, 2960, 1100, 255), twips(1260, 2910, 1000, 315),
            twips(2610, 2910, 2400, 315), 4);
    cmdBusPractica = lupa(this, {}, twips(2280, 2925, 300, 285));
    // The type box 10 shows its name in label 5.
    muestra(10, QStringLiteral("Tipo Int."), twips(5100, 2960, 1100, 255), twips(6240, 2910, 1000, 315),
            twips(7590, 2910, 2430, 315), 5);
    cmdBusTipoInt = lupa(this, {}, twips(7260, 2925, 300, 285));
    // The clinical diagnosis box 11 shows its name in label 6, the label autoriza checks when the
    // type requires a diagnosis.
    muestra(11, QStringLiteral("Diag. Clinico"), twips(120, 3340, 1100, 255), twips(1260, 3290, 1000, 315),
            twips(2610, 3290, 2400, 315), 6);
    cmdBusDiag = lupa(this, {}, twips(2280, 3305, 300, 285));
    muestra(5, QStringLiteral("Diagnóstico"), twips(5100, 3340, 1100, 255), twips(6240, 3290, 3780, 315), {}, -1);
    muestra(12, QStringLiteral("Internado en"), twips(120, 3720, 1100, 255), twips(1260, 3670, 1000, 315),
            twips(2610, 3670, 2400, 315), 8);
    cmdBusPiso = lupa(this, {}, twips(2280, 3685, 300, 285));
    muestra(13, QStringLiteral("Observaciones"), twips(120, 4100, 1100, 255), twips(1260, 4050, 8760, 600), {},
            -1);

    // Hidden until a stored order carries an auditor's message; prdLimpiaSolicitud hides it again.
    lbltitMensaje = titulo(this, QStringLiteral("Mensaje del Auditor"), twips(5100, 3720, 1900, 255));
    lbltitMensaje->setVisible(false);
    lblMensaje = new QLabel(this);
    lblMensaje->setGeometry(twips(7000, 3670, 3020, 315));
    lblMensaje->setFrameShape(QFrame::Box);
    lblMensaje->setWordWrap(true);
    lblMensaje->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    lblMensaje->setToolTip(QStringLiteral("Mensaje que envia el Auditor"));
    lblMensaje->setVisible(false);
    fijaTag(lblMensaje, QStringLiteral("con;MensajeAuditor"));

    cmdAutoriza = new QPushButton(QStringLiteral("&Autoriza"), this);
    cmdAutoriza->setGeometry(twips(6900, 4800, 1500, 450));
    cmdAutoriza->setToolTip(QStringLiteral("Incorpora la Autorización"));
    auto* sale = new QPushButton(QStringLiteral("&Salir"), this);
    sale->setGeometry(twips(8520, 4800, 1500, 450));
    sale->setToolTip(QStringLiteral("Sale del Formulario"));
    sale->setFocusPolicy(Qt::NoFocus); // leaving a box for it runs no validation
    // The array holds a single button at index 0, which cmdSalir_Click receives.
    cmdSalir = {sale};

    // Below the short height: shown only when the insurer admits attachments.
    marcoAdjuntos = new MarcoAdjuntos(this);
    marcoAdjuntos->setTitle(QStringLiteral("Adjuntos:"));
    marcoAdjuntos->setGeometry(twips(120, 5400, 9900, 1300));

    Controles& c = Controles::de(this);
    // Null boxes are skipped, and each registered box keeps its array index.
    for (std::size_t i = 0; i < txtCampos.size(); ++i)
        if (txtCampos[i])
            c.agregar(txtCampos[i], static_cast<int>(i));
    c.agregarArreglo(lblDatos);
    c.agregar(txtoperador);
    c.agregar(txtCpoFecha);
    c.agregar(txtNroIngreso);
    // Registered under indices 1 and 2, the same as in OptUrg.
    c.agregar(OptUrg[1], 1);
    c.agregar(OptUrg[2], 2);
    c.agregar(lblMensaje);
    c.agregar(CboOS);
    // Tab goes down the window as the operator fills it, row by row.
    ordenTab({CboOS, txtCampos[3], cmdAlerta, txtCampos[7], txtCampos[8], OptUrg[1], OptUrg[2], txtCampos[0],
              txtCampos[1], txtCampos[4], txtCampos[10], txtCampos[11], txtCampos[5], txtCampos[12], txtCampos[13],
              cmdAutoriza, marcoAdjuntos});
}

} // namespace q
