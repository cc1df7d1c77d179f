// The program while a call to a peer waits, under the operator's hands: the peer holds every call
// while the operator tries everything he can reach (another insurer in another window and in the
// same one, typing and Enter in the window's boxes, its magnifiers and buttons, the menu, the
// toolbar, the access keys). Nothing of it acts, the peer gets one request, what the answer leads
// to is written on the window's own insurer only, and the focus comes back to the window.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "followup/frmAutPendSinRes.h"
#include "followup/frmAutRea.h"
#include "internment/frmAutInt.h"
#include "orders/ValidaBonos.h"
#include "orders/frmReimpOrd.h"
#include "orders/frmValidaTramos.h"
#include "startup/EsperaLlamada.h"
#include "support/Pantalla.h"
#include "support/PeerFalso.h"
#include "ui/ListView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

const QStringList kCatalogos = {QStringLiteral("bdOS3"),  QStringLiteral("bdOS6"),  QStringLiteral("bdOS13"),
                                QStringLiteral("bdOS20"), QStringLiteral("bdOS23"), QStringLiteral("bdOS33"),
                                QStringLiteral("bdOS40")};
const std::string kAfiliadoOscera = R"({"codestado":"B000","desestado":"ACTIVO","apeynom":"ROJAS TERESA"})";
const std::string kAfiliadoIapos = R"([{"nroafil":"28100001","apenom":"ACTIVO ALBA","nrodoc":"28100001",)"
                                   R"("tipodoc":"1","cod_plan":"1","edad":"42","sdt_cob":""}])";

// Runs `accion` once, as soon as `llego` holds (polled from the events the wait runs).
void enCuanto(QObject* dueno, const std::function<bool()>& llego, const std::function<void()>& accion)
{
    auto* vigia = new QTimer(dueno);
    QObject::connect(vigia, &QTimer::timeout, dueno, [vigia, llego, accion] {
        if (!llego())
            return;
        vigia->stop();
        vigia->deleteLater();
        accion();
    });
    vigia->start(20);
}

// The controls of the waiting window the operator tries.
struct Alcance {
    QWidget* ventana = nullptr;
    QComboBox* combo = nullptr;
    std::vector<QLineEdit*> cajas;
    std::vector<QAbstractButton*> botones;
};

// What the tries could have changed.
struct Estampa {
    std::vector<int> combos;
    QStringList cajas;
    QStringList ventanas;
    bool menu = false;
    bool operator==(const Estampa&) const = default;
};

// A call that waits: how the operator gets there and starts it, the page it posts to, the insurer
// whose database its answer changes, and what the window shows once the answer came.
struct Llamada {
    const char* nombre;
    int obraSocial;
    std::string pagina;
    RespuestaGuion respuesta;
    std::function<Alcance()> prepara;
    std::function<void(const Alcance&)> dispara;
    std::function<bool()> listo;
};

class UnaEspera : public ::testing::Test {
protected:
    UnaEspera() { apuntaServiciosA(peer, 30); }
    ~UnaEspera() override { peer.suelta(); }

    SesionEnPantalla s{1001, q::preparaPrograma};
    PeerFalso peer;
    q::frmReimpOrd* otra = nullptr;

    // The work window `nombre` opened beside the others.
    template <class T> T* abre(const char* nombre, const q::MiembrosVentana& miembros = {})
    {
        auto* w = qobject_cast<T*>(s.principal->muestraVentana(QString::fromLatin1(nombre), miembros));
        pantalla::asienta(200);
        return w;
    }

    // Every work window closed (a typed request discarded), then "Reimpresión de Ordenes" on
    // `codigo` in the bottom right corner, and `ventana` opened by `abreVentana` in the top left one.
    template <class T> T* prepara(int codigo, const std::function<T*()>& abreVentana)
    {
        for (int i = 0; i < 4; ++i)
            s.desk.answer(desktop::vbYes);
        s.principal->prdCierraForms();
        s.desk.clear();
        otra = abre<q::frmReimpOrd>("frmReimpOrd");
        EXPECT_NE(otra, nullptr);
        EXPECT_TRUE(eligeEnCombo(otra->CboOS, codigo));
        T* w = abreVentana();
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        QMdiArea* area = s.principal->mdiArea;
        w->parentWidget()->move(0, 0);
        QWidget* marcoOtra = otra->parentWidget();
        marcoOtra->move(area->width() - marcoOtra->width(), area->height() - marcoOtra->height());
        pantalla::clic(w->parentWidget(), QPoint(w->parentWidget()->width() / 2, 8)); // its title bar
        pantalla::asienta(200);
        return w;
    }

