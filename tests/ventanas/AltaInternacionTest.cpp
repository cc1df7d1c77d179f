// "Alta de Internaciones" as an operator meets it on a real screen: the days of the internment
// shown beside the dates are counted from dates the window accepted; an internment picked by a click or
// a key leaves the keyboard in its discharge date, and "Imprimir" closes it with the date typed there.
#include "Operador.h"

#include "app/Programa.h"
#include "internment/frmCierraInternacion.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace testsupport;
using namespace testsupport::operador;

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

struct Eleccion {
    const char* nombre;
    const char* teclas; // pressed in the list once it has the focus; null: a click on the row
    int fila;           // the row picked
};

class AltaConLista : public ::testing::TestWithParam<Eleccion> {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};

    // The window opened from its menu and insurer 40 typed: its three open internments are listed and
    // the list takes the focus.
    q::frmCierraInternacion* abre()
    {
        s.principal->accion(QStringLiteral("mnuAutoriza(4)"))->trigger();
        auto* w = ventanaActiva<q::frmCierraInternacion>(s.principal->mdiArea);
        EXPECT_NE(w, nullptr);
        if (!w || !llegaFocoA(w->CboOS))
            return nullptr;
        pantalla::asienta(200);
        pantalla::teclas(QStringLiteral("4 0 Return"));
        EXPECT_TRUE(llegaFocoA(w->ltwAutPenRes)) << (foco() ? foco()->objectName().toStdString() : "none");
        EXPECT_EQ(w->ltwAutPenRes->topLevelItemCount(), 3);
        return testing::Test::HasFailure() ? nullptr : w;
    }

    // The internment's stored admission and discharge dates.
    QString fechas(const QString& orden)
    {
        return s.base
            .valor(QStringLiteral("bdOS40"),
                   QStringLiteral("SELECT COALESCE(Fecha_Desde, '-') || '|' || COALESCE(Fecha_Hasta, '-') FROM Consumo "
                                  "WHERE Nro_Orden = %1 AND Clase = 1")
                       .arg(orden))
            .toString();
    }
};

// However the row is picked, the keyboard ends in Fec.Egreso with its text selected: a date typed at
// once replaces the proposed discharge, and no arrow carries the focus on to Fec.Ingreso or back to
// the combo on the way.
const Eleccion kElecciones[] = {
    {"Clic", nullptr, 1}, {"Abajo", "Down", 1},  {"Arriba", "Up", 0},   {"Inicio", "Home", 0},
    {"Fin", "End", 2},    {"RePag", "Prior", 0}, {"AvPag", "Next", 2}, {"Espacio", "space", 0},
};

class AltaPorTeclado : public AltaConLista {};

TEST_P(AltaPorTeclado, TheDateTypedRightAfterThePickIsTheDischargeImprimirStores)
{
    const Eleccion& c = GetParam();
    auto* w = abre();
    ASSERT_NE(w, nullptr);
    q::ListView* lista = w->ltwAutPenRes;
    pantalla::asienta(200);
    QTreeWidgetItem* fila = lista->topLevelItem(c.fila);
    const QString orden = fila->text(0);
    const QString antes = fechas(orden);
    ASSERT_TRUE(antes.endsWith(QStringLiteral("|-"))) << antes.toStdString();

    // The date and "Imprimir" follow the pick with no pause: they go where the pick left the keyboard.
    const QString resto = QStringLiteral("1 6 0 5 2 0 2 4 alt+i");
    if (c.teclas) {
        pantalla::teclasSinEsperar(QString::fromLatin1(c.teclas) + u' ' + resto);
    } else {
        pantalla::clic(lista->viewport(), lista->visualItemRect(fila).center());
        pantalla::teclasSinEsperar(resto);
    }
    EXPECT_TRUE(pantalla::espera([] { return vistaPrevia() != nullptr; }))
        << "focus: " << (foco() ? foco()->objectName().toStdString() : "none")
        << ", discharge box: " << w->txtCampos[1]->text().toStdString();
    pantalla::asienta(200);
    EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
    // The admission day as it was (the close writes the box's date, without the hour).
    const QString ingreso = antes.section(u'|', 0, 0).left(10);
    EXPECT_EQ(fechas(orden).section(u'|', 0, 0).left(10), ingreso);
    EXPECT_TRUE(fechas(orden).section(u'|', 1, 1).startsWith(QStringLiteral("2024-05-16")))
        << fechas(orden).toStdString();
    // The list read again without it.
    EXPECT_EQ(lista->topLevelItemCount(), 2);
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        EXPECT_NE(lista->topLevelItem(i)->text(0), orden);
    if (auto* vista = vistaPrevia())
        vista->close();
}

INSTANTIATE_TEST_SUITE_P(Teclas, AltaPorTeclado, ::testing::ValuesIn(kElecciones),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The list read again for the insurer typed again, after a row was picked: no row is picked in it,
// and the first key picks and loads the row it names (Up on the first row picks the first row).
const Eleccion kReleida[] = {
    {"Fin", "End", 2},
    {"AvPag", "Next", 2},
    {"Arriba", "Up", 0},
};

class ListaReleida : public AltaConLista {};

TEST_P(ListaReleida, TheFirstKeyGoesWhereItSays)
{
    const Eleccion& c = GetParam();
    auto* w = abre();
    ASSERT_NE(w, nullptr);
    q::ListView* lista = w->ltwAutPenRes;
    pantalla::teclas(QStringLiteral("Down"));
    ASSERT_TRUE(pantalla::espera([&] { return !w->lblInter[1]->text().trimmed().isEmpty(); }));

    // Back to the combo, its list dropped down and put away, and 40 typed again.
    pantalla::clic(w->CboOS);
    ASSERT_TRUE(pantalla::espera([&] { return w->CboOS->view()->isVisible(); }));
    pantalla::teclas(QStringLiteral("Escape"));
    ASSERT_TRUE(llegaFocoA(w->CboOS));
    pantalla::teclas(QStringLiteral("4 0 Return"));
    ASSERT_TRUE(llegaFocoA(lista)) << (foco() ? foco()->objectName().toStdString() : "none");
    ASSERT_TRUE(pantalla::espera([&] { return w->lblInter[1]->text().trimmed().isEmpty(); }));
    ASSERT_EQ(lista->topLevelItemCount(), 3);
    ASSERT_TRUE(lista->selectedItems().isEmpty());

    pantalla::teclas(QString::fromLatin1(c.teclas));
    QTreeWidgetItem* fila = lista->topLevelItem(c.fila);
    const QString orden = fila->text(0);
    EXPECT_TRUE(pantalla::espera([&] { return w->lblInter[1]->text().trimmed() == orden; }))
        << "loaded: " << w->lblInter[1]->text().toStdString() << ", meant: " << orden.toStdString();
    EXPECT_TRUE(fila->isSelected());
    EXPECT_TRUE(w->cmdControl[0]->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Teclas, ListaReleida, ::testing::ValuesIn(kReleida),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
