// A look-up of the internment window that cannot read its table says so with the engine's reason,
// as the physician look-ups do, instead of passing for "nothing found".
#include "Operador.h"

#include "app/Programa.h"
#include "internment/frmAutInt.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

// One case: the box typed into, the statement run on bdOS40 that takes its table away, the table's
// name as the engine reports it, and the start expected of the message.
struct Busqueda {
    const char* nombre;
    int caja;
    const char* rompe; // the statement that takes the table away
    const char* tabla; // as the engine names it
    const char* aviso;
};

class BusquedaInternacionSinTabla : public ::testing::TestWithParam<Busqueda> {
protected:
    // Windows still open are closed after each case; the queued Yes answers the question about
    // discarding a request left on screen.
    ~BusquedaInternacionSinTabla() override
    {
        s.desk.clear();
        s.desk.answer(desktop::vbYes);
        s.principal->prdCierraForms();
    }
    SesionEnPantalla s{1001, q::preparaPrograma};
};

TEST_P(BusquedaInternacionSinTabla, ALookUpThatCannotReadItsTableSaysWhy)
{
    const Busqueda& b = GetParam();
    menu(s.principal.get(), kInternaciones);
    auto* w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, 40));
    // `caja` indexes the window's text boxes; in the "Plan" case it is box 7.
    QLineEdit* caja = w->txtCampos[static_cast<std::size_t>(b.caja)];
    ASSERT_TRUE(caja->isVisible() && caja->isEnabled());
    // The table goes only after insurer 40 is chosen and the box is checked usable, so only the
    // look-up itself meets the missing table.
    s.base.ejecutar(QStringLiteral("bdOS40"), QString::fromLatin1(b.rompe));
    s.desk.clear();
    escribeEn(caja, QStringLiteral("1"));
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); })) << "nothing told";
    const desktop::Message& aviso = s.desk.messages().front();
    // The expected form is the notice, a colon, a line break and then the engine's reason, which
    // must name the table.
    EXPECT_TRUE(aviso.text.startsWith(QString::fromUtf8(b.aviso) + QStringLiteral(":\n"))) << aviso.text.toStdString();
    EXPECT_TRUE(aviso.text.contains(QString::fromLatin1(b.tabla))) << aviso.text.toStdString();
    EXPECT_EQ(aviso.icon, desktop::Icon::Critical);
    EXPECT_EQ(s.desk.messages().size(), 1u) << s.desk.texts().join(u'|').toStdString();
    // After the single critical message, the focus is back in the box and the typed "1" is still
    // there.
    EXPECT_TRUE(pantalla::espera([&] { return foco() == caja; }));
    EXPECT_EQ(caja->text(), QStringLiteral("1"));
}

// Each case is named after its `nombre`, so a failure shows which look-up broke.
INSTANTIATE_TEST_SUITE_P(
    Casos, BusquedaInternacionSinTabla,
    ::testing::Values(
        Busqueda{"Plan", 7, "ALTER TABLE TPlanes RENAME TO TPlanesFuera", "TPlanes", "No se pudo buscar el plan"},
        Busqueda{"Diagnostico", 11, "DROP VIEW busDiagnostico", "busDiagnostico", "No se pudo buscar el diagnóstico"},
        Busqueda{"Lugar", 12, "ALTER TABLE TPiso RENAME TO TPisoFuera", "TPiso",
                 "No se pudo buscar el lugar de internación"},
        Busqueda{"Tipo", 10, "ALTER TABLE TTipoInterna RENAME TO TTipoInternaFuera", "TTipoInterna",
                 "No se pudo buscar el tipo de internación"}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
