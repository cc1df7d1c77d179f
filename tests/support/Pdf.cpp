/*
 * Runs the poppler and zbar command-line tools as child processes and turns their standard output
 * into text, words with boxes, page files or bar codes. Every tool call goes through corre, so a
 * tool that is missing, cannot start or does not finish in time yields empty output, and each
 * reader then returns nothing.
 */
#include "support/Pdf.h"

#include "support/Espera.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace testsupport {

namespace {
// Waits up to tope(60000), the stretched minute, and gives an empty string when the program cannot
// start or has not finished by then; standard error is dropped.
QString corre(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(tope(60000)))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

bool escribePdf(const QString& ruta)
{
    QFile f(ruta);
    // Writes only a PDF header and end marker; false when the file cannot be opened or no byte is
    // written.
    return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n%%EOF") > 0;
}

QString carpetaSalida(const QString& nombre)
{
    QDir dir(QDir::current().filePath(QStringLiteral("salida/") + nombre));
    // Files from an earlier run are removed first, so the folder holds only this run's output;
    // mkpath(".") creates it with any missing parents.
    dir.removeRecursively();
    dir.mkpath(QStringLiteral("."));
    return dir.absolutePath();
}

QString textoPdf(const QString& pdf)
{
    return corre(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

std::vector<PalabraPdf> palabrasPdf(const QString& pdf)
{
    // Captures 1 to 4 are the box (xMin, yMin, xMax, yMax), capture 5 the word's text, as
    // pdftotext -bbox writes each word element.
    static const QRegularExpression palabra(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PalabraPdf> palabras;
    const QString html =
        corre(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (auto it = palabra.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        palabras.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                            m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return palabras;
}

QStringList paginasPng(const QString& pdf, const QString& carpeta, int dpi)
{
    corre(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), pdf,
                                       QDir(carpeta).filePath(QStringLiteral("pagina"))});
    QStringList paginas;
    // Lists every pagina*.png file in the folder, sorted by name.
    for (const QString& f : QDir(carpeta).entryList({QStringLiteral("pagina*.png")}, QDir::Files, QDir::Name))
        paginas << QDir(carpeta).filePath(f);
    return paginas;
}

QStringList codigosLeidos(const QString& png)
{
    // zbarimg -q prints one line per code it reads; empty lines are dropped, so an image with no
    // codes, or a failed run, gives an empty list.
    return corre(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace testsupport
