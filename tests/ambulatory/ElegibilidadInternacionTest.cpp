/*
 * Drives fncControlaElegibilidadInternacion through the fixture's controlaInternacion on
 * beneficiaries of the demo database. Each case chooses its insurer, optionally seeds the Consumo
 * table, queues the answers to Yes/No boxes and then compares the boxes shown, in order, with the
 * refusal kind. The same checks as the ambulatory chain appear here in a different order and with
 * other icons, together with an open-internment stop, the plan's last day and the default
 * practice.
 */
#include "ConBeneficiario.h"

using namespace q;
using testambulatorio::ConBeneficiario;

namespace {

class ElegibilidadInternacion : public ConBeneficiario {};

} // namespace

TEST_F(ElegibilidadInternacion, TheInternmentOrderAndMessagesOfTheSameChecks)
{
    using desktop::Icon;
    // respuestas are queued before the search; mensajes is every box text in order; only the last
    // box's icon is compared.
    struct Caso {
        const char* nombre;
        int obraSocial;
        const char* documento;
        int controlaDeuda;
        std::vector<desktop::Answer> respuestas;
        QStringList mensajes;
        Icon icono; // of the last message
        RechazoInternacion rechazo;
    };
    // The credential question shared by both credential rows; it is the first box for that
    // beneficiary.
    const QString credencial = QStringLiteral(
        "Debe retirar la nueva CREDENCIAL en la Delegación\npara utilizar Brenolia\nES URGENCIA ??????");
    const Caso casos[] = {
        // The credential is asked before the subrogation notice here.
        {"credencial, no urgencia", 40, "28100005", 0, {desktop::vbNo}, {credencial}, Icon::None,
         RechazoInternacion::Plan},
        {"credencial, urgencia", 40, "28100005", 0, {desktop::vbYes}, {credencial, QStringLiteral("SUBROGA OSDE")},
         Icon::Critical, RechazoInternacion::Ninguno},
        {"marca de plan", 3, "28100004", 0, {}, {QStringLiteral("PLAN SIN AUTORIZACION EN LINEA")}, Icon::Critical,
         RechazoInternacion::Plan},
        {"cobertura vencida", 40, "28100002", 0, {},
         {QStringLiteral("Beneficiario NO ACTIVO - Fecha de Cobertura: 31/01/2020")}, Icon::Information,
         RechazoInternacion::Cobertura},
        // A debt of an insurer without urgencies is an information box here.
        {"deuda", 3, "28100008", 1, {}, {QStringLiteral("Comunicarse con Casa Central - Debe pasar por la Agencia")},
         Icon::Information, RechazoInternacion::Cobertura},
        {"plan rechazado", 40, "28100013", 0, {},
         {QStringLiteral("Plan : PLAN CERRADO No autoriza ON LINE - Debe pasar por la Agencia.\nNO Autoriza")},
         Icon::Critical, RechazoInternacion::Plan},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Choosing the insurer again also resets the connection, institution and server date, so
        // no case inherits the previous one's catalog.
        eligeObraSocial(c.obraSocial);
        desk.clear();
        for (desktop::Answer a : c.respuestas)
            desk.answer(a);
        const ResultadoElegibilidadInternacion r = controlaInternacion(QString::fromLatin1(c.documento), c.controlaDeuda);
        EXPECT_EQ(r.rechazo, c.rechazo);
        EXPECT_EQ(desk.texts(), c.mensajes);
        if (!desk.messages().empty()) {
            EXPECT_EQ(desk.messages().back().icon, c.icono);
        }
        // No answer may be left unused: a row that queues Yes or No proves its question was asked.
        EXPECT_EQ(desk.unused(), 0u);
        // Here an accepted beneficiary gets practice 43.01.01 and a refused one none; insurer 33
        // is the exception tested at the end.
        EXPECT_EQ(r.Practica, c.rechazo == RechazoInternacion::Ninguno ? QStringLiteral("43.01.01") : QString());
    }
}

