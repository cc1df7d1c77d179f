// Rejected internments reopened from the toolbar's "Intern.Resueltas" list, two in a row: each opens
// on the list's insurer with its own order loaded, and storing it writes to that insurer's database
// only, whatever the look-ups of the previous one left behind.
#include "Reapertura.h"

#include "app/Programa.h"
#include "binding/Controles.h"

#include <map>

namespace {

using namespace testsupport;
using namespace testsupport::reapertura;

const QStringList kCatalogos = {"bdOS0", "bdOS3", "bdOS6", "bdOS13", "bdOS20", "bdOS23", "bdOS33", "bdOS40"};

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

    // The toolbar's "Intern.Resueltas", insurer 40, "Buscar": the resolved internments, both ticked;
    // "Buscar" hands them to the internment window one after the other; each, once loaded, is read back.
    std::vector<Abierta> abiertas;
    const Reabiertas r = reabreYGraba(s, {712, 714}, [&](q::frmAutInt* w) {
        abiertas.push_back({w->NroOrden, w->CboOS->currentIndex() < 0 ? -1 : w->CboOS->currentData().toInt(),
                            w->txtCampos[2]->text(), w->txtCampos[16]->text(), q::tagDe(w)});
    });
    // A look-up that offered several rows of the order's codes: none should.
    EXPECT_EQ(r.dialogos.join(u'|').toStdString(), "");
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
    clicQueAbre(botonBarra("Autorizados"), QPoint(-1, -1), [&] {
        return (lista = ventanaActiva<q::frmAutPendRes>(s.principal->mdiArea, 0)) != nullptr;
    });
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
