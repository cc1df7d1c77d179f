/*
 * Keeps a page orientation per printer under that printer's key in the current user's store, reads
 * it back with the printer's own layout as the fallback, and applies it to print jobs. Whether a
 * printer exists is decided by the injected predicate when one is given, else by the system's
 * printer list.
 */
#include "ui/ReportOrientation.h"

#include "platform/desktop/Desktop.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace q {

namespace {
const QString kValor = QStringLiteral("Orientation");

QString clave(const QString& impresora)
{
    return QStringLiteral("Printers\\") + impresora;
}
} // namespace

ReportOrientation::ReportOrientation(registry::Store store, std::function<bool(const QString&)> existe)
    : store_(std::move(store)), existe_(std::move(existe))
{
}

QString ReportOrientation::impresoraActual()
{
    // The print set-up's choice wins; an empty one falls back to the system's default printer.
    const QString elegida = desktop::defaultPrinter();
    return elegida.isEmpty() ? QPrinterInfo::defaultPrinterName() : elegida;
}

bool ReportOrientation::existe(const QString& nombre) const
{
    if (nombre.isEmpty())
        return false;
    if (existe_)
        return existe_(nombre);
    return !QPrinterInfo::printerInfo(nombre).isNull();
}

bool ReportOrientation::SetPrinterOrientation(qint32 orientation)
{
    const QString nombre = impresoraActual();
    if (!existe(nombre))
        return false;
    // Only the orientation is stored: the printer's other settings stay as they were. Whether the
    // store took it is not part of the answer.
    store_.setValue(registry::Root::CurrentUser, clave(nombre), kValor, QString::number(qint16(orientation)));
    return true;
}

qint32 ReportOrientation::GetPrinterOrientation(const QString& deviceName, qint32) const
{
    if (!existe(deviceName))
        return 0;
    // A stored value wins over the printer's layout; stored text that is not a number reads as 0.
    if (const auto v = store_.value(registry::Root::CurrentUser, clave(deviceName), kValor))
        return v->data.toInt();
    QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
    // With an injected predicate a printer can pass the check yet have no system info; it then
    // counts as portrait.
    if (info.isNull())
        return 1;
    QPrinter printer(info);
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void ReportOrientation::aplicar(QPrinter& printer) const
{
    const auto v = store_.value(registry::Root::CurrentUser, clave(printer.printerName()), kValor);
    if (!v)
        return;
    // Only stored values 1 and 2 change the job; any other leaves its orientation as it was.
    if (v->data.toInt() == 2)
        printer.setPageOrientation(QPageLayout::Landscape);
    else if (v->data.toInt() == 1)
        printer.setPageOrientation(QPageLayout::Portrait);
}

} // namespace q
