// Quorvalindo: start-up runs, then the program lives in the main window's events.
#include "app/Programa.h"
#include "platform/db/LocalZone.h"
#include "platform/db/Memory.h"
#include "platform/desktop/Desktop.h"
#include "startup/Aplicacion.h"
#include "startup/InstanciaUnica.h"
#include "startup/Main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    db::keepFreedMemory();
    db::keepLocalZone();
    q::Aplicacion app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvalindo"));
    const desktop::SpanishQtTexts textosQt;
    // The embedded engine plays the server's stored procedures with stand-ins; the work windows.
    q::preparaPrograma();
    try {
        q::Main(QCoreApplication::arguments().mid(1));
    } catch (const desktop::Terminated& fin) { // End: leave quietly with its code
        return fin.code();
    }
    const int codigo = QApplication::exec();
    q::prdLiberaInstancia();
    return codigo;
}
