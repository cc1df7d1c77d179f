// The closing of open internments as the operator meets it on the demo database: the operator's
// open internments of an insurer, the pick, the close with its billing voucher, and the refusals
// that leave an internment open.
#include "Ventana.h"

#include "internment/frmCierraInternacion.h"
#include "platform/report/VistaPrevia.h"
#include "support/Pdf.h"
#include "support/PeerFalso.h"
#include "ui/ListView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using testsupport::BaseDemo;
using testsupport::VentanaInternacion;

namespace {

// The demo operator's open internments on every insurer with follow-up demo rows: 702 (admitted
// today), 704 (pending in audit) and 714 (admitted on 04/05).
class CierreInternacion : public ::testing::Test {
protected:
    // The harness each test gets fresh: its desk collects the messages shown, its base reaches the
    // demo databases and its principal is the main window.
    VentanaInternacion v;
    // Stays null until SetUp finds the closing window; the helpers below dereference it, so they
    // only work once SetUp's assertion has passed.
    q::frmCierraInternacion* w = nullptr;

    // Opens the window as the toolbar's "AltasInt" button would, then takes the first open window;
    // if that is missing or of another class the cast gives null and the assertion ends the test.
    void SetUp() override
    {
        v.principal->Toolbar1_ButtonClick(QStringLiteral("AltasInt"));
        w = qobject_cast<q::frmCierraInternacion*>(v.principal->ventanasAbiertas().value(0));
        ASSERT_NE(w, nullptr);
    }

    // Selects the item whose data is the insurer code and then runs the click handler by hand. A
    // code with no item makes findData return -1, which clears the selection.
    void elige(int codigo)
    {
        w->CboOS->setCurrentIndex(w->CboOS->findData(codigo));
        w->CboOS_Click();
    }

    // Column 0 of each top-level row in list order, so tests can compare against lists such as
    // 702, 704, 714.
    QStringList ordenes() const
    {
        QStringList r;
        for (int i = 0; i < w->ltwAutPenRes->topLevelItemCount(); ++i)
            r << w->ltwAutPenRes->topLevelItem(i)->text(0);
        return r;
    }

    // A failed ASSERT here returns only from this helper, so the calling test goes on with nothing
    // picked. The row index comes from the order's position in the column-0 list.
    void elige(const QString& orden)
    {
        const int fila = static_cast<int>(ordenes().indexOf(orden));
        ASSERT_GE(fila, 0) << orden.toStdString();
        w->ltwAutPenRes_ItemClick(fila);
    }

    // One pipe-joined string from insurer 40's Consumo row: admission, discharge, diagnosis,
    // process date, state, with a null date shown as '-'. For example "2024-05-04
    // 00:00:00|2024-05-14 00:00:00|NEUMONIA D'ORIGEN|2024-05-15 00:00:00|17".
    QString fila(int orden)
    {
        return v.base
            .valor(QStringLiteral("bdOS40"),
                   QStringLiteral("SELECT COALESCE(Fecha_Desde, '-') || '|' || COALESCE(Fecha_Hasta, '-') || '|' || "
                                  "Diagno || '|' || Fecha_proceso || '|' || estado FROM Consumo WHERE Nro_Orden = %1")
                       .arg(orden))
            .toString();
    }

    // The labels that describe the picked internment. With nothing picked this is four empty
    // strings, which is what QStringList(4) holds.
    QStringList textosInter() const
    {
        QStringList r;
        for (QLabel* l : w->lblInter)
            r << l->text();
        return r;
    }
};

} // namespace

