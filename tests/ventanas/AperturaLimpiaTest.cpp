// Kept windows opened again from the menu: each opening starts from what its load gives, nothing of
// the order, insurer or sort the previous opening left.
#include "Operador.h"

#include "app/Programa.h"
#include "followup/rfrmCargado.h"
#include "internment/frmAutInt.h"
#include "orders/frmReimpOrd.h"
#include "support/Pantalla.h"

#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;

class AperturaLimpia : public ::testing::Test {
protected:
    ~AperturaLimpia() override { s.principal->prdCierraForms(); }

    template <class T> T* abre(const char* entrada)
    {
        s.principal->accion(QString::fromLatin1(entrada))->trigger();
        T* w = ventanaActiva<T>(s.principal->mdiArea);
        pantalla::asienta();
        return w;
    }
    void sale(QPushButton* salir)
    {
        pantalla::clic(salir);
        ASSERT_TRUE(pantalla::espera([&] { return s.principal->ventanasAbiertas().isEmpty(); }));
    }

    SesionEnPantalla s{1001, q::preparaPrograma};
};

TEST_F(AperturaLimpia, ReprintOpensWithoutTheLastOrderAndReadsNothingBeforeAnInsurerIsChosen)
{
    auto* w = abre<q::frmReimpOrd>("mnuReImp(2)");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    escribeEn(w->txtOrden, QStringLiteral("701"));
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([w] { return w->lblOrden->text() == QLatin1String("QUIROGA ELENA"); }));
    ASSERT_FALSE(w->PicObSoc->pixmap().isNull());
    ASSERT_NO_FATAL_FAILURE(sale(w->cmdSalir[0]));

    ASSERT_EQ(abre<q::frmReimpOrd>("mnuReImp(2)"), w);
    EXPECT_EQ(w->CboOS->currentIndex(), -1);
    EXPECT_EQ(w->txtOrden->text(), QString());
    EXPECT_EQ(w->lblOrden->text(), QString());
    EXPECT_TRUE(w->PicObSoc->pixmap().isNull());
    EXPECT_EQ(w->clase(), 0);
    EXPECT_EQ(w->estadoOrden(), 0);

    // Without an insurer a typed number is neither looked up nor printed: the insurer is asked for.
    const struct {
        const char* orden;
        std::function<void()> accion;
    } ordenes[] = {{"Enter", [] { pantalla::teclas(QStringLiteral("Return")); }},
                   {"&Imprime", [w] { pantalla::clic(w->cmdAutoriza); }}};
    for (const auto& o : ordenes) {
        SCOPED_TRACE(o.orden);
        s.desk.clear();
        escribeEn(w->txtOrden, QStringLiteral("701"));
        o.accion();
        ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }));
        EXPECT_EQ(s.desk.texts(), QStringList{QStringLiteral("Seleccione Obra Social")});
        EXPECT_TRUE(llegaFocoA(w->CboOS));
        EXPECT_EQ(w->lblOrden->text(), QString());
        EXPECT_EQ(vistaPrevia(), nullptr);
    }
}

// What the internment window shows in its boxes and labels, by name.
QStringList textosDe(const q::frmAutInt* w)
{
    QStringList r;
    for (const QLineEdit* t : w->findChildren<QLineEdit*>())
        if (t->isVisibleTo(w))
            r << t->objectName() + u'=' + t->text();
    for (const QLabel* l : w->findChildren<QLabel*>())
        if (!l->objectName().isEmpty() && l->isVisibleTo(w))
            r << l->objectName() + u'=' + l->text();
    r.sort();
    return r;
}

// The internment window opened again after a request was let go shows what its first opening showed
// (the practice its load proposes included), nothing of that request.
TEST_F(AperturaLimpia, TheInternmentWindowOpensAgainAsItFirstOpened)
{
    auto* w = qobject_cast<q::frmAutInt*>(abreSola(s, "frmAutInt"));
    ASSERT_NE(w, nullptr);
    const QStringList primera = textosDe(w);
    const int practica = 4;
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    escribeEn(w->txtCampos[3], QStringLiteral("28100005"));
    escribeEn(w->txtCampos[13], QStringLiteral("OBSERVACION DEL PEDIDO ANTERIOR"));
    w->txtCampos[practica]->setText(QStringLiteral("42.01.01"));
    s.desk.answer(desktop::vbYes); // the request is let go
    ASSERT_NO_FATAL_FAILURE(sale(w->cmdSalir[0]));

    auto* otra = qobject_cast<q::frmAutInt*>(abreSola(s, "frmAutInt"));
    ASSERT_EQ(otra, w);
    EXPECT_EQ(w->CboOS->currentIndex(), -1);
    const QStringList ahora = textosDe(w);
    QStringList distintos;
    for (const QString& t : ahora)
        if (!primera.contains(t))
            distintos << t;
    EXPECT_TRUE(distintos.isEmpty()) << distintos.join(u'|').toStdString();
    EXPECT_EQ(ahora.size(), primera.size());
}

// The grid's sort direction belongs to one opening: the first heading click of each sorts descending.
TEST_F(AperturaLimpia, EnteredOrdersSortDescendingAtTheFirstHeadingClickOfEachOpening)
{
    for (int apertura = 1; apertura <= 2; ++apertura) {
        SCOPED_TRACE(apertura);
        auto* w = abre<q::rfrmCargado>("mnuConsultas(7)");
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
        pantalla::clic(w->cmdControl[2]); // "&Buscar"
        ASSERT_TRUE(
            pantalla::espera([w] { return w->DataGrid->model() && w->DataGrid->model()->rowCount() > 2; }));
        QAbstractItemModel* m = w->DataGrid->model();
        const auto orden = [m](int fila) { return m->index(fila, 0).data().toInt(); };
        const int ultima = m->rowCount() - 1;
        ASSERT_LT(orden(0), orden(ultima)); // as read: by order number

        QHeaderView* cabecera = w->DataGrid->horizontalHeader();
        pantalla::clic(cabecera->viewport(),
                       QPoint(cabecera->sectionViewportPosition(0) + cabecera->sectionSize(0) / 2,
                              cabecera->height() / 2));
        EXPECT_TRUE(pantalla::espera([&] { return orden(0) > orden(ultima); }))
            << orden(0) << " .. " << orden(ultima);
        ASSERT_NO_FATAL_FAILURE(sale(w->cmdControl[1]));
    }
}

} // namespace
