// frmAutPrac: the practice lines — entering, changing and removing a line of the grid, each decided
// and priced by the coverage rules, and the order's co-payment total.
#include "ambulatory/frmAutPrac.h"

#include "ambulatory/BusquedaPractica.h"
#include "ambulatory/frmUrgencia.h"
#include "binding/Lista.h"
#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "rules/Coseguro.h"
#include "rules/Decision.h"
#include "search/Protocolo.h"
#include "startup/Estado.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace q {

namespace {

// The boxes of the line the rules read and write, by their index.
struct CajaLinea {
    QString reglas::LineaPractica::*campo;
    int indice;
};
constexpr CajaLinea kCajasLinea[] = {
    {&reglas::LineaPractica::Cod_MedEfec, 0},        {&reglas::LineaPractica::Nro_Documento, 3},
    {&reglas::LineaPractica::Cod_Practica, 4},       {&reglas::LineaPractica::Cantidad, 5},
    {&reglas::LineaPractica::Fecha_Autoriza, 7},     {&reglas::LineaPractica::Tipo_Documento, 8},
    {&reglas::LineaPractica::Cod_Plan, 11},          {&reglas::LineaPractica::Cod_Practi, 12},
    {&reglas::LineaPractica::estado, 14},            {&reglas::LineaPractica::edad, 15},
    {&reglas::LineaPractica::Coseguro, 16},          {&reglas::LineaPractica::Cod_Segmento, 17},
    {&reglas::LineaPractica::Observa, 18},           {&reglas::LineaPractica::NivelAudi, 19},
    {&reglas::LineaPractica::CantXCos, 20},          {&reglas::LineaPractica::NroGrupo, 21},
    {&reglas::LineaPractica::Cant_Grupo, 22},        {&reglas::LineaPractica::ImporteOrig, 23},
    {&reglas::LineaPractica::Cosorig, 24},           {&reglas::LineaPractica::SinCoseguro, 25},
    {&reglas::LineaPractica::MBeneficiarios_ID, 29}, {&reglas::LineaPractica::Cod_ObraSocial, 32},
    {&reglas::LineaPractica::CodSegAutOL, 37},       {&reglas::LineaPractica::CosPosTope, 38},
    {&reglas::LineaPractica::CoseguroACobrar, 41},
};

// The grid's co-payment cells, by sub-item index.
struct CeldaCoseguro {
    QString reglas::FilaCoseguro::*campo;
    int columna;
};
constexpr CeldaCoseguro kCeldasCoseguro[] = {
    {&reglas::FilaCoseguro::Cantidad, 4},         {&reglas::FilaCoseguro::NroGrupo, 16},
    {&reglas::FilaCoseguro::CosOrig, 17},         {&reglas::FilaCoseguro::Cant_Grupo, 18},
    {&reglas::FilaCoseguro::CantXCos, 19},        {&reglas::FilaCoseguro::Coseguro, 20},
    {&reglas::FilaCoseguro::SinCoseguro, 21},     {&reglas::FilaCoseguro::CoseguroACobrar, 22},
    {&reglas::FilaCoseguro::CosPosTope, 38},
};

constexpr int kColCodigo = 2;
constexpr int kColNroGrupo = 16;
constexpr int kColCosOrig = 17;
constexpr int kColCantGrupo = 18;
constexpr int kColCantXCos = 19;
constexpr int kColCoseguro = 20;
constexpr int kColSinCoseguro = 21;
constexpr int kColCosPosTope = 38;
constexpr int kColNivelAudi = 30;
constexpr int kColCodPracOb = 39;

// The hidden practice boxes a row keeps, each under its own item data role.
constexpr int kCajasPractica[] = {12, 17, 37, 39};
constexpr int kRolPractica = Qt::UserRole + 1;

std::vector<reglas::FilaCoseguro> filasCoseguro(const ListView* ltw)
{
    std::vector<reglas::FilaCoseguro> filas;
    for (int i = 0; i < ltw->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ltw->topLevelItem(i);
        reglas::FilaCoseguro f;
        for (const CeldaCoseguro& c : kCeldasCoseguro)
            f.*c.campo = item->text(c.columna);
        filas.push_back(std::move(f));
    }
    return filas;
}

} // namespace

bool frmAutPrac::fncPracticaCargada(const QString& codigo) const
{
    for (int i = 0; i < ltwAutorizacion->topLevelItemCount(); ++i)
        if (ltwAutorizacion->topLevelItem(i)->text(kColCodigo) == codigo)
            return true;
    return false;
}

