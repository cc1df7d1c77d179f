// A look-up or a practice decision while another workstation holds the insurer database locked, as
// the operator meets it on a real screen: the wait window says so at once, as a store held by the
// lock does, and Esc gives it up; a decision given up is told as the failure it is.
#include "Operador.h"

#include "app/Programa.h"
#include "followup/frmAutPendRes.h"
#include "followup/frmLista.h"
#include "followup/rfrmCargado.h"
#include "platform/db/BusyWait.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "startup/EsperaBloqueo.h"
#include "startup/SoloEsc.h"
#include "startup/frmEsperando.h"
#include "ui/ListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <thread>
#include <utility>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

// The ambulatory window on insurer 40.
q::frmAutPrac* ambulatorio40(SesionEnPantalla& s)
{
    q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    return w && eligeEnCombo(w->CboOS, 40) ? w : nullptr;
}

// The other workstation holding the catalog whole: not even a read gets through.
db::ConnectionPtr bloquea(SesionEnPantalla& s, const QString& catalogo = QStringLiteral("bdOS40"))
{
    db::ConnectionPtr otroPuesto = db::Connection::open(s.base.conexion(catalogo));
    otroPuesto->execute(QStringLiteral("BEGIN EXCLUSIVE"));
    return otroPuesto;
}

// The resolved orders' window on `obraSocial`, its "Buscar" ready and nothing told yet; null when
// it does not get there.
q::frmAutPendRes* resueltas(SesionEnPantalla& s, int obraSocial)
{
    auto* w = qobject_cast<q::frmAutPendRes*>(abreSola(s, "frmAutPendRes"));
    if (!w || !eligeEnCombo(w->CboOS, obraSocial) ||
        !pantalla::espera([w] { return w->cmdControl[2]->isEnabled(); }))
        return nullptr;
    s.desk.clear();
    return w;
}

// While it lives, every wait for the lock that shows is given up with Esc, as the operator would.
class Desiste {
public:
    Desiste()
    {
        QObject::connect(&vigia_, &QTimer::timeout, [this] {
            q::frmEsperando* espera = q::frmEsperando::actual();
            if (!espera || !espera->isVisible() || espera->textoMostrado() != q::kTextoBloqueo)
                return;
            ++veces_;
            pantalla::teclas(QStringLiteral("Escape"));
        });
        vigia_.start(50);
    }
    void para() { vigia_.stop(); }
    int veces() const { return veces_; }

private:
    QTimer vigia_;
    int veces_ = 0;
};

// The lock gone: "Buscar" lists the orders of the month, nothing told.
void listaYaLibre(SesionEnPantalla& s, q::frmAutPendRes* w)
{
    s.desk.clear();
    pantalla::clic(w->cmdControl[2]);
    EXPECT_TRUE(pantalla::espera([w] { return w->lista->topLevelItemCount() > 0; }, 30000))
        << s.desk.texts().join(u'|').toStdString();
    EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
}

TEST(BusquedaBloqueada, TheBeneficiarySearchSaysAtOnceThatTheDatabaseIsHeldAndEscGivesItUp)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    q::frmAutPrac* w = ambulatorio40(s);
    ASSERT_NE(w, nullptr);
    escribeEn(w->txtCampos[3], QStringLiteral("20999888"));

    const db::ConnectionPtr otroPuesto = bloquea(s);
    QString texto;
    QTimer::singleShot(1500, [&] {
        if (q::frmEsperando* espera = q::frmEsperando::actual(); espera && espera->isVisible())
            texto = espera->textoMostrado();
        pantalla::teclas(QStringLiteral("Escape"));
    });
    pantalla::clic(w->cmdBusBenef);
    ASSERT_TRUE(
        pantalla::espera([&] { return !texto.isEmpty() && q::frmEsperando::actual() == nullptr; }))
        << texto.toStdString();
    EXPECT_EQ(texto, q::kTextoBloqueo);
    // Given up: said so, never "nobody found", the document as typed for another try.
    ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }));
    EXPECT_EQ(s.desk.texts().join(u'|').toStdString(),
              "Espera abandonada por el operador: la base de datos sigue bloqueada por otro puesto");
    EXPECT_EQ(w->txtCampos[3]->text(), QStringLiteral("20999888"));
    EXPECT_TRUE(w->lblDatos[3]->text().isEmpty());

    // Let go, the same search finds her.
    otroPuesto->execute(QStringLiteral("ROLLBACK"));
    pantalla::clic(w->cmdBusBenef);
    EXPECT_TRUE(pantalla::espera([&] { return !w->lblDatos[3]->text().isEmpty(); }))
        << s.desk.texts().join(u'|').toStdString();
}

