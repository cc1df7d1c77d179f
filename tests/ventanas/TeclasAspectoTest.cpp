// Keys and looks an operator meets first: the login window's frame, the menus' access keys, the
// report previews' captions and file names, the toolbar's highlight after a menu.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "followup/Disenos.h"
#include "platform/report/VistaPrevia.h"
#include "startup/Estado.h"
#include "startup/frmLogin.h"
#include "support/BaseDemo.h"
#include "support/Pantalla.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

// What the window manager lets the operator do with a top-level window (its allowed actions).
QString accionesPermitidas(QWidget* w)
{
    QProcess p;
    p.start(QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
    p.waitForFinished();
    return QString::fromLatin1(p.readAllStandardOutput());
}

class VentanaLogin : public ConBaseDemo {};

TEST_F(VentanaLogin, TheLoginWindowCanNeitherBeMaximisedNorLeftMinimised)
{
    const desktop::ScriptedDesktop desk;
    q::frmLogin login;
    ASSERT_TRUE(pantalla::activaVentana(&login));
    const QSize tamano = login.size();
    QString acciones;
    ASSERT_TRUE(pantalla::espera([&] { return (acciones = accionesPermitidas(&login)).contains(u"MOVE"); }));
    EXPECT_FALSE(acciones.contains(u"MAXIMIZE")) << acciones.toStdString();
    EXPECT_FALSE(acciones.contains(u"RESIZE")) << acciones.toStdString();

    // Minimised all the same (the window manager offers it): it is back, active, and takes the keys.
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("windowminimize"), QString::number(login.winId())});
    pantalla::asienta(300);
    ASSERT_TRUE(pantalla::espera([&] { return !login.isMinimized() && login.isActiveWindow(); }));
    EXPECT_EQ(login.size(), tamano);
    ASSERT_TRUE(pantalla::espera([&] { return login.txtNroIngreso->hasFocus(); }));
    pantalla::escribe(QStringLiteral("1001"));
    EXPECT_TRUE(pantalla::espera([&] { return login.txtNroIngreso->text() == QStringLiteral("1001"); }));
    EXPECT_TRUE(desk.messages().empty());
}

// The follow-up reports' previews: captioned for the operator, and "PDF" offers that caption as the
// file's name.
struct Informe {
    std::shared_ptr<q::report::Diseno> (*diseno)();
    const char* titulo;
};

class VistaInforme : public ::testing::TestWithParam<Informe> {};

TEST_P(VistaInforme, IsCaptionedForTheOperatorAndSavesUnderThatName)
{
    desktop::ScriptedDesktop desk;
    QPointer<q::report::VistaPrevia> vista =
        new q::report::VistaPrevia(q::report::maquetar(GetParam().diseno(), {q::report::Grupo{}}));
    ASSERT_TRUE(pantalla::activaVentana(vista));
    const QString titulo = QString::fromUtf8(GetParam().titulo);
    EXPECT_EQ(vista->windowTitle().toStdString(), titulo.toStdString());

    auto* pdf = vista->findChild<QPushButton*>(QStringLiteral("cmdPdf"));
    ASSERT_NE(pdf, nullptr);
    desk.file({}); // the operator cancels the dialog
    pantalla::clic(pdf);
    ASSERT_TRUE(pantalla::espera([&] { return !desk.fileRequests().empty(); }));
    EXPECT_TRUE(desk.fileRequests()[0].suggested.endsWith(u'/' + titulo + QStringLiteral(".pdf")))
        << desk.fileRequests()[0].suggested.toStdString();
    delete vista.data();
}

INSTANTIATE_TEST_SUITE_P(
    Seguimiento, VistaInforme,
    ::testing::Values(Informe{q::drAutPendRes, "Informe de Autorizaciones Pendientes"},
                      Informe{q::drAutAnuladas, "Informe de Autorizaciones Rechazadas"},
                      Informe{q::drPerAutRea, "Informe de Períodico de Autorizaciones Realizadas"},
                      Informe{q::drAutRealizadas, "Informe de Autorizaciones Realizadas"}),
    [](const auto& info) { return std::string(info.param.diseno()->nombre.toStdString()); });

class EnPantalla : public ::testing::Test {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};
    QString mensajes() const { return s.desk.texts().join(u'|'); }
    QMenu* submenu(const char* nombre) const
    {
        return s.principal->findChild<QMenu*>(QString::fromLatin1(nombre));
    }
};

// Every menu, the bar's and their submenus, with the access keys of its visible entries.
void recorreMenus(const QList<QAction*>& acciones, const QString& camino,
                  const std::function<void(const QString&, const QList<QAction*>&)>& visita)
{
    visita(camino, acciones);
    for (QAction* a : acciones)
        if (a->menu() && a->isVisible())
            recorreMenus(a->menu()->actions(), camino + u'>' + a->text(), visita);
}

