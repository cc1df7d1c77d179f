// A look-up of a work window that finds nothing or fails leaves nothing behind:
// whether the operator closes that window by its close box first or opens the next one at once, from
// the toolbar or the menu, the next window starts with the keyboard where its load puts it ("40"
// typed chooses the insurer, a document typed next reaches "Beneficiario").
#include "Operador.h"

#include "app/Programa.h"
#include "internment/frmAutInt.h"
#include "orders/frmReimpOrd.h"
#include "orders/frmTramos.h"
#include "startup/frmEsperando.h"
#include "support/Pantalla.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;

// The window whose look-up comes to nothing, as the operator reaches it, and the box the look-up
// reads, typed and entered.
struct Busqueda {
    const char* nombre;
    const char* ventana;
    const char* catalogo; // the insurer database the look-up reads
    const char* tabla;    // the table it reads (null: the failure is not staged for it)
    // Opens the window and leaves the look-up's box with the focus (null when it did not come up).
    QLineEdit* (*abre)(SesionEnPantalla& s);
    const char* texto; // typed there: found by nothing
};

QLineEdit* abreTramos(SesionEnPantalla& s)
{
    pantalla::clic(s.principal->Toolbar1->widgetForAction(s.principal->boton(QStringLiteral("Bonos"))));
    auto* w = ventanaActiva<q::frmTramos>(s.principal->mdiArea);
    if (!w || !llegaFocoA(w->txtCampos[4]))
        return nullptr;
    return w->txtCampos[4];
}

QLineEdit* abreReimpresion(SesionEnPantalla& s)
{
    menu(s.principal.get(), {QStringLiteral("Sistemas"), QStringLiteral("Reimpresión de Ordenes"),
                             QStringLiteral("Reimpresión de Ordenes")});
    auto* w = ventanaActiva<q::frmReimpOrd>(s.principal->mdiArea);
    if (!w || !llegaFocoA(w->CboOS) || !eligeEnCombo(w->CboOS, kOSLocal) || !llegaFocoA(w->txtOrden))
        return nullptr;
    return w->txtOrden;
}

const Busqueda kBusquedas[] = {
    {"BonosIapos", "frmTramos", "bdOS20", "TNomenc", abreTramos, "ZZZZ"},
    {"Reimpresion", "frmReimpOrd", "bdOS40", "Consumo", abreReimpresion, "99999"},
};

// How the look-up comes to nothing.
enum class Fin { NadaEncontrado, Fallida };

// How the operator goes on to the internment window.
enum class Siguiente { BotonEnSeguida, MenuEnSeguida, CierreYBoton, CierreYMenu };

using Caso = std::tuple<Busqueda, Fin, Siguiente>;

std::vector<Caso> casos()
{
    std::vector<Caso> res;
    for (const Busqueda& b : kBusquedas)
        for (const Fin fin : {Fin::NadaEncontrado, Fin::Fallida})
            for (const Siguiente siguiente :
                 {Siguiente::BotonEnSeguida, Siguiente::MenuEnSeguida, Siguiente::CierreYBoton, Siguiente::CierreYMenu})
                if (fin != Fin::Fallida || b.tabla)
                    res.emplace_back(b, fin, siguiente);
    return res;
}

std::string nombreDe(QWidget* w)
{
    return w ? (w->objectName() + u'/' + QLatin1String(w->metaObject()->className())).toStdString() : "none";
}

// The program's top-level windows that are not shown (what a look-up may leave behind).
std::string ventanasOcultas()
{
    std::string res;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (!t->isVisible() && t->testAttribute(Qt::WA_WState_Created) && t->windowType() != Qt::Desktop)
            res += nombreDe(t) + " ";
    return res;
}

class TrasBusqueda : public ::testing::TestWithParam<Caso> {
protected:
    ~TrasBusqueda() override
    {
        s.desk.answer(desktop::vbYes);
        s.principal->prdCierraForms();
    }

    SesionEnPantalla s{1001, q::preparaPrograma};
};

