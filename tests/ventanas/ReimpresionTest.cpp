// "Reimpresión de Ordenes" as the operator meets it on the plain demo insurer: a number or part of a
// name typed and Return. An order it re-prints shows its beneficiary; an order of a state it does not
// re-print, or none at all, is said in a message, after which the typed text is selected in its box
// for another try; a browser closed without a pick says nothing.
#include "Operador.h"

#include "app/Programa.h"
#include "orders/frmReimpOrd.h"
#include "search/frmBuscaRegistros.h"
#include "support/Pantalla.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;

struct Busqueda {
    const char* escrito;
    const char* nombre; // the beneficiary shown; null: nothing is found and a message says so
    const char* orden;  // the number the box then holds
};

// The demo's orders of insurer 40 (states in brackets).
const Busqueda kBusquedas[] = {
    {"705", "QUINTEROS PABLO", "705"},   // approved by audit (17)
    {"7.16", "QUINTEROS PABLO", "716"},  // rejected and printed (8), typed with a point
    {"711", "QUIROGA TOMAS", "711"},     // approved and printed (7)
    {"TOMAS", "QUIROGA TOMAS", "711"},   // his only re-printable order among four
    {"703", nullptr, "703"},             // pending in audit (9)
    {"707", nullptr, "707"},             // resolved, not to be printed (10)
    {"710", nullptr, "710"},             // annulled (3)
    {"99999", nullptr, "99999"},         // no such order
    {"ZZZ", nullptr, "ZZZ"},             // no such name
};

TEST(Reimpresion, SaysWhenNothingIsFoundAndOffersTheTextForAnotherTry)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    s.principal->accion(QStringLiteral("mnuReImp(2)"))->trigger();
    auto* w = ventanaActiva<q::frmReimpOrd>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    ASSERT_TRUE(llegaFocoA(w->txtOrden));

    for (const Busqueda& b : kBusquedas) {
        SCOPED_TRACE(b.escrito);
        s.desk.clear();
        escribeEn(w->txtOrden, QString::fromLatin1(b.escrito));
        pantalla::teclas(QStringLiteral("Return"));
        if (b.nombre) {
            EXPECT_TRUE(pantalla::espera([&] { return w->lblOrden->text() == QLatin1String(b.nombre); }))
                << w->lblOrden->text().toStdString() << " " << s.desk.texts().join(u'|').toStdString();
            EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
        } else {
            ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }));
            EXPECT_EQ(s.desk.texts(),
                      QStringList{QStringLiteral("No se encontró ninguna orden para reimprimir con \"%1\" (las "
                                                 "pendientes de auditoría y las anuladas no se reimprimen).")
                                      .arg(QLatin1String(b.escrito))});
            EXPECT_TRUE(w->lblOrden->text().isEmpty());
            EXPECT_TRUE(llegaFocoA(w->txtOrden));
            EXPECT_EQ(w->txtOrden->selectedText(), QLatin1String(b.orden));
        }
        EXPECT_EQ(w->txtOrden->text(), QLatin1String(b.orden));
    }

    // Several beneficiaries match: the browser, left with "Termina" (F7), says nothing more.
    s.desk.clear();
    bool visto = false;
    alMostrarse<q::frmBuscaRegistros>(w, [&visto](q::frmBuscaRegistros*) {
        visto = true;
        pantalla::teclas(QStringLiteral("F7"));
    });
    escribeEn(w->txtOrden, QStringLiteral("QUI"));
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([&] { return visto && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(llegaFocoA(w->txtOrden));
    EXPECT_TRUE(w->lblOrden->text().isEmpty());
    EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
}

} // namespace
