// "Alta de Internaciones" as an operator meets it on a real screen: the days of the internment
// shown beside the dates are counted from dates the window accepted.
#include "app/Programa.h"
#include "internment/frmCierraInternacion.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

TEST(AltaInternacion, TheDaysCountNoDischargeDateTheWindowRefused)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    s.principal->Toolbar1_ButtonClick(QStringLiteral("AltasInt"));
    auto* w = qobject_cast<q::frmCierraInternacion*>(s.principal->ventanasAbiertas().value(0));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(pantalla::espera([&] { return w->isVisible() && w->isActiveWindow(); }));
    w->CboOS->setCurrentIndex(w->CboOS->findData(40));
    w->CboOS_Click();
    // Internment 714, admitted on 04/05/2024, picked with the mouse: today's discharge is proposed.
    QTreeWidgetItem* fila = nullptr;
    for (int i = 0; i < w->ltwAutPenRes->topLevelItemCount(); ++i)
        if (w->ltwAutPenRes->topLevelItem(i)->text(0) == QLatin1String("714"))
            fila = w->ltwAutPenRes->topLevelItem(i);
    ASSERT_NE(fila, nullptr);
    pantalla::clic(w->ltwAutPenRes->viewport(), w->ltwAutPenRes->visualItemRect(fila).center());
    QLineEdit* egreso = w->txtCampos[1];
    ASSERT_TRUE(pantalla::espera([&] { return QApplication::focusWidget() == egreso; }));
    EXPECT_EQ(w->lbldias->text(), QStringLiteral("12"));

    // A discharge past the dates the box takes is refused on leaving it: no days are counted from it.
    for (const char* refusada : {"01012090", "01011990"}) {
        SCOPED_TRACE(refusada);
        s.desk.clear();
        pantalla::teclas(QStringLiteral("ctrl+a BackSpace"));
        pantalla::escribe(QString::fromLatin1(refusada));
        pantalla::teclas(QStringLiteral("Tab"));
        ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }));
        pantalla::asienta();
        EXPECT_EQ(s.desk.messages().at(0).title, QStringLiteral("Error de Carga"));
        EXPECT_EQ(QApplication::focusWidget(), egreso);
        EXPECT_EQ(w->lbldias->text(), QString());
    }

    // An accepted one counts again.
    s.desk.clear();
    pantalla::teclas(QStringLiteral("ctrl+a BackSpace"));
    pantalla::escribe(QStringLiteral("14052024"));
    pantalla::teclas(QStringLiteral("Tab"));
    EXPECT_TRUE(pantalla::espera([&] { return QApplication::focusWidget() != egreso; }));
    EXPECT_EQ(w->lbldias->text(), QStringLiteral("11"));
    EXPECT_TRUE(s.desk.messages().empty());
}

} // namespace
