#pragma once
// Reading back what a test printed to PDF, with the poppler and zbar command-line tools.
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

// Writes a small PDF file at `ruta`, for a test to pick as an attachment; false when it cannot.
bool escribePdf(const QString& ruta);

// A fresh folder for a test's output, under the test's working folder, kept after the run.
QString carpetaSalida(const QString& nombre);

// The text of the PDF laid out as on the page (pdftotext -layout); empty when it cannot be read.
QString textoPdf(const QString& pdf);

// One word of a PDF's text with its box on the page, in points from the top left corner.
struct PalabraPdf {
    QString texto;
    double izq = 0, arriba = 0, der = 0, abajo = 0;
};
// The words in reading order (pdftotext -bbox); none when the PDF cannot be read.
std::vector<PalabraPdf> palabrasPdf(const QString& pdf);

// The pages as PNG files in `carpeta` (pdftoppm at `dpi`), in page order.
QStringList paginasPng(const QString& pdf, const QString& carpeta, int dpi = 300);

// The bar codes zbarimg reads on an image, each as "TYPE:data".
QStringList codigosLeidos(const QString& png);

} // namespace testsupport