    Estampa estampa(const Alcance& a) const
    {
        Estampa e;
        e.combos = {otra->CboOS->currentIndex(), a.combo ? a.combo->currentIndex() : -2};
        for (const QLineEdit* c : a.cajas)
            e.cajas << c->text();
        for (const QWidget* w : s.principal->ventanasAbiertas())
            e.ventanas << w->objectName();
        e.menu = QApplication::activePopupWidget() != nullptr;
        return e;
    }

    // A combo's item chosen with the mouse, if the list drops down at all.
    static void intentaElegir(QComboBox* combo, int codigo)
    {
        pantalla::clic(combo);
        QAbstractItemView* lista = combo->view();
        if (!pantalla::espera([&] { return aLaVista(lista); }, 600))
            return;
        const QModelIndex i = combo->model()->index(combo->findData(codigo), combo->modelColumn());
        lista->scrollTo(i);
        pantalla::asienta();
        pantalla::clic(lista->viewport(), lista->visualRect(i).center());
        pantalla::asienta(300);
    }

    // Everything the operator reaches while the call waits.
    void intentaTodo(const Alcance& a)
    {
        // A window that would ask before closing gets a No.
        for (int i = 0; i < 4; ++i)
            s.desk.answer(desktop::vbNo);
        intentaElegir(otra->CboOS, 40);
        if (a.combo)
            intentaElegir(a.combo, 40);
        for (QLineEdit* c : a.cajas) {
            pantalla::clic(c);
            pantalla::escribe(QStringLiteral("99"));
            pantalla::teclas(QStringLiteral("Return"));
        }
        for (QAbstractButton* b : a.botones)
            pantalla::clic(b);
        QMenuBar* barra = s.principal->menuBar();
        pantalla::clic(barra, barra->actionGeometry(barra->actions().front()).center());
        pantalla::clic(s.principal->Toolbar1->widgetForAction(s.principal->boton(QStringLiteral("Bonos"))));
        pantalla::teclas(QStringLiteral("alt+s ctrl+F4"));
        pantalla::asienta(300);
    }

    // Snapshot of what each catalog but `propio` holds of orders and stamps.
    QStringList ajenos(int propio)
    {
        QStringList r;
        for (const QString& c : kCatalogos)
            if (c != QStringLiteral("bdOS%1").arg(propio))
                r << c + u':' +
                         s.base
                             .valor(c,
                                    QStringLiteral(
                                        "SELECT COUNT(*) || '/' || COALESCE(SUM(estado * 7 + Nro_Orden), 0) "
                                        "|| '/' || (SELECT COUNT(*) FROM AutVersion) FROM Consumo"))
                             .toString();
        return r;
    }

