// The keys an operator's hands know, in every work window on a real screen: Return and the keypad's
// Enter press the button that has the focus, and an Alt combination that no button or menu owns types
// nothing into the box that has it.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "internment/frmAutInt.h"
#include "internment/frmCierraInternacion.h"
#include "support/Pantalla.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

// The window registered as `ventana` opened alone into `w`, and its control given the focus; null when
// the focus does not get there.
template <class T>
T* enfocaEn(SesionEnPantalla& s, QWidget*& w, const char* ventana, const std::function<T*(QWidget*)>& control)
{
    w = abreSola(s, ventana);
    T* c = w ? control(w) : nullptr;
    if (!c)
        return nullptr;
    c->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(llegaFocoA(c)) << (foco() ? foco()->objectName().toStdString() : "none");
    return foco() == c ? c : nullptr;
}

struct BotonConEnter {
    const char* nombre;
    const char* ventana; // as registered
    const char* tecla;
    // The button pressed, and what its press leaves to see.
    std::function<QPushButton*(QWidget*)> boton;
    std::function<bool(SesionEnPantalla&, QWidget*)> pulsado;
};

QPushButton* salir(QWidget* w) { return botonSalir(w); }
bool cerrada(SesionEnPantalla&, QWidget* w) { return !w->isVisible(); }

const BotonConEnter kBotones[] = {
    {"AltaSalir", "frmCierraInternacion", "Return", salir, cerrada},
    {"AltaSalirTeclado", "frmCierraInternacion", "KP_Enter", salir, cerrada},
    {"InternacionSalir", "frmAutInt", "Return", salir, cerrada},
    {"AmbulatorioSalir", "frmAutPrac", "KP_Enter", salir, cerrada},
    {"PeriodoSalir", "frmPerAutRea", "Return", salir, cerrada},
    {"EmiteSalir", "frmEmiteInt", "Return", salir, cerrada},
    // A request with nothing in it: its submission says what is missing.
    {"InternacionAutoriza", "frmAutInt", "Return",
     [](QWidget* w) { return static_cast<q::frmAutInt*>(w)->cmdAutoriza; },
     [](SesionEnPantalla& s, QWidget*) { return !s.desk.messages().empty(); }},
};

class BotonEnfocado : public ::testing::TestWithParam<BotonConEnter> {};

TEST_P(BotonEnfocado, ReturnPressesTheButtonThatHasTheFocus)
{
    const BotonConEnter& c = GetParam();
    SesionEnPantalla s{1001, q::preparaPrograma};
    QWidget* w = nullptr;
    ASSERT_NE(enfocaEn(s, w, c.ventana, c.boton), nullptr);
    s.desk.answer(desktop::vbYes); // a request's "descarta?" on the way out
    pantalla::teclas(QString::fromLatin1(c.tecla));
    EXPECT_TRUE(pantalla::espera([&] { return c.pulsado(s, w); })) << s.desk.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ventanas, BotonEnfocado, ::testing::ValuesIn(kBotones),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CajaConAlt {
    const char* nombre;
    const char* ventana;
    std::function<QLineEdit*(QWidget*)> caja;
};

const CajaConAlt kCajas[] = {
    // The document box, while the line button reads "&Ingresa" (no "&Modifica" to own Alt+M).
    {"Ambulatorio", "frmAutPrac", [](QWidget* w) { return static_cast<q::frmAutPrac*>(w)->txtCampos[3]; }},
    {"Internacion", "frmAutInt", [](QWidget* w) { return static_cast<q::frmAutInt*>(w)->txtCampos[3]; }},
    {"AltaDiagnostico", "frmCierraInternacion",
     [](QWidget* w) { return static_cast<q::frmCierraInternacion*>(w)->txtCampos[3]; }},
};

class AltSinDueno : public ::testing::TestWithParam<CajaConAlt> {};

TEST_P(AltSinDueno, AnAltCombinationNoButtonOrMenuOwnsTypesNothing)
{
    const CajaConAlt& c = GetParam();
    SesionEnPantalla s{1001, q::preparaPrograma};
    QWidget* w = nullptr;
    QLineEdit* caja = enfocaEn(s, w, c.ventana, c.caja);
    ASSERT_NE(caja, nullptr);
    pantalla::escribe(QStringLiteral("2099"));
    ASSERT_TRUE(pantalla::espera([&] { return caja->text() == QLatin1String("2099"); })) << caja->text().toStdString();

    // Then a letter typed plainly lands: the keys went where the box is, and the Alt ones typed nothing.
    pantalla::teclas(QStringLiteral("alt+m alt+z alt+q alt+shift+q 7"));
    EXPECT_TRUE(pantalla::espera([&] { return caja->text().endsWith(u'7'); })) << caja->text().toStdString();
    EXPECT_EQ(caja->text(), QStringLiteral("20997"));
    EXPECT_EQ(foco(), caja);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
    s.desk.answer(desktop::vbYes);
}

INSTANTIATE_TEST_SUITE_P(Ventanas, AltSinDueno, ::testing::ValuesIn(kCajas),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
