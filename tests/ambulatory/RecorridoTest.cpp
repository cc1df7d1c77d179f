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
#include <QRegularExpression>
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

// Types into a box of the window and presses Enter there.
void escribe(q::frmAutPrac* w, int campo, const QString& texto)
{
    QLineEdit* caja = w->txtCampos[static_cast<std::size_t>(campo)];
    caja->setFocus();
    caja->clear();
    QTest::keyClicks(caja, texto);
    QTest::keyClick(caja, Qt::Key_Return);
}

// The print preview the submission opened, if any.
q::report::VistaPrevia* vista()
{
    for (QWidget* t : QApplication::allWidgets())
        if (auto* p = qobject_cast<q::report::VistaPrevia*>(t))
            return p;
    return nullptr;
}

// The preview's order as text (pdftotext), exported under `nombre`; the preview is closed.
QString textoImpreso(q::report::VistaPrevia* p, const QString& nombre)
{
    const QString pdf = testsupport::carpetaSalida(nombre) + QStringLiteral("/orden.pdf");
    if (!p->exportaPdf(pdf))
        return {};
    delete p;
    return testsupport::textoPdf(pdf);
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
    const QString convenio = w->lblDatos[2]->text();
    v.desk.clear();

    // The header: the beneficiary by the insurer's own path, then both physicians.
    escribe(w, 3, QString::fromLatin1(c.beneficiario));
    escribe(w, 0, QStringLiteral("1001"));
    escribe(w, 1, QStringLiteral("1002"));
    EXPECT_EQ(w->lblDatos[3]->text(), QString::fromLatin1(c.nombre));
    EXPECT_EQ(w->lblDatos[0]->text(), QStringLiteral("GARCIA ALBERTO"));
    EXPECT_EQ(w->lblDatos[1]->text(), QStringLiteral("GARCIA BEATRIZ"));

    // One practice line, decided by the insurer's rules: at once, or to the maker for insurer 23.
    escribe(w, 4, QStringLiteral("42.01.01"));
    escribe(w, 5, QStringLiteral("1"));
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
        texto = textoImpreso(p, QStringLiteral("recorrido-%1").arg(QString::fromLatin1(c.caso)));
        for (const QString& t : {QStringLiteral("ORDEN NRO.:"), QString::number(orden),
                                 QString::fromLatin1(c.nombre), QStringLiteral("CONSULTA MEDICA")})
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
        // Every insurer's order names its agreement.
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Convenio: +") + convenio)))
            << texto.toStdString();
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

// The README's ambulatory walk: the plain insurer, its demo beneficiary, both physicians and three
// practices, one of them twice. The order is stored with the values entered, one row per line, and
// its printed order shows each line as the grid held it.
TEST(RecorridoReadme, TheOrderIsStoredAndPrintedWithTheValuesEntered)
{
    VentanaAmbulatoria v;
    q::frmAutPrac* w = v.abre();
    ASSERT_NE(w, nullptr);
    const int i = w->CboOS->findData(40);
    w->CboOS->setCurrentIndex(i);
    emit w->CboOS->activated(i);
    v.desk.clear();
    escribe(w, 3, QStringLiteral("20999888"));
    escribe(w, 0, QStringLiteral("1001"));
    escribe(w, 1, QStringLiteral("1002"));
    ASSERT_EQ(w->lblDatos[3]->text(), QStringLiteral("QUIROGA ELENA"));
    const struct {
        const char* codigo;
        const char* cantidad;
        const char* descripcion;
    } lineas[] = {{"42.01.01", "1", "CONSULTA MEDICA"},
                  {"42.01.02", "2", "CONSULTA MEDICA DOMICILIARIA"},
                  {"66.01.01", "1", "HEMOGRAMA"}};
    for (const auto& l : lineas) {
        escribe(w, 4, QString::fromLatin1(l.codigo));
        escribe(w, 5, QString::fromLatin1(l.cantidad));
        w->cmdControl[0]->click();
    }
    ASSERT_TRUE(v.desk.messages().empty()) << v.desk.texts().join(u'|').toStdString();
    ASSERT_EQ(w->ltwAutorizacion->topLevelItemCount(), 3);
    QStringList coseguros;
    for (int f = 0; f < 3; ++f)
        coseguros << w->ltwAutorizacion->topLevelItem(f)->text(20);
    const QString total = w->txtCoseguro->text();

    const auto valor = [&](const QString& sql) { return v.base.valor(QStringLiteral("bdOS40"), sql); };
    const int nro = valor(QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE cod_sucursal = 1")).toInt();
    v.desk.answer(desktop::vbYes);
    w->cmdAutoriza->click();
    EXPECT_EQ(v.desk.texts(), QStringList{QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???")});

    for (int f = 0; f < 3; ++f) {
        const auto& l = lineas[f];
        SCOPED_TRACE(l.codigo);
        const QString fila = valor(QStringLiteral("SELECT Nro_Documento || '/' || Cod_MedEfec || '/' || Cod_MedPres || "
                                                  "'/' || Cantidad || '/' || estado || '/' || IFNULL(TipoConsumo, '') "
                                                  "FROM Consumo WHERE Nro_Orden = %1 AND Cod_Practica = '%2'")
                                       .arg(nro)
                                       .arg(QString::fromLatin1(l.codigo)))
                                 .toString();
        // Authorised (0), not taken at an urgency: the window's type, 0.
        EXPECT_EQ(fila, QStringLiteral("20999888/1001/1002/%1/0/0").arg(QString::fromLatin1(l.cantidad)));
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Coseguro FROM Consumo WHERE Nro_Orden = %1 AND Cod_Practica = '%2'")
                                   .arg(nro)
                                   .arg(QString::fromLatin1(l.codigo)))
                             .toDouble(),
                         coseguros[f].toDouble());
    }

    q::report::VistaPrevia* p = vista();
    ASSERT_NE(p, nullptr);
    const QString texto = textoImpreso(p, QStringLiteral("recorrido-readme"));
    const auto linea = [&](const QString& clave) {
        for (const QString& t : texto.split(u'\n'))
            if (t.contains(clave))
                return t.simplified();
        return QString();
    };
    EXPECT_TRUE(linea(QStringLiteral("Convenio:")).contains(QStringLiteral("OSLOCAL"))) << texto.toStdString();
    EXPECT_TRUE(linea(QStringLiteral("Efector:")).contains(QStringLiteral("1001 GARCIA ALBERTO"))) << texto.toStdString();
    EXPECT_TRUE(linea(QStringLiteral("QUIROGA ELENA")).contains(QStringLiteral("20999888"))) << texto.toStdString();
    for (int f = 0; f < 3; ++f) {
        const auto& l = lineas[f];
        const QString impresa = linea(QString::fromLatin1(l.descripcion) + u' ');
        EXPECT_EQ(impresa, QStringLiteral("%1 %2 %3 %4 Normal")
                               .arg(QString::fromLatin1(l.codigo), QString::fromLatin1(l.descripcion),
                                    QString::fromLatin1(l.cantidad), coseguros[f]))
            << texto.toStdString();
    }
    // The total as the window showed it (the report prints the amount as the view gives it).
    EXPECT_EQ(total, QStringLiteral("420.00"));
    EXPECT_EQ(linea(QStringLiteral("Total Coseguro:")).section(u' ', -1).toDouble(), total.toDouble()) << texto.toStdString();
}

} // namespace
