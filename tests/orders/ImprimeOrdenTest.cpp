/*
 * Tests how orders are printed and reprinted. Most tests seed an insurer database with the orders
 * from `ordenes`, read one order with leeOrden and lay it out with documentoOrden. They export the
 * layout to PDF and check the extracted text, word positions, page images and bar codes. Other
 * tests drive prdImprimeOrden, which opens either a preview of the layout or a PDF fetched from a
 * fake web peer, and the frmReimpOrd window, which searches for an order and prints it again.
 * Global state lives in estado() and is shared across tests, so the tests that set up their own
 * session end with estado().reset().
 */
#include "orders/ImprimeOrden.h"
#include "orders/frmReimpOrd.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "platform/report/VistaPrevia.h"
#include "refdb/Secretos.h"
#include "search/Busqueda.h"
#include "startup/Estado.h"
#include "startup/Login.h"
#include "startup/ObraSocial.h"
#include "support/BaseDemo.h"
#include "support/Espera.h"
#include "support/Pdf.h"
#include "support/PeerFalso.h"
#include "support/Sesion.h"
#include "support/TempHome.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace q;

namespace {

std::string str(const QString& t)
{
    // Converts text for gtest failure messages, which stream std::string.
    return t.toStdString();
}

// An ambulatory order of three lines (one taken at an urgency, TipoConsumo 2; the others
// programmed, 1) and a programmed internment order, with what
// the views join them to, for an institution (the re-print search keeps to the operator's).
QString ordenes(int sucursal, int institucion = 9001)
{
    // The placeholders are filled in order: %1 is the branch, %2 is a long observation given
    // twice, and %3 is the institution. Order 12345 (state 8, class 0) has co-payments 100.5, 200
    // and 0, which total 300.5. Order 12346 (state 0, class 1) also joins a requesting doctor, an
    // internment type and a floor.
    return QStringLiteral(R"(
INSERT INTO MInstituciones (ID_MInstituciones, Descripcion) VALUES (9001, 'SANATORIO DEL PARQUE');
UPDATE TObraSoc SET Descripcion = 'OSSEG CONVENIO' WHERE Codigo = 6;
INSERT INTO MMedicos (Matricula, Apellidos) VALUES (7001, 'PEREZ JUAN'), (7002, 'LOPEZ ANA');
INSERT INTO MPersonas (Tipo_Documento, Nro_Documento, Nombre_RSocial) VALUES (1, 30111222, 'GOMEZ MARIA');
INSERT INTO MBeneficiarios (Tipo_Documento, Nro_Documento, NroAfil, Cod_Plan) VALUES (1, 30111222, 'AF-778899', 9);
INSERT INTO TPlanes (ID_TPlanes, Cod_Plan, Descripcion) VALUES (9, 9, 'PLAN ORO');
INSERT INTO TNomenc (Cod_Practi, Descripcion, CodNum) VALUES ('420101', 'CONSULTA MEDICA', 420101),
    ('660475', 'HEMOGRAMA COMPLETO', 660475), ('340201', 'ECOGRAFIA ABDOMINAL', 340201), ('430101', 'INTERNACION CLINICA', 430101);
INSERT INTO TTipoInterna (TipoInterna, Interna) VALUES (2, 'CLINICA');
INSERT INTO TPiso (Codigo, Descripcion) VALUES (7, 'TERCER PISO');
INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, Clase, Tipo_Documento, Nro_Documento, Cod_ObraSocial, Cod_Plan,
    Cod_MedEfec, Cod_Practica, Cantidad, Fecha_Autoriza, Coseguro, TipoConsumo, MInstituciones_ID, Diagno) VALUES
    (12345, %1, 8, 0, 1, 30111222, 6, 9, 7001, '420101', 1, '2026-03-04 10:20:00', 100.5, 1, %3, 'J01'),
    (12345, %1, 8, 0, 1, 30111222, 6, 9, 7001, '660475', 2, '2026-03-04 10:20:00', 200, 2, %3, 'K35'),
    (12345, %1, 8, 0, 1, 30111222, 6, 9, 7001, '340201', 1, '2026-03-04 10:20:00', 0, 1, %3, NULL);
INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, Clase, Tipo_Documento, Nro_Documento, Cod_ObraSocial, Cod_Plan,
    Cod_MedEfec, Cod_MedPres, Cod_Practica, Fecha_Autoriza, Fecha_Desde, Fecha_Hasta, TipoConsumo, MInstituciones_ID,
    TipoInterna, Piso, Diagno, Observa) VALUES
    (12346, %1, 0, 1, 1, 30111222, 6, 9, 7002, 7001, '430101', '2026-03-05 00:00:00', '2026-03-05 00:00:00',
     '2026-03-09 00:00:00', 1, %3, 2, 7, 'NEUMONIA', '%2');
)")
        .arg(sucursal)
        .arg(QStringLiteral("Paciente con antecedentes de asma, requiere control diario de saturacion y kinesiologia "
                            "respiratoria dos veces por dia hasta el alta medica definitiva ")
                 .repeated(2))
        .arg(institucion);
}

