#include "support/Pdf.h"

#include <QDir>
#include <QProcess>

namespace testsupport {

namespace {
QString corre(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

QString carpetaSalida(const QString& nombre)
{
    QDir dir(QDir::current().filePath(QStringLiteral("salida/") + nombre));
    dir.removeRecursively();
    dir.mkpath(QStringLiteral("."));
    return dir.absolutePath();
}

QString textoPdf(const QString& pdf)
{
    return corre(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

QStringList paginasPng(const QString& pdf, const QString& carpeta, int dpi)
{
    corre(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), pdf,
                                       QDir(carpeta).filePath(QStringLiteral("pagina"))});
    QStringList paginas;
    for (const QString& f : QDir(carpeta).entryList({QStringLiteral("pagina*.png")}, QDir::Files, QDir::Name))
        paginas << QDir(carpeta).filePath(f);
    return paginas;
}

QStringList codigosLeidos(const QString& png)
{
    return corre(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace testsupport
