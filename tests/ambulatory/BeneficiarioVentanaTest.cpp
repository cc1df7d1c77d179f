// The beneficiary steps driven through the real window, offscreen.
#include "Ventana.h"

#include "ambulatory/BeneficiarioVentana.h"
#include "support/AfiliadoOscera.h"
#include "support/PeerFalso.h"
#include "support/RespuestasSinDatos.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Returns the current text of box i; the index is cast for the container's subscript and is not
// range-checked here, so i must name an existing box.
QString caja(q::frmAutPrac* w, int i)
{
    return w->txtCampos[static_cast<std::size_t>(i)]->text();
}

// Same as caja, but for the label i of lblDatos, where the window shows descriptions such as the
// beneficiary's name and plan.
QString etiqueta(q::frmAutPrac* w, int i)
{
    return w->lblDatos[static_cast<std::size_t>(i)]->text();
}

// Typing into box 3 and then calling the button's handler directly runs the same look-up a click
// would, with no event loop needed.
void busca(q::frmAutPrac* w, const QString& texto)
{
    w->txtCampos[3]->setText(texto);
    w->cmdBusBenef_Click();
}

} // namespace

TEST(BeneficiarioVentana, AFoundBeneficiaryFillsTheHeaderAndARefusalEmptiesIt)
{
    testsupport::VentanaAmbulatoria v;
    q::frmAutPrac* w = v.abre();
    ASSERT_NE(w, nullptr);
    v.elige(w, 40);
    v.desk.clear();

    // A search by affiliate number rewrites box 3 with the document: "28100010/00" goes in,
    // "28100010" comes back, while box 13 keeps the full affiliate number.
    busca(w, QStringLiteral("28100010/00"));
    EXPECT_TRUE(v.desk.messages().empty()) << v.desk.texts().join(u'|').toStdString();
    EXPECT_EQ(caja(w, 3), QStringLiteral("28100010"));
    EXPECT_EQ(caja(w, 8), QStringLiteral("1"));
    EXPECT_EQ(caja(w, 10), QStringLiteral("CARENCIA JULIO"));
    EXPECT_EQ(etiqueta(w, 3), QStringLiteral("CARENCIA JULIO"));
    EXPECT_EQ(caja(w, 11), QStringLiteral("1"));
    EXPECT_EQ(caja(w, 13), QStringLiteral("28100010/00"));
    EXPECT_EQ(caja(w, 42), QStringLiteral("0"));
    EXPECT_EQ(etiqueta(w, 5), QStringLiteral("PLAN GENERAL"));
    EXPECT_EQ(etiqueta(w, 6), QStringLiteral("GARCIA ALBERTO"));
    EXPECT_EQ(etiqueta(w, 12), QStringLiteral("TITULAR"));
    EXPECT_FALSE(caja(w, 29).trimmed().isEmpty());
    // The found row also sets the window's own state, not just its boxes: the waiting-period flag,
    // 75 days since it began, and the co-payment flag.
    EXPECT_TRUE(w->EnCarenciaSN);
    EXPECT_EQ(w->DiasDesdeCarencia, 75);
    EXPECT_TRUE(w->CobraCoseguroSN);

    // Coverage ended: the message, and the beneficiary gone from the header.
    busca(w, QStringLiteral("28100002"));
    // The beneficiary whose coverage ended produces exactly one message, carrying the coverage
    // date, and no leftover from the previous find.
    ASSERT_EQ(v.desk.messages().size(), 1u);
    EXPECT_EQ(v.desk.messages()[0].text, QStringLiteral("Beneficiario NO ACTIVO - Fecha de Cobertura: 31/01/2020"));
    for (int i : {3, 8, 10, 11, 13})
        EXPECT_TRUE(caja(w, i).isEmpty()) << i;
    EXPECT_TRUE(etiqueta(w, 3).isEmpty());
    // The waiting-period flag set by the previous beneficiary is reset, so it cannot leak into the
    // next authorization.
    EXPECT_FALSE(w->EnCarenciaSN);

    // Nobody: the boxes emptied, and the operator reads that nobody matched.
    busca(w, QStringLiteral("28100001"));
    // A beneficiary is found first, so the checks below show that a search finding nobody actively
    // clears the header rather than leaving it as it was.
    EXPECT_EQ(etiqueta(w, 3), QStringLiteral("ACTIVO ALBA"));
    v.desk.clear();
    busca(w, QStringLiteral("NADIE ASI"));
    ASSERT_EQ(v.desk.messages().size(), 1u);
    EXPECT_TRUE(v.desk.messages()[0].text.startsWith(QStringLiteral("No se encontró ningún beneficiario")));
    EXPECT_TRUE(caja(w, 3).isEmpty());
    EXPECT_TRUE(etiqueta(w, 3).isEmpty());
    EXPECT_TRUE(etiqueta(w, 5).isEmpty());
}

