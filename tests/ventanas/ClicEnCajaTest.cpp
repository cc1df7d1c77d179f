// A click into an entry box of a data window selects its whole text, as reaching it by keyboard does:
// what the operator types next replaces the text, wherever in the box the click landed.
#include "Operador.h"

#include "app/Programa.h"
#include "followup/frmLista.h"
#include "internment/frmAutInt.h"
#include "internment/frmEmiteInt.h"
#include "support/Pantalla.h"

#include <QApplication>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

struct Caso {
    const char* ventana;
    // Readies the opened window; the boxes to click into.
    std::function<std::vector<QLineEdit*>(QWidget*)> prepara;
};

class ClicEnCaja : public ::testing::Test {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};
};

TEST_F(ClicEnCaja, AClickSelectsTheWholeTextAndTheTypedTextReplacesIt)
{
    // The operator's own registration (12345) fills Efector and Prescriptor once the insurer is chosen.
    const auto ambulatorio = [](QWidget* v) {
        auto* w = qobject_cast<q::frmAutPrac*>(v);
        EXPECT_TRUE(eligeEnCombo(w->CboOS, 40));
        return std::vector<QLineEdit*>{w->txtCampos[0], w->txtCampos[1]};
    };
    // There, the beneficiary and the practice named first: leaving a practice not yet looked up lists
    // the practices.
    const auto internacion = [](QWidget* v) {
        auto* w = qobject_cast<q::frmAutInt*>(v);
        EXPECT_TRUE(eligeEnCombo(w->CboOS, 40));
        escribeEn(w->txtCampos[3], QStringLiteral("20999888"));
        pantalla::teclas(QStringLiteral("Return"));
        EXPECT_TRUE(pantalla::espera([w] { return !w->lblDatos[3]->text().isEmpty(); }));
        pantalla::clic(w->cmdBusPractica);
        EXPECT_TRUE(pantalla::espera([w] { return !w->lblDatos[4]->text().isEmpty(); }));
        return std::vector<QLineEdit*>{w->txtCampos[8], w->txtCampos[0], w->txtCampos[1]};
    };
    const Caso casos[] = {
        {"frmAutPrac", ambulatorio},
        {"frmAutInt", internacion},
        {"frmEmiteInt",
         [](QWidget* v) {
             auto* w = qobject_cast<q::frmEmiteInt*>(v);
             return std::vector<QLineEdit*>{w->txtCampos[8], w->txtCampos[9]};
         }},
        {"frmAutRea", fechasDeLista},
        {"frmPerAutRea", fechasDeLista},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        QWidget* w = abreSola(s, c.ventana);
        ASSERT_NE(w, nullptr);
        for (QLineEdit* caja : c.prepara(w)) {
            ASSERT_NE(caja, nullptr);
            SCOPED_TRACE(caja->toolTip().toStdString());
            if (caja->text().isEmpty()) { // a date box that starts empty: a day typed earlier
                escribeEn(caja, QStringLiteral("15052024"));
                pantalla::teclas(QStringLiteral("Tab"));
            }
            ASSERT_TRUE(pantalla::espera([caja] { return !caja->text().isEmpty(); }));
            if (foco() == caja) // where the previous box's Enter sent the focus
                pantalla::teclas(QStringLiteral("shift+Tab"));
            ASSERT_TRUE(pantalla::espera([caja] { return foco() != caja; }));
            // A date box takes a day's digits, the others a physician's registration.
            const bool fecha = caja->text().contains(u'/');
            const QString tecleado = fecha ? QStringLiteral("14052024") : QStringLiteral("1001");
            const QString queda = fecha ? QStringLiteral("14/05/2024") : QStringLiteral("1001");
            // On the text's first characters and in the box's empty right part alike.
            for (const QPoint en :
                 {QPoint(6, caja->height() / 2), QPoint(caja->width() - 6, caja->height() / 2)}) {
                const QString antes = caja->text();
                pantalla::clic(caja, en);
                ASSERT_TRUE(llegaFocoA(caja));
                pantalla::asienta();
                EXPECT_EQ(caja->selectedText(), antes);
                pantalla::escribe(tecleado);
                EXPECT_TRUE(pantalla::espera([&] { return caja->text() == queda; }))
                    << caja->text().toStdString();
                // Left for the next click to enter it again; a physician looked up with Enter first.
                if (!fecha) {
                    pantalla::teclas(QStringLiteral("Return"));
                    pantalla::asienta(200);
                }
                if (foco() == caja)
                    pantalla::teclas(QStringLiteral("Tab"));
                ASSERT_TRUE(pantalla::espera([caja] { return foco() != caja; }))
                    << caja->text().toStdString() << " " << s.desk.texts().join(u'|').toStdString();
            }
        }
        EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
    }
}

} // namespace
