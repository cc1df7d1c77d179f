// An insurer code typed into an insurer combo is chosen once, after the typing:
// "23" never sets up insurer 20 on the way (no connection, no look-ups there, its "3" never lands in
// "Beneficiario"), and a single "4" followed by a pause still chooses 40. In a request window what is
// typed after the code lands in "Beneficiario": the Enter that closes the code starts nothing there,
// and the code of the insurer already chosen moves the focus on too. Every other insurer combo of the
// program chooses the same way.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "internment/frmAutInt.h"
#include "orders/frmReimpOrd.h"
#include "platform/db/StatementObserver.h"
#include "support/Pantalla.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <map>
#include <mutex>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

// The statements run on each insurer database, and the marks of a choice among them: one per insurer
// choice, the operator-bar check of a request window, the operator's re-read elsewhere.
class Sentencias {
public:
    explicit Sentencias(QLatin1String marca = QLatin1String("TOpObSocNO"))
    {
        db::setStatementObserver([this, marca](const QString& base, const QString& sql) {
            const QString catalogo = QFileInfo(base).completeBaseName();
            if (!catalogo.startsWith(QLatin1String("bdOS")))
                return;
            const std::lock_guard<std::mutex> cerrojo(m_);
            ++todas_[catalogo];
            if (sql.contains(marca, Qt::CaseInsensitive))
                ++elecciones_[catalogo];
        });
    }
    ~Sentencias() { db::setStatementObserver({}); }
    std::map<QString, int> todas() const
    {
        const std::lock_guard<std::mutex> cerrojo(m_);
        return todas_;
    }
    int elecciones(const QString& catalogo) const
    {
        const std::lock_guard<std::mutex> cerrojo(m_);
        const auto it = elecciones_.find(catalogo);
        return it == elecciones_.end() ? 0 : it->second;
    }

private:
    mutable std::mutex m_;
    std::map<QString, int> todas_;
    std::map<QString, int> elecciones_;
};

struct Caso {
    const char* nombre;
    bool internacion;   // the internment window, else the ambulatory one
    const char* teclas; // typed into the combo, as xdotool names them
    int obraSocial;     // the insurer chosen
};

const Caso kCasos[] = {
    {"AmbulatorioVeintitres", false, "2 3", 23},
    {"AmbulatorioVeintitresEnter", false, "2 3 Return", 23},
    {"AmbulatorioVeintitresTab", false, "2 3 Tab", 23},
    {"AmbulatorioCuarenta", false, "4", 40},
    {"InternacionVeintitres", true, "2 3", 23},
    {"InternacionVeintitresEnter", true, "2 3 Return", 23},
    {"InternacionCuarenta", true, "4", 40},
};

// The controls of either request window the insurer choice touches.
struct Ventana {
    QWidget* w = nullptr;
    QComboBox* combo = nullptr;
    std::vector<QLineEdit*> cajas;
    QLabel* logo = nullptr;
};

class ObraSocialEnPantalla : public ::testing::Test {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};

    // The window opened from its menu, the focus on its insurer combo.
    Ventana abre(bool internacion)
    {
        Ventana v;
        if (internacion) {
            menu(s.principal.get(), kInternaciones);
            if (auto* w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea))
                v = {w, w->CboOS, w->txtCampos, w->PicObSoc};
        } else if (auto* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea)) {
            v = {w, w->CboOS, w->txtCampos, w->PicObSoc};
        }
        EXPECT_NE(v.w, nullptr);
        if (v.w) {
            EXPECT_TRUE(llegaFocoA(v.combo)) << (foco() ? foco()->objectName().toStdString() : "none");
            pantalla::asienta(200);
        }
        return v;
    }

    // The window opened, the focus brought to its combo as the operator brings it (`vuelveAlCombo`: the
    // list dropped down and put away).
    QComboBox* abreCombo(const char* entrada)
    {
        s.principal->accion(QString::fromLatin1(entrada))->trigger();
        QWidget* w = ventanaActiva<QWidget>(s.principal->mdiArea);
        auto* combo = w ? w->findChild<QComboBox*>(QStringLiteral("CboOS")) : nullptr;
        EXPECT_NE(combo, nullptr) << entrada;
        if (!combo)
            return nullptr;
        pantalla::asienta(200);
        vuelveAlCombo(combo);
        return combo;
    }
    static void vuelveAlCombo(QComboBox* combo)
    {
        pantalla::clic(combo);
        EXPECT_TRUE(pantalla::espera([&] { return combo->view()->isVisible(); }));
        pantalla::teclas(QStringLiteral("Escape"));
        EXPECT_TRUE(pantalla::espera([&] { return !combo->view()->isVisible(); }));
        EXPECT_TRUE(llegaFocoA(combo));
    }
};