int frmAutPrac::obraSocialCombo() const
{
    return CboOS->currentIndex() < 0 ? 0 : CboOS->currentData().toInt();
}

void frmAutPrac::muestraAviso(const AvisoCarga& aviso)
{
    desktop::msgBox(aviso.texto, desktop::Buttons::OK, aviso.icono, aviso.titulo);
    if (aviso.foco == kFocoObraSocial)
        CboOS->setFocus();
    else
        txtCampos[static_cast<std::size_t>(aviso.foco)]->setFocus();
}

void frmAutPrac::leeLinea(reglas::ContextoPractica& ctx) const
{
    const Estado& e = estado();
    const Operador& op = e.OperadorSesion;
    ctx.cnn = e.gCnnOS;
    ctx.gIdInstitucion = op.gIdInstitucion;
    ctx.gFechaServidor = e.gFechaServidor;
    ctx.gAgencia = op.gAgencia;
    ctx.gTramos = e.gTramos;
    ctx.obraSocialCombo = obraSocialCombo();
    ctx.RestriOL = parametro(QStringLiteral("RestriOL"));
    ctx.OnlineNOAuto = parametro(QStringLiteral("OnlineNOAuto"));
    ctx.CtlMedFlia = parametro(QStringLiteral("CtlMedFlia"));
    ctx.ListaPropiaSN = listaPropia_;
    ctx.EnCarenciaSN = EnCarenciaSN;
    ctx.DiasDesdeCarencia = DiasDesdeCarencia;
    ctx.SinCargoSN = SinCargoSN;
    ctx.CobraCoseguroSN = CobraCoseguroSN;
    ctx.MedicoFamilia = MedicoFamilia;
    ctx.Cod_PlanCos = Cod_PlanCos;
    ctx.FechaHasta_PlanCos = FechaHasta_PlanCos;
    for (const CajaLinea& c : kCajasLinea)
        ctx.linea.*c.campo = txtCampos[static_cast<std::size_t>(c.indice)]->text();
    ctx.ltwAutorizacion = filasCoseguro(ltwAutorizacion);
    // The waiting-period question is the operator's to read: no wait box stays over it.
    ctx.antesDePreguntar = [] { cierraEspera(); };
    ctx.LblCoseguro = LblCoseguro->text();
    ctx.txtCoseguroVisible = txtCoseguro->isVisibleTo(this);
}

void frmAutPrac::escribeLinea(const reglas::LineaPractica& linea)
{
    for (const CajaLinea& c : kCajasLinea) {
        QLineEdit* caja = txtCampos[static_cast<std::size_t>(c.indice)];
        if (caja->text() != linea.*c.campo)
            caja->setText(linea.*c.campo);
    }
}

// The decision on the line in the boxes: its answer, with the message the operator is to read.
quint8 frmAutPrac::decideLinea(QString& mensaje)
{
    leeLinea(reglas_);
    if (obraSocialCombo() == 23) {
        // Insurer 23 decides the request itself. No local rule ran for this line, so nothing an
        // earlier line was decided with (message, observation, value, co-payment) is carried into it.
        reglas::limpiaDecision(reglas_);
        reglas_.linea.estado = QStringLiteral("9");
        escribeLinea(reglas_.linea);
        mensaje.clear();
        return reglas::kAutorizada;
    }
    quint8 respuesta = reglas::kNoDecidida;
    try {
        const reglas::Decision d = reglas::fncControlaPractica(reglas_);
        respuesta = d.reglaFallida.isEmpty() ? d.resultado : quint8(reglas::kNoDecidida);
        mensaje = reglas_.reglaRestriccion.Mensaje;
    } catch (const vb::Error& error) {
        // A box the rules could not read as a number: the line is not authorised on a half-made
        // decision; the operator reads why.
        reglas_.linea.estado = QStringLiteral("99");
        mensaje = QStringLiteral("No se pudo decidir la práctica: %1. La práctica no se autoriza.")
                      .arg(error.message());
    } catch (const std::exception& error) {
        reglas_.linea.estado = QStringLiteral("99");
        mensaje = QStringLiteral("No se pudo decidir la práctica: %1. La práctica no se autoriza.")
                      .arg(QString::fromLocal8Bit(error.what()));
    }
    escribeLinea(reglas_.linea);
    LblCoseguro->setText(reglas_.LblCoseguro);
    txtCoseguro->setVisible(reglas_.txtCoseguroVisible);
    if (!reglas_.txtCoseguro.isEmpty())
        txtCoseguro->setText(fncTextoTotal(reglas::Dinero::desdeTexto(reglas_.txtCoseguro)));
    return respuesta;
}

