// Every look-up box of the two request windows and the re-print's order search, with the insurer's
// database held by another workstation: the code typed, its Enter or its magnifier, the wait window
// up, one Esc. The whole look-up is given up with it: no second wait, the operator told in the follow-up
// lists' words (no error number), the code in the box and the focus in it, nothing taken for "not
// found". Leaving the box then says nothing (no "Error en Validación", no wait again); once the other
// workstation lets go, the same key names the code.
#include "Operador.h"

#include "internment/frmAutInt.h"
#include "orders/frmReimpOrd.h"
#include "platform/db/Connection.h"
#include "startup/EsperaBloqueo.h"
#include "startup/frmEsperando.h"

#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

const QString kAbandonada =
    QStringLiteral("Espera abandonada por el operador: la base de datos sigue bloqueada por otro puesto");

enum class Ventana { Ambulatorio, Internacion, Reimpresion };
// Salida: given up from Enter as Return is, and once the database is free the box is left instead.
enum class Accion { Return, Lupa, Salida };

struct Caja {
    const char* nombre;
    Ventana ventana;
    int indice;          // of txtCampos
    int etiqueta;        // of lblDatos: its name
    const char* escrito; // the code typed
    const char* hallado; // its name, once the database is free
    bool salidaMira;     // leaving it checks its code: while the database is held the focus stays
};

const Caja kCajas[] = {
    {"AmbBeneficiario", Ventana::Ambulatorio, 3, 3, "20999888", "QUIROGA ELENA", false},
    {"AmbEfector", Ventana::Ambulatorio, 0, 0, "1004", "LOPEZ DANIEL", true},
    {"AmbPrescriptor", Ventana::Ambulatorio, 1, 1, "1004", "LOPEZ DANIEL", true},
    {"AmbPractica", Ventana::Ambulatorio, 4, 4, "66.01.01", "HEMOGRAMA", true},
    {"AmbDiagnostico", Ventana::Ambulatorio, 34, 34, "1851", "BRONCONEUMONIA", true},
    {"IntBeneficiario", Ventana::Internacion, 3, 3, "28100001", "ACTIVO ALBA", false},
    {"IntPlan", Ventana::Internacion, 7, 7, "1", "PLAN GENERAL", false},
    {"IntSolicitante", Ventana::Internacion, 0, 0, "1004", "LOPEZ DANIEL", true},
    {"IntReceptor", Ventana::Internacion, 1, 1, "1004", "LOPEZ DANIEL", true},
    {"IntPractica", Ventana::Internacion, 4, 4, "43.01.01", "INTERNACION CLINICA", true},
    {"IntTipo", Ventana::Internacion, 10, 5, "1", "CLINICA", false},
    {"IntDiagClinico", Ventana::Internacion, 11, 6, "1851", "BRONCONEUMONIA", false},
    {"IntInternadoEn", Ventana::Internacion, 12, 8, "1", "PISO 1 CLINICA", false},
    {"ReimpresionOrden", Ventana::Reimpresion, 0, 0, "705", "QUINTEROS PABLO", false},
};

// What the test drives of the window under test.
struct Vista {
    QWidget* ventana = nullptr;
    QLineEdit* caja = nullptr;
    QPushButton* lupa = nullptr;
    QLabel* nombre = nullptr;
};

// Counts the wait windows that say the database is held, as each shows; the first is given up with a
// real Esc.
class Vigia {
public:
    Vigia()
    {
        QObject::connect(&reloj_, &QTimer::timeout, [this] {
            const q::frmEsperando* w = q::frmEsperando::actual();
            const bool bloqueo = w && w->isVisible() && w->textoMostrado() == q::kTextoBloqueo;
            const bool nueva = bloqueo && !antes_;
            antes_ = bloqueo;
            if (nueva && ++vistas_ == 1)
                pantalla::teclas(QStringLiteral("Escape"));
        });
        reloj_.start(20);
    }
    int vistas() const { return vistas_; }
    void para() { reloj_.stop(); }

private:
    QTimer reloj_;
    bool antes_ = false;
    int vistas_ = 0;
};

