/*
 * Checks that fncManejaError turns an error number and a description into exactly one message box,
 * with the title, text, buttons and icon chosen by the number's class, and returns a code. That
 * code depends on the class and, for Abort/Retry/Ignore boxes, on the button pressed. The cases of
 * a parameterized suite each pass through one test: ScriptedDesktop records the box and hands back
 * the queued button, and unused() proves that button was taken. Two further tests check that the
 * wait-cursor stack is emptied and which of the tested numbers let fncRespuestaFija leave the
 * answer to the operator.
 */
#include "startup/ManejaError.h"
#include "platform/desktop/ScriptedDesktop.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

using desktop::Buttons;
using desktop::Icon;

namespace {

// kDos is the blank-line break (two CRLFs) used inside the expected texts; kLlame is the advice
// appended to program and unexpected errors.
const QString kDos = QStringLiteral("\r\n\r\n");
const QString kLlame = kDos + QStringLiteral("LLame al administrador ") + kDos +
                       QStringLiteral("para reportar el error al personal de soporte técnico.");

// One case: a name for the test's label, the error number, the expected box, an optional scripted
// button, and the expected return value.
struct Caso {
    const char* nombre;
    int numero;
    QString titulo;
    QString texto;
    Buttons botones;
    Icon icono;
    std::optional<desktop::Answer> boton; // what the operator presses on an Abort/Retry/Ignore box
    // In these cases Abort gives 3, Retry 4 and Ignore 5, while boxes that only offer OK return a
    // fixed 3, 4 or 5 set by the class.
    int respuesta;
};

// Test names and failures show the case's name, not a dump of its bytes (which holds addresses).
void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nombre;
}

// Every case passes kDesc as its description. An expected text of plain "desc" means that class
// shows the description as it is.
const QString kDesc = QStringLiteral("desc");
// The number is written after a space kept for the sign: "número:  53" has two spaces, whereas the
// Negativo case reads "error: -5".
const QString kArchivos =
    QStringLiteral("Error en archivos número:  53, desc") + kDos + QStringLiteral("LLame al administrador.");
const QString kLleno = QStringLiteral("El disco está lleno!!!") + kDos +
                       QStringLiteral(", cambie el disco o elimine \r\narchivos innecesarios.");
const QString kDispositivo = QStringLiteral("El disco no está listo o no está disponible!!!") + kDos +
                             QStringLiteral("Verifique el disco antes de continuar.");

class ManejaError : public ::testing::TestWithParam<Caso> {};

} // namespace