// At start-up, before the program has a window, its wait is shown without taking the keyboard from
// the window the operator is in; waiting for a lock, it takes it, so that Esc gives the wait up (the
// statement fails as given up, not at its time limit).
TEST(BusquedaBloqueada, AtStartUpTheWaitForTheLockTakesTheKeyboardAndEscGivesItUp)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    s.principal->hide();
    QWidget operador;
    operador.setWindowTitle(QStringLiteral("Otra ventana"));
    operador.resize(320, 200);
    operador.show();
    ASSERT_TRUE(pantalla::activaVentana(&operador));
    q::frmEsperando::Texto = QStringLiteral("Buscando Servidor");
    q::frmEsperando::mostrar();
    q::frmEsperando::Texto = QStringLiteral("Procesando espere...");
    EXPECT_TRUE(pantalla::activaEnX(&operador));

    const db::ConnectionPtr otroPuesto = bloquea(s);
    // The operator presses Esc once the wait says so and has the keyboard.
    bool conTeclado = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        q::frmEsperando* espera = q::frmEsperando::actual();
        if (conTeclado || !espera || espera->textoMostrado() != q::kTextoBloqueo ||
            !pantalla::activaEnX(espera))
            return;
        conTeclado = true;
        pantalla::teclas(QStringLiteral("Escape"));
    });
    vigia.start(50);
    // A start-up read of the held database (opening it reads it already).
    std::string fallo;
    try {
        db::Connection::open(s.base.conexion(QStringLiteral("bdOS40")))
            ->query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    } catch (const std::exception& e) {
        fallo = e.what();
    }
    vigia.stop();
    otroPuesto->execute(QStringLiteral("ROLLBACK"));
    q::frmEsperando::cerrar();
    EXPECT_TRUE(conTeclado);
    EXPECT_EQ(fallo, "Espera abandonada por el operador: la base de datos sigue bloqueada por otro puesto");
}

// Given up, the decision failed: the line is not added, and nothing was refused.
TEST(BusquedaBloqueada, APracticeDecisionGivenUpIsTitledAsAFailure)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    q::frmAutPrac* w = ambulatorio40(s);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(buscaBeneficiario(w, QStringLiteral("20999888")));
    escribeEn(w->txtCampos[4], QStringLiteral("42.01.01"));
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([w] { return !w->lblDatos[4]->text().isEmpty(); }))
        << s.desk.texts().join(u'|').toStdString();
    s.desk.clear();

    const db::ConnectionPtr otroPuesto = bloquea(s);
    bool visto = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        q::frmEsperando* espera = q::frmEsperando::actual();
        if (visto || !espera || !espera->isVisible() || espera->textoMostrado() != q::kTextoBloqueo)
            return;
        visto = true;
        pantalla::teclas(QStringLiteral("Escape"));
    });
    vigia.start(50);
    pantalla::clic(w->cmdControl[0]);
    ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }, 30000)) << "nothing told";
    vigia.stop();
    otroPuesto->execute(QStringLiteral("ROLLBACK"));

    EXPECT_TRUE(visto);
    ASSERT_EQ(s.desk.messages().size(), 1u) << s.desk.texts().join(u'|').toStdString();
    const desktop::Message& aviso = s.desk.messages().front();
    EXPECT_EQ(aviso.title, QStringLiteral("Error al decidir la práctica"));
    EXPECT_TRUE(aviso.text.startsWith(QStringLiteral("No se pudo leer la regla "))) << aviso.text.toStdString();
    EXPECT_EQ(aviso.icon, desktop::Icon::Critical);
    EXPECT_EQ(w->ltwAutorizacion->topLevelItemCount(), 0);

    // Let go, the same practice is decided and added.
    escribeEn(w->txtCampos[4], QStringLiteral("42.01.01"));
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([w] { return !w->lblDatos[4]->text().isEmpty(); }));
    pantalla::clic(w->cmdControl[0]);
    EXPECT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; }))
        << s.desk.texts().join(u'|').toStdString();
    s.desk.clear();
    s.desk.answer(desktop::vbYes);
    s.principal->prdCierraForms();
}