class EscEnBusqueda : public EnPantalla<Caja> {
protected:
    // The window opened anew, its insurer (40) chosen with the mouse.
    Vista abre(const Caja& c)
    {
        s.desk.answer(desktop::vbYes);
        s.principal->prdCierraForms();
        s.desk.clear();
        Vista v;
        QComboBox* combo = nullptr;
        switch (c.ventana) {
        case Ventana::Ambulatorio: {
            q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
            if (!w)
                return {};
            const std::map<int, QPushButton*> lupas{{0, w->cmdBusMatEf},
                                                    {1, w->cmdBusMatPre},
                                                    {3, w->cmdBusBenef},
                                                    {4, w->cmdBusPractica},
                                                    {34, w->cmdBusDiag}};
            v = {w, w->txtCampos[static_cast<std::size_t>(c.indice)], lupas.at(c.indice),
                 w->lblDatos[static_cast<std::size_t>(c.etiqueta)]};
            combo = w->CboOS;
            break;
        }
        case Ventana::Internacion: {
            menu(s.principal.get(), kInternaciones);
            auto* w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
            if (!w)
                return {};
            const std::map<int, QPushButton*> lupas{
                {0, w->cmdBusMatEf}, {1, w->cmdBusMatPre},   {3, w->cmdBusBenef}, {4, w->cmdBusPractica},
                {7, w->cmdBusPlan},  {10, w->cmdBusTipoInt}, {11, w->cmdBusDiag}, {12, w->cmdBusPiso}};
            v = {w, w->txtCampos[static_cast<std::size_t>(c.indice)], lupas.at(c.indice),
                 w->lblDatos[static_cast<std::size_t>(c.etiqueta)]};
            combo = w->CboOS;
            break;
        }
        case Ventana::Reimpresion: {
            s.principal->accion(QStringLiteral("mnuReImp(2)"))->trigger();
            auto* w = ventanaActiva<q::frmReimpOrd>(s.principal->mdiArea);
            if (!w)
                return {};
            v = {w, w->txtOrden, w->cmdBusBenef, w->lblOrden};
            combo = w->CboOS;
            break;
        }
        }
        pantalla::asienta();
        if (!eligeEnCombo(combo, 40))
            return {};
        pantalla::asienta();
        // "Urgencia" would run the practice's look-up after the receiving physician's.
        if (auto* w = qobject_cast<q::frmAutInt*>(v.ventana); w && c.indice == 1)
            pantalla::clic(w->OptUrg[1]);
        s.desk.clear();
        return v;
    }

    // The other workstation holding the insurer's database whole: not even a read gets through.
    db::ConnectionPtr bloquea()
    {
        db::ConnectionPtr otroPuesto = db::Connection::open(s.base.conexion(QStringLiteral("bdOS40")));
        otroPuesto->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        return otroPuesto;
    }
};

void busca(Accion a, const Vista& v)
{
    if (a == Accion::Lupa)
        pantalla::clic(v.lupa);
    else
        pantalla::teclas(QStringLiteral("Return"));
}

