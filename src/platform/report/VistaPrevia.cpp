#include "platform/report/VistaPrevia.h"

#include "platform/desktop/Desktop.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QShortcut>
#include <QStandardPaths>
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

VistaPrevia::VistaPrevia(Documento documento, QWidget* parent)
    : QWidget(parent, Qt::Window), documento_(std::move(documento))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The layout's name is the program's own: a layout without a caption shows the program's title.
    setWindowTitle(documento_.diseno->titulo.isEmpty() ? desktop::appTitle() : documento_.diseno->titulo);
    nombrePdf_ = windowTitle();
    // Escape closes it as it closes a dialog: the keyboard's way back to the window that printed.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    auto* barra = new QToolBar(this);
    barra->addAction(QStringLiteral("Imprimir"), this, [this] { imprime(); });
    barra->addAction(QStringLiteral("PDF"), this, [this] { exportaPdf(); });
    barra->addSeparator();
    barra->addAction(QStringLiteral("<"), this, [this] { irAPagina(pagina_ - 1); });
    indicador_ = new QLabel(barra);
    barra->addWidget(indicador_);
    barra->addAction(QStringLiteral(">"), this, [this] { irAPagina(pagina_ + 1); });

    auto* area = new QScrollArea(this);
    area->setBackgroundRole(QPalette::Dark);
    hoja_ = new Hoja(this);
    area->setWidget(hoja_);
    area->setAlignment(Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(area);
    actualiza();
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
    return true;
}

bool VistaPrevia::exportaPdf(const QString& ruta)
{
    QString nombre = nombrePdf_.trimmed();
    nombre.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|])")), QStringLiteral("-"));
    const QString sugerido =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(nombre + QStringLiteral(".pdf"));
    const QString destino = ruta.isEmpty() ? desktop::pickFile(QStringLiteral("Guardar como PDF"),
                                                               QStringLiteral("PDF (*.pdf)|*.pdf"), true, sugerido)
                                           : ruta;
    if (destino.isEmpty())
        return false;
    if (!exportarPdf(documento_, destino)) {
        desktop::msgBox(QStringLiteral("No se pudo escribir ") + destino, desktop::Buttons::OK, desktop::Icon::Exclamation);
        return false;
    }
    return true;
}

} // namespace q::report
