// The bounds of the date boxes as an operator meets them: a window's lowest and highest dates are
// days, taken from the server's clock (which carries a time of day), so the day a refusal names as
// the bound is itself accepted, and the day past it is refused naming it. Every date box with a
// bound, typed into and left with Tab.
#include "Operador.h"

#include "app/Programa.h"
#include "followup/frmLista.h"
#include "internment/frmAutInt.h"
#include "internment/frmCierraInternacion.h"
#include "internment/frmEmiteInt.h"
#include "support/Pantalla.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

struct Cotas {
    const char* ventana;
    // Readies the opened window; the date boxes to try.
    std::function<std::vector<QLineEdit*>(QWidget*)> prepara;
    QDate minimo;
    QDate maximo;
};

class CotasFecha : public ::testing::Test {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};

    // The four days around the bounds, each typed into the box and left with Tab.
    void prueba(QLineEdit* caja, QDate minimo, QDate maximo)
    {
        const auto texto = [](QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
        const struct {
            QDate dia;
            QString mensaje; // empty: accepted
        } casos[] = {
            {minimo, {}},
            {minimo.addDays(-1),
             QStringLiteral("Excede el valor Minimo permitido para este campo ") + texto(minimo)},
            {maximo, {}},
            {maximo.addDays(1),
             QStringLiteral("Excede el valor Maximo permitido para este campo ") + texto(maximo)},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(texto(c.dia).toStdString());
            s.desk.clear();
            escribeEn(caja, texto(c.dia));
            ASSERT_EQ(foco(), caja);
            pantalla::teclas(QStringLiteral("Tab"));
            if (c.mensaje.isEmpty()) {
                EXPECT_TRUE(pantalla::espera([caja] { return foco() != caja; }))
                    << s.desk.texts().join(u'|').toStdString();
                EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
            } else {
                ASSERT_TRUE(pantalla::espera([this] { return !s.desk.messages().empty(); }));
                pantalla::asienta();
                EXPECT_TRUE(s.desk.messages().at(0).text.startsWith(c.mensaje))
                    << s.desk.texts().join(u'|').toStdString();
                EXPECT_EQ(foco(), caja);
            }
            EXPECT_EQ(caja->text(), texto(c.dia));
        }
        // Left with a date it takes, so that the focus can leave it for the next box.
        escribeEn(caja, texto(maximo));
        pantalla::teclas(QStringLiteral("Tab"));
        ASSERT_TRUE(pantalla::espera([caja] { return foco() != caja; }));
    }
};

TEST_F(CotasFecha, TheDayNamedAsABoundIsAcceptedAndTheDayPastItRefused)
{
    const QDate hoy = BaseDemo::fechaServidor().date(); // the server's clock is 15/05/2024 10:30
    ASSERT_NE(BaseDemo::fechaServidor().time(), QTime(0, 0));
    const auto internacion = [](int opcion) {
        return [opcion](QWidget* v) {
            auto* w = qobject_cast<q::frmAutInt*>(v);
            EXPECT_TRUE(eligeEnCombo(w->CboOS, 40));
            pantalla::clic(w->OptUrg[static_cast<std::size_t>(opcion)]);
            pantalla::espera([&] { return w->OptUrg[static_cast<std::size_t>(opcion)]->isChecked(); });
            return std::vector<QLineEdit*>{w->txtCampos[8]};
        };
    };
    const Cotas casos[] = {
        // Urgency: from 30 days back to today; programmed: up to 15 days ahead.
        {"frmAutInt", internacion(2), hoy.addDays(-30), hoy},
        {"frmAutInt", internacion(1), hoy.addDays(-30), hoy.addDays(15)},
        {"frmCierraInternacion",
         [](QWidget* v) {
             auto* w = qobject_cast<q::frmCierraInternacion*>(v);
             EXPECT_TRUE(eligeEnCombo(w->CboOS, 40));
             return std::vector<QLineEdit*>{w->txtCampos[0], w->txtCampos[1]};
         },
         hoy.addYears(-30), hoy.addYears(1)},
        {"frmEmiteInt",
         [](QWidget* v) {
             auto* w = qobject_cast<q::frmEmiteInt*>(v);
             return std::vector<QLineEdit*>{w->txtCampos[8], w->txtCampos[9]};
         },
         hoy.addYears(-30), hoy.addYears(1)},
        {"frmAutRea", fechasDeLista, hoy.addYears(-30), hoy.addYears(1)},
        {"frmAutPendRes", fechasDeLista, hoy.addYears(-30), hoy.addYears(1)},
        {"frmAutAnulada", fechasDeLista, hoy.addYears(-30), hoy.addYears(1)},
        {"frmPerAutRea", fechasDeLista, hoy.addYears(-30), hoy.addYears(1)},
        {"rfrmCargado", fechasDeLista, hoy.addYears(-30), hoy.addYears(1)},
    };
    for (const Cotas& c : casos) {
        SCOPED_TRACE(c.ventana);
        QWidget* w = abreSola(s, c.ventana);
        ASSERT_NE(w, nullptr);
        for (QLineEdit* caja : c.prepara(w)) {
            SCOPED_TRACE(caja->objectName().toStdString());
            ASSERT_NO_FATAL_FAILURE(prueba(caja, c.minimo, c.maximo));
        }
    }
}

} // namespace
