// The voucher validation window driven as the operator would, while the caller waits for it, against
// a fake voucher service; and the voucher query window opened from the main window.
#include "orders/ValidaBonos.h"
#include "orders/Ventanas.h"
#include "orders/frmTramos.h"
#include "orders/frmValidaTramos.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "refdb/Secretos.h"
#include "startup/Estado.h"
#include "startup/Login.h"
#include "startup/ObraSocial.h"
#include "startup/mmain00.h"
#include "support/BaseDemo.h"
#include "support/CuandoSeVea.h"
#include "support/PeerFalso.h"
#include "support/TempHome.h"
#include "ui/ListView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace q;

namespace {

// Demo base of insurer 20, which holds the orders and vouchers these tests use.
const QString kOS20 = QStringLiteral("bdOS20");
// Page the fake peer answers in place of the voucher validation service.
const std::string kTramos = "/modulos/ws/tramos_iaposnn.php";
// Accepted answer; a body whose type is OK but has no mensaje is shown under the title "Error"
// instead.
const char* const kOK = R"({"tipodevalidacion":"OK","mensaje":"Bonos validados"})";

class VentanasBonos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Secrets and the service address are in place before login, so the program reads them
        // from the start.
        refdb::escribirSecretos(home.path());
        testsupport::apuntaServiciosA(peer);
        ASSERT_EQ(fncLogin(1001, QStringLiteral("demo")), LoginAceptado);
        prdCargaOperadorLogin();
        prdCargaObrasSociales();
        registraVentanasOrdenes();
        principal = std::make_unique<mmain00>();
        principal->show();
        // Empties RBonos so bonos() later sees only what each test stored.
        base.ejecutar(kOS20, QStringLiteral("DELETE FROM RBonos"));
        // Order 8001 needs 2 consultation vouchers (class 1) and 1 practice voucher (class 2).
        orden(8001, 0, {{"42.01.01", 2}, {"66.01.01", 1}});
        // Both connections point at insurer 20's base; the first test overrides gConexionOS to
        // check that the caller's value comes back.
        estado().gConexionOS = base.conexion(kOS20);
        estado().gConexion = estado().gConexionOS;
    }
    void TearDown() override
    {
        // The main window and its children go before the global state is reset.
        principal.reset();
        estado().reset();
    }

    // One Consumo row per practice and quantity, all in branch 1, state 0, page 1 and insurer 20.
    void orden(int nro, int clase, std::initializer_list<std::pair<const char*, int>> lineas)
    {
        for (const auto& [practica, cantidad] : lineas)
            base.ejecutar(kOS20, QStringLiteral("INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, NroHoja, "
                                                "Clase, Cod_Practica, Cantidad, Cod_ObraSocial) VALUES "
                                                "(%1, 1, 0, 1, %2, '%3', %4, 20)")
                                     .arg(nro)
                                     .arg(clase)
                                     .arg(QString::fromLatin1(practica))
                                     .arg(cantidad));
    }
    // Reads the vouchers one by one in RBonos_ID order as "type/voucher/quantity", e.g.
    // "101/A1/2", the same format lineas() gives.
    QStringList bonos(int orden)
    {
        QStringList r;
        const int n = base.valor(kOS20, QStringLiteral("SELECT count(*) FROM RBonos WHERE Nro_Orden = %1").arg(orden))
                          .toInt();
        for (int i = 0; i < n; ++i)
            r << base.valor(kOS20, QStringLiteral("SELECT idTipoCoseguro || '/' || NroBono || '/' || cantidadAConsumir "
                                                  "FROM RBonos WHERE Nro_Orden = %1 ORDER BY RBonos_ID LIMIT 1 "
                                                  "OFFSET %2")
                                       .arg(orden)
                                       .arg(i))
                     .toString();
        return r;
    }

    // First open validation window among the main window's children, or null when none is open.
    frmValidaTramos* ventana() const
    {
        for (QWidget* w : principal->ventanasAbiertas())
            if (auto* v = qobject_cast<frmValidaTramos*>(w))
                return v;
        return nullptr;
    }

    // Opens the window for the order as a caller does and, once its lists are loaded, runs
    // `acciones` in it. A window the actions leave open is closed after a while (and the test fails).
    QString valida(int nroOrden, int clase, const std::function<void(frmValidaTramos&)>& acciones)
    {
        // fncValidaBonos returns only once its window closes, so the actions run from a 10 ms
        // timer that fires inside the wait.
        bool hecho = false;
        QTimer sondeo;
        sondeo.setInterval(10);
        QElapsedTimer reloj;
        reloj.start();
        QObject::connect(&sondeo, &QTimer::timeout, [&] {
            frmValidaTramos* v = ventana();
            // Acts once, on the first tick after the window exists, its Timer1 has stopped and
            // CboTipo holds the types loaded for the order.
            if (!hecho && v && !v->Timer1->isActive() && v->CboTipo->count() > 0) {
                hecho = true;
                acciones(*v);
            } else if (hecho && v && reloj.elapsed() > 15000) {
                ADD_FAILURE() << "the window stayed open";
                v->parentWidget()->close();
            }
        });
        sondeo.start();
        const QString r = fncValidaBonos(nroOrden, clase);
        // False means the window never opened or never finished loading.
        EXPECT_TRUE(hecho);
        return r;
    }

    static void elige(frmValidaTramos& v, const char* tipo, const char* bono, const char* cantidad)
    {
        // Picks the type by prefix; findText gives -1 when nothing matches, which leaves no type
        // selected.
        v.CboTipo->setCurrentIndex(v.CboTipo->findText(QString::fromLatin1(tipo), Qt::MatchStartsWith));
        v.txtCampos[4]->setText(QString::fromLatin1(bono));
        v.txtCampos[0]->setText(QString::fromLatin1(cantidad));
        // cmdControl[0] is the add button, which reads "&Modifica" while a line is being edited.
        v.cmdControl[0]->click();
    }
    static QStringList lineas(const frmValidaTramos& v)
    {
        QStringList r;
        for (int i = 0; i < v.ltwAutorizacion->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = v.ltwAutorizacion->topLevelItem(i);
            // Columns 0, 1 and 3 give type, voucher and quantity in the same form as bonos(), so
            // window and table compare directly.
            r << it->text(0) + u'/' + it->text(1) + u'/' + it->text(3);
        }
        return r;
    }

    testsupport::TempHome home;
    testsupport::BaseDemo base;
    testsupport::PeerFalso peer;
    desktop::ScriptedDesktop desk;
    std::unique_ptr<mmain00> principal;
};