// The resolved orders' "Buscar" given up with Esc: told as given up, never as a list with no orders.
class ListaBloqueada : public ::testing::TestWithParam<int> {};

TEST_P(ListaBloqueada, AListReadGivenUpSaysSoAndNotThatNothingWasFound)
{
    const int obraSocial = GetParam();
    SesionEnPantalla s{1001, q::preparaPrograma};
    q::frmAutPendRes* w = resueltas(s, obraSocial);
    ASSERT_NE(w, nullptr);
    QPushButton* buscar = w->cmdControl[2];

    const db::ConnectionPtr otroPuesto = bloquea(s, QStringLiteral("bdOS%1").arg(obraSocial));
    Desiste desiste;
    pantalla::clic(buscar);
    ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }, 30000)) << "nothing told";
    desiste.para();
    otroPuesto->execute(QStringLiteral("ROLLBACK"));

    EXPECT_GE(desiste.veces(), 1);
    ASSERT_EQ(s.desk.messages().size(), 1u) << s.desk.texts().join(u'|').toStdString();
    const desktop::Message& aviso = s.desk.messages().front();
    EXPECT_NE(aviso.text, QStringLiteral("No existen Consumos Autorizados"));
    EXPECT_TRUE(aviso.text.contains(QStringLiteral("abandonada"))) << aviso.text.toStdString();
    EXPECT_EQ(aviso.icon, desktop::Icon::Critical);
}

INSTANTIATE_TEST_SUITE_P(ObrasSociales, ListaBloqueada, ::testing::Values(40, 20));

// Each follow-up list's read given up with Esc, ambulatory and internment: the operator is told the
// wait was given up in its own words, with no error number (a give-up is no fault), and once the
// lock is gone the same command reads the list again, nothing given up any more.
struct ListaDeSeguimiento {
    const char* entrada;
    bool leeConBoton; // "Buscar" reads it; otherwise the insurer choice does
};
void PrintTo(const ListaDeSeguimiento& l, std::ostream* os)
{
    *os << l.entrada;
}

// The rows a list shows (the entered orders' grid, or the list view).
int filasDe(q::frmLista* w)
{
    if (auto* g = qobject_cast<q::rfrmCargado*>(w))
        return g->filasGrilla() ? g->filasGrilla()->recordCount() : 0;
    return w->lista->topLevelItemCount();
}

class AbandonoSinNumero : public ::testing::TestWithParam<ListaDeSeguimiento> {};

