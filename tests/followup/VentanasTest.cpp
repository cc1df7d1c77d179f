#include "followup/Ventanas.h"
#include "ConSeguimiento.h"
#include "followup/Servicios.h"
#include "followup/frmAutAnulada.h"
#include "followup/frmAutPendRes.h"
#include "followup/frmAutPendSinRes.h"
#include "followup/frmAutRea.h"
#include "followup/frmPerAutRea.h"
#include "followup/rfrmCargado.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "platform/report/VistaPrevia.h"
#include "refdb/Secretos.h"
#include "startup/Estado.h"
#include "startup/Login.h"
#include "startup/ObraSocial.h"
#include "startup/mmain00.h"
#include "support/BaseDemo.h"
#include "support/Pdf.h"
#include "support/PeerFalso.h"
#include "support/ProcedimientoGuion.h"
#include "support/RespuestasSinDatos.h"
#include "support/TempHome.h"
#include "ui/ListView.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace q;

namespace {

const std::string kPdfAmbulatorio = "/modulos/orden/listarOrdenPractica.php";

// Scripted dialogs that let a test act when a document is opened (the order printer's last step).
class Escritorio : public desktop::ScriptedDesktop {
public:
    std::function<void()> alAbrir;
    bool openDocument(const QString& pathOrUrl) override
    {
        const bool r = ScriptedDesktop::openDocument(pathOrUrl);
        if (alAbrir)
            alAbrir();
        return r;
    }
};

// A work window of the main window that the operator closes a moment after it shows; as the voucher
// window it leaves its answer.
class VentanaFalsa : public QWidget {
public:
    QString respuesta; // left in gRespValidaBonos when it closes (null: nothing)
    int mostrada = 0;
    bool cierraSola = true;

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        ++mostrada;
        if (!cierraSola)
            return;
        QTimer::singleShot(100, this, [this] {
            if (!respuesta.isNull())
                estado().gRespValidaBonos = respuesta;
            parentWidget()->close();
        });
    }
};

// The seams of the windows the lists open record their calls.
class Seguimiento : public testseguimiento::ConSeguimiento<Escritorio> {
protected:
    Seguimiento() : ConSeguimiento(715) {}
    ~Seguimiento() override
    {
        for (const auto& [nombre, w] : falsas)
            mmain00::registraVentana(nombre, {});
        principal.reset();
    }

    // The main window, with a window that closes itself registered under `nombre`.
    void registraFalsa(const QString& nombre, const QString& respuesta = {})
    {
        if (!principal) {
            principal = std::make_unique<mmain00>();
            principal->show();
        }
        mmain00::registraVentana(nombre, [this, nombre, respuesta] {
            auto* w = new VentanaFalsa;
            w->respuesta = respuesta;
            falsas[nombre] = w;
            return w;
        });
        falsas[nombre] = nullptr;
    }

    static QStringList ordenes(const ListView* l)
    {
        QStringList r;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            r << l->topLevelItem(i)->text(0);
        return r;
    }
    static void marca(ListView* l, const QString& nro)
    {
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(0) == nro) {
                l->setChecked(l->topLevelItem(i), true);
                return;
            }
        ADD_FAILURE() << "no row of order " << nro.toStdString();
    }
    int estadoOrden(const QString& catalogo, int nro)
    {
        return base
            .valor(catalogo, QStringLiteral("SELECT MAX(estado) FROM Consumo WHERE Nro_Orden = %1").arg(nro))
            .toInt();
    }
    std::size_t pedidosDe(const std::string& camino, int nro)
    {
        std::size_t n = 0;
        for (const auto& p : peer.peticiones())
            if (p.camino == camino &&
                p.cuerpo.find("nroorden=" + std::to_string(nro) + "&") != std::string::npos)
                ++n;
        return n;
    }

    std::unique_ptr<mmain00> principal;
    std::map<QString, QPointer<VentanaFalsa>> falsas;
};

} // namespace