TEST_F(VentanasBonos, TheVouchersEnteredPerClassEnableValidationAndAnAcceptedOneClosesWithS)
{
    peer.responde(kTramos, {200, kOK});
    // Sentinel values, to check that the window puts the caller's insurer settings back when it
    // ends.
    estado().gConexionOS = QStringLiteral("el del llamador");
    estado().gWSBonosIAPOS = 7;
    const QString r = valida(8001, 0, [&](frmValidaTramos& v) {
        // One detail line per voucher class the order needs: 2 consultation vouchers and 1
        // practice voucher.
        EXPECT_EQ(v.ltwDetalle->topLevelItemCount(), 2);
        EXPECT_EQ(v.lblBonNID[0]->text() + v.lblBonNTit[0]->text() + v.lblBonNVal[0]->text(),
                  QStringLiteral("101BONO CONSULTA2"));
        EXPECT_EQ(v.lblBonNID[1]->text() + v.lblBonNVal[1]->text(), QStringLiteral("2011"));
        // Three types are offered though this order needs only two classes.
        EXPECT_EQ(v.CboTipo->count(), 3); // the ambulatory classes only
        EXPECT_FALSE(v.cmdAutoriza->isEnabled());
        // Without a voucher nothing is added; without a quantity it becomes 0.
        elige(v, "101", "", "1");
        EXPECT_EQ(desk.texts().value(0), QStringLiteral("Seleccione Bono a Validar"));
        v.txtCampos[4]->setText(QStringLiteral("a1"));
        v.txtCampos[0]->clear();
        v.cmdControl[0]->click();
        EXPECT_EQ(v.txtCampos[0]->text(), QStringLiteral("0"));
        EXPECT_EQ(v.ltwAutorizacion->topLevelItemCount(), 0);
        // More than the order needs of a type is refused.
        elige(v, "101", "a1", "3");
        EXPECT_EQ(desk.texts().value(1), QStringLiteral("Supera la cantidad de  Bonos a Validar"));
        EXPECT_EQ(v.ltwAutorizacion->topLevelItemCount(), 0);
        elige(v, "101", "a1", "1");
        elige(v, "201", "b1", "1");
        EXPECT_FALSE(v.cmdAutoriza->isEnabled()); // 1 and 1 where 2 and 1 are needed
        EXPECT_EQ(v.lblBonCVal[0]->text() + v.lblBonCVal[1]->text(), QStringLiteral("11"));
        // Changing a line takes no check: 2 and 2 is accepted and still not what is needed.
        v.ltwAutorizacion_ItemClick(v.ltwAutorizacion->topLevelItem(0));
        EXPECT_EQ(v.cmdControl[0]->text(), QStringLiteral("&Modifica"));
        EXPECT_EQ(v.txtCampos[4]->text(), QStringLiteral("A1"));
        v.txtCampos[0]->setText(QStringLiteral("2"));
        v.cmdControl[0]->click();
        EXPECT_TRUE(v.cmdAutoriza->isEnabled());
        v.ltwAutorizacion_ItemClick(v.ltwAutorizacion->topLevelItem(1));
        v.txtCampos[0]->setText(QStringLiteral("2"));
        v.cmdControl[0]->click();
        // 2 of type 201 is over the 1 the order needs, so Valida is disabled again.
        EXPECT_FALSE(v.cmdAutoriza->isEnabled());
        v.ltwAutorizacion_ItemClick(v.ltwAutorizacion->topLevelItem(1));
        v.txtCampos[0]->setText(QStringLiteral("1"));
        v.cmdControl[0]->click();
        EXPECT_EQ(v.cmdControl[0]->text(), QStringLiteral("&Ingresa"));
        EXPECT_EQ(lineas(v), (QStringList{"101/A1/2", "201/B1/1"}));
        ASSERT_TRUE(v.cmdAutoriza->isEnabled());
        v.cmdAutoriza->click();
    });
    EXPECT_EQ(r, QStringLiteral("S"));
    EXPECT_EQ(principal->panel(1)->text(), QStringLiteral("Sistema Brenolia")); // the validation has ended
    // The caller goes on with the insurer it had installed.
    EXPECT_EQ(estado().gConexionOS, QStringLiteral("el del llamador"));
    EXPECT_EQ(estado().gWSBonosIAPOS, 7);
    EXPECT_EQ(bonos(8001), (QStringList{"101/A1/2", "201/B1/1"}));
    EXPECT_EQ(desk.messages().back().title, QStringLiteral("Resultado de la Validación"));
    // Exactly one request, carrying the order number.
    ASSERT_EQ(peer.cantidad(), 1u);
    EXPECT_EQ(peer.peticiones()[0].cuerpo, "nro_orden=8001");
    // An accepted validation closes the window itself.
    EXPECT_EQ(ventana(), nullptr);
}