TEST(BeneficiarioVentana, AnAlertStaysAtHandBehindItsButton)
{
    testsupport::VentanaAmbulatoria v;
    q::frmAutPrac* w = v.abre();
    ASSERT_NE(w, nullptr);
    // The operator of an institution that sees the alerts.
    v.base.ejecutar(QStringLiteral("bdOS40"), QStringLiteral("UPDATE AutOperadores SET ID_MInstituciones = 999"));
    v.elige(w, 40);
    v.desk.clear();
    // Only the institution changed above makes the alert appear, and it is shown once as a message
    // while the search runs.
    busca(w, QStringLiteral("28100011"));
    EXPECT_EQ(v.desk.texts(), QStringList{QStringLiteral("PACIENTE CON TRATAMIENTO ONCOLOGICO EN CURSO\n")});
    EXPECT_FALSE(w->cmdAlerta->isHidden());
    // The desk is not cleared, so the second message comes from the button repeating the alert.
    w->cmdAlerta_Click();
    EXPECT_EQ(v.desk.messages().size(), 2u);
    busca(w, QStringLiteral("28100001"));
    // A beneficiary without an alert hides the button again, so it never points at an earlier
    // patient's alert.
    EXPECT_TRUE(w->cmdAlerta->isHidden());
}

TEST(BeneficiarioVentana, Insurer23AcceptedByTheMakersServiceNeedsNoChecks)
{
    testsupport::VentanaAmbulatoria v;
    testsupport::PeerFalso peer;
    // The fake peer answers every service call, with a 5-second limit; the other suite's "no
    // respondió en 1 segundos" for a limit of 1 shows what the number means.
    testsupport::apuntaServiciosA(peer, 5);
    // The code arrives here as "B000" and as "b000" in the other suite, and both identify the
    // beneficiary.
    peer.responde("/modulos/ws/afil_osceara.php",
                  {200, R"({"codestado":"B000","desestado":"ACTIVO","apeynom":"ROJAS TERESA"})"});
    q::frmAutPrac* w = v.abre();
    ASSERT_NE(w, nullptr);
    v.elige(w, 23);
    v.desk.clear();
    // Two characters are enough for insurer 23 in this window; only the internment window asks for
    // three.
    busca(w, QStringLiteral("27"));
    EXPECT_TRUE(v.desk.messages().empty()) << v.desk.texts().join(u'|').toStdString();
    EXPECT_EQ(caja(w, 3), QStringLiteral("27"));
    EXPECT_EQ(etiqueta(w, 3), QStringLiteral("ROJAS TERESA"));
    // Plan 400 and its description are not in the answer, so the window fills them itself for this
    // insurer.
    EXPECT_EQ(caja(w, 11), QStringLiteral("400"));
    EXPECT_EQ(etiqueta(w, 5), QStringLiteral("OSCEARA NARANJA"));
    EXPECT_EQ(caja(w, 29), QStringLiteral("27"));
    // Exactly one call shows the service alone decides: no database search runs before it.
    EXPECT_EQ(peer.cantidad(), 1u);
}

