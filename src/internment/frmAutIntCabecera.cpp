// frmAutInt: the insurer choice and the look-ups of the request's codes.
#include "internment/frmAutInt.h"

#include "ambulatory/Medicos.h"
#include "binding/Campos.h"
#include "internment/Busca.h"
#include "platform/vb/Conversion.h"
#include "remote/MarcoAdjuntos.h"
#include "search/Busqueda.h"
#include "search/Busquedas.h"
#include "search/Protocolo.h"
#include "search/Texto.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "startup/mmain00.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace q {

namespace {

// Keeps only the date: the time of day is dropped, and day and month are zero-padded to two
// digits, so every stored or compared date text has the same ten-character shape.
QString textoFecha(const QDateTime& d) { return d.date().toString(QStringLiteral("dd/MM/yyyy")); }

// A bit column comes in a look-up result as "True" or "False"; its box holds the 1 or 0 that the
// box's readers compare with.
QString bitEnCaja(const QString& valor)
{
    // Trimmed and compared without case, so " TRUE " and "true" both become 1.
    const QString t = valor.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("1");
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    // Any other text, such as a 1 or 0 already stored or an empty value, passes through trimmed
    // and otherwise unchanged.
    return t;
}

// Looks up what the box holds. On a hit the box is rewritten with the found registration and the
// label with the surname; on a miss neither is touched, and each caller decides where the focus
// goes.
bool buscaMedico(QLineEdit* caja, QLabel* etiqueta)
{
    const std::optional<Medico> m = fncBuscaMedico(caja->text());
    if (!m)
        return false;
    caja->setText(m->Matricula);
    etiqueta->setText(m->Apellidos);
    return true;
}

} // namespace

// Clears everything first, then sets the defaults, and only then runs the insurer selection, which
// fills the insurer's own boxes.
void frmAutInt::CboOS_Click()
{
    Estado& e = estado();
    // A new insurer starts a new request: nothing picked for the previous one may follow it.
    marcoAdjuntos->vacia();
    // The unused indices of txtCampos are null and must be skipped.
    for (QLineEdit* t : txtCampos)
        if (t)
            t->clear();
    // Nor what the previous beneficiary showed beside no box: plan, family doctor, the credential's
    // notice, the alert.
    for (QLabel* l : lblDatos)
        l->clear();
    lblDatos[11]->setVisible(false);
    cmdAlerta->setVisible(false);
    TextoAlerta.clear();
    MensajeCobertura.clear();
    documentoBuscado_.clear();
    // Box 2 gets the item's code before the selection runs. With no item chosen (index -1) it
    // stays empty, and autoriza then asks for an insurer.
    txtCampos[2]->setText(CboOS->currentIndex() < 0 ? QString() : CboOS->currentData().toString());
    // Back to "Urgencia", the option creaControles checks, which also resets the accepted
    // admission window.
    OptUrg_Click(2);
    txtCampos[8]->setText(textoFecha(e.gFechaServidor));
    prdSeleccionaObraSocial();
}

// Empties the insurer code, internal number and debt-control boxes, the description and the logo.
// autoriza needs both box 2 and lblDatos[2] filled, so an emptied insurer stops the submission.
// Only quitaSeleccion also drops the combo's item and takes the focus there.
void frmAutInt::sinObraSocial(bool quitaSeleccion)
{
    if (quitaSeleccion)
        CboOS->setCurrentIndex(-1);
    for (int i : {2, 25, 35})
        txtCampos[static_cast<std::size_t>(i)]->clear();
    lblDatos[2]->clear();
    PicObSoc->clear();
    if (quitaSeleccion)
        CboOS->setFocus();
}