TEST_F(Seguimiento, DayListFilledSortedSearchedAndReprinted)
{
    frmAutRea w;
    w.ClaseConsumo = 0;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Informe de Autorizaciones Realizadas-Ambulatorias"));
    EXPECT_EQ(w.txtFecha->text(), QStringLiteral("15/05/2024"));
    elige(w, 40);
    EXPECT_FALSE(w.cmdControl[4]->isVisible()); // annulment: IAPOS only
    EXPECT_FALSE(w.cmdControl[3]->isVisible()); // the insurer takes no attachments
    EXPECT_EQ(w.lista->topLevelItemCount(), 0); // nothing until "&Buscar"

    w.cmdControl_Click(2);
    // Order 701 (two lines) and 711 (printed); the annulled 710 and the pending ones are not listed.
    EXPECT_EQ(ordenes(w.lista), (QStringList{"701", "701", "711"}));
    EXPECT_TRUE(w.cmdB->isEnabled());

    // Column 1 twice: descending, then ascending, as numbers.
    w.ColumnClick(w.lista, 1);
    EXPECT_EQ(ordenes(w.lista), (QStringList{"711", "701", "701"}));
    w.ColumnClick(w.lista, 1);
    EXPECT_EQ(ordenes(w.lista), (QStringList{"701", "701", "711"}));

    // The search by a name fragment in lower case, then the next match, then none.
    desk.input(QStringLiteral("quiroga"));
    w.cmdB_Click();
    EXPECT_EQ(desk.inputRequests().back(),
              std::make_pair(QStringLiteral("Nro de Documento o Apellido Beneficiario"),
                             QStringLiteral("Ordenes")));
    EXPECT_EQ(w.lista->currentItem(), w.lista->topLevelItem(0));
    EXPECT_TRUE(w.cmdSigue->isVisible());
    w.cmdSigue_Click();
    EXPECT_EQ(w.lista->currentItem(), w.lista->topLevelItem(1));
    w.cmdSigue_Click();
    EXPECT_EQ(w.lista->currentItem(), w.lista->topLevelItem(2)); // QUIROGA TOMAS
    w.cmdSigue_Click();
    EXPECT_FALSE(w.cmdSigue->isVisible());
    // By document: the first row of that number.
    desk.input(QStringLiteral("31000004"));
    w.cmdB_Click();
    EXPECT_EQ(w.lista->currentItem(), w.lista->topLevelItem(2));

    // Ticking enables the re-print; each ticked row re-prints its order, lines of one order too.
    EXPECT_FALSE(w.cmdControl[0]->isEnabled());
    w.lista->setChecked(w.lista->topLevelItem(0), true);
    EXPECT_EQ(w.lista->isChecked(w.lista->topLevelItem(1)), false); // this list ticks lines alone
    w.lista->setChecked(w.lista->topLevelItem(1), true);
    EXPECT_TRUE(w.cmdControl[0]->isEnabled());
    w.cmdControl_Click(0);
    EXPECT_EQ(w.vistasAbiertas().size(), 2u);

    // Another day empties the list; a day without orders says so.
    w.txtFecha->setText(QStringLiteral("14/05/2024"));
    EXPECT_EQ(w.lista->topLevelItemCount(), 0);
    w.cmdControl_Click(2);
    EXPECT_EQ(desk.texts().back(), QStringLiteral("No existen Consumos registrados para esta FECHA "));
    EXPECT_FALSE(w.cmdB->isEnabled());
    w.close();
}

TEST_F(Seguimiento, DayListReprintsInternmentsAsOrdersOrBillingVouchers)
{
    frmAutRea w;
    w.ClaseConsumo = 1;
    w.show();
    elige(w, 40);
    w.cmdControl_Click(2);
    ASSERT_EQ(ordenes(w.lista), (QStringList{"702", "715"})); // 715 is closed: its billing voucher
    w.lista->setChecked(w.lista->topLevelItem(0), true);
    w.lista->setChecked(w.lista->topLevelItem(1), true);
    w.cmdControl_Click(0);
    ASSERT_EQ(w.vistasAbiertas().size(), 2u);
    const QString carpeta = testsupport::carpetaSalida(QStringLiteral("reimpresion"));
    const char* const titulos[] = {"ORDEN NRO.:", "VALE PARA FACTURACIÓN NRO.:"};
    for (std::size_t i = 0; i < 2; ++i) {
        const QString pdf = carpeta + QStringLiteral("/%1.pdf").arg(i);
        ASSERT_FALSE(w.vistasAbiertas()[i].isNull());
        ASSERT_TRUE(w.vistasAbiertas()[i]->exportaPdf(pdf));
        const QString texto = testsupport::textoPdf(pdf);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(titulos[i]))) << titulos[i];
        EXPECT_TRUE(texto.contains(QStringLiteral("Reimpresion"))) << i;
    }
    EXPECT_FALSE(testsupport::textoPdf(carpeta + QStringLiteral("/0.pdf")).contains(QStringLiteral("VALE")));
    w.close();
}

TEST_F(Seguimiento, DayListAnnulsForIaposOnly)
{
    frmAutRea w;
    w.show();
    elige(w, 20);
    EXPECT_TRUE(w.cmdControl[4]->isVisible());
    EXPECT_TRUE(w.cmdControl[3]->isVisible());
    w.cmdControl_Click(2);
    ASSERT_EQ(ordenes(w.lista), (QStringList{"701", "701", "711"}));
    w.lista->setChecked(w.lista->topLevelItem(0), true);
    w.lista->setChecked(w.lista->topLevelItem(1), true);

    desk.answer(desktop::vbNo);
    w.cmdControl_Click(4);
    EXPECT_EQ(desk.messages().back().text, QStringLiteral("ELIMINA ORDENES MARCADAS"));
    EXPECT_EQ(desk.messages().back().defaultButton, 2);
    EXPECT_EQ(estadoOrden(QStringLiteral("bdOS20"), 701), 0);
    EXPECT_TRUE(w.lista->isChecked(w.lista->topLevelItem(0)));

    desk.answer(desktop::vbYes);
    w.cmdControl_Click(4);
    EXPECT_EQ(estadoOrden(QStringLiteral("bdOS20"), 701), 3);
    EXPECT_EQ(ordenes(w.lista), QStringList{"711"}); // read again

    // Attachments: one window per ticked order, view only.
    w.lista->setChecked(w.lista->topLevelItem(0), true);
    w.cmdControl_Click(3);
    EXPECT_EQ(adjuntos, (std::vector<std::pair<int, bool>>{{711, false}}));

    elige(w, 40);
    EXPECT_FALSE(w.cmdControl[4]->isVisible());
    w.close();
}