TEST_F(VentanasBonos, EveryAnswerButOKLeavesTheWindowOpenWithTheVouchersStoredAndSalirAnswersN)
{
    struct Caso {
        testsupport::RespuestaGuion guion;
        const char* titulo;
        int espera = 20;
    };
    // The last case answers after 2.5 s against a 1-second time-out, so the failure there is the
    // time-out.
    const Caso casos[] = {
        {{200, R"({"tipodevalidacion":"RECHAZADO","mensaje":"Bono ya consumido"})"}, "Error en la Validación"},
        {{200, R"({"tipodevalidacion":"ERROR","mensaje":"Orden inexistente"})"}, "Error en la Validación"},
        {{200, "<html>basura</html>"}, "Error en la Validación"},
        {{200, R"({"tipodevalidacion":"OK"})"}, "Error"},
        {{503, kOK}, "Error en la Validación"},
        {{200, kOK, "text/plain", 2500}, "Error en la Validación", 1},
    };
    for (const Caso& c : casos) {
        // The time-out changes per case, so the service address is set again on each pass.
        testsupport::apuntaServiciosA(peer, c.espera);
        peer.responde(kTramos, c.guion);
        // Each case starts with no stored vouchers.
        base.ejecutar(kOS20, QStringLiteral("DELETE FROM RBonos"));
        desk.clear();
        const QString r = valida(8001, 0, [&](frmValidaTramos& v) {
            elige(v, "101", "A1", "2");
            elige(v, "201", "B1", "1");
            v.cmdAutoriza->click();
            // A refused validation records N at once, while the window stays open for Salir.
            EXPECT_EQ(estado().gRespValidaBonos, QStringLiteral("N"));
            EXPECT_TRUE(v.isVisible()) << c.guion.cuerpo;
            // The validation has ended, refused: the status bar no longer says it is under way.
            EXPECT_EQ(principal->panel(1)->text(), QStringLiteral("Sistema Brenolia")) << c.guion.cuerpo;
            v.cmdSale->click();
        });
        EXPECT_EQ(r, QStringLiteral("N")) << c.guion.cuerpo;
        // Exactly one message, the critical one; the Salir that follows adds none.
        ASSERT_EQ(desk.messages().size(), 1u) << c.guion.cuerpo;
        EXPECT_EQ(desk.messages()[0].title, QString::fromUtf8(c.titulo)) << c.guion.cuerpo;
        EXPECT_EQ(desk.messages()[0].icon, desktop::Icon::Critical);
        // The vouchers typed in are stored even though the service refused them.
        EXPECT_EQ(bonos(8001), (QStringList{"101/A1/2", "201/B1/1"})) << c.guion.cuerpo;
        EXPECT_EQ(principal->panel(1)->text(), QStringLiteral("Sistema Brenolia"));
    }
}

