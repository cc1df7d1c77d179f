// A look-up while another workstation holds the insurer database locked, as the operator meets it
// on a real screen: the wait window says so at once, as a store held by the lock does, and Esc
// gives the look-up up.
#include "Operador.h"

#include "app/Programa.h"
#include "platform/db/Connection.h"
#include "startup/EsperaBloqueo.h"
#include "startup/frmEsperando.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

TEST(BusquedaBloqueada, TheBeneficiarySearchSaysAtOnceThatTheDatabaseIsHeldAndEscGivesItUp)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, 40));
    escribeEn(w->txtCampos[3], QStringLiteral("20999888"));

    // The other workstation holds the catalog whole: not even a read gets through.
    const db::ConnectionPtr otroPuesto = db::Connection::open(s.base.conexion(QStringLiteral("bdOS40")));
    otroPuesto->execute(QStringLiteral("BEGIN EXCLUSIVE"));
    QString texto;
    QTimer::singleShot(1500, [&] {
        if (q::frmEsperando* espera = q::frmEsperando::actual(); espera && espera->isVisible())
            texto = espera->textoMostrado();
        pantalla::teclas(QStringLiteral("Escape"));
    });
    pantalla::clic(w->cmdBusBenef);
    ASSERT_TRUE(
        pantalla::espera([&] { return !texto.isEmpty() && q::frmEsperando::actual() == nullptr; }, 10000))
        << texto.toStdString();
    EXPECT_EQ(texto, q::kTextoBloqueo);
    // Given up: nothing found, nothing said, the document as typed for another try.
    EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
    EXPECT_EQ(w->txtCampos[3]->text(), QStringLiteral("20999888"));
    EXPECT_TRUE(w->lblDatos[3]->text().isEmpty());

    // Let go, the same search finds her.
    otroPuesto->execute(QStringLiteral("ROLLBACK"));
    pantalla::clic(w->cmdBusBenef);
    EXPECT_TRUE(pantalla::espera([&] { return !w->lblDatos[3]->text().isEmpty(); }))
        << s.desk.texts().join(u'|').toStdString();
}

} // namespace
