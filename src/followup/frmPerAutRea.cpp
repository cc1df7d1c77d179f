/*
 * Lists the authorizations made in a period and prints them. The window is a frmLista with two
 * period boxes and no ticks, reading columns (mode 0) and rows (mode 1) from one procedure. Emitir
 * reads the operator's order lines for the class and insurer on its own and lays them out as a
 * report grouped by insurer and date. Lista Ordenes posts a form to the web service. Clicking a
 * row opens its attachments. Each handler first calls instala so that this window and its insurer
 * are current.
 */
#include "followup/frmPerAutRea.h"

#include "followup/Disenos.h"
#include "followup/Informes.h"
#include "followup/Servicios.h"
#include "platform/desktop/Desktop.h"
#include "platform/report/VistaPrevia.h"
#include "platform/vb/Conversion.h"
#include "remote/ServicioWeb.h"
#include "remote/Web.h"
#include "startup/Cifrado.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "startup/Secretos.h"
#include "startup/mmain00.h"
#include "ui/ListView.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace q {

namespace {

// The selector passed to abreServicioWeb by the Lista Ordenes button.
constexpr int kSelectorListaInternaciones = 6;

// The operator's order lines of a class and insurer in state 0 or 7 between two moments, with the
// texts of their practice, prescribing physician, beneficiary and plan.
const char* const kLineasPeriodo =
    "SELECT C.Fecha_Autoriza AS Fecha_Autoriza, C.Nro_Orden, C.Cod_Practica, RTRIM(N.Descripcion) AS Descripcion, "
    "C.Cantidad, C.Cod_MedPres AS CodMed, C.Cod_Plan, RTRIM(ISNULL(M.Apellidos, ' ')) AS ApeMed, C.Cod_MedEfec, "
    "C.Cod_ObraSocial, C.Cod_ObraSocial AS Convenio, C.Coseguro, C.estado, C.CoseguroACobrar, "
    "P.Nombre_RSocial AS Beneficiario, ISNULL(PL.Descripcion, '') AS DesPlan "
    "FROM NORQ.Consumo C LEFT OUTER JOIN NORQ.TPlanes PL ON C.Cod_Plan = PL.ID_TPlanes "
    "LEFT OUTER JOIN NORQ.MBeneficiarios B ON C.Tipo_Documento = B.Tipo_Documento AND "
    "C.Nro_Documento = B.Nro_Documento "
    "LEFT OUTER JOIN NORQ.MPersonas P ON B.Tipo_Documento = P.Tipo_Documento AND B.Nro_Documento = P.Nro_Documento "
    "LEFT OUTER JOIN NORQ.TNomenc N ON C.Cod_Practica = N.Cod_Practi "
    "LEFT OUTER JOIN NORQ.MMedicos M ON C.Cod_MedPres = M.Matricula "
    "WHERE C.Clase = ? AND (C.estado = 0 OR C.estado = 7) AND C.Fecha_Autoriza >= CONVERT(DATETIME, ?, 102) "
    "AND C.Fecha_Autoriza <= CONVERT(DATETIME, ?, 102) AND C.Cod_ObraSocial = ? AND C.nro_operador = ? "
    "ORDER BY C.Fecha_Autoriza, C.Nro_Orden";

// The list is driven by the two date boxes: a change of either empties it, and no insurer is
// picked for the operator even when there is only one.
ConfigLista configuracion()
{
    ConfigLista c;
    c.nombreLista = QStringLiteral("ltwAutRea");
    c.caption = QStringLiteral("Informe Por Período de Autorizaciones Realizadas ");
    // Where the window always ends: the top left of the main window's area at this size.
    c.anchoTwips = 10020;
    c.altoTwips = 7005;
    c.cajaDeControl = false;
    // The same procedure serves both calls; the mode in the first argument (0 or 1, from
    // argumentosPeriodo) selects columns or rows.
    c.procCabecera = QStringLiteral("NORQ.pr_PerAutRea");
    c.procFilas = QStringLiteral("NORQ.pr_PerAutRea");
    c.textoVacio = QStringLiteral("No existen Consumos registrados para este Periodo ");
    c.fechas = ConfigLista::Fechas::Periodo;
    c.vaciaAlCambiarFecha = true;
    c.tildes = false;
    c.propagaTildes = false;
    c.eligeUnica = false;
    c.politica = politica::lista();
    return c;
}

// The minimum width is given in twips and turned into pixels at 15 twips a pixel: 1320 twips give
// 88 pixels.
QPushButton* boton(QWidget* padre, const char* nombre, const QString& caption)
{
    auto* b = new QPushButton(caption, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setMinimumWidth(1320 / 15);
    return b;
}

} // namespace

// Returns false, with `grupos` left empty, when either query fails. Every insurer in TObraSoc
// becomes a top group, in code order, even one with no lines; its subgroups are the date groups of
// its lines.
bool leePeriodoRealizadas(int clase, int obraSocial, int operador, const QDate& desde, const QDate& hasta,
                          std::vector<report::Grupo>& grupos)
{
    grupos.clear();
    const db::RecordsetPtr convenios =
        fncAbreRst(QStringLiteral("SELECT Codigo AS Convenio, Descripcion AS DesConvenio FROM NORQ.TObraSoc "
                                  "ORDER BY Codigo"));
    if (!convenios)
        return false;
    // Both bounds are passed as text for CONVERT style 102, the start at midnight and the end at
    // 23:59:59, so a one-day period still takes the whole day's lines.
    const QString formato = QStringLiteral("yyyy-MM-dd");
    // The five values follow the placeholders of kLineasPeriodo: class, start, end, insurer,
    // operator.
    const db::RecordsetPtr lineas =
        fncAbreRst(QString::fromLatin1(kLineasPeriodo),
                   {clase, desde.toString(formato) + QStringLiteral(" 00:00:00"),
                    hasta.toString(formato) + QStringLiteral(" 23:59:59"), obraSocial, operador});
    if (!lineas)
        return false;
    std::vector<report::Grupo> fechas =
        report::agrupar(seguimiento::filasDe(*lineas), {QStringLiteral("Convenio"), QStringLiteral("Fecha_Autoriza")});
    for (report::Fila& f : seguimiento::filasDe(*convenios)) {
        report::Grupo g{std::move(f), {}, {}};
        const QVariant codigo = g.fila.valor(QStringLiteral("Convenio"));
        // Codes are compared as 64-bit integers, so the two queries need not return the same
        // numeric type. An insurer whose code is null takes no groups.
        for (report::Grupo& fecha : fechas)
            if (!codigo.isNull() && fecha.fila.valor(QStringLiteral("Convenio")).toLongLong() == codigo.toLongLong())
                g.subgrupos.push_back(std::move(fecha));
        grupos.push_back(std::move(g));
    }
    return true;
}

// The search buttons are hidden without keeping their room. Emitir stays disabled until a load
// brings rows. Lista Ordenes stays hidden until an insurer and class that allow it are chosen.
frmPerAutRea::frmPerAutRea(QWidget* parent) : frmLista(configuracion(), parent)
{
    // The title stands in the window: the caption says the same.
    lblTitulo = new QLabel(config().caption, this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f(QStringLiteral("MS Sans Serif"), 12);
    f.setItalic(true);
    lblTitulo->setFont(f);
    lblTitulo->setStyleSheet(QStringLiteral("color: #000080"));
    agregaTitulo(lblTitulo);

    // Index 2 reaches cmdControl_Click, which reads the list.
    agregaBoton(2, QStringLiteral("Buscar"));
    agregaEspacio();
    cmdAutoriza = boton(this, "cmdAutoriza", QStringLiteral("&Emitir"));
    cmdAutoriza->setEnabled(false);
    cmdListaOrd = boton(this, "cmdListaOrd", QStringLiteral("&Lista Ordenes"));
    cmdListaOrd->setEnabled(false);
    cmdListaOrd->hide();
    cmdSalir = boton(this, "cmdSalir(0)", QStringLiteral("&Salir"));
    for (QWidget* b : {cmdAutoriza, cmdListaOrd, cmdSalir})
        agregaAlLado(b);
    // No search in this list: its buttons take no room.
    for (QPushButton* b : {cmdB, cmdSigue}) {
        QSizePolicy sitio = b->sizePolicy();
        sitio.setRetainSizeWhenHidden(false);
        b->setSizePolicy(sitio);
        b->hide();
    }

    connect(cmdListaOrd, &QPushButton::clicked, this, [this] { cmdListaOrd_Click(); });
    connect(cmdAutoriza, &QPushButton::clicked, this, [this] { cmdAutoriza_Click(); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] { close(); });
    connect(lista, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ItemClick(item); });
}

std::vector<QVariant> frmPerAutRea::argumentosCabecera() const
{
    return argumentosPeriodo(0);
}

std::vector<QVariant> frmPerAutRea::argumentosFilas() const
{
    return argumentosPeriodo(1);
}

// The title label copies the window title, which is the caption plus the class suffix. The start
// box begins at the server's date.
void frmPerAutRea::alAbrir()
{
    lblTitulo->setText(windowTitle());
    txtCampos[8]->setText(estado().gFechaServidor.toString(QStringLiteral("dd/MM/yyyy")));
}

// The list is emptied on every choice, even a failed one. The listing button shows only for
// insurer code 20 in class 1.
void frmPerAutRea::alElegirObraSocial(bool encontrada)
{
    vaciaLista();
    if (!encontrada)
        return;
    cmdListaOrd->setVisible(obraSocial().Codigo == 20 && ClaseConsumo == 1);
    if (txtCampos[8]->isVisible())
        txtCampos[8]->setFocus();
}

// With rows, the focus goes to Emitir; otherwise it goes back to the start date. The listing
// button is enabled only while it is shown.
void frmPerAutRea::despuesDeCargar(Carga carga)
{
    if (carga == Carga::Filas) {
        cmdListaOrd->setEnabled(cmdListaOrd->isVisible());
        cmdAutoriza->setEnabled(true);
        cmdAutoriza->setFocus();
    } else {
        cmdListaOrd->setEnabled(false);
        txtCampos[8]->setFocus();
    }
}

// Only the Buscar button (index 2) acts, and only once an insurer is chosen.
void frmPerAutRea::cmdControl_Click(int index)
{
    instala();
    if (index == 2 && exigeObraSocial())
        prdCargaLtw();
}

void frmPerAutRea::cmdAutoriza_Click()
{
    instala();
    Estado& e = estado();
    if (!exigeObraSocial())
        return;
    const QDate d1 = fechaDesde().date();
    const QDate d2 = fechaHasta().date();
    std::vector<report::Grupo> grupos;
    // gConexion is put back after the read to whatever it held before, whatever the read left in
    // it.
    const QString conexion = e.gConexion;
    // The insurer passed is argumentoObraSocial (23 or the NroInterno box), not the combo's code.
    const bool leido = leePeriodoRealizadas(ClaseConsumo, argumentoObraSocial(), e.OperadorSesion.gOperadoresID, d1,
                                            d2, grupos);
    e.gConexion = conexion;
    if (!leido) {
        desktop::msgBox(e.gErrTexto);
        return;
    }
    // The page header gets the period, the class (any nonzero ClaseConsumo prints as
    // INTERNACIONES) and the insurer's logo. vista_ keeps the preview window.
    auto d = drPerAutRea();
    const QString cabeza = QStringLiteral("PageHeader");
    const QString corta = QStringLiteral("dd/MM/yyyy");
    d->control(cabeza, QStringLiteral("lblPeriodo")).texto =
        QStringLiteral("Periodo: desde ") + d1.toString(corta) + QStringLiteral(" hasta ") + d2.toString(corta);
    d->control(cabeza, QStringLiteral("ClaseConsumo")).texto =
        ClaseConsumo != 0 ? QStringLiteral("INTERNACIONES") : QStringLiteral("AMBULATORIO");
    d->control(cabeza, QStringLiteral("Image1")).imagen = mmain00::IMG(NroImagen()).toImage();
    vista_ = seguimiento::muestraInforme(report::maquetar(std::move(d), grupos));
    vista_->setWindowTitle(QStringLiteral("Informe de Períodico de Autorizaciones Realizadas"));
}

void frmPerAutRea::cmdListaOrd_Click()
{
    instala();
    if (!exigeObraSocial())
        return;
    Estado& e = estado();
    try {
        // A failure to read or encrypt the stored key leaves gClaveApi empty rather than stopping
        // the click.
        e.gClaveApi = fncEncriptar(leerSecretos().claveApiCifrada);
    } catch (const std::exception&) {
        e.gClaveApi.clear(); // no key: the maker's service refuses the call and says so
    }
    // The service takes its dates as ddMMyyyy, without separators.
    const QString d1 = fechaDesde().toString(QStringLiteral("ddMMyyyy"));
    const QString d2 = fechaHasta().toString(QStringLiteral("ddMMyyyy"));
    e.gNroObSocWeb = fncNulo(fncBuscaValor(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "),
                                           QStringLiteral(" (NombreCpo = 'NroObSocWeb')")),
                             false)
                         .toString()
                         .trimmed();
    // The listing exists for IAPOS's internments only.
    if (e.gNroObSocWeb != QLatin1String("14"))
        return;
    const QString cuerpo =
        web::formulario({{QStringLiteral("nroinst"), QString::number(e.OperadorSesion.gIdInstitucion)},
                         {QStringLiteral("clase"), QStringLiteral("1")},
                         {QStringLiteral("fecdesi"), d1},
                         {QStringLiteral("fechasi"), d2},
                         {QStringLiteral("sucursal"), QString::number(e.OperadorSesion.gSucursal)},
                         {QStringLiteral("copia"), QStringLiteral("Reimpresion")},
                         {QStringLiteral("tipoorden"), QStringLiteral("1")},
                         {QStringLiteral("observa"), QString()},
                         {QStringLiteral("diagno"), QString()}});
    // Only a document the maker answered with (status 200, a PDF) is saved and opened.
    abreServicioWeb(cuerpo, e.gClaveApi, e.gNroObSocWeb, kSelectorListaInternaciones);
    // instala runs again after the service call, so that this window and its insurer are current
    // once it returns.
    instala();
}

// Does nothing unless the insurer's AdmiteAdj is 1.
void frmPerAutRea::ItemClick(QTreeWidgetItem* item)
{
    instala();
    if (!item || obraSocial().AdmiteAdj != 1)
        return;
    // The second column's text is read with vb::Val and rounded to the nearest integer: "123.6"
    // gives 124.
    seguimiento::abreAdjuntos(static_cast<int>(std::lround(vb::Val(celda(item, 2)))), false);
    instala();
}

} // namespace q