// Checks that the texts appear in this order in the extracted text.
void enOrden(const QString& texto, const QStringList& valores)
{
    // `desde` moves past each match, so a value found only before the previous one fails; for "a b
    // a" and {"a","a"} the matches fall at 0 and 4.
    qsizetype desde = 0;
    for (const QString& v : valores) {
        const qsizetype en = texto.indexOf(v, desde);
        // An ASSERT in a void helper ends only this helper, so the calling test goes on to its
        // later checks.
        ASSERT_GE(en, 0) << "missing or out of order: " << v.toStdString() << "\n" << texto.toStdString();
        desde = en + v.size();
    }
}

// Fixture on the demo base that uses insurer 6's database as both the insurer connection and the
// current one, seeded with the branch 1 orders.
class ImprimeOrden : public testsupport::ConBaseDemo {
protected:
    ImprimeOrden()
    {
        // Both connections point at the same database, so reading the order and looking up the
        // insurer agree.
        estado().gConexionOS = estado().gConexion = base.conexion(QStringLiteral("bdOS6"));
        base.ejecutar(QStringLiteral("bdOS6"), ordenes(1));
    }
    QString imprime(const char* nombre, qint16 clase, const CaptionsImpresion& c, const DatosImpresion& d)
    {
        std::vector<report::Grupo> grupos;
        // Class 1 reads internment 12346 and any other class reads 12345, always in branch 1.
        EXPECT_TRUE(leeOrden(clase == 1 ? 12346 : 12345, 1, clase, grupos));
        const QString carpeta = testsupport::carpetaSalida(QString::fromLatin1(nombre));
        pdf = carpeta + QStringLiteral("/orden.pdf");
        EXPECT_TRUE(report::exportarPdf(documentoOrden(grupos, c, d, 0), pdf));
        paginas = testsupport::paginasPng(pdf, carpeta);
        return testsupport::textoPdf(pdf);
    }
    QString pdf;
    QStringList paginas;
};

} // namespace

TEST(EleccionImpresion, WebNumberAndClassChooseTheMakersPdf)
{
    struct Caso {
        const char* web;
        qint16 clase;
        bool pdf;
    };
    // Web number 14 takes the maker's PDF for both classes, 20 only for class 0, and 6 or no web
    // number never.
    for (const Caso c : {Caso{"14", 0, true}, {"14", 1, true}, {"6", 0, false}, {"6", 1, false}, {"20", 0, true},
                         {"20", 1, false}, {"", 0, false}, {"", 1, false}})
        EXPECT_EQ(usaPdfDelFabricante(c.clase, QString::fromLatin1(c.web)), c.pdf) << c.web << " " << c.clase;
}

