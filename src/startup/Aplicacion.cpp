/*
 * Runs every event delivery inside a guard. A key press that acceso::PulsacionEnCurso marks as
 * repeated is swallowed, and End ends the program with its code. A vb::Error or std::exception is
 * shown in a critical box, and the event loop goes on.
 */
#include "startup/Aplicacion.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Error.h"
#include "startup/TeclasAcceso.h"

#include <exception>

namespace q {

QString textoErrorEnCurso()
{
    try {
        // Rethrows the exception being handled so that its type chooses the text; with none in
        // flight, std::terminate runs.
        throw;
    } catch (const vb::Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QStringLiteral("-1 - ") + QString::fromLocal8Bit(e.what());
    }
}

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv) { acceso::instalaTeclasComunes(*this); }

bool Aplicacion::notify(QObject* receptor, QEvent* evento)
{
    try {
        const acceso::PulsacionEnCurso pulsacion(receptor, evento);
        // A repeat counts as handled, so no widget sees it.
        if (pulsacion.repetida())
            return true;
        return QApplication::notify(receptor, evento);
    } catch (const desktop::Terminated& fin) {
        exit(fin.code());
    } catch (const vb::Error&) {
        desktop::msgBox(textoErrorEnCurso(), desktop::Buttons::OK, desktop::Icon::Critical);
    } catch (const std::exception&) {
        desktop::msgBox(textoErrorEnCurso(), desktop::Buttons::OK, desktop::Icon::Critical);
    }
    // Reached only after an error box: the event counts as not handled.
    return false;
}

} // namespace q
