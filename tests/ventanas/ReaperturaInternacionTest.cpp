// Rejected internments reopened from the toolbar's "Intern.Resueltas" list, two in a row: each opens
// on the list's insurer with its own order loaded, and storing it writes to that insurer's database
// only, whatever the look-ups of the previous one left behind.
#include "Operador.h"

#include "app/Programa.h"
#include "binding/Controles.h"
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
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;
const QStringList kCatalogos = {"bdOS0", "bdOS3", "bdOS6", "bdOS13", "bdOS20", "bdOS23", "bdOS33", "bdOS40"};

QTreeWidgetItem* filaDe(q::ListView* l, int nro)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(0) == QString::number(nro))
            return l->topLevelItem(i);
    return nullptr;
}

// What a reopened window showed when it had loaded.
struct Abierta {
    int nroOrden = 0;
    int obraSocial = -1;
    QString caja2;
    QString caja16;
    QString tag;
};

} // namespace

TEST(ReaperturaInternacion, TwoOrdersReopenedInARowOpenOnTheListsInsurerAndStoreThereOnly)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    // Two rejected internments of insurer 40, placed in TERAPIA INTENSIVA: code 3, also an insurer's.
    s.base.ejecutar(QStringLiteral("bdOS40"),
                    QStringLiteral("UPDATE Consumo SET estado = 18, Piso = 3 WHERE Nro_Orden IN (712, 714)"));
    const auto foto = [&] {
        std::map<QString, QString> r;
        for (const QString& c : kCatalogos)
            r[c] =
                s.base
                    .valor(
                        c,
                        QStringLiteral(
                            "SELECT group_concat(f, '|') FROM (SELECT Consumo_ID || ':' || "
                            "IFNULL(Nro_Orden, '') || ':' || IFNULL(estado, '') || ':' || IFNULL(Clase, '') "
                            "|| ':' || IFNULL(Nro_Documento, '') || ':' || IFNULL(Diagno, '') || ':' || "
                            "IFNULL(Piso, '') AS f FROM Consumo WHERE NOT (Nro_Orden IN (712, 714) AND "
                            "Clase = 1) ORDER BY Consumo_ID)"))
                    .toString();
        return r;
    };
    const auto antes = foto();
    const auto idDe = [&](int nro) {
        return s.base
            .valor(QStringLiteral("bdOS40"),
                   QStringLiteral("SELECT MIN(Consumo_ID) FROM Consumo WHERE Nro_Orden = %1").arg(nro))
            .toInt();
    };

    // The toolbar's "Intern.Resueltas", insurer 40, "Buscar": the resolved internments.
    // The first click of a session may only be taken as the window's activation: click again.
    q::frmAutPendRes* lista = nullptr;
    for (int intento = 0; intento < 3 && !lista; ++intento) {
        pantalla::clic(
            s.principal->Toolbar1->widgetForAction(s.principal->boton(QStringLiteral("Autorizados"))));
        lista = ventanaActiva<q::frmAutPendRes>(s.principal->mdiArea, 1500);
    }
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->ClaseConsumo, 1);
    ASSERT_TRUE(eligeEnCombo(lista->CboOS, kOSLocal));
    pantalla::clic(lista->cmdControl[2]);
    ASSERT_TRUE(pantalla::espera([&] { return filaDe(lista->lista, 712) && filaDe(lista->lista, 714); }))
        << s.desk.texts().join(u'|').toStdString();

    // Both ticked: a click on the order number, then Space.
    for (int nro : {712, 714}) {
        QTreeWidgetItem* fila = filaDe(lista->lista, nro);
        const int x0 = lista->lista->header()->sectionViewportPosition(0);
        const int ancho = lista->lista->header()->sectionSize(0);
        ASSERT_GT(ancho, 30);
        pantalla::clic(lista->lista->viewport(),
                       QPoint(x0 + ancho - 8, lista->lista->visualItemRect(fila).center().y()));
        pantalla::teclas(QStringLiteral("space"));
        ASSERT_TRUE(pantalla::espera([&] { return lista->lista->isChecked(filaDe(lista->lista, nro)); }))
            << nro;
    }

    // "Buscar" hands them to the internment window one after the other, waiting on each: each, once
    // loaded, is read back, stored ("Autoriza", "Sí") and closed ("Salir") from inside that wait.
    std::vector<Abierta> abiertas;
    QStringList dialogos;    // a look-up that offered several rows of the order's codes: none should
    std::set<int> atendidas; // the orders whose window was read back
    bool ocupado = false;
    QTimer guion;
    QObject::connect(&guion, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogos << d->windowTitle();
            d->done(QDialog::Rejected);
            return;
        }
        auto* w = s.principal->findChild<q::frmAutInt*>();
        if (ocupado || !w || !w->isVisible() || !w->ModificaSn || !w->lblMensaje->isVisible() ||
            atendidas.count(w->NroOrden))
            return;
        ocupado = true;
        atendidas.insert(w->NroOrden);
        abiertas.push_back({w->NroOrden, w->CboOS->currentIndex() < 0 ? -1 : w->CboOS->currentData().toInt(),
                            w->txtCampos[2]->text(), w->txtCampos[16]->text(), q::tagDe(w)});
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
    EXPECT_TRUE(pantalla::espera([&] { return abiertas.size() == 2 && !filaDe(lista->lista, 714); }, 30000));
    guion.stop();

    EXPECT_EQ(dialogos.join(u'|').toStdString(), "");
    ASSERT_EQ(abiertas.size(), 2u) << s.desk.texts().join(u'|').toStdString();
    std::vector<int> ordenes;
    for (const Abierta& a : abiertas) {
        SCOPED_TRACE(a.nroOrden);
        ordenes.push_back(a.nroOrden);
        EXPECT_EQ(a.obraSocial, kOSLocal);
        EXPECT_EQ(a.caja2.toStdString(), std::to_string(kOSLocal));
        EXPECT_EQ(a.caja16.toStdString(), std::to_string(a.nroOrden));
        EXPECT_EQ(a.tag.toStdString(), "Consumo;" + std::to_string(idDe(a.nroOrden)));
    }
    std::sort(ordenes.begin(), ordenes.end());
    EXPECT_EQ(ordenes, (std::vector<int>{712, 714}));

    // Stored again pending audit in insurer 40's database, and nothing else written anywhere.
    EXPECT_EQ(s.base
                  .valor(QStringLiteral("bdOS40"),
                         QStringLiteral(
                             "SELECT group_concat(Nro_Orden || '/' || estado, ';') FROM (SELECT "
                             "Nro_Orden, estado FROM Consumo WHERE Nro_Orden IN (712, 714) AND Clase = 1 "
                             "ORDER BY Nro_Orden)"))
                  .toString()
                  .toStdString(),
              "712/9;714/9");
    const auto despues = foto();
    for (const QString& c : kCatalogos)
        EXPECT_EQ(despues.at(c).toStdString(), antes.at(c).toStdString()) << c.toStdString();
}