TEST_P(AbandonoSinNumero, TheGiveUpIsToldWithoutAnErrorNumberAndTheListReadsOnceTheLockIsGone)
{
    const ListaDeSeguimiento& l = GetParam();
    SesionEnPantalla s{1001, q::preparaPrograma};
    s.principal->accion(QString::fromLatin1(l.entrada))->trigger();
    auto* w = ventanaActiva<q::frmLista>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    pantalla::asienta();
    const auto lee = [&] {
        if (l.leeConBoton) {
            pantalla::clic(w->cmdControl[2]);
        } else {
            // The choice reads the list: another insurer first, so that choosing 40 is a change.
            w->CboOS->setCurrentIndex(-1);
            eligeEnCombo(w->CboOS, 40);
        }
    };
    if (l.leeConBoton) {
        ASSERT_TRUE(eligeEnCombo(w->CboOS, 40));
        ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[2]->isEnabled(); }));
    }
    pantalla::asienta();
    s.desk.clear();

    const db::ConnectionPtr otroPuesto = bloquea(s);
    Desiste desiste;
    lee();
    ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }, 30000)) << "nothing told";
    pantalla::asienta(200);
    desiste.para();
    otroPuesto->execute(QStringLiteral("ROLLBACK"));

    EXPECT_GE(desiste.veces(), 1);
    ASSERT_EQ(s.desk.messages().size(), 1u) << s.desk.texts().join(u'|').toStdString();
    const QString aviso = s.desk.messages().front().text;
    EXPECT_TRUE(aviso.contains(QStringLiteral("Espera abandonada por el operador"))) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains(QRegularExpression(QStringLiteral("\\d{4,}")))) << aviso.toStdString();
    EXPECT_EQ(filasDe(w), 0);

    // The lock gone: the same command reads the list, and says nothing of a give-up.
    s.desk.clear();
    lee();
    ASSERT_TRUE(pantalla::espera([&] { return filasDe(w) > 0 || !s.desk.messages().empty(); }, 30000));
    pantalla::asienta(200);
    for (const desktop::Message& m : s.desk.messages())
        EXPECT_EQ(m.icon, desktop::Icon::Information) << m.text.toStdString();
    s.desk.answer(desktop::vbYes);
    s.principal->prdCierraForms();
}

INSTANTIATE_TEST_SUITE_P(Listas, AbandonoSinNumero,
                         ::testing::Values(ListaDeSeguimiento{"mnuConsultas(0)", true},
                                           ListaDeSeguimiento{"mnuConsultas(1)", true},
                                           ListaDeSeguimiento{"mnuConsultas(2)", false},
                                           ListaDeSeguimiento{"mnuConsultas(3)", true},
                                           ListaDeSeguimiento{"mnuConsultas(4)", true},
                                           ListaDeSeguimiento{"mnuConsultas(7)", true},
                                           ListaDeSeguimiento{"mnuInterna(1)", true},
                                           ListaDeSeguimiento{"mnuInterna(4)", true}));

// One Esc gives the whole "Buscar" up: the look-ups before the list's read (the voucher keys) read a
// give-up as a blank, and each used to wait anew, so that a lock let go meanwhile left the list to
// answer "No existen Consumos Autorizados" for a search the operator had given up. Then, the lock
// gone, the same period truly without orders says so, and the month with orders lists them.
class BuscarAbandonado : public ::testing::TestWithParam<int> {};