TEST_F(Seguimiento, PendingListTicksWholeOrdersAnnulsOncePrintsItsReport)
{
    frmAutPendSinRes w;
    w.show();
    elige(w, 40); // the list comes with the choice
    EXPECT_EQ(ordenes(w.lista), (QStringList{"703", "703", "703", "713"}));
    EXPECT_FALSE(w.cmdControl[3]->isVisible()); // on-line control: insurer 23 only

    // One line ticks its whole order; unticking any line unticks it.
    w.lista->setChecked(w.lista->topLevelItem(1), true);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(w.lista->isChecked(w.lista->topLevelItem(i)));
    EXPECT_FALSE(w.lista->isChecked(w.lista->topLevelItem(3)));
    w.lista->setChecked(w.lista->topLevelItem(2), false);
    EXPECT_FALSE(w.lista->isChecked(w.lista->topLevelItem(0)));

    // The list report: the rows' values on a PDF.
    w.cmdControl_Click(0);
    ASSERT_NE(w.ultimaVista(), nullptr);
    const QString carpeta = testsupport::carpetaSalida(QStringLiteral("pendientes"));
    ASSERT_TRUE(w.ultimaVista()->exportaPdf(carpeta + QStringLiteral("/lista.pdf")));
    const QString texto = testsupport::textoPdf(carpeta + QStringLiteral("/lista.pdf"));
    for (const char* valor : {"Informe de Autorizaciones Pendientes", "15/05/2024", "VILLALBA NORMA",
                              "QUIROGA ELENA", "34.03.05", "25.01.01", "PLAN GENERAL", "OSLOCAL", "713"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(valor))) << valor;

    // "Anular" on an order of three lines annuls it once; No changes nothing; the list is read again.
    w.lista->setChecked(w.lista->topLevelItem(0), true);
    desk.answer(desktop::vbNo);
    w.cmdControl_Click(2);
    EXPECT_EQ(estadoOrden(QStringLiteral("bdOS40"), 703), 9);
    EXPECT_TRUE(w.lista->isEnabled());
    w.lista->setChecked(w.lista->topLevelItem(0), true);
    desk.answer(desktop::vbYes);
    w.cmdControl_Click(2);
    EXPECT_EQ(estadoOrden(QStringLiteral("bdOS40"), 703), 3);
    EXPECT_EQ(
        base.valor(QStringLiteral("bdOS40"), QStringLiteral("SELECT COUNT(DISTINCT Fecha_Anul) FROM Consumo "
                                                            "WHERE Nro_Orden = 703"))
            .toInt(),
        1);
    EXPECT_EQ(ordenes(w.lista), QStringList{"713"});

    // Attachments with new documents allowed, once per order; the rows are unticked.
    elige(w, 20); // IAPOS takes attachments
    EXPECT_TRUE(w.cmdControl[4]->isVisible());
    w.lista->setChecked(w.lista->topLevelItem(0), true);
    w.cmdControl_Click(4);
    EXPECT_EQ(adjuntos, (std::vector<std::pair<int, bool>>{{703, true}}));
    EXPECT_TRUE(Seguimiento::ordenes(w.lista).size() == 4 && !w.lista->isChecked(w.lista->topLevelItem(0)));

    // An insurer without pending orders says so.
    base.ejecutar(QStringLiteral("bdOS40"), QStringLiteral("DELETE FROM Consumo WHERE estado = 9"));
    elige(w, 40);
    EXPECT_EQ(desk.texts().back(), QStringLiteral("No existen Consumos Pendientes de Resolver"));
    EXPECT_FALSE(w.cmdB->isEnabled());
    w.close();
}

