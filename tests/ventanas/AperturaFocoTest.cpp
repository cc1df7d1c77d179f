// Every kept window starts each opening with the focus where its load puts it, however the last
// opening ended (a click on "Salir", its access key pressed from another box) and whatever work
// window was open when it opened: the operator's next keys (the insurer's code) land there.
#include "Operador.h"

#include "app/Programa.h"
#include "internment/frmAutInt.h"
#include "support/Pantalla.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QToolBar>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;

// How the operator reaches a window: a menu path, a toolbar button, or (for the windows that other
// windows open) the main window's opening itself.
struct Miembro {
    const char* nombre;
    const char* ventana;
    const char* menu;      // its path under "Sistemas", "|" between entries
    const char* boton;     // else its toolbar button; else the main window opens it directly
    const char* foco;      // the control its load leaves with the focus (empty: as the first opening shows)
    bool tecleaObraSocial; // the next step types the insurer's code into that control
    int salir;             // its "Salir": 0 none (closed by its frame), 1 a button, 2 one with an access key
};

const Miembro kMiembros[] = {
    {"AutorizadasDelDia", "frmAutRea", "Informes Ambulatorio|Autorizadas del Día", nullptr, "CboOS", true, 2},
    {"PendientesSinResolver", "frmAutPendSinRes", "Informes Ambulatorio|Pedidos Pendientes en Auditoría",
     nullptr, "CboOS", true, 1},
    {"InternacionesResueltas", "frmAutPendRes", nullptr, "Autorizados", "CboOS", true, 1},
    {"Rechazadas", "frmAutAnulada", "Informes Ambulatorio|Pedidos Rechazados", nullptr, "CboOS", true, 1},
    {"PorPeriodos", "frmPerAutRea", "Informes Internaciones|Internaciones Autorizadas por períodos", nullptr,
     "CboOS", true, 2},
    {"Ingresadas", "rfrmCargado", "Informes Ambulatorio|Prácticas Ingresadas por Periodos", nullptr, "CboOS",
     true, 2},
    {"Reimpresion", "frmReimpOrd", "Reimpresión de Ordenes|Reimpresión de Ordenes", nullptr, "CboOS", true,
     2},
    {"AltaInternaciones", "frmCierraInternacion", nullptr, "AltasInt", "CboOS", true, 2},
    {"Ambulatorio", "frmAutPrac", nullptr, "Ambulatorio", "CboOS", true, 2},
    {"Internaciones", "frmAutInt", "Autorizaciones|Internaciones", nullptr, "CboOS", true, 2},
    {"BonosIapos", "frmTramos", nullptr, "Bonos", "txtCampos", false, 0},
    {"ValidaBonos", "frmValidaTramos", nullptr, nullptr, "", false, 2},
    {"EmiteInternaciones", "frmEmiteInt", nullptr, nullptr, "", false, 2},
};

enum class Camino { ClicEnSalir, AccesoDesdeOtraCaja, ConOtraVentanaAbierta };

// Each member by each way its last opening can end that it has.
std::vector<std::tuple<Miembro, Camino>> casos()
{
    std::vector<std::tuple<Miembro, Camino>> res;
    for (const Miembro& m : kMiembros) {
        if (m.salir >= 1)
            res.emplace_back(m, Camino::ClicEnSalir);
        if (m.salir >= 2)
            res.emplace_back(m, Camino::AccesoDesdeOtraCaja);
        res.emplace_back(m, Camino::ConOtraVentanaAbierta);
    }
    return res;
}

class AperturaFoco : public ::testing::TestWithParam<std::tuple<Miembro, Camino>> {
protected:
    ~AperturaFoco() override
    {
        s.desk.answer(desktop::vbYes); // a request window's insurer brings the operator's registration
        s.principal->prdCierraForms();
    }

    QString mensajes() const { return s.desk.texts().join(u'|'); }
    static std::string nombreDe(QWidget* w)
    {
        return w ? (w->objectName() + u'/' + QLatin1String(w->metaObject()->className())).toStdString()
                 : "none";
    }