TEST_P(BuscarAbandonado, OneEscGivesTheSearchUpAndTheNextSearchesAnswerTruly)
{
    const int obraSocial = GetParam();
    SesionEnPantalla s{1001, q::preparaPrograma};
    q::frmAutPendRes* w = resueltas(s, obraSocial);
    ASSERT_NE(w, nullptr);
    QPushButton* buscar = w->cmdControl[2];
    const QString desde = w->txtCampos[8]->text();
    const QString hasta = w->txtCampos[9]->text();
    // A period without orders: only a read that ran could say the list is empty.
    escribeEn(w->txtCampos[8], QStringLiteral("01/01/2001"));
    escribeEn(w->txtCampos[9], QStringLiteral("31/01/2001"));
    s.desk.clear();

    db::ConnectionPtr otroPuesto = bloquea(s, QStringLiteral("bdOS%1").arg(obraSocial));
    QPointer<q::frmEsperando> abandonada;
    int esperasLuego = 0;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        q::frmEsperando* espera = q::frmEsperando::actual();
        if (!espera || !espera->isVisible() || espera->textoMostrado() != q::kTextoBloqueo)
            return;
        if (!abandonada && esperasLuego == 0) {
            abandonada = espera;
            pantalla::teclas(QStringLiteral("Escape"));
        } else if (espera != abandonada.data() && otroPuesto) {
            // Waiting again after the Esc: the other workstation lets go, as it would sooner or later.
            ++esperasLuego;
            otroPuesto->execute(QStringLiteral("ROLLBACK"));
            otroPuesto.reset();
        }
    });
    vigia.start(20);
    pantalla::clic(buscar);
    ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }, 30000)) << "nothing told";
    vigia.stop();
    if (otroPuesto)
        otroPuesto->execute(QStringLiteral("ROLLBACK"));

    EXPECT_EQ(esperasLuego, 0);
    ASSERT_EQ(s.desk.messages().size(), 1u) << s.desk.texts().join(u'|').toStdString();
    EXPECT_TRUE(s.desk.messages().front().text.contains(QStringLiteral("abandonada")))
        << s.desk.messages().front().text.toStdString();
    EXPECT_EQ(s.desk.messages().front().icon, desktop::Icon::Critical);
    EXPECT_EQ(filasDe(w), 0);

    // The lock gone: the same period truly has no orders, and says so.
    s.desk.clear();
    pantalla::clic(buscar);
    ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }, 30000));
    ASSERT_EQ(s.desk.messages().size(), 1u) << s.desk.texts().join(u'|').toStdString();
    EXPECT_EQ(s.desk.messages().front().text, QStringLiteral("No existen Consumos Autorizados"));
    EXPECT_EQ(s.desk.messages().front().icon, desktop::Icon::Information);

    // And the month with orders lists them.
    escribeEn(w->txtCampos[8], desde);
    escribeEn(w->txtCampos[9], hasta);
    listaYaLibre(s, w);
}

INSTANTIATE_TEST_SUITE_P(ObrasSociales, BuscarAbandonado, ::testing::Values(40, 20));

