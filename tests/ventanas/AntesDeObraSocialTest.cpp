// Before an insurer is chosen, a box whose look-up reads the insurer's database searches nothing: its
// magnifier, Enter and leaving it (where leaving looks up or checks the code) ask for the insurer once
// and send the operator to the combo, never with a database error, never keeping the focus; leaving it
// for the combo asks nothing. Then the operator chooses the insurer with the mouse and the same
// box's look-up names the code. Every look-up box of the two request windows, the voucher query's
// practice and the re-print's order.
#include "Operador.h"

#include "app/Programa.h"
#include "internment/frmAutInt.h"
#include "orders/frmReimpOrd.h"
#include "orders/frmTramos.h"

#include <QFile>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

enum class Ventana { Ambulatorio, Internacion, Tramos, Reimpresion };
enum class Accion { Tab, Return, Lupa, ClicEnObraSocial };

const QString kElija = QStringLiteral("Elija la Obra Social");
const QString kSeleccione = QStringLiteral("Seleccione Obra Social");

struct Caja {
    const char* nombre;
    Ventana ventana;
    int indice;          // of txtCampos (and of lblDatos, but where `etiqueta` says otherwise)
    int etiqueta;        // its name label
    const char* escrito; // typed before and after the choice
    const char* hallado; // the name its look-up shows once the insurer is chosen
    const QString* pedido;
    bool salidaPide;  // leaving it with a code checks the code (and so, before an insurer, asks for it)
    bool salidaBusca; // leaving it with a code looks the code up
    int obraSocial;   // chosen after
};

const Caja kCajas[] = {
    {"AmbBeneficiario", Ventana::Ambulatorio, 3, 3, "20999888", "QUIROGA ELENA", &kSeleccione, false, false,
     40},
    {"AmbEfector", Ventana::Ambulatorio, 0, 0, "1004", "LOPEZ DANIEL", &kElija, true, false, 40},
    {"AmbPrescriptor", Ventana::Ambulatorio, 1, 1, "1004", "LOPEZ DANIEL", &kElija, true, false, 40},
    {"AmbPractica", Ventana::Ambulatorio, 4, 4, "66.01.01", "HEMOGRAMA", &kElija, true, true, 40},
    {"AmbDiagnostico", Ventana::Ambulatorio, 34, 34, "1851", "BRONCONEUMONIA", &kElija, true, false, 40},
    {"IntBeneficiario", Ventana::Internacion, 3, 3, "28100001", "ACTIVO ALBA", &kSeleccione, false, false,
     40},
    {"IntPlan", Ventana::Internacion, 7, 7, "1", "PLAN GENERAL", &kElija, false, false, 40},
    {"IntSolicitante", Ventana::Internacion, 0, 0, "1004", "LOPEZ DANIEL", &kElija, true, false, 40},
    {"IntReceptor", Ventana::Internacion, 1, 1, "1004", "LOPEZ DANIEL", &kElija, true, false, 40},
    {"IntPractica", Ventana::Internacion, 4, 4, "43.01.01", "INTERNACION CLINICA", &kElija, true, true, 40},
    {"IntTipo", Ventana::Internacion, 10, 5, "1", "CLINICA", &kElija, false, false, 40},
    {"IntDiagClinico", Ventana::Internacion, 11, 6, "1851", "BRONCONEUMONIA", &kElija, false, false, 40},
    {"IntInternadoEn", Ventana::Internacion, 12, 8, "1", "PISO 1 CLINICA", &kElija, false, false, 40},
    {"BonosPractica", Ventana::Tramos, 4, 4, "43.01.01", "INTERNACION CLINICA", &kElija, true, true, 20},
    {"ReimpresionOrden", Ventana::Reimpresion, 0, 0, "705", "QUINTEROS PABLO", &kSeleccione, false, false,
     40},
};

// What the test drives of the window under test.
struct Vista {
    QWidget* ventana = nullptr;
    QComboBox* combo = nullptr;
    QLineEdit* caja = nullptr;
    QPushButton* lupa = nullptr;
    QLabel* nombre = nullptr;
};

class AntesDeObraSocial : public EnPantalla<Caja> {
protected:
    ~AntesDeObraSocial() override { QFile::rename(apartada(), s.base.archivo(QStringLiteral("bdOS20"))); }

    QString apartada() const { return s.base.archivo(QStringLiteral("bdOS20")) + QStringLiteral(".fuera"); }

