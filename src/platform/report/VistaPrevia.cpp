#include "platform/report/VistaPrevia.h"

#include "platform/desktop/Activa.h"
#include "platform/desktop/BordesGestor.h"
#include "platform/desktop/Desktop.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace q::report {

// The current page drawn at the screen's resolution.
class VistaPrevia::Hoja : public QWidget {
public:
    explicit Hoja(VistaPrevia* vista) : vista_(vista)
    {
        const QSizeF papel = vista->documento_.pagina.fullRect(QPageLayout::Point).size() * kTwipsPorPunto;
        setFixedSize(QSizeF(papel * escala()).toSize());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const Documento& doc = vista_->documento_;
        if (vista_->pagina_ >= static_cast<int>(doc.paginas.size()))
            return;
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(escala(), escala());
        pintarPagina(p, doc, doc.paginas[static_cast<std::size_t>(vista_->pagina_)]);
    }

private:
    double escala() const { return logicalDpiX() / static_cast<double>(kTwipsPorPulgada); }
    VistaPrevia* vista_;
};

// A dialog of its owner for the window manager (WM_TRANSIENT_FOR): it stays above the main window,
// whatever box comes and goes there, until the operator closes it; with the frame of a window but no
// minimise, which would take it away from its owner (a window manager that minimises a dialog takes
// its owner along, the whole program).
constexpr Qt::WindowFlags kMarco = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

VistaPrevia::VistaPrevia(Documento documento, QWidget* parent)
    : QWidget(parent, kMarco), documento_(std::move(documento))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The layout's name is the program's own: a layout without a caption shows the program's title.
    setWindowTitle(documento_.diseno->titulo.isEmpty() ? desktop::appTitle() : documento_.diseno->titulo);
    nombrePdf_ = windowTitle();
    // Escape closes it as it closes a dialog: the keyboard's way back to the window that printed.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    barra_ = new QToolBar(this);
    // Buttons that take the focus, with access keys: the operator prints or saves by keyboard, and
    // the preview opens with the focus on "Imprimir".
    const auto boton = [this](const QString& texto, const QString& nombre, auto accion) {
        auto* b = new QPushButton(texto, barra_);
        b->setObjectName(nombre);
        b->setAutoDefault(true); // Enter presses the focused one
        connect(b, &QPushButton::clicked, this, accion);
        barra_->addWidget(b);
        return b;
    };
    boton(QStringLiteral("&Imprimir"), QStringLiteral("cmdImprimir"), [this] { imprime(); })->setFocus();
    boton(QStringLiteral("&PDF"), QStringLiteral("cmdPdf"), [this] { exportaPdf(); });
    barra_->addSeparator();
    barra_->addAction(QStringLiteral("<"), this, [this] { irAPagina(pagina_ - 1); });
    indicador_ = new QLabel(barra_);
    barra_->addWidget(indicador_);
    barra_->addAction(QStringLiteral(">"), this, [this] { irAPagina(pagina_ + 1); });

    area_ = new QScrollArea(this);
    area_->setBackgroundRole(QPalette::Dark);
    hoja_ = new Hoja(this);
    area_->setWidget(hoja_);
    area_->setAlignment(Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra_);
    layout->addWidget(area_);
    actualiza();
}

void VistaPrevia::abre()
{
    const QWidget* dueno = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect disponible = (dueno ? dueno->screen() : screen())->availableGeometry();
    // Room for the frame the window manager adds, as it added one to the owner.
    const QMargins bordes = dueno ? desktop::bordesDelGestor(dueno) : QMargins();
    const QSize marco(bordes.left() + bordes.right(), bordes.top() + bordes.bottom());
    const QSize maximo = disponible.size() - marco;
    const int borde = 2 * area_->frameWidth();
    QSize tamano(std::max(hoja_->width() + borde, barra_->sizeHint().width()),
                 barra_->sizeHint().height() + hoja_->height() + borde);
    if (tamano.height() > maximo.height()) // the page scrolls: its bar beside it, not over it
        tamano.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    lugar_ = disponible.topLeft();
    colocando_ = 2;
    // The window's own place inside that frame (static gravity), not the frame's: a manager may take
    // a dialog that asks for 0,0 as one that chose no place, and centre it (xfwm4).
    setGeometry(QRect(lugar_ + QPoint(bordes.left(), bordes.top()), tamano.boundedTo(maximo)));
    show();
    // Shown alone it may come up behind the window that printed, the keys still going there: the
    // operator's next step is here.
    raise();
    desktop::activa(this);
}

bool VistaPrevia::event(QEvent* event)
{
    // Some window managers place a dialog where they choose (centred on its owner) whatever place it
    // asked for; asked again once it is up, they move it there. A manager that keeps it elsewhere
    // is not asked forever.
    if (colocando_ > 0) {
        if (event->type() == QEvent::Move && event->spontaneous() && frameGeometry().topLeft() != lugar_) {
            --colocando_;
            move(lugar_);
        } else if (event->type() == QEvent::WindowActivate) {
            colocando_ = 0;
        }
    }
    return QWidget::event(event);
}

VistaPrevia::~VistaPrevia()
{
    // A preview destroyed without being closed (its parent went) still ends its report.
    if (!avisada_) {
        avisada_ = true;
        emit cerrada();
    }
}

void VistaPrevia::closeEvent(QCloseEvent* event)
{
    if (!avisada_) {
        avisada_ = true;
        emit cerrada();
    }
    event->accept();
}

void VistaPrevia::irAPagina(int pagina)
{
    const int total = static_cast<int>(documento_.paginas.size());
    pagina_ = std::clamp(pagina, 0, std::max(0, total - 1));
    actualiza();
}

void VistaPrevia::actualiza()
{
    indicador_->setText(QStringLiteral(" %1 / %2 ").arg(pagina_ + 1).arg(std::max<std::size_t>(1, documento_.paginas.size())));
    hoja_->update();
}

bool VistaPrevia::imprime()
{
    const QString nombre = desktop::pickPrinter();
    if (nombre.isEmpty())
        return false;
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPrinterName(nombre);
    if (prepara_)
        prepara_(impresora);
    if (!impresora.isValid() || !imprimir(documento_, impresora)) {
        desktop::msgBox(QStringLiteral("No se pudo imprimir en ") + nombre, desktop::Buttons::OK,
                        desktop::Icon::Exclamation);
        return false;
    }
    entregada_ = true;
    return true;
}

bool VistaPrevia::exportaPdf(const QString& ruta)
{
    QString nombre = nombrePdf_.trimmed();
    nombre.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|])")), QStringLiteral("-"));
    // The name alone: the dialog offers it where the operator saved last (pickFile's start folder).
    const QString destino = ruta.isEmpty() ? desktop::pickFile(QStringLiteral("Guardar como PDF"),
                                                               QStringLiteral("PDF (*.pdf)|*.pdf"), true,
                                                               nombre + QStringLiteral(".pdf"))
                                           : ruta;
    if (destino.isEmpty())
        return false;
    if (!exportarPdf(documento_, destino)) {
        desktop::msgBox(QStringLiteral("No se pudo escribir ") + destino, desktop::Buttons::OK, desktop::Icon::Exclamation);
        return false;
    }
    entregada_ = true;
    return true;
}

} // namespace q::report
