// One ambulatory request per insurer path, from choosing the insurer in the window to the stored
// order and its printed order: driven through the real widgets (combo, typed boxes and Enter, the
// entry and submission buttons) with scripted dialogs, offscreen, on the reference database; the
// insurers' and the maker's services are fake peers.
#include "Ventana.h"

#include "platform/report/VistaPrevia.h"
#include "support/Pdf.h"
#include "support/PeerFalso.h"
#include "ui/ListView.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <set>

namespace {

using testsupport::RespuestaGuion;
using testsupport::VentanaAmbulatoria;

const char* const kDocumentoFabricante = "/modulos/orden/listarOrdenPractica.php";

// A one-page PDF holding `texto`, as the maker's document service answers.
std::string pdfCon(const QString& texto)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        QPainter p(&pdf);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        p.drawText(QRect(0, 0, pdf.width(), pdf.height() / 4), Qt::AlignLeft | Qt::AlignTop, texto);
    }
    return bytes.toStdString();
}

RespuestaGuion json(const std::string& cuerpo)
{
    return {200, cuerpo, "application/json"};
}

std::string respuestaOsseg(const std::string& nombre, const std::string& plan)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
           "<ValidarBeneficiarioWS.ExecuteResponse xmlns=\"OssegWebServer\">"
           "<Afilnombre>" +
           nombre + "</Afilnombre><Afilplan>" + plan +
           "</Afilplan><Afiledad>40</Afiledad>"
           "<Procesoestado>S</Procesoestado><Procesoobservac>ok</Procesoobservac>"
           "</ValidarBeneficiarioWS.ExecuteResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

struct Servicio {
    const char* camino;
    RespuestaGuion respuesta;
};

// One insurer's road: what is typed, what its services answer, what the window shows and stores.
struct Camino {
    const char* caso;
    int obraSocial;
    const char* beneficiario; // typed in the beneficiary box, then Enter
    const char* nombre;       // the beneficiary's name the window then shows
    std::vector<Servicio> servicios;
    std::vector<desktop::Answer> respuestas; // the scripted answers after the confirmation's Yes
    bool pdfDelFabricante;                   // printed as the maker's document (else the order report)
    int nroOrdenEnLinea;                     // on line: the number the maker gives; 0: stored here
};

class Recorrido : public ::testing::TestWithParam<Camino> {
protected:
    Recorrido()
    {
        testsupport::apuntaServiciosA(peer, 5);
        q::estado().gDirTemp = v.home.path() + u'/';
        for (const Servicio& s : GetParam().servicios)
            peer.responde(s.camino, s.respuesta);
        peer.responde(kDocumentoFabricante,
                      {200, pdfCon(QStringLiteral("ORDEN DEL FABRICANTE")), "application/pdf"});
    }

    // The operator's choice in the insurer combo.
    void eligeObraSocial(int codigo)
    {
        const int i = w->CboOS->findData(codigo);
        ASSERT_GE(i, 0);
        w->CboOS->setCurrentIndex(i);
        emit w->CboOS->activated(i);
    }

    // Types into a box and presses Enter there.
    void escribe(int campo, const QString& texto)
    {
        QLineEdit* caja = w->txtCampos[static_cast<std::size_t>(campo)];
        caja->setFocus();
        caja->clear();
        QTest::keyClicks(caja, texto);
        QTest::keyClick(caja, Qt::Key_Return);
    }

    q::report::VistaPrevia* vista() const
    {
        for (QWidget* t : QApplication::allWidgets())
            if (auto* p = qobject_cast<q::report::VistaPrevia*>(t))
                return p;
        return nullptr;
    }

    int entero(const QString& sql)
    {
        return v.base.valor(QStringLiteral("bdOS%1").arg(GetParam().obraSocial), sql).toInt();
    }

    VentanaAmbulatoria v;
    testsupport::PeerFalso peer;
    q::frmAutPrac* w = nullptr;
};