TEST_F(Seguimiento, PendingListAsksInsurer23sAuditorsAndCancelsRequests)
{
    frmAutPendSinRes w;
    w.show();
    elige(w, 23);
    ASSERT_EQ(ordenes(w.lista), (QStringList{"703", "703", "703", "713"}));
    EXPECT_TRUE(w.cmdControl[3]->isVisible());
    const std::string control = "/modulos/ws/consultasol_osceara.php";
    const std::string anula = "/modulos/ws/anulasol_osceara.php";

    // Both orders ticked: one call each, one "RESPUESTA" box each; 713 has no request number.
    peer.responde(control, {200, R"({"estado":"A"})"});
    w.lista->setChecked(w.lista->topLevelItem(0), true);
    w.lista->setChecked(w.lista->topLevelItem(3), true);
    desk.answer(desktop::vbYes);
    w.cmdControl_Click(3);
    const auto pedidos = peer.peticiones();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0].cuerpo, "cuil_prestador=30712345679&nro_afil=31000003%2F01&nro_sol=55003");
    EXPECT_EQ(pedidos[0].encabezado("cod_obsoc"), "13");
    EXPECT_EQ(pedidos[1].cuerpo, "cuil_prestador=30712345679&nro_afil=31000001%2F00&nro_sol=0");
    std::vector<desktop::Message> respuestas;
    for (const auto& m : desk.messages())
        if (m.title == QLatin1String("RESPUESTA"))
            respuestas.push_back(m);
    ASSERT_EQ(respuestas.size(), 2u);
    EXPECT_EQ(respuestas[0].text,
              QStringLiteral("Nro Orden: 703\r\nNro Solicitud: 55003\r\nEstado : APROBADA POR AUDITORIA"));
    EXPECT_EQ(respuestas[1].text,
              QStringLiteral("Nro Orden: 713\r\nNro Solicitud: 0\r\nEstado : APROBADA POR AUDITORIA"));
    // The procedure approved 703; the reload no longer lists it.
    EXPECT_EQ(estadoOrden(QStringLiteral("bdOS23"), 703), 17);
    EXPECT_EQ(ordenes(w.lista), QStringList{"713"});

    // "Anular" for insurer 23 cancels at the maker's service; a failed call says so and changes nothing.
    peer.responde(anula, {500, "caido"});
    w.lista->setChecked(w.lista->topLevelItem(0), true);
    desk.clear();
    desk.answer(desktop::vbYes);
    w.cmdControl_Click(2);
    const auto sinServicio = [&](const char* motivo) {
        for (const QString& t : desk.texts())
            if (t.startsWith(QStringLiteral("Error al conectar al Web Service\n\n")) &&
                t.contains(QString::fromUtf8(motivo)))
                return true;
        return false;
    };
    EXPECT_TRUE(sinServicio("respondió con el estado 500")) << desk.texts().join(u'|').toStdString();
    EXPECT_EQ(estadoOrden(QStringLiteral("bdOS23"), 713), 9);
    // An answer the evaluation cannot read is no answer either.
    peer.responde(anula, {200, "no es json"});
    w.lista->setChecked(w.lista->topLevelItem(0), true);
    desk.clear();
    desk.answer(desktop::vbYes);
    w.cmdControl_Click(2);
    EXPECT_TRUE(sinServicio("la respuesta del servidor")) << desk.texts().join(u'|').toStdString();

    // Which names the service gives its fields is the evaluating procedure's business, for the
    // auditors' answer and the annulment alike: the answer reaches it as it came and its row is
    // shown. No answer at all (empty, a fault) never reaches it; no row, or a row without the state
    // text, is no evaluation: no verdict shown, the order pending.
    using Fila = testsupport::ProcedimientoGuion::Fila;
    const Fila evaluada = {{QStringLiteral("DESESTADO"), QStringLiteral("APROBADA POR EL AUDITOR")}};
    const struct {
        const char* nombre;
        testsupport::RespuestaGuion respuesta;
        std::optional<Fila> fila;
        bool llega;          // the answer reaches the procedure
        const char* motivo;  // of the failure; nullptr: the procedure's state is shown
    } casos[] = {
        {"otros nombres", {200, R"({"status":"APPROVED","obs":"SIN OBSERVACIONES"})"}, evaluada, true, nullptr},
        {"mayusculas", {200, R"({"ESTADO":"A","ANULADA":"S"})"}, evaluada, true, nullptr},
        {"vacia", {200, ""}, evaluada, false, "el servidor respondió sin contenido"},
        {"fault", {200, testsupport::kFaultSoap, "text/xml; charset=utf-8"}, evaluada, false,
         "el servicio respondió con una falla: Afiliado inexistente en padron"},
        {"sin DESESTADO", {200, R"({"estado":"A"})"}, Fila{{QStringLiteral("CODESTADO"), QStringLiteral("B000")}},
         true, "la evaluación de la respuesta no trajo el dato «DESESTADO»"},
        {"sin fila", {200, R"({"estado":"A"})"}, std::nullopt, true, "no trajo ningún resultado"},
    };
    for (const auto& [camino, boton, procedimiento] :
         {std::tuple{control, 3, "norq.OL_JSCtrlSolOscera"}, std::tuple{anula, 2, "norq.OL_JSAnulaSolOscera"}}) {
        testsupport::ProcedimientoGuion propio(QString::fromLatin1(procedimiento));
        for (const auto& c : casos) {
            SCOPED_TRACE(camino + " " + c.nombre);
            peer.responde(camino, c.respuesta);
            propio.responde(c.fila);
            propio.olvida();
            ASSERT_EQ(ordenes(w.lista), QStringList{"713"});
            w.lista->setChecked(w.lista->topLevelItem(0), true);
            desk.clear();
            desk.answer(desktop::vbYes);
            w.cmdControl_Click(boton);
            EXPECT_EQ(propio.recibidas(),
                      c.llega ? QStringList{QString::fromStdString(c.respuesta.cuerpo)} : QStringList());
            std::vector<QString> veredictos;
            for (const auto& mensaje : desk.messages())
                if (mensaje.title == QLatin1String("RESPUESTA"))
                    veredictos.push_back(mensaje.text);
            if (c.motivo) {
                EXPECT_TRUE(sinServicio(c.motivo)) << desk.texts().join(u'|').toStdString();
                EXPECT_TRUE(veredictos.empty());
            } else {
                EXPECT_EQ(veredictos, std::vector<QString>{QStringLiteral(
                                          "Nro Orden: 713\r\nNro Solicitud: 0\r\nEstado : APROBADA POR EL AUDITOR")})
                    << desk.texts().join(u'|').toStdString();
            }
            EXPECT_EQ(estadoOrden(QStringLiteral("bdOS23"), 713), 9);
        }
    }
    w.close();
}

