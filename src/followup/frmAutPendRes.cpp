#include "followup/frmAutPendRes.h"

#include "followup/Servicios.h"
#include "orders/Aspecto.h"
#include "orders/ImprimeOrden.h"
#include "orders/Orden.h"
#include "orders/ValidaBonos.h"
#include "platform/desktop/Desktop.h"
#include "platform/report/VistaPrevia.h"
#include "platform/vb/Conversion.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "startup/mmain00.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <algorithm>
#include <map>

namespace q {

namespace {

// Positions in the resolved list (1: the order number).
constexpr int kPosObserva = 6;
constexpr int kPosEstado = 10;
constexpr int kPosAuditor = 14;
constexpr int kPosClase = 16;
constexpr int kPosCoseguro = 20;

// Heights (twips) of the resolved orders' frame and list, alone or with the new-reports frame below.
constexpr int kAltoResueltas = 5730;
constexpr int kAltoListaResueltas = 5415;
constexpr int kAltoConInformes = 3525;
constexpr int kAltoListaConInformes = 3255;

ConfigLista configuracion()
{
    ConfigLista c;
    c.nombreLista = QStringLiteral("ltwAutPenRes");
    c.caption = QStringLiteral("Listado de Autorizaciones Pendientes Resueltas");
    c.anchoTwips = 11435;
    c.altoTwips = 7005;
    c.procCabecera = QStringLiteral("NORQ.pr_AutPenRes");
    c.procFilas = QStringLiteral("NORQ.pr_AutPenResGrilla");
    c.textoVacio = QStringLiteral("No existen Consumos Autorizados");
    c.fechas = ConfigLista::Fechas::Periodo;
    c.sigueDesdeInicio = true;
    c.cajaNroInterno = 1;
    c.politica = politica::frmAutPendRes();
    return c;
}

int estadoDe(const QTreeWidgetItem* item)
{
    return static_cast<int>(vb::Val(frmLista::celda(item, kPosEstado)));
}

bool rechazada(int estado)
{
    return estado == estado_orden::kRechazadaImpresa || estado == estado_orden::kRechazadaSinImprimir;
}

} // namespace

frmAutPendRes::frmAutPendRes(QWidget* parent) : frmLista(configuracion(), parent)
{
    agregaBoton(2, QStringLiteral("Buscar"))->setEnabled(false);
    agregaBoton(0, QStringLiteral("Imprimir"))->setEnabled(false);
    agregaBoton(4, QStringLiteral("&Detalle"), QStringLiteral("Detalle de la Orden"), false);
    agregaEspacio();
    agregaBoton(1, QStringLiteral("Salir"), QStringLiteral("Sale del Formulario"));
    FraAuditadas = enmarcaLista(QStringLiteral("FraAuditadas"), QStringLiteral("Auditadas Resueltas"));
    ltwAutPenInf = agregaLista(QStringLiteral("ltwAutPenInf"),
                               QStringLiteral("Auditadas Solicitud de Nuevos Informes"), &fraInformes);
    fraInformes->setObjectName(QStringLiteral("FraInformes"));
    fraInformes->hide();
    coloca();
}

void frmAutPendRes::coloca()
{
    // Two lists one above the other, each in its frame with its buttons: every control stands where
    // the window's design puts it, so the lists keep their heights whatever the fonts ask for.
    sueltaDisposicion();
    Label[0]->setGeometry(twips(0, 90, 975, 255));
    CboOS->setGeometry(twips(990, 45, 3435, 315));
    Label[8]->setGeometry(twips(0, 450, 975, 255));
    txtCampos[8]->setGeometry(twips(990, 405, 1275, 330));
    Label[9]->setGeometry(twips(2340, 465, 480, 255));
    txtCampos[9]->setGeometry(twips(2835, 405, 1275, 330));
    cmdControl[2]->setGeometry(twips(4500, 315, 1005, 465));
    cmdControl[1]->setGeometry(twips(5850, 315, 1005, 465));

    FraAuditadas->setGeometry(twips(0, 855, 11265, kAltoResueltas));
    lista->setGeometry(twips(45, 225, 10095, kAltoListaResueltas));
    const std::pair<QPushButton*, QRect> enMarco[] = {{cmdControl[0], twips(10170, 315, 1005, 465)},
                                                      {cmdControl[4], twips(10170, 945, 1005, 465)},
                                                      {cmdB, twips(10155, 1770, 360, 315)},
                                                      {cmdSigue, twips(10170, 2085, 360, 315)}};
    for (const auto& [boton, donde] : enMarco) {
        const bool visible = boton->isVisibleTo(this);
        boton->setParent(FraAuditadas);
        boton->setGeometry(donde);
        boton->setVisible(visible);
    }

    fraInformes->setGeometry(twips(0, 4410, 11265, 2175));
    ltwAutPenInf->setGeometry(twips(45, 180, 11130, 1950));
    // Tab goes as the controls read: the insurer and the period, the commands, then each list with
    // its buttons.
    QWidget* const orden[] = {CboOS,         txtCampos[8],  txtCampos[9], cmdControl[2], cmdControl[1], lista,
                              cmdControl[0], cmdControl[4], cmdB,         cmdSigue,      ltwAutPenInf};
    for (std::size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);
}

void frmAutPendRes::dimensionaResueltas(bool conInformes)
{
    // With the new-reports list below it, the resolved list leaves it its frame.
    FraAuditadas->resize(FraAuditadas->width(), (conInformes ? kAltoConInformes : kAltoResueltas) / 15);
    lista->resize(lista->width(), (conInformes ? kAltoListaConInformes : kAltoListaResueltas) / 15);
    fraInformes->setVisible(conInformes);
}

std::vector<QVariant> frmAutPendRes::argumentosCabecera() const
{
    return {99};
}

std::vector<QVariant> frmAutPendRes::argumentosFilas() const
{
    return {ClaseConsumo, estado().OperadorSesion.gOperadoresID, argumentoObraSocial(), fechaDesde(),
            fechaHasta()};
}

void frmAutPendRes::alAbrir()
{
    // The new-reports list takes the resolved list's columns, with their tags.
    std::vector<ListView::ColumnSpec> columnas;
    for (int c = 0; c < lista->columnCount(); ++c)
        columnas.push_back({lista->headerItem()->text(c), lista->columnTag(c), lista->columnWidth(c),
                            lista->columnAlignment(c)});
    ltwAutPenInf->setColumns(columnas);
    ltwAutPenInf->setView(ListView::lvwReport);
    // No insurer yet: the resolved list alone, as the window is designed.
    dimensionaResueltas(false);
}

void frmAutPendRes::alElegirObraSocial(bool encontrada)
{
    Estado& e = estado();
    if (encontrada) {
        lista->clear();
        // An insurer that takes attachments shows the new-reports list below the resolved one.
        dimensionaResueltas(e.gAdmiteAdj == 1);
    }
    cmdControl[4]->setVisible(encontrada && e.gAdmiteAdj == 1);
    if (CboOS->currentIndex() >= 0)
        cmdControl[2]->setEnabled(true);
}

void frmAutPendRes::despuesDeCargar(Carga carga)
{
    // Both lists read the same database: a failure the resolved list told is not told twice.
    if (carga == Carga::Fallida) {
        ltwAutPenInf->clear();
        return;
    }
    llenaFilas(ltwAutPenInf, QStringLiteral("NORQ.pr_AutPenInfGrilla"),
               {ClaseConsumo, estado().OperadorSesion.gOperadoresID,
                static_cast<int>(vb::Val(txtCampos[1]->text())), fechaDesde(), fechaHasta()});
}

void frmAutPendRes::alMarcar(QTreeWidgetItem* item)
{
    if (item->treeWidget() == ltwAutPenInf) {
        // Ticked or unticked: the order's attachments window, to add the reports audit asked for.
        if (!ocupada_)
            seguimiento::abreAdjuntos(nroOrden(item), true);
        instala();
        return;
    }
    // "Buscar" follows the last ticked row in list order; nothing changes when none is ticked.
    for (QTreeWidgetItem* fila : filas(lista)) {
        if (!lista->isChecked(fila))
            continue;
        cmdControl[0]->setEnabled(true);
        cmdControl[2]->setEnabled(rechazada(estadoDe(fila)));
    }
}

void frmAutPendRes::leeParametrosBonos()
{
    Estado& e = estado();
    const auto lee = [](const char* clave) {
        const QVariant v = fncBuscaValor(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "),
                                         QStringLiteral(" (NombreCpo = '%1')").arg(QLatin1String(clave)));
        return static_cast<int>(vb::Val(fncNulo(v, true)));
    };
    e.gWSBonosIAPOS = lee("WSBonosIAPOS");
    e.gBonoxWS = lee("BonoxWS");
}

void frmAutPendRes::cmdControl_Click(int index)
{
    instala();
    if (obraSocial().elegida)
        leeParametrosBonos();
    // What reads the insurer's orders asks for the insurer first.
    if ((index == 0 || index == 2) && !exigeObraSocial())
        return;
    switch (index) {
    case 0:
        imprime();
        break;
    case 1:
        close();
        break;
    case 2:
        reabre();
        break;
    case 4:
        detalle();
        break;
    default:
        break;
    }
}

void frmAutPendRes::imprime()
{
    if (ocupada_)
        return;
    facturacion_ = {};
    {
        const Ocupada ocupada(*this, lista);
        Estado& e = estado();
        const int sucursal = e.OperadorSesion.gSucursal;
        const desktop::WaitCursor espera;
        bool confirmada = false;
        confirmada = desktop::msgBox(QStringLiteral("IMPRIME ORDENES MARCADAS"), desktop::Buttons::YesNo,
                                     desktop::Icon::Critical, {}, 2) == desktop::vbYes;
        if (confirmada) {
            std::vector<seguimiento::Fila> filasLista;
            const auto items = filas(lista);
            for (QTreeWidgetItem* item : items)
                filasLista.push_back({nroOrden(item), lista->isChecked(item)});
            std::vector<seguimiento::OrdenResuelta> ordenes;
            for (const int i : seguimiento::primerasMarcadas(filasLista)) {
                const QTreeWidgetItem* item = items[static_cast<std::size_t>(i)];
                ordenes.push_back({nroOrden(item), estadoDe(item),
                                   vb::parseNumber(celda(item, kPosCoseguro)).value_or(0),
                                   static_cast<int>(vb::Val(celda(item, kPosClase))),
                                   celda(item, kPosObserva) + celda(item, kPosAuditor)});
            }
            seguimiento::AccionesFacturacion a;
            a.sinFacturar = [&](const seguimiento::OrdenResuelta& o, QString& motivo) {
                instala();
                const seguimiento::Marca m = seguimiento::fncSigueSinFacturar(o.nroOrden, sucursal, o.estado);
                motivo = e.gErrTexto2;
                return m;
            };
            // A step that fails with an error counts as not done; the run goes on with the next order.
            a.bonos = [this](const seguimiento::OrdenResuelta& o, bool conImporte) {
                QString r = QStringLiteral("N");
                try {
                    r = ofreceValidacionBonos(o.nroOrden, ClaseConsumo, conImporte, false);
                } catch (const std::exception&) {
                }
                instala();
                return r;
            };
            // The lines of each order as they were before its mark, to give it back after a failed print.
            std::map<int, std::vector<seguimiento::LineaFacturada>> antes;
            a.toma = [&](const seguimiento::OrdenResuelta& o, int nuevo, QString& motivo) {
                instala();
                const seguimiento::Marca m =
                    seguimiento::fncTomaFactura(o.nroOrden, sucursal, o.estado, nuevo, antes[o.nroOrden]);
                motivo = e.gErrTexto2;
                return m;
            };
            a.imprime = [&](const seguimiento::OrdenResuelta& o) {
                const QString conexion = e.gConexion; // the insurer's, where the mark was taken
                ImpresionOrden r;
                try {
                    r = fncImprimeOrden(o.nroOrden, static_cast<qint16>(sucursal),
                                        static_cast<quint8>(o.estado), o.observa,
                                        static_cast<qint16>(o.clase), 0, static_cast<qint16>(NroImagen()),
                                        QStringLiteral("ORDEN NRO.: "), QString());
                } catch (const std::exception&) {
                }
                instala();
                if (r.vista)
                    devuelveAlCerrarSinImprimir(r.vista, o, conexion, antes[o.nroOrden]);
                return r.impresa;
            };
            a.devuelve = [&](const seguimiento::OrdenResuelta& o, QString& motivo) {
                const bool ok = seguimiento::fncDevuelveFactura(
                    e.gConexion, seguimiento::estadoFacturado(o.estado), antes[o.nroOrden]);
                motivo = e.gErrTexto2;
                return ok;
            };
            a.progreso = [](const seguimiento::OrdenResuelta& o, int k, int n) {
                seguimiento::avisaProgreso(QStringLiteral("***Imprimiendo orden %1 (%2 de %3), Aguarde...")
                                               .arg(o.nroOrden)
                                               .arg(k)
                                               .arg(n));
            };
            facturacion_ = seguimiento::imprimeYFactura(ordenes, a);
            seguimiento::avisaProgreso({});
        }
    }
    prdCargaLtw();
    if (!facturacion_.fallas.isEmpty())
        desktop::msgBox(facturacion_.fallas.join(u'\n'), desktop::Buttons::OK, desktop::Icon::Exclamation);
}

void frmAutPendRes::devuelveAlCerrarSinImprimir(report::VistaPrevia* vista,
                                                const seguimiento::OrdenResuelta& o, const QString& conexion,
                                                const std::vector<seguimiento::LineaFacturada>& antes)
{
    // The preview outlives the run, and may this window: the mark goes back on the insurer it was
    // taken on, and only where the order still holds it (another workstation's later change stays).
    QPointer<frmAutPendRes> ventana(this);
    const int nro = o.nroOrden;
    const int nuevo = seguimiento::estadoFacturado(o.estado);
    connect(vista, &report::VistaPrevia::cerrada, vista, [vista, ventana, nro, nuevo, conexion, antes] {
        if (vista->entregada())
            return;
        if (!seguimiento::fncDevuelveFactura(conexion, nuevo, antes)) {
            desktop::msgBox(QStringLiteral("Orden %1: no se imprimió y quedó marcada facturada (%2); "
                                           "reimprímala desde Autorizadas del Día")
                                .arg(nro)
                                .arg(estado().gErrTexto2),
                            desktop::Buttons::OK, desktop::Icon::Exclamation);
            return;
        }
        // Back in the list to print later, once the preview is gone; a run going on reads the list
        // when it ends.
        if (ventana)
            QMetaObject::invokeMethod(
                ventana.data(),
                [ventana] {
                    if (ventana && !ventana->ocupada_ && ventana->isVisible())
                        ventana->recargaCallada();
                },
                Qt::QueuedConnection);
    });
}

void frmAutPendRes::reabre()
{
    if (ocupada_)
        return;
    {
        const Ocupada ocupada(*this, nullptr);
        const bool interna = ClaseConsumo != kClaseAmbulatoria;
        const QString ventana = interna ? QStringLiteral("frmAutInt") : QStringLiteral("frmAutPrac");
        const QString deVentana =
            interna ? QStringLiteral("internaciones") : QStringLiteral("autorizaciones ambulatorias");
        std::vector<int> ordenes;
        {
            const desktop::WaitCursor espera;
            const Ocupada lista_(*this, lista);
            int anterior = 0;
            for (QTreeWidgetItem* item : filas(lista)) {
                const int nro = nroOrden(item);
                if (!lista->isChecked(item) || nro == anterior || !rechazada(estadoDe(item)))
                    continue;
                if (std::find(ordenes.begin(), ordenes.end(), nro) == ordenes.end())
                    ordenes.push_back(nro);
                anterior = nro;
            }
        }
        // The orders are this insurer's: each opens on it, whatever the list chooses while one is open.
        const int obraSocial = std::clamp(codigoObraSocial(), 0, 255);
        // One order at a time: the window loads an order when it opens, so each waits for the previous
        // one to be closed.
        for (const int nro : ordenes) {
            const MiembrosVentana miembros = {
                {"ModificaSn", true}, {"NroOrden", nro}, {"ObraSoc", obraSocial}};
            mmain00* principal = mmain00::instancia();
            // An open window takes an order only when it starts: the request in it is the operator's.
            if (principal &&
                principal->ventanasAbiertas().contains(principal->findChild<QWidget*>(ventana))) {
                desktop::msgBox(QStringLiteral("Cierre la ventana de %1 abierta para reabrir la orden %2.")
                                    .arg(deVentana)
                                    .arg(nro),
                                desktop::Buttons::OK, desktop::Icon::Exclamation);
                break;
            }
            if (!principal || !principal->muestraVentana(ventana, miembros)) {
                desktop::msgBox(
                    QStringLiteral("No se puede reabrir la orden %1: la ventana de %2 no está disponible.")
                        .arg(nro)
                        .arg(deVentana),
                    desktop::Buttons::OK, desktop::Icon::Exclamation);
                break;
            }
            // Closed meanwhile with the order (another window opened): nothing more to reopen or read.
            if (!esperaVentanaAbierta(ventana))
                return;
            instala();
        }
    }
    prdCargaLtw();
}

void frmAutPendRes::detalle()
{
    const auto items = filas(lista);
    int anterior = 0;
    for (QTreeWidgetItem* item : items) {
        if (!lista->isChecked(item))
            continue;
        const int nro = nroOrden(item);
        if (nro != anterior) {
            seguimiento::abreAdjuntos(nro, false);
            instala();
            anterior = nro;
        }
        lista->setChecked(item, false);
    }
}

} // namespace q
