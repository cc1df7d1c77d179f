// The practice entry's decisions without the window: the checks before a line is decided, what the
// rules' answer does to it, the co-payment caption, the total's text and the per-order maximum.
#include "ambulatory/CargaPractica.h"
#include "platform/desktop/ScriptedDesktop.h"

#include <gtest/gtest.h>

using namespace q;

namespace {

// Every case below starts from this entry, and the table's first row shows that it passes every
// check with no warning. Each case then spoils one or two fields, so a warning can only come from
// the check that the case names.
EntradaCarga completa()
{
    EntradaCarga e;
    e.efector = QStringLiteral("1001");
    e.lblEfector = QStringLiteral("GARCIA ALBERTO");
    e.prescriptor = QStringLiteral("1002");
    e.obraSocial = QStringLiteral("40");
    e.lblObraSocial = QStringLiteral("OBRA SOCIAL");
    e.documento = QStringLiteral("20999888");
    e.lblBeneficiario = QStringLiteral("QUIROGA ELENA");
    e.practica = QStringLiteral("66.01.01");
    e.lblPractica = QStringLiteral("HEMOGRAMA");
    return e;
}

} // namespace

// Blank or whitespace-only boxes count as missing, as the insurer and prescriber rows show. When
// two fields are missing, only the first in the operator's order is reported: a missing
// beneficiary is named before a missing practice description.
TEST(CargaPractica, ChecksComeInTheOperatorsOrder)
{
    // foco is the box index that the warning sends the focus to. A duplicate only warns while
    // adding (ingresa left as it is); once ingresa is false the same duplicate passes. A diagnosis
    // is needed when attachments are admitted, except for the consultation code.
    const struct {
        const char* caso;
        void (*cambia)(EntradaCarga&);
        const char* texto; // null: no message
        int foco;
    } casos[] = {
        {"complete", [](EntradaCarga&) {}, nullptr, 0},
        {"duplicate while adding", [](EntradaCarga& e) { e.practicaCargada = true; }, "Práctica ya cargada", 4},
        {"duplicate while changing", [](EntradaCarga& e) { e.practicaCargada = true; e.ingresa = false; }, nullptr, 0},
        {"insurer name missing", [](EntradaCarga& e) { e.lblObraSocial = QStringLiteral("  "); }, "Seleccione Obra Social",
         kFocoObraSocial},
        {"physician not looked up", [](EntradaCarga& e) { e.lblEfector.clear(); }, "Seleccione Efector", 0},
        {"no beneficiary", [](EntradaCarga& e) { e.documento.clear(); }, "Seleccione Beneficiario", 3},
        {"no prescriber", [](EntradaCarga& e) { e.prescriptor = QStringLiteral(" "); }, "Seleccione Prescriptor", 1},
        {"practice without description", [](EntradaCarga& e) { e.lblPractica.clear(); }, "Seleccione Práctica", 4},
        {"header before practice", [](EntradaCarga& e) { e.lblPractica.clear(); e.documento.clear(); },
         "Seleccione Beneficiario", 3},
        {"attachments need a diagnosis", [](EntradaCarga& e) { e.admiteAdj = 1; }, "Debe Escribir un Diagnostico", 40},
        {"but not for a consultation", [](EntradaCarga& e) { e.admiteAdj = 1; e.practica = QStringLiteral("42.01.01"); },
         nullptr, 0},
        {"diagnosis typed", [](EntradaCarga& e) { e.admiteAdj = 1; e.diagnostico = QStringLiteral("FIEBRE"); }, nullptr, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A fresh copy for each case keeps one row's changes from leaking into the next.
        EntradaCarga e = completa();
        c.cambia(e);
        // fncControlaCarga returns nothing when the line may go on to be decided, otherwise the
        // first warning it finds.
        const std::optional<AvisoCarga> aviso = fncControlaCarga(e);
        if (!c.texto) {
            EXPECT_FALSE(aviso);
            continue;
        }
        // ASSERT ends this case when no warning came, so the dereferences below never touch an
        // empty optional.
        ASSERT_TRUE(aviso);
        EXPECT_EQ(aviso->texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(aviso->foco, c.foco);
    }
    // The duplicate case is built again here because the table does not compare the warning's
    // title or icon.
    const AvisoCarga duplicada = *fncControlaCarga([] {
        EntradaCarga e = completa();
        e.practicaCargada = true;
        return e;
    }());
    EXPECT_EQ(duplicada.titulo, QStringLiteral("Error en Carga"));
    EXPECT_EQ(duplicada.icono, desktop::Icon::Critical);
}

TEST(CargaPractica, ReminderAndQuantity)
{
    // The reminder comes only when the first argument is 1 and the second is 0, and never for the
    // consultation code: each of the three other rows changes one of these and gets no reminder.
    EXPECT_TRUE(fncRecuerdaAutorizacion(1, 0, QStringLiteral("66.01.01")));
    EXPECT_FALSE(fncRecuerdaAutorizacion(1, 0, QStringLiteral("42.01.01")));
    EXPECT_FALSE(fncRecuerdaAutorizacion(1, 1, QStringLiteral("66.01.01")));
    EXPECT_FALSE(fncRecuerdaAutorizacion(0, 0, QStringLiteral("66.01.01")));
    // An empty quantity, or one that is zero after trimming, becomes "1"; any other quantity is
    // kept as typed.
    EXPECT_EQ(fncCantidadLinea(QString()), QStringLiteral("1"));
    EXPECT_EQ(fncCantidadLinea(QStringLiteral(" 0 ")), QStringLiteral("1"));
    EXPECT_EQ(fncCantidadLinea(QStringLiteral("3")), QStringLiteral("3"));
}

TEST(CargaPractica, TheAnswerDecidesTheLineAndItsMessage)
{
    // ScriptedDesktop records every message box shown and replays queued answers, so the test can
    // read what the operator would have seen.
    desktop::ScriptedDesktop desk;
    const QString regla = QStringLiteral("SUPERA LAS CONSULTAS DEL MES");
    // The urgency answer's first text is appended to the observation, its second becomes the
    // line's motive (see the programmed case below) and its number becomes the consumption type:
    // "FIEBRE ALTA" and 2 here.
    const RespuestaUrgencia urgencia{QStringLiteral("FIEBRE ALTA"), QStringLiteral("DOLOR AGUDO"), 2};
    // The answer codes traced: 0 and 80 show nothing, 1 warns and keeps the line, 99 refuses (a
    // blank message falls back to a fixed text), 100 refuses with the error itself, and 3 sends
    // the line to audit. With OnlineNoUrgen set, audit skips the question and marks the line "9"
    // with type "1".
    const struct {
        const char* caso;
        int respuesta;
        const char* mensaje;
        int OnlineNoUrgen;
        DestinoLinea destino;
        const char* estado;
        const char* observa;
        const char* tipoConsumo;
        const char* titulo; // null: nothing shown
        const char* texto;
    } casos[] = {
        {"authorised", 0, "", 0, DestinoLinea::Escribir, "0", "", "", nullptr, nullptr},
        {"to verify", 1, "VERIFICAR ORDEN MEDICA", 0, DestinoLinea::Escribir, "0", "VERIFICAR ORDEN MEDICA", "",
         "Verifique Autorización", "VERIFICAR ORDEN MEDICA"},
        {"refused without a message", 99, " ", 0, DestinoLinea::Rechazada, "0", " ", "", "Autorización Denegada",
         "Practica No Autorizada"},
        {"refused with the rule's message", 99, "PRACTICA NO CUBIERTA POR EL PLAN", 0, DestinoLinea::Rechazada, "0",
         "PRACTICA NO CUBIERTA POR EL PLAN", "", "Autorización Denegada", "PRACTICA NO CUBIERTA POR EL PLAN"},
        {"not decided", 100, "No se pudo leer la regla wfncRestriccion: 5 - database is locked.", 0,
         DestinoLinea::Rechazada, "0", "No se pudo leer la regla wfncRestriccion: 5 - database is locked.", "",
         "Error al decidir la práctica", "No se pudo leer la regla wfncRestriccion: 5 - database is locked."},
        {"waiting period already confirmed", 80, "", 0, DestinoLinea::Carencia, "0", "", "", nullptr, nullptr},
        {"audit, urgency answered", 3, "SUPERA LAS CONSULTAS DEL MES", 0, DestinoLinea::Escribir, "0",
         "SUPERA LAS CONSULTAS DEL MES - FIEBRE ALTA", "2", "Requiere de Auditoría",
         "SUPERA LAS CONSULTAS DEL MES\r\n Esta Práctica necesita ser Auditada en Nivel 2"},
        {"audit, no urgency question", 3, "SUPERA LAS CONSULTAS DEL MES", 1, DestinoLinea::Escribir, "9",
         "SUPERA LAS CONSULTAS DEL MES - ", "1", "Requiere de Auditoría",
         "SUPERA LAS CONSULTAS DEL MES\r\n Esta Práctica necesita ser Auditada en Nivel 2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Clearing between cases keeps an earlier row's boxes out of this row's count.
        desk.clear();
        int preguntas = 0;
        // The line starts at state "0" with empty texts, so an expected "0" or "" shows that
        // fncAplicaRespuesta left the field alone.
        LineaDecidida l{QStringLiteral("0"), QString(), QString(), QString()};
        // The callback counts how often the urgency question is put, so the check below can prove
        // when it is skipped.
        const DestinoLinea d =
            fncAplicaRespuesta(quint8(c.respuesta), QString::fromUtf8(c.mensaje), c.OnlineNoUrgen, l, [&] {
                ++preguntas;
                return urgencia;
            });
        EXPECT_EQ(d, c.destino);
        EXPECT_EQ(l.estado, QString::fromLatin1(c.estado));
        EXPECT_EQ(l.observa, QString::fromUtf8(c.observa));
        EXPECT_EQ(l.tipoConsumo, QString::fromLatin1(c.tipoConsumo));
        // Among these rows, only answer 3 with OnlineNoUrgen 0 asks the question; verify, refusal
        // and the waiting period never call the callback.
        EXPECT_EQ(preguntas, c.respuesta == 3 && c.OnlineNoUrgen == 0 ? 1 : 0);
        if (!c.titulo) {
            EXPECT_TRUE(desk.messages().empty());
            continue;
        }
        // Every row that shows anything shows exactly one critical box.
        ASSERT_EQ(desk.messages().size(), 1u);
        EXPECT_EQ(desk.messages()[0].title, QString::fromUtf8(c.titulo));
        EXPECT_EQ(desk.messages()[0].text, QString::fromUtf8(c.texto));
        EXPECT_EQ(desk.messages()[0].icon, desktop::Icon::Critical);
    }
    // A programmed practice stays in audit; the motive goes with the line.
    LineaDecidida l;
    // Answer 2 does call the callback; the line goes to state "9" and takes the callback's second
    // text as its motive.
    fncAplicaRespuesta(2, regla, 0, l, [] { return RespuestaUrgencia{QString(), QStringLiteral("TRAUMATISMO"), 1}; });
    EXPECT_EQ(l.estado, QStringLiteral("9"));
    EXPECT_EQ(l.motivo, QStringLiteral("TRAUMATISMO"));

    // The observation asked for is what the column leaves after the message; the line never holds
    // more than the column.
    EXPECT_EQ(fncLugarObservacion(regla), 255 - static_cast<int>(regla.size()) - 3);
    // Room is 255 minus the message minus the three characters of " - ": for the 28-character
    // rule, 255 − 28 − 3 = 224. A 300-character message would give −48, and the result stops at 0.
    EXPECT_EQ(fncLugarObservacion(QString(300, u'm')), 0);
    // An observation of 400 characters is joined to the message anyway, and the stored text is cut
    // at 255 characters.
    fncAplicaRespuesta(2, regla, 0, l, [] { return RespuestaUrgencia{QString(400, u'o'), {}, 2}; });
    EXPECT_EQ(l.observa, (regla + QStringLiteral(" - ") + QString(400, u'o')).left(255));
}

// Insurer 20, or any insurer with tramos 1, gets the voucher caption with co-payment × quantity
// (50 × 3 = 150, 35.56 × 2 = 71.12), and quantity "0" counts once. Otherwise the plain caption
// shows the co-payment without multiplying. onlineNoAuto hides the total. A zero or empty
// co-payment gives no caption and leaves totalVisible without a value.
TEST(CargaPractica, CoPaymentCaptionAndTotal)
{
    const struct {
        const char* coseguro;
        const char* cantidad;
        int obraSocial, tramos, onlineNoAuto;
        const char* texto;
        std::optional<bool> visible;
    } casos[] = {
        {"50", "3", 20, 0, 0, "Autoriza con un BONO TRAMO 150", true},
        {"50", "0", 40, 1, 0, "Autoriza con un BONO TRAMO 50", true},
        {"35.56", "2", 40, 1, 0, "Autoriza con un BONO TRAMO 71.12", true},
        {"120", "1", 40, 0, 1, "Corresponde Coseguro:  $120", false},
        {"120", "1", 40, 0, 0, "Corresponde Coseguro:  $120", true},
        {"0", "1", 40, 0, 0, "", std::nullopt},
        {"", "1", 20, 0, 0, "", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const LeyendaCoseguro l = fncLeyendaCoseguro(QString::fromLatin1(c.coseguro), QString::fromLatin1(c.cantidad),
                                                     c.obraSocial, c.tramos, c.onlineNoAuto);
        EXPECT_EQ(l.texto, QString::fromLatin1(c.texto));
        EXPECT_EQ(l.totalVisible, c.visible);
    }
    // The total always carries two decimals: the default amount reads "0.00", and the third
    // decimal rounds, so 35.555 gives 35.56.
    EXPECT_EQ(fncTextoTotal(reglas::Dinero()), QStringLiteral("0.00"));
    EXPECT_EQ(fncTextoTotal(reglas::Dinero::desdeTexto(QStringLiteral("1234.5"))), QStringLiteral("1234.50"));
    EXPECT_EQ(fncTextoTotal(reglas::Dinero::desdeTexto(QStringLiteral("35.555"))), QStringLiteral("35.56"));
}

// Up to the maximum (3 here), fncCantMaxPrac answers 0 and shows nothing. The disposable code is
// never counted, so three practices plus that code still pass.
TEST(CargaPractica, PerOrderMaximumLeavesTheDisposableCodeOut)
{
    desktop::ScriptedDesktop desk;
    const QString d = QStringLiteral("00.09.98");
    const QStringList tres = {QStringLiteral("42.01.01"), QStringLiteral("66.01.01"), QStringLiteral("66.02.11")};
    EXPECT_EQ(fncCantMaxPrac(tres, 3, d).respuesta, 0);
    EXPECT_EQ(fncCantMaxPrac(tres + QStringList{d}, 3, d).respuesta, 0);
    EXPECT_EQ(fncCantMaxPrac({QStringLiteral("42.01.01")}, 3, d).respuesta, 0);
    EXPECT_TRUE(desk.messages().empty());

    // Four counted lines: asked until Yes.
    desk.answer(desktop::vbNo);
    // Queued answers are used in order: the first box gets No and is shown again, and the second
    // gets Yes.
    desk.answer(desktop::vbYes);
    // The disposable code is passed with spaces around it and still matches its copy in the list.
    // That leaves four counted lines out of five, one over the maximum, so the result is 9 with
    // audit level 3.
    const MaximoOrden m = fncCantMaxPrac(tres + QStringList{d, QStringLiteral("17.01.01")}, 3, QStringLiteral(" 00.09.98 "));
    EXPECT_EQ(m.respuesta, 9);
    EXPECT_TRUE(m.nivelAuditoria3);
    ASSERT_EQ(desk.messages().size(), 2u);
    // The text ends in a newline, and both boxes were Yes/No questions.
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("REQUIERE AUTORIZACIÓN DE AUDITORIA MEDICA.\n"));
    EXPECT_EQ(desk.messages()[0].title, QStringLiteral("Rutina de Análisis- Excede cantidad"));
    EXPECT_EQ(desk.messages()[0].buttons, desktop::Buttons::YesNo);
}
