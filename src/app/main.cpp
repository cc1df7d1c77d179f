#include "platform/desktop/Desktop.h"
#include "refdb/RefDb.h"
#include "startup/Carpeta.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvalindo"));
    // The embedded engine plays the server's stored procedures with these stand-ins.
    refdb::registrarProcedimientos();
    try {
        q::prdVerificaCarpeta();
        QLabel window(QStringLiteral("Quorvalindo"));
        window.resize(400, 120);
        window.show();
        return QApplication::exec();
    } catch (const desktop::Terminated& end) { // End: leave quietly with its code
        return end.code();
    }
}