class ObraSocialTecleada : public ObraSocialEnPantalla, public ::testing::WithParamInterface<Caso> {};

} // namespace

TEST_P(ObraSocialTecleada, ATypedCodeIsChosenOnceWhenTheTypingIsDone)
{
    const Caso& c = GetParam();
    const Ventana v = abre(c.internacion);
    ASSERT_NE(v.w, nullptr);

    const Sentencias sentencias;
    pantalla::teclas(QString::fromLatin1(c.teclas));
    ASSERT_TRUE(pantalla::espera([&] { return !v.logo->pixmap().isNull(); }))
        << s.desk.texts().join(u'|').toStdString();
    // Time for a second choice, were one to come.
    pantalla::asienta(1000);

    const QString elegida = QStringLiteral("bdOS%1").arg(c.obraSocial);
    EXPECT_EQ(v.combo->currentData().toInt(), c.obraSocial);
    EXPECT_EQ(v.cajas[2]->text().toStdString(), std::to_string(c.obraSocial));
    EXPECT_EQ(sentencias.elecciones(elegida), 1);
    for (const auto& [catalogo, n] : sentencias.todas())
        EXPECT_TRUE(catalogo == elegida) << catalogo.toStdString() << ": " << n << " statements";
    EXPECT_EQ(v.cajas[3]->text().toStdString(), "");
    EXPECT_TRUE(llegaFocoA(v.cajas[3])) << (foco() ? foco()->objectName().toStdString() : "none");
    EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
}

// A code typed and the window left at once ("Salir"): nothing is chosen on its way out.
TEST_F(ObraSocialEnPantalla, ACodeTypedAsTheWindowClosesChoosesNothing)
{
    const Ventana v = abre(false);
    ASSERT_NE(v.w, nullptr);
    const Sentencias sentencias;
    pantalla::teclas(QStringLiteral("2 alt+s"));
    ASSERT_TRUE(pantalla::espera([&] { return !v.w->isVisible(); }));
    pantalla::asienta(1000);
    EXPECT_TRUE(sentencias.todas().empty()) << sentencias.todas().begin()->first.toStdString();
    EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
}

struct Siguiente {
    const char* nombre;
    bool internacion;
    bool yaElegida;   // 40 chosen before its code is typed again
    bool enterTardio; // Enter once the pause has chosen, else at once
};

const Siguiente kSiguientes[] = {
    {"AmbulatorioEnterTardio", false, false, true},     {"AmbulatorioMismaEnter", false, true, false},
    {"AmbulatorioMismaEnterTardio", false, true, true}, {"InternacionEnterTardio", true, false, true},
    {"InternacionMismaEnter", true, true, false},
};

class DespuesDelCodigo : public ObraSocialEnPantalla, public ::testing::WithParamInterface<Siguiente> {};

TEST_P(DespuesDelCodigo, TheDocumentTypedNextLandsInBeneficiario)
{
    const Siguiente& c = GetParam();
    const Ventana v = abre(c.internacion);
    ASSERT_NE(v.w, nullptr);
    if (c.yaElegida) {
        pantalla::teclas(QStringLiteral("4"));
        ASSERT_TRUE(llegaFocoA(v.cajas[3]));
        // Back to the combo as the operator goes: its list dropped down and put away.
        pantalla::clic(v.combo);
        ASSERT_TRUE(pantalla::espera([&] { return v.combo->view()->isVisible(); }));
        pantalla::teclas(QStringLiteral("Escape"));
        ASSERT_TRUE(pantalla::espera([&] { return !v.combo->view()->isVisible(); }));
        ASSERT_TRUE(llegaFocoA(v.combo));
    }

    const Sentencias sentencias;
    pantalla::teclas(QStringLiteral("4 0"));
    if (c.enterTardio) {
        ASSERT_TRUE(llegaFocoA(v.cajas[3])) << (foco() ? foco()->objectName().toStdString() : "none");
        pantalla::asienta(200);
    }
    pantalla::teclas(QStringLiteral("Return"));
    pantalla::escribe(QStringLiteral("20999888"));
    pantalla::espera([&] { return !v.cajas[3]->text().isEmpty() || !s.desk.messages().empty(); });
    // Longer than the pause, for a choice the digits would make.
    pantalla::asienta(600);

    EXPECT_EQ(v.combo->currentData().toInt(), 40);
    EXPECT_EQ(v.cajas[3]->text().toStdString(), "20999888");
    EXPECT_EQ(foco(), v.cajas[3]) << (foco() ? foco()->objectName().toStdString() : "none");
    EXPECT_EQ(sentencias.elecciones(QStringLiteral("bdOS20")), 0);
    EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
}