RespuestaUrgencia frmAutPrac::preguntaUrgencia(int largoObservacion)
{
    estado().gFormActual = this;
    RespuestaUrgencia respuesta;
    {
        frmUrgencia dialogo(this, largoObservacion);
        dialogo.raise();
        dialogo.exec();
        desktop::yieldToEvents();
        respuesta = dialogo.respuesta();
    }
    // The dialog switched the current form and connection for itself.
    instalaObraSocial();
    return respuesta;
}

// A line that is not written: the practice boxes are emptied for the next code, and the order's
// total stays the sum of the lines the grid holds (the decision may have left another figure).
void frmAutPrac::descartaPractica()
{
    txtCampos[5]->setText(QStringLiteral("1"));
    for (int i : {4, 12, 17})
        txtCampos[static_cast<std::size_t>(i)]->clear();
    practicaDeCajas_.clear();
    lblDatos[4]->clear();
    paso([&] { txtCoseguro->setText(fncTextoTotal(totalCoseguro())); });
    txtCampos[4]->setFocus();
}

void frmAutPrac::guardaPracticaEnFila(QTreeWidgetItem* fila) const
{
    if (!fila)
        return;
    for (std::size_t k = 0; k < std::size(kCajasPractica); ++k)
        fila->setData(0, kRolPractica + static_cast<int>(k),
                      txtCampos[static_cast<std::size_t>(kCajasPractica[k])]->text());
}

void frmAutPrac::restauraPracticaDeFila(const QTreeWidgetItem* fila)
{
    // Rows loaded from a stored order carry none: the practice look-up of a reopened order fills them.
    if (!fila || !fila->data(0, kRolPractica).isValid())
        return;
    for (std::size_t k = 0; k < std::size(kCajasPractica); ++k)
        txtCampos[static_cast<std::size_t>(kCajasPractica[k])]->setText(
            fila->data(0, kRolPractica + static_cast<int>(k)).toString());
    practicaDeCajas_ = txtCampos[4]->text().trimmed();
}

reglas::Dinero frmAutPrac::totalCoseguro()
{
    std::vector<reglas::FilaCoseguro> filas = filasCoseguro(ltwAutorizacion);
    const reglas::Dinero total = reglas::fncCalculaCoseguro(filas);
    for (std::size_t i = 0; i < filas.size(); ++i)
        ltwAutorizacion->topLevelItem(static_cast<int>(i))->setText(kColCoseguro, filas[i].Coseguro);
    return total;
}

void frmAutPrac::tomaCoseguroGuardado()
{
    for (int i = 0; i < ltwAutorizacion->topLevelItemCount(); ++i) {
        QTreeWidgetItem* fila = ltwAutorizacion->topLevelItem(i);
        const std::optional<double> guardado = vb::parseNumber(fila->text(kColCoseguro));
        // A line without one is not counted, as the total skips it.
        if (!guardado)
            continue;
        // Alone, out of any group, at its stored co-payment per one unit charged.
        fila->setText(kColNroGrupo, QStringLiteral("0"));
        fila->setText(kColCosOrig, reglas::Dinero::desdeDouble(*guardado).texto());
        fila->setText(kColCantGrupo, QStringLiteral("0"));
        fila->setText(kColCantXCos, QStringLiteral("1"));
        fila->setText(kColSinCoseguro, QStringLiteral("0"));
        fila->setText(kColCosPosTope, QStringLiteral("0"));
    }
    paso([&] { txtCoseguro->setText(fncTextoTotal(totalCoseguro())); });
}

void frmAutPrac::tomaCodigosObraSocial()
{
    QStringList practicas;
    for (int i = 0; i < ltwAutorizacion->topLevelItemCount(); ++i)
        practicas << ltwAutorizacion->topLevelItem(i)->text(kColCodigo);
    const auto codigos = fncCodigosObraSocial(obraSocialCombo(), practicas);
    if (!codigos) {
        const QString error = estado().gErrTexto.trimmed();
        desktop::msgBox(error.isEmpty() ? QStringLiteral("No se pudieron leer los códigos de la obra social") : error,
                        desktop::Buttons::OK, desktop::Icon::Critical, QStringLiteral("Error en Carga"));
    }
    // The loaded row's cell is a placeholder, never the insurer's code: without one the line has none.
    for (int i = 0; i < ltwAutorizacion->topLevelItemCount(); ++i) {
        QTreeWidgetItem* fila = ltwAutorizacion->topLevelItem(i);
        QString codigo;
        if (codigos)
            if (const auto it = codigos->find(fila->text(kColCodigo).trimmed()); it != codigos->end())
                codigo = it->second;
        fila->setText(kColCodPracOb, codigo);
    }
}