void frmAutInt::prdSeleccionaObraSocial()
{
    Estado& e = estado();
    // Set before the shared selection logic runs, which fills obraSocial_ for this window.
    e.gFormActual = this;
    const std::optional<int> codigo =
        CboOS->currentIndex() < 0 ? std::nullopt : std::optional<int>(CboOS->currentData().toInt());
    const ResultadoEleccion r = q::prdSeleccionaObraSocial(codigo, politica::frmAutInt(), obraSocial_);
    // Publishes obraSocial_ to the program-wide variables before anything below reads them.
    instalaObraSocial();
    // Taken after the selection, so the beneficiary look-up and eligibility check get the server
    // date as it now stands.
    fechaServidorTxt_ = textoFecha(e.gFechaServidor);
    switch (r) {
    case ResultadoEleccion::SinSeleccion:
        CboOS->setFocus();
        return;
    case ResultadoEleccion::NoEncontrada:
        sinObraSocial(false);
        // Here the height comes from the program-wide gAdmiteAdj, not from obraSocial_.
        fijaAlto(e.gAdmiteAdj == 1 ? kAltoAdjuntos : kAltoCorto);
        return;
    case ResultadoEleccion::SinInternacion:
        // The item stays shown; the submission asks for an insurer.
        sinObraSocial(false);
        return;
    case ResultadoEleccion::SinConexion:
    case ResultadoEleccion::NoPermitida:
        // A failed connection or a refused insurer drops the item, so the operator must choose
        // again.
        sinObraSocial(true);
        return;
    case ResultadoEleccion::Elegida:
        break;
    }
    const ObraSocialActual& os = obraSocial_;
    const Operador& op = e.OperadorSesion;
    // Only an Elegida outcome reaches here: the chosen insurer's data and the session operator's
    // fill the hidden boxes the order is stored from.
    txtCampos[2]->setText(QString::number(os.Codigo));
    lblDatos[2]->setText(os.Descripcion);
    txtCampos[25]->setText(QString::number(os.NroInterno));
    txtCampos[35]->setText(QString::number(os.ControlaDeuda));
    PicObSoc->setPixmap(mmain00::IMG(os.NroImagen));
    txtoperador->setText(QString::number(op.gOperadoresID));
    txtCampos[19]->setText(QString::number(op.gSucursal));
    txtCampos[27]->setText(QString::number(op.gAgencia));
    txtNroIngreso->setText(QString::number(op.gIdInstitucion));
    // The operator's own registration as both physicians, looked up in this insurer's database; one
    // it does not hold is left out rather than left for the operator to trip over.
    if (op.gMatricula != 0)
        for (int campo : {0, 1})
            paso([&] {
                // Each physician box is first filled with the operator's registration; buscaMedico
                // then rewrites it in the form the insurer's database holds.
                QLineEdit* caja = txtCampos[static_cast<std::size_t>(campo)];
                caja->setText(QString::number(op.gMatricula));
                if (!buscaMedico(caja, lblDatos[static_cast<std::size_t>(campo)]))
                    caja->clear();
            });
    // Focus on a hidden box would not reach the operator, so it is moved only when the box is
    // shown.
    if (txtCampos[3]->isVisible())
        txtCampos[3]->setFocus();
    fijaAlto(os.AdmiteAdj == 1 ? kAltoAdjuntos : kAltoCorto);
}

namespace {

using internacion::busca;
using internacion::tabla;

// Moves the focus only to a shown box; otherwise the focus stays where it is.
void enfoca(QLineEdit* caja)
{
    if (caja->isVisible())
        caja->setFocus();
}

} // namespace

// Each look-up first installs this window's insurer and stops when there is none. The table
// descriptor gives table, key, code and description columns, title and row limit. On a failed
// search the focus returns to the box.
void frmAutInt::cmdBusDiag_Click()
{
    instalaObraSocial();
    if (!conObraSocial())
        return;
    LectorCampos l;
    if (!busca(tabla("norq.busDiagnostico", "ID_TDiagnostico", "CodCIE10", "Descripcion", "Diagnósticos", 5000),
               txtCampos[11]->text(), l, QStringLiteral("No se pudo buscar el diagnóstico"))) {
        txtCampos[11]->setFocus();
        return;
    }
    // The box takes the table's ID, not the CIE10 code that was typed, and that ID is what gets
    // stored.
    txtCampos[11]->setText(l.fncValorCampo(QStringLiteral("ID_TDiagnostico")));
    lblDatos[6]->setText(l.fncValorCampo(QStringLiteral("Descripcion")));
    enfoca(txtCampos[5]);
}

void frmAutInt::cmdBusPiso_Click()
{
    instalaObraSocial();
    if (!conObraSocial())
        return;
    LectorCampos l;
    if (!busca(tabla("norq.TPiso", "NORQ.TPiso.Codigo", "Descripcion", "", "Internado en", 5000),
               txtCampos[12]->text(), l, QStringLiteral("No se pudo buscar el lugar de internación"))) {
        enfoca(txtCampos[12]);
        return;
    }
    // The key is read back under its bare column name.
    txtCampos[12]->setText(l.fncValorCampo(QStringLiteral("Codigo")));
    lblDatos[8]->setText(l.fncValorCampo(QStringLiteral("Descripcion")));
    enfoca(txtCampos[13]);
}

// The plan list is capped at 200 rows, against 5000 for the other tables.
void frmAutInt::cmdBusPlan_Click()
{
    instalaObraSocial();
    if (!conObraSocial())
        return;
    LectorCampos l;
    if (!busca(tabla("norq.TPlanes", "ID_TPlanes", "Descripcion", "", "Planes", 200), txtCampos[7]->text(), l,
               QStringLiteral("No se pudo buscar el plan"))) {
        txtCampos[7]->setFocus();
        return;
    }
    txtCampos[7]->setText(l.fncValorCampo(QStringLiteral("ID_TPlanes")));
    lblDatos[7]->setText(l.fncValorCampo(QStringLiteral("Descripcion")));
    // Only an empty admission date takes the server date, so one already typed survives a new
    // plan.
    if (txtCampos[8]->text().trimmed().isEmpty())
        txtCampos[8]->setText(textoFecha(estado().gFechaServidor));
    txtCampos[8]->setFocus();
}