// An answer of status 200 that says nothing the look-up reads itself (insurer 6's leaves, the
// numbers IAPOS's beneficiaries are searched by) is a failed call of the service: its message with
// the reason, nothing remembered, and the window as before (insurer 20 then clears the beneficiary,
// as when its service is down). The service's next real answer identifies as always.
TEST(BeneficiarioVentana, AnAnswerWithoutTheFieldsTheLookUpReadsIsAFailedCall)
{
    using testsupport::RespuestaGuion;
    using testsupport::RespuestaSinDatos;
    // A bare envelope with no namespace prefixes; the good answer built with it still identifies
    // the beneficiary.
    const auto soap = [](const std::string& cuerpo) -> RespuestaGuion {
        return {200, "<?xml version=\"1.0\"?><Envelope><Body><Respuesta>" + cuerpo + "</Respuesta></Body></Envelope>",
                "text/xml; charset=utf-8"};
    };
    // For each insurer, answers of status 200 that lack the data, each with the reason its message
    // must contain, then one good answer and the name it must show.
    const struct {
        int os;
        const char* camino;
        std::vector<RespuestaSinDatos> malas;
        RespuestaGuion buena;
        const char* nombre; // who the good answer identifies
    } servicios[] = {
        {6,
         "/OssegWebServer/servlet/com.ossegwebserver.avalidarbeneficiariows",
         {{"fault", {200, testsupport::kFaultSoap, "text/xml; charset=utf-8"}, "Afiliado inexistente en padron"},
          {"vacia", soap("<Vacio/>"), "no trae el dato «PROCESOESTADO»"},
          {"otra", soap("<Estado>OK</Estado><Mensaje>Servicio activo</Mensaje>"), "no trae el dato «PROCESOESTADO»"},
          {"tipo", soap("<Procesoestado><Codigo>S</Codigo></Procesoestado><Afilnombre>PAZ ANA</Afilnombre>"),
           "no trae el dato «PROCESOESTADO»"},
          {"sin nombre", soap("<Afilnombre> </Afilnombre><Procesoestado>S</Procesoestado>"),
           "«AFILNOMBRE» de la respuesta llegó vacío"},
          {"pagina de error", {200, testsupport::kPaginaError500, "text/html"}, "«500 Internal Server Error»"}},
         soap("<Afilnombre>PAZ ANA</Afilnombre><Afilplan>210 PLAN JOVEN</Afilplan><Afiledad>40</Afiledad>"
              "<Procesoestado>S</Procesoestado>"),
         "PAZ ANA"},
        {20, "/modulos/ws/afil_iapos.php", testsupport::respuestasSinDatos("nroafil"),
         {200, R"([{"nroafil":"28100001","apenom":"ACTIVO ALBA","nrodoc":"28100001","tipodoc":"1","cod_plan":"1"}])"},
         "ACTIVO ALBA"},
    };
    testsupport::VentanaAmbulatoria v;
    testsupport::PeerFalso peer;
    testsupport::apuntaServiciosA(peer, 5);
    q::frmAutPrac* w = v.abre();
    ASSERT_NE(w, nullptr);
    for (const auto& sv : servicios) {
        v.elige(w, sv.os);
        const QString catalogo = QStringLiteral("bdOS%1").arg(sv.os);
        // Counts the remembered beneficiaries in that insurer's catalog.
        const auto recordados = [&] {
            return v.base.valor(catalogo, QStringLiteral("SELECT COUNT(*) FROM AfilWS")).toInt();
        };
        // Taken once per insurer, because no bad answer may add a row, so the count must stay at
        // this value through the whole loop.
        const int antes = recordados();
        for (const RespuestaSinDatos& m : sv.malas) {
            SCOPED_TRACE(std::to_string(sv.os) + " " + m.nombre);
            peer.responde(sv.camino, m.guion);
            v.desk.clear();
            busca(w, QStringLiteral("28100001"));
            ASSERT_EQ(v.desk.messages().size(), 1u) << v.desk.texts().join(u'|').toStdString();
            const desktop::Message& aviso = v.desk.messages()[0];
            EXPECT_EQ(aviso.icon, desktop::Icon::Critical);
            EXPECT_TRUE(aviso.text.startsWith(QStringLiteral("Error al conectar al Web Service\n\n")))
                << aviso.text.toStdString();
            EXPECT_TRUE(aviso.text.contains(QString::fromUtf8(m.motivo))) << aviso.text.toStdString();
            EXPECT_EQ(recordados(), antes);
            // No table whose name ends in Tmpws may be left behind by a failed call.
            EXPECT_EQ(v.base.valor(catalogo, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE "
                                                            "'%Tmpws'"))
                          .toInt(),
                      0);
            // After a failure, searching "28100001" leaves box 3 empty for insurer 20 and still
            // holding "28100001" for insurer 6.
            EXPECT_EQ(caja(w, 3), sv.os == 20 ? QString() : QStringLiteral("28100001"));
            for (int i : {10, 11, 13, 15, 29})
                EXPECT_TRUE(caja(w, i).isEmpty()) << i;
            EXPECT_TRUE(etiqueta(w, 3).isEmpty());
            EXPECT_TRUE(etiqueta(w, 5).isEmpty());
        }
        // The good answer comes after every bad one, which shows that the failed calls left
        // nothing that blocks the next identification.
        peer.responde(sv.camino, sv.buena);
        v.desk.clear();
        busca(w, QStringLiteral("28100001"));
        EXPECT_EQ(etiqueta(w, 3), QString::fromUtf8(sv.nombre)) << v.desk.texts().join(u'|').toStdString();
    }
}