TEST_F(Seguimiento, ResolvedListPrintsAndBillsEachOrderOnceAndAFailedMarkLeavesOnlyItsOrder)
{
    peer.responde(kPdfAmbulatorio, {200, std::string("%PDF-1.4\n%%EOF"), "application/pdf"});
    // The billing mark of order 706 fails half way through the run.
    base.valor(QStringLiteral("bdOS20"),
               QStringLiteral("CREATE TRIGGER falla806 BEFORE UPDATE ON Consumo WHEN "
                              "NEW.Nro_Orden = 706 BEGIN SELECT RAISE(ABORT, 'bloqueada'); END"));
    frmAutPendRes w;
    w.show();
    EXPECT_EQ(w.txtCampos[8]->text(), QStringLiteral("15/04/2024"));
    elige(w, 20);
    EXPECT_TRUE(w.cmdControl[2]->isEnabled());
    EXPECT_FALSE(w.cmdControl[0]->isEnabled());
    EXPECT_TRUE(w.fraInformes->isVisibleTo(&w)); // IAPOS takes attachments
    w.cmdControl_Click(2);                       // "Buscar" with nothing ticked only reads the lists
    ASSERT_EQ(ordenes(w.lista), (QStringList{"705", "705", "706", "707", "708"}));
    EXPECT_EQ(ordenes(w.ltwAutPenInf), QStringList{"709"});

    // "Buscar" follows the last ticked row: 706 (18) enables it, 707 (10) below disables it.
    marca(w.lista, QStringLiteral("706"));
    EXPECT_TRUE(w.cmdControl[2]->isEnabled());
    EXPECT_TRUE(w.cmdControl[0]->isEnabled());
    marca(w.lista, QStringLiteral("707"));
    EXPECT_FALSE(w.cmdControl[2]->isEnabled());
    marca(w.lista, QStringLiteral("705"));
    marca(w.lista, QStringLiteral("708"));

    desk.answer(desktop::vbYes); // IMPRIME ORDENES MARCADAS
    desk.answer(desktop::vbNo);  // no voucher validation for 705: printed all the same
    w.cmdControl_Click(0);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("IMPRIME ORDENES MARCADAS"));
    EXPECT_EQ(desk.messages()[0].defaultButton, 2);
    EXPECT_EQ(desk.messages()[1].text, QStringLiteral("REALIZA VALIDACIÓN BONOS DIGITALES???"));
    EXPECT_EQ(pedidosDe(kPdfAmbulatorio, 705), 1u);
    EXPECT_EQ(pedidosDe(kPdfAmbulatorio, 706), 0u); // its mark failed: not printed
    EXPECT_EQ(pedidosDe(kPdfAmbulatorio, 707), 0u); // state 10 is never printed
    EXPECT_EQ(pedidosDe(kPdfAmbulatorio, 708), 1u);
    const QString os = QStringLiteral("bdOS20");
    EXPECT_EQ(estadoOrden(os, 705), 7);
    EXPECT_EQ(estadoOrden(os, 708), 7);
    EXPECT_EQ(estadoOrden(os, 706), 18);
    EXPECT_EQ(
        base.valor(os, QStringLiteral("SELECT SUM(FacturadoSN) FROM Consumo WHERE Nro_Orden = 705")).toInt(), 2);
    EXPECT_EQ(
        base.valor(os, QStringLiteral("SELECT SUM(FacturadoSN) FROM Consumo WHERE Nro_Orden = 706")).toInt(), 0);
    EXPECT_EQ(w.ultimaFacturacion().facturadas, (std::vector<int>{705, 708}));
    EXPECT_TRUE(desk.texts().back().contains(QStringLiteral("Orden 706")));
    // The lists are read again: the billed orders are gone, the failed one is still there.
    EXPECT_EQ(ordenes(w.lista), (QStringList{"706", "707"}));
    EXPECT_FALSE(w.lista->isChecked(w.lista->topLevelItem(0)));

    // A second run after the fault is mended prints and bills 706 once.
    base.ejecutar(os, QStringLiteral("DROP TRIGGER falla806"));
    marca(w.lista, QStringLiteral("706"));
    desk.answer(desktop::vbYes);
    w.cmdControl_Click(0);
    EXPECT_EQ(pedidosDe(kPdfAmbulatorio, 706), 1u);
    EXPECT_EQ(estadoOrden(os, 706), 8);
    EXPECT_EQ(pedidosDe(kPdfAmbulatorio, 705), 1u);
    w.close();
}

TEST_F(Seguimiento, ResolvedListAFailedPrintInTheMiddleLeavesItsOrderUnbilledAndStaleRowsAreNotPrinted)
{
    peer.responde(kPdfAmbulatorio, {200, std::string("%PDF-1.4\n%%EOF"), "application/pdf"});
    // The maker's document service fails for the second order of the run.
    int abiertos = 0;
    desk.alAbrir = [&] {
        if (++abiertos == 1)
            peer.respondeUnaVez(kPdfAmbulatorio, {500, "caido"});
    };
    frmAutPendRes w;
    w.show();
    elige(w, 20);
    w.cmdControl_Click(2);
    for (const char* nro : {"705", "706", "708"})
        marca(w.lista, QString::fromLatin1(nro));
    desk.answer(desktop::vbYes);
    desk.answer(desktop::vbNo);
    w.cmdControl_Click(0);
    const QString os = QStringLiteral("bdOS20");
    EXPECT_EQ(desk.openedDocuments().size(), 2); // 705 and 708
    EXPECT_EQ(estadoOrden(os, 705), 7);
    EXPECT_EQ(estadoOrden(os, 706), 18); // its mark was given back
    EXPECT_EQ(
        base.valor(os, QStringLiteral("SELECT SUM(FacturadoSN) FROM Consumo WHERE Nro_Orden = 706")).toInt(), 0);
    EXPECT_EQ(estadoOrden(os, 708), 7);
    EXPECT_EQ(w.ultimaFacturacion().facturadas, (std::vector<int>{705, 708}));
    EXPECT_TRUE(desk.texts().back().contains(QStringLiteral("Orden 706: no se pudo imprimir")));

    // Rows read before another workstation billed the order: this run leaves it alone.
    marca(w.lista, QStringLiteral("706"));
    base.ejecutar(os, QStringLiteral("UPDATE Consumo SET estado = 8, FacturadoSN = 1 WHERE Nro_Orden = 706"));
    desk.answer(desktop::vbYes);
    w.cmdControl_Click(0);
    EXPECT_EQ(desk.openedDocuments().size(), 2);
    EXPECT_TRUE(desk.texts().back().contains(QStringLiteral("Orden 706: ya fue facturada")));
    w.close();
}