    void barre(const Llamada& l)
    {
        SCOPED_TRACE(l.nombre);
        const Alcance a = l.prepara();
        ASSERT_NE(a.ventana, nullptr);
        peer.responde(l.pagina, l.respuesta);
        const QStringList ajenosAntes = ajenos(l.obraSocial);
        peer.olvida();
        peer.retiene();
        s.desk.clear();
        Estampa antes, durante;
        bool intentado = false;
        enCuanto(
            a.ventana, [&] { return peer.cantidad() >= 1; },
            [&] {
                antes = estampa(a);
                intentaTodo(a);
                durante = estampa(a);
                intentado = true;
                peer.suelta();
            });
        l.dispara(a);
        ASSERT_TRUE(pantalla::espera([&] { return intentado && l.listo(); }, 20000))
            << s.desk.texts().join(u'|').toStdString();
        pantalla::asienta(300);
        EXPECT_EQ(durante, antes) << "something acted while the call waited";
        ASSERT_EQ(peer.cantidad(), 1u);
        EXPECT_EQ(peer.peticiones()[0].camino, l.pagina);
        EXPECT_EQ(ajenos(l.obraSocial), ajenosAntes) << "another insurer's database changed";
        EXPECT_EQ(otra->CboOS->currentIndex(), antes.combos[0]);
        // The focus is back in the window that waited (the handler may then have moved it inside).
        EXPECT_TRUE(pantalla::espera([&] {
            QWidget* f = QApplication::focusWidget();
            return f && (f == a.ventana || a.ventana->isAncestorOf(f));
        })) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "none");
        if (QApplication::activePopupWidget())
            QApplication::activePopupWidget()->close();
    }

    template <class W> Alcance alcanceSolicitud(W* w)
    {
        return {w,
                w->CboOS,
                {w->txtCampos[3], w->txtCampos[0]},
                {w->cmdBusBenef, w->cmdAutoriza, w->cmdSalir[0]}};
    }
    q::frmAutPrac* ambulatorio(int codigo)
    {
        return prepara<q::frmAutPrac>(codigo, [this, codigo] {
            auto* w = abre<q::frmAutPrac>("frmAutPrac");
            if (w) {
                pantalla::espera([w] { return !w->Timer->isActive(); });
                EXPECT_TRUE(eligeEnCombo(w->CboOS, codigo));
            }
            return w;
        });
    }
    q::frmAutInt* internacion(int codigo)
    {
        return prepara<q::frmAutInt>(codigo, [this, codigo] {
            auto* w = abre<q::frmAutInt>("frmAutInt");
            if (w) {
                EXPECT_TRUE(eligeEnCombo(w->CboOS, codigo));
            }
            return w;
        });
    }
    template <class L> L* lista(const char* nombre, int codigo)
    {
        return prepara<L>(codigo, [this, nombre, codigo] {
            auto* w = abre<L>(nombre, {{"ClaseConsumo", 0}});
            if (w) {
                EXPECT_TRUE(eligeEnCombo(w->CboOS, codigo));
            }
            return w;
        });
    }
    static void marcaOrden(q::ListView* l, const QString& nro)
    {
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(0) == nro) {
                l->setChecked(l->topLevelItem(i), true);
                return;
            }
        ADD_FAILURE() << "no row of order " << nro.toStdString();
    }
    int estadoOrden(const QString& catalogo, int nro)
    {
        return s.base
            .valor(catalogo, QStringLiteral("SELECT MAX(estado) FROM Consumo WHERE Nro_Orden = %1").arg(nro))
            .toInt();
    }
};

