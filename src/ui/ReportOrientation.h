#pragma once
// The page orientation a printer prints in by default (1 portrait, 2 landscape), carried by the
// program though no window uses it. Setting it makes it that printer's default for every later
// print of this program: it is kept in the registry stand-in and applied to each job through
// aplicar(); reading it gives that default, or the printer's own orientation when none was set.
#include "platform/registry/Registry.h"

#include <QString>
#include <functional>

class QPrinter;

namespace q {

class ReportOrientation {
public:
    // `existe` tells whether a printer of that name can be opened (the system's printers by default).
    explicit ReportOrientation(registry::Store store = registry::Store(),
                               std::function<bool(const QString&)> existe = {});

    // On the current printer (the one chosen in the print set-up, else the system's default).
    // True when the printer could be opened.
    bool SetPrinterOrientation(qint32 orientation);
    // 0 when the printer cannot be opened. The device-context argument is not used.
    qint32 GetPrinterOrientation(const QString& deviceName, qint32 hdc = 0) const;

    // Applies the printer's default orientation, when one was set, to a job on it.
    void aplicar(QPrinter& printer) const;

    static QString impresoraActual();

private:
    bool existe(const QString& nombre) const;

    registry::Store store_;
    std::function<bool(const QString&)> existe_;
};

} // namespace q