TEST_F(ImprimeOrden, AmbulatoryOrderPrintsItsValuesInLayoutOrderWithItsBarCode)
{
    const QString texto = imprime("orden-ambulatoria", 0, {8, QStringLiteral("Control en 30 dias"), 0, 1, {}, QStringLiteral("TITULAR")},
                                  {QStringLiteral("6"), QStringLiteral("K35"), QStringLiteral("Reimpresion")});
    // The sheet must read in this order: the header, the beneficiary, the order number, each line
    // with its co-payment and type, the 300.5 total, the observation, the diagnosis and the
    // footer.
    enOrden(texto, {QStringLiteral("Convenio:"), QStringLiteral("OSSEG CONVENIO"), QStringLiteral("04/03/2026"),
                    QStringLiteral("SANATORIO DEL PARQUE"), QStringLiteral("PEREZ JUAN"), QStringLiteral("GOMEZ MARIA"),
                    QStringLiteral("TITULAR"), QStringLiteral("AF-778899"), QStringLiteral("PLAN ORO"),
                    QStringLiteral("ORDEN NRO.:"), QStringLiteral("12345"), QStringLiteral("Coseguro"),
                    QStringLiteral("CONSULTA MEDICA"), QStringLiteral("100.5"), QStringLiteral("Normal"),
                    QStringLiteral("##"), QStringLiteral("HEMOGRAMA COMPLETO"), QStringLiteral("Urgencia"),
                    QStringLiteral("ECOGRAFIA ABDOMINAL"), QStringLiteral("Normal"),
                    QStringLiteral("Total Coseguro:"), QStringLiteral("300.5"), QStringLiteral("Control en 30 dias"),
                    QStringLiteral("Diagnóstico:"), QStringLiteral("K35"), QStringLiteral("Firma / Sello del Profesional"),
                    QStringLiteral("AUDITORIA POSTERIOR")});
    EXPECT_TRUE(texto.contains(QStringLiteral("Reimpresion")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Rechazada")));
    EXPECT_EQ(texto.count(QStringLiteral("Total Coseguro:")), 1); // one order, one total
    // Only the line taken at an urgency carries the mark and the type "Urgencia".
    const auto linea = [&](const char* practica) {
        for (const QString& l : texto.split(u'\n'))
            if (l.contains(QString::fromLatin1(practica)))
                return l;
        return QString();
    };
    EXPECT_TRUE(linea("HEMOGRAMA COMPLETO").contains(QStringLiteral("##")));
    EXPECT_TRUE(linea("HEMOGRAMA COMPLETO").contains(QStringLiteral("Urgencia")));
    for (const char* programada : {"CONSULTA MEDICA", "ECOGRAFIA ABDOMINAL"}) {
        EXPECT_FALSE(linea(programada).contains(QStringLiteral("##"))) << programada;
        EXPECT_TRUE(linea(programada).contains(QStringLiteral("Normal"))) << programada;
    }
    ASSERT_EQ(paginas.size(), 1);
    // The bar code holds the order number padded to ten digits, so 12345 reads as 0000012345.
    EXPECT_EQ(testsupport::codigosLeidos(paginas[0]), QStringList{QStringLiteral("I2/5:0000012345")});
}

// The rejected mark and the order number's caption print apart, on the row the header's frame closes:
// neither runs into the other nor over the frame's bottom border, under which the column headers
// begin.
TEST_F(ImprimeOrden, TheRejectedMarkStandsApartFromTheOrderNumberInsideTheFrame)
{
    const QString texto =
        imprime("orden-rechazada", 0, {18, {}, 0, 1, {}, {}}, {QStringLiteral("6"), {}, {}});
    // At least two blanks must separate the mark from the caption in the layout text, so that the
    // two never run together.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Rechazada {2,}ORDEN NRO\\.:"))))
        << str(texto);
    const std::vector<testsupport::PalabraPdf> palabras = testsupport::palabrasPdf(pdf);
    // On a missing word it records a non-fatal failure and returns an empty word, so the remaining
    // checks still run.
    const auto palabra = [&](const QString& t) {
        for (const testsupport::PalabraPdf& p : palabras)
            if (p.texto == t)
                return p;
        ADD_FAILURE() << "no word " << str(t);
        return testsupport::PalabraPdf{};
    };
    const testsupport::PalabraPdf rechazada = palabra(QStringLiteral("Rechazada"));
    const testsupport::PalabraPdf orden = palabra(QStringLiteral("ORDEN"));
    const testsupport::PalabraPdf codigo = palabra(QStringLiteral("Código"));
    EXPECT_GE(orden.izq - rechazada.der, 6.0); // points: more than a blank between them
    // Tops within one point put the mark and the caption on the same row.
    EXPECT_NEAR(rechazada.arriba, orden.arriba, 1.0);
    // The frame's bottom is where the column headers' row starts.
    for (const testsupport::PalabraPdf& p : {rechazada, orden, palabra(QStringLiteral("12345"))})
        EXPECT_LE(p.abajo, codigo.arriba) << str(p.texto);
}

// The beneficiary printed is the one the order was authorised for: the one a service accepted
// under the order's number (remembered by the insurer's database) wins over a register entry of
// another person under the same number; without one, the register's.
TEST_F(ImprimeOrden, TheBeneficiaryPrintedIsTheOneTheOrderWasAuthorisedFor)
{
    struct Caso {
        const char* nombre;
        QString sql; // what the insurer's database remembers
        QString beneficiario, afiliado, otro;
    };
    const Caso casos[] = {
        {"in the register only", {}, QStringLiteral("GOMEZ MARIA"), QStringLiteral("AF-778899"), {}},
        {"accepted by the insurer's SOAP service",
         QStringLiteral("INSERT INTO AfilWS (NroAfil, Tipo_Documento, Nro_Documento, ApeyNom) "
                        "VALUES ('30111222', 1, 30111222, 'OHARA LUZ')"),
         QStringLiteral("OHARA LUZ"), QStringLiteral("30111222"), QStringLiteral("GOMEZ MARIA")},
        {"answered by the IAPOS service", QStringLiteral("IAPOS"), QStringLiteral("ROJAS TERESA"),
         QStringLiteral("777/01"), QStringLiteral("GOMEZ MARIA")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clearing AfilWS each time keeps one case's remembered beneficiary from carrying into the
        // next case.
        base.ejecutar(QStringLiteral("bdOS6"), QStringLiteral("DELETE FROM AfilWS"));
        // This value of `sql` is a marker that selects the service path; it is never run as SQL.
        if (c.sql == u"IAPOS") {
            // The beneficiary procedure of insurer 20 loads the service's answer.
            prdBuscaSP(QStringLiteral("NORQ.prd_IaposValBen"),
                       {QStringLiteral(R"([{"nroafil":"777/01","apenom":"ROJAS TERESA","nrodoc":"30111222",)"
                                       R"("tipodoc":"1","cod_plan":"9","desplan":"PLAN ORO"}])"),
                        QStringLiteral("T1Tmpws")},
                       QStringLiteral("Beneficiarios"));
            ASSERT_EQ(estado().gErrNro2, 0) << str(estado().gErrTexto2);
        } else if (!c.sql.isEmpty()) {
            base.ejecutar(QStringLiteral("bdOS6"), c.sql);
        }
        const QString texto =
            imprime("orden-beneficiario", 0, {0, {}, 0, 1, {}, {}}, {QStringLiteral("6"), {}, {}});
        // The beneficiary block must show the document number, then the expected name and
        // affiliate number, then the plan.
        enOrden(texto, {QStringLiteral("Beneficiario:"), QStringLiteral("30111222"), c.beneficiario,
                        c.afiliado, QStringLiteral("Plan:"), QStringLiteral("PLAN ORO")});
        // When another beneficiary is expected, neither the register's name nor its affiliate
        // number may appear.
        if (!c.otro.isEmpty()) {
            EXPECT_FALSE(texto.contains(c.otro)) << str(texto);
            EXPECT_FALSE(texto.contains(QStringLiteral("AF-778899")));
        }
    }
}

// An order whose lines run onto a second sheet: each sheet can be presented alone, so each names the
// order and its beneficiary and carries the bar code; the total closes the last one.
TEST_F(ImprimeOrden, EverySheetOfALongOrderNamesTheOrderAndCarriesTheBarCode)
{
    QString lineas;
    // Twenty-two lines with quantities 10 to 31, all different, so each line can be found by its
    // quantity.
    for (int i = 0; i < 22; ++i)
        lineas += QStringLiteral(
                      "%1(12345, 1, 0, 0, 1, 30111222, 6, 9, 7001, '660475', %2, '2026-03-04 10:20:00', 1, "
                      "1, 9001)")
                      .arg(i == 0 ? QString() : QStringLiteral(","))
                      .arg(i + 10);
    // The three seeded lines are deleted first, so only these 22 make up order 12345.
    base.ejecutar(
        QStringLiteral("bdOS6"),
        QStringLiteral("DELETE FROM Consumo WHERE Nro_Orden = 12345; INSERT INTO Consumo (Nro_Orden, "
                       "Cod_Sucursal, estado, Clase, Tipo_Documento, Nro_Documento, Cod_ObraSocial, "
                       "Cod_Plan, Cod_MedEfec, Cod_Practica, Cantidad, Fecha_Autoriza, Coseguro, "
                       "TipoConsumo, MInstituciones_ID) VALUES ") +
            lineas);
    imprime("orden-larga", 0, {0, {}, 0, 1, {}, {}}, {QStringLiteral("6"), {}, {}});
    ASSERT_EQ(paginas.size(), 2);
    for (int p = 0; p < paginas.size(); ++p) {
        SCOPED_TRACE(p + 1);
        QProcess una;
        // Giving -f and -l the same page extracts that sheet alone, so each sheet's header and bar
        // code are checked on their own.
        una.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(p + 1),
                   QStringLiteral("-l"), QString::number(p + 1), pdf, QStringLiteral("-")});
        ASSERT_TRUE(una.waitForFinished(testsupport::tope(testsupport::kTopeHijo)));
        const QString texto = QString::fromUtf8(una.readAllStandardOutput());
        enOrden(texto, {QStringLiteral("Beneficiario:"), QStringLiteral("GOMEZ MARIA"),
                        QStringLiteral("ORDEN NRO.:"), QStringLiteral("12345"), QStringLiteral("Código"),
                        QStringLiteral("HEMOGRAMA COMPLETO")});
        // The co-payment total prints once, on the last sheet only.
        EXPECT_EQ(texto.count(QStringLiteral("Total Coseguro:")), p + 1 == paginas.size() ? 1 : 0);
        EXPECT_EQ(testsupport::codigosLeidos(paginas[p]), QStringList{QStringLiteral("I2/5:0000012345")});
    }
    // Every line once, none lost at the turn of the page.
    const QString todo = testsupport::textoPdf(pdf);
    // The blank required after the quantity stops 10 from matching inside a longer number, and a
    // count of 1 shows that no line is lost or repeated.
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(todo.count(QRegularExpression(QStringLiteral("HEMOGRAMA COMPLETO\\s+%1\\s").arg(i + 10))),
                  1)
            << i;
}

TEST_F(ImprimeOrden, InternmentOrderWithTitleAndAGrowingObservation)
{
    // Class 1 reads internment 12346, and the title caption is printed in place of the order
    // number caption.
    const QString texto = imprime("orden-internacion", 1,
                                  {0, {}, 1, 1, QStringLiteral("VALE PARA FACTURACIÓN NRO.: "), {}}, {QStringLiteral("6"), {}, {}});
    // The ending phrase of the observation is expected twice because the seeded observation is the
    // same text twice, so the field must print it whole.
    enOrden(texto, {QStringLiteral("OSSEG CONVENIO"), QStringLiteral("Fecha Autorización:"), QStringLiteral("SANATORIO DEL PARQUE"),
                    QStringLiteral("GOMEZ MARIA"), QStringLiteral("PLAN ORO"), QStringLiteral("VALE PARA FACTURACIÓN NRO.:"),
                    QStringLiteral("12346"), QStringLiteral("05/03/2026"), QStringLiteral("09/03/2026"), QStringLiteral("Programada"),
                    QStringLiteral("INTERNACION CLINICA"), QStringLiteral("Médico Solicitante:"), QStringLiteral("LOPEZ ANA"),
                    QStringLiteral("Responsable:"), QStringLiteral("PEREZ JUAN"),
                    QStringLiteral("CLINICA"), QStringLiteral("TERCER PISO"), QStringLiteral("NEUMONIA"),
                    QStringLiteral("Observaciones:"), QStringLiteral("alta medica definitiva"), QStringLiteral("alta medica definitiva")});
    EXPECT_FALSE(texto.contains(QStringLiteral("Rechazada")));
    EXPECT_FALSE(texto.contains(QStringLiteral("ORDEN  NRO.:"))); // the design caption never prints
}

TEST_F(ImprimeOrden, OnTheLayoutThePreviewOpensAndClosingItRestoresTheConnection)
{
    desktop::ScriptedDesktop desk;
    // With insurer 6's database the order goes to the layout, so a preview comes back.
    report::VistaPrevia* vista = prdImprimeOrden(12346, 1, 0, {}, 1, 1, 1, QStringLiteral("ORDEN NRO.: "), {});
    ASSERT_NE(vista, nullptr);
    EXPECT_EQ(vista->documento().diseno->nombre, QStringLiteral("drAutorizacion"));
    // Saving it as PDF offers the order's number as the file's name.
    desk.file({});
    EXPECT_FALSE(vista->exportaPdf());
    ASSERT_EQ(desk.fileRequests().size(), 1u);
    EXPECT_TRUE(desk.fileRequests()[0].suggested.endsWith(QStringLiteral("/Orden 12346.pdf")))
        << desk.fileRequests()[0].suggested.toStdString();
    // Changing gConexion before closing shows that closing sets it back to the insurer's
    // connection.
    estado().gConexion = QStringLiteral("otra");
    vista->close();
    EXPECT_EQ(estado().gConexion, estado().gConexionOS);
}

TEST(ImprimeOrdenPdf, TheMakersPdfIsAskedForAndOpenedOnlyWhenItIsOne)
{
    testsupport::BaseDemo base;
    testsupport::TempHome home;
    refdb::escribirSecretos(home.path());
    testsupport::PeerFalso peer;
    testsupport::apuntaServiciosA(peer);
    desktop::ScriptedDesktop desk;
    estado().gConexionOS = estado().gConexion = base.conexion(QStringLiteral("bdOS20")); // NroObSocWeb 14
    estado().gDirTemp = home.path() + u'/';
    // The fake peer answers the practice listing with a minimal PDF and the other listing with
    // HTML.
    peer.responde("/modulos/orden/listarOrdenPractica.php", {200, std::string("%PDF-1.4\n%%EOF"), "application/pdf"});
    peer.responde("/modulos/orden/listar.php", {200, std::string("<html>error</html>"), "text/html"});

    // The maker's PDF path returns no preview, and its single request sends the order fields
    // form-encoded, so the observation's & and = arrive as %26 and %3D.
    EXPECT_EQ(prdImprimeOrden(555, 2, 8, QStringLiteral("a&b=c"), 0, 1, 1, {}, {}), nullptr);
    ASSERT_EQ(peer.peticiones().size(), 1u);
    EXPECT_EQ(peer.peticiones()[0].cuerpo,
              "nroorden=555&sucursal=2&copia=Reimpresion&tipoorden=0&observa=a%26b%3Dc&diagno=");
    // The downloaded answer is opened once, as a .pdf file.
    ASSERT_EQ(desk.openedDocuments().size(), 1);
    EXPECT_TRUE(desk.openedDocuments()[0].endsWith(QStringLiteral(".pdf")));

    EXPECT_EQ(prdImprimeOrden(556, 2, 0, {}, 1, 0, 1, {}, {}), nullptr); // an answer that is no PDF
    ASSERT_EQ(peer.peticiones().size(), 2u);
    EXPECT_EQ(peer.peticiones()[1].cuerpo, "nroorden=556&sucursal=2&copia=&tipoorden=1&observa=&diagno=");
    EXPECT_EQ(desk.openedDocuments().size(), 1); // nothing more opened
    // Clears the global state so the temporary folder and the connections set here do not reach
    // later tests.
    estado().reset();
}

TEST(frmReimpOrdVentana, FindsAnOrderPrintsItAgainAndAnOrderNotFoundPrintsNothing)
{
    testsupport::SesionDemo s;
    testsupport::BaseDemo& base = s.base;
    desktop::ScriptedDesktop& desk = s.desk;

    frmReimpOrd w;
    w.show();
    // Choosing insurer 6 and running its click handler opens that insurer's database for the
    // search.
    w.CboOS->setCurrentIndex(w.CboOS->findData(6));
    w.CboOS_Click();
    const Operador& op = estado().OperadorSesion;
    // The orders are seeded for the session operator's branch and institution so that the search
    // can find them.
    base.ejecutar(QStringLiteral("bdOS6"), ordenes(op.gSucursal, op.gIdInstitucion));
    // An order of another institution is never offered.
    base.ejecutar(QStringLiteral("bdOS6"),
                  QStringLiteral("INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, Clase, Tipo_Documento, "
                                 "Nro_Documento, Cod_ObraSocial, Cod_Plan, Cod_Practica, MInstituciones_ID) "
                                 "VALUES (12347, %1, 0, 0, 1, 30111222, 6, 9, '420101', %2)")
                      .arg(op.gSucursal)
                      .arg(op.gIdInstitucion + 1));

    // The typed dots are dropped, and the box then shows 12345.
    w.txtOrden->setText(QStringLiteral("12.345"));
    w.cmdBusBenef_Click();
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(w.txtOrden->text(), QStringLiteral("12345"));
    EXPECT_EQ(w.lblOrden->text(), QStringLiteral("GOMEZ MARIA"));
    // The found order's state and class are kept for the print that follows.
    EXPECT_EQ(w.estadoOrden(), 8);
    EXPECT_EQ(w.clase(), 0);
    w.cmdAutoriza_Click();
    ASSERT_NE(w.ultimaVista(), nullptr);
    const QString carpeta = testsupport::carpetaSalida(QStringLiteral("reimpresion"));
    ASSERT_TRUE(w.ultimaVista()->exportaPdf(carpeta + QStringLiteral("/orden.pdf")));
    const QString texto = testsupport::textoPdf(carpeta + QStringLiteral("/orden.pdf"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Reimpresion")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Rechazada")));
    EXPECT_TRUE(texto.contains(QStringLiteral("HEMOGRAMA COMPLETO")));
    w.ultimaVista()->close();
    // Runs the deletions posted when the preview closed, before the next searches.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Not found (none such, another institution's): said; the name stays empty, the typed text is
    // selected for retyping and the print button does nothing.
    for (const char* numero : {"99999", "12347"}) {
        // One number is not stored at all, and 12347 belongs to another institution.
        w.txtOrden->setText(QString::fromLatin1(numero));
        w.cmdBusBenef_Click();
        EXPECT_FALSE(estado().gEncontroSN) << numero;
        EXPECT_TRUE(w.lblOrden->text().isEmpty()) << numero;
        EXPECT_EQ(w.txtOrden->selectedText(), QString::fromLatin1(numero));
        EXPECT_EQ(w.clase(), 0);
        EXPECT_EQ(w.estadoOrden(), 0);
        w.cmdAutoriza_Click();
        // When nothing is found, printing opens no preview.
        EXPECT_EQ(w.ultimaVista(), nullptr) << numero;
        EXPECT_TRUE(desk.texts().constLast().startsWith(
            QStringLiteral("No se encontró ninguna orden para reimprimir con \"%1\"").arg(QLatin1String(numero))))
            << desk.texts().join(u'|').toStdString();
    }
    // There is one message for each failed search, and none from the search that succeeded.
    EXPECT_EQ(desk.messages().size(), 2U);
    w.close();
    estado().reset();
}