TEST_F(UnaEspera, WhileAnyCallWaitsNothingElseActsAndItsAnswerStaysOnItsInsurer)
{
    q::frmAutPrac* amb = nullptr;
    q::frmAutInt* inte = nullptr;
    q::frmAutRea* dia = nullptr;
    q::frmAutPendSinRes* pendientes = nullptr;
    const Llamada llamadas[] = {
        {"IAPOS beneficiary, Enter in Beneficiario",
         20,
         "/modulos/ws/afil_iapos.php",
         {200, kAfiliadoIapos},
         [&] {
             amb = ambulatorio(20);
             return amb ? alcanceSolicitud(amb) : Alcance{};
         },
         [&](const Alcance&) {
             escribeEn(amb->txtCampos[3], QStringLiteral("28100001"));
             pantalla::teclas(QStringLiteral("Return"));
         },
         [&] { return amb->lblDatos[3]->text() == QStringLiteral("ACTIVO ALBA"); }},
        {"OSCERA beneficiary, magnifier",
         23,
         "/modulos/ws/afil_osceara.php",
         {200, kAfiliadoOscera},
         [&] {
             amb = ambulatorio(23);
             return amb ? alcanceSolicitud(amb) : Alcance{};
         },
         [&](const Alcance&) {
             escribeEn(amb->txtCampos[3], QStringLiteral("2045"));
             pantalla::clic(amb->cmdBusBenef);
         },
         [&] { return amb->lblDatos[3]->text() == QStringLiteral("ROJAS TERESA"); }},
        {"OSSEG beneficiary, the SOAP check",
         6,
         "/OssegWebServer/servlet/com.ossegwebserver.avalidarbeneficiariows",
         {200, kAfiliadoOsseg, "text/xml; charset=utf-8"},
         [&] {
             amb = ambulatorio(6);
             return amb ? alcanceSolicitud(amb) : Alcance{};
         },
         [&](const Alcance&) {
             escribeEn(amb->txtCampos[3], QStringLiteral("30111222"));
             pantalla::clic(amb->cmdBusBenef);
         },
         [&] { return amb->lblDatos[3]->text() == QStringLiteral("OHARA LUZ"); }},
        {"OSCERA beneficiary in the internment window",
         23,
         "/modulos/ws/afil_osceara.php",
         {200, kAfiliadoOscera},
         [&] {
             inte = internacion(23);
             return inte ? alcanceSolicitud(inte) : Alcance{};
         },
         [&](const Alcance&) {
             escribeEn(inte->txtCampos[3], QStringLiteral("2045"));
             pantalla::teclas(QStringLiteral("Return"));
         },
         [&] { return inte->lblDatos[3]->text() == QStringLiteral("ROJAS TERESA"); }},
        {"OSCERA internment request, Autoriza",
         23,
         "/modulos/ws/cargasol_osceara.php",
         {200, R"({"codestado":"b000","desestado":"AUTORIZADA","nroorden":88012,"nroop":0})"},
         [&] {
             inte = internacion(23);
             if (!inte)
                 return Alcance{};
             peer.responde("/modulos/ws/afil_osceara.php", {200, kAfiliadoOscera});
             escribeEn(inte->txtCampos[3], QStringLiteral("2045"));
             pantalla::clic(inte->cmdBusBenef);
             EXPECT_TRUE(pantalla::espera(
                 [this, &inte] { return inte->lblDatos[3]->text() == QStringLiteral("ROJAS TERESA"); }));
             inte->txtCampos[0]->setText(QStringLiteral("6012345"));
             inte->lblDatos[0]->setText(QStringLiteral("PEREZ JUAN"));
             inte->txtCampos[4]->setText(QStringLiteral("43.01.01"));
             inte->txtCampos[39]->setText(QStringLiteral("OS-430101"));
             inte->lblDatos[4]->setText(QStringLiteral("INTERNACION CLINICA"));
             return alcanceSolicitud(inte);
         },
         [&](const Alcance&) {
             s.desk.answer(desktop::vbYes); // CONFIRMA PEDIDO DE AUTORIZACION???
             pantalla::clic(inte->cmdAutoriza);
         },
         [&] {
             return s.base
                        .valor(QStringLiteral("bdOS23"),
                               QStringLiteral("SELECT count(*) FROM AutVersion WHERE Nro_Orden = 88012"))
                        .toInt() == 1;
         }},
        {"IAPOS voucher annulment, Anular in Autorizadas del Dia",
         20,
         "/modulos/ws/anultramos_iapos.php",
         {200, "Mensaje: Ok"},
         [&] {
             s.base.ejecutar(
                 QStringLiteral("bdOS20"),
                 QStringLiteral("INSERT INTO RBonos (Nro_Orden, NroBono) VALUES (701, 'AB12345')"));
             dia = lista<q::frmAutRea>("frmAutRea", 20);
             if (!dia)
                 return Alcance{};
             pantalla::clic(dia->cmdControl[2]); // "Buscar"
             EXPECT_TRUE(pantalla::espera([&] { return dia->lista->topLevelItemCount() > 0; }));
             marcaOrden(dia->lista, QStringLiteral("701"));
             return Alcance{dia,
                            dia->CboOS,
                            {dia->txtFecha},
                            {dia->cmdControl[2], dia->cmdControl[4], dia->cmdControl[0]}};
         },
         [&](const Alcance&) {
             s.desk.answer(desktop::vbYes); // ELIMINA ORDENES MARCADAS
             pantalla::clic(dia->cmdControl[4]);
         },
         [&] { return estadoOrden(QStringLiteral("bdOS20"), 701) == 3; }},
        {"OSCERA auditors' answer, Control de Respuesta in Pedidos Pendientes",
         23,
         "/modulos/ws/consultasol_osceara.php",
         {200, R"({"estado":"A"})"},
         [&] {
             pendientes = lista<q::frmAutPendSinRes>("frmAutPendSinRes", 23);
             if (!pendientes)
                 return Alcance{};
             EXPECT_TRUE(pantalla::espera([&] { return pendientes->lista->topLevelItemCount() > 0; }));
             marcaOrden(pendientes->lista, QStringLiteral("703"));
             return Alcance{pendientes,
                            pendientes->CboOS,
                            {},
                            {pendientes->cmdB, pendientes->cmdControl[2], pendientes->cmdControl[3]}};
         },
         [&](const Alcance&) {
             s.desk.answer(desktop::vbYes); // the question before the run
             pantalla::clic(pendientes->cmdControl[3]);
         },
         [&] { return estadoOrden(QStringLiteral("bdOS23"), 703) == 17; }},
    };
    for (const Llamada& l : llamadas)
        barre(l);
}