// Insurer 23's answer goes as it came to its procedure, which alone knows the names the service gives
// its fields; the window reads the procedure's row. No answer at all never reaches it; no row, or a
// row without what the look-up reads, is a failed evaluation told with its reason, never a refusal
// or an identification. The look-up after it starts from nothing.
TEST(BeneficiarioVentana, Insurer23sAnswerGoesAsItCameToItsProcedureWhoseRowDecides)
{
    testsupport::VentanaAmbulatoria v;
    testsupport::PeerFalso peer;
    testsupport::apuntaServiciosA(peer, 5);
    q::frmAutPrac* w = v.abre();
    ASSERT_NE(w, nullptr);
    // propio sets the row that the procedure norq.OL_JSBenOscera returns and records the texts it
    // was given.
    testsupport::ProcedimientoGuion propio(QStringLiteral("norq.OL_JSBenOscera"));
    for (const testsupport::CasoAfiliadoOscera& c : testsupport::casosAfiliadoOscera()) {
        SCOPED_TRACE(c.nombre);
        // Every case picks insurer 23 again, so it starts from the window's state after choosing
        // the insurer.
        v.elige(w, 23);
        peer.responde("/modulos/ws/afil_osceara.php", c.respuesta);
        propio.responde(c.fila);
        // Clearing what was received keeps recibidas down to this case's call alone.
        propio.olvida();
        w->txtCampos[3]->clear(); // the previous row's beneficiary goes with its number
        v.desk.clear();
        busca(w, QStringLiteral("123456"));
        // When the answer reaches it, the procedure gets the body exactly as it came; when it does
        // not, it gets nothing at all.
        EXPECT_EQ(propio.recibidas(),
                  c.llega ? QStringList{QString::fromStdString(c.respuesta.cuerpo)} : QStringList());
        if (c.identificado) {
            EXPECT_TRUE(v.desk.messages().empty()) << v.desk.texts().join(u'|').toStdString();
            EXPECT_EQ(etiqueta(w, 3), QString::fromUtf8(c.identificado));
            EXPECT_EQ(caja(w, 10), QString::fromUtf8(c.identificado));
            EXPECT_EQ(caja(w, 11), QStringLiteral("400"));
            EXPECT_EQ(caja(w, 13), QStringLiteral("123456"));
            EXPECT_EQ(caja(w, 3), QStringLiteral("123456"));
            // An identified case has nothing more to check; the checks below are for refusals and
            // failures.
            continue;
        }
        ASSERT_EQ(v.desk.messages().size(), 1u) << v.desk.texts().join(u'|').toStdString();
        const desktop::Message& aviso = v.desk.messages()[0];
        EXPECT_EQ(aviso.icon, desktop::Icon::Critical);
        if (c.rechazo) {
            EXPECT_EQ(aviso.title, QStringLiteral("NO AUTORIZA"));
            EXPECT_EQ(aviso.text, QString::fromUtf8(c.rechazo));
            // A refusal clears the typed number, while a failed evaluation keeps "123456" in box 3
            // for another try.
            EXPECT_TRUE(caja(w, 3).isEmpty());
        } else {
            EXPECT_TRUE(aviso.text.startsWith(QStringLiteral("Error al conectar al Web Service\n\nConsulta de "
                                                             "afiliado (obra social 23): ")))
                << aviso.text.toStdString();
            EXPECT_TRUE(aviso.text.contains(QString::fromUtf8(c.motivo))) << aviso.text.toStdString();
            EXPECT_EQ(caja(w, 3), QStringLiteral("123456"));
        }
        // Whether refused or failed, the rest of the beneficiary's data stays empty.
        for (int i : {10, 11, 13, 29})
            EXPECT_TRUE(caja(w, i).isEmpty()) << i;
        EXPECT_TRUE(etiqueta(w, 3).isEmpty());
        EXPECT_TRUE(etiqueta(w, 5).isEmpty());
    }
}