struct OtraVentana {
    const char* nombre;
    const char* entrada; // the main window's entry that opens it
};

const OtraVentana kOtras[] = {
    {"AutorizadasDelDia", "mnuConsultas(0)"},     {"Resueltas", "mnuConsultas(1)"},
    {"PendientesSinResolver", "mnuConsultas(2)"}, {"Rechazadas", "mnuConsultas(3)"},
    {"PorPeriodos", "mnuConsultas(4)"},           {"Ingresadas", "mnuConsultas(7)"},
    {"InternacionesResueltas", "mnuInterna(1)"},  {"Reimpresion", "mnuReImp(2)"},
    {"AltaInternaciones", "mnuAutoriza(4)"},
};

class OtroCombo : public ObraSocialEnPantalla, public ::testing::WithParamInterface<OtraVentana> {};

TEST_P(OtroCombo, ATypedCodeIsChosenOnceWhenTheTypingIsDone)
{
    QComboBox* combo = abreCombo(GetParam().entrada);
    ASSERT_NE(combo, nullptr);
    const Sentencias sentencias(QLatin1String("AutOperadores"));
    pantalla::teclas(QStringLiteral("2 3"));
    ASSERT_TRUE(pantalla::espera([&] { return sentencias.elecciones(QStringLiteral("bdOS23")) > 0; }))
        << s.desk.texts().join(u'|').toStdString();
    // Time for a second choice, were one to come.
    pantalla::asienta(600);

    EXPECT_EQ(combo->currentData().toInt(), 23);
    EXPECT_EQ(sentencias.elecciones(QStringLiteral("bdOS23")), 1);
    for (const auto& [catalogo, n] : sentencias.todas())
        EXPECT_TRUE(catalogo == QLatin1String("bdOS23"))
            << catalogo.toStdString() << ": " << n << " statements";
    EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
}

// In "Reimpresión de Ordenes" Up and Down move through the controls, its combo too: Down there goes
// back to the number, which keeps its text and its insurer.
TEST_F(ObraSocialEnPantalla, DownInTheReprintComboMovesOnAndKeepsTheNumber)
{
    s.principal->accion(QStringLiteral("mnuReImp(2)"))->trigger();
    auto* w = ventanaActiva<q::frmReimpOrd>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    pantalla::asienta(200);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, 40));
    ASSERT_TRUE(llegaFocoA(w->txtOrden));
    pantalla::escribe(QStringLiteral("123"));
    pantalla::teclas(QStringLiteral("Up"));
    ASSERT_TRUE(llegaFocoA(w->CboOS));

    pantalla::teclas(QStringLiteral("Down"));
    EXPECT_TRUE(llegaFocoA(w->txtOrden)) << (foco() ? foco()->objectName().toStdString() : "none");
    pantalla::asienta(600);
    EXPECT_EQ(w->CboOS->currentData().toInt(), 40);
    EXPECT_EQ(w->txtOrden->text().toStdString(), "123");
    EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
}

// A code that begins another ("3" of 33) names its own insurer whichever is shown: typed on "3 - OSPAL"
// it keeps 3, chosen again as a pick of it is (the same next control, the same list, on 3's database).
struct Prefijo {
    const char* nombre;
    const char* entrada; // the main window's entry that opens the window
    bool pausa;          // the code ends with the pause, else with Return
};