// Between two orders of a run (the day list annulling two IAPOS orders, one voucher call each) the
// operator's click on "Anular" and his choice of another insurer in the list do nothing: each order
// is annulled once, on the insurer the run started on.
TEST_F(UnaEspera, BetweenTwoOrdersOfARunNothingActs)
{
    s.base.ejecutar(
        QStringLiteral("bdOS20"),
        QStringLiteral("INSERT INTO RBonos (Nro_Orden, NroBono) VALUES (701, 'AB12345'), (711, 'CD67890')"));
    auto* dia = lista<q::frmAutRea>("frmAutRea", 20);
    ASSERT_NE(dia, nullptr);
    pantalla::clic(dia->cmdControl[2]); // "Buscar"
    ASSERT_TRUE(pantalla::espera([&] { return dia->lista->topLevelItemCount() > 0; }));
    marcaOrden(dia->lista, QStringLiteral("701"));
    marcaOrden(dia->lista, QStringLiteral("711"));
    peer.responde("/modulos/ws/anultramos_iapos.php", {200, "Mensaje: Ok"});
    peer.olvida();
    const QStringList ajenosAntes = ajenos(20);
    // The second order's call is held at the peer until the operator has acted, at a chance the run
    // gives the events while that order is announced: a call that answered at once could end before
    // a busy machine gave the events any chance.
    peer.retiene([](const testsupport::PeticionHttp& p) { return p.cuerpo == "nro_orden=711"; });
    bool intentado = false;
    QTimer vigia;
    vigia.setInterval(0);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (intentado || peer.cantidad() < 2 || !s.principal->panel(1)->text().contains(QStringLiteral("711")))
            return;
        intentado = true;
        s.desk.answer(desktop::vbYes); // a second run would ask again
        pantalla::clic(dia->cmdControl[4]);
        intentaElegir(dia->CboOS, 40);
        peer.suelta();
    });
    vigia.start();
    s.desk.answer(desktop::vbYes); // ELIMINA ORDENES MARCADAS
    pantalla::clic(dia->cmdControl[4]);
    ASSERT_TRUE(pantalla::espera([&] { return estadoOrden(QStringLiteral("bdOS20"), 711) == 3; }, 20000))
        << s.desk.texts().join(u'|').toStdString();
    pantalla::asienta(1000);
    vigia.stop();
    EXPECT_TRUE(intentado);
    EXPECT_EQ(peer.cantidad(), 2u);
    EXPECT_EQ(estadoOrden(QStringLiteral("bdOS20"), 701), 3);
    EXPECT_EQ(dia->CboOS->currentData().toInt(), 20);
    EXPECT_EQ(ajenos(20), ajenosAntes) << "another insurer's database changed";
}

// The mechanism itself: the focus is exactly where it was when the wait began, whatever was clicked
// meanwhile, and the caller's insurer is installed again however another window changed it.
TEST_F(UnaEspera, TheFocusAndTheInsurerComeBackExactlyAsTheyWere)
{
    q::frmAutPrac* amb = ambulatorio(40);
    ASSERT_NE(amb, nullptr);
    escribeEn(amb->txtCampos[3], QStringLiteral("1"));
    ASSERT_TRUE(llegaFocoA(amb->txtCampos[3]));
    const QString conexion = q::estado().gConexion;
    bool hecho = false;
    QTimer::singleShot(0, amb, [&] {
        // Meanwhile: a click on the other window's box, and another insurer installed by code.
        QTimer::singleShot(100, amb, [&] {
            pantalla::clic(otra->txtOrden);
            q::estado().gConexion = QStringLiteral("otra");
        });
        QElapsedTimer reloj;
        reloj.start();
        q::esperaLlamada([&](int ms) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return reloj.elapsed() > 1500;
        });
        hecho = true;
    });
    ASSERT_TRUE(pantalla::espera([&] { return hecho; }));
    EXPECT_EQ(q::estado().gConexion, conexion);
    EXPECT_TRUE(llegaFocoA(amb->txtCampos[3]));
    EXPECT_EQ(ventanaActiva<q::frmAutPrac>(s.principal->mdiArea, 1000), amb);
}

