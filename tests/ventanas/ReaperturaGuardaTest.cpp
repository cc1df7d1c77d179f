// Rejected internments reopened from the toolbar's "Intern.Resueltas" list and stored again with
// "Autoriza" without a change: the window shows what each order holds (nothing of its own for what
// the order lacks), and the order's rows keep everything but their state, which all its lines take.
#include "Operador.h"

#include "app/Programa.h"
#include "followup/frmAutPendRes.h"
#include "internment/frmAutInt.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;

QTreeWidgetItem* filaDe(q::ListView* l, int nro)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(0) == QString::number(nro))
            return l->topLevelItem(i);
    return nullptr;
}

// Opens the resolved internments of insurer 40, ticks `ordenes` (the first row of each) and has
// "Buscar" hand them to the internment window; each window, once loaded, is read by `lee`, stored
// ("Autoriza", "Sí") and closed. The orders whose window was read, in the order they came.
std::vector<int> reabreYGraba(SesionEnPantalla& s, const std::vector<int>& ordenes,
                              const std::function<void(q::frmAutInt*)>& lee)
{
    q::frmAutPendRes* lista = nullptr;
    // The first click of a session may only be taken as the window's activation: click again.
    for (int intento = 0; intento < 3 && !lista; ++intento) {
        pantalla::clic(
            s.principal->Toolbar1->widgetForAction(s.principal->boton(QStringLiteral("Autorizados"))));
        lista = ventanaActiva<q::frmAutPendRes>(s.principal->mdiArea, 1500);
    }
    if (!lista || !eligeEnCombo(lista->CboOS, kOSLocal))
        return {};
    pantalla::clic(lista->cmdControl[2]);
    if (!pantalla::espera([&] {
            for (int nro : ordenes)
                if (!filaDe(lista->lista, nro))
                    return false;
            return true;
        }))
        return {};
    for (int nro : ordenes) {
        QTreeWidgetItem* fila = filaDe(lista->lista, nro);
        const int x0 = lista->lista->header()->sectionViewportPosition(0);
        const int ancho = lista->lista->header()->sectionSize(0);
        pantalla::clic(lista->lista->viewport(),
                       QPoint(x0 + ancho - 8, lista->lista->visualItemRect(fila).center().y()));
        pantalla::teclas(QStringLiteral("space"));
        if (!pantalla::espera([&] { return lista->lista->isChecked(filaDe(lista->lista, nro)); }))
            return {};
    }

    std::vector<int> atendidas;
    bool ocupado = false;
    QTimer guion;
    QObject::connect(&guion, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            d->done(QDialog::Rejected);
            return;
        }
        auto* w = s.principal->findChild<q::frmAutInt*>();
        if (ocupado || !w || !w->isVisible() || !w->ModificaSn || !w->lblMensaje->isVisible() ||
            std::find(atendidas.begin(), atendidas.end(), w->NroOrden) != atendidas.end())
            return;
        ocupado = true;
        atendidas.push_back(w->NroOrden);
        lee(w);
        s.desk.answer(desktop::vbYes);
        pantalla::clic(w->cmdAutoriza);
        EXPECT_TRUE(pantalla::espera([w] { return !w->ModificaSn; }))
            << s.desk.texts().join(u'|').toStdString();
        pantalla::clic(w->cmdSalir[0]);
        if (!pantalla::espera([w] { return !w->isVisible(); }, 2000))
            w->parentWidget()->close();
        ocupado = false;
    });
    guion.start(50);
    s.desk.clear();
    pantalla::clic(lista->cmdControl[2]);
    EXPECT_TRUE(pantalla::espera([&] { return atendidas.size() == ordenes.size() && !ocupado; }, 30000))
        << s.desk.texts().join(u'|').toStdString();
    guion.stop();
    pantalla::asienta();
    return atendidas;
}

