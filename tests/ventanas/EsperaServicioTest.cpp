// The request windows while they wait on the maker's service, under the operator's hands: what is
// clicked or typed meanwhile can neither send a request again, nor move the window to another
// insurer, nor close it; the answer is judged and stamped on the window's own insurer.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "internment/frmAutInt.h"
#include "support/Pantalla.h"
#include "support/PeerFalso.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

const char* const kAfilOscera = "/modulos/ws/afil_osceara.php";
const char* const kSolicitud = "/modulos/ws/cargasol_osceara.php";
const std::string kAfiliado = R"({"codestado":"B000","desestado":"ACTIVO","apeynom":"ROJAS TERESA"})";

// Runs `accion` once, as soon as `llego` holds: the peer has the request the window now waits on.
void enCuanto(QObject* dueno, const std::function<bool()>& llego, const std::function<void()>& accion)
{
    auto* vigia = new QTimer(dueno);
    QObject::connect(vigia, &QTimer::timeout, dueno, [vigia, llego, accion] {
        if (!llego())
            return;
        vigia->stop();
        accion();
    });
    vigia->start(20);
}

class EsperaEnPantalla : public ::testing::Test {
protected:
    EsperaEnPantalla() { apuntaServiciosA(peer, 10); }

    SesionEnPantalla s{1001, q::preparaPrograma};
    PeerFalso peer;
};

// Insurer 23's beneficiary service answers slowly; a second click on the magnifier meanwhile lands
// on a disabled button: one request, in both request windows.
TEST_F(EsperaEnPantalla, TheMagnifierClickedAgainWhileItWaitsSendsNothing)
{
    peer.responde(kAfilOscera, {200, kAfiliado, "text/plain; charset=utf-8", 900});
    for (const QStringList& camino : {kAmbulatorio, kInternaciones}) {
        SCOPED_TRACE(camino.back().toStdString());
        if (!s.principal->ventanasAbiertas().isEmpty())
            s.desk.answer(desktop::vbYes); // the request left on the other window is discarded
        s.principal->prdCierraForms();
        menu(s.principal.get(), camino);
        QWidget* w = ventanaActiva<QWidget>(s.principal->mdiArea);
        ASSERT_NE(w, nullptr);
        auto* amb = qobject_cast<q::frmAutPrac*>(w);
        auto* inte = qobject_cast<q::frmAutInt*>(w);
        QComboBox* combo = amb ? amb->CboOS : inte->CboOS;
        QLineEdit* documento = amb ? amb->txtCampos[3] : inte->txtCampos[3];
        QPushButton* lupa = amb ? amb->cmdBusBenef : inte->cmdBusBenef;
        QLabel* nombre = amb ? amb->lblDatos[3] : inte->lblDatos[3];
        if (amb)
            pantalla::espera([amb] { return !amb->Timer->isActive(); });
        ASSERT_TRUE(eligeEnCombo(combo, 23));
        escribeEn(documento, QStringLiteral("2045"));
        s.desk.clear();
        peer.olvida();
        bool habilitadaEnEspera = true;
        enCuanto(
            lupa, [&] { return peer.cantidad() == 1; },
            [&] {
                habilitadaEnEspera = lupa->isEnabled();
                pantalla::mueve(documento); // the pointer leaves the button before it comes back
                pantalla::clic(lupa);
            });
        pantalla::clic(lupa);
        ASSERT_TRUE(pantalla::espera([&] { return nombre->text() == QStringLiteral("ROJAS TERESA"); }))
            << s.desk.texts().join(u'|').toStdString();
        pantalla::asienta(300);
        EXPECT_FALSE(habilitadaEnEspera);
        EXPECT_EQ(peer.cantidad(), 1u);
        EXPECT_TRUE(lupa->isEnabled());
    }
}

// While the internment request waits on the service: "Salir", the insurer combo and the close key
// do nothing; the answer is stamped on insurer 23's database, and the window is there afterwards.
TEST_F(EsperaEnPantalla, AnInternmentRequestKeepsItsInsurerAndItsWindowWhileItWaits)
{
    peer.responde(kAfilOscera, {200, kAfiliado});
    peer.responde(kSolicitud, {200, R"({"codestado":"b000","desestado":"AUTORIZADA","nroorden":88012,"nroop":0})",
                               "text/plain; charset=utf-8", 1200});
    menu(s.principal.get(), kInternaciones);
    auto* w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, 23));
    escribeEn(w->txtCampos[3], QStringLiteral("2045"));
    pantalla::clic(w->cmdBusBenef);
    ASSERT_TRUE(pantalla::espera([w] { return w->lblDatos[3]->text() == QStringLiteral("ROJAS TERESA"); }));
    w->txtCampos[0]->setText(QStringLiteral("6012345"));
    w->lblDatos[0]->setText(QStringLiteral("PEREZ JUAN"));
    w->txtCampos[39]->setText(QStringLiteral("OS-430101"));
    w->txtCampos[4]->setText(QStringLiteral("43.01.01"));
    w->lblDatos[4]->setText(QStringLiteral("INTERNACION CLINICA"));
    s.desk.clear();
    s.desk.answer(desktop::vbYes); // CONFIRMA PEDIDO DE AUTORIZACION???

    struct {
        bool combo = true, salir = true;
        int comboAntes = -1, comboDespues = -1;
    } enEspera;
    const auto solicitudRecibida = [&] {
        for (const PeticionHttp& p : peer.peticiones())
            if (p.camino == kSolicitud)
                return true;
        return false;
    };
    enCuanto(w, solicitudRecibida, [&] {
        enEspera.combo = w->CboOS->isEnabled();
        enEspera.salir = w->cmdSalir[0]->isEnabled();
        enEspera.comboAntes = w->CboOS->currentIndex();
        pantalla::clic(w->cmdSalir[0]);
        pantalla::clic(w->CboOS);
        pantalla::teclas(QStringLiteral("Down Return"));
        pantalla::teclas(QStringLiteral("ctrl+F4"));
        pantalla::asienta(200);
        enEspera.comboDespues = w->CboOS->currentIndex();
    });
    pantalla::clic(w->cmdAutoriza);
    const QString sello = QStringLiteral("SELECT count(*) FROM AutVersion WHERE Nro_Orden = 88012");
    ASSERT_TRUE(pantalla::espera([&] { return s.base.valor(QStringLiteral("bdOS23"), sello).toInt() == 1; }, 10000))
        << s.desk.texts().join(u'|').toStdString();
    EXPECT_FALSE(enEspera.combo);
    EXPECT_FALSE(enEspera.salir);
    EXPECT_EQ(enEspera.comboDespues, enEspera.comboAntes);
    EXPECT_EQ(s.base.valor(QStringLiteral("bdOS40"), sello).toInt(), 0);
    pantalla::asienta(200);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ventanaActiva<q::frmAutInt>(s.principal->mdiArea, 1000), w);
    EXPECT_TRUE(w->CboOS->isEnabled());
    EXPECT_TRUE(w->cmdSalir[0]->isEnabled());
    // Only the confirmation: the accepted request shows nothing more.
    EXPECT_EQ(s.desk.texts(), QStringList{QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???")});
}

} // namespace
