// One press of a button does its work once: an access key presses its button with an animated click
// (down for a moment, then clicked), and a Return the operator's hands put right after it, while the
// button is still down, reaches the same button (the access key gave it the focus).
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "followup/frmPerAutRea.h"
#include "internment/frmAutInt.h"
#include "platform/report/VistaPrevia.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include "startup/SoloEsc.h"
#include "startup/TeclasAcceso.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;
const QString kCatalogo = QStringLiteral("bdOS40");

void xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(pantalla::espera([&] { return p.state() == QProcess::NotRunning; }));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// Alt and the access key `letra`, then Return `ms` later by the X server's clock (the server waits,
// however late a busy machine runs this process), while the program goes on handling what arrives.
void accesoYReturn(char letra, int ms)
{
    ASSERT_NO_FATAL_FAILURE(
        pantalla::teclasYa({0xffe9 /* Alt_L */, quint32(letra)}, ms, 0xff0d /* Return */));
    pantalla::asienta();
}

int vistas()
{
    int n = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        n += qobject_cast<q::report::VistaPrevia*>(t) && t->isVisible() ? 1 : 0;
    return n;
}

// The previews shown, closed by the operator's Escape.
void cierraVistas()
{
    while (q::report::VistaPrevia* vista = vistaPrevia()) {
        const QPointer<q::report::VistaPrevia> v(vista); // gone once closed
        ASSERT_TRUE(pantalla::activaVentana(v));
        pantalla::teclas(QStringLiteral("Escape"));
        ASSERT_TRUE(pantalla::espera([v] { return !v || !v->isVisible(); }));
    }
}

class UnaPulsacion : public ::testing::TestWithParam<int> {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};

    std::string mensajes() const { return s.desk.texts().join(u'|').toStdString(); }
    int proximaOrden()
    {
        return s.base.valor(kCatalogo, QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE Cod_Sucursal = 1"))
            .toInt();
    }
    int filasDe(int orden)
    {
        return s.base
            .valor(kCatalogo,
                   QStringLiteral("SELECT COUNT(*) FROM Consumo WHERE Nro_Orden = %1 AND Cod_Sucursal = 1").arg(orden))
            .toInt();
    }
    // The access key and the Return after it; then whatever the press started has ended: the button
    // is up again and what it showed has come.
    void pulsaYReturn(QPushButton* boton, char tecla)
    {
        ASSERT_NO_FATAL_FAILURE(accesoYReturn(tecla, GetParam()));
        ASSERT_TRUE(pantalla::espera([boton] { return !boton->isDown(); }));
        pantalla::asienta();
    }
};

TEST_P(UnaPulsacion, AmbulatoryAutorizaStoresOneOrder)
{
    q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    ASSERT_TRUE(buscaBeneficiario(w, QStringLiteral("20999888"))) << mensajes();
    escribeEn(w->txtCampos[4], QStringLiteral("42.01.01"));
    escribeEn(w->txtCampos[5], QStringLiteral("1"));
    pantalla::clic(w->cmdControl[0]); // "Ingresa"
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; })) << mensajes();
    const int orden = proximaOrden();
    const auto antes = s.desk.messages().size();

    s.desk.answer(desktop::vbYes);
    ASSERT_NO_FATAL_FAILURE(pulsaYReturn(w->cmdAutoriza, 'a'));
    // Authorised at once: one printed order.
    ASSERT_TRUE(pantalla::espera([] { return vistaPrevia() != nullptr; })) << mensajes();
    EXPECT_EQ(vistas(), 1);
    ASSERT_NO_FATAL_FAILURE(cierraVistas());
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 0; })) << mensajes();
    pantalla::asienta();
    EXPECT_EQ(proximaOrden(), orden + 1);
    EXPECT_EQ(filasDe(orden), 1);
    EXPECT_EQ(filasDe(orden + 1), 0);
    EXPECT_EQ(vistas(), 0);
    EXPECT_EQ(s.desk.messages().size(), antes + 1) << mensajes(); // the one "confirma" asked
}

TEST_P(UnaPulsacion, InternmentAutorizaSendsOneRequest)
{
    menu(s.principal.get(), kInternaciones);
    auto* w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    ASSERT_TRUE(llegaFocoA(w->txtCampos[3]));
    pantalla::escribe(QStringLiteral("20999888"));
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([w] { return !w->lblDatos[3]->text().isEmpty(); })) << mensajes();
    const int orden = proximaOrden();
    const auto antes = s.desk.messages().size();

    s.desk.answer(desktop::vbYes);
    ASSERT_NO_FATAL_FAILURE(pulsaYReturn(w->cmdAutoriza, 'a'));
    ASSERT_TRUE(pantalla::espera([w] { return w->CboOS->currentIndex() < 0; })) << mensajes();
    pantalla::asienta();
    EXPECT_EQ(proximaOrden(), orden + 1);
    EXPECT_EQ(filasDe(orden), 1);
    // The confirmation and the order's number; no "Seleccione Obra Social" of a second press.
    EXPECT_EQ(s.desk.messages().size(), antes + 2) << mensajes();
}