// Another window's timer brings a box up while the list waits for the lock, as the program's timers
// do (desktop::msgBox, which takes the wait window off first): the operator answers it with the keys
// (the input held back for the wait is not held from it), the wait window is back on the screen to
// say the database is still awaited, and Esc then gives the wait up.
TEST(BusquedaBloqueada, ABoxBroughtUpDuringTheWaitIsAnsweredAndEscThenGivesTheWaitUp)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    q::frmAutPendRes* w = resueltas(s, 40);
    ASSERT_NE(w, nullptr);
    QPushButton* buscar = w->cmdControl[2];

    const db::ConnectionPtr otroPuesto = bloquea(s);
    enum { Esperando, CajaArriba, Contestada, Desistida } paso = Esperando;
    bool teclaEnviada = false;
    bool forzada = false;
    bool sinVentana = false;
    bool vuelta = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        q::frmEsperando* espera = q::frmEsperando::actual();
        const bool esperaVisible = espera && espera->isVisible() && espera->textoMostrado() == q::kTextoBloqueo;
        if (paso == Esperando && esperaVisible) {
            paso = CajaArriba;
            // The operator answers it with the keys once it is the active window (a timer of its own:
            // Qt does not run this one again while it is still inside the box).
            QTimer operador;
            QObject::connect(&operador, &QTimer::timeout, [&] {
                auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (teclaEnviada || !caja || !caja->isActiveWindow())
                    return;
                teclaEnviada = true;
                pantalla::teclas(QStringLiteral("Return"));
            });
            operador.start(20);
            // Never answered by the keys: closed after a while, so that the test ends and says so.
            QTimer::singleShot(8000, &vigia, [&] {
                if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); caja && !teclaEnviada) {
                    forzada = true;
                    caja->done(QMessageBox::Ok);
                }
            });
            desktop::Backend* guion = desktop::install(nullptr); // the box on the screen
            desktop::msgBox(QStringLiteral("Aviso"), desktop::Buttons::OK, desktop::Icon::Information,
                            QStringLiteral("Otra ventana"));
            desktop::install(guion);
            paso = Contestada;
            // No wait window after a while: Esc anyway, so that the test ends and says so.
            QTimer::singleShot(8000, &vigia, [&] {
                if (paso == Contestada) {
                    sinVentana = true;
                    paso = Desistida;
                    pantalla::teclas(QStringLiteral("Escape"));
                }
            });
        } else if (paso == Contestada && esperaVisible && espera->windowHandle() &&
                   espera->windowHandle()->isExposed()) {
            vuelta = true;
            paso = Desistida;
            pantalla::teclas(QStringLiteral("Escape"));
        }
    });
    vigia.start(20);
    pantalla::clic(buscar);
    ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }, 30000)) << "nothing told";
    vigia.stop();
    otroPuesto->execute(QStringLiteral("ROLLBACK"));

    EXPECT_TRUE(teclaEnviada);
    EXPECT_FALSE(forzada) << "the box could not be answered";
    EXPECT_TRUE(vuelta);
    EXPECT_FALSE(sinVentana) << "no wait window after the box";
    EXPECT_EQ(paso, Desistida);
    ASSERT_EQ(s.desk.messages().size(), 1u) << s.desk.texts().join(u'|').toStdString();
    EXPECT_TRUE(s.desk.messages().front().text.contains(QStringLiteral("abandonada")))
        << s.desk.messages().front().text.toStdString();
    EXPECT_EQ(q::frmEsperando::actual(), nullptr);

    listaYaLibre(s, w);
}

