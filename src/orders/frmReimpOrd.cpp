#include "orders/frmReimpOrd.h"

#include "orders/Aspecto.h"
#include "orders/ImprimeOrden.h"
#include "platform/report/VistaPrevia.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "startup/mmain00.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace q {

namespace {

// Orders of the operator's institution that may be re-printed, by number or name pattern: the one
// the search offers first (the latest number) goes into the look-up result.
void buscaOrdenPropia(QString& patron, int obraSocial)
{
    Estado& e = estado();
    e.fijaResultado({}, {});
    e.gEncontroSN = false;
    bool esNumero = false;
    const qint64 numero = patron.toLongLong(&esNumero);
    const QString sql = QStringLiteral(
                            "SELECT C.Nro_Orden, P.Nombre_RSocial, C.Clase AS clase, C.estado "
                            "FROM NORQ.Consumo C LEFT JOIN NORQ.MPersonas P ON P.Tipo_Documento = C.Tipo_Documento "
                            "AND P.Nro_Documento = C.Nro_Documento WHERE C.estado IN (0, 7, 8, 17, 18) AND ") +
                        (esNumero ? QStringLiteral("C.Nro_Orden = ?") : QStringLiteral("P.Nombre_RSocial LIKE ?")) +
                        QStringLiteral(" AND (C.Cod_ObraSocial = ? OR ? = 0) ORDER BY C.Nro_Orden DESC");
    const db::RecordsetPtr rst =
        fncAbreRst(sql, {esNumero ? QVariant(numero) : QVariant(patron), obraSocial, obraSocial});
    if (!rst || rst->eof())
        return;
    QStringList campos, valores;
    for (int i = 0; i < rst->fieldCount(); ++i) {
        campos << rst->field(i).name;
        valores << rst->value(i).toString();
    }
    e.fijaResultado(campos, valores);
    e.gEncontroSN = true;
}

QString valorResultado(const QString& campo)
{
    const Estado& e = estado();
    for (int k = 0; k < e.gCamposLista.size(); ++k)
        if (e.gCamposLista[k].compare(campo, Qt::CaseInsensitive) == 0)
            return e.gValoresLista.value(k);
    return {};
}

} // namespace

frmReimpOrd::BuscaOrden& frmReimpOrd::buscaOrden()
{
    static BuscaOrden busca = buscaOrdenPropia;
    return busca;
}

QString frmReimpOrd::patronBusqueda(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    QString sinPuntos = t;
    sinPuntos.remove(QLatin1Char('.'));
    bool numerico = false;
    sinPuntos.toDouble(&numerico);
    if (numerico && !sinPuntos.isEmpty())
        t = sinPuntos;
    if (t.startsWith(QLatin1Char('*')))
        t = QLatin1Char('%') + t.mid(1);
    if (t.isEmpty())
        t = QStringLiteral("%");
    bool esNumero = false;
    t.toDouble(&esNumero);
    if (!t.startsWith(QLatin1Char('%')) && !esNumero)
        t = QLatin1Char('%') + t + QLatin1Char('%');
    return t;
}

frmReimpOrd::frmReimpOrd(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Reimpresión de Ordenes"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    pintaVentanaOrden(this);
    const QPalette entrada = paletaEntrada(this);

    QFont negrita = font();
    negrita.setBold(true);
    auto* l0 = new QLabel(QStringLiteral("Ob. Social"), this);
    l0->setGeometry(twips(90, 180, 975, 255));
    l0->setFont(negrita);
    auto* l2 = new QLabel(QStringLiteral("Nro.Orden:"), this);
    l2->setGeometry(twips(90, 1035, 975, 255));
    l2->setFont(negrita);
    Label = {l0, nullptr, l2};

    CboOS = new QComboBox(this);
    CboOS->setObjectName(QStringLiteral("CboOS"));
    CboOS->setGeometry(twips(1080, 135, 3660, 315));
    CboOS->setToolTip(QStringLiteral("Obra Social del Beneficiario"));
    CboOS->setPalette(entrada);
    lblfoto = new QLabel(this);
    lblfoto->setGeometry(twips(4725, 0, 2040, 915));
    lblfoto->setStyleSheet(QStringLiteral("background: white; border: 1px solid black;"));
    PicObSoc = new QLabel(this);
    PicObSoc->setGeometry(twips(4770, 45, 1950, 870));
    PicObSoc->setScaledContents(true);
    txtOrden = new QLineEdit(this);
    txtOrden->setObjectName(QStringLiteral("txtOrden"));
    txtOrden->setGeometry(twips(1080, 945, 1590, 330));
    txtOrden->setMaxLength(16);
    txtOrden->setToolTip(QStringLiteral("Ingrese Nro.Orden o Parte de Apellido y Nombres"));
    txtOrden->setPalette(entrada);
    txtOrden->installEventFilter(this);
    cmdBusBenef = new QPushButton(this);
    cmdBusBenef->setGeometry(twips(2655, 990, 330, 285));
    cmdBusBenef->setToolTip(QStringLiteral("Busqueda Ordenes"));
    cmdBusBenef->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    lblOrden = new QLabel(this);
    lblOrden->setGeometry(twips(3015, 990, 3690, 330));
    lblOrden->setAlignment(Qt::AlignCenter);
    lblOrden->setFont(negrita);
    lblOrden->setToolTip(QStringLiteral("Apellido y Nombres"));
    cmdAutoriza = new QPushButton(QStringLiteral("&Imprime"), this);
    cmdAutoriza->setGeometry(twips(3420, 1485, 1680, 555));
    cmdAutoriza->setToolTip(QStringLiteral("Imprime Orden"));
    auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
    salir->setGeometry(twips(5130, 1485, 1680, 555));
    salir->setToolTip(QStringLiteral("Sale del Formulario"));
    cmdSalir = {salir};
    setTabOrder(CboOS, txtOrden);
    setTabOrder(txtOrden, cmdBusBenef);
    setTabOrder(cmdBusBenef, cmdAutoriza);
    setTabOrder(cmdAutoriza, salir);

    connect(CboOS, &QComboBox::activated, this, [this] { CboOS_Click(); });
    connect(txtOrden, &QLineEdit::textChanged, this, [this] { txtOrden_Change(); });
    connect(cmdBusBenef, &QPushButton::clicked, this, [this] { cmdBusBenef_Click(); });
    connect(cmdAutoriza, &QPushButton::clicked, this, [this] { cmdAutoriza_Click(); });
    connect(salir, &QPushButton::clicked, this, [this] { cmdSalir_Click(0); });
    resize(6960 / 15, 2475 / 15);
}

