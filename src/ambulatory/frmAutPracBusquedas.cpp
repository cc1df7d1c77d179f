// frmAutPrac: the practice entry's look-ups — the practice with its age limit and the monthly
// maximum, and the diagnosis.
#include "ambulatory/frmAutPrac.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "search/Protocolo.h"
#include "startup/Estado.h"
#include "ui/frmCtrlMax.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace q {

// Looks up the code or description typed in box 4. A match fills the code, the insurer's code
// (39), the description label and the hidden boxes 12, 17 and 37. No match clears the description
// and selects the code for retyping. Either way, the monthly maximum is checked at the end.
void frmAutPrac::cmdBusPractica_Click()
{
    instalaObraSocial();
    QLineEdit* codigo = txtCampos[4];
    if (codigo->text().trimmed().isEmpty())
        return;
    if (!conObraSocial())
        return;
    LblCoseguro->clear();
    const int obraSocial = static_cast<int>(vb::Val(txtCampos[2]->text()));
    const int institucion = estado().OperadorSesion.gIdInstitucion;
    // The own-list flag is worked out again on every look-up, from the insurer in box 2 and the
    // operator's institution, and is passed to the search.
    listaPropia_ = fncListaPropia(obraSocial, institucion);
    const std::optional<PracticaHallada> p =
        fncBuscaPractica(codigo->text(), listaPropia_, obraSocial, institucion, NoConvSN);
    if (p) {
        codigo->setText(p->Cod_Practi);
        txtCampos[39]->setText(p->CodPracOb);
        lblDatos[4]->setText(p->Descripcion);
        txtCampos[12]->setText(p->CodNum);
        txtCampos[17]->setText(p->CodSegmento);
        txtCampos[37]->setText(p->CodSegAutOL);
        // This records which code the hidden boxes now belong to, so a later change of box 4 can
        // be noticed; a failed look-up clears it.
        practicaDeCajas_ = p->Cod_Practi.trimmed();
        limiteEdad_ = p->limiteEdad;
        // The age compared is the one box 15 shows, against the limit the found practice carries.
        if (fncSuperaEdad(limiteEdad_, txtCampos[15]->text())) {
            desktop::msgBox(QStringLiteral("El beneficiario supera el límite de edad para esta práctica"),
                            desktop::Buttons::OK, desktop::Icon::Critical, QStringLiteral("Control de Carga"));
            // Without its description the entry refuses the line.
            lblDatos[4]->clear();
            codigo->selectAll();
            // While lupaSinFoco_ is set, focus is never moved, neither here nor on success or
            // failure.
            if (!lupaSinFoco_)
                codigo->setFocus();
        } else if (!lupaSinFoco_) {
            txtCampos[5]->setFocus();
        }
    } else {
        practicaDeCajas_.clear();
        // Not found and could not be searched are not the same: the latter is told.
        if (estado().gErrNro2 != 0)
            prdAvisaFalloBusqueda(QStringLiteral("No se pudo buscar la práctica"));
        lblDatos[4]->clear();
        codigo->selectAll();
        if (!lupaSinFoco_)
            codigo->setFocus();
    }
    // This runs even after a failed search, with whatever code box 4 then holds and the plan in
    // box 11.
    if (fncControlaMaximos(parametro(QStringLiteral("CtrlMax")), codigo->text(), txtCampos[11]->text()))
        prdControlMaximos();
}

// The previous value of the flag is saved and restored rather than reset to false, so a call made
// while the flag is already set leaves it set.
void frmAutPrac::buscaPracticaSinFoco()
{
    // The focus is on its way to where the operator sent it.
    const bool antes = lupaSinFoco_;
    lupaSinFoco_ = true;
    cmdBusPractica_Click();
    lupaSinFoco_ = antes;
}

void frmAutPrac::prdControlMaximos()
{
    instalaObraSocial();
    // The institution comes from hidden box 28 and the practice from box 4. The answer is kept in
    // CtrlMaxRespuesta_, which prdMuestraCtrlMax reads afterwards.
    CtrlMaxRespuesta_ = q::prdControlMaximos(static_cast<int>(vb::Val(txtCampos[28]->text())), txtCampos[4]->text());
    if (estado().gErrNro2 != 0)
        prdAvisaFalloBusqueda(QStringLiteral("No se pudo controlar el máximo mensual de la práctica"));
    // The flag has no grid column: it stays in its hidden box.
    txtCampos[43]->setText(QString::number(CtrlMaxRespuesta_.SuperaCtlMax));
    if (CtrlMaxRespuesta_.muestra())
        prdMuestraCtrlMax();
}

void frmAutPrac::prdMuestraCtrlMax()
{
    // This is a modal notice filled from the stored answer; exec blocks until the operator closes
    // it.
    frmCtrlMax aviso(this);
    aviso.setCantMax(CtrlMaxRespuesta_.CantMax);
    aviso.setCantMes(CtrlMaxRespuesta_.CantMes);
    aviso.setResta(CtrlMaxRespuesta_.Resta);
    aviso.setTitulo(CtrlMaxRespuesta_.Titulo);
    aviso.setMensaje(CtrlMaxRespuesta_.Mensaje);
    aviso.setColor(CtrlMaxRespuesta_.Color);
    aviso.raise();
    aviso.exec();
    // The insurer's setup is installed again once the dialog has closed, as each handler does
    // before working.
    instalaObraSocial();
}

// On no match, the box and label are left as typed; the caller decides whether to clear them.
bool frmAutPrac::buscaDiagnostico()
{
    const std::optional<DiagnosticoHallado> d = fncBuscaDiagnostico(txtCampos[34]->text());
    if (!d)
        return false;
    txtCampos[34]->setText(d->ID_TDiagnostico);
    lblDatos[34]->setText(d->Descripcion);
    return true;
}

void frmAutPrac::cmdBusDiag_Click()
{
    instalaObraSocial();
    if (!conObraSocial())
        return;
    if (!buscaDiagnostico()) {
        txtCampos[34]->clear();
        lblDatos[34]->clear();
        txtCampos[34]->setFocus();
        return;
    }
    // Focus goes to the free-text diagnosis if it is shown, otherwise to the Ingresa/Modifica
    // button.
    if (txtCampos[40]->isVisible())
        txtCampos[40]->setFocus();
    else if (cmdControl[0]->isVisible())
        cmdControl[0]->setFocus();
}

} // namespace q