TEST_F(Seguimiento, ResolvedListNoPrintsNothingAndRefusedVouchersAreNotPrinted)
{
    peer.responde(kPdfAmbulatorio, {200, std::string("%PDF-1.4\n%%EOF"), "application/pdf"});
    registraFalsa(QStringLiteral("frmValidaTramos"), QStringLiteral("N"));
    frmAutPendRes w;
    w.show();
    elige(w, 20);
    w.cmdControl_Click(2);
    marca(w.lista, QStringLiteral("705"));
    desk.answer(desktop::vbNo);
    w.cmdControl_Click(0);
    EXPECT_EQ(peer.cantidad(), 0u);
    EXPECT_EQ(ordenes(w.lista).size(), 5);
    EXPECT_TRUE(falsas.at(QStringLiteral("frmValidaTramos")).isNull()); // never opened

    // Yes to the vouchers: the validation window opens for the order and answers "N", so 705 is
    // neither printed nor billed; a click on "Imprimir" while the window is open does nothing (the
    // voucher window takes the input alone).
    marca(w.lista, QStringLiteral("705"));
    desk.answer(desktop::vbYes);
    desk.answer(desktop::vbYes);
    std::size_t preguntasAntes = 0, preguntasDespues = 0;
    QTimer::singleShot(50, &w, [&] {
        preguntasAntes = desk.messages().size();
        QTest::mouseClick(w.cmdControl[0], Qt::LeftButton);
        preguntasDespues = desk.messages().size();
    });
    w.cmdControl_Click(0);
    const QPointer<VentanaFalsa> bonos = falsas.at(QStringLiteral("frmValidaTramos"));
    ASSERT_FALSE(bonos.isNull());
    EXPECT_EQ(bonos->property("NroOrden").toInt(), 705);
    EXPECT_EQ(bonos->property("ClaseConsumo").toInt(), 0);
    EXPECT_EQ(preguntasDespues, preguntasAntes);
    EXPECT_EQ(peer.cantidad(), 0u);
    EXPECT_EQ(estadoOrden(QStringLiteral("bdOS20"), 705), 17);

    // Validated: printed and billed.
    bonos->respuesta = QStringLiteral("S");
    marca(w.lista, QStringLiteral("705"));
    desk.answer(desktop::vbYes);
    desk.answer(desktop::vbYes);
    w.cmdControl_Click(0);
    EXPECT_EQ(pedidosDe(kPdfAmbulatorio, 705), 1u);
    EXPECT_EQ(estadoOrden(QStringLiteral("bdOS20"), 705), 7);
    w.close();
}

TEST_F(Seguimiento, ResolvedListReopensRejectedOrdersOneAfterAnotherAndAddsRequestedReports)
{
    frmAutPendRes w;
    w.ClaseConsumo = 0;
    w.show();
    elige(w, 20);
    w.cmdControl_Click(2);

    // Without the ambulatory window: the operator is told, nothing else happens.
    registraFalsa(QStringLiteral("frmAutInt"));
    mmain00::registraVentana(QStringLiteral("frmAutPrac"), {});
    marca(w.lista, QStringLiteral("706"));
    w.cmdControl_Click(2);
    EXPECT_TRUE(desk.texts().back().startsWith(QStringLiteral("No se puede reabrir la orden 706")));

    // With it: the window takes the order and the list waits until it is closed, then reads again.
    registraFalsa(QStringLiteral("frmAutPrac"));
    marca(w.lista, QStringLiteral("706"));
    w.cmdControl_Click(2);
    const QPointer<VentanaFalsa> aut = falsas.at(QStringLiteral("frmAutPrac"));
    ASSERT_FALSE(aut.isNull());
    EXPECT_EQ(aut->mostrada, 1);
    EXPECT_EQ(aut->property("ModificaSn"), QVariant(true));
    EXPECT_EQ(aut->property("NroOrden"), QVariant(706));
    EXPECT_EQ(aut->property("ObraSoc"), QVariant(20));
    EXPECT_FALSE(aut->isVisible());
    EXPECT_TRUE(falsas.at(QStringLiteral("frmAutInt")).isNull());
    EXPECT_FALSE(w.lista->isChecked(w.lista->topLevelItem(0))); // read again

    // A window already open holds the operator's request: it is not handed the order.
    aut->cierraSola = false;
    aut->setProperty("NroOrden", 0);
    principal->muestraVentana(QStringLiteral("frmAutPrac"));
    marca(w.lista, QStringLiteral("706"));
    w.cmdControl_Click(2);
    EXPECT_TRUE(desk.texts().back().startsWith(QStringLiteral("Cierre la ventana de autorizaciones ambulatorias")));
    EXPECT_EQ(aut->property("NroOrden"), QVariant(0));
    aut->parentWidget()->close();

    // The new-reports list: ticking or unticking a row opens its order's attachments to add reports.
    ASSERT_EQ(ordenes(w.ltwAutPenInf), QStringList{"709"});
    w.ltwAutPenInf->setChecked(w.ltwAutPenInf->topLevelItem(0), true);
    w.ltwAutPenInf->setChecked(w.ltwAutPenInf->topLevelItem(0), false);
    EXPECT_EQ(adjuntos, (std::vector<std::pair<int, bool>>{{709, true}, {709, true}}));

    // "&Detalle" of ticked orders: view only, once per order, rows unticked.
    marca(w.lista, QStringLiteral("705"));
    w.cmdControl_Click(4);
    EXPECT_EQ(adjuntos.back(), std::make_pair(705, false));
    EXPECT_EQ(adjuntos.size(), 3u);
    EXPECT_TRUE(frmLista::marcadas(w.lista).empty());
    w.close();
}