frmReimpOrd::~frmReimpOrd() = default;

report::VistaPrevia* frmReimpOrd::ultimaVista() const { return vista_; }

void frmReimpOrd::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!cargada_) {
        cargada_ = true;
        Form_Load();
    }
}

void frmReimpOrd::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    cargada_ = false;
    QWidget::closeEvent(event);
}

bool frmReimpOrd::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (objeto == txtOrden && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            cmdBusBenef_Click();
            return true;
        }
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
            focusNextPrevChild(tecla == Qt::Key_Down);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmReimpOrd::Form_Load()
{
    Estado& e = estado();
    if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
        sub->move(0, 0);
    else
        move(0, 0);
    e.gArchivosAdj.clear();
    e.gConexion = e.gConexionOS;
    try {
        e.gTramos = static_cast<int>(vb::Val(fncNulo(fncBuscaValor(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "),
                                                                    QStringLiteral(" (NombreCpo = 'Tramos')")),
                                                     false)
                                                 .toString()));
    } catch (const vb::Error&) {
    }
    PoliticaObraSocial politica = politica::frmReimpOrd();
    if (NoConvSN == QLatin1String("S"))
        politica.filtroCombo = QStringLiteral("Codigo = 20");
    CboOS->clear();
    for (const auto& [codigo, texto] : fncItemsObraSocial(politica))
        CboOS->addItem(texto, codigo);
    CboOS->model()->sort(0);
    CboOS->setCurrentIndex(-1);
    resize(6960 / 15, 2475 / 15);
    if (CboOS->count() == 1) {
        CboOS->setCurrentIndex(0);
        CboOS_Click();
        focusNextChild();
    }
}

void frmReimpOrd::CboOS_Click()
{
    txtOrden->clear();
    configuraObraSocial();
}

void frmReimpOrd::configuraObraSocial()
{
    const std::optional<int> codigo =
        CboOS->currentIndex() < 0 ? std::nullopt : std::optional<int>(CboOS->currentData().toInt());
    const ResultadoEleccion r = prdSeleccionaObraSocial(codigo, politica::frmReimpOrd(), obraSocial_);
    switch (r) {
    case ResultadoEleccion::Elegida:
        nroImagen_ = static_cast<qint16>(obraSocial_.NroImagen);
        PicObSoc->setPixmap(mmain00::IMG(nroImagen_));
        txtOrden->setFocus();
        break;
    case ResultadoEleccion::SinSeleccion:
        CboOS->setFocus();
        break;
    default:
        PicObSoc->clear();
        CboOS->setCurrentIndex(-1);
        CboOS->setFocus();
        break;
    }
}

void frmReimpOrd::txtOrden_Change() { lblOrden->clear(); }

void frmReimpOrd::cmdBusBenef_Click()
{
    prdInstalaObraSocial(obraSocial_);
    QString patron = patronBusqueda(txtOrden->text());
    if (patron.isEmpty())
        return;
    buscaOrden()(patron, CboOS->currentIndex() < 0 ? 0 : CboOS->currentData().toInt());
    Estado& e = estado();
    if (e.gEncontroSN) {
        txtOrden->setText(valorResultado(QStringLiteral("Nro_Orden")));
        lblOrden->setText(valorResultado(QStringLiteral("Nombre_RSocial")));
        clase_ = static_cast<qint16>(vb::Val(valorResultado(QStringLiteral("clase"))));
        estado_ = static_cast<quint8>(vb::Val(valorResultado(QStringLiteral("estado"))));
    } else {
        lblOrden->clear();
        txtOrden->selectAll();
        txtOrden->setFocus();
        clase_ = 0;
        estado_ = 0;
    }
}

void frmReimpOrd::cmdAutoriza_Click()
{
    prdInstalaObraSocial(obraSocial_);
    const double numero = vb::Val(txtOrden->text());
    if (numero > 0 && !lblOrden->text().trimmed().isEmpty())
        vista_ = prdImprimeOrden(static_cast<qint32>(numero), static_cast<qint16>(estado().OperadorSesion.gSucursal),
                                 estado_, QString(), clase_, 1, nroImagen_, QString(), QString());
}

void frmReimpOrd::cmdSalir_Click(int index)
{
    if (index == 0)
        close();
}

void frmReimpOrd::Form_Unload() { prdCierraObraSocial(obraSocial_); }

} // namespace q