TEST_P(TrasBusqueda, TheNextWorkWindowTakesTheInsurerAndTheDocumentTyped)
{
    const auto& [b, fin, siguiente] = GetParam();
    QLineEdit* caja = b.abre(s);
    ASSERT_NE(caja, nullptr) << s.desk.texts().join(u'|').toStdString();
    QWidget* primera = s.principal->mdiArea->activeSubWindow()->widget();
    pantalla::escribe(QString::fromLatin1(b.texto));
    ASSERT_TRUE(pantalla::espera([&] { return caja->text() == QLatin1String(b.texto); }));

    const QString catalogo = QString::fromLatin1(b.catalogo);
    if (fin == Fin::Fallida)
        s.base.ejecutar(catalogo, QStringLiteral("ALTER TABLE %1 RENAME TO %1_fuera").arg(QLatin1String(b.tabla)));
    pantalla::teclas(QStringLiteral("Return"));
    // Back in the box for another try, the text as typed.
    ASSERT_TRUE(pantalla::espera([&] { return q::frmEsperando::actual() == nullptr && caja->hasFocus(); }))
        << nombreDe(foco()) << " " << s.desk.texts().join(u'|').toStdString();
    EXPECT_EQ(caja->text(), QLatin1String(b.texto));
    if (fin == Fin::Fallida)
        s.base.ejecutar(catalogo, QStringLiteral("ALTER TABLE %1_fuera RENAME TO %1").arg(QLatin1String(b.tabla)));
    s.desk.clear();

    // A request window lets its typed data go.
    s.desk.answer(desktop::vbYes);
    if (siguiente == Siguiente::CierreYBoton || siguiente == Siguiente::CierreYMenu) {
        auto* sub = qobject_cast<QMdiSubWindow*>(primera->parentWidget());
        pantalla::clic(sub, botonDeTitulo(sub, QStyle::SC_TitleBarCloseButton).center());
        ASSERT_TRUE(pantalla::espera([&] { return !primera->isVisible(); })) << s.desk.texts().join(u'|').toStdString();
    }
    if (siguiente == Siguiente::BotonEnSeguida || siguiente == Siguiente::CierreYBoton)
        pantalla::clic(
            s.principal->Toolbar1->widgetForAction(s.principal->boton(QStringLiteral("Internacion"))));
    else
        menu(s.principal.get(), kInternaciones);
    auto* w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr) << s.desk.texts().join(u'|').toStdString();
    EXPECT_FALSE(primera->isVisible());
    ASSERT_TRUE(llegaFocoA(w->CboOS)) << nombreDe(foco()) << "; hidden: " << ventanasOcultas();
    EXPECT_TRUE(pantalla::espera([w] { return pantalla::activaEnX(w); })) << pantalla::activaX();

    pantalla::teclas(QStringLiteral("4 0 Return"));
    EXPECT_TRUE(pantalla::espera([w] { return w->CboOS->currentData().toInt() == kOSLocal; }))
        << nombreDe(foco()) << " " << s.desk.texts().join(u'|').toStdString();
    EXPECT_TRUE(llegaFocoA(w->txtCampos[3])) << nombreDe(foco());
    pantalla::escribe(QStringLiteral("20999888"));
    EXPECT_TRUE(pantalla::espera([w] { return w->txtCampos[3]->text() == QLatin1String("20999888"); }))
        << nombreDe(foco()) << " " << w->txtCampos[3]->text().toStdString();
}

std::string nombreCaso(const ::testing::TestParamInfo<Caso>& info)
{
    static const char* const kFines[] = {"NadaEncontrado", "Fallida"};
    static const char* const kSiguientes[] = {"BotonEnSeguida", "MenuEnSeguida", "CierreYBoton", "CierreYMenu"};
    const auto& [b, fin, siguiente] = info.param;
    return std::string(b.nombre) + kFines[static_cast<int>(fin)] + kSiguientes[static_cast<int>(siguiente)];
}

INSTANTIATE_TEST_SUITE_P(Ventanas, TrasBusqueda, ::testing::ValuesIn(casos()), nombreCaso);

} // namespace