// A give-up stands for the command it came in, and for that command only. In one command (a click):
// the read that meets the lock is given up with Esc; another workstation's short commit then passes
// unseen, as it would without the give-up; a box answered with Return does not end the command, so
// the lock met again fails without a wait; the next click is another command and waits again.
TEST(BusquedaBloqueada, AGiveUpStandsForItsCommandOnlyAndShortBusiesStillPass)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    const QString catalogo = s.base.conexion(QStringLiteral("bdOS40"));
    const db::ConnectionPtr lector = db::Connection::open(catalogo);
    db::ConnectionPtr otroPuesto = bloquea(s);
    const auto lee = [&]() -> QString {
        try {
            lector->query(QStringLiteral("SELECT count(*) FROM norq.sqlite_master"));
            return {};
        } catch (const vb::Error& e) {
            return e.description();
        }
    };

    // The other workstation takes the database whole, and lets go once the read is waiting for it.
    const auto commitBreve = [&]() -> QString {
        std::atomic<qint64> esperado{-1};
        std::atomic<bool> tomada{false};
        const db::detail::LockWatch mira(esperado);
        std::thread puesto([&] {
            const db::ConnectionPtr otro = db::Connection::open(catalogo);
            otro->execute(QStringLiteral("BEGIN EXCLUSIVE"));
            tomada = true;
            while (esperado.load() < 0)
                std::this_thread::yield();
            otro->execute(QStringLiteral("ROLLBACK"));
        });
        while (!tomada)
            std::this_thread::yield();
        QString falla = lee();
        if (esperado.load() < 0) // failed without waiting: the other workstation must let go still
            esperado = 0;
        puesto.join();
        return falla;
    };

    QWidget ventana;
    ventana.resize(300, 120);
    QPushButton boton(QStringLiteral("Comando"), &ventana);
    boton.setGeometry(20, 20, 200, 40);
    ASSERT_TRUE(pantalla::activaVentana(&ventana));

    int esperasVistas = 0;
    QPointer<q::frmEsperando> vista;
    bool cajaContestada = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (!cajaContestada && caja->isActiveWindow()) {
                cajaContestada = true;
                pantalla::teclas(QStringLiteral("Return"));
            }
            return;
        }
        q::frmEsperando* espera = q::frmEsperando::actual();
        if (!espera || espera == vista.data() || !espera->isVisible() || espera->textoMostrado() != q::kTextoBloqueo)
            return;
        vista = espera;
        ++esperasVistas;
        pantalla::teclas(QStringLiteral("Escape"));
    });
    vigia.start(20);

    QStringList fallas;
    bool hecho = false;
    QMetaObject::Connection comando = QObject::connect(&boton, &QPushButton::clicked, [&] {
        fallas << lee();
        otroPuesto->execute(QStringLiteral("ROLLBACK"));
        fallas << commitBreve();
        otroPuesto->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        desktop::Backend* guion = desktop::install(nullptr); // the box on the screen
        desktop::msgBox(QStringLiteral("Aviso"), desktop::Buttons::OK, desktop::Icon::Information);
        desktop::install(guion);
        fallas << lee();
        hecho = true;
    });
    pantalla::clic(&boton);
    ASSERT_TRUE(pantalla::espera([&] { return hecho; }, 60000));
    EXPECT_TRUE(cajaContestada);
    ASSERT_EQ(fallas.size(), 3);
    EXPECT_TRUE(fallas[0].contains(QStringLiteral("abandonada"))) << fallas[0].toStdString();
    EXPECT_TRUE(fallas[1].isEmpty()) << "a short commit after the give-up: " << fallas[1].toStdString();
    EXPECT_TRUE(fallas[2].contains(QStringLiteral("abandonada"))) << fallas[2].toStdString();
    EXPECT_EQ(esperasVistas, 1) << "the command waited again after its give-up";

    // The next command waits again, in sight, and is given up with its own Esc.
    hecho = false;
    fallas.clear();
    QObject::disconnect(comando);
    QObject::connect(&boton, &QPushButton::clicked, [&] {
        fallas << lee();
        hecho = true;
    });
    ASSERT_TRUE(pantalla::activaVentana(&ventana));
    pantalla::clic(&boton);
    ASSERT_TRUE(pantalla::espera([&] { return hecho; }, 60000));
    vigia.stop();
    otroPuesto->execute(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(esperasVistas, 2) << "the next command did not wait";
    ASSERT_EQ(fallas.size(), 1);
    EXPECT_TRUE(fallas[0].contains(QStringLiteral("abandonada"))) << fallas[0].toStdString();
}