TEST_F(ElegibilidadInternacion, AnOpenInternmentOfTheSameOperatorStopsTheRequest)
{
    // Order 7001 for the demo beneficiary. The placeholders take the state, the operator, and the
    // end and annulment dates as SQL literals (NULL or quoted).
    const QString abierta = QStringLiteral(
        "INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, nro_operador, Clase, Tipo_Documento, Nro_Documento, "
        "Fecha_Desde, Fecha_Hasta, Fecha_Anul) VALUES (7001, 1, %1, %2, 1, 1, 28100001, '2024-05-10 00:00:00', %3, %4)");
    // Deleting first leaves a single order 7001 in each call, so only the values passed decide the
    // outcome.
    const auto caso = [&](int estadoOrden, int operador, const char* hasta, const char* anul) {
        ejecutar(QStringLiteral("DELETE FROM Consumo WHERE Nro_Orden = 7001"));
        ejecutar(abierta.arg(estadoOrden).arg(operador).arg(QString::fromLatin1(hasta), QString::fromLatin1(anul)));
        desk.clear();
        return controlaInternacion(QStringLiteral("28100001")).rechazo;
    };
    // Operator 101 is the session's operator set by the fixture: state 9 with no end or annulment
    // is the open order that stops the request.
    EXPECT_EQ(caso(9, 101, "NULL", "NULL"), RechazoInternacion::InternacionAbierta);
    EXPECT_EQ(desk.texts(), QStringList{QStringLiteral("Este Beneficiario tiene una Orden de Internación NO Cerrada")});
    EXPECT_EQ(desk.messages()[0].title, QStringLiteral("Autorización de Internaciones"));
    EXPECT_EQ(caso(9, 102, "NULL", "NULL"), RechazoInternacion::Ninguno);                // another operator's
    EXPECT_EQ(caso(8, 101, "NULL", "NULL"), RechazoInternacion::Ninguno);                // refused
    EXPECT_EQ(caso(0, 101, "'2024-05-12 00:00:00'", "NULL"), RechazoInternacion::Ninguno); // discharged
    EXPECT_EQ(caso(0, 101, "NULL", "'2024-05-11 00:00:00'"), RechazoInternacion::Ninguno); // annulled
    caso(9, 101, "NULL", "NULL");
    desk.clear();
    // With ModificaSn set, the same open order no longer stops the request.
    EXPECT_EQ(controlaInternacion(QStringLiteral("28100001"), 0, true).rechazo, RechazoInternacion::Ninguno);
}

TEST_F(ElegibilidadInternacion, APlanPastItsLastDayIsRefusedAndInsurer33GetsNoPractice)
{
    // The plan past its last day is refused, and its text goes through muestraMensaje rather than
    // a message box; the server date text passes through unchanged.
    ResultadoElegibilidadInternacion r = controlaInternacion(QStringLiteral("28100015"));
    EXPECT_EQ(r.rechazo, RechazoInternacion::Plan);
    EXPECT_EQ(mensajesLargos, QStringList{QStringLiteral("PLAN DISCONTINUADO: DEBE PASAR POR LA AGENCIA")});
    EXPECT_EQ(r.FechaServidorTxt, QStringLiteral("15/05/2024"));
    // A variant of plan 52 still within its dates is accepted and keeps plan 52.
    r = controlaInternacion(QStringLiteral("28100014"));
    EXPECT_EQ(r.rechazo, RechazoInternacion::Ninguno);
    EXPECT_EQ(r.Cod_Plan, QStringLiteral("52"));

    eligeObraSocial(33);
    // Insurer 33 accepts the beneficiary but leaves the practice empty.
    r = controlaInternacion(QStringLiteral("28100001"));
    EXPECT_EQ(r.rechazo, RechazoInternacion::Ninguno);
    EXPECT_TRUE(r.Practica.isEmpty());
}
