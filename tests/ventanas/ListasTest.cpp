// The follow-up lists under the operator's hands: each opening starts from the buttons its load
// gives, the buttons stay where they stand whatever is shown or hidden beside them, and the resolved
// orders and the new reports stand in their frames where the window's design puts them.
#include "Operador.h"

#include "app/Programa.h"
#include "followup/frmAutPendRes.h"
#include "followup/frmLista.h"
#include "support/Pantalla.h"
#include "support/PeerFalso.h"
#include "ui/ListView.h"

#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kIapos = 20;   // admits attachments
constexpr int kOSLocal = 40; // does not

// Each list's menu entry, and the command that reads its rows (the pending list reads them when its
// insurer is chosen).
struct Lista {
    const char* entrada;
    const char* ventana;
    bool leeConBoton = true;
};
const Lista kListas[] = {
    {"mnuConsultas(0)", "frmAutRea"},
    {"mnuConsultas(1)", "frmAutPendRes"},
    {"mnuConsultas(2)", "frmAutPendSinRes", false},
    {"mnuConsultas(3)", "frmAutAnulada"},
    {"mnuConsultas(4)", "frmPerAutRea"},
    {"mnuConsultas(7)", "rfrmCargado"},
};

// The buttons (and frames) of a window: enabled and shown, and where they stand in the window.
struct Boton {
    bool habilitado;
    bool visible;
    QRect donde;
    bool marco; // a frame, not a button
};
std::map<QString, Boton> botones(QWidget* w)
{
    std::map<QString, Boton> res;
    for (QWidget* b : w->findChildren<QWidget*>())
        if (qobject_cast<QPushButton*>(b) || qobject_cast<QGroupBox*>(b))
            res[b->objectName() + u' ' + b->property("text").toString() + b->property("title").toString()] = {
                b->isEnabled(), b->isVisible(), QRect(b->mapTo(w, QPoint()), b->size()),
                qobject_cast<QGroupBox*>(b) != nullptr};
    return res;
}

QString describe(const std::map<QString, Boton>& m)
{
    QStringList r;
    for (const auto& [nombre, b] : m)
        r << QStringLiteral("%1:%2%3")
                 .arg(nombre)
                 .arg(QChar(b.habilitado ? u'E' : u'-'))
                 .arg(QChar(b.visible ? u'V' : u'-'));
    return r.join(u' ');
}

class Listas : public ::testing::Test {
protected:
    Listas() { apuntaServiciosA(peer); }
    ~Listas() override { s.principal->prdCierraForms(); }

    q::frmLista* abre(const char* entrada)
    {
        s.principal->accion(QString::fromLatin1(entrada))->trigger();
        auto* w = ventanaActiva<q::frmLista>(s.principal->mdiArea);
        pantalla::asienta();
        return w;
    }
    // The insurer chosen with the mouse, and the rows read as the operator reads them.
    void eligeYLee(q::frmLista* w, const Lista& l, int codigo)
    {
        ASSERT_TRUE(eligeEnCombo(w->CboOS, codigo));
        pantalla::asienta();
        if (l.leeConBoton) {
            pantalla::clic(w->cmdControl[2]); // "Buscar"
            pantalla::asienta(200);
        }
    }

    PeerFalso peer;
    SesionEnPantalla s{1001, q::preparaPrograma};
};

TEST_F(Listas, EachOpeningStartsFromTheButtonsItsLoadGives)
{
    for (const Lista& l : kListas) {
        SCOPED_TRACE(l.ventana);
        q::frmLista* w = abre(l.entrada);
        ASSERT_NE(w, nullptr);
        const auto alAbrir = botones(w);

        // A use that shows, hides, enables what an insurer and its rows allow.
        eligeYLee(w, l, kIapos);
        if (w->lista->checkBoxes() && w->lista->topLevelItemCount() > 0)
            w->lista->setChecked(w->lista->topLevelItem(0), true);
        pantalla::asienta();
        pantalla::clic(botonSalir(w));
        ASSERT_TRUE(pantalla::espera([&] { return s.principal->ventanasAbiertas().isEmpty(); }));

        ASSERT_EQ(abre(l.entrada), w);
        EXPECT_EQ(describe(botones(w)).toStdString(), describe(alAbrir).toStdString());
        EXPECT_EQ(w->lista->topLevelItemCount(), 0);
        pantalla::clic(botonSalir(w));
        ASSERT_TRUE(pantalla::espera([&] { return s.principal->ventanasAbiertas().isEmpty(); }));
    }
}