// With a reopened internment still open (the list waits for it), one click on "Altas Internac."
// closes both and opens the discharge window.
TEST(ReaperturaInternacion, OneClickOnAnotherToolbarButtonClosesTheReopenedOrderAndOpensItsWindow)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    s.base.ejecutar(QStringLiteral("bdOS40"),
                    QStringLiteral("UPDATE Consumo SET estado = 18 WHERE Nro_Orden = 712"));
    const auto botonBarra = [&](const char* clave) {
        return s.principal->Toolbar1->widgetForAction(s.principal->boton(QString::fromLatin1(clave)));
    };
    q::frmAutPendRes* lista = nullptr;
    for (int intento = 0; intento < 3 && !lista; ++intento) {
        pantalla::clic(botonBarra("Autorizados"));
        lista = ventanaActiva<q::frmAutPendRes>(s.principal->mdiArea, 1500);
    }
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(eligeEnCombo(lista->CboOS, kOSLocal));
    pantalla::clic(lista->cmdControl[2]);
    ASSERT_TRUE(pantalla::espera([&] { return filaDe(lista->lista, 712); }));
    lista->lista->setChecked(filaDe(lista->lista, 712), true);

    // From inside the list's wait for the reopened order: one click on "Altas Internac.", and "Sí"
    // to dropping the reopened request.
    QWidget* abierta = nullptr;
    bool hecho = false;
    QTimer guion;
    QObject::connect(&guion, &QTimer::timeout, [&] {
        auto* w = s.principal->findChild<q::frmAutInt*>();
        if (hecho || !w || !w->isVisible() || !w->ModificaSn || !w->lblMensaje->isVisible())
            return;
        hecho = true;
        pantalla::asienta(300);
        s.desk.answer(desktop::vbYes);
        pantalla::clic(botonBarra("AltasInt"));
        pantalla::asienta(300);
        QMdiSubWindow* sub = s.principal->mdiArea->activeSubWindow();
        abierta = sub && sub->isVisible() ? sub->widget() : nullptr;
    });
    guion.start(50);
    s.desk.clear();
    pantalla::clic(lista->cmdControl[2]);
    ASSERT_TRUE(pantalla::espera([&] { return hecho; }, 20000));
    guion.stop();
    ASSERT_TRUE(pantalla::espera([&] { return !lista->isVisible(); }));
    ASSERT_NE(abierta, nullptr) << s.desk.texts().join(u'|').toStdString();
    EXPECT_EQ(abierta->objectName(), QStringLiteral("frmCierraInternacion"));
    pantalla::asienta(300);
    EXPECT_EQ(s.principal->ventanasAbiertas(), QList<QWidget*>{abierta});
    EXPECT_EQ(s.desk.texts(),
              QStringList{QStringLiteral("El pedido en curso no fue enviado y se perderá.\n¿Lo descarta?")});
}