    // The window opened as the operator opens it, once it is the active one and its start has run.
    QWidget* abre(const Miembro& m)
    {
        const QString nombre = QString::fromLatin1(m.ventana);
        if (m.menu) {
            QStringList camino = QString::fromUtf8(m.menu).split(u'|');
            if (camino.front().startsWith(u"Informes"))
                camino.prepend(QStringLiteral("Autorizaciones"));
            camino.prepend(QStringLiteral("Sistemas"));
            menu(s.principal.get(), camino);
        } else if (m.boton) {
            pantalla::clic(
                s.principal->Toolbar1->widgetForAction(s.principal->boton(QString::fromLatin1(m.boton))));
        } else {
            s.principal->muestraVentana(nombre);
        }
        QWidget* w = nullptr;
        pantalla::espera([&] {
            QMdiSubWindow* sub = s.principal->mdiArea->activeSubWindow();
            w = sub && sub->widget() && sub->widget()->objectName() == nombre ? sub->widget() : nullptr;
            return w && w->isVisible();
        });
        // The deferred starts (10 ms timers) and the window manager's focus events.
        pantalla::asienta(300);
        return w;
    }
    // A control of the window, other than `excepto`, that the operator can click into: a box, else a list.
    static QWidget* otraCaja(QWidget* w, QWidget* excepto)
    {
        for (QLineEdit* caja : w->findChildren<QLineEdit*>())
            if (caja != excepto && caja->isVisible() && caja->isEnabled() && !caja->isReadOnly() &&
                caja->focusPolicy() != Qt::NoFocus && caja->window() == w->window() &&
                !qobject_cast<QComboBox*>(caja->parentWidget()))
                return caja;
        for (QAbstractItemView* lista : w->findChildren<QAbstractItemView*>())
            if (lista->isVisible() && lista->isEnabled() && lista->focusPolicy() != Qt::NoFocus)
                return lista;
        return nullptr;
    }

    SesionEnPantalla s{1001, q::preparaPrograma};
};

TEST_P(AperturaFoco, EachOpeningStartsWhereItsLoadPutsTheFocusAndTheInsurerTypedLandsThere)
{
    const auto& [m, camino] = GetParam();
    // The control the window's load gives the focus, as its first opening of the session shows it.
    QWidget* w = abre(m);
    ASSERT_NE(w, nullptr) << mensajes().toStdString();
    QWidget* inicial = m.foco[0] ? w->findChild<QWidget*>(QString::fromLatin1(m.foco)) : foco();
    ASSERT_NE(inicial, nullptr);
    ASSERT_TRUE(llegaFocoA(inicial)) << nombreDe(foco());

    switch (camino) {
    case Camino::ClicEnSalir: {
        QPushButton* b = botonSalir(w);
        ASSERT_NE(b, nullptr);
        pantalla::clic(b);
        break;
    }
    case Camino::AccesoDesdeOtraCaja: {
        ASSERT_NE(botonSalir(w), nullptr);
        QWidget* otra = otraCaja(w, inicial);
        ASSERT_NE(otra, nullptr);
        pantalla::clic(otra, QPoint(4, 4));
        ASSERT_TRUE(llegaFocoA(otra)) << nombreDe(foco());
        pantalla::teclas(QStringLiteral("alt+s"));
        break;
    }
    case Camino::ConOtraVentanaAbierta: {
        s.principal->prdCierraForms();
        // The internment window (the ambulatory one when that is the window opened), on its insurer.
        const bool internacion = QLatin1String(m.ventana) != QLatin1String("frmAutInt");
        menu(s.principal.get(), internacion ? kInternaciones : kAmbulatorio);
        QWidget* otra = ventanaActiva<QWidget>(s.principal->mdiArea);
        ASSERT_NE(otra, nullptr);
        ASSERT_TRUE(llegaFocoA(otra->findChild<QComboBox*>(QStringLiteral("CboOS"))));
        break;
    }
    }
    if (camino != Camino::ConOtraVentanaAbierta) {
        ASSERT_TRUE(pantalla::espera([w] { return !w->isVisible(); })) << mensajes().toStdString();
    }

    ASSERT_EQ(abre(m), w) << mensajes().toStdString();
    EXPECT_TRUE(llegaFocoA(inicial)) << nombreDe(foco());
    if (m.tecleaObraSocial) {
        auto* combo = qobject_cast<QComboBox*>(inicial);
        ASSERT_NE(combo, nullptr);
        pantalla::teclas(QStringLiteral("4 0 Return"));
        EXPECT_TRUE(pantalla::espera([combo] { return combo->currentData().toInt() == kOSLocal; }))
            << nombreDe(foco()) << " " << mensajes().toStdString();
        pantalla::asienta(300);
    }
    for (const QString& t : s.desk.texts())
        EXPECT_TRUE(t.startsWith(u"No existen")) << t.toStdString();
}

std::string nombreCaso(const ::testing::TestParamInfo<std::tuple<Miembro, Camino>>& info)
{
    static const char* const kCaminos[] = {"ClicEnSalir", "AccesoDesdeOtraCaja", "ConOtraVentanaAbierta"};
    return std::string(std::get<0>(info.param).nombre) + kCaminos[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Ventanas, AperturaFoco, ::testing::ValuesIn(casos()), nombreCaso);

} // namespace