TEST_F(VentanasBonos, ClosingRulesAndAFailedStoreKeepTheWindowOpen)
{
    peer.responde(kTramos, {200, kOK});
    // Valida with no line does nothing; Salir with no line closes without touching the order.
    QString r = valida(8001, 0, [&](frmValidaTramos& v) {
        // Calls the handler directly because the button may be disabled with no line entered.
        v.cmdAutoriza_Click();
        EXPECT_TRUE(v.isVisible());
        auto* sub = qobject_cast<QMdiSubWindow*>(v.parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_FALSE(sub->windowFlags() & Qt::WindowSystemMenuHint); // no control box
        v.cmdSale->click();
    });
    EXPECT_EQ(r, QStringLiteral("N"));
    // No line means no request to the service at all.
    EXPECT_EQ(peer.cantidad(), 0u);
    EXPECT_TRUE(bonos(8001).isEmpty());

    // A store that fails is told and leaves the window open; removing a line works on the clicked one.
    base.ejecutar(kOS20, QStringLiteral("INSERT INTO RBonos (Nro_Orden, NroBono, cantidadAConsumir, idTipoCoseguro, "
                                        "Cod_Operador) VALUES (8001, 'VIEJO', 2, '101', 1), (8001, 'X9', 1, '102', 1)"));
    r = valida(8001, 0, [&](frmValidaTramos& v) {
        // Stored vouchers are loaded as lines, including type 102, which this order does not need.
        EXPECT_EQ(lineas(v), (QStringList{"101/VIEJO/2", "102/X9/1"})); // the stored vouchers come back
        EXPECT_FALSE(v.cmdAutoriza->isEnabled());
        v.ltwAutorizacion_ItemClick(v.ltwAutorizacion->topLevelItem(1));
        // cmdControl[1] removes the clicked line and is then disabled, since no line stays
        // selected.
        v.cmdControl[1]->click();
        EXPECT_EQ(lineas(v), QStringList{"101/VIEJO/2"});
        EXPECT_FALSE(v.cmdControl[1]->isEnabled());
        // Renaming the table makes the store done on Salir fail.
        base.ejecutar(kOS20, QStringLiteral("ALTER TABLE RBonos RENAME TO RBonosFuera"));
        v.cmdSale->click();
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(desk.messages().back().title, QStringLiteral("Error en grabación"));
        EXPECT_TRUE(desk.messages().back().text.startsWith(QLatin1String("Se ha producido el siguiente  error: \n")));
        EXPECT_EQ(principal->panel(1)->text(), QStringLiteral("Sistema Brenolia"));
        // With the table back, Salir stores and closes.
        base.ejecutar(kOS20, QStringLiteral("ALTER TABLE RBonosFuera RENAME TO RBonos"));
        v.cmdSale->click();
    });
    EXPECT_EQ(r, QStringLiteral("N"));
    // The table ends up with exactly the lines the window had.
    EXPECT_EQ(bonos(8001), QStringList{"101/VIEJO/2"});

    // No order, no window; the answer of an earlier order does not carry over.
    estado().gRespValidaBonos = QStringLiteral("S");
    // Order 0 returns N without opening a window, even though the previous answer was S.
    EXPECT_EQ(fncValidaBonos(0, 0), QStringLiteral("N"));
    EXPECT_EQ(ventana(), nullptr);
}

TEST_F(VentanasBonos, AnInternmentOrderCountsClassThreeAloneAndTheKeysMoveTheFocus)
{
    // A class-1 order of 3 units of 43.01.01.
    orden(8002, 1, {{"43.01.01", 3}});
    peer.responde(kTramos, {200, kOK});
    const QString r = valida(8002, 1, [&](frmValidaTramos& v) {
        EXPECT_EQ(v.CboTipo->count(), 1);
        // One type, 301, needing 3 vouchers.
        EXPECT_EQ(v.lblBonNID[0]->text() + v.lblBonNVal[0]->text(), QStringLiteral("3013"));
        // Enter moves on from the voucher to the quantity and from there to "&Ingresa".
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(v.txtCampos[4], &enter);
        EXPECT_EQ(v.focusWidget(), v.txtCampos[0]);
        QApplication::sendEvent(v.txtCampos[0], &enter);
        EXPECT_EQ(v.focusWidget(), v.cmdControl[0]);
        // Enter in the type list moves to the voucher box.
        QApplication::sendEvent(v.CboTipo, &enter);
        EXPECT_EQ(v.focusWidget(), v.txtCampos[4]);
        elige(v, "301", "I1", "3");
        ASSERT_TRUE(v.cmdAutoriza->isEnabled());
        v.cmdAutoriza->click();
    });
    EXPECT_EQ(r, QStringLiteral("S"));
    EXPECT_EQ(bonos(8002), QStringList{"301/I1/3"});
}

TEST_F(VentanasBonos, TheOfferAsksFirstMovesTheOrderToSeventeenAndNoAnswerPrints)
{
    estado().gWSBonosIAPOS = 1;
    estado().gBonoxWS = 0;
    // gBonoxWS 0 makes the offer ask first; the scripted answer declines.
    desk.answer(desktop::vbNo);
    // Declining returns S without opening the window.
    EXPECT_EQ(ofreceValidacionBonos(8001, 0, true, true), QStringLiteral("S"));
    EXPECT_EQ(ventana(), nullptr);
    EXPECT_EQ(desk.texts().value(0), QStringLiteral("REALIZA VALIDACIÓN BONOS DIGITALES???"));
    // No question and no new message when there is nothing to pay.
    EXPECT_EQ(ofreceValidacionBonos(8001, 0, false, true), QStringLiteral("S")); // nothing to pay: no question
    EXPECT_EQ(desk.messages().size(), 1u);

    peer.responde(kTramos, {200, R"({"tipodevalidacion":"RECHAZADO","mensaje":"x"})"});
    estado().gBonoxWS = 1; // no question
    // Closes the window with Salir as soon as it appears, since the offer waits for it.
    const testsupport::CuandoSeVea abierta([&] { return ventana() != nullptr; },
                                           [&] {
                                               if (frmValidaTramos* v = ventana())
                                                   v->cmdSale->click();
                                           });
    EXPECT_EQ(ofreceValidacionBonos(8001, 0, true, true), QStringLiteral("N"));
    EXPECT_TRUE(abierta.visto());
    // A minimum of 17 means no row of order 8001 stayed below state 17, though the validation
    // answered N.
    EXPECT_EQ(base.valor(kOS20, QStringLiteral("SELECT min(estado) FROM Consumo WHERE Nro_Orden = 8001")).toInt(), 17);
}

TEST_F(VentanasBonos, TheQueryWindowOpensFromTheMainWindow)
{
    ASSERT_TRUE(mmain00::ventanaRegistrada(QStringLiteral("frmTramos")));
    // The query window is opened through the main window's menu action.
    principal->accion(QStringLiteral("mnuAutoriza(3)"))->trigger();
    frmTramos* abierta = nullptr;
    for (QWidget* v : principal->ventanasAbiertas())
        if ((abierta = qobject_cast<frmTramos*>(v)))
            break;
    ASSERT_NE(abierta, nullptr);
    EXPECT_EQ(abierta->windowTitle(), QStringLiteral("Iapos: Consulta Bonos y Normas"));
    abierta->parentWidget()->close();
}

// Builds its own home, base and dialogs because it does not use the fixture.
TEST(frmTramosVentana, ShowsAPracticesVouchersAndNormAndEmptiesThemOnTyping)
{
    testsupport::TempHome home;
    testsupport::BaseDemo base;
    refdb::escribirSecretos(home.path());
    desktop::ScriptedDesktop desk;
    ASSERT_EQ(fncLogin(1001, QStringLiteral("demo")), LoginAceptado);
    prdCargaOperadorLogin();
    prdCargaObrasSociales();
    frmTramos ventana;
    frmTramos* w = &ventana;
    w->show();
    // Only insurer 20 is offered.
    ASSERT_EQ(w->CboOS->count(), 1);
    EXPECT_EQ(w->CboOS->currentData().toInt(), 20);

    QLineEdit* practica = w->txtCampos[4];
    practica->setText(QStringLiteral("42.01.02"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter runs the practice search and keeps the typed code.
    QApplication::sendEvent(practica, &enter);
    EXPECT_EQ(practica->text(), QStringLiteral("42.01.02"));
    EXPECT_EQ(w->lblDatos[4]->text(), QStringLiteral("CONSULTA MEDICA DOMICILIARIA"));
    EXPECT_EQ(w->txtBono->text(), QStringLiteral("2"));
    EXPECT_EQ(w->txtNorma->toPlainText(), QStringLiteral("DOS BONOS DE CONSULTA ESPECIALISTA POR VISITA"));

    // Typing empties what the last search showed at once.
    practica->setText(QStringLiteral("42.01.021"));
    EXPECT_TRUE(w->lblDatos[4]->text().isEmpty());
    EXPECT_TRUE(w->txtBono->text().isEmpty());
    EXPECT_TRUE(w->txtNorma->toPlainText().isEmpty());

    // A Null count shows 0 and a blank norm; a practice without a row shows nothing.
    practica->setText(QStringLiteral("34.02.01"));
    w->cmdBusPractica_Click();
    EXPECT_EQ(w->txtBono->text(), QStringLiteral("0"));
    // The blank norm comes back as a single space.
    EXPECT_EQ(w->txtNorma->toPlainText(), QStringLiteral(" "));
    practica->setText(QStringLiteral("17.01.01"));
    w->cmdBusPractica_Click();
    EXPECT_EQ(w->lblDatos[4]->text(), QStringLiteral("ELECTROCARDIOGRAMA"));
    // A practice that exists but has no voucher row shows its name and leaves the count empty.
    EXPECT_TRUE(w->txtBono->text().isEmpty());

    // Not found: the text is selected for retyping.
    practica->setText(QStringLiteral("99.99.99"));
    w->cmdBusPractica_Click();
    EXPECT_TRUE(w->lblDatos[4]->text().isEmpty());
    // The code is left selected so the next typing replaces it.
    EXPECT_EQ(practica->selectedText(), QStringLiteral("99.99.99"));
    w->close();
    // Objects queued for deletion by closing are destroyed now, before the program state is reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With no fixture TearDown, the global state is reset here.
    estado().reset();
}

} // namespace