TEST_P(Recorrido, FromTheInsurerToThePrintedOrder)
{
    const Camino& c = GetParam();
    w = v.abre();
    ASSERT_NE(w, nullptr);
    eligeObraSocial(c.obraSocial);
    ASSERT_TRUE(w->obraSocial().elegida);
    v.desk.clear();

    // The header: the beneficiary by the insurer's own path, then both physicians.
    escribe(3, QString::fromLatin1(c.beneficiario));
    escribe(0, QStringLiteral("1001"));
    escribe(1, QStringLiteral("1002"));
    EXPECT_EQ(w->lblDatos[3]->text(), QString::fromLatin1(c.nombre));
    EXPECT_EQ(w->lblDatos[0]->text(), QStringLiteral("GARCIA ALBERTO"));
    EXPECT_EQ(w->lblDatos[1]->text(), QStringLiteral("GARCIA BEATRIZ"));

    // One practice line, decided by the insurer's rules: at once, or to the maker for insurer 23.
    escribe(4, QStringLiteral("42.01.01"));
    escribe(5, QStringLiteral("1"));
    w->cmdControl[0]->click();
    ASSERT_TRUE(v.desk.messages().empty()) << v.desk.texts().join(u'|').toStdString();
    ASSERT_EQ(w->ltwAutorizacion->topLevelItemCount(), 1);
    const bool enLinea = c.nroOrdenEnLinea != 0;
    EXPECT_EQ(w->ltwAutorizacion->topLevelItem(0)->text(23),
              enLinea ? QStringLiteral("9") : QStringLiteral("0"));

    const int nro = entero(QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE cod_sucursal = 1"));
    v.desk.answer(desktop::vbYes);
    for (desktop::Answer a : c.respuestas)
        v.desk.answer(a);
    w->cmdAutoriza->click();
    ASSERT_GE(v.desk.messages().size(), 1u);
    EXPECT_EQ(v.desk.messages()[0].text, QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???"));
    EXPECT_EQ(v.desk.unused(), 0u) << v.desk.texts().join(u'|').toStdString();
    EXPECT_EQ(v.desk.messages().size(), 1u + c.respuestas.size()) << v.desk.texts().join(u'|').toStdString();
    EXPECT_EQ(w->ltwAutorizacion->topLevelItemCount(), 0); // cleared for the next request

    // The order: stored here under the branch's next number, or numbered by the maker; stamped.
    const int orden = enLinea ? c.nroOrdenEnLinea : nro;
    if (enLinea) {
        EXPECT_EQ(entero(QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE cod_sucursal = 1")), nro);
    } else {
        EXPECT_EQ(entero(QStringLiteral(
                             "SELECT count(*) FROM Consumo WHERE Nro_Orden = %1 AND estado = 0 AND "
                             "Cod_Practica = '42.01.01' AND Cod_MedEfec = 1001 AND Cod_MedPres = 1002 AND "
                             "Cod_ObraSocial = %2")
                             .arg(nro)
                             .arg(c.obraSocial)),
                  1);
    }
    EXPECT_EQ(entero(QStringLiteral("SELECT count(*) FROM AutVersion WHERE Nro_Orden = %1").arg(orden)), 1);

    // Each of the insurer's services was asked.
    std::set<std::string> pedidos;
    for (const auto& p : peer.peticiones())
        pedidos.insert(p.camino);
    for (const Servicio& s : c.servicios)
        EXPECT_TRUE(pedidos.count(s.camino)) << s.camino;

    // The printed order: the order report as a PDF, or the maker's document for the order.
    QString texto;
    if (c.pdfDelFabricante) {
        ASSERT_EQ(v.desk.openedDocuments().size(), 1);
        texto = testsupport::textoPdf(v.desk.openedDocuments()[0]);
        const auto p = peer.peticiones();
        const auto doc =
            std::find_if(p.begin(), p.end(), [](const auto& x) { return x.camino == kDocumentoFabricante; });
        ASSERT_NE(doc, p.end());
        EXPECT_EQ(doc->cuerpo.rfind("nroorden=" + std::to_string(orden) + "&", 0), 0u) << doc->cuerpo;
        EXPECT_TRUE(texto.contains(QStringLiteral("ORDEN DEL FABRICANTE"))) << texto.toStdString();
        EXPECT_EQ(vista(), nullptr);
    } else {
        q::report::VistaPrevia* p = vista();
        ASSERT_NE(p, nullptr);
        const QString pdf =
            testsupport::carpetaSalida(QStringLiteral("recorrido-%1").arg(QString::fromLatin1(c.caso))) +
            QStringLiteral("/orden.pdf");
        ASSERT_TRUE(p->exportaPdf(pdf));
        delete p;
        texto = testsupport::textoPdf(pdf);
        for (const QString& t : {QStringLiteral("ORDEN NRO.:"), QString::number(orden),
                                 QString::fromLatin1(c.nombre), QStringLiteral("CONSULTA MEDICA")})
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    }
}

// The database insurers find the beneficiary with their own procedures and checks (3 with its debt
// control and own practice list, 13 with its monthly maxima); 6 asks its SOAP service, 20 the IAPOS
// service (and offers the voucher validation: No prints at once), 23 the maker's services; 20, 23
// and 33 print the maker's document of the order.
const Camino kCaminos[] = {
    {"Plain", 40, "20999888", "QUIROGA ELENA", {}, {}, false, 0},
    {"Insurer3", 3, "28100001", "ACTIVO ALBA", {}, {}, false, 0},
    {"Insurer6",
     6,
     "20999888",
     "QUIROGA ELENA",
     {{"/OssegWebServer/servlet/com.ossegwebserver.avalidarbeneficiariows",
       {200, respuestaOsseg("QUIROGA ELENA", "1 PLAN GENERAL"), "text/xml; charset=utf-8"}}},
     {},
     false,
     0},
    {"Insurer13", 13, "28100001", "ACTIVO ALBA", {}, {}, false, 0},
    {"Insurer20",
     20,
     "28100001",
     "ACTIVO ALBA",
     {{"/modulos/ws/afil_iapos.php",
       json(
           R"([{"nroafil":"28100001","apenom":"ACTIVO ALBA","nrodoc":"28100001","tipodoc":"1","cod_plan":"1","edad":"42","sdt_cob":""}])")}},
     {desktop::vbNo},
     true,
     0},
    {"Insurer23",
     23,
     "20999888",
     "QUIROGA ELENA",
     {{"/modulos/ws/afil_osceara.php",
       json(R"({"codestado":"B000","desestado":"ACTIVO","apeynom":"QUIROGA ELENA"})")},
      {"/modulos/ws/cargasol_osceara.php",
       json(R"({"codestado":"B000","desestado":"APROBADA","nroorden":4711,"nroop":0})")}},
     {},
     true,
     4711},
    {"Insurer33", 33, "20999888", "QUIROGA ELENA", {}, {}, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Caminos, Recorrido, ::testing::ValuesIn(kCaminos),
                         [](const auto& i) { return std::string(i.param.caso); });

} // namespace