    // The window opened anew (what the previous round left let go), without an insurer.
    Vista abre(const Caja& c)
    {
        s.desk.answer(desktop::vbYes);
        s.principal->prdCierraForms();
        s.desk.clear();
        Vista v;
        switch (c.ventana) {
        case Ventana::Ambulatorio: {
            q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
            if (!w)
                return v;
            const std::map<int, QPushButton*> lupas{{0, w->cmdBusMatEf},
                                                    {1, w->cmdBusMatPre},
                                                    {3, w->cmdBusBenef},
                                                    {4, w->cmdBusPractica},
                                                    {34, w->cmdBusDiag}};
            v = {w, w->CboOS, w->txtCampos[static_cast<std::size_t>(c.indice)], lupas.at(c.indice),
                 w->lblDatos[static_cast<std::size_t>(c.etiqueta)]};
            break;
        }
        case Ventana::Internacion: {
            menu(s.principal.get(), kInternaciones);
            auto* w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
            if (!w)
                return v;
            const std::map<int, QPushButton*> lupas{
                {0, w->cmdBusMatEf}, {1, w->cmdBusMatPre},   {3, w->cmdBusBenef}, {4, w->cmdBusPractica},
                {7, w->cmdBusPlan},  {10, w->cmdBusTipoInt}, {11, w->cmdBusDiag}, {12, w->cmdBusPiso}};
            v = {w, w->CboOS, w->txtCampos[static_cast<std::size_t>(c.indice)], lupas.at(c.indice),
                 w->lblDatos[static_cast<std::size_t>(c.etiqueta)]};
            break;
        }
        case Ventana::Tramos: {
            // Its only insurer is chosen as it opens: with its database out of reach that choice is
            // refused, and the database is back for the operator's own choice.
            EXPECT_TRUE(QFile::rename(s.base.archivo(QStringLiteral("bdOS20")), apartada()));
            s.principal->accion(QStringLiteral("mnuAutoriza(3)"))->trigger();
            auto* w = ventanaActiva<q::frmTramos>(s.principal->mdiArea);
            pantalla::asienta();
            EXPECT_TRUE(QFile::rename(apartada(), s.base.archivo(QStringLiteral("bdOS20"))));
            if (!w)
                return v;
            EXPECT_EQ(w->CboOS->currentIndex(), -1);
            v = {w, w->CboOS, w->txtCampos[4], w->cmdBusPractica, w->lblDatos[4]};
            break;
        }
        case Ventana::Reimpresion: {
            s.principal->accion(QStringLiteral("mnuReImp(2)"))->trigger();
            auto* w = ventanaActiva<q::frmReimpOrd>(s.principal->mdiArea);
            if (!w)
                return v;
            v = {w, w->CboOS, w->txtOrden, w->cmdBusBenef, w->lblOrden};
            break;
        }
        }
        pantalla::asienta();
        s.desk.clear();
        return v;
    }
};

const char* nombreAccion(Accion a)
{
    switch (a) {
    case Accion::Tab:
        return "Tab";
    case Accion::Return:
        return "Return";
    case Accion::Lupa:
        return "Lupa";
    default:
        return "ClicEnObraSocial";
    }
}

