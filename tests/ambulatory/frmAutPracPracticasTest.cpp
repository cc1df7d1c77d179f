// The practice lines through the real window, offscreen on the reference database: lines decided by
// the rules (authorised, to audit with the urgency question, refused), priced with their co-payment
// and the order's total under a "." and a "," locale, changed and removed; a rule that cannot read
// its tables; the insurer changed with lines entered; the look-ups and the maxima.
#include "Ventana.h"

#include "ambulatory/frmUrgencia.h"
#include "support/PeerFalso.h"
#include "ui/ListView.h"
#include "ui/frmCtrlMax.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>

namespace {

// Acts on the modal dialog D once it is shown (the window waits in its exec meanwhile).
template <class D> class AlMostrarse {
public:
    explicit AlMostrarse(std::function<void(D&)> accion) : accion_(std::move(accion))
    {
        QObject::connect(&sondeo_, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
                ++veces_;
                accion_(*d);
            }
        });
        sondeo_.start(5);
    }
    int veces() const { return veces_; }

private:
    std::function<void(D&)> accion_;
    QTimer sondeo_;
    int veces_ = 0;
};

class Lineas : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = v.abre();
        ASSERT_NE(w, nullptr);
    }

    // The insurer, the beneficiary and both physicians, as the operator sets them.
    void cabecera(int obraSocial, const char* documento)
    {
        v.elige(w, obraSocial);
        caja(3)->setText(QString::fromLatin1(documento));
        w->cmdBusBenef_Click();
        caja(0)->setText(QStringLiteral("1001"));
        caja(1)->setText(QStringLiteral("1002"));
        w->cmdBusMatEf_Click();
    }

    // The same with the rules' demo patient.
    void encabezado(int obraSocial)
    {
        cabecera(obraSocial, "20999888");
        ASSERT_EQ(w->lblDatos[3]->text(), QStringLiteral("QUIROGA ELENA")) << v.desk.texts().join(u'|').toStdString();
        ASSERT_EQ(w->lblDatos[0]->text(), QStringLiteral("GARCIA ALBERTO"));
        v.desk.clear();
    }

    void busca(const char* codigo)
    {
        caja(4)->setText(QString::fromLatin1(codigo));
        w->cmdBusPractica_Click();
    }

    void linea(const char* codigo, const char* cantidad)
    {
        busca(codigo);
        caja(5)->setText(QString::fromLatin1(cantidad));
        w->cmdControl[0]->click();
    }

    QLineEdit* caja(int i) { return w->txtCampos[static_cast<std::size_t>(i)]; }
    int filas() const { return w->ltwAutorizacion->topLevelItemCount(); }
    QString celda(int fila, int columna) const { return w->ltwAutorizacion->topLevelItem(fila)->text(columna); }
    void clic(int fila) { w->ltwAutorizacion_ItemClick(fila); }

    testsupport::VentanaAmbulatoria v;
    q::frmAutPrac* w = nullptr;
};

