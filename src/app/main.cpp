// Quorvalindo: start-up runs, then the program lives in the main window's events.
#include "startup/Main.h"
#include "ambulatory/Ventanas.h"
#include "followup/Ventanas.h"
#include "internment/Ventanas.h"
#include "orders/Ventanas.h"
#include "startup/Aplicacion.h"
#include "startup/Datos.h"
#include "platform/db/LocalZone.h"
#include "platform/db/Memory.h"
#include "platform/desktop/Desktop.h"
#include "refdb/RefDb.h"
#include "startup/InstanciaUnica.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    db::keepFreedMemory();
    db::keepLocalZone();
    q::Aplicacion app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvalindo"));
    const desktop::SpanishQtTexts textosQt;
    // The embedded engine plays the server's stored procedures with these stand-ins.
    refdb::registrarProcedimientos();
    q::registraVentanasOrdenes();
    q::registraVentanasAmbulatorio();
    q::registraVentanasInternacion();
    q::registraVentanasSeguimiento();
    // The connections kept open close before the application goes.
    const struct Cierre {
        ~Cierre() { q::prdCierraConexiones(); }
    } cierre;
    try {
        q::Main(QCoreApplication::arguments().mid(1));
    } catch (const desktop::Terminated& fin) { // End: leave quietly with its code
        return fin.code();
    }
    const int codigo = QApplication::exec();
    q::prdLiberaInstancia();
    return codigo;
}