TEST_P(AntesDeObraSocial, AsksForTheInsurerOnceAndNamesTheCodeOnceItIsChosen)
{
    const Caja& c = GetParam();
    for (Accion accion : {Accion::Tab, Accion::Return, Accion::Lupa, Accion::ClicEnObraSocial}) {
        SCOPED_TRACE(nombreAccion(accion));
        const Vista v = abre(c);
        ASSERT_NE(v.ventana, nullptr);
        ASSERT_TRUE(v.caja->isVisible() && v.caja->isEnabled());
        ASSERT_EQ(v.combo->currentIndex(), -1);

        // Before the insurer: the code typed, and the box left, looked up, or left for the combo.
        escribeEn(v.caja, QString::fromLatin1(c.escrito));
        ASSERT_TRUE(llegaFocoA(v.caja));
        ASSERT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
        const bool pide =
            accion == Accion::Return || accion == Accion::Lupa || (accion == Accion::Tab && c.salidaPide);
        switch (accion) {
        case Accion::Tab:
            pantalla::teclas(QStringLiteral("Tab"));
            break;
        case Accion::Return:
            pantalla::teclas(QStringLiteral("Return"));
            break;
        case Accion::Lupa:
            pantalla::clic(v.lupa);
            break;
        case Accion::ClicEnObraSocial:
            break;
        }
        if (pide) {
            ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); })) << "nothing asked";
            EXPECT_TRUE(llegaFocoA(v.combo)) << (foco() ? foco()->objectName().toStdString() : "none");
            pantalla::asienta(300);
            EXPECT_EQ(mensajes().toStdString(), c.pedido->toStdString());
            EXPECT_EQ(s.desk.messages().front().icon, desktop::Icon::Information);
        } else if (accion == Accion::Tab) {
            EXPECT_TRUE(pantalla::espera([&] { return foco() != v.caja; }));
            pantalla::asienta(300);
            EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
        }
        EXPECT_TRUE(v.nombre->text().isEmpty());

        // The step after: the insurer picked with the mouse (from the box itself, in the last round),
        // which asks nothing more.
        s.desk.clear();
        ASSERT_TRUE(eligeEnCombo(v.combo, c.obraSocial)) << mensajes().toStdString();
        pantalla::asienta();
        EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();

        // The same box's look-up now names the code: by the same way where that way looks up.
        auto* internacion = qobject_cast<q::frmAutInt*>(v.ventana);
        if (internacion && c.indice == 1)
            pantalla::clic(internacion->OptUrg[1]); // "Urgencia" would run the practice's look-up too
        escribeEn(v.caja, QString::fromLatin1(c.escrito));
        if (accion == Accion::Lupa)
            pantalla::clic(v.lupa);
        else if (accion == Accion::Tab && c.salidaBusca)
            pantalla::teclas(QStringLiteral("Tab"));
        else
            pantalla::teclas(QStringLiteral("Return"));
        EXPECT_TRUE(pantalla::espera([&] { return !v.nombre->text().trimmed().isEmpty(); }))
            << mensajes().toStdString();
        EXPECT_EQ(v.nombre->text().trimmed(), QString::fromUtf8(c.hallado));
        for (const QString& t : s.desk.texts())
            EXPECT_FALSE(t.contains(QLatin1String("No se pudo")) || t.contains(QLatin1String("-2147")))
                << t.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(PorCaja, AntesDeObraSocial, ::testing::ValuesIn(kCajas),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The buttons that look the typed codes up before they enter or send anything ("Ingresa",
// "Autoriza") ask for the insurer once too, never with a database error, and the operator chooses it.
struct Boton {
    const char* nombre;
    Ventana ventana;
    int caja;            // the box holding a code typed before the insurer, the focus in it
    const char* escrito; // null: what the window wrote there (the internment's default practice)
    const QString* pedido;
};

const Boton kBotones[] = {
    {"AmbIngresa", Ventana::Ambulatorio, 0, "1004", &kElija},
    {"AmbAutoriza", Ventana::Ambulatorio, 34, "1851", &kElija},
    {"IntAutoriza", Ventana::Internacion, 4, nullptr, &kSeleccione},
};

using BotonAntesDeObraSocial = EnPantalla<Boton>;

TEST_P(BotonAntesDeObraSocial, AsksForTheInsurerOnceAndTheOperatorChoosesIt)
{
    const Boton& b = GetParam();
    QComboBox* combo = nullptr;
    QLineEdit* caja = nullptr;
    QPushButton* boton = nullptr;
    if (b.ventana == Ventana::Ambulatorio) {
        q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
        ASSERT_NE(w, nullptr);
        combo = w->CboOS;
        caja = w->txtCampos[static_cast<std::size_t>(b.caja)];
        boton = b.caja == 0 ? w->cmdControl[0] : w->cmdAutoriza;
    } else {
        menu(s.principal.get(), kInternaciones);
        auto* w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
        ASSERT_NE(w, nullptr);
        combo = w->CboOS;
        caja = w->txtCampos[static_cast<std::size_t>(b.caja)];
        boton = w->cmdAutoriza;
    }
    pantalla::asienta();
    if (b.escrito) {
        escribeEn(caja, QString::fromLatin1(b.escrito));
    } else {
        ASSERT_FALSE(caja->text().isEmpty());
        pantalla::clic(caja);
    }
    ASSERT_TRUE(llegaFocoA(caja));
    s.desk.clear();

    pantalla::clic(boton);
    ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); })) << "nothing asked";
    EXPECT_TRUE(llegaFocoA(combo)) << (foco() ? foco()->objectName().toStdString() : "none");
    pantalla::asienta(300);
    EXPECT_EQ(mensajes().toStdString(), b.pedido->toStdString());

    s.desk.clear();
    ASSERT_TRUE(eligeEnCombo(combo, 40));
    pantalla::asienta();
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

INSTANTIATE_TEST_SUITE_P(PorBoton, BotonAntesDeObraSocial, ::testing::ValuesIn(kBotones),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