// Today is 15/05/2024 here, as the stored process date shows. The day count is the difference plus
// one: 04/05 to 15/05 shows 12.
TEST_F(CierreInternacion, TheOpenInternmentIsClosedAndItsVoucherPrinted)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Alta de Internaciones"));
    EXPECT_FALSE(w->cmdControl[0]->isEnabled());
    EXPECT_EQ(w->ltwAutPenRes->topLevelItemCount(), 0);
    EXPECT_EQ(w->ltwAutPenRes->headerItem()->text(0), QStringLiteral("Nro_Orden"));

    elige(40);
    EXPECT_EQ(v.desk.texts(), QStringList());
    EXPECT_EQ(ordenes(), (QStringList{QStringLiteral("702"), QStringLiteral("704"), QStringLiteral("714")}));
    EXPECT_EQ(w->txtCampos[25]->text(), QStringLiteral("40"));

    // A pick proposes today's discharge.
    elige(QStringLiteral("714"));
    EXPECT_EQ(textosInter(), (QStringList{QStringLiteral("QUIROGA ELENA"), QStringLiteral("714"), QStringLiteral("54"),
                                          QStringLiteral("PLAN GENERAL")}));
    EXPECT_EQ(w->txtCampos[0]->text(), QStringLiteral("04/05/2024"));
    EXPECT_EQ(w->txtCampos[1]->text(), VentanaInternacion::hoy());
    EXPECT_EQ(w->txtCampos[3]->text(), QStringLiteral("NEUMONIA"));
    EXPECT_EQ(w->lbldias->text(), QStringLiteral("12"));
    EXPECT_TRUE(w->cmdControl[0]->isEnabled());

    // The operator changes the discharge and the diagnosis, which goes as typed, quote and all.
    w->txtCampos[1]->setText(QStringLiteral("14/05/2024"));
    // Running the discharge box's check by hand recounts the days: 04/05 to 14/05 is 10 days
    // apart, shown as 11.
    EXPECT_FALSE(w->txtCampos_Validate(1));
    EXPECT_EQ(w->lbldias->text(), QStringLiteral("11"));
    w->txtCampos[3]->setText(QStringLiteral("NEUMONIA D'ORIGEN"));
    w->cmdControl_Click(0);

    EXPECT_EQ(v.desk.texts(), QStringList());
    // The row keeps the typed discharge and the diagnosis with its quote intact, and today becomes
    // its process date.
    EXPECT_EQ(fila(714), QStringLiteral("2024-05-04 00:00:00|2024-05-14 00:00:00|NEUMONIA D'ORIGEN|"
                                        "2024-05-15 00:00:00|17"));
    ASSERT_NE(w->ultimaVista(), nullptr);
    const QString pdf = testsupport::carpetaSalida(QStringLiteral("cierre-internacion")) + QStringLiteral("/vale.pdf");
    // The voucher is read back as PDF text. OSLOCAL is the name of insurer 40, and the voucher
    // must not be marked as a reprint.
    ASSERT_TRUE(w->ultimaVista()->exportaPdf(pdf));
    const QString texto = testsupport::textoPdf(pdf);
    for (const char* parte : {"VALE PARA FACTURACIÓN NRO.:", "714", "OSLOCAL", "QUIROGA ELENA", "04/05/2024",
                              "14/05/2024", "NEUMONIA D'ORIGEN"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Reimpresion")));
    w->ultimaVista()->close();
    // Delivers pending deferred deletions now, so whatever the close scheduled for deletion is
    // gone before the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The list is read again without it, and nothing is left picked.
    EXPECT_EQ(ordenes(), (QStringList{QStringLiteral("702"), QStringLiteral("704")}));
    EXPECT_EQ(textosInter(), QStringList(4));
    EXPECT_EQ(w->txtCampos[1]->text(), QString());
    EXPECT_FALSE(w->cmdControl[0]->isEnabled());

    // A second click closes nothing: there is no internment picked any more, even once typing in
    // the discharge box enabled the button again.
    w->cmdControl_Click(0);
    w->txtCampos[1]->setText(QStringLiteral("15/05/2024"));
    EXPECT_TRUE(w->cmdControl[0]->isEnabled());
    w->cmdControl_Click(0);
    EXPECT_EQ(v.desk.texts(),
              (QStringList{QStringLiteral("Seleccione la Internación a cerrar"),
                           QStringLiteral("Seleccione la Internación a cerrar")}));
    EXPECT_EQ(w->ultimaVista(), nullptr);
    EXPECT_EQ(fila(714), QStringLiteral("2024-05-04 00:00:00|2024-05-14 00:00:00|NEUMONIA D'ORIGEN|"
                                        "2024-05-15 00:00:00|17"));
}

// Each case picks 714 again and types both dates. The bounds come from today (15/05/2024): a
// discharge at most one year later (15/05/2025) and an admission at most thirty years earlier
// (15/05/1994).
TEST_F(CierreInternacion, RefusedDatesLeaveTheInternmentOpen)
{
    elige(40);
    const QString antes = fila(714);
    const struct {
        const char* ingreso;
        const char* egreso;
        const char* mensaje;
    } casos[] = {
        {"04/05/2024", "31/02/2024", "NO es una fecha valida\nFecha de Egreso a la Institución"},
        {"04/05/2024", "16/05/2025", "Excede el valor Maximo permitido para este campo 15/05/2025\n"
                                     "Fecha de Egreso a la Institución"},
        {"04/05/1994", "15/05/2024", "Excede el valor Minimo permitido para este campo 15/05/1994\n"
                                     "Fecha de Ingreso a la Institución"},
        {"", "15/05/2024", "Ingrese la Fecha de Ingreso a la Institución"},
        {"04/05/2024", "03/05/2024", "La Fecha de Egreso no puede ser anterior a la Fecha de Ingreso"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.egreso);
        v.desk.clear();
        elige(QStringLiteral("714"));
        w->txtCampos[0]->setText(QString::fromLatin1(c.ingreso));
        w->txtCampos[1]->setText(QString::fromLatin1(c.egreso));
        w->cmdControl_Click(0);
        EXPECT_EQ(v.desk.texts(), QStringList{QString::fromUtf8(c.mensaje)});
        // A refused close leaves the stored row unchanged and opens no preview; the list still
        // holds all three internments.
        EXPECT_EQ(fila(714), antes);
        EXPECT_EQ(w->ultimaVista(), nullptr);
        // Still picked, so the operator can correct the date and close it.
        EXPECT_EQ(w->lblInter[1]->text(), QStringLiteral("714"));
        EXPECT_EQ(ordenes().size(), 3);
    }
}

TEST_F(CierreInternacion, CancelEmptiesThePickAndAnEmptyDischargeClosesToday)
{
    elige(40);
    elige(QStringLiteral("714"));
    // Cancel empties the pick and the discharge but leaves the admission and diagnosis boxes as
    // they were.
    w->cmdControl_Click(2);
    EXPECT_EQ(textosInter(), QStringList(4));
    EXPECT_EQ(w->txtCampos[1]->text(), QString());
    EXPECT_FALSE(w->cmdControl[0]->isEnabled());
    EXPECT_EQ(w->txtCampos[0]->text(), QStringLiteral("04/05/2024"));
    EXPECT_EQ(w->txtCampos[3]->text(), QStringLiteral("NEUMONIA"));

    // Admitted today: one day. Left empty, the discharge is today's.
    elige(QStringLiteral("702"));
    // Admission and discharge on the same day still count one day, because of the plus-one count.
    EXPECT_EQ(w->lbldias->text(), QStringLiteral("1"));
    w->txtCampos[1]->clear();
    w->cmdControl_Click(0);
    // The empty discharge is stored as today, the same as the admission.
    EXPECT_EQ(fila(702), QStringLiteral("2024-05-15 00:00:00|2024-05-15 00:00:00|NEUMONIA|2024-05-15 00:00:00|0"));
    ASSERT_NE(w->ultimaVista(), nullptr);
    w->ultimaVista()->close();

    // Left with a pick and opened again, it starts with no insurer and nothing to close.
    elige(QStringLiteral("714"));
    // Button 1 leaves the window; the menu entry then hands back the same window object, which
    // must come back reset.
    w->cmdControl_Click(1);
    v.principal->mnuAutoriza_Click(4);
    ASSERT_EQ(v.principal->ventanasAbiertas().value(0), w);
    EXPECT_EQ(w->CboOS->currentIndex(), -1);
    EXPECT_EQ(ordenes(), QStringList());
    EXPECT_EQ(textosInter(), QStringList(4));
    EXPECT_EQ(w->txtCampos[0]->text(), QString());
    EXPECT_EQ(w->txtCampos[25]->text(), QString());
    EXPECT_FALSE(w->cmdControl[0]->isEnabled());
}

// The list was read before the update, so the close must look at the row again and refuse; the
// update made elsewhere must survive.
TEST_F(CierreInternacion, AnInternmentClosedMeanwhileIsNotClosedAgainNorItsVoucherPrinted)
{
    elige(40);
    elige(QStringLiteral("704"));
    // Closed elsewhere after the list was read.
    v.base.ejecutar(QStringLiteral("bdOS40"), QStringLiteral("UPDATE Consumo SET Fecha_Hasta = '2024-05-14 00:00:00', "
                                                             "Diagno = 'OTRA' WHERE Nro_Orden = 704;"));
    w->cmdControl_Click(0);
    EXPECT_EQ(v.desk.texts(), QStringList{QStringLiteral("La Internación Nro. 704 ya no está abierta")});
    EXPECT_EQ(w->ultimaVista(), nullptr);
    EXPECT_TRUE(fila(704).contains(QStringLiteral("|2024-05-14 00:00:00|OTRA|")));
    EXPECT_EQ(ordenes(), (QStringList{QStringLiteral("702"), QStringLiteral("714")}));
}

// Insurer 3 has no open internments of this operator, so the refusal comes straight from the
// insurer choice.
TEST_F(CierreInternacion, ClosingTheLastInternmentPrintsItsVoucherThenSaysNoneIsLeft)
{
    // An insurer without open internments of this operator says so at once.
    elige(3);
    EXPECT_EQ(v.desk.texts(), QStringList{QStringLiteral("No existen Internaciones Abiertas")});
    EXPECT_EQ(ordenes(), QStringList());

    // A list that cannot be read says so, not that there is none.
    v.base.ejecutar(QStringLiteral("bdOS40"), QStringLiteral("ALTER TABLE Consumo RENAME TO ConsumoAparte;"));
    v.desk.clear();
    elige(40);
    ASSERT_EQ(v.desk.texts().size(), 1);
    EXPECT_TRUE(v.desk.texts()[0].startsWith(QStringLiteral("No se pudieron leer las Internaciones Abiertas:\n")))
        << v.desk.texts()[0].toStdString();
    v.base.ejecutar(QStringLiteral("bdOS40"), QStringLiteral("ALTER TABLE ConsumoAparte RENAME TO Consumo;"));

    elige(40);
    for (const char* orden : {"702", "704", "714"}) {
        // Cleared each round, so only the messages of the last close remain: after the third
        // voucher the list is empty and says so once.
        v.desk.clear();
        elige(QString::fromLatin1(orden));
        w->cmdControl_Click(0);
        ASSERT_NE(w->ultimaVista(), nullptr) << orden;
        w->ultimaVista()->close();
    }
    EXPECT_EQ(v.desk.texts(), QStringList{QStringLiteral("No existen Internaciones Abiertas")});
    EXPECT_EQ(ordenes(), QStringList());
    EXPECT_FALSE(w->cmdControl[0]->isEnabled());
}

TEST_F(CierreInternacion, WhereTheMakerPrintsInternmentsTheVoucherIsItsPdf)
{
    // A local fake server stands in for the web services. It answers the order listing with a
    // minimal PDF body.
    testsupport::PeerFalso peer;
    testsupport::apuntaServiciosA(peer);
    q::estado().gDirTemp = v.home.path() + u'/';
    peer.responde("/modulos/orden/listar.php", {200, std::string("%PDF-1.4\n%%EOF"), "application/pdf"});
    // With this insurer the voucher is asked from the web service, not drawn as a preview.
    elige(20); // NroObSocWeb 14
    elige(QStringLiteral("714"));
    w->cmdControl_Click(0);
    ASSERT_EQ(peer.peticiones().size(), 1u);
    // The form body sent carries the order, branch 1 and order type 1, with copy, observation and
    // diagnosis left empty.
    EXPECT_EQ(peer.peticiones()[0].cuerpo, "nroorden=714&sucursal=1&copia=&tipoorden=1&observa=&diagno=");
    // The PDF returned is opened through the desk, so no preview stays open; the list is read
    // again without 714.
    ASSERT_EQ(v.desk.openedDocuments().size(), 1);
    EXPECT_EQ(w->ultimaVista(), nullptr);
    EXPECT_EQ(ordenes(), (QStringList{QStringLiteral("702"), QStringLiteral("704")}));
}