void frmAutInt::cmdBusTipoInt_Click()
{
    instalaObraSocial();
    if (!conObraSocial())
        return;
    BusquedaTabla b = tabla("norq.TTipoInterna", "TipoInterna", "Interna", "", "TipoInterna", 5000);
    QString escrito = txtCampos[10]->text();
    // 99 lists the types that need a clinical diagnosis.
    if (vb::Val(escrito.trimmed()) == 99) {
        escrito = QStringLiteral("%");
        b.condicion = QStringLiteral(" OMS = 1");
    } else {
        b.condicion = QStringLiteral(" AutorizaSn = 0");
    }
    LectorCampos l;
    if (!busca(b, escrito, l, QStringLiteral("No se pudo buscar el tipo de internación"))) {
        txtCampos[10]->setFocus();
        return;
    }
    txtCampos[10]->setText(l.fncValorCampo(QStringLiteral("TipoInterna")));
    lblDatos[5]->setText(l.fncValorCampo(QStringLiteral("Interna")));
    // The OMS flag goes into box 26 as 1 or 0; autoriza reads it there to require a clinical
    // diagnosis.
    txtCampos[26]->setText(bitEnCaja(l.fncValorCampo(QStringLiteral("OMS"))));
    // An OMS type continues at the clinical diagnosis box; any other skips it and goes to the
    // observations.
    enfoca(vb::Val(txtCampos[26]->text()) == 1 ? txtCampos[11] : txtCampos[13]);
}

void frmAutInt::cmdBusPractica_Click()
{
    instalaObraSocial();
    if (!conObraSocial())
        return;
    const Estado& e = estado();
    const int obraSocial = static_cast<int>(vb::Val(txtCampos[2]->text()));
    // The insurer's own practice list for this institution, when it exists, selects the search
    // mode passed below (-1 with it, 0 without).
    const bool propia = fncExisteRegistro(QStringLiteral("norq.TInsPracAut"),
                                          QStringLiteral("  (Cod_ObSoc = ?) AND (ID_MInstituciones = ?)"),
                                          {obraSocial, e.OperadorSesion.gIdInstitucion});
    QString texto = fncPreparaBusqueda(txtCampos[4]->text(), true);
    // Cleared before the search so that a hit from an earlier search is not taken for this one.
    estado().gEncontroSN = false;
    prdLimpiaErroresBusqueda();
    prdBuscaPractica(texto, propia ? -1 : 0, obraSocial, e.OperadorSesion.gIdInstitucion, QString());
    if (!fncEncontroOAvisa(QStringLiteral("No se pudo buscar la práctica"))) {
        enfoca(txtCampos[4]);
        return;
    }
    LectorCampos l;
    // Builds the reader from the row the practice search left.
    l.prdArmaCampos();
    // The code first: its change empties what came with the previous one.
    txtCampos[4]->setText(l.fncValorCampo(QStringLiteral("Cod_Practi")));
    // Box 39 holds the insurer's own practice code, the one enviaEnLinea sends.
    txtCampos[39]->setText(l.fncValorCampo(QStringLiteral("CodPracOb")));
    txtCampos[23]->setText(l.fncValorCampo(QStringLiteral("CodNum")));
    lblDatos[4]->setText(l.fncValorCampo(QStringLiteral("Descripcion")));
    // The practice brings its internment type; the focus then goes there for it to be checked.
    txtCampos[10]->setText(l.fncValorCampo(QStringLiteral("TipoInte")));
    enfoca(txtCampos[10]);
}

bool frmAutInt::codigosBuscados()
{
    // A code typed without its look-up is never stored beside a description the window does not show.
    return buscaCodigos({{txtCampos[0], lblDatos[0], [this] { buscaMedicoDe(0); }},
                         {txtCampos[1], lblDatos[1], [this] { buscaMedicoDe(1); }},
                         {txtCampos[7], lblDatos[7], [this] { cmdBusPlan_Click(); }},
                         {txtCampos[11], lblDatos[6], [this] { cmdBusDiag_Click(); }},
                         {txtCampos[12], lblDatos[8], [this] { cmdBusPiso_Click(); }}});
}

// Installs the insurer first, because the physician is looked up in that insurer's database.
bool frmAutInt::buscaMedicoDe(int campo)
{
    instalaObraSocial();
    return buscaMedico(txtCampos[static_cast<std::size_t>(campo)], lblDatos[static_cast<std::size_t>(campo)]);
}

void frmAutInt::cmdBusMatEf_Click()
{
    instalaObraSocial();
    if (!conObraSocial())
        return;
    // A found requesting physician moves the operator on to the receiving one; a miss keeps the
    // focus in the box.
    if (buscaMedico(txtCampos[0], lblDatos[0]))
        enfoca(txtCampos[1]);
    else
        enfoca(txtCampos[0]);
}

void frmAutInt::cmdBusMatPre_Click()
{
    instalaObraSocial();
    if (!conObraSocial())
        return;
    if (!buscaMedico(txtCampos[1], lblDatos[1])) {
        txtCampos[1]->setFocus();
        return;
    }
    // A scheduled internment goes to the practice box for typing. An urgency with no practice
    // described opens the practice look-up at once. An urgency whose practice is already described
    // leaves the focus where it is.
    if (OptUrg[1]->isChecked())
        enfoca(txtCampos[4]);
    else if (lblDatos[4]->text().trimmed().isEmpty())
        cmdBusPractica_Click();
}

} // namespace q