QString filas(SesionEnPantalla& s, int nro, const char* columnas)
{
    return s.base
        .valor(QStringLiteral("bdOS40"),
               QStringLiteral(
                   "SELECT group_concat(f, ';') FROM (SELECT %1 AS f FROM Consumo WHERE Nro_Orden = %2 "
                   "ORDER BY Consumo_ID)")
                   .arg(QLatin1String(columnas))
                   .arg(nro))
        .toString();
}

} // namespace

// 712 was stored with an admission time, no urgency option and both physicians; 714 as
// "Programada"; 901 with neither physicians, nor admission date, nor option.
TEST(ReaperturaGuarda, AReopenedInternmentShowsWhatItHoldsAndStoresItUnchanged)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    s.base.ejecutar(QStringLiteral("bdOS40"),
                    QStringLiteral("UPDATE Consumo SET estado = 18 WHERE Nro_Orden IN (712, 714)"));
    s.base.ejecutar(QStringLiteral("bdOS40"),
                    QStringLiteral("UPDATE Consumo SET TipoConsumo = 1 WHERE Nro_Orden = 714"));
    constexpr const char* kGuardado =
        "IFNULL(Cod_MedEfec, '-') || '/' || IFNULL(Cod_MedPres, '-') || '/' || IFNULL(TipoConsumo, '-') || "
        "'/' || "
        "IFNULL(Fecha_Desde, '-') || '/' || IFNULL(Nro_Documento, '-') || '/' || IFNULL(Observa, '-')";
    struct Caso {
        int nro;
        const char* muestra;  // physicians, admission date and the option checked, as the window shows them
        const char* guardado; // what the order's first row holds after the store (the row as it was; 901
                              // has no admission date, which the store fills with the day's)
    };
    const Caso casos[] = {
        {712, "1001|1002|05/05/2024|ninguna", nullptr},
        {714, "1001|1002|04/05/2024|Programada", nullptr},
        {901, "|||ninguna", "-/-/-/2024-05-15 00:00:00/20123456/SOLICITA ESTUDIOS"},
    };
    std::map<int, QString> antes;
    for (const Caso& c : casos)
        antes[c.nro] = filas(s, c.nro, kGuardado).section(u';', 0, 0);
    std::map<int, QString> mostrado;
    const auto atendidas = reabreYGraba(s, {712, 714, 901}, [&](q::frmAutInt* w) {
        const QString opcion = w->OptUrg[1]->isChecked()   ? QStringLiteral("Programada")
                               : w->OptUrg[2]->isChecked() ? QStringLiteral("Urgencia")
                                                           : QStringLiteral("ninguna");
        mostrado[w->NroOrden] =
            QStringList{w->txtCampos[0]->text(), w->txtCampos[1]->text(), w->txtCampos[8]->text(), opcion}
                .join(u'|');
    });
    ASSERT_EQ(atendidas.size(), 3u) << s.desk.texts().join(u'|').toStdString();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nro);
        EXPECT_EQ(mostrado[c.nro].toStdString(), c.muestra);
        EXPECT_EQ(filas(s, c.nro, "estado").section(u';', 0, 0).toStdString(), "9");
        EXPECT_EQ(filas(s, c.nro, kGuardado).section(u';', 0, 0).toStdString(),
                  c.guardado ? c.guardado : antes[c.nro].toStdString());
    }
}

// 901 has two lines; the window shows the first. Stored again, both lines are pending audit and the
// second keeps its own practice and quantity.
TEST(ReaperturaGuarda, AllLinesOfAReopenedOrderTakeTheStoredState)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    const auto atendidas = reabreYGraba(s, {901}, [](q::frmAutInt*) {});
    ASSERT_EQ(atendidas, std::vector<int>{901}) << s.desk.texts().join(u'|').toStdString();
    EXPECT_EQ(filas(s, 901, "estado").toStdString(), "9;9");
    EXPECT_EQ(filas(s, 901, "Cod_Practica || '/' || Cantidad").section(u';', 1).toStdString(), "34.02.01/2");
    // Nothing of another order moved.
    EXPECT_EQ(filas(s, 902, "estado").toStdString(), "9");
    EXPECT_EQ(filas(s, 712, "estado").toStdString(), "18");
}
