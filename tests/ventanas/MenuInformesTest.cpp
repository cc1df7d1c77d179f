// The follow-up reports reached by keyboard alone: every entry of every menu has an access key, and
// the report submenus' letters open their lists from the empty main window.
#include "Operador.h"

#include "app/Programa.h"
#include "support/Pantalla.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;

class MenuInformes : public ::testing::Test {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};
    QString mensajes() const { return s.desk.texts().join(u'|'); }
    QString ventanaActiva() const
    {
        QMdiSubWindow* sub = s.principal->mdiArea->activeSubWindow();
        return sub && sub->widget() && sub->widget()->isVisible() ? sub->widget()->objectName() : QString();
    }
};

void sinLetra(const QList<QAction*>& acciones, const QString& camino, QStringList& faltan)
{
    for (QAction* a : acciones) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        const QString entrada = camino + u'>' + QString(a->text()).remove(u'&');
        if (QKeySequence::mnemonic(a->text()).isEmpty())
            faltan << entrada;
        if (a->menu())
            sinLetra(a->menu()->actions(), entrada, faltan);
    }
}

TEST_F(MenuInformes, EveryVisibleMenuEntryHasAnAccessKey)
{
    QStringList faltan;
    sinLetra(s.principal->menuBar()->actions(), QStringLiteral("barra"), faltan);
    EXPECT_TRUE(faltan.isEmpty()) << faltan.join(u'\n').toStdString();
}

// Alt+S, A, then the submenu's letter and the report's: the report's list is the active window.
TEST_F(MenuInformes, EachReportOpensByItsLetters)
{
    struct Caso {
        const char* teclas;
        const char* ventana;
    };
    for (const Caso& c :
         {Caso{"f a", "frmAutRea"}, Caso{"f r", "frmAutPendRes"}, Caso{"f p", "frmAutPendSinRes"},
          Caso{"f c", "frmAutAnulada"}, Caso{"f z", "frmPerAutRea"}, Caso{"f i", "rfrmCargado"},
          Caso{"t a", "frmAutRea"}, Caso{"t r", "frmAutPendRes"}, Caso{"t p", "frmAutPendSinRes"},
          Caso{"t c", "frmAutAnulada"}, Caso{"t z", "frmPerAutRea"}, Caso{"t i", "rfrmCargado"}}) {
        SCOPED_TRACE(c.teclas);
        // From the empty main window, as the operator does after leaving the previous list.
        for (QMdiSubWindow* sub : s.principal->mdiArea->subWindowList())
            sub->widget()->close();
        ASSERT_TRUE(pantalla::espera([&] { return ventanaActiva().isEmpty(); }));
        ASSERT_TRUE(pantalla::activaVentana(s.principal.get()));
        pantalla::teclas(QStringLiteral("alt+s a ") + QString::fromLatin1(c.teclas));
        EXPECT_TRUE(pantalla::espera([&] { return ventanaActiva() == QString::fromLatin1(c.ventana); }))
            << ventanaActiva().toStdString();
        // The same lists serve both submenus: the class of consumption tells them apart.
        if (QMdiSubWindow* sub = s.principal->mdiArea->activeSubWindow()) {
            EXPECT_EQ(sub->widget()->property("ClaseConsumo").toInt(), c.teclas[0] == 't' ? 1 : 0);
        }
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

} // namespace