// The input held back for a wait, and the modal windows around it: one brought up after the hold
// began takes the operator's keys in its own drop-down list (a window of its own); one that was up
// when the hold began stays held once the modal over it goes, and Esc there gives the wait up.
TEST(BusquedaBloqueada, ALaterModalsListTakesTheKeysAndAnEarlierModalStaysHeld)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    int escs = 0;

    {
        auto retencion = std::make_unique<q::SoloEsc>([&] { ++escs; }, q::SoloEsc::Cierres::Todos);
        QDialog posterior(s.principal.get());
        posterior.setModal(true);
        posterior.resize(260, 120);
        QComboBox lista(&posterior);
        lista.addItems({QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")});
        lista.setGeometry(20, 20, 200, 30);
        ASSERT_TRUE(pantalla::activaVentana(&posterior));
        pantalla::clic(&lista);
        ASSERT_TRUE(pantalla::espera([&] { return lista.view()->window()->isVisible(); }));
        pantalla::teclas(QStringLiteral("Down Return"));
        EXPECT_TRUE(pantalla::espera([&] { return lista.currentIndex() == 1 && !lista.view()->window()->isVisible(); }))
            << lista.currentIndex();
        EXPECT_EQ(escs, 0);
    }

    QDialog anterior(s.principal.get());
    anterior.setModal(true);
    anterior.resize(260, 120);
    QLineEdit caja(&anterior);
    caja.setGeometry(20, 20, 200, 30);
    ASSERT_TRUE(pantalla::activaVentana(&anterior));
    caja.setFocus();
    auto encima = std::make_unique<QDialog>(&anterior);
    encima->setModal(true);
    ASSERT_TRUE(pantalla::activaVentana(encima.get()));
    q::SoloEsc retencion([&] { ++escs; }, q::SoloEsc::Cierres::Todos);
    encima.reset(); // the program takes the top one away during the wait
    ASSERT_TRUE(pantalla::activaVentana(&anterior));
    ASSERT_EQ(QApplication::activeModalWidget(), &anterior);
    caja.setFocus();
    pantalla::teclas(QStringLiteral("x Escape"));
    ASSERT_TRUE(pantalla::espera([&] { return escs == 1; }));
    EXPECT_TRUE(caja.text().isEmpty()) << caja.text().toStdString();
    EXPECT_TRUE(anterior.isVisible()); // Esc gave the wait up, not the window
}

// Another window's timer runs a look-up during the wait, and it meets the lock too: it waits with the
// program painted and Esc read, and one Esc gives it and the list's read up.
TEST(BusquedaBloqueada, ALookUpATimerRunsDuringTheWaitIsGivenUpByTheSameEsc)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    q::frmAutPendRes* w = resueltas(s, 40);
    ASSERT_NE(w, nullptr);
    QPushButton* buscar = w->cmdControl[2];

    const db::ConnectionPtr otraVentana = db::Connection::open(s.base.conexion(QStringLiteral("bdOS40")));
    const db::ConnectionPtr otroPuesto = bloquea(s);
    bool corrida = false;
    QString fallaAnidada;
    // How long the list's read has waited, as its wait last looked: a tick that finds it grown runs
    // between the wait's looks, once the wait window is up (not while it is being shown).
    std::atomic<qint64> esperaLista{-1};
    const db::detail::LockWatch miraLista(esperaLista);
    qint64 vista = -1;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        q::frmEsperando* espera = q::frmEsperando::actual();
        const qint64 antes = std::exchange(vista, esperaLista.load());
        if (corrida || !espera || !espera->isVisible() || espera->textoMostrado() != q::kTextoBloqueo ||
            antes < q::kAvisoBloqueoMs || vista <= antes)
            return;
        corrida = true;
        // The operator presses Esc once the look-up has met the lock and its wait is shown; no event
        // of ours runs while a look-up waits without events, so the key comes from a thread.
        std::atomic<qint64> esperado{-1};
        std::atomic<bool> fin{false};
        const db::detail::LockWatch mira(esperado);
        std::thread operador([&] {
            while (!fin && esperado.load() < 2 * q::kAvisoBloqueoMs)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!fin) {
                EXPECT_EQ(std::system("xdotool key Escape"), 0);
            }
        });
        try {
            otraVentana->query(QStringLiteral("SELECT count(*) FROM norq.sqlite_master"));
        } catch (const vb::Error& e) {
            fallaAnidada = e.description();
        }
        fin = true;
        operador.join();
    });
    vigia.start(20);
    pantalla::clic(buscar);
    ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }, 60000)) << "nothing told";
    vigia.stop();
    otroPuesto->execute(QStringLiteral("ROLLBACK"));

    EXPECT_TRUE(corrida);
    EXPECT_TRUE(fallaAnidada.contains(QStringLiteral("abandonada"))) << fallaAnidada.toStdString();
    ASSERT_EQ(s.desk.messages().size(), 1u) << s.desk.texts().join(u'|').toStdString();
    EXPECT_TRUE(s.desk.messages().front().text.contains(QStringLiteral("abandonada")))
        << s.desk.messages().front().text.toStdString();

    listaYaLibre(s, w);
}

} // namespace
