// The keys an operator's hands know, in every work window on a real screen: Return and the keypad's
// Enter press the button that has the focus, and an Alt combination that no button or menu owns types
// nothing into the box that has it, while what AltGr types on a national layout lands there.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "internment/frmAutInt.h"
#include "internment/frmCierraInternacion.h"
#include "support/Pantalla.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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

// The keyboard layout of the test's X server, as the operator's desktop sets it; "us" again after.
class Distribucion {
public:
    explicit Distribucion(const char* nombre) { ok_ = fija(QString::fromLatin1(nombre)); }
    ~Distribucion() { fija(QStringLiteral("us")); }
    Distribucion(const Distribucion&) = delete;
    Distribucion& operator=(const Distribucion&) = delete;
    bool ok() const { return ok_; }

private:
    static bool fija(const QString& nombre)
    {
        QProcess p;
        p.start(QStringLiteral("setxkbmap"), {nombre});
        const bool hecho = p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        // The program hears of the new keymap through the server, as of any change the desktop makes.
        pantalla::asienta();
        return hecho;
    }
    bool ok_ = false;
};

struct Tecleo {
    const char* teclas; // xdotool's names, as the operator's hands (or a remote desktop) press them
    const char* queda;  // what lands in the box
};

struct TecladoNacional {
    const char* nombre;
    const char* distribucion;
    std::vector<Tecleo> filas;
};

// AltGr as a local keyboard sends it (the level-3 shift), as a Windows RDP client does (Ctrl with it)
// and as a VNC client does (Ctrl+Alt, the server adding the level-3 shift the symbol needs); then the
// plain Alt combinations, which type nothing.
const TecladoNacional kTeclados[] = {
    {"Espanol",
     "es",
     {{"ISO_Level3_Shift+2", "@"},
      {"ISO_Level3_Shift+3", "#"},
      {"ISO_Level3_Shift+masculine", "\\"},
      {"ISO_Level3_Shift+dead_grave", "["},
      {"ISO_Level3_Shift+plus", "]"},
      {"ISO_Level3_Shift+dead_acute", "{"},
      {"ISO_Level3_Shift+ccedilla", "}"},
      {"ISO_Level3_Shift+1", "|"},
      {"ISO_Level3_Shift+4", "~"},
      {"ISO_Level3_Shift+e", "\u20ac"},
      {"ctrl+ISO_Level3_Shift+2", "@"},
      {"ctrl+ISO_Level3_Shift+masculine", "\\"},
      {"ctrl+ISO_Level3_Shift+3", "#"},
      {"ctrl+alt+at", "@"},
      {"ctrl+alt+bracketleft", "["},
      {"ctrl+alt+braceright", "}"},
      {"ctrl+alt+numbersign", "#"},
      {"ctrl+alt+EuroSign", "\u20ac"},
      {"alt+at", "@"},
      {"percent", "%"},
      {"alt+m", ""},
      {"alt+z", ""},
      {"alt+shift+q", ""},
      {"alt+2", ""},
      {"ctrl+alt+2", ""},
      {"ctrl+alt+m", ""}}},
    {"Latinoamericano",
     "latam",
     {{"ISO_Level3_Shift+q", "@"},
      {"ISO_Level3_Shift+2", "@"},
      {"ISO_Level3_Shift+apostrophe", "\\"},
      {"ISO_Level3_Shift+plus", "~"},
      {"ISO_Level3_Shift+e", "\u20ac"},
      {"numbersign", "#"},
      {"bracketleft", "["},
      {"braceright", "}"},
      {"ctrl+ISO_Level3_Shift+q", "@"},
      {"ctrl+alt+at", "@"},
      {"ctrl+alt+backslash", "\\"},
      {"ctrl+alt+numbersign", "#"},
      {"percent", "%"},
      {"alt+m", ""},
      {"alt+shift+q", ""},
      {"alt+2", ""}}},
    {"Ingles",
     "us",
     {{"at", "@"},
      {"backslash", "\\"},
      {"ctrl+alt+at", "@"},
      {"ctrl+alt+numbersign", "#"},
      {"alt+m", ""},
      {"alt+2", ""},
      {"Alt_R+2", ""},
      {"alt+shift+q", ""}}},
};

class TecladoEnCaja : public ::testing::TestWithParam<TecladoNacional> {};

TEST_P(TecladoEnCaja, AltGrTypesItsCharacterAndAPlainAltNothing)
{
    const TecladoNacional& t = GetParam();
    SesionEnPantalla s{1001, q::preparaPrograma};
    const Distribucion distribucion(t.distribucion);
    ASSERT_TRUE(distribucion.ok()) << t.distribucion;
    QWidget* w = nullptr;
    // The request's observations: free text.
    QLineEdit* caja = enfocaEn<QLineEdit>(
        s, w, "frmAutInt", [](QWidget* v) { return static_cast<q::frmAutInt*>(v)->txtCampos[13]; });
    ASSERT_NE(caja, nullptr);

    for (const Tecleo& f : t.filas) {
        SCOPED_TRACE(f.teclas);
        caja->clear();
        // A plain key after it shows where the combination's keys went once it lands.
        pantalla::teclas(QString::fromLatin1(f.teclas) + QStringLiteral(" period"));
        ASSERT_TRUE(pantalla::espera([&] { return caja->text().endsWith(u'.'); })) << caja->text().toStdString();
        EXPECT_EQ(caja->text().toStdString(), std::string(f.queda) + '.');
        ASSERT_EQ(foco(), caja);
    }
    EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();

    // A letter a button owns still presses it: "&Salir".
    s.desk.answer(desktop::vbYes);
    pantalla::teclas(QStringLiteral("alt+s"));
    EXPECT_TRUE(pantalla::espera([&] { return !w->isVisible(); }));
}

INSTANTIATE_TEST_SUITE_P(Ventanas, TecladoEnCaja, ::testing::ValuesIn(kTeclados),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