TEST_P(EscEnBusqueda, OneEscGivesTheWholeLookUpUpSaysSoAndTheSameKeyLooksItUpOnceFree)
{
    const Caja& c = GetParam();
    const QString escrito = QString::fromLatin1(c.escrito);
    std::vector<Accion> acciones{Accion::Return, Accion::Lupa};
    if (c.salidaMira)
        acciones.push_back(Accion::Salida);
    for (Accion accion : acciones) {
        SCOPED_TRACE(accion == Accion::Return ? "Return" : accion == Accion::Lupa ? "Lupa" : "Salida");
        const Vista v = abre(c);
        ASSERT_NE(v.ventana, nullptr) << mensajes().toStdString();
        escribeEn(v.caja, escrito);
        ASSERT_TRUE(llegaFocoA(v.caja));
        s.desk.clear();

        db::ConnectionPtr otroPuesto = bloquea();
        Vigia vigia;
        busca(accion, v);
        ASSERT_TRUE(pantalla::espera([&] { return vigia.vistas() > 0 && !s.desk.messages().empty(); }, 60000))
            << "waits seen: " << vigia.vistas() << ", told: " << mensajes().toStdString();
        // The command has ended once its give-up no longer stands: whatever it would wait for again
        // has been met by then.
        ASSERT_TRUE(pantalla::espera([] { return !q::esperaAbandonada(); }, 60000));
        pantalla::asienta();
        EXPECT_EQ(vigia.vistas(), 1) << "the look-up waited again after its Esc";
        ASSERT_EQ(s.desk.messages().size(), 1u) << mensajes().toStdString();
        const desktop::Message& aviso = s.desk.messages().front();
        EXPECT_EQ(aviso.text.toStdString(), kAbandonada.toStdString());
        EXPECT_FALSE(aviso.text.contains(QRegularExpression(QStringLiteral("\\d")))) << aviso.text.toStdString();
        EXPECT_EQ(aviso.icon, desktop::Icon::Critical);
        EXPECT_EQ(v.caja->text().toStdString(), c.escrito);
        EXPECT_TRUE(llegaFocoA(v.caja)) << (foco() ? foco()->objectName().toStdString() : "none");
        EXPECT_TRUE(v.nombre->text().trimmed().isEmpty()) << v.nombre->text().toStdString();

        // Leaving the box: nothing judged, nothing told, no wait; a box whose code is checked on
        // leaving keeps the focus while the database stays held.
        s.desk.clear();
        pantalla::teclas(QStringLiteral("Tab"));
        pantalla::asienta();
        if (c.salidaMira)
            EXPECT_TRUE(llegaFocoA(v.caja)) << (foco() ? foco()->objectName().toStdString() : "none");
        else
            EXPECT_TRUE(pantalla::espera([&] { return foco() != v.caja; }));
        pantalla::asienta();
        EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
        EXPECT_EQ(vigia.vistas(), 1) << "leaving the box waited again";
        EXPECT_EQ(v.caja->text().toStdString(), c.escrito);
        vigia.para();

        // The other workstation lets go: the same key names the code, and so does leaving a box
        // whose code is checked on leaving (looked up then, the focus goes on).
        otroPuesto->execute(QStringLiteral("ROLLBACK"));
        otroPuesto.reset();
        if (accion != Accion::Lupa && foco() != v.caja) {
            pantalla::clic(v.caja);
            ASSERT_TRUE(llegaFocoA(v.caja));
        }
        if (accion == Accion::Salida) {
            pantalla::teclas(QStringLiteral("Tab"));
            EXPECT_TRUE(pantalla::espera([&] { return foco() != v.caja; }));
        } else {
            busca(accion, v);
        }
        EXPECT_TRUE(pantalla::espera([&] { return v.nombre->text().trimmed() == QString::fromUtf8(c.hallado); }))
            << v.nombre->text().toStdString() << " | " << mensajes().toStdString();
        for (const QString& t : s.desk.texts())
            EXPECT_FALSE(t.contains(QLatin1String("abandonada")) || t.contains(QLatin1String("Validación")))
                << t.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(PorCaja, EscEnBusqueda, ::testing::ValuesIn(kCajas),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace

// The focus was in another box, its code typed without its look-up, when the practice's magnifier
// was clicked and its wait given up: the focus goes to the practice, and the box it passes is not
// judged (its look-up could not run either); it is checked when the request is entered.
TEST(EscEnBusquedaFoco, TheFocusGoesToTheBoxGivenUpAndTheBoxItLeavesIsNotJudged)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, 40));
    escribeEn(w->txtCampos[4], QStringLiteral("66.01.01"));
    escribeEn(w->txtCampos[0], QStringLiteral("1004"));
    ASSERT_TRUE(llegaFocoA(w->txtCampos[0]));
    ASSERT_EQ(w->lblDatos[4]->text().trimmed(), QStringLiteral("HEMOGRAMA"));
    s.desk.clear();

    const db::ConnectionPtr otroPuesto = db::Connection::open(s.base.conexion(QStringLiteral("bdOS40")));
    otroPuesto->execute(QStringLiteral("BEGIN EXCLUSIVE"));
    Vigia vigia;
    pantalla::clic(w->cmdBusPractica);
    ASSERT_TRUE(pantalla::espera([&] { return vigia.vistas() > 0 && !s.desk.messages().empty(); }, 60000));
    ASSERT_TRUE(pantalla::espera([] { return !q::esperaAbandonada(); }, 60000));
    pantalla::asienta();
    vigia.para();
    otroPuesto->execute(QStringLiteral("ROLLBACK"));

    EXPECT_EQ(vigia.vistas(), 1);
    EXPECT_EQ(s.desk.texts().join(u'|').toStdString(), kAbandonada.toStdString());
    EXPECT_TRUE(llegaFocoA(w->txtCampos[4])) << (foco() ? foco()->objectName().toStdString() : "none");
    EXPECT_EQ(w->txtCampos[0]->text(), QStringLiteral("1004"));
    EXPECT_EQ(w->txtCampos[4]->text().trimmed(), QStringLiteral("66.01.01"));
    s.desk.answer(desktop::vbYes);
    s.principal->prdCierraForms();
}
