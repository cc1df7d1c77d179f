// Quorvalindo: start-up runs, then the program lives in the main window's events.
#include "startup/Main.h"
#include "platform/desktop/Desktop.h"
#include "refdb/RefDb.h"
#include "startup/InstanciaUnica.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvalindo"));
    const desktop::SpanishQtTexts textosQt;
    // The embedded engine plays the server's stored procedures with these stand-ins.
    refdb::registrarProcedimientos();
    try {
        q::Main(QCoreApplication::arguments().mid(1));
    } catch (const desktop::Terminated& fin) { // End: leave quietly with its code
        return fin.code();
    }
    const int codigo = QApplication::exec();
    q::prdLiberaInstancia();
    return codigo;
}
