// frmAutPrac: the header — the insurer choice and the physician look-ups.
#include "ambulatory/frmAutPrac.h"

#include "ambulatory/BusquedaPractica.h"
#include "ambulatory/Medicos.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "startup/mmain00.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace q {

void frmAutPrac::CboOS_Click()
{
    // Another insurer's request is a new one: a reopened order is stored only in its own database.
    if (ModificaSn && (CboOS->currentIndex() < 0 || CboOS->currentData().toInt() != ObraSoc))
        vuelveASolicitudNueva();
    prdLimpiaForm();
    txtCampos[2]->setText(CboOS->currentIndex() < 0 ? QString() : CboOS->currentData().toString());
    prdSeleccionaObraSocial();
}

void frmAutPrac::limpiaObraSocial()
{
    for (int i : {2, 32, 35})
        txtCampos[static_cast<std::size_t>(i)]->clear();
    lblDatos[2]->clear();
    PicObSoc->clear();
    CboOS->setFocus();
}

void frmAutPrac::prdSeleccionaObraSocial()
{
    Estado& e = estado();
    e.gFormActual = this;
    listaPropia_ = false;
    const std::optional<int> codigo =
        CboOS->currentIndex() < 0 ? std::nullopt : std::optional<int>(CboOS->currentData().toInt());
    const ResultadoEleccion r = q::prdSeleccionaObraSocial(codigo, politica_, obraSocial_);
    instalaObraSocial();
    switch (r) {
    case ResultadoEleccion::SinSeleccion:
        CboOS->setFocus();
        return;
    case ResultadoEleccion::NoEncontrada:
        limpiaObraSocial();
        fechaServidorTxt_ = e.gFechaServidor.toString(QStringLiteral("dd/MM/yyyy"));
        return;
    case ResultadoEleccion::SinConexion:
    case ResultadoEleccion::NoPermitida:
    case ResultadoEleccion::SinInternacion:
        CboOS->setCurrentIndex(-1);
        limpiaObraSocial();
        return;
    case ResultadoEleccion::Elegida:
        break;
    }
    const ObraSocialActual& os = obraSocial_;
    txtCampos[2]->setText(QString::number(os.Codigo));
    lblDatos[2]->setText(os.Descripcion);
    txtCampos[32]->setText(QString::number(os.NroInterno));
    txtCampos[35]->setText(QString::number(os.ControlaDeuda));
    PicObSoc->setPixmap(mmain00::IMG(os.NroImagen));
    const Operador& op = e.OperadorSesion;
    txtoperador->setText(QString::number(op.gOperadoresID));
    txtCampos[26]->setText(QString::number(op.gSucursal));
    txtCampos[36]->setText(QString::number(op.gAgencia));
    txtCampos[28]->setText(QString::number(op.gIdInstitucion));
    // The operator's own registration as prescriber and performer, looked up in this insurer's
    // database; one it does not hold is left out rather than left for the operator to trip over.
    if (op.gMatricula != 0)
        for (int campo : {1, 0}) {
            txtCampos[static_cast<std::size_t>(campo)]->setText(QString::number(op.gMatricula));
            if (buscaMedico(campo, false))
                continue;
            txtCampos[static_cast<std::size_t>(campo)]->clear();
            // A search that could not run is told once.
            if (e.gErrNro2 != 0)
                break;
        }
    // The grid's template query reads the insurer's tables: without an insurer at the deferred start
    // the columns come with the first choice.
    if (ltwAutorizacion->columnCount() == 0)
        armaGrilla();
    if (txtCampos[3]->isVisible())
        txtCampos[3]->setFocus();
    listaPropia_ = fncListaPropia(os.Codigo, op.gIdInstitucion);
    LblCoseguro->setVisible(parametro(QStringLiteral("OnlineNOAuto")) != 1);
    fechaServidorTxt_ = e.gFechaServidor.toString(QStringLiteral("dd/MM/yyyy"));
}

bool frmAutPrac::buscaMedico(int campo, bool conFoco)
{
    QLineEdit* caja = txtCampos[static_cast<std::size_t>(campo)];
    const std::optional<Medico> m = fncBuscaMedico(caja->text());
    if (!m) {
        if (conFoco && caja->isVisible())
            caja->setFocus();
        return false;
    }
    caja->setText(m->Matricula);
    lblDatos[static_cast<std::size_t>(campo)]->setText(m->Apellidos);
    if (campo == 1)
        txtCampos[9]->setText(m->Apellidos);
    return true;
}

void frmAutPrac::cmdBusMatEf_Click()
{
    instalaObraSocial();
    if (!conObraSocial())
        return;
    if (!buscaMedico(0))
        return;
    if (txtCampos[1]->isVisible() && txtCampos[1]->text().isEmpty())
        txtCampos[1]->setFocus();
    else
        cmdBusMatPre_Click();
}

void frmAutPrac::cmdBusMatPre_Click()
{
    instalaObraSocial();
    if (!conObraSocial())
        return;
    if (buscaMedico(1) && txtCampos[4]->isVisible())
        txtCampos[4]->setFocus();
}

} // namespace q
