/*
 * Runs beneficiaries of the demo database through fncControlaElegibilidad via the fixture's
 * controla, one insurer catalog at a time. A parameterised table checks each message box's text,
 * title and icon in order, the refusal kind, and whether the focus moved on. Further tests read
 * the values that the chain leaves for the practice rules and labels, the family-doctor notice,
 * the plan's last day against the server date with the browser's pick, unreadable tables, the
 * longest waiting period and the coverage states from insurer 20's web service. Cases change data
 * only through ejecutar statements on the chosen catalog.
 */
#include "ConBeneficiario.h"

#include "startup/Datos.h"

using namespace q;
using testambulatorio::ConBeneficiario;

namespace {

class Elegibilidad : public ConBeneficiario {};

using desktop::Icon;

struct Mensaje {
    const char* texto;
    const char* titulo;
    Icon icono;
};

// One beneficiary of the demo through the whole chain: what is shown, in order, and the refusal.
struct Caso {
    // Each row picks the insurer and document; controlaDeuda turns on the debt check, and
    // institucion replaces the one the fixture sets.
    const char* nombre;
    int obraSocial;
    const char* documento;
    int controlaDeuda;
    int institucion;
    std::vector<desktop::Answer> respuestas;
    std::vector<Mensaje> mensajes;
    Rechazo rechazo;
    const char* preparacion = nullptr; // statements run on the insurer's catalog first
};

// Short icon names keep each table row on one or two lines.
const Icon C = Icon::Critical;
const Icon I = Icon::Information;
const Icon N = Icon::None;
const char* const credencial = "Debe retirar la nueva CREDENCIAL en la Delegación\npara utilizar Brenolia\nES URGENCIA ??????";
const char* const agencia = "Comunicarse con Casa Central - Debe pasar por la Agencia";
// Coverage ending on the server's own day already counts as not active, while a past leave date
// does not refuse if coverage runs later. Insurer 33 ignores the plan mark. The credential rows
// show the subrogation box before the question. An excepted institution still sees the debt box
// but is not refused, and special parameters can replace the debt text. The same alert beneficiary
// warns under institution 999 and not under 10.
const Caso kCasos[] = {
        {"activo", 40, "28100001", 1, 10, {}, {}, Rechazo::Ninguno},
        {"cobertura vencida", 40, "28100002", 0, 10, {},
         {{"Beneficiario NO ACTIVO - Fecha de Cobertura: 31/01/2020", "Autorización de Prácticas", I}}, Rechazo::B},
        {"cobertura vencida con texto", 40, "28100003", 0, 10, {},
         {{"AFILIADO SUSPENDIDO POR FALTA DE PAGO", "Autorización de Prácticas", I}}, Rechazo::B},
        {"cobertura hasta hoy", 40, "28100001", 0, 10, {},
         {{"Beneficiario NO ACTIVO - Fecha de Cobertura: 15/05/2024", "Autorización de Prácticas", I}}, Rechazo::B,
         "UPDATE MBenefDatos SET Fecha_Cobertura = '2024-05-15 00:00:00' WHERE MBeneficiarios_ID = "
         "(SELECT MBeneficiarios_ID FROM MBeneficiarios WHERE Nro_Documento = 28100001)"},
        {"baja pasada y cobertura futura", 40, "28100001", 0, 10, {}, {}, Rechazo::Ninguno,
         "UPDATE MBeneficiarios SET Fecha_Baja = '2023-01-01 00:00:00' WHERE Nro_Documento = 28100001;"
         "UPDATE MBenefDatos SET Fecha_Cobertura = '2024-05-16 00:00:00' WHERE MBeneficiarios_ID = "
         "(SELECT MBeneficiarios_ID FROM MBeneficiarios WHERE Nro_Documento = 28100001)"},
        {"plan no autorizado en 3", 3, "28100004", 0, 10, {},
         {{"PLAN SIN AUTORIZACION EN LINEA \n", "Autorización no Permitida", C}}, Rechazo::A},
        {"sin marca de plan en 13", 13, "20123456", 0, 10, {}, {{"  \n", "Autorización no Permitida", C}},
         Rechazo::A},
        {"la marca no cuenta en 33", 33, "28100004", 0, 10, {}, {}, Rechazo::Ninguno},
        {"credencial, urgencia", 40, "28100005", 0, 10, {desktop::vbYes},
         {{"SUBROGA OSDE", "Subrogación", C}, {credencial, "Brenolia no Permitida", N}}, Rechazo::Ninguno},
        {"credencial, no urgencia", 40, "28100005", 0, 10, {desktop::vbNo},
         {{"SUBROGA OSDE", "Subrogación", C}, {credencial, "Brenolia no Permitida", N}}, Rechazo::A},
        {"plan rechazado", 40, "28100013", 0, 10, {}, {{"Plan: PLAN CERRADO \n", "Autorización no Permitida", C}},
         Rechazo::A},
        {"plan rechazado para toda institucion", 40, "28100001", 0, 10, {},
         {{"Plan: PLAN GENERAL \n", "Autorización no Permitida", C}}, Rechazo::A,
         "INSERT INTO TPlanNoAutoriza (Cod_Plan, Cod_ObSoc, ID_MInstituciones, SIAutoriza) VALUES (1, 40, 0, 3)"},
        {"plan que no autoriza en linea", 40, "28100001", 0, 10, {},
         {{"Plan: PLAN GENERAL \nNO Autoriza ON LINE", "Brenolia no Permitida", C}}, Rechazo::A,
         "INSERT INTO TPlanNoAutoriza (Cod_Plan, Cod_ObSoc, ID_MInstituciones, SIAutoriza) VALUES (0, 40, 0, 2)"},
        {"deuda sin urgencias", 3, "28100008", 1, 10, {}, {{agencia, "Autorización de Prácticas", C}}, Rechazo::B},
        {"deuda, institucion exceptuada", 3, "28100008", 1, 10, {}, {{agencia, "Autorización de Prácticas", C}},
         Rechazo::Ninguno, "INSERT INTO TInsExcepOL (Cod_ObSoc, ID_MInstituciones) VALUES (3, 10)"},
        {"deuda con texto de la obra social", 3, "28100008", 1, 10, {},
         {{"PASE POR LA DELEGACION", "Autorización de Prácticas", C}}, Rechazo::B,
         "UPDATE TParamEspecial SET ValorCpo = '2' WHERE NombreCpo = 'NoUrgenDeuda';"
         "INSERT INTO TParamEspecial (NombreCpo, ValorCpo) VALUES ('MjeOLNOauto', 'PASE POR LA DELEGACION')"},
        {"deuda, urgencia", 40, "28100008", 1, 10, {desktop::vbYes},
         {{"Comunicarse con Casa Central - Debe pasar por la Agencia\nES URGENCIA ??????", "Brenolia no Permitida", N}},
         Rechazo::Ninguno},
        {"deuda, no urgencia", 40, "28100008", 1, 10, {desktop::vbNo},
         {{"Comunicarse con Casa Central - Debe pasar por la Agencia\nES URGENCIA ??????", "Brenolia no Permitida", N}},
         Rechazo::B},
        {"deuda sin control", 3, "28100008", 0, 10, {}, {}, Rechazo::Ninguno},
        {"deuda en cero", 3, "28100008", 1, 10, {}, {}, Rechazo::Ninguno,
         "UPDATE DeudaHoy SET saldo = 0 WHERE Nro_DocTit = 28100008"},
        {"deuda en plan exento", 3, "28100009", 1, 10, {}, {{"Comunicarse con Casa Central", "Autorización de Prácticas", I}},
         Rechazo::Ninguno},
        {"alerta", 40, "28100011", 0, 999, {},
         {{"PACIENTE CON TRATAMIENTO ONCOLOGICO EN CURSO\n", "Alerta de Beneficiarios", C}}, Rechazo::Ninguno},
        {"alerta de otra institucion", 40, "28100011", 0, 10, {}, {}, Rechazo::Ninguno},
    };

// The fixture plus one table row per instance, registered over kCasos below.
class Cadena : public ConBeneficiario, public ::testing::WithParamInterface<Caso> {};

} // namespace