// The voucher window the request waits on takes the operator's input alone: a click on the waiting
// request window does not take the focus there, and after a refused validation the keys still go to
// the voucher window, never into the request being validated.
TEST_F(UnaEspera, TheVoucherWindowKeepsTheKeyboardUntilItCloses)
{
    for (const auto& [practica, cantidad] : {std::pair{"42.01.01", 2}, std::pair{"66.01.01", 1}})
        s.base.ejecutar(
            QStringLiteral("bdOS20"),
            QStringLiteral("INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, NroHoja, Clase, "
                           "Cod_Practica, Cantidad, Cod_ObraSocial) VALUES (8001, 1, 0, 1, 0, '%1', %2, 20)")
                .arg(QString::fromLatin1(practica))
                .arg(cantidad));
    peer.responde("/modulos/ws/tramos_iaposnn.php",
                  {200, R"({"tipodevalidacion":"ERROR","mensaje":"BONO USADO"})"});
    q::frmAutPrac* amb = ambulatorio(40);
    ASSERT_NE(amb, nullptr);
    escribeEn(amb->txtCampos[3], QStringLiteral("20999888"));

    // The window is used while the caller waits for it, from the events that wait runs.
    struct {
        bool abierta = false, focoTrasClic = false, autoriza = false, focoTrasRechazo = false;
        QString cajaTrasClic, cajaTrasRechazo, foco;
        QStringList mensajes;
    } visto;
    enCuanto(
        amb,
        [&] {
            auto* v = ventanaActiva<q::frmValidaTramos>(s.principal->mdiArea, 0);
            return v && !v->Timer1->isActive() && v->CboTipo->count() > 0;
        },
        [&] {
            auto* v = ventanaActiva<q::frmValidaTramos>(s.principal->mdiArea, 0);
            visto.abierta = true;
            pantalla::asienta(200);
            // A click on another window's box and a key: the focus and the key stay in the voucher window.
            pantalla::clic(otra->txtOrden);
            pantalla::escribe(QStringLiteral("7"));
            pantalla::asienta(300);
            visto.cajaTrasClic = otra->txtOrden->text();
            visto.focoTrasClic =
                pantalla::espera([v] { return v->isAncestorOf(QApplication::focusWidget()); });
            for (const auto& [tipo, bono, cantidad] :
                 {std::tuple{"101", "A1", "2"}, std::tuple{"201", "B1", "1"}}) {
                v->CboTipo->setCurrentIndex(
                    v->CboTipo->findText(QString::fromLatin1(tipo), Qt::MatchStartsWith));
                v->txtCampos[4]->setText(QString::fromLatin1(bono));
                v->txtCampos[0]->setText(QString::fromLatin1(cantidad));
                pantalla::clic(v->cmdControl[0]);
            }
            visto.autoriza = pantalla::espera([v] { return v->cmdAutoriza->isEnabled(); });
            s.desk.clear();
            pantalla::clic(v->cmdAutoriza);
            pantalla::espera([&] { return !s.desk.texts().isEmpty(); });
            pantalla::asienta(300);
            pantalla::escribe(QStringLiteral("x"));
            pantalla::asienta(300);
            visto.mensajes = s.desk.texts();
            visto.cajaTrasRechazo = amb->txtCampos[3]->text();
            QWidget* f = QApplication::focusWidget();
            visto.focoTrasRechazo = v->isAncestorOf(f);
            visto.foco = f ? f->objectName() : QStringLiteral("none");
            pantalla::clic(v->cmdSale);
        });
    const QString respuesta = q::fncValidaBonos(8001, 0);
    ASSERT_TRUE(visto.abierta);
    EXPECT_EQ(visto.cajaTrasClic, QString());
    EXPECT_TRUE(visto.focoTrasClic);
    ASSERT_TRUE(visto.autoriza);
    EXPECT_EQ(visto.mensajes.size(), 1) << visto.mensajes.join(u'|').toStdString();
    ASSERT_FALSE(s.desk.messages().empty());
    EXPECT_EQ(s.desk.messages().front().title, QStringLiteral("Error en la Validación"));
    EXPECT_EQ(visto.cajaTrasRechazo, QStringLiteral("20999888"));
    EXPECT_TRUE(visto.focoTrasRechazo) << visto.foco.toStdString();
    EXPECT_EQ(peer.cantidad(), 1u);
    EXPECT_EQ(respuesta, QStringLiteral("N"));
}

} // namespace