TEST(frmReimpOrdVentana, SearchPatterns)
{
    // A number loses its dots; other text is matched anywhere by wrapping it in %; a leading *
    // becomes a leading % with no trailing one; a typed % is kept as it is; blanks give an empty
    // pattern.
    const std::pair<const char*, const char*> casos[] = {
        {"12.345", "12345"}, {"gomez", "%gomez%"}, {"*mar", "%mar"}, {"*", "%"}, {"%go", "%go"}, {"  ", ""}};
    for (const auto& [escrito, patron] : casos)
        EXPECT_EQ(frmReimpOrd::patronBusqueda(QString::fromLatin1(escrito)), QString::fromLatin1(patron))
            << escrito;
}

// The co-payment column of a re-printed order is headed by the tramo setting of the insurer chosen
// in the re-print window, not of the insurer another window chose or the database the window
// opened on.
TEST(frmReimpOrdVentana, TheCoPaymentHeadIsTheChosenInsurers)
{
    testsupport::SesionDemo s;

    struct Caso {
        const char* nombre;
        int otraVentana; // the insurer another window chose before this one opened (0: none)
        bool tramos40;   // insurer 40 prints tramos
    };
    for (const Caso& c :
         {Caso{"insurer 40 with tramos", 0, true}, Caso{"after an insurer-20 window", 20, false}}) {
        SCOPED_TRACE(c.nombre);
        // Each case starts both connections from the base connection, so neither the previous case
        // nor the database the window opens on decides the heading.
        estado().gConexionOS = estado().gConexion = estado().gConexionBase;
        // Insurer 40's Tramos parameter is set or removed to match the case.
        s.base.ejecutar(QStringLiteral("bdOS40"),
                        c.tramos40 ? QStringLiteral("INSERT INTO TParamEspecial (NombreCpo, "
                                                    "ValorCpo) VALUES ('Tramos', '1')")
                                   : QStringLiteral("DELETE FROM TParamEspecial WHERE "
                                                    "NombreCpo = 'Tramos'"));
        // Holds the insurer another window may choose; it is closed only after the reprint window,
        // so that insurer is still chosen during the print.
        ObraSocialActual otra;
        if (c.otraVentana) {
            ASSERT_EQ(prdSeleccionaObraSocial(c.otraVentana, politica::frmAutPrac(false), otra),
                      ResultadoEleccion::Elegida);
        }
        {
            // The block destroys the window before the other insurer is closed and the deferred
            // deletions run.
            frmReimpOrd w;
            w.show();
            w.CboOS->setCurrentIndex(w.CboOS->findData(40));
            w.CboOS_Click();
            w.txtOrden->setText(QStringLiteral("701"));
            w.cmdBusBenef_Click();
            ASSERT_FALSE(w.lblOrden->text().isEmpty());
            w.cmdAutoriza_Click();
            ASSERT_NE(w.ultimaVista(), nullptr);
            const QString pdf = testsupport::carpetaSalida(QStringLiteral("reimpresion-tramos")) +
                                QStringLiteral("/orden.pdf");
            ASSERT_TRUE(w.ultimaVista()->exportaPdf(pdf));
            // The tramo heading appears exactly when insurer 40 has Tramos set, whatever the other
            // window chose.
            EXPECT_EQ(testsupport::textoPdf(pdf).contains(QStringLiteral("Tramo Nro.")), c.tramos40);
            w.ultimaVista()->close();
            w.close();
        }
        prdCierraObraSocial(otra);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // No case may show a message box.
    EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
}
