/*
 * Sorts a run-time error number into a class with its own title, text, icon and buttons, and shows
 * exactly one message box for it through desktop::msgBox. Each class either answers with a fixed
 * code, whatever button is pressed, or passes the pressed button straight through; only the file,
 * disk-full and device classes do the latter. fncRespuestaFija runs the same classification with
 * an empty description and shows no box, so it always agrees with fncManejaError about which kind
 * a number gets.
 */
#include "startup/ManejaError.h"

#include "platform/desktop/Desktop.h"

#include <QGuiApplication>
#include <initializer_list>
#include <limits>
#include <utility>

namespace q {

namespace {

using desktop::Buttons;
using desktop::Icon;

// CR LF line breaks for the message text; two of them leave a blank line between paragraphs.
const QString kUnaLinea = QStringLiteral("\r\n");
const QString kDosLineas = QStringLiteral("\r\n\r\n");

// Abortar, Reintentar and Ignorar map to fixed answer codes; Boton means the code of whichever
// button the operator pressed.
enum class Respuesta { Abortar, Reintentar, Ignorar, Boton };

struct Clase {
    QString titulo;
    QString mensaje;
    Icon icono;
    Buttons botones;
    Respuesta respuesta;
};

using Rangos = std::initializer_list<std::pair<int, int>>;

// Both ends of each range count, so 10 matches {9, 11} and 11 does too; an empty list matches
// nothing.
bool en(int n, Rangos rangos)
{
    for (const auto& [desde, hasta] : rangos)
        if (n >= desde && n <= hasta)
            return true;
    return false;
}

// The number as the runtime writes it: a leading blank in place of the sign when not negative.
QString numeroTexto(int n)
{
    // For example, 5 gives " 5" and -3 gives "-3".
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

// Classes are tried in order and the first match wins; the ranges do not overlap, so the order
// only decides speed. Numbers listed nowhere, such as 8, 12 or 50, reach the last class.
Clase clasificar(int numero, const QString& desc)
{
    const QString llame = kDosLineas + QStringLiteral("LLame al administrador ") + kDosLineas +
                          QStringLiteral("para reportar el error al personal de soporte técnico.");
    // Numbers beyond 16 bits (provider codes) fall to the last class, whose text carries them whole.
    const bool cabe =
        numero >= std::numeric_limits<qint16>::min() && numero <= std::numeric_limits<qint16>::max();
    // With cabe false every test below fails, so the last class shows the full number, e.g. 70000
    // as " 70000".
    const int n = cabe ? numero : 0;
    if (cabe && en(n, {{1, 6}, {9, 11}, {13, 49}, {59, 59}, {90, 90}, {94, 94}}))
        return {QStringLiteral("Error de Programa!!!"),
                QStringLiteral("Un error inesperado ha ocurrido, ") + desc + llame, Icon::Information,
                Buttons::OK, Respuesta::Abortar};
    if (cabe && n == 7)
        return {QStringLiteral("Memoria Insuficiente!!!"),
                QStringLiteral("No hay memoria suficiente para completar la operación.") + kDosLineas +
                    QStringLiteral(" Guarde su trabajo y cierre cualquier ") +
                    QStringLiteral(" programa innecesario abierto. Luego vuelva a intentar "),
                Icon::Information, Buttons::OK, Respuesta::Abortar};
    if (cabe && n == 51)
        return {QStringLiteral("Error interno del Sistema!!!"),
                QStringLiteral("Reporte el erro al administrador del sistema."), Icon::Information,
                Buttons::OK, Respuesta::Abortar};
    // The number and the description both appear here, and the answer is the button pressed among
    // Abort, Retry and Ignore.
    if (cabe && en(n, {{52, 56}, {58, 58}, {60, 60}, {62, 66}, {69, 70}, {73, 76}}))
        return {QStringLiteral("Error de Archivos!!!"),
                QStringLiteral("Error en archivos número: ") + numeroTexto(n) + QStringLiteral(", ") + desc +
                    kDosLineas + QStringLiteral("LLame al administrador."),
                Icon::Critical, Buttons::AbortRetryIgnore, Respuesta::Boton};
    if (cabe && n == 61)
        return {QStringLiteral("Error de Archivos!!!"),
                QStringLiteral("El disco está lleno!!!") + kDosLineas +
                    QStringLiteral(", cambie el disco o elimine ") + kUnaLinea +
                    QStringLiteral("archivos innecesarios."),
                Icon::Critical, Buttons::AbortRetryIgnore, Respuesta::Boton};
    if (cabe && en(n, {{57, 57}, {68, 68}, {71, 72}}))
        return {QStringLiteral("Error de dispositivo!!!"),
                QStringLiteral("El disco no está listo o no está disponible!!!") + kDosLineas +
                    QStringLiteral("Verifique el disco antes de continuar."),
                Icon::Critical, Buttons::AbortRetryIgnore, Respuesta::Boton};
    if (cabe && n == 67)
        return {QStringLiteral("Error de manejador de Archivos!!!"),
                QStringLiteral("No hay suficientes manejadores de archivos para completar la operación") +
                    kUnaLinea +
                    QStringLiteral("Incremente el número asignado a FILES = en su archivo CONFIG.SYS."),
                Icon::Information, Buttons::OK, Respuesta::Abortar};
    // Three buttons are offered, but the answer is abort whichever one is pressed.
    if (cabe && en(n, {{281, 297}}))
        return {QStringLiteral("Error Intercambio Dinámico de Datos!!!"), desc, Icon::Critical,
                Buttons::AbortRetryIgnore, Respuesta::Abortar};
    if (cabe && en(n, {{340, 344}}))
        return {QStringLiteral("Error de controles del Formulario!!!"), desc, Icon::Information, Buttons::OK,
                Respuesta::Abortar};
    // These four classes show only OK yet answer ignore or retry, so start-up skips or repeats the
    // action without asking.
    if (cabe && n == 3022)
        return {QStringLiteral("Registro Existente!!!"), desc, Icon::Information, Buttons::OK,
                Respuesta::Ignorar};
    if (cabe && n == 3315)
        return {QStringLiteral("Complete Valores!!!"), desc, Icon::Information, Buttons::OK,
                Respuesta::Ignorar};
    if (cabe && n == 3316)
        return {QStringLiteral("Valor fuera de rango!!!"), desc, Icon::Information, Buttons::OK,
                Respuesta::Reintentar};
    if (cabe && n == 3421)
        return {QStringLiteral("Dato debe ser numérico!!!"), desc, Icon::Information, Buttons::OK,
                Respuesta::Reintentar};
    return {QStringLiteral("Error inesperado!!!"),
            QStringLiteral("número de error: ") + numeroTexto(numero) + QStringLiteral(", ") + desc + llame,
            Icon::Information, Buttons::OK, Respuesta::Abortar};
}

// Start-up may have left the hourglass up.
void punteroNormal()
{
    // qGuiApp is null before the application object exists. Override cursors stack, so one restore
    // per pushed cursor is needed until none is left.
    if (qGuiApp)
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
}

} // namespace

int fncManejaError(int numero, const QString& descripcion)
{
    punteroNormal();
    const Clase clase = clasificar(numero, descripcion);
    // The box is shown for every class; its return value is used only by Boton.
    const int boton = desktop::msgBox(clase.mensaje, clase.botones, clase.icono, clase.titulo);
    switch (clase.respuesta) {
    case Respuesta::Abortar:
        return desktop::vbAbort;
    case Respuesta::Reintentar:
        return desktop::vbRetry;
    case Respuesta::Ignorar:
        return desktop::vbIgnore;
    case Respuesta::Boton:
        return boton;
    }
    // Reached only by a value outside the enumeration; it answers abort.
    return desktop::vbAbort;
}

int fncManejaError(const vb::Error& error)
{
    return fncManejaError(error.number(), error.description());
}

bool fncRespuestaFija(int numero)
{
    // The description does not matter for the answer kind, so an empty one is passed and no box is
    // built or shown.
    return clasificar(numero, {}).respuesta != Respuesta::Boton;
}

} // namespace q