// The same under a "." and a "," decimal locale.
class Practicas : public Lineas, public ::testing::WithParamInterface<char> {
protected:
    void SetUp() override
    {
        QLocale::setDefault(GetParam() == ',' ? QLocale(QLocale::Spanish, QLocale::Argentina) : QLocale::c());
        Lineas::SetUp();
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

INSTANTIATE_TEST_SUITE_P(Locales, Practicas, ::testing::Values('.', ','));

} // namespace

TEST_P(Practicas, LinesArePricedWithTheirCoPaymentAndTheOrdersTotal)
{
    encabezado(40);
    linea("42.01.01", "");
    EXPECT_TRUE(v.desk.messages().empty()) << v.desk.texts().join(u'|').toStdString();
    ASSERT_EQ(filas(), 1);
    EXPECT_EQ(celda(0, 0), QStringLiteral("QUIROGA ELENA"));
    EXPECT_EQ(celda(0, 2), QStringLiteral("42.01.01"));
    EXPECT_EQ(celda(0, 4), QStringLiteral("1"));
    EXPECT_EQ(celda(0, 20), QStringLiteral("180"));
    EXPECT_EQ(celda(0, 23), QStringLiteral("0"));
    EXPECT_EQ(w->txtCoseguro->text(), QStringLiteral("180.00"));
    EXPECT_EQ(w->LblCoseguro->text(), QStringLiteral("Corresponde Coseguro:  $180"));
    for (int i : {4, 5, 6, 16})
        EXPECT_TRUE(caja(i)->text().isEmpty()) << i;
    EXPECT_EQ(w->cmdControl[0]->text(), QStringLiteral("&Ingresa"));

    // Price with cents and expenses, two units charged; a co-payment with cents.
    linea("42.01.02", "2");
    linea("66.02.11", "1");
    ASSERT_EQ(filas(), 3) << v.desk.texts().join(u'|').toStdString();
    EXPECT_EQ(celda(1, 37), QStringLiteral("342"));
    EXPECT_EQ(celda(1, 20), QStringLiteral("240"));
    EXPECT_EQ(celda(2, 20), QStringLiteral("35.56"));
    EXPECT_EQ(w->txtCoseguro->text(), QStringLiteral("455.56"));
    EXPECT_EQ(w->LblCoseguro->text(), QStringLiteral("Corresponde Coseguro:  $35.56"));

    // A clicked line is changed in place; the header is locked from then on.
    clic(1);
    EXPECT_EQ(caja(4)->text(), QStringLiteral("42.01.02"));
    EXPECT_EQ(w->cmdControl[0]->text(), QStringLiteral("&Modifica"));
    EXPECT_TRUE(w->cmdControl[1]->isEnabled());
    caja(5)->setText(QStringLiteral("1"));
    w->cmdControl[0]->click();
    ASSERT_EQ(filas(), 3);
    EXPECT_EQ(celda(1, 4), QStringLiteral("1"));
    EXPECT_EQ(celda(1, 20), QStringLiteral("120"));
    EXPECT_EQ(w->txtCoseguro->text(), QStringLiteral("335.56"));
    EXPECT_FALSE(w->FraCabe->isEnabled());
    EXPECT_FALSE(w->cmdControl[1]->isEnabled());
    EXPECT_EQ(w->cmdControl[0]->text(), QStringLiteral("&Ingresa"));

    // Removed lines leave the total of the others; none left, 0.
    for (int quedan : {2, 1, 0}) {
        clic(0);
        w->cmdControl[1]->click();
        EXPECT_EQ(filas(), quedan);
        EXPECT_TRUE(w->LblCoseguro->text().isEmpty());
    }
    EXPECT_EQ(w->txtCoseguro->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(v.desk.messages().empty()) << v.desk.texts().join(u'|').toStdString();
}

TEST_F(Lineas, AuditUrgencyAndRefusalFollowTheRulesAnswer)
{
    encabezado(40);
    // Three more consultations pass the month's two: audit at level 1, asked as programmed or urgency.
    // The operator closes the dialog untouched: programmed, pending audit. Nothing in it shows cut
    // at its edge (the attachments only where the insurer takes them).
    {
        AlMostrarse<q::frmUrgencia> dialogo([](q::frmUrgencia& d) {
            for (QWidget* c : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (c->isVisible()) {
                    EXPECT_TRUE(d.rect().contains(c->geometry())) << c->metaObject()->className();
                }
            }
            d.close();
        });
        linea("42.01.01", "3");
        EXPECT_EQ(dialogo.veces(), 1);
    }
    ASSERT_EQ(filas(), 1);
    ASSERT_EQ(v.desk.messages().size(), 1u);
    EXPECT_EQ(v.desk.messages()[0].title, QStringLiteral("Requiere de Auditoría"));
    EXPECT_EQ(v.desk.messages()[0].text,
              QStringLiteral("SUPERA LAS CONSULTAS DEL MES\r\n Esta Práctica necesita ser Auditada en Nivel 1"));
    EXPECT_EQ(celda(0, 23), QStringLiteral("9"));
    EXPECT_EQ(celda(0, 35), QStringLiteral("1"));
    EXPECT_EQ(celda(0, 9), QStringLiteral("SUPERA LAS CONSULTAS DEL MES - "));

    // Answered as an urgency with a motive and an observation: authorised at once.
    v.desk.clear();
    {
        AlMostrarse<q::frmUrgencia> dialogo([](q::frmUrgencia& d) {
            d.OptUrg[2]->setChecked(true);
            d.CboMje->setCurrentIndex(d.CboMje->findText(QStringLiteral("1 - DOLOR AGUDO")));
            d.txtCampos[1]->setText(QStringLiteral("GUARDIA"));
            d.cmdSale->click();
        });
        linea("17.01.01", "2");
        EXPECT_EQ(dialogo.veces(), 1);
    }
    ASSERT_EQ(filas(), 2);
    EXPECT_EQ(celda(1, 23), QStringLiteral("0"));
    EXPECT_EQ(celda(1, 35), QStringLiteral("2"));
    EXPECT_EQ(celda(1, 9), QStringLiteral("SUPERA LAS CONSULTAS DEL MES - GUARDIA"));
    EXPECT_EQ(caja(31)->text(), QStringLiteral("DOLOR AGUDO"));

    // Refused with the rule's message: nothing written, the practice boxes ready for the next code.
    v.desk.clear();
    linea("34.02.01", "1");
    EXPECT_EQ(filas(), 2);
    ASSERT_EQ(v.desk.messages().size(), 1u);
    EXPECT_EQ(v.desk.messages()[0].title, QStringLiteral("Autorización Denegada"));
    EXPECT_EQ(v.desk.messages()[0].text, QStringLiteral("PRACTICA NO CUBIERTA POR EL PLAN"));
    EXPECT_EQ(v.desk.messages()[0].icon, desktop::Icon::Critical);
    EXPECT_EQ(caja(14)->text(), QStringLiteral("0"));
    EXPECT_EQ(caja(5)->text(), QStringLiteral("1"));
    EXPECT_TRUE(caja(4)->text().isEmpty());
    EXPECT_TRUE(w->lblDatos[4]->text().isEmpty());

    // The same code again, and a line without its prescriber: the check's message and nothing else.
    v.desk.clear();
    linea("42.01.01", "1");
    caja(1)->clear();
    linea("66.01.01", "1");
    EXPECT_EQ(v.desk.texts(), (QStringList{QStringLiteral("Práctica ya cargada"), QStringLiteral("Seleccione Prescriptor")}));
    EXPECT_EQ(filas(), 2);
}

TEST_F(Lineas, WithoutTheUrgencyQuestionALineToAuditStaysPending)
{
    v.base.ejecutar(QStringLiteral("bdOS40"),
                    QStringLiteral("INSERT INTO TParamEspecial (NombreCpo, ValorCpo) VALUES ('OnlineNoUrgen', '1')"));
    encabezado(40);
    AlMostrarse<q::frmUrgencia> dialogo([](q::frmUrgencia& d) { d.close(); });
    linea("42.01.01", "3");
    EXPECT_EQ(dialogo.veces(), 0);
    ASSERT_EQ(filas(), 1);
    EXPECT_EQ(celda(0, 23), QStringLiteral("9"));
    EXPECT_EQ(celda(0, 35), QStringLiteral("1"));
}

// Nothing was refused: the box is titled as the failure it is.
TEST_F(Lineas, ADecisionThatCannotFinishAuthorisesNothing)
{
    encabezado(40);
    // A box the rules cannot read as a number stops the decision half-way: not added, and why.
    busca("42.01.02");
    caja(12)->setText(QStringLiteral("X"));
    w->cmdControl[0]->click();
    EXPECT_EQ(filas(), 0);
    ASSERT_EQ(v.desk.messages().size(), 1u);
    EXPECT_EQ(v.desk.messages()[0].title, QStringLiteral("Error al decidir la práctica"));
    EXPECT_TRUE(v.desk.messages()[0].text.startsWith(QStringLiteral("No se pudo decidir la práctica: 13")))
        << v.desk.messages()[0].text.toStdString();

    // A rule table that cannot be read: the same, naming the rule.
    v.desk.clear();
    v.base.ejecutar(QStringLiteral("bdOS40"), QStringLiteral("DROP TABLE MRestAfiPrac"));
    linea("42.01.01", "1");
    EXPECT_EQ(filas(), 0);
    ASSERT_EQ(v.desk.messages().size(), 1u);
    EXPECT_EQ(v.desk.messages()[0].title, QStringLiteral("Error al decidir la práctica"));
    EXPECT_TRUE(v.desk.messages()[0].text.startsWith(QStringLiteral("No se pudo leer la regla ")))
        << v.desk.messages()[0].text.toStdString();
    EXPECT_EQ(caja(14)->text(), QStringLiteral("0"));
}

TEST_F(Lineas, ChangingTheInsurerDropsTheLinesAndDecidesOnTheNewOne)
{
    encabezado(40);
    linea("42.01.01", "1");
    linea("42.01.02", "1");
    ASSERT_EQ(filas(), 2);
    // Insurer 0 covers the chest X-ray that 40 refuses: the line is decided on 0's database.
    v.base.ejecutar(QStringLiteral("bdOS0"), QStringLiteral("DELETE FROM MRestAfiPrac WHERE Cod_Practi = '34.02.01'"));
    encabezado(0);
    EXPECT_EQ(filas(), 0);
    EXPECT_TRUE(w->txtCoseguro->text().isEmpty());
    EXPECT_TRUE(w->LblCoseguro->text().isEmpty());
    EXPECT_EQ(w->cmdControl[0]->text(), QStringLiteral("&Ingresa"));
    linea("34.02.01", "1");
    EXPECT_TRUE(v.desk.messages().empty()) << v.desk.texts().join(u'|').toStdString();
    ASSERT_EQ(filas(), 1);
    EXPECT_EQ(celda(0, 23), QStringLiteral("0"));
    EXPECT_EQ(celda(0, 12), caja(32)->text());
    EXPECT_EQ(celda(0, 6), w->lblDatos[2]->text());
}

TEST_F(Lineas, MonthlyMaximumWarnsFromThePracticeLookUp)
{
    v.base.ejecutar(QStringLiteral("bdOS40"),
                    QStringLiteral("INSERT INTO TParamEspecial (NombreCpo, ValorCpo) VALUES ('CtrlMax', '1')"));
    v.elige(w, 40);
    v.desk.clear();
    struct Visto {
        QString cantMax, cantMes, resta;
    } visto;
    AlMostrarse<q::frmCtrlMax> aviso([&](q::frmCtrlMax& d) {
        visto = {d.LblCantMax->text(), d.LblCantMes->text(), d.LblResta->text()};
        d.botonSale->click();
    });
    // Room left: the window informs, the practice is found as usual.
    busca("66.01.01");
    EXPECT_EQ(aviso.veces(), 1);
    EXPECT_EQ(visto.cantMax, QStringLiteral("10"));
    EXPECT_EQ(visto.cantMes, QStringLiteral("4"));
    EXPECT_EQ(visto.resta, QStringLiteral("6"));
    EXPECT_EQ(w->ctrlMaxRespuesta().Color, 1);
    EXPECT_EQ(w->lblDatos[4]->text(), QStringLiteral("HEMOGRAMA"));
    EXPECT_EQ(caja(43)->text(), QStringLiteral("0"));
    // Used up: red, and the flag kept in its hidden box.
    busca("42.01.02");
    EXPECT_EQ(aviso.veces(), 2);
    EXPECT_EQ(w->ctrlMaxRespuesta().Color, 3);
    EXPECT_EQ(caja(43)->text(), QStringLiteral("1"));
    // No warning for an answer other than exactly "S", nor for plan 2, nor without a maximum.
    busca("66.02.11");
    caja(11)->setText(QStringLiteral("2"));
    busca("66.01.01");
    caja(11)->setText(QStringLiteral("1"));
    busca("17.01.01");
    EXPECT_EQ(aviso.veces(), 2);
    EXPECT_TRUE(v.desk.messages().empty()) << v.desk.texts().join(u'|').toStdString();
}

// A look-up, a maximum or a grid click that cannot read its data tells the operator; "not found"
// stays silent.
TEST_F(Lineas, FailuresOfTheLookUpsTheMaximumAndTheGridAreTold)
{
    v.base.ejecutar(QStringLiteral("bdOS40"),
                    QStringLiteral("INSERT INTO TParamEspecial (NombreCpo, ValorCpo) VALUES ('CtrlMax', '1');"
                                   "ALTER TABLE TCtrlMaxPrac RENAME TO TCtrlMaxPracFuera"));
    v.elige(w, 40);
    v.desk.clear();
    busca("66.01.01");
    EXPECT_EQ(w->lblDatos[4]->text(), QStringLiteral("HEMOGRAMA"));
    ASSERT_EQ(v.desk.messages().size(), 1u);
    EXPECT_EQ(v.desk.messages()[0].icon, desktop::Icon::Critical);
    EXPECT_TRUE(v.desk.messages()[0].text.startsWith(
        QStringLiteral("No se pudo controlar el máximo mensual de la práctica:\n")))
        << v.desk.messages()[0].text.toStdString();
    EXPECT_TRUE(v.desk.messages()[0].text.contains(QStringLiteral("TCtrlMaxPrac")));

    // (The maximum, still unreadable, is told after it.)
    v.base.ejecutar(QStringLiteral("bdOS40"), QStringLiteral("ALTER TABLE TNomenc RENAME TO TNomencFuera"));
    v.desk.clear();
    busca("66.01.01");
    EXPECT_TRUE(w->lblDatos[4]->text().isEmpty());
    ASSERT_FALSE(v.desk.messages().empty());
    EXPECT_TRUE(v.desk.messages()[0].text.startsWith(QStringLiteral("No se pudo buscar la práctica:\n")))
        << v.desk.messages()[0].text.toStdString();
    EXPECT_TRUE(v.desk.messages()[0].text.contains(QStringLiteral("TNomenc")));
    // With no institution the maximum is not checked: the look-up's failure is not told twice.
    w->txtCampos[28]->setText(QStringLiteral("0"));
    v.desk.clear();
    busca("66.01.01");
    EXPECT_EQ(v.desk.texts().size(), 1) << v.desk.texts().join(u'|').toStdString();

    v.desk.clear();
    clic(3); // no such row
    ASSERT_EQ(v.desk.messages().size(), 1u);
    EXPECT_EQ(v.desk.messages()[0].icon, desktop::Icon::Critical);
    EXPECT_NE(w->cmdControl[0]->text(), QStringLiteral("&Modifica"));
}

TEST_F(Lineas, AgeLimitOfTheInstitutionsOwnList)
{
    v.base.ejecutar(QStringLiteral("bdOS3"),
                    QStringLiteral("UPDATE TInsPracAut SET LimiteEdad = 40 WHERE Cod_Practica = '42.01.01'"));
    v.elige(w, 3);
    v.desk.clear();
    caja(15)->setText(QStringLiteral("40"));
    busca("420101");
    EXPECT_TRUE(v.desk.messages().empty());
    EXPECT_EQ(caja(4)->text(), QStringLiteral("42.01.01"));
    EXPECT_EQ(w->lblDatos[4]->text(), QStringLiteral("CONSULTA MEDICA"));
    caja(15)->setText(QStringLiteral("41"));
    busca("42.01.01");
    ASSERT_EQ(v.desk.messages().size(), 1u);
    EXPECT_EQ(v.desk.messages()[0].text, QStringLiteral("El beneficiario supera el límite de edad para esta práctica"));
    EXPECT_EQ(v.desk.messages()[0].title, QStringLiteral("Control de Carga"));
    // The code stays, its description goes: the entry will not take the line.
    EXPECT_EQ(caja(4)->text(), QStringLiteral("42.01.01"));
    EXPECT_TRUE(w->lblDatos[4]->text().isEmpty());
    // Not found: the description is emptied, nothing shown.
    v.desk.clear();
    busca("*NO EXISTE");
    EXPECT_TRUE(w->lblDatos[4]->text().isEmpty());
    EXPECT_TRUE(v.desk.messages().empty());
}

TEST_F(Lineas, PerOrderMaximumSendsTheWholeOrderToAudit)
{
    v.base.ejecutar(QStringLiteral("bdOS40"),
                    QStringLiteral("INSERT INTO TParamEspecial (NombreCpo, ValorCpo) VALUES ('CantMaxPrac', '2'), "
                                   "('Descartable', '66.02.11')"));
    encabezado(40);
    linea("42.01.01", "1");
    linea("66.02.11", "1");
    linea("66.01.01", "1");
    ASSERT_EQ(filas(), 3) << v.desk.texts().join(u'|').toStdString();
    EXPECT_EQ(w->fncCantMaxPrac(), 0);
    linea("42.01.02", "1");
    ASSERT_EQ(filas(), 4);
    v.desk.clear();
    v.desk.answer(desktop::vbYes);
    EXPECT_EQ(w->fncCantMaxPrac(), 9);
    EXPECT_EQ(v.desk.texts(), QStringList{QStringLiteral("REQUIERE AUTORIZACIÓN DE AUDITORIA MEDICA.\n")});
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(celda(f, 30), QStringLiteral("3")) << f;
}

TEST_F(Lineas, DiagnosisLookUp)
{
    v.elige(w, 40);
    caja(34)->setText(QStringLiteral("hipertension"));
    w->cmdBusDiag_Click();
    EXPECT_EQ(caja(34)->text(), QStringLiteral("2001"));
    EXPECT_EQ(w->lblDatos[34]->text(), QStringLiteral("HIPERTENSION ESENCIAL"));
    caja(34)->setText(QStringLiteral("*XYZ"));
    w->cmdBusDiag_Click();
    EXPECT_TRUE(caja(34)->text().isEmpty());
    EXPECT_TRUE(w->lblDatos[34]->text().isEmpty());
}

TEST_F(Lineas, Insurer23DecidesTheRequestItself)
{
    testsupport::PeerFalso peer;
    testsupport::apuntaServiciosA(peer, 5);
    peer.responde("/modulos/ws/afil_osceara.php",
                  {200, R"({"codestado":"B000","desestado":"ACTIVO","apeynom":"ROJAS TERESA"})"});
    cabecera(23, "27");
    ASSERT_EQ(w->lblDatos[3]->text(), QStringLiteral("ROJAS TERESA"));
    v.desk.clear();
    linea("42.01.01", "5");
    EXPECT_TRUE(v.desk.messages().empty()) << v.desk.texts().join(u'|').toStdString();
    ASSERT_EQ(filas(), 1);
    EXPECT_EQ(celda(0, 23), QStringLiteral("9"));
    EXPECT_EQ(celda(0, 39), QStringLiteral("OB420101"));
    EXPECT_TRUE(celda(0, 9).trimmed().isEmpty());
    EXPECT_TRUE(w->LblCoseguro->text().isEmpty());
}

// Insurer 23 decides its lines itself: one entered after a priced line of another insurer has the
// value, audit level and co-payment fields of a line entered afresh, not the other line's.
TEST_F(Lineas, AnInsurer23LineKeepsNothingOfAnotherInsurersLine)
{
    testsupport::PeerFalso peer;
    testsupport::apuntaServiciosA(peer, 5);
    peer.responde("/modulos/ws/afil_osceara.php",
                  {200, R"({"codestado":"B000","desestado":"ACTIVO","apeynom":"ROJAS TERESA"})"});
    const auto linea23 = [&] {
        cabecera(23, "27");
        linea("42.01.01", "1");
        QStringList decididas;
        if (filas() == 1)
            for (int c : {9, 16, 17, 18, 19, 20, 21, 22, 23, 30, 35, 37, 38})
                decididas << celda(0, c);
        return decididas;
    };
    const QStringList afresco = linea23();
    ASSERT_EQ(afresco.size(), 13) << v.desk.texts().join(u'|').toStdString();

    encabezado(40);
    linea("42.01.01", "1");
    ASSERT_EQ(filas(), 1);
    ASSERT_EQ(w->txtCoseguro->text(), QStringLiteral("180.00"));
    EXPECT_EQ(linea23(), afresco);
    EXPECT_TRUE(w->LblCoseguro->text().isEmpty());
}

// The coverage found for a beneficiary is his alone: the one insurer 6's service identifies, after a
// beneficiary of another insurer who pays no co-payment, pays what he pays in a window afresh.
TEST_F(Lineas, ABeneficiaryIdentifiedByTheServiceIsPricedAsHimself)
{
    testsupport::PeerFalso peer;
    testsupport::apuntaServiciosA(peer, 5);
    peer.responde("/OssegWebServer/servlet/com.ossegwebserver.avalidarbeneficiariows",
                  {200,
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
                   "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
                   "<ValidarBeneficiarioWS.ExecuteResponse xmlns=\"OssegWebServer\"><Afilnombre>OHARA LUZ"
                   "</Afilnombre><Afilplan>1 PLAN GENERAL</Afilplan><Afiledad>44</Afiledad><Procesoestado>S"
                   "</Procesoestado><Procesoobservac>ok</Procesoobservac></ValidarBeneficiarioWS.ExecuteResponse>"
                   "</SOAP-ENV:Body></SOAP-ENV:Envelope>",
                   "text/xml; charset=utf-8"});
    const auto coseguro6 = [&] {
        cabecera(6, "20999888");
        linea("42.01.01", "1");
        return filas() == 1 ? celda(0, 20) : QStringLiteral("no line");
    };
    const QString afresco = coseguro6();
    ASSERT_GT(afresco.toDouble(), 0) << afresco.toStdString() << v.desk.texts().join(u'|').toStdString();

    v.elige(w, 40);
    caja(3)->setText(QStringLiteral("28100012")); // no co-payment
    w->cmdBusBenef_Click();
    ASSERT_EQ(w->lblDatos[3]->text(), QStringLiteral("FARMACIA LUIS"));
    EXPECT_EQ(coseguro6(), afresco);
}

// An insurer that keeps the order's co-payment total out of sight (OnlineNOAuto) hides it for its
// own requests only: the next insurer's request shows it again.
TEST_F(Lineas, TheNextInsurersRequestShowsTheTotalAnInsurerHid)
{
    v.base.ejecutar(QStringLiteral("bdOS33"),
                    QStringLiteral("UPDATE TParamEspecial SET ValorCpo = '1' WHERE NombreCpo = 'OnlineNOAuto'"));
    encabezado(33);
    linea("42.01.01", "1");
    ASSERT_EQ(filas(), 1) << v.desk.texts().join(u'|').toStdString();
    ASSERT_TRUE(w->txtCoseguro->isHidden());

    encabezado(40);
    linea("66.01.01", "1"); // free
    ASSERT_EQ(filas(), 1) << v.desk.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->txtCoseguro->isHidden());
}

// A clicked line changed with "&Modifica" is decided as the practice it holds, not as the practice
// looked up last: it comes out as the same practice and quantity entered afresh.
TEST_F(Lineas, AChangedLineIsDecidedAsThePracticeItHolds)
{
    // Neither line goes to audit: a dialog would mean another decision.
    AlMostrarse<QDialog> inesperado([](QDialog& d) {
        ADD_FAILURE() << "unexpected dialog " << d.metaObject()->className();
        d.reject();
    });
    encabezado(40);
    linea("66.02.11", "3");
    ASSERT_EQ(filas(), 1) << v.desk.texts().join(u'|').toStdString();
    QStringList afresco;
    for (int c = 0; c < w->ltwAutorizacion->columnCount(); ++c)
        afresco << celda(0, c);
    clic(0);
    w->cmdControl[1]->click();
    ASSERT_EQ(filas(), 0);

    linea("66.02.11", "1");
    linea("42.01.02", "1"); // the practice looked up last
    ASSERT_EQ(filas(), 2);
    clic(0);
    caja(5)->setText(QStringLiteral("3"));
    w->cmdControl[0]->click();
    ASSERT_EQ(filas(), 2);
    for (int c = 0; c < w->ltwAutorizacion->columnCount(); ++c)
        EXPECT_EQ(celda(0, c), afresco[c]) << "column " << c;
    EXPECT_TRUE(v.desk.messages().empty()) << v.desk.texts().join(u'|').toStdString();
}

// The total box is the sum of the grid's lines after a refused line too, whether the rules refused
// it or could not read their tables.
TEST_F(Lineas, TheTotalStaysTheGridsSumAfterARefusedLine)
{
    encabezado(40);
    linea("42.01.01", "1");
    ASSERT_EQ(w->txtCoseguro->text(), QStringLiteral("180.00"));
    linea("34.02.01", "1"); // never covered
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(w->txtCoseguro->text(), QStringLiteral("180.00"));
    v.base.ejecutar(QStringLiteral("bdOS40"), QStringLiteral("DROP TABLE MRestAfiPrac"));
    linea("42.01.02", "2");
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(w->txtCoseguro->text(), QStringLiteral("180.00"));
    EXPECT_EQ(v.desk.messages().size(), 2u) << v.desk.texts().join(u'|').toStdString();
}

// The urgency answer belongs to the line it was asked for: the next lines, a changed line decided
// without the question and the next request's lines carry no type of their own.
TEST_F(Lineas, EachLineCarriesItsOwnUrgencyType)
{
    encabezado(40);
    {
        AlMostrarse<q::frmUrgencia> dialogo([](q::frmUrgencia& d) {
            d.OptUrg[2]->setChecked(true);
            d.cmdSale->click();
        });
        linea("42.01.01", "3");
        ASSERT_EQ(dialogo.veces(), 1);
    }
    linea("42.01.02", "1");
    ASSERT_EQ(filas(), 2) << v.desk.texts().join(u'|').toStdString();
    EXPECT_EQ(celda(0, 35), QStringLiteral("2"));
    EXPECT_EQ(celda(1, 35).trimmed(), QString());

    // The urgent line changed to one consultation: no audit, so no urgency either.
    clic(0);
    caja(5)->setText(QStringLiteral("1"));
    w->cmdControl[0]->click();
    EXPECT_EQ(celda(0, 35).trimmed(), QString());

    w->cmdSalir_Click(1); // the next request
    encabezado(40);
    linea("66.02.11", "1");
    ASSERT_EQ(filas(), 1);
    EXPECT_EQ(celda(0, 35).trimmed(), QString());
}