TEST_F(EnPantalla, EveryMenuEntryTheOperatorCanReachByKeyHasALetterOfItsOwn)
{
    recorreMenus(s.principal->menuBar()->actions(), QStringLiteral("barra"),
                 [](const QString& camino, const QList<QAction*>& acciones) {
                     QStringList letras;
                     for (QAction* a : acciones)
                         if (a->isVisible() && !a->isSeparator())
                             if (const QKeySequence k = QKeySequence::mnemonic(a->text()); !k.isEmpty())
                                 letras << k.toString().toLower();
                     EXPECT_EQ(letras.size(), QSet<QString>(letras.begin(), letras.end()).size())
                         << camino.toStdString() << ": " << letras.join(u' ').toStdString();
                 });

    // The entries that had none, reached by their letters as the operator types them.
    struct Caso {
        const char* teclas;
        const char* abre; // the submenu shown, or empty for the ambulatory window
    };
    for (const Caso& c :
         {Caso{"alt+s a f", "mnuAutoriza(5)"}, Caso{"alt+s a t", "mnuAutoriza(6)"}, Caso{"alt+s a m", ""}}) {
        SCOPED_TRACE(c.teclas);
        pantalla::teclas(QString::fromLatin1(c.teclas));
        if (*c.abre) {
            QMenu* sub = submenu(c.abre);
            ASSERT_NE(sub, nullptr);
            EXPECT_TRUE(pantalla::espera([sub] { return sub->isVisible(); }));
            pantalla::teclas(QStringLiteral("Escape Escape Escape Escape"));
            EXPECT_TRUE(
                pantalla::espera([sub] { return !sub->isVisible() && !QApplication::activePopupWidget(); }));
        } else {
            EXPECT_NE(ventanaActiva<q::frmAutPrac>(s.principal->mdiArea), nullptr);
        }
    }
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

TEST_F(EnPantalla, AToolbarButtonUnderAClosedMenuLosesItsHighlightWhenThePointerMovesOn)
{
    QToolBar* barra = s.principal->Toolbar1;
    std::vector<QToolButton*> botones;
    for (QAction* a : barra->actions())
        if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(a)); b && b->isVisible())
            botones.push_back(b);
    ASSERT_FALSE(botones.empty());
    std::vector<QImage> antes;
    for (QToolButton* b : botones)
        antes.push_back(pantalla::captura(b));

    // The entry clicked lies over a toolbar button; the pointer then goes down to the work area.
    menu(s.principal.get(), kInternaciones);
    pantalla::asienta(300);
    QMdiArea* area = s.principal->mdiArea;
    pantalla::mueve(area, QPoint(area->width() - 20, area->height() - 20));
    pantalla::espera([&] {
        for (std::size_t i = 0; i < botones.size(); ++i)
            if (botones[i]->underMouse() || pantalla::captura(botones[i]) != antes[i])
                return false;
        return true;
    });
    for (std::size_t i = 0; i < botones.size(); ++i) {
        SCOPED_TRACE(botones[i]->text().toStdString());
        EXPECT_FALSE(botones[i]->underMouse());
        EXPECT_EQ(pantalla::captura(botones[i]), antes[i]);
    }
    // Back on a button, it lights up as before.
    pantalla::mueve(botones.front());
    EXPECT_TRUE(pantalla::espera([&] { return botones.front()->underMouse(); }));
}

// A menu opened with the mouse and closed with Escape gives the keys back: the next one reaches the
// box that had the focus, from the bar's menu and from a submenu.
TEST_F(EnPantalla, AfterAMenuOpenedWithTheMouseIsClosedWithEscapeTheNextKeyReachesTheBox)
{
    q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    QLineEdit* caja = w->txtCampos[3];
    struct Caso {
        QStringList camino;
        const char* escapes;
    };
    for (const Caso& c :
         {Caso{{QStringLiteral("Sistemas")}, "Escape"},
          Caso{{QStringLiteral("Sistemas"), QStringLiteral("Autorizaciones")}, "Escape Escape"},
          Caso{{QStringLiteral("Parámetros")}, "Escape"}}) {
        SCOPED_TRACE(c.camino.join(u'>').toStdString());
        caja->clear();
        pantalla::clic(caja);
        ASSERT_TRUE(llegaFocoA(caja));
        menu(s.principal.get(), c.camino, true);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        pantalla::teclas(QString::fromLatin1(c.escapes));
        ASSERT_TRUE(pantalla::espera([] { return !QApplication::activePopupWidget(); }));
        pantalla::escribe(QStringLiteral("7"));
        EXPECT_TRUE(pantalla::espera([caja] { return caja->text() == QStringLiteral("7"); }))
            << caja->text().toStdString();
        EXPECT_EQ(foco(), caja);
    }
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

} // namespace