const Prefijo kPrefijos[] = {
    {"Ambulatorio", "mnuAutoriza(0)", false},
    {"AmbulatorioPausa", "mnuAutoriza(0)", true},
    {"Internacion", "mnuAutoriza(1)", false},
    {"InternacionPausa", "mnuAutoriza(1)", true},
    {"AutorizadasDelDia", "mnuConsultas(0)", false},
    {"AutorizadasDelDiaPausa", "mnuConsultas(0)", true},
    {"Resueltas", "mnuConsultas(1)", false},
    {"ResueltasPausa", "mnuConsultas(1)", true},
    {"PendientesSinResolver", "mnuConsultas(2)", false},
    {"PendientesSinResolverPausa", "mnuConsultas(2)", true},
    {"Rechazadas", "mnuConsultas(3)", false},
    {"RechazadasPausa", "mnuConsultas(3)", true},
    {"PorPeriodos", "mnuConsultas(4)", false},
    {"PorPeriodosPausa", "mnuConsultas(4)", true},
    {"Ingresadas", "mnuConsultas(7)", false},
    {"IngresadasPausa", "mnuConsultas(7)", true},
    {"Reimpresion", "mnuReImp(2)", false},
    {"ReimpresionPausa", "mnuReImp(2)", true},
    {"AltaInternaciones", "mnuAutoriza(4)", false},
    {"AltaInternacionesPausa", "mnuAutoriza(4)", true},
};

class CodigoPrefijo : public ObraSocialEnPantalla, public ::testing::WithParamInterface<Prefijo> {
protected:
    // The rows of the window's list (-1 without one).
    static int filas(const QWidget* w)
    {
        const auto* lista = w->findChild<QTreeWidget*>();
        return lista ? lista->topLevelItemCount() : -1;
    }
};

TEST_P(CodigoPrefijo, TheCodeOfTheInsurerShownKeepsIt)
{
    const Prefijo& c = GetParam();
    QComboBox* combo = abreCombo(c.entrada);
    ASSERT_NE(combo, nullptr);
    QWidget* w = s.principal->mdiArea->activeSubWindow()->widget();
    const auto bdOS = [](int codigo) { return QStringLiteral("bdOS%1").arg(codigo); };

    // 3 picked with the mouse: where its choice sends the focus, and what it lists.
    {
        const Sentencias sentencias;
        ASSERT_TRUE(eligeEnCombo(combo, 3));
        ASSERT_TRUE(pantalla::espera([&] { return sentencias.todas().count(bdOS(3)) > 0; }));
        pantalla::asienta(600);
    }
    QWidget* siguiente = foco();
    ASSERT_NE(siguiente, nullptr);
    const int filasDe3 = filas(w);

    const struct {
        const char* teclas;
        int obraSocial;
    } pasos[] = {{"3", 3}, {"3 3", 33}, {"3 3", 33}, {"3", 3}};
    for (const auto& paso : pasos) {
        SCOPED_TRACE(std::string(paso.teclas) + " on " + combo->currentText().toStdString());
        vuelveAlCombo(combo);
        ASSERT_EQ(foco(), combo);
        pantalla::asienta(200);

        const Sentencias sentencias;
        pantalla::teclas(QString::fromLatin1(paso.teclas) +
                         (c.pausa ? QString() : QStringLiteral(" Return")));
        const QString elegida = bdOS(paso.obraSocial);
        EXPECT_TRUE(pantalla::espera([&] { return sentencias.todas().count(elegida) > 0; }));
        // Longer than the pause, for a choice still to come.
        pantalla::asienta(800);

        EXPECT_EQ(combo->currentData().toInt(), paso.obraSocial);
        for (const auto& [catalogo, n] : sentencias.todas())
            EXPECT_TRUE(catalogo == elegida) << catalogo.toStdString() << ": " << n << " statements";
        if (paso.obraSocial == 3) {
            EXPECT_EQ(filas(w), filasDe3);
        }
        // The next control is the one a pick sends the focus to (a different insurer may send it elsewhere).
        if (paso.obraSocial == 3 || siguiente == combo)
            EXPECT_EQ(foco(), siguiente) << (foco() ? foco()->objectName().toStdString() : "none");
        else
            EXPECT_NE(foco(), combo);
    }
}

INSTANTIATE_TEST_SUITE_P(Ventanas, CodigoPrefijo, ::testing::ValuesIn(kPrefijos),
                         [](const auto& info) { return std::string(info.param.nombre); });

INSTANTIATE_TEST_SUITE_P(Ventanas, OtroCombo, ::testing::ValuesIn(kOtras),
                         [](const auto& info) { return std::string(info.param.nombre); });

INSTANTIATE_TEST_SUITE_P(Ventanas, DespuesDelCodigo, ::testing::ValuesIn(kSiguientes),
                         [](const auto& info) { return std::string(info.param.nombre); });

INSTANTIATE_TEST_SUITE_P(Ventanas, ObraSocialTecleada, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });
