/*
 * Shows one stored order in a fixed-size dialog and, when the caller allows attaching, lets the
 * operator send files and an observation for it. Each show the program asks for runs Form_Load,
 * which sets the shared Estado, sizes and centres the window and starts a one-shot timer.
 * Timer1_Timer then fills ltwDetalle from the order's stored procedure, copies row 1's columns
 * into the labels by their Tag and lists the published documents. cmdImg_Click opens the chosen
 * document through the desktop, and cmdgraba_Click uploads pending files before updating the order
 * row, reporting failures through fallaGraba. Every way of closing goes through done, which
 * empties the pending files.
 */
#include "remote/frmAdjuntos.h"

#include "binding/Lista.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MarcoDialogo.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "remote/EnviaAdjuntos.h"
#include "remote/MarcoAdjuntos.h"
#include "remote/Web.h"
#include "startup/Cifrado.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "startup/Secretos.h"
#include "ui/ListView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace q {

namespace {

// One header label's data: the order-detail column it shows (kept as the label's Tag) and its
// tooltip, which is empty when the label has none.
struct Dato {
    const char* tag;
    const char* tooltip;
};

// The position here is the label's index in lblDatos, which the constructor and cmdgraba_Click
// rely on: 0 order number, 1 state, 2 and 3 the affiliate, 4 to 6 the subrogation box, 7 plan, 8
// to 10 the dates, 11 the auditor's observation.
constexpr Dato kDatos[] = {
    {"Nro_Orden", "Nro de Orden"},
    {"DesEstado", "Estado de la Orden"},
    {"NroAfil", "Nro de Afiliado"},
    {"APENOM", "Apellido y Nombres Afiliado"},
    {"ObsSubRoga", ""},
    {"FDesdeSubRoga", ""},
    {"FHastaSubRoga", ""},
    {"DesPlan", "Plan"},
    {"Fecha_Autoriza", "Fecha de Carga"},
    {"Fecha_Aud", "Fecha Resuelto por el Auditor"},
    {"Fecha_Not", ""},
    {"Observacion", "Observación del auditor"},
};

// Twips / 15.
constexpr int kAncho = 10470 / 15;
// The short height is used when the lower panel (observation and attachments) is hidden, and the
// long one when AdjuntaNuevoSN shows it.
constexpr int kAltoCorto = 4260 / 15;
constexpr int kAltoLargo = 7050 / 15;

// The caption and the label that follows it.
QWidget* conTitulo(const QString& titulo, QLabel* dato)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(titulo));
    // The data label takes the spare width, so the caption stays as narrow as its text.
    l->addWidget(dato, 1);
    return w;
}

// Runs one step and swallows vb::Error and standard exceptions. A failed lookup leaves its target
// unchanged, and the caller goes on with its next step.
template <typename F> void salteaFalla(F&& paso)
{
    try {
        paso();
    } catch (const vb::Error&) {
    } catch (const std::exception&) {
    }
}

// The names inside the first "[" ... "]" of the stored-document text, quotes removed, trimmed.
QStringList documentosPublicados(const QString& imgWeb)
{
    const qsizetype abre = imgWeb.indexOf(u'[');
    const qsizetype cierra = imgWeb.indexOf(u']');
    // Both brackets must be present, or no names are listed. Example: ["a.pdf", "b.jpg"] gives the
    // inside "a.pdf", "b.jpg", which without quotes is a.pdf, b.jpg and splits into the trimmed
    // names a.pdf and b.jpg.
    if (abre < 0 || cierra < 0)
        return {};
    QString dentro = imgWeb.mid(abre + 1, cierra - abre - 1);
    dentro.remove(u'"');
    QStringList nombres;
    // Splitting an empty inside yields one empty name, and cmdImg_Click does nothing for a blank
    // name.
    for (const QString& n : dentro.split(u','))
        nombres << vb::Trim(n);
    return nombres;
}

} // namespace

// Widgets built here without a parent are handed to the dialog by the layouts below. Timer1 is
// owned by the dialog directly.
frmAdjuntos::frmAdjuntos(QWidget* parent)
    : QDialog(parent), ltwDetalle(new ListView), lstImg(new QListWidget), cmdImg(new QToolButton),
      fraAdjuntos(new MarcoAdjuntos), cmdgraba(new QToolButton), cmdSalir(new QToolButton), Timer1(new QTimer(this)), inferior_(new QWidget)
{
    setObjectName(QStringLiteral("frmAdjuntos"));
    desktop::marcoDialogo(this, QStringLiteral("Detalle de la Orden"), true);
    setAutoFillBackground(true);
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);

    for (const Dato& d : kDatos) {
        auto* l = new QLabel;
        // Timer1_Timer reads this Tag to pick the column whose row-1 value the label shows.
        l->setProperty("Tag", QString::fromLatin1(d.tag));
        // The names run from lblDatos0 to lblDatos11: size() is taken before the push, so each
        // name matches its index.
        l->setObjectName(QStringLiteral("lblDatos%1").arg(lblDatos.size()));
        l->setToolTip(QString::fromUtf8(d.tooltip));
        lblDatos.push_back(l);
    }
    auto* subroga = new QGroupBox(QStringLiteral("Subrogación"));
    subroga->setStyleSheet(QStringLiteral("QGroupBox { color: red; font-weight: bold; }"));
    // The subrogated insurer and its period one under the other: a name as long as its column leaves
    // the dates their room.
    auto* lSubroga = new QVBoxLayout(subroga);
    for (int i = 4; i <= 6; ++i) {
        lblDatos[std::size_t(i)]->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        lSubroga->addWidget(lblDatos[std::size_t(i)]);
    }
    QLabel* obsAuditor = lblDatos[11];
    obsAuditor->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; font-size: 11pt;"));
    obsAuditor->setWordWrap(true);

    lstImg->setObjectName(QStringLiteral("lstImg"));
    lstImg->setToolTip(QStringLiteral("Imagenes Asociadas"));
    cmdImg->setObjectName(QStringLiteral("cmdImg"));
    cmdImg->setToolTip(QStringLiteral("Muestra Adjuntos"));
    cmdImg->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ltwDetalle->setObjectName(QStringLiteral("ltwDetalle"));

    auto* txt = new QLineEdit;
    txt->setObjectName(QStringLiteral("txtCampos1"));
    txt->setProperty("Tag", QStringLiteral("Consumo;.Observa"));
    // Observa holds 255 characters, the blank the update appends included.
    txt->setMaxLength(254);
    // Index 1 is the observation box, which cmdgraba_Click and keyPressEvent use. Index 0 is left
    // null.
    txtCampos = {nullptr, txt};
    cmdgraba->setObjectName(QStringLiteral("cmdgraba"));
    cmdgraba->setText(QStringLiteral("Graba"));
    cmdgraba->setToolTip(QStringLiteral("Actualiza Adjuntos y Observaciones"));
    cmdgraba->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmdgraba->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));

    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    cmdSalir->setText(QStringLiteral("&Salir"));
    cmdSalir->setToolTip(QStringLiteral("Cierra sin grabar"));
    cmdSalir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmdSalir->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto* cabecera = new QGridLayout;
    cabecera->addWidget(conTitulo(QStringLiteral("Nro de Orden: "), lblDatos[0]), 0, 0);
    cabecera->addWidget(lblDatos[1], 0, 1);
    cabecera->addWidget(conTitulo(QStringLiteral("Afiliado: "), lblDatos[2]), 1, 0);
    cabecera->addWidget(lblDatos[3], 1, 1);
    // The plan has the row to itself: a long one does not set the first column's width.
    cabecera->addWidget(lblDatos[7], 2, 0, 1, 2);
    // The subrogation box spans the three header rows in column 2, and cmdSalir sits at the top
    // right in column 3.
    cabecera->addWidget(subroga, 0, 2, 3, 1);
    cabecera->addWidget(cmdSalir, 0, 3, Qt::AlignRight | Qt::AlignTop);
    // Room to spare goes to the names.
    cabecera->setColumnStretch(1, 1);
    cabecera->setColumnStretch(2, 1);
    // The dates in a row of their own, each as wide as it asks, whatever room the names above take.
    auto* fechas = new QHBoxLayout;
    fechas->addWidget(conTitulo(QStringLiteral("Fecha Carga: "), lblDatos[8]));
    fechas->addWidget(conTitulo(QStringLiteral("Fecha Auditor: "), lblDatos[9]));
    fechas->addWidget(conTitulo(QStringLiteral("Fecha Notificación: "), lblDatos[10]));
    fechas->addStretch();

    auto* imagenes = new QVBoxLayout;
    imagenes->addWidget(lstImg, 1);
    imagenes->addWidget(cmdImg);
    auto* medio = new QHBoxLayout;
    medio->addWidget(ltwDetalle, 3);
    medio->addLayout(imagenes, 1);

    auto* lInferior = new QVBoxLayout(inferior_);
    lInferior->setContentsMargins(0, 0, 0, 0);
    lInferior->addWidget(obsAuditor);
    lInferior->addWidget(fraAdjuntos, 1);
    auto* filaObs = new QHBoxLayout;
    filaObs->addWidget(new QLabel(QStringLiteral("Observaciones")));
    filaObs->addWidget(txt, 1);
    filaObs->addWidget(cmdgraba);
    lInferior->addLayout(filaObs);

    auto* todo = new QVBoxLayout(this);
    todo->addLayout(cabecera);
    todo->addLayout(fechas);
    todo->addLayout(medio, 1);
    todo->addWidget(inferior_, 2);

    // Timer1_Timer stops the timer first, so the order is loaded once per showing, 10 ms after the
    // event loop takes over.
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &frmAdjuntos::Timer1_Timer);
    connect(cmdImg, &QToolButton::clicked, this, &frmAdjuntos::cmdImg_Click);
    connect(cmdgraba, &QToolButton::clicked, this, &frmAdjuntos::cmdgraba_Click);
    // Rejecting also passes through done, so leaving with cmdSalir drops the pending files.
    connect(cmdSalir, &QToolButton::clicked, this, &QDialog::reject);
}

void frmAdjuntos::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window. Only a
    // show the program asks for reloads the order.
    if (!event->spontaneous())
        Form_Load();
}

void frmAdjuntos::Form_Load()
{
    Estado& e = estado();
    // The shared state names this window and points the active connection at the insurer's one
    // before anything reads the database.
    e.gFormActual = this;
    e.gConexion = e.gConexionOS;
    inferior_->setVisible(adjuntaNuevo_);
    // The lower panel's visibility picks one of the two fixed heights.
    setFixedSize(kAncho, adjuntaNuevo_ ? kAltoLargo : kAltoCorto);
    // The window is centred on the parent's top-level window. With no parent, it keeps the
    // position the platform gives it.
    if (QWidget* pantalla = parentWidget() ? parentWidget()->window() : nullptr)
        move(pantalla->geometry().center() - rect().center());
    fraAdjuntos->carga();
    Timer1->start();
}

void frmAdjuntos::Timer1_Timer()
{
    // Stopping the timer first makes it fire once per Form_Load.
    Timer1->stop();
    Estado& e = estado();
    salteaFalla([&] {
        caminoURL_ = fncBuscaValor(QStringLiteral("TParam"), QStringLiteral("CaminoURLImg"),
                                   QStringLiteral(" (Numero = 1)"))
                         .toString();
        // A missing parameter becomes one blank. cmdImg_Click trims it back to empty, and that
        // address then fails the scheme check.
        if (caminoURL_.isEmpty())
            caminoURL_ = QStringLiteral(" ");
    });
    e.gLtwActual = ltwDetalle;
    // These are the stored procedure's parameters, the order number and 0. prdLlenaLTW fills the
    // list named by gLtwActual.
    e.gParamsSP = {nroOrden_, 0};
    salteaFalla([&] {
        prdLlenaLTW(QStringLiteral("NORQ.OLOrden"), 7, QStringLiteral("consumo"), QStringLiteral("con"), {}, {}, {},
                    true, false, {}, false, 500);
    });
    desktop::yieldToEvents();
    desktop::yieldToEvents();
    // The window may have closed while the events ran.
    if (!isVisible())
        return;
    // gLtwActual is set again because a window run during the events may have pointed the shared
    // list elsewhere, and fncValorLtw reads from it.
    e.gLtwActual = ltwDetalle;
    for (QLabel* l : lblDatos)
        l->setText(fncValorLtw(l->property("Tag").toString(), 1).toString());

    imgWeb_ = fncValorLtw(QStringLiteral("ImgWeb"), 1).toString();
    if (imgWeb_.isEmpty())
        imgWeb_ = QStringLiteral(" ");
    lstImg->clear();
    const bool hay = !vb::Trim(imgWeb_).isEmpty();
    lstImg->setEnabled(hay);
    cmdImg->setEnabled(hay);
    if (hay)
        lstImg->addItems(documentosPublicados(imgWeb_));
    // The window starts with no pending files, whatever another window had picked.
    fraAdjuntos->vacia();
}

