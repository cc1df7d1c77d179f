#pragma once
// Lays a bound layout out on pages and paints them: the same pages go to the preview, a printer
// or a PDF file. All geometry is in twips; painting scales to the device.
#include "platform/report/Datos.h"
#include "platform/report/Diseno.h"

#include <QPageLayout>
#include <QRect>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace q::report {

// One control placed on a page, with its text resolved.
struct Pieza {
    const Control* control = nullptr;
    QRect rect; // twips from the paper's top left corner
    QString texto;
};

struct Pagina {
    std::vector<Pieza> piezas;
};

// A laid-out report. It refers to the layout's controls: keep the layout alive as long as it.
struct Documento {
    std::shared_ptr<const Diseno> diseno;
    QPageLayout pagina;
    std::vector<Pagina> paginas;
};

// The page every report takes when the caller gives none: A4 portrait, margins left to the layout.
QPageLayout paginaPorOmision();

// Report header, then for each group its header, its subgroups (each with the header and footer
// of the next level), one detail per inner row and its footer, then the report footer; the page header at the top and the page footer at the foot of every page. A
// section that does not fit in what is left of a page starts the next one, which begins (after the
// page header) with the headers marked `repite` of the groups still being printed.
Documento maquetar(std::shared_ptr<const Diseno> diseno, const std::vector<Grupo>& grupos,
                   const QPageLayout& pagina = paginaPorOmision());

// Paints one page; the painter's units must be twips from the paper's corner.
void pintarPagina(QPainter& painter, const Documento& documento, const Pagina& pagina);

// Every page on a paged device (a printer or a PDF writer) already set to the document's page.
// False when the painter could not start on the device.
bool pintar(const Documento& documento, QPagedPaintDevice& dispositivo);

// Writes the document as a PDF file. False when the file cannot be written.
bool exportarPdf(const Documento& documento, const QString& ruta);

// Prints on the printer as it is set (name, orientation); the document's paper size is kept.
bool imprimir(const Documento& documento, QPrinter& impresora);

// Text of a value as a data box prints it: the pattern through vb::Format, else dates as day
// first and numbers in their shortest plain form.
QString textoDeValor(const QVariant& valor, const QString& formato);

} // namespace q::report
