// Quorvalindo: start-up runs, then the program lives in the main window's events.
#include "startup/Main.h"
#include "app/Programa.h"
#include "platform/db/LocalZone.h"
#include "platform/db/Memory.h"
#include "platform/desktop/Desktop.h"
#include "startup/Aplicacion.h"
#include "startup/InstanciaUnica.h"

#include <QApplication>
#include <fontconfig/fontconfig.h>
#include <thread>

int main(int argc, char* argv[])
{
    // The fonts' configuration (some dozens of files) is read while the application connects to
    // the display, instead of when the first window measures its text. The library is thread-safe
    // and keeps the first configuration loaded; Qt's own FcInit finds it there.
    std::thread fuentes([] { FcInit(); });
    db::keepFreedMemory();
    db::keepLocalZone();
    q::Aplicacion app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvalindo"));
    const desktop::SpanishQtTexts textosQt;
    // The embedded engine plays the server's stored procedures with stand-ins; the work windows.
    q::preparaPrograma();
    fuentes.join();
    try {
        q::Main(QCoreApplication::arguments().mid(1));
    } catch (const desktop::Terminated& fin) { // End: leave quietly with its code
        return fin.code();
    }
    const int codigo = QApplication::exec();
    q::prdLiberaInstancia();
    return codigo;
}