TEST_P(UnaPulsacion, PeriodReportEmitirShowsOnePreview)
{
    auto* w = qobject_cast<q::frmPerAutRea*>(abreSola(s, "frmPerAutRea"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    // "Buscar" fills the list and leaves the focus on "Emitir".
    pantalla::clic(w->cmdControl[2]);
    ASSERT_TRUE(pantalla::espera([w] { return w->cmdAutoriza->isEnabled() && foco() == w->cmdAutoriza; }))
        << mensajes();
    const auto antes = s.desk.messages().size();

    ASSERT_NO_FATAL_FAILURE(pulsaYReturn(w->cmdAutoriza, 'e'));
    ASSERT_TRUE(pantalla::espera([] { return vistaPrevia() != nullptr; })) << mensajes();
    pantalla::asienta();
    EXPECT_EQ(vistas(), 1);
    EXPECT_EQ(s.desk.messages().size(), antes) << mensajes();
    ASSERT_NO_FATAL_FAILURE(cierraVistas());
}

// The Return at once, and later within the moment (100 ms by the X server's clock) the access key's
// click holds the button down, far enough inside it that a slow machine does not put it after.
INSTANTIATE_TEST_SUITE_P(Teclas, UnaPulsacion, ::testing::Values(0, 40),
                         [](const auto& info) { return "ReturnAfter" + std::to_string(info.param) + "ms"; });

// A window of its own with a push button and a check box, with the keys every window of the program
// shares.
class Botones : public ::testing::Test {
protected:
    QWidget ventana;
    QPushButton* boton = new QPushButton(QStringLiteral("&Graba"), &ventana);
    QCheckBox* caja = new QCheckBox(QStringLiteral("&Urgente"), &ventana);
    int clics = 0;
    int cambios = 0;

    void SetUp() override
    {
        // As the program has them from its start.
        q::acceso::instalaTeclasComunes(*qApp);
        auto* l = new QVBoxLayout(&ventana);
        l->addWidget(boton);
        l->addWidget(caja);
        QObject::connect(boton, &QPushButton::clicked, [this] { ++clics; });
        ventana.resize(300, 120);
        ventana.show();
        ASSERT_TRUE(pantalla::activaVentana(&ventana));
    }
};

// Whether the release a hold kept from the button came (the hold's own filter, installed before
// this one, sees it after; it takes it at the window, before the button).
class Suelta : public QObject {
public:
    Suelta() { qApp->installEventFilter(this); }
    bool llego = false;

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::MouseButtonRelease ||
            (evento->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Space))
            llego = true;
        return false;
    }
};

// A button held down by the mouse or Space when a wait began holding the operator's input: the wait
// took its release, and the button still shows down. Clicked, or its Space or Return, it presses once.
TEST_F(Botones, AButtonWhoseReleaseAWaitTookStillPressesOnce)
{
    const struct {
        const char* sujeta;
        QStringList baja, sube;
    } retenciones[] = {
        {"Raton", {QStringLiteral("mousedown"), QStringLiteral("1")}, {QStringLiteral("mouseup"), QStringLiteral("1")}},
        {"Espacio", {QStringLiteral("keydown"), QStringLiteral("space")}, {QStringLiteral("keyup"), QStringLiteral("space")}},
    };
    const std::function<void(QPushButton*)> pulsaciones[] = {
        [](QPushButton* b) { pantalla::clic(b); },
        [](QPushButton*) { pantalla::teclas(QStringLiteral("space")); },
        [](QPushButton*) { pantalla::teclas(QStringLiteral("Return")); },
    };
    for (const auto& r : retenciones)
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::string(r.sujeta) + " then press " + std::to_string(i));
            boton->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(llegaFocoA(boton));
            pantalla::mueve(boton);
            ASSERT_NO_FATAL_FAILURE(xdotool(r.baja));
            ASSERT_TRUE(pantalla::espera([this] { return boton->isDown(); }));
            {
                const q::SoloEsc hold([] {}, q::SoloEsc::Cierres::DelOperador);
                Suelta suelta;
                ASSERT_NO_FATAL_FAILURE(xdotool(r.sube));
                ASSERT_TRUE(pantalla::espera([&] { return suelta.llego; }));
            }
            ASSERT_TRUE(boton->isDown());
            const int antes = clics;

            pulsaciones[i](boton);
            ASSERT_TRUE(pantalla::espera([&] { return clics > antes; }));
            pantalla::asienta();
            EXPECT_EQ(clics, antes + 1);
            EXPECT_FALSE(boton->isDown());
        }
}

// A check box pressed twice by Space is toggled twice, back as it was, also when the first press is
// its access key's click and the Space comes while it shows pressed.
TEST_F(Botones, ACheckBoxPressedTwiceBySpaceTogglesTwice)
{
    for (const char* teclas : {"space space", "alt+u space"}) {
        SCOPED_TRACE(teclas);
        const bool marcada = caja->isChecked();
        cambios = 0;
        const auto c = QObject::connect(caja, &QCheckBox::toggled, [this] { ++cambios; });
        caja->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(llegaFocoA(caja));

        pantalla::teclas(QString::fromLatin1(teclas));
        ASSERT_TRUE(pantalla::espera([this] { return cambios == 2; })) << cambios;
        pantalla::asienta();
        QObject::disconnect(c);
        EXPECT_EQ(cambios, 2);
        EXPECT_EQ(caja->isChecked(), marcada);
    }
}

} // namespace
