// The printed order as the operator meets it: a window named for what it shows, and Escape takes
// the operator back to the window that printed it.
#include "orders/DisenosOrden.h"
#include "platform/report/VistaPrevia.h"
#include "support/Pantalla.h"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;

struct Orden {
    std::shared_ptr<q::report::Diseno> (*diseno)();
    const char* titulo;
};

class VistaOrden : public ::testing::TestWithParam<Orden> {};

TEST_P(VistaOrden, IsTitledForTheOperatorAndClosesOnEscape)
{
    QPointer<q::report::VistaPrevia> vista =
        new q::report::VistaPrevia(q::report::maquetar(GetParam().diseno(), {q::report::Grupo{}}));
    QSignalSpy cerrada(vista.data(), &q::report::VistaPrevia::cerrada);
    ASSERT_TRUE(pantalla::activaVentana(vista));
    EXPECT_EQ(vista->windowTitle().toStdString(), GetParam().titulo);

    pantalla::teclas(QStringLiteral("Escape"));
    EXPECT_TRUE(pantalla::espera([&] { return vista.isNull() || !vista->isVisible(); }));
    EXPECT_EQ(cerrada.count(), 1);
    delete vista.data();
}

INSTANTIATE_TEST_SUITE_P(Ordenes, VistaOrden,
                         ::testing::Values(Orden{q::drInfAutorizacion, "Orden de Autorización"},
                                           Orden{q::drAutorizacion, "Orden de Autorización - Internación"}),
                         [](const auto& info) { return info.index == 0 ? "Ambulatoria" : "Internacion"; });

} // namespace