// IAPOS's empty list names nobody: the look-up finds nobody, as for any number no insurer knows,
// and says so; the next number the service knows is identified.
TEST(BeneficiarioVentana, AnEmptyListFromIaposIsNobodyFound)
{
    testsupport::VentanaAmbulatoria v;
    testsupport::PeerFalso peer;
    testsupport::apuntaServiciosA(peer, 5);
    q::frmAutPrac* w = v.abre();
    ASSERT_NE(w, nullptr);
    v.elige(w, 20);
    // The empty list comes back with status 200 and a JSON content type, so it is a valid answer,
    // not a transport failure.
    peer.responde("/modulos/ws/afil_iapos.php", {200, "[]", "application/json"});
    v.desk.clear();
    busca(w, QStringLiteral("28100099"));
    ASSERT_EQ(v.desk.messages().size(), 1u) << v.desk.texts().join(u'|').toStdString();
    EXPECT_EQ(v.desk.messages()[0].text, QStringLiteral("No se encontró ningún beneficiario para \"28100099\"."));
    // The icon is Information, not Critical: nobody found is not shown as a failure of the
    // service.
    EXPECT_EQ(v.desk.messages()[0].icon, desktop::Icon::Information);
    for (int i : {3, 8, 10, 11, 13, 15, 29})
        EXPECT_TRUE(caja(w, i).isEmpty()) << i;
    EXPECT_TRUE(etiqueta(w, 3).isEmpty());
    // Even the empty answer leaves no table whose name ends in Tmpws.
    EXPECT_EQ(v.base.valor(QStringLiteral("bdOS20"),
                           QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%Tmpws'"))
                  .toInt(),
              0);

    // The next known number is identified, so the empty answer left nothing behind that blocks the
    // look-up.
    peer.responde("/modulos/ws/afil_iapos.php",
                  {200, R"([{"nroafil":"28100001","apenom":"ACTIVO ALBA","nrodoc":"28100001","tipodoc":"1",)"
                        R"("cod_plan":"1"}])"});
    v.desk.clear();
    busca(w, QStringLiteral("28100001"));
    EXPECT_EQ(etiqueta(w, 3), QStringLiteral("ACTIVO ALBA")) << v.desk.texts().join(u'|').toStdString();
}