void frmAdjuntos::cmdImg_Click()
{
    // When names are listed and none is chosen, the first one is opened.
    if (lstImg->count() > 0 && !lstImg->currentItem())
        lstImg->setCurrentRow(0);
    const QListWidgetItem* item = lstImg->currentItem();
    if (!item || vb::Trim(item->text()).isEmpty())
        return;
    // The name goes as one path segment of the documents' web address: it cannot reach another
    // folder, another host or a local program.
    const QString base = vb::Trim(caminoURL_);
    const QUrl url(base + QString::fromLatin1(QUrl::toPercentEncoding(item->text())), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    // The address is rejected when it does not parse strictly, its scheme is not http or https, or
    // it has no host. For example, a blank CaminoURLImg leaves only the encoded name, which has no
    // scheme.
    if (!url.isValid() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")) ||
        url.host().isEmpty()) {
        desktop::msgBox(QStringLiteral("No se puede abrir «%1»: la dirección de los documentos (TParam.CaminoURLImg) "
                                       "«%2» no es una dirección web.")
                            .arg(item->text(), base),
                        desktop::Buttons::OK, desktop::Icon::Critical, QStringLiteral("Adjuntos"));
        return;
    }
    // The fully encoded form keeps the name's escapes (a slash stays %2F) when the desktop opens
    // it.
    if (!desktop::openDocument(url.toString(QUrl::FullyEncoded)))
        desktop::msgBox(QStringLiteral("No se pudo abrir %1 con el escritorio.").arg(url.toDisplayString()),
                        desktop::Buttons::OK, desktop::Icon::Critical, QStringLiteral("Adjuntos"));
}

void frmAdjuntos::fallaGraba(int numero, const QString& descripcion)
{
    Estado& e = estado();
    e.gErrTexto2 = descripcion;
    e.gErrNro2 = numero;
    desktop::msgBox(QStringLiteral("No se pudo actualizar la orden.\n\n") +
                        vb::errorMessage(numero, descripcion),
                    desktop::Buttons::OK, desktop::Icon::Critical, QStringLiteral("Observaciones"));
}

void frmAdjuntos::cmdgraba_Click()
{
    Estado& e = estado();
    // The API key and the insurer's web number are read on each save. A failed read keeps Estado's
    // previous values.
    salteaFalla([&] { e.gClaveApi = fncEncriptar(leerSecretos().claveApiCifrada); });
    salteaFalla([&] {
        e.gNroObSocWeb = vb::Trim(fncBuscaValor(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "),
                                                QStringLiteral(" (NombreCpo = ?)"), {},
                                                {QStringLiteral("NroObSocWeb")})
                                      .toString());
    });
    e.gLtwActual = ltwDetalle;
    QString imgWeb;
    salteaFalla([&] { imgWeb = fncValorLtw(QStringLiteral("ImgWeb"), 1).toString(); });
    // The order number is taken from label 0, not from nroOrden_. Val reads the leading number, so
    // a blank label gives 0.
    const int nroOrden = int(vb::Val(lblDatos[0]->text()));
    QLineEdit* obs = txtCampos[1];
    // An observation is required even when only files are sent; without one, nothing is uploaded
    // or updated.
    if (vb::Trim(obs->text()).isEmpty()) {
        desktop::msgBox(QStringLiteral("Debe incluir una observación"), desktop::Buttons::OK, desktop::Icon::Critical,
                        QStringLiteral("Observaciones"));
        obs->setFocus();
        return;
    }
    if (!vb::Trim(e.gArchivosAdj).isEmpty()) {
        std::vector<std::pair<QString, QString>> campos = {{QStringLiteral("nroorden"), QString::number(nroOrden)}};
        // The published-documents text goes with the upload only when row 1 had one; a failed read
        // leaves it empty.
        if (!vb::Trim(imgWeb).isEmpty())
            campos.emplace_back(QStringLiteral("imgweb"), imgWeb);
        // A failed upload has been shown naming the files: the order stays as it is and the files
        // stay pending, so the operator can send them again. Sent, they are this order's: a second
        // "Graba" (after the update below failed) does not send them again.
        if (!enviaAdjuntos(web::formulario(campos), e.gClaveApi, e.gNroObSocWeb, e.gArchivosAdj, true))
            return;
        fraAdjuntos->vacia();
    }

    e.gFormActual = this;
    e.gConexion = e.gConexionOS;
    const db::ConnectionPtr cnn = fncAbreConexion();
    if (!cnn) {
        fallaGraba(-1, QStringLiteral("No pudo Abrir conexion"));
        return;
    }
    try {
        // Sets the observation (with one trailing blank) and state 9 on the order in the
        // operator's branch.
        const int filas = cnn->execute(QStringLiteral("UPDATE norq.Consumo SET Observa = ?, estado = 9  WHERE "
                                                      "(((Nro_Orden)=?) AND  ((Cod_Sucursal)=?));"),
                                       {obs->text() + u' ', nroOrden, e.OperadorSesion.gSucursal});
        // If no row changed, the order is not in this branch: the connection is closed and the
        // window stays open.
        if (filas == 0) {
            cnn->close();
            fallaGraba(-1, QStringLiteral("La orden %1 no está en la sucursal %2")
                               .arg(nroOrden)
                               .arg(e.OperadorSesion.gSucursal));
            return;
        }
    } catch (const vb::Error& err) {
        // Only a vb::Error is handled here. The connection is closed if still open, and the
        // error's number and text are shown.
        if (cnn->isOpen())
            cnn->close();
        fallaGraba(err.number(), err.description());
        return;
    }
    // On success the shared error is cleared and the dialog is accepted, which goes through done.
    e.gErrTexto2.clear();
    e.gErrNro2 = 0;
    cnn->close();
    accept();
}

void frmAdjuntos::done(int resultado)
{
    // Files picked here were for this order: closed without "Graba" they never reach another one.
    fraAdjuntos->vacia();
    QDialog::done(resultado);
}

void frmAdjuntos::keyPressEvent(QKeyEvent* event)
{
    // Enter never closes the window nor presses a button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // From the observation box, Enter moves focus to the next control; anywhere else it is
        // only swallowed. QDialog never sees it, so no default button fires.
        if (focusWidget() == txtCampos[1])
            focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace q