TEST_F(Seguimiento, AnOnlyInsurerIsChosenAtTheOpeningAndOnlyThePendingListReadsAtOnce)
{
    base.ejecutar(QStringLiteral("bdSalud"), QStringLiteral("DELETE FROM TOSConec WHERE Codigo <> 40"));
    prdCargaObrasSociales();
    frmAutPendSinRes pendientes;
    pendientes.show();
    ASSERT_EQ(pendientes.CboOS->count(), 1);
    EXPECT_EQ(pendientes.txtCampos[2]->text(), QStringLiteral("40"));
    EXPECT_EQ(ordenes(pendientes.lista), (QStringList{"703", "703", "703", "713"}));
    frmAutRea dia;
    dia.show();
    EXPECT_EQ(dia.txtCampos[2]->text(), QStringLiteral("40"));
    EXPECT_EQ(dia.lista->topLevelItemCount(), 0);
    frmAutPendRes resueltas;
    resueltas.show();
    EXPECT_EQ(resueltas.txtCampos[1]->text(), QStringLiteral("40"));
    EXPECT_TRUE(resueltas.cmdControl[2]->isEnabled());
    EXPECT_EQ(resueltas.lista->topLevelItemCount(), 0);
    // An empty period box reads as the server's day (15/05/2024).
    resueltas.txtCampos[8]->setText(QStringLiteral("01/05/2024"));
    resueltas.txtCampos[9]->clear();
    resueltas.cmdControl_Click(2);
    EXPECT_EQ(ordenes(resueltas.lista), (QStringList{"705", "705", "706", "707", "708"}));
    resueltas.txtCampos[8]->clear();
    resueltas.txtCampos[9]->setText(QStringLiteral("15/05/2024"));
    resueltas.cmdControl_Click(2);
    EXPECT_EQ(desk.texts().back(), QStringLiteral("No existen Consumos Autorizados"));
    for (QWidget* w : std::initializer_list<QWidget*>{&pendientes, &dia, &resueltas})
        w->close();
}

TEST_F(Seguimiento, MainWindowMenusOpenEachListWithItsClassOnce)
{
    registraVentanasSeguimiento();
    mmain00 m;
    m.show();
    struct Caso {
        const char* entrada;
        const char* ventana;
        const char* caption;
    };
    for (const Caso& c :
         {Caso{"mnuConsultas(0)", "frmAutRea", "Informe de Autorizaciones Realizadas-Ambulatorias"},
          Caso{"mnuInterna(1)", "frmAutPendRes",
               "Listado de Autorizaciones Pendientes Resueltas-Internaciones"},
          Caso{"mnuConsultas(2)", "frmAutPendSinRes",
               "Listado de Autorizaciones Pendientes Sin Resolver-Ambulatorias"},
          Caso{"mnuConsultas(3)", "frmAutAnulada", "Listado de Autorizaciones Anuladas-Ambulatorias"},
          Caso{"mnuInterna(4)", "frmPerAutRea", "Informe Por Período de Autorizaciones Realizadas -Internaciones"},
          Caso{"mnuConsultas(7)", "rfrmCargado", "Informe de Autorizaciones Ingresadas-Ambulatorias"}}) {
        QAction* a = m.accion(QString::fromLatin1(c.entrada));
        ASSERT_NE(a, nullptr) << c.entrada;
        EXPECT_TRUE(a->isEnabled()) << c.entrada;
        a->trigger();
        QWidget* w = m.findChild<QWidget*>(QString::fromLatin1(c.ventana));
        ASSERT_NE(w, nullptr) << c.ventana;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
    }
    // Chosen again from the other menu: the window is not made a second time; the choice closes the
    // open windows, so it opens afresh with the new class.
    m.accion(QStringLiteral("mnuInterna(0)"))->trigger();
    const auto listas = m.findChildren<frmAutRea*>();
    ASSERT_EQ(listas.size(), 1);
    EXPECT_EQ(listas[0]->ClaseConsumo, 1);
    EXPECT_EQ(listas[0]->windowTitle(), QStringLiteral("Informe de Autorizaciones Realizadas-Internaciones"));
    // Closed with "&Salir", it opens afresh next time.
    listas[0]->cmdControl_Click(1);
    m.accion(QStringLiteral("mnuInterna(0)"))->trigger();
    EXPECT_EQ(listas[0]->windowTitle(), QStringLiteral("Informe de Autorizaciones Realizadas-Internaciones"));
    m.accion(QStringLiteral("mnuInterna(3)"))->trigger();
    const auto anuladas = m.findChildren<frmAutAnulada*>();
    ASSERT_EQ(anuladas.size(), 1);
    EXPECT_EQ(anuladas[0]->ClaseConsumo, 1);
    m.prdCierraForms();
}