bool frmAutPrac::lineasConCodigoObraSocial()
{
    if (obraSocialCombo() != 23)
        return true;
    for (int i = 0; i < ltwAutorizacion->topLevelItemCount(); ++i) {
        QTreeWidgetItem* fila = ltwAutorizacion->topLevelItem(i);
        // A line entered or modified here carries what its look-up gave.
        if (fila->data(0, kRolPractica).isValid() || !fila->text(kColCodPracOb).trimmed().isEmpty())
            continue;
        ltwAutorizacion->setCurrentItem(fila);
        ltwAutorizacion->scrollToItem(fila);
        desktop::msgBox(QStringLiteral("La práctica %1 no tiene código de la obra social.\nModifíquela o elimínela.")
                            .arg(fila->text(kColCodigo).trimmed()),
                        desktop::Buttons::OK, desktop::Icon::Critical, QStringLiteral("Error en Carga"));
        ltwAutorizacion->setFocus();
        return false;
    }
    return true;
}

// After a line was written or removed: the order's total, the co-payment caption, the entry reset.
void frmAutPrac::finCarga()
{
    paso([&] { txtCoseguro->setText(fncTextoTotal(totalCoseguro())); });
    const LeyendaCoseguro leyenda =
        fncLeyendaCoseguro(txtCampos[16]->text(), txtCampos[5]->text(), obraSocialCombo(), estado().gTramos,
                           parametro(QStringLiteral("OnlineNOAuto")));
    if (leyenda.totalVisible)
        txtCoseguro->setVisible(*leyenda.totalVisible);
    LblCoseguro->setText(leyenda.texto);
    cmdControl[0]->setText(QStringLiteral("&Ingresa"));
    for (int i : {16, 4, 5, 6})
        txtCampos[static_cast<std::size_t>(i)]->clear();
    // The emptied practice box takes its description along, also on a reopened order (whose boxes
    // keep their labels when they change).
    lblDatos[4]->clear();
    txtCampos[4]->setFocus();
}

