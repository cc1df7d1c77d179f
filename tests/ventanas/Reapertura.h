#pragma once
// Rejected internments reopened from the toolbar's "Intern.Resueltas" list, as the operator does it:
// the list of insurer 40, the orders ticked, "Buscar", and each reopened window stored and closed.
#include "Operador.h"

#include "followup/frmAutPendRes.h"
#include "internment/frmAutInt.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace testsupport::reapertura {

using namespace testsupport::operador;

inline constexpr int kOSLocal = 40;

inline QTreeWidgetItem* filaDe(q::ListView* l, int nro)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(0) == QString::number(nro))
            return l->topLevelItem(i);
    return nullptr;
}

// What a run of reopened orders left: the orders whose window was read, in the order they came, and
// the titles of the dialogs a look-up offered on the way (rejected).
struct Reabiertas {
    std::vector<int> ordenes;
    QStringList dialogos;
};

// Opens the resolved internments of insurer 40, ticks `ordenes` (the first row of each) and has
// "Buscar" hand them to the internment window, waiting on each: each window, once loaded, is read by
// `lee`, stored ("Autoriza", "Sí") and closed ("Salir") from inside that wait.
inline Reabiertas reabreYGraba(SesionEnPantalla& s, const std::vector<int>& ordenes,
                               const std::function<void(q::frmAutInt*)>& lee)
{
    q::frmAutPendRes* lista = nullptr;
    clicQueAbre(s.principal->Toolbar1->widgetForAction(s.principal->boton(QStringLiteral("Autorizados"))),
                QPoint(-1, -1), [&] {
                    return (lista = ventanaActiva<q::frmAutPendRes>(s.principal->mdiArea, 0)) != nullptr;
                });
    EXPECT_NE(lista, nullptr);
    if (!lista || !eligeEnCombo(lista->CboOS, kOSLocal))
        return {};
    EXPECT_EQ(lista->ClaseConsumo, 1);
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

    Reabiertas r;
    std::vector<int>& atendidas = r.ordenes;
    bool ocupado = false;
    QTimer guion;
    QObject::connect(&guion, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            r.dialogos << d->windowTitle();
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
        if (!pantalla::espera([w] { return !w->isVisible(); }))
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
    return r;
}

} // namespace testsupport::reapertura
