// The beneficiary steps of frmAutPrac: cmdBusBenef's search and checks, and the alert button. The
// window hands itself over with its insurer installed; this reads its boxes, calls the widget-free
// search and checks, and writes the outcome back.
#include "ambulatory/BeneficiarioVentana.h"

#include "ambulatory/Beneficiario.h"
#include "ambulatory/Elegibilidad.h"
#include "ambulatory/frmAutPrac.h"
#include "binding/Combos.h"
#include "ui/frmMsj.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace q {

namespace {

QLineEdit* caja(frmAutPrac& w, int i)
{
    return w.txtCampos[static_cast<std::size_t>(i)];
}

QLabel* etiqueta(frmAutPrac& w, int i)
{
    return w.lblDatos[static_cast<std::size_t>(i)];
}

void escribe(QLabel* l, const Etiqueta& e)
{
    l->setText(e.texto);
    l->setVisible(e.visible);
}

// The performing doctor first, its look-up when its name is missing, else the practice.
void enfoca(frmAutPrac& w)
{
    if (vb::Val(vb::Trim(caja(w, 0)->text())) == 0)
        caja(w, 0)->setFocus();
    else if (vb::Trim(etiqueta(w, 0)->text()).isEmpty())
        w.cmdBusMatEf_Click();
    else
        caja(w, 4)->setFocus();
}

void controla(frmAutPrac& w, const ResultadoBenef& hallado)
{
    ContextoElegibilidad ctx;
    ctx.codigoObraSocial = w.obraSocial().Codigo;
    ctx.nroInterno = static_cast<int>(vb::Val(caja(w, 32)->text()));
    ctx.controlaDeuda = caja(w, 35)->text();
    ctx.ctlMedFlia = w.parametro(QStringLiteral("CtlMedFlia"));
    ctx.fechaServidorTxt = w.FechaServidorTxt();
    ctx.Nro_Documento = caja(w, 3)->text();
    ctx.Tipo_Documento = caja(w, 8)->text();
    ctx.Cod_Plan = caja(w, 11)->text();
    ctx.enfoca = [&w] { enfoca(w); };
    ctx.muestraMensaje = [&w](const QString& texto) {
        frmMsj msj(&w);
        msj.setMensaje(texto);
        msj.exec();
    };
    const ResultadoElegibilidad r = fncControlaElegibilidad(hallado.fila, ctx);

    w.SinCargoSN = r.MensajeCoberturaSN;
    w.CobraCoseguroSN = r.CobraCoseguroSN;
    w.Cod_PlanCos = r.PlanCoseguro;
    w.FechaHasta_PlanCos = r.FechaHastaPlanCos;
    w.MedicoFamilia = r.MedicoFamilia;
    w.EnCarenciaSN = r.EnCarenciaSN;
    w.DiasDesdeCarencia = static_cast<int>(r.DiasDesdeCarencia);
    w.MaxDiasCarencia = r.MaxDiasCarencia;
    caja(w, 42)->setText(r.motivo);
    caja(w, 29)->setText(r.MBeneficiarios_ID);
    caja(w, 33)->setText(r.PlanColFarm);
    caja(w, 11)->setText(r.Cod_Plan);
    etiqueta(w, 5)->setText(r.DesPlan);
    etiqueta(w, 6)->setText(r.Medico);
    etiqueta(w, 7)->setText(r.Matricula);
    escribe(etiqueta(w, 8), r.farmacia);
    escribe(etiqueta(w, 9), r.discapacidad);
    etiqueta(w, 10)->setText(r.Credencial);
    escribe(etiqueta(w, 11), r.aviso);
    etiqueta(w, 12)->setText(r.TipoAfil);
    // The alert stays at hand for the rest of the request.
    w.cmdAlerta->setVisible(r.alerta);

    if (r.rechazo == Rechazo::Ninguno) {
        w.aceptaBeneficiario();
        return;
    }
    // Refused: nothing of him stays to price or store a line with.
    caja(w, 3)->clear();
    w.olvidaBeneficiario();
    caja(w, 3)->setFocus();
}

void buscaBeneficiario(frmAutPrac& w)
{
    // What the window holds of the beneficiary shown stays with him until a search gives another
    // one, none, or his document changes.
    const ObraSocialBenef os{static_cast<int>(vb::Val(fncCodCombo(w.CboOS))), caja(w, 2)->text(),
                             etiqueta(w, 2)->text(), static_cast<int>(vb::Val(caja(w, 32)->text())),
                             w.FechaServidorTxt()};
    const ResultadoBenef r = fncBuscaBeneficiario(os, caja(w, 3)->text());
    const Beneficiario& b = r.datos;
    switch (r.desenlace) {
    case Desenlace::SinObraSocial:
        w.CboOS->setFocus();
        return;
    case Desenlace::TextoCorto:
        caja(w, 3)->setFocus();
        return;
    case Desenlace::SinCambios:
        return;
    case Desenlace::Rechazado:
        caja(w, 3)->clear();
        w.olvidaBeneficiario();
        return;
    case Desenlace::NoEncontrado:
        caja(w, 3)->clear();
        w.olvidaBeneficiario();
        caja(w, 3)->setFocus();
        return;
    case Desenlace::Identificado:
        // The service tells who he is and nothing of his coverage: he starts from none.
        w.olvidaBeneficiario();
        caja(w, 8)->setText(b.Tipo_Documento);
        etiqueta(w, 3)->setText(b.Nombre_RSocial);
        caja(w, 10)->setText(b.Nombre_RSocial);
        caja(w, 11)->setText(b.Cod_Plan);
        etiqueta(w, 5)->setText(b.DesPlan);
        caja(w, 15)->setText(b.edad);
        caja(w, 13)->setText(b.NroAfil);
        caja(w, 29)->setText(b.MBeneficiarios_ID);
        w.aceptaBeneficiario();
        caja(w, 0)->setFocus();
        return;
    case Desenlace::Encontrado:
        caja(w, 3)->setText(b.Nro_Documento);
        // The same document found again is looked up again: nothing of the last search stays.
        w.olvidaBeneficiario();
        caja(w, 8)->setText(b.Tipo_Documento);
        etiqueta(w, 3)->setText(b.Nombre_RSocial);
        caja(w, 10)->setText(b.Nombre_RSocial);
        caja(w, 11)->setText(b.Cod_Plan);
        caja(w, 13)->setText(b.NroAfil);
        caja(w, 15)->setText(b.edad);
        controla(w, r);
        return;
    }
}

void alertaBeneficiario(frmAutPrac& w)
{
    try {
        const QString alerta = fncTextoAlerta(static_cast<int>(vb::Val(caja(w, 8)->text())), vb::Val(caja(w, 3)->text()));
        if (!vb::Trim(alerta).isEmpty())
            prdMuestraAlerta(alerta);
    } catch (const ErrorLectura& error) {
        desktop::msgBox(error.texto, desktop::Buttons::OK, desktop::Icon::Critical);
    }
}

} // namespace

void instalaPasosBeneficiario()
{
    frmAutPrac::buscaBeneficiario() = buscaBeneficiario;
    frmAutPrac::alertaBeneficiario() = alertaBeneficiario;
}

} // namespace q