// Rows read before another workstation billed the order: no voucher validation is offered for it
// (with BonoxWS the voucher window would open straight away), nothing is printed, and the operator
// is told.
TEST_F(Seguimiento, ResolvedListOffersNoVouchersForAnOrderBilledSinceTheListWasRead)
{
    peer.responde(kPdfAmbulatorio, {200, std::string("%PDF-1.4\n%%EOF"), "application/pdf"});
    registraFalsa(QStringLiteral("frmValidaTramos"), QStringLiteral("S"));
    const QString os = QStringLiteral("bdOS20");
    for (const char* bonoxWS : {"0", "1"}) {
        SCOPED_TRACE(bonoxWS);
        base.ejecutar(os, QStringLiteral("DELETE FROM TParamEspecial WHERE NombreCpo = 'BonoxWS';"
                                         "INSERT INTO TParamEspecial (NombreCpo, ValorCpo) VALUES ('BonoxWS', '%1')")
                              .arg(QLatin1String(bonoxWS)));
        base.ejecutar(os, QStringLiteral("UPDATE Consumo SET estado = 17, FacturadoSN = 0 WHERE Nro_Orden = 705"));
        frmAutPendRes w;
        w.show();
        elige(w, 20);
        w.cmdControl_Click(2);
        marca(w.lista, QStringLiteral("705"));
        base.ejecutar(os, QStringLiteral("UPDATE Consumo SET estado = 7, FacturadoSN = 1 WHERE Nro_Orden = 705"));
        desk.clear();
        desk.answer(desktop::vbYes); // IMPRIME ORDENES MARCADAS
        w.cmdControl_Click(0);
        for (const QString& t : desk.texts())
            EXPECT_NE(t, QStringLiteral("REALIZA VALIDACIÓN BONOS DIGITALES???"));
        EXPECT_TRUE(falsas.at(QStringLiteral("frmValidaTramos")).isNull());
        EXPECT_EQ(pedidosDe(kPdfAmbulatorio, 705), 0u);
        EXPECT_TRUE(desk.texts().back().contains(QStringLiteral("Orden 705: ya fue facturada")));
        w.close();
    }
}

// The attachments window a tick opens works on the list's insurer, though another window chose
// another insurer after it.
TEST_F(Seguimiento, ResolvedListOpensTheAttachmentsOfItsOwnInsurer)
{
    frmAutPendRes w;
    w.show();
    elige(w, 20);
    w.cmdControl_Click(2);
    ASSERT_EQ(ordenes(w.ltwAutPenInf), QStringList{"709"});
    frmAutRea otra;
    otra.show();
    elige(otra, 40);
    QString conexion;
    seguimiento::instalaAdjuntos([&](int, bool) { conexion = estado().gConexion; });
    w.ltwAutPenInf->setChecked(w.ltwAutPenInf->topLevelItem(0), true);
    EXPECT_EQ(conexion, base.conexion(QStringLiteral("bdOS20")));
    otra.close();
    w.close();
}

// The orders a list prints head their co-payment column by the tramo setting of the list's own
// insurer, not of the insurer another window chose last: the day list's re-print of 701 and the
// resolved list's print of an approved order.
TEST_F(Seguimiento, PrintedOrdersHeadTheCoPaymentByTheListsOwnInsurer)
{
    // The text of the last preview a print opened, as printed to PDF.
    const auto ultimaImpresa = [](const char* carpeta) {
        report::VistaPrevia* ultima = nullptr;
        for (QWidget* v : QApplication::allWidgets())
            if (auto* vista = qobject_cast<report::VistaPrevia*>(v); vista && vista->isVisible())
                ultima = vista;
        if (!ultima)
            return QString();
        const QString pdf =
            testsupport::carpetaSalida(QString::fromLatin1(carpeta)) + QStringLiteral("/orden.pdf");
        const bool escrito = ultima->exportaPdf(pdf);
        ultima->close();
        return escrito ? testsupport::textoPdf(pdf) : QString();
    };
    struct Caso {
        const char* nombre;
        bool tramos40;   // insurer 40 prints tramos
        int otraVentana; // the insurer another window chose before the lists chose 40 (0: none)
        const char* resuelta;
    };
    for (const Caso& c : {Caso{"insurer 40 with tramos", true, 0, "705"},
                          Caso{"insurer 40 without, after an insurer-20 window", false, 20, "708"}}) {
        SCOPED_TRACE(c.nombre);
        base.ejecutar(
            QStringLiteral("bdOS40"),
            c.tramos40
                ? QStringLiteral("INSERT INTO TParamEspecial (NombreCpo, ValorCpo) VALUES ('Tramos', '1')")
                : QStringLiteral("DELETE FROM TParamEspecial WHERE NombreCpo = 'Tramos'"));
        ObraSocialActual otra;
        if (c.otraVentana) {
            ASSERT_EQ(prdSeleccionaObraSocial(c.otraVentana, politica::frmAutPrac(false), otra),
                      ResultadoEleccion::Elegida);
        }
        const QString cabecera = c.tramos40 ? QStringLiteral("Tramo Nro.") : QStringLiteral("Coseguro");

        frmAutRea dia;
        dia.ClaseConsumo = 0;
        dia.show();
        elige(dia, 40);
        frmAutPendRes resueltas;
        resueltas.show();
        elige(resueltas, 40);

        dia.cmdControl_Click(2);
        marca(dia.lista, QStringLiteral("701"));
        dia.cmdControl_Click(0);
        const QString reimpresa = ultimaImpresa("tramos-dia");
        EXPECT_TRUE(reimpresa.contains(cabecera)) << reimpresa.toStdString();
        EXPECT_EQ(reimpresa.contains(QStringLiteral("Tramo Nro.")), c.tramos40);

        resueltas.cmdControl_Click(2);
        marca(resueltas.lista, QString::fromLatin1(c.resuelta));
        desk.answer(desktop::vbYes); // IMPRIME ORDENES MARCADAS
        resueltas.cmdControl_Click(0);
        const QString impresa = ultimaImpresa("tramos-resueltas");
        EXPECT_TRUE(impresa.contains(cabecera)) << impresa.toStdString();
        EXPECT_EQ(impresa.contains(QStringLiteral("Tramo Nro.")), c.tramos40);

        dia.close();
        resueltas.close();
        prdCierraObraSocial(otra);
    }
    EXPECT_EQ(desk.unused(), 0u);
}
