// "Alta de Internaciones" as an operator meets it on a real screen: the days of the internment
// shown beside the dates are counted from dates the window accepted; an internment picked with the
// keys is the one "Imprimir" closes.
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

struct PorTeclado {
    const char* nombre;
    const char* teclas; // pressed in the list once it has the focus
    int fila;           // the row picked
    bool enter;         // Enter then moves on, to the admission date
};

const PorTeclado kPorTeclado[] = {
    {"Espacio", "space", 0, false},
    {"Abajo", "Down", 1, false},
    {"Fin", "End", 2, false},
    {"Vuelta", "Down Down Up", 1, false},
    {"EspacioEnter", "space Return", 0, true},
};

class AltaConLista : public ::testing::TestWithParam<PorTeclado> {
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
};

class AltaPorTeclado : public AltaConLista {};

TEST_P(AltaPorTeclado, AnInternmentPickedWithTheKeysIsTheOneImprimirCloses)
{
    const PorTeclado& c = GetParam();
    auto* w = abre();
    ASSERT_NE(w, nullptr);
    q::ListView* lista = w->ltwAutPenRes;
    pantalla::asienta(200);

    pantalla::teclas(QString::fromLatin1(c.teclas));
    QTreeWidgetItem* fila = lista->topLevelItem(c.fila);
    const QString orden = fila->text(0);
    EXPECT_TRUE(pantalla::espera([&] { return w->lblInter[1]->text().trimmed() == orden; }))
        << "loaded: " << w->lblInter[1]->text().toStdString() << ", highlighted: " << orden.toStdString();
    EXPECT_TRUE(fila->isSelected());
    EXPECT_FALSE(w->lblInter[0]->text().isEmpty());
    EXPECT_EQ(w->txtCampos[1]->text(), BaseDemo::fechaServidor().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(w->cmdControl[0]->isEnabled());
    QWidget* siguiente = c.enter ? static_cast<QWidget*>(w->txtCampos[0]) : lista;
    EXPECT_TRUE(llegaFocoA(siguiente)) << (foco() ? foco()->objectName().toStdString() : "none");

    // "Imprimir" by its key closes that internment: its voucher, and the list read again without it.
    pantalla::teclas(QStringLiteral("alt+i"));
    EXPECT_TRUE(pantalla::espera([] { return vistaPrevia() != nullptr; }));
    pantalla::asienta(200);
    EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
    EXPECT_EQ(lista->topLevelItemCount(), 2);
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        EXPECT_NE(lista->topLevelItem(i)->text(0), orden);
    if (auto* vista = vistaPrevia())
        vista->close();
}

INSTANTIATE_TEST_SUITE_P(Teclas, AltaPorTeclado, ::testing::ValuesIn(kPorTeclado),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The list read again for the insurer typed again, after a row was picked: no row is picked in it,
// and the first key picks and loads the row it names (Up on the first row picks the first row).
const PorTeclado kReleida[] = {
    {"Fin", "End", 2, false},
    {"AvPag", "Next", 2, false},
    {"Arriba", "Up", 0, false},
};

class ListaReleida : public AltaConLista {};

TEST_P(ListaReleida, TheFirstKeyGoesWhereItSays)
{
    const PorTeclado& c = GetParam();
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