TEST_P(Cadena, EachCheckRefusesOrWarnsWithItsMessage)
{
    const Caso& c = GetParam();
    SCOPED_TRACE(c.nombre);
    // The institution is set after choosing the insurer because eligeObraSocial puts it back to
    // 10.
    eligeObraSocial(c.obraSocial);
    estado().OperadorSesion.gIdInstitucion = c.institucion;
    // The preparation runs on the chosen insurer's catalog before the search, so the search
    // already sees the changed rows.
    if (c.preparacion)
        ejecutar(QString::fromUtf8(c.preparacion));
    for (desktop::Answer a : c.respuestas)
        desk.answer(a);
    const ResultadoElegibilidad r = controla(QString::fromUtf8(c.documento), c.controlaDeuda);
    EXPECT_EQ(r.rechazo, c.rechazo);
    // The count is asserted first, with every text joined for the failure message, so the indexed
    // loop stays within both lists.
    ASSERT_EQ(desk.messages().size(), c.mensajes.size()) << desk.texts().join(u'|').toStdString();
    for (std::size_t i = 0; i < c.mensajes.size(); ++i) {
        EXPECT_EQ(desk.messages()[i].text, QString::fromUtf8(c.mensajes[i].texto));
        EXPECT_EQ(desk.messages()[i].title, QString::fromUtf8(c.mensajes[i].titulo));
        EXPECT_EQ(desk.messages()[i].icon, c.mensajes[i].icono);
    }
    EXPECT_EQ(desk.unused(), 0u);
    // The focus moves on only past the credential check.
    const bool pasaCredencial = c.rechazo == Rechazo::Ninguno || std::string(c.nombre).starts_with("deuda");
    EXPECT_EQ(enfoques, pasaCredencial ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Demo, Cadena, ::testing::ValuesIn(kCasos));

TEST_F(Elegibilidad, TheValuesLeftForThePracticeRulesAndTheLabels)
{
    // Waiting period: 75 days since its start, 180 her own longest.
    ResultadoElegibilidad r = controla(QStringLiteral("28100010"));
    // 75 days elapsed against her longest period of 180 keep her waiting.
    EXPECT_TRUE(r.EnCarenciaSN);
    EXPECT_EQ(r.DiasDesdeCarencia, 75);
    EXPECT_EQ(r.MaxDiasCarencia, 180);
    EXPECT_TRUE(r.CobraCoseguroSN);
    EXPECT_FALSE(r.farmacia.visible);
    EXPECT_FALSE(r.aviso.visible);
    EXPECT_EQ(r.FechaHastaPlanCos, QDate(2024, 5, 14));
    EXPECT_EQ(r.Medico, QStringLiteral("GARCIA ALBERTO"));
    EXPECT_EQ(r.Matricula, QStringLiteral("1001"));
    EXPECT_EQ(r.TipoAfil, QStringLiteral("TITULAR"));
    EXPECT_EQ(r.DesPlan, QStringLiteral("PLAN GENERAL"));
    EXPECT_EQ(r.motivo, QStringLiteral("0"));
    EXPECT_EQ(r.MBeneficiarios_ID,
              base.valor(catalogo(), QStringLiteral("SELECT MBeneficiarios_ID FROM MBeneficiarios WHERE Nro_Documento = 28100010"))
                  .toString());
    // Past the period, or without the control, no waiting state.
    ejecutar(QStringLiteral("UPDATE RPlanCaren SET CantDias = 75 WHERE Nro_Documento = 28100010"));
    // With her period cut to 75, exactly the days elapsed, she is no longer waiting: reaching the
    // period ends it.
    EXPECT_FALSE(controla(QStringLiteral("28100010")).EnCarenciaSN);
    // A beneficiary with no waiting row is never waiting.
    EXPECT_FALSE(controla(QStringLiteral("28100001")).EnCarenciaSN);

    // No co-payment: the pharmacy plan shows.
    r = controla(QStringLiteral("28100012"));
    // Without a co-payment, the pharmacy plan label shows along with its plan number.
    EXPECT_FALSE(r.CobraCoseguroSN);
    EXPECT_TRUE(r.farmacia.visible);
    EXPECT_EQ(r.farmacia.texto, QStringLiteral("FARMACIA 40%"));
    EXPECT_EQ(r.PlanColFarm, QStringLiteral("7"));

    // The notice label: a pending credential wins over the subrogation text.
    desk.answer(desktop::vbYes);
    r = controla(QStringLiteral("28100005"));
    EXPECT_EQ(r.aviso.texto, QStringLiteral("CREDENCIAL PENDIENTE"));
    EXPECT_TRUE(r.aviso.visible);
    // With no credential pending, the subrogation text fills the label, keeping its two leading
    // spaces.
    r = controla(QStringLiteral("28100006"));
    EXPECT_EQ(r.aviso.texto, QStringLiteral("  SUBROGA OSDE HASTA 30/06"));

    // Disability with the delivery date, co-payment plan and its last day.
    ejecutar(QStringLiteral("UPDATE MBenefDatos SET Discapacidad = 'MOTRIZ', FechaParto = '2024-08-01 00:00:00', "
                            "Cod_PlanCos = 4, FechaHasta_PlanCos = '2024-12-31 00:00:00' WHERE MBeneficiarios_ID = "
                            "(SELECT MBeneficiarios_ID FROM MBeneficiarios WHERE Nro_Documento = 28100001)"));
    // The disability label joins the disability with the delivery date in day/month/year form, and
    // the co-payment plan and its last day come back as typed values.
    r = controla(QStringLiteral("28100001"));
    EXPECT_EQ(r.discapacidad.texto, QStringLiteral("MOTRIZ F.Parto: 01/08/2024"));
    EXPECT_TRUE(r.discapacidad.visible);
    EXPECT_EQ(r.PlanCoseguro, 4);
    EXPECT_EQ(r.FechaHastaPlanCos, QDate(2024, 12, 31));
}

TEST_F(Elegibilidad, TheFamilyDoctorNoticeOnlyWhereTheInsurerControlsIt)
{
    // The third argument of controla is the family-doctor control. With it off, the flag stays 0
    // and nothing is shown.
    const ResultadoElegibilidad sin = controla(QStringLiteral("28100007"), 0, 0);
    EXPECT_EQ(sin.MedicoFamilia, 0);
    EXPECT_TRUE(desk.messages().empty());
    // With it on, the same beneficiary gets the flag, a notice box and no refusal.
    const ResultadoElegibilidad con = controla(QStringLiteral("28100007"), 0, 1);
    EXPECT_EQ(con.MedicoFamilia, 1);
    EXPECT_EQ(con.rechazo, Rechazo::Ninguno);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_TRUE(desk.messages()[0].text.startsWith(QStringLiteral("Afiliado Sistema Médico de Familia \nSolicitar")));
    EXPECT_EQ(desk.messages()[0].title, QStringLiteral("Brenolia"));
}

TEST_F(Elegibilidad, APlanToChooseIsDatedAgainstTheServerDate)
{
    // Still valid: the text before, the plan kept.
    ResultadoElegibilidad r = controla(QStringLiteral("28100014"));
    EXPECT_EQ(r.rechazo, Rechazo::Ninguno);
    EXPECT_EQ(mensajesLargos, QStringList{QStringLiteral("EL PLAN SE DISCONTINUA: INFORME AL AFILIADO")});
    EXPECT_EQ(r.Cod_Plan, QStringLiteral("52"));
    // Past its last day: the text after, refused.
    mensajesLargos.clear();
    EXPECT_EQ(controla(QStringLiteral("28100015")).rechazo, Rechazo::A);
    EXPECT_EQ(mensajesLargos, QStringList{QStringLiteral("PLAN DISCONTINUADO: DEBE PASAR POR LA AGENCIA")});

    // The last day is the server's day itself: still valid; the day before: refused.
    for (const auto& [dia, rechazo] : {std::pair{"2024-05-15 00:00:00", Rechazo::Ninguno},
                                       std::pair{"2024-05-14 00:00:00", Rechazo::A}}) {
        // Each pass rewrites the plan's last day before the same beneficiary is checked again.
        ejecutar(QStringLiteral("UPDATE TPlanNoAutoriza SET FecUltDia = '%1' WHERE Cod_Plan = 52").arg(QString::fromLatin1(dia)));
        EXPECT_EQ(controla(QStringLiteral("28100014")).rechazo, rechazo) << dia;
    }

    // Several rows under the rule: the browser offers them; the pick's plan replaces the plan;
    // closed without a pick, refused without a word.
    ejecutar(QStringLiteral("UPDATE TPlanNoAutoriza SET FecUltDia = '2099-01-01 00:00:00', MsjAnt = NULL "
                            "WHERE Cod_Plan = 52; INSERT INTO TPlanNoAutoriza (Cod_Plan, Cod_ObSoc, ID_MInstituciones, "
                            "SIAutoriza, Descripcion) SELECT 52, 40, 10, 1, 'OTRA VARIANTE'"));
    // The statements above leave two rows for plan 52: the original row, now valid far ahead with
    // no message before it, and a second row with no last day.
    mensajesLargos.clear();
    elegir = 1;
    r = controla(QStringLiteral("28100014"));
    // browsers counts how many times the record browser was opened; here it was opened once.
    EXPECT_EQ(browsers, 1);
    EXPECT_EQ(r.rechazo, Rechazo::A); // the second row has no last day
    // Picking row 0, the original row, is accepted.
    elegir = 0;
    EXPECT_EQ(controla(QStringLiteral("28100014")).rechazo, Rechazo::Ninguno);
    // With no pick set, the browser closes empty.
    elegir.reset();
    desk.clear();
    EXPECT_EQ(controla(QStringLiteral("28100014")).rechazo, Rechazo::A);
    EXPECT_TRUE(desk.messages().empty());
    EXPECT_TRUE(mensajesLargos.isEmpty());
}

TEST_F(Elegibilidad, ACheckThatCannotReadItsDataRefuses)
{
    // Each table the chain reads, gone in turn: the error is shown and the beneficiary refused.
    struct Caso {
        const char* tabla;
        const char* documento;
        int controlaDeuda;
    };
    const Caso casos[] = {{"TPlanNoAutoriza", "28100001", 0}, {"DeudaHoy", "28100008", 1},
                          {"RPlanCaren", "28100010", 0}, {"RAlertas", "28100011", 0}};
    estado().OperadorSesion.gIdInstitucion = 999;
    for (const Caso& c : casos) {
        // Renaming the table makes every read of it fail for this case only. Institution 999 is
        // set once before the loop, since eligeObraSocial is not called again here.
        ejecutar(QStringLiteral("ALTER TABLE %1 RENAME TO %1Fuera").arg(QString::fromLatin1(c.tabla)));
        desk.clear();
        desk.answer(desktop::vbYes); // an urgency question, if any, would be answered Yes
        const ResultadoElegibilidad r = controla(QString::fromLatin1(c.documento), c.controlaDeuda);
        EXPECT_EQ(r.rechazo, Rechazo::A) << c.tabla;
        ASSERT_FALSE(desk.messages().empty()) << c.tabla;
        // Whatever came before, the last box names the table that could not be read.
        EXPECT_TRUE(desk.texts().last().startsWith(QStringLiteral("No se pudo leer %1").arg(QString::fromLatin1(c.tabla))))
            << desk.texts().join(u'|').toStdString();
        EXPECT_EQ(desk.messages().back().icon, Icon::Critical);
        // The name is restored so the next case reads the table again.
        ejecutar(QStringLiteral("ALTER TABLE %1Fuera RENAME TO %1").arg(QString::fromLatin1(c.tabla)));
    }
}

TEST_F(Elegibilidad, LongestWaitingPeriodOfThePersonElseOfThePlan)
{
    // The rows give plan 1 a 400-day period for document 0 and give her a 30-day row of her own
    // under plan 0.
    ejecutar(QStringLiteral("INSERT INTO RPlanCaren (Cod_Carencia, ID_TPlanes, Tipo_Documento, Nro_Documento, CantDias) "
                            "VALUES (1, 1, 0, 0, 400), (2, 0, 1, 28100010, 30)"));
    // Her own rows decide, and the longest of them is 180, so the plan's 400 is not used.
    EXPECT_EQ(wfncMaxDiasCar(1, 28100010, 1), 180); // her own, though the plan's is longer
    EXPECT_EQ(wfncMaxDiasCar(1, 28100001, 1), 400); // the plan's
    // No row matches plan 2 with document type 7, so the result is 0.
    EXPECT_EQ(wfncMaxDiasCar(2, 28100010, 7), 0);   // none
}

TEST_F(Elegibilidad, InsurerCoverageStatesAreShownAndTheirReasonGoesWithTheOrder)
{
    // Insurer 20's service answers the coverage states of the beneficiary.
    eligeObraSocial(20);
    // Builds the service's JSON answer for this beneficiary, with only the coverage-state field
    // varying.
    const auto afiliado = [](const std::string& sdtCob) -> testsupport::RespuestaGuion {
        return {200, R"([{"nroafil":"28100006","apenom":"SUBROGADO FELIX","nrodoc":"28100006","tipodoc":"1",)"
                     R"("cod_plan":"1","desplan":"PLAN GENERAL","edad":"42","sdt_cob":")" + sdtCob + R"("}])"};
    };
    // With a state after the "[" separator, the second state's text is shown in a critical box,
    // padded with two spaces. It becomes the coverage message, the motive becomes "31" and the
    // notice label starts with that text.
    peer.responde("/modulos/ws/afil_iapos.php", afiliado("1:AL DIA[3:AFILIADO DADO DE BAJA"));
    const ResultadoElegibilidad r = controla(QStringLiteral("28100006"));
    EXPECT_EQ(r.rechazo, Rechazo::Ninguno);
    EXPECT_TRUE(r.MensajeCoberturaSN);
    EXPECT_EQ(r.MensajeCobertura, QStringLiteral("AFILIADO DADO DE BAJA  "));
    EXPECT_EQ(r.motivo, QStringLiteral("31"));
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("AFILIADO DADO DE BAJA  "));
    EXPECT_EQ(desk.messages()[0].title, QStringLiteral("Datos del Afiliado"));
    EXPECT_EQ(desk.messages()[0].icon, Icon::Critical);
    EXPECT_TRUE(r.aviso.visible);
    EXPECT_TRUE(r.aviso.texto.startsWith(QStringLiteral("AFILIADO DADO DE BAJA    ")));

    // A state that does not block: no message, no reason; the next beneficiary starts without them.
    peer.responde("/modulos/ws/afil_iapos.php", afiliado("1:AL DIA"));
    desk.clear();
    const ResultadoElegibilidad otro = controla(QStringLiteral("28100006"));
    EXPECT_FALSE(otro.MensajeCoberturaSN);
    EXPECT_EQ(otro.motivo, QStringLiteral("0"));
    EXPECT_TRUE(desk.messages().empty());
}
