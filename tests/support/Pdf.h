#pragma once
// Reading back what a test printed to PDF, with the poppler and zbar command-line tools.
#include <QString>
#include <QStringList>

namespace testsupport {

// A fresh folder for a test's output, under the test's working folder, kept after the run.
QString carpetaSalida(const QString& nombre);

// The text of the PDF laid out as on the page (pdftotext -layout); empty when it cannot be read.
QString textoPdf(const QString& pdf);

// The pages as PNG files in `carpeta` (pdftoppm at `dpi`), in page order.
QStringList paginasPng(const QString& pdf, const QString& carpeta, int dpi = 300);

// The bar codes zbarimg reads on an image, each as "TYPE:data".
QStringList codigosLeidos(const QString& png);

} // namespace testsupport