void frmAutPrac::cmdControl_Click(int index)
{
    instalaObraSocial();
    reglas_.reglaRestriccion.CantItem = 0;
    if (vb::Val(txtCampos[32]->text().trimmed()) == 0)
        txtCampos[32]->setText(QStringLiteral("1"));

    if (index == 1) {
        paso([&] { prdGrabaLTW(1); });
        txtCampos[16]->clear();
        LblCoseguro->clear();
        cmdControl[1]->setEnabled(false);
        finCarga();
        return;
    }

    // A code typed and left for this button without its look-up is looked up first, or refused;
    // a practice changed since its look-up is looked up again: the line is decided as the practice
    // the box holds, never with the number and segment of another.
    if (!codigosBuscados())
        return;
    const QString codigo = txtCampos[4]->text().trimmed();
    if (!codigo.isEmpty() && (codigo != practicaDeCajas_ || txtCampos[12]->text().trimmed().isEmpty()))
        buscaPracticaSinFoco();
    const bool ingresa = cmdControl[0]->text().trimmed() == QLatin1String("&Ingresa");
    EntradaCarga entrada;
    entrada.ingresa = ingresa;
    entrada.practicaCargada = fncPracticaCargada(txtCampos[4]->text().trimmed());
    entrada.efector = txtCampos[0]->text();
    entrada.lblEfector = lblDatos[0]->text();
    entrada.prescriptor = txtCampos[1]->text();
    entrada.obraSocial = txtCampos[2]->text();
    entrada.lblObraSocial = lblDatos[2]->text();
    entrada.documento = txtCampos[3]->text();
    entrada.lblBeneficiario = lblDatos[3]->text();
    entrada.practica = txtCampos[4]->text();
    entrada.lblPractica = lblDatos[4]->text();
    entrada.diagnostico = txtCampos[40]->text();
    entrada.admiteAdj = estado().gAdmiteAdj;
    if (const std::optional<AvisoCarga> aviso = fncControlaCarga(entrada)) {
        muestraAviso(*aviso);
        return;
    }
    // A name still shown beside a document typed over it (a clicked line's) is not the document's.
    if (!beneficiarioBuscado(txtCampos[3], lblDatos[3]))
        return;
    if (fncRecuerdaAutorizacion(parametro(QStringLiteral("OLmjeOB")), ltwAutorizacion->topLevelItemCount(),
                                txtCampos[4]->text()))
        desktop::msgBox(kRecordatorio, desktop::Buttons::OK, desktop::Icon::Information);
    txtCampos[5]->setText(fncCantidadLinea(txtCampos[5]->text()));

    // A line that is not written leaves the co-payment caption as the grid's lines had it.
    const QString leyenda = LblCoseguro->text();
    const bool totalVisible = txtCoseguro->isVisibleTo(this);
    muestraEspera();
    QString mensaje;
    const quint8 respuesta = decideLinea(mensaje);
    cierraEspera();

    // The urgency type and motive come from this line's own question, if it is asked: an earlier
    // line's answer never carries over.
    LineaDecidida linea{txtCampos[14]->text(), txtCampos[18]->text(), QString(), QString()};
    const DestinoLinea destino =
        fncAplicaRespuesta(respuesta, mensaje, parametro(QStringLiteral("OnlineNoUrgen")), linea,
                           [this, &mensaje] { return preguntaUrgencia(fncLugarObservacion(mensaje)); });
    txtCampos[14]->setText(linea.estado);
    txtCampos[18]->setText(linea.observa);
    txtCampos[30]->setText(linea.tipoConsumo);
    txtCampos[31]->setText(linea.motivo);
    if (destino != DestinoLinea::Escribir) {
        descartaPractica();
        LblCoseguro->setText(leyenda);
        txtCoseguro->setVisible(totalVisible);
        return;
    }
    if (ingresa) {
        paso([&] { prdGrabaLTW(0); });
        if (const int n = ltwAutorizacion->topLevelItemCount(); n > 0)
            guardaPracticaEnFila(ltwAutorizacion->topLevelItem(n - 1));
    } else {
        FraCabe->setEnabled(false);
        paso([&] { prdGrabaLTW(2); });
        guardaPracticaEnFila(ltwAutorizacion->currentItem());
        cmdControl[1]->setEnabled(false);
    }
    finCarga();
}

void frmAutPrac::ltwAutorizacion_ItemClick(int fila)
{
    instalaObraSocial();
    Estado& e = estado();
    e.gItemActual = fila;
    if (QTreeWidgetItem* item = ltwAutorizacion->topLevelItem(fila))
        ltwAutorizacion->setCurrentItem(item);
    try {
        // The line's own fields only: the header (insurer, beneficiary and what his look-up left,
        // physicians) is the request's, and "Modifica" gives the line the one shown. A header typed
        // over is thus taken by each line modified, one after the other.
        prdCargaDesdeLTW([this](const QWidget* control) {
            return FraCabe->isAncestorOf(control) || control == txtCampos[42];
        });
        restauraPracticaDeFila(ltwAutorizacion->topLevelItem(fila));
        if (ModificaSn)
            cmdBusPractica_Click();
    } catch (const vb::Error& error) {
        desktop::msgBox(error.message(), desktop::Buttons::OK, desktop::Icon::Critical);
        return;
    } catch (const std::exception& error) {
        desktop::msgBox(QStringLiteral("-1 - ") + QString::fromLocal8Bit(error.what()), desktop::Buttons::OK,
                        desktop::Icon::Critical);
        return;
    }
    cmdControl[0]->setText(QStringLiteral("&Modifica"));
    cmdControl[0]->setEnabled(true);
    cmdControl[1]->setEnabled(true);
    txtCampos[4]->setFocus();
}

quint8 frmAutPrac::fncCantMaxPrac()
{
    QStringList codigos;
    for (int i = 0; i < ltwAutorizacion->topLevelItemCount(); ++i)
        codigos << ltwAutorizacion->topLevelItem(i)->text(kColCodigo);
    const MaximoOrden m = q::fncCantMaxPrac(codigos, parametro(QStringLiteral("CantMaxPrac")),
                                            obraSocial_.parametro(QStringLiteral("Descartable")));
    if (m.nivelAuditoria3)
        for (int i = 0; i < ltwAutorizacion->topLevelItemCount(); ++i)
            ltwAutorizacion->topLevelItem(i)->setText(kColNivelAudi, QStringLiteral("3"));
    return m.respuesta;
}

} // namespace q