// Another insurer shows or hides buttons, and the search hides "Sigue la Búsqueda": no other button
// moves, so a click where "Sigue" stood starts no new search.
TEST_F(Listas, ButtonsKeepTheirPlaces)
{
    struct Busqueda {
        const char* entrada;
        const char* texto; // a beneficiary of the rows insurer 40 lists
    };
    for (const Busqueda& b :
         {Busqueda{"mnuConsultas(0)", "QUIROGA TOMAS"}, Busqueda{"mnuConsultas(1)", "VILLALBA"},
          Busqueda{"mnuConsultas(2)", "VILLALBA"}, Busqueda{"mnuConsultas(7)", "QUIROGA TOMAS"}}) {
        SCOPED_TRACE(b.entrada);
        const Lista& l = *std::find_if(std::begin(kListas), std::end(kListas),
                                       [&](const Lista& x) { return qstrcmp(x.entrada, b.entrada) == 0; });
        q::frmLista* w = abre(b.entrada);
        ASSERT_NE(w, nullptr);
        eligeYLee(w, l, kIapos);
        const auto conIapos = botones(w);
        eligeYLee(w, l, kOSLocal);
        const auto conLocal = botones(w);
        for (const auto& [nombre, boton] : conLocal) {
            const Boton& antes = conIapos.at(nombre);
            if (!boton.marco && boton.visible && antes.visible) {
                EXPECT_EQ(boton.donde, antes.donde) << nombre.toStdString();
            }
        }

        // Found once, then "Sigue" until it finds no more and hides.
        ASSERT_TRUE(w->cmdB->isEnabled());
        const QRect lupa = botones(w).at(w->cmdB->objectName() + u' ').donde;
        s.desk.input(QString::fromLatin1(b.texto));
        pantalla::clic(w->cmdB);
        ASSERT_TRUE(pantalla::espera([&] { return w->cmdSigue->isVisible(); }));
        const QRect sigue = botones(w).at(w->cmdSigue->objectName() + u' ').donde;
        for (int i = 0; i < 10 && w->cmdSigue->isVisible(); ++i) {
            pantalla::clic(w->cmdSigue);
            pantalla::asienta(150);
        }
        ASSERT_FALSE(w->cmdSigue->isVisible());
        EXPECT_EQ(botones(w).at(w->cmdB->objectName() + u' ').donde, lupa);

        const std::size_t pedidos = s.desk.inputRequests().size();
        s.desk.input({}); // were a search started, it would end here
        pantalla::clic(w, sigue.center());
        pantalla::asienta(200);
        EXPECT_EQ(s.desk.inputRequests().size(), pedidos);
        s.principal->prdCierraForms();
        s.desk.clear();
    }
}

// A list ends where the design puts it (top and height in twips); its top gives way to its frame's
// title where the face in use needs the room, by no more than a quarter of its height.
::testing::AssertionResult terminaDondeSeDiseno(const QWidget* lista, int arriba, int alto)
{
    const QRect g = lista->geometry();
    if (g.bottom() == (arriba + alto) / 15 - 1 && g.height() <= alto / 15 && g.height() >= alto / 15 * 3 / 4)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << lista->objectName().toStdString() << " from " << g.top() << " to "
                                         << g.bottom() << ", designed from " << arriba / 15 << " to "
                                         << (arriba + alto) / 15 - 1;
}

TEST_F(Listas, TheResolvedOrdersAndTheNewReportsStandAtTheirDesignedHeights)
{
    auto* w = qobject_cast<q::frmAutPendRes*>(abre("mnuConsultas(1)"));
    ASSERT_NE(w, nullptr);
    const Lista l{"mnuConsultas(1)", "frmAutPendRes"};

    // An insurer that admits attachments: the resolved list above, the new reports below.
    eligeYLee(w, l, kIapos);
    ASSERT_GT(w->lista->topLevelItemCount(), 0);
    EXPECT_EQ(w->FraAuditadas->geometry(), QRect(0, 855 / 15, 11265 / 15, 3525 / 15));
    EXPECT_TRUE(terminaDondeSeDiseno(w->lista, 225, 3255));
    ASSERT_TRUE(w->fraInformes->isVisible());
    EXPECT_EQ(w->fraInformes->geometry(), QRect(0, 4410 / 15, 11265 / 15, 2175 / 15));
    EXPECT_TRUE(terminaDondeSeDiseno(w->ltwAutPenInf, 180, 1950));
    for (QWidget* marco : {w->FraAuditadas, w->fraInformes})
        EXPECT_TRUE(w->rect().contains(marco->geometry())) << marco->objectName().toStdString();
    EXPECT_TRUE(w->ltwAutPenInf->isVisible());

    // One that does not: the resolved list takes the whole frame.
    eligeYLee(w, l, kOSLocal);
    EXPECT_EQ(w->FraAuditadas->height(), 5730 / 15);
    EXPECT_TRUE(terminaDondeSeDiseno(w->lista, 225, 5415));
    EXPECT_FALSE(w->fraInformes->isVisible());
    EXPECT_TRUE(w->rect().contains(w->FraAuditadas->geometry()));
}

} // namespace