TEST_P(ManejaError, ShowsOneTitledMessageAndAnswers)
{
    const Caso& c = GetParam();
    desktop::ScriptedDesktop desk;
    if (c.boton)
        desk.answer(*c.boton);
    EXPECT_EQ(q::fncManejaError(c.numero, kDesc), c.respuesta);
    ASSERT_EQ(desk.messages().size(), 1u);
    const desktop::Message& m = desk.messages().front();
    EXPECT_EQ(m.title, c.titulo);
    EXPECT_EQ(m.text, c.texto);
    EXPECT_EQ(m.buttons, c.botones);
    EXPECT_EQ(m.icon, c.icono);
    EXPECT_EQ(desk.unused(), 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Clases, ManejaError, ::testing::Values(
    Caso{"Programa9", 9, "Error de Programa!!!", "Un error inesperado ha ocurrido, desc" + kLlame, Buttons::OK, Icon::Information, {}, 3},
    Caso{"Programa94", 94, "Error de Programa!!!", "Un error inesperado ha ocurrido, desc" + kLlame, Buttons::OK, Icon::Information, {}, 3},
    Caso{"Memoria7", 7, "Memoria Insuficiente!!!", "No hay memoria suficiente para completar la operación." + kDos +
         " Guarde su trabajo y cierre cualquier  programa innecesario abierto. Luego vuelva a intentar ", Buttons::OK, Icon::Information, {}, 3},
    Caso{"Interno51", 51, "Error interno del Sistema!!!", "Reporte el erro al administrador del sistema.", Buttons::OK, Icon::Information, {}, 3},
    Caso{"Archivos53Abort", 53, "Error de Archivos!!!", kArchivos, Buttons::AbortRetryIgnore, Icon::Critical, desktop::vbAbort, 3},
    Caso{"Archivos53Retry", 53, "Error de Archivos!!!", kArchivos, Buttons::AbortRetryIgnore, Icon::Critical, desktop::vbRetry, 4},
    Caso{"Archivos53Ignore", 53, "Error de Archivos!!!", kArchivos, Buttons::AbortRetryIgnore, Icon::Critical, desktop::vbIgnore, 5},
    Caso{"Lleno61", 61, "Error de Archivos!!!", kLleno, Buttons::AbortRetryIgnore, Icon::Critical, desktop::vbRetry, 4},
    Caso{"Dispositivo71", 71, "Error de dispositivo!!!", kDispositivo, Buttons::AbortRetryIgnore, Icon::Critical, desktop::vbIgnore, 5},
    Caso{"Manejadores67", 67, "Error de manejador de Archivos!!!", "No hay suficientes manejadores de archivos para completar la operación\r\n"
         "Incremente el número asignado a FILES = en su archivo CONFIG.SYS.", Buttons::OK, Icon::Information, {}, 3},
    Caso{"IntercambioRetryStillEnds", 285, "Error Intercambio Dinámico de Datos!!!", "desc", Buttons::AbortRetryIgnore, Icon::Critical, desktop::vbRetry, 3},
    Caso{"IntercambioIgnoreStillEnds", 297, "Error Intercambio Dinámico de Datos!!!", "desc", Buttons::AbortRetryIgnore, Icon::Critical, desktop::vbIgnore, 3},
    Caso{"Controles340", 340, "Error de controles del Formulario!!!", "desc", Buttons::OK, Icon::Information, {}, 3},
    Caso{"Existente3022", 3022, "Registro Existente!!!", "desc", Buttons::OK, Icon::Information, {}, 5},
    Caso{"Complete3315", 3315, "Complete Valores!!!", "desc", Buttons::OK, Icon::Information, {}, 5},
    Caso{"Rango3316", 3316, "Valor fuera de rango!!!", "desc", Buttons::OK, Icon::Information, {}, 4},
    Caso{"Numerico3421", 3421, "Dato debe ser numérico!!!", "desc", Buttons::OK, Icon::Information, {}, 4},
    Caso{"Inesperado8", 8, "Error inesperado!!!", "número de error:  8, desc" + kLlame, Buttons::OK, Icon::Information, {}, 3},
    Caso{"Inesperado12", 12, "Error inesperado!!!", "número de error:  12, desc" + kLlame, Buttons::OK, Icon::Information, {}, 3},
    Caso{"Inesperado0", 0, "Error inesperado!!!", "número de error:  0, desc" + kLlame, Buttons::OK, Icon::Information, {}, 3},
    Caso{"Inesperado91", 91, "Error inesperado!!!", "número de error:  91, desc" + kLlame, Buttons::OK, Icon::Information, {}, 3},
    Caso{"Negativo", -5, "Error inesperado!!!", "número de error: -5, desc" + kLlame, Buttons::OK, Icon::Information, {}, 3},
    // A provider code does not fit 16 bits: the last class, with the whole number.
    Caso{"Proveedor", -2147467259, "Error inesperado!!!", "número de error: -2147467259, desc" + kLlame, Buttons::OK, Icon::Information, {}, 3},
    // 65589 would read as 53 if it were cut to 16 bits.
    Caso{"MasDe16Bits", 65589, "Error inesperado!!!", "número de error:  65589, desc" + kLlame, Buttons::OK, Icon::Information, {}, 3}),
    [](const auto& info) { return std::string(info.param.nombre); });
// clang-format on

TEST(ManejaErrorPuntero, PutsTheHourglassAway)
{
    // The hourglass is pushed twice, so a null overrideCursor afterwards shows fncManejaError pops
    // the whole stack and not only one level.
    desktop::ScriptedDesktop desk;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // A subscript error falls into the program class, so its text starts with the program message
    // followed by the error's own description.
    q::fncManejaError(vb::Error(vb::errSubscript));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(desk.messages().at(0).text.left(47),
              QStringLiteral("Un error inesperado ha ocurrido, Subíndice fuer"));
}

TEST(ManejaErrorRespuesta, OnlyTheFileDiskAndDeviceClassesLetTheOperatorChoose)
{
    // 53, 61, 71 and 76 leave the answer to the operator. 285 also shows Abort/Retry/Ignore in the
    // suite but is fixed and returns 3 whichever button is pressed.
    for (int n : {53, 61, 71, 76})
        EXPECT_FALSE(q::fncRespuestaFija(n)) << n;
    for (int n : {9, 285, 3022, 3316, 3421, 8, -2147467259})
        EXPECT_TRUE(q::fncRespuestaFija(n)) << n;
}
