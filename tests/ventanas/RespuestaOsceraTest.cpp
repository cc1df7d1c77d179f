// Insurer 23's answers on the real screen, under the operator's keys and clicks: each of its calls
// (the beneficiary look-up and the on-line request of both request windows, the auditors' answer and
// the annulment of the pending list) hands the service's answer as it came to the insurer's
// procedure, which alone knows the names the service gives its fields, and the procedure's row
// decides. No answer at all (an empty body, a fault, an error page, a JSON failure) never reaches it;
// no row, or a row without what the window reads, is a failed evaluation told with its reason (the
// server's own words for a plain text), and nothing is stored. IAPOS's empty list is nobody found.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "followup/frmAutPendSinRes.h"
#include "internment/frmAutInt.h"
#include "support/AfiliadoOscera.h"
#include "support/Pantalla.h"
#include "support/PeerFalso.h"
#include "support/ProcedimientoGuion.h"
#include "ui/ListView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;
using Fila = ProcedimientoGuion::Fila;

// Path of the beneficiary look-up on the fake peer. Each case registers its answer here just
// before Return, and the loops rely on the latest registration being what the next call gets.
const char* const kAfiliado = "/modulos/ws/afil_osceara.php";
// Path of the on-line request. Both the ambulatory and the internment window are answered through
// it, and only the scripted body changes from case to case.
const char* const kSolicitud = "/modulos/ws/cargasol_osceara.php";
// Opening shared by every failure box the tests check: this text, a blank line, then the service's
// name, "(obra social 23): " and the reason.
const QString kSinWS = QStringLiteral("Error al conectar al Web Service\n\n");
// Name of insurer 23's database. cuenta and guardado query it to see whether a request stored
// anything.
const QString kCatalogo = QStringLiteral("bdOS23");

// Fixture holding one on-screen session and a fake HTTP peer. Both members are built before the
// constructor body runs, so apuntaServiciosA gets a ready peer.
class RespuestaOscera : public ::testing::Test {
protected:
    // Points the program's web services at the fake peer before any window opens. Every window
    // call in these tests then gets the answer scripted with peer.responde.
    RespuestaOscera() { apuntaServiciosA(peer); }
    // Runs before the members are destroyed, so the forms are closed while both the session and
    // the peer still exist.
    ~RespuestaOscera() override
    {
        s.desk.clear();
        // Lines up four Yes answers, so questions asked while the forms close are answered instead
        // of waiting for a click.
        for (int i = 0; i < 4; ++i)
            s.desk.answer(desktop::vbYes);
        s.principal->prdCierraForms();
    }

    // All recorded box texts joined with '|', used as the note printed when an assertion fails.
    QString mensajes() const { return s.desk.texts().join(u'|'); }
    // Reads a scalar query on insurer 23's database as an int. A null result becomes 0 through
    // QVariant::toInt.
    int cuenta(const QString& sql) { return s.base.valor(kCatalogo, sql).toInt(); }
    // The version stamps of order 88021, the number both windows' accepted requests get: the
    // ambulatory one's is there when the internment one goes, so a request's own is one more.
    int sellos() { return cuenta(QStringLiteral("SELECT COUNT(*) FROM AutVersion WHERE Nro_Orden = 88021")); }
    // What a request could have left in the insurer's database.
    QString guardado()
    {
        // Joins both counts into one string such as "3/1", so a single equality before and after a
        // request catches a new row in either table.
        return s.base
            .valor(kCatalogo, QStringLiteral("SELECT (SELECT COUNT(*) FROM Consumo) || '/' || "
                                             "(SELECT COUNT(*) FROM AutVersion)"))
            .toString();
    }
    // Opens the internment window the way the operator does and returns it. The result can be
    // null, which every caller checks with ASSERT_NE.
    q::frmAutInt* abreInternacion()
    {
        menu(s.principal.get(), kInternaciones);
        auto* w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
        // Lets pending events run so the new window is shown and settled before the first key
        // reaches it.
        pantalla::asienta();
        return w;
    }

    // The step's `n` boxes came, the last telling a failed evaluation of insurer 23's `servicio`
    // that names `motivo`.
    void esFallaDeEvaluacion(std::size_t n, const char* servicio, const char* motivo)
    {
        // Waits for at least n boxes, then settles and requires exactly n, so an extra box
        // arriving late is also caught.
        ASSERT_TRUE(pantalla::espera([&] { return s.desk.messages().size() >= n; }))
            << mensajes().toStdString();
        pantalla::asienta();
        ASSERT_EQ(s.desk.messages().size(), n) << mensajes().toStdString();
        // Only the last box is inspected. For a request, n is 2 and the first box is the
        // confirmation question answered Yes beforehand.
        const desktop::Message& aviso = s.desk.messages().back();
        EXPECT_EQ(aviso.icon, desktop::Icon::Critical);
        // For a request the text must begin "Error al conectar al Web Service", a blank line, then
        // "Solicitud de autorización (obra social 23): la evaluación de la respuesta ".
        EXPECT_TRUE(
            aviso.text.startsWith(kSinWS + QString::fromUtf8(servicio) +
                                  QStringLiteral(" (obra social 23): la evaluación de la respuesta ")))
            << aviso.text.toStdString();
        // The reason only has to appear somewhere after that opening, not at a fixed place.
        EXPECT_TRUE(aviso.text.contains(QString::fromUtf8(motivo))) << aviso.text.toStdString();
    }

    // `f` on a fresh ambulatory window, then on a fresh internment one.
    template <class F> void enAmbas(F f)
    {
        {
            SCOPED_TRACE("Ambulatorias");
            // Each run gets a freshly opened window, and SCOPED_TRACE labels a failure with the
            // window it came from.
            f(abreAmbulatorio(s.principal.get(), s.principal->mdiArea));
        }
        // One Yes is lined up because closing the ambulatory window may ask a question before the
        // internment one can open.
        s.desk.answer(desktop::vbYes);
        s.principal->prdCierraForms();
        {
            SCOPED_TRACE("Internaciones");
            f(abreInternacion());
        }
    }

    SesionEnPantalla s{1001, q::preparaPrograma};
    // Declared after the session, so it is destroyed first. The destructor body has already closed
    // the forms by then.
    PeerFalso peer;
};

// The document typed over and Enter: the look-up's outcome, as `c` says it must be.
template <class W> void buscaYMira(SesionEnPantalla& s, W* w, const CasoAfiliadoOscera& c)
{
    // Clears older boxes so the count checks below see only this look-up's.
    s.desk.clear();
    escribeEn(w->txtCampos[3], QStringLiteral("123456"));
    pantalla::teclas(QStringLiteral("Return"));
    // Success: the name in c.identificado appears in the label, no box is shown, and focus moves
    // on to field 0.
    if (c.identificado) {
        EXPECT_TRUE(pantalla::espera([&] { return w->lblDatos[3]->text() == QString::fromUtf8(c.identificado); }))
            << s.desk.texts().join(u'|').toStdString();
        EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
        // The operator goes on with the physician.
        EXPECT_TRUE(llegaFocoA(w->txtCampos[0])) << (foco() ? foco()->objectName().toStdString() : "none");
        return;
    }
    // Every outcome other than success must show exactly one critical box.
    ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }));
    pantalla::asienta();
    ASSERT_EQ(s.desk.messages().size(), 1u) << s.desk.texts().join(u'|').toStdString();
    const desktop::Message& aviso = s.desk.messages()[0];
    EXPECT_EQ(aviso.icon, desktop::Icon::Critical);
    // A refusal is titled "NO AUTORIZA" with the given text and empties the document box. Any
    // other failure keeps "123456" for another try and names c.motivo after the look-up's opening.
    if (c.rechazo) {
        EXPECT_EQ(aviso.title, QStringLiteral("NO AUTORIZA"));
        EXPECT_EQ(aviso.text, QString::fromUtf8(c.rechazo));
        EXPECT_TRUE(w->txtCampos[3]->text().isEmpty());
    } else {
        EXPECT_TRUE(aviso.text.startsWith(kSinWS + QStringLiteral("Consulta de afiliado (obra social 23): ")))
            << aviso.text.toStdString();
        EXPECT_TRUE(aviso.text.contains(QString::fromUtf8(c.motivo))) << aviso.text.toStdString();
        EXPECT_EQ(w->txtCampos[3]->text(), QStringLiteral("123456"));
    }
    // Neither kind of failure leaves a beneficiary name on screen.
    EXPECT_TRUE(w->lblDatos[3]->text().isEmpty());
}

// Runs every case of casosAfiliadoOscera on both windows. The procedure must receive exactly the
// body the peer sent when c.llega is set, and nothing when it is not.
TEST_F(RespuestaOscera, TheBeneficiaryLookUpOfBothWindowsHandsTheAnswerOverAndReadsTheRow)
{
    // Scripts the named procedure for the whole test, so the look-up reads whatever row each case
    // sets.
    ProcedimientoGuion propio(QStringLiteral("norq.OL_JSBenOscera"));
    const auto tabla = [&](auto* w) {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(eligeEnCombo(w->CboOS, 23));
        for (const CasoAfiliadoOscera& c : casosAfiliadoOscera()) {
            SCOPED_TRACE(c.nombre);
            peer.responde(kAfiliado, c.respuesta);
            propio.responde(c.fila);
            // Forgets the bodies received so far, so recibidas holds only this case's.
            propio.olvida();
            buscaYMira(s, w, c);
            EXPECT_EQ(propio.recibidas(),
                      c.llega ? QStringList{QString::fromStdString(c.respuesta.cuerpo)} : QStringList());
        }
    };
    enAmbas(tabla);
}

TEST_F(RespuestaOscera, AnEmptyListFromIaposIsNobodyFoundInBothWindows)
{
    // Insurer 20's look-up path answers with an empty JSON array, which is an answer rather than a
    // failure.
    peer.responde("/modulos/ws/afil_iapos.php", {200, "[]", "application/json"});
    const auto busca = [&](auto* w) {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(eligeEnCombo(w->CboOS, 20));
        s.desk.clear();
        escribeEn(w->txtCampos[3], QStringLiteral("28100099"));
        pantalla::teclas(QStringLiteral("Return"));
        ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }));
        pantalla::asienta();
        // One box naming the typed document, e.g. "28100099". It is an Information box, not
        // Critical like the failures.
        EXPECT_EQ(s.desk.texts(), QStringList{QStringLiteral("No se encontró ningún beneficiario para \"28100099\".")});
        EXPECT_EQ(s.desk.messages()[0].icon, desktop::Icon::Information);
        EXPECT_TRUE(w->lblDatos[3]->text().isEmpty());
        // Focus returns to the document box, ready for another document.
        EXPECT_TRUE(llegaFocoA(w->txtCampos[3])) << (foco() ? foco()->objectName().toStdString() : "none");
    };
    enAmbas(busca);
}

// A request's answer, and the row the insurer's procedure makes of it.
struct CasoSolicitud {
    // Label used for SCOPED_TRACE.
    const char* nombre;
    // Status, body and content type the peer sends on the request path.
    RespuestaGuion respuesta;
    // Row the procedure returns. std::nullopt means it returns none, which is the "no trajo ningún
    // resultado" failure.
    std::optional<Fila> fila;
    // False for the answers turned away before the procedure: empty body, SOAP fault, error page
    // and success:false.
    bool llega;
    const char* motivo; // of the failure; nullptr: accepted as order 88021
};

std::vector<CasoSolicitud> casosSolicitud()
{
    // Adds nroorden and CODESTADO only for valid QVariants. So fila(88021, {}) has no CODESTADO
    // field at all, a different case from an empty value. nroop 0 and DESESTADO are always
    // present.
    const auto fila = [](QVariant orden, QVariant estado) {
        Fila f;
        if (orden.isValid())
            f.emplace_back(QStringLiteral("nroorden"), orden);
        if (estado.isValid())
            f.emplace_back(QStringLiteral("CODESTADO"), estado);
        f.emplace_back(QStringLiteral("nroop"), 0);
        f.emplace_back(QStringLiteral("DESESTADO"), QStringLiteral("AUTORIZADA"));
        return f;
    };
    // A JSON body with none of the names the window reads. With the row fila(88021, "B000") it is
    // accepted as order 88021, because the row decides.
    const std::string otros = R"({"resultado":"OK","orden":88021})";
    // The failures first: the request stays for the next try.
    return {
        {"vacia", {200, ""}, fila(88021, "B000"), false, "el servidor respondió sin contenido"},
        {"fault", {200, kFaultSoap, "text/xml; charset=utf-8"}, fila(88021, "B000"), false,
         "el servicio respondió con una falla: Afiliado inexistente en padron"},
        {"sin CODESTADO", {200, otros}, fila(88021, {}), true, "no trajo el dato «CODESTADO»"},
        {"aceptada sin nroorden", {200, otros}, fila({}, "B000"), true, "no trajo el dato «nroorden»"},
        {"sin fila", {200, otros}, std::nullopt, true, "no trajo ningún resultado"},
        {"pagina de error", {200, kPaginaError500, "text/html"}, fila(88021, "B000"), false,
         "el servidor respondió con un error: «500 Internal Server Error»"},
        {"success false", {200, R"({"success":false,"message":"Prestador no habilitado"})", "application/json"},
         fila(88021, "B000"), false, "el servidor respondió con un error: «Prestador no habilitado»"},
        {"texto", {200, "Servicio en mantenimiento", "text/plain; charset=utf-8"}, std::nullopt, true,
         "(no tiene el formato de datos del servicio): Servicio en mantenimiento"},
        // A cut JSON answer is the procedure's to judge, not a sentence to quote.
        {"json cortado", {200, R"({"resultado":"OK","orden":)", "text/plain"}, std::nullopt, true,
         "no trajo ningún resultado"},
        {"otros nombres", {200, otros}, fila(88021, "B000"), true, nullptr},
    };
}

TEST_F(RespuestaOscera, TheRequestOfBothWindowsHandsTheAnswerOverAndReadsTheRow)
{
    // The look-up answers ROJAS TERESA, so each window has a beneficiary before its requests.
    peer.responde(kAfiliado, {200, R"({"codestado":"B000","desestado":"ACTIVO","apeynom":"ROJAS TERESA"})"});
    // The print path answers with a minimal PDF, so an accepted order's print does not fail.
    peer.responde("/modulos/orden/listarOrdenPractica.php", {200, std::string("%PDF-1.4\n%%EOF"), "application/pdf"});
    // Prepares the window once and sends every case from it. Failures leave the request in place,
    // so each case resends the same one, and the only accepted case is last.
    const auto tabla = [&](auto* w, const char* procedimiento, const std::function<void()>& prepara) {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(eligeEnCombo(w->CboOS, 23));
        prepara();
        ProcedimientoGuion propio(QString::fromLatin1(procedimiento));
        for (const CasoSolicitud& c : casosSolicitud()) {
            SCOPED_TRACE(c.nombre);
            peer.responde(kSolicitud, c.respuesta);
            propio.responde(c.fila);
            propio.olvida();
            // Snapshots taken before the key and compared after it, since earlier cases and
            // windows already left rows.
            const QString antes = guardado();
            const int sellados = sellos();
            s.desk.clear();
            // This Yes answers the confirmation box, which is why a failure makes two boxes and
            // the second is the one read.
            s.desk.answer(desktop::vbYes); // CONFIRMA PEDIDO DE AUTORIZACION???
            pantalla::teclas(QStringLiteral("alt+a"));
            if (c.motivo) {
                ASSERT_TRUE(pantalla::espera([&] { return s.desk.messages().size() >= 2; })) << mensajes().toStdString();
                pantalla::asienta();
                ASSERT_EQ(s.desk.messages().size(), 2u) << mensajes().toStdString();
                const QString texto = s.desk.messages()[1].text;
                EXPECT_TRUE(texto.startsWith(kSinWS + QStringLiteral("Solicitud de autorización (obra social 23): ")))
                    << texto.toStdString();
                EXPECT_TRUE(texto.contains(QString::fromUtf8(c.motivo))) << texto.toStdString();
                // The request stays as it was; nothing is stored.
                EXPECT_EQ(w->CboOS->currentData().toInt(), 23);
                EXPECT_EQ(w->lblDatos[3]->text(), QStringLiteral("ROJAS TERESA"));
                EXPECT_EQ(guardado(), antes);
            } else {
                // Success shows as one more stamp than before the key. A relative count keeps the
                // internment run right after the ambulatory one already stamped 88021.
                ASSERT_TRUE(pantalla::espera([&] { return sellos() == sellados + 1; }))
                    << mensajes().toStdString() << "; stamps before " << sellados << ", now " << sellos();
                // After an accepted request the beneficiary label empties as the window clears.
                EXPECT_TRUE(pantalla::espera([&] { return w->lblDatos[3]->text().isEmpty(); }));
            }
            EXPECT_EQ(propio.recibidas(),
                      c.llega ? QStringList{QString::fromStdString(c.respuesta.cuerpo)} : QStringList());
        }
    };
    {
        SCOPED_TRACE("Ambulatorias");
        q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
        tabla(w, "norq.OL_JSSolOscera", [&] {
            // Document "27" is looked up first. Practice 42.01.01 with quantity 1 is then added
            // with alt+i, giving one row in the list.
            escribeEn(w->txtCampos[3], QStringLiteral("27"));
            pantalla::teclas(QStringLiteral("Return"));
            ASSERT_TRUE(pantalla::espera([w] { return w->lblDatos[3]->text() == QStringLiteral("ROJAS TERESA"); }))
                << mensajes().toStdString();
            ASSERT_FALSE(w->lblDatos[0]->text().isEmpty()); // the operator's own registration
            escribeEn(w->txtCampos[4], QStringLiteral("42.01.01"));
            escribeEn(w->txtCampos[5], QStringLiteral("1"));
            pantalla::teclas(QStringLiteral("alt+i"));
            ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; }))
                << mensajes().toStdString();
        });
    }
    // Closes the ambulatory window, answering Yes to its question, before the internment window
    // opens.
    s.desk.answer(desktop::vbYes);
    s.principal->prdCierraForms();
    {
        SCOPED_TRACE("Internaciones");
        q::frmAutInt* w = abreInternacion();
        tabla(w, "norq.OL_JSSolIntOscera", [&] {
            escribeEn(w->txtCampos[3], QStringLiteral("2045"));
            pantalla::teclas(QStringLiteral("Return"));
            ASSERT_TRUE(pantalla::espera([w] { return w->lblDatos[3]->text() == QStringLiteral("ROJAS TERESA"); }))
                << mensajes().toStdString();
            // The physician and the practice as their look-ups leave them.
            w->txtCampos[0]->setText(QStringLiteral("6012345"));
            w->lblDatos[0]->setText(QStringLiteral("PEREZ JUAN"));
            w->txtCampos[39]->setText(QStringLiteral("OS-430101"));
            w->lblDatos[4]->setText(QStringLiteral("INTERNACION CLINICA"));
        });
    }
}

// A row that holds a field the window reads, but no value in it: blank, a Null (as the look-up reads
// one) or, for an accepted request's order number, naught.
struct CasoVacio {
    // Label used for SCOPED_TRACE.
    const char* nombre;
    // Holds every field name; only the values vary between cases.
    Fila fila;
    // Expected reason, checked through esFallaDeEvaluacion.
    const char* motivo; // under "Error al conectar al Web Service"
};

// Empty, blank or null CODESTADO fails on CODESTADO. With a state set, empty, blank or null
// ApeyNom fails on ApeyNom. The last state is lower case "b000" and still reaches the name check.
std::vector<CasoVacio> casosBeneficiarioVacio()
{
    const auto fila = [](QVariant estado, QVariant nombre) {
        return Fila{{QStringLiteral("CODESTADO"), estado},
                    {QStringLiteral("DESESTADO"), QStringLiteral("ACTIVO")},
                    {QStringLiteral("ApeyNom"), nombre}};
    };
    // One valid name for the CODESTADO cases, so only the state is missing from them.
    const QString nombre = QStringLiteral("LOPEZ MARIA");
    return {
        {"CODESTADO vacio", fila(QString(), nombre), "trajo vacío el dato «CODESTADO»"},
        {"CODESTADO en blanco", fila(QStringLiteral("   "), nombre), "trajo vacío el dato «CODESTADO»"},
        {"CODESTADO nulo", fila(QVariant(), nombre), "trajo vacío el dato «CODESTADO»"},
        {"aceptado con ApeyNom vacio", fila(QStringLiteral("B000"), QString()),
         "trajo vacío el dato «ApeyNom»"},
        {"aceptado con ApeyNom en blanco", fila(QStringLiteral("B000"), QStringLiteral("  ")),
         "trajo vacío el dato «ApeyNom»"},
        {"aceptado con ApeyNom nulo", fila(QStringLiteral("b000"), QVariant()),
         "trajo vacío el dato «ApeyNom»"},
    };
}

// Empty, blank or null fields fail as empty. Order number 0, as an int or as "0", fails with its
// own "no es un número" reason.
std::vector<CasoVacio> casosSolicitudVacia()
{
    // Unlike casosSolicitud's helper, all four fields are always present, so each failure comes
    // from a value, never from a missing name.
    const auto fila = [](QVariant orden, QVariant estado, QVariant op) {
        return Fila{{QStringLiteral("nroorden"), orden},
                    {QStringLiteral("CODESTADO"), estado},
                    {QStringLiteral("nroop"), op},
                    {QStringLiteral("DESESTADO"), QStringLiteral("AUTORIZADA")}};
    };
    const QString b000 = QStringLiteral("B000");
    return {
        {"CODESTADO vacio", fila(88021, QString(), 0), "trajo vacío el dato «CODESTADO»"},
        {"CODESTADO nulo", fila(88021, QVariant(), 0), "trajo vacío el dato «CODESTADO»"},
        {"aceptada con nroorden vacio", fila(QString(), b000, 0), "trajo vacío el dato «nroorden»"},
        {"aceptada con nroorden en blanco", fila(QStringLiteral(" "), b000, 0),
         "trajo vacío el dato «nroorden»"},
        {"aceptada con nroorden nulo", fila(QVariant(), b000, 0), "trajo vacío el dato «nroorden»"},
        {"aceptada con nroorden 0", fila(0, b000, 0),
         "trajo en el dato «nroorden» el valor «0», que no es un número"},
        {"aceptada con nroorden \"0\"", fila(QStringLiteral("0"), QStringLiteral("b000"), 0),
         "trajo en el dato «nroorden» el valor «0», que no es un número"},
        // Pending or refused is told by the request number: without one, neither.
        {"no aceptada con nroop vacio", fila(0, QStringLiteral("B002"), QString()),
         "trajo vacío el dato «nroop»"},
    };
}

// Each row in turn on the window the previous one left, then the row that holds every value: the
// failures keep what the operator typed, so the same request goes again as it stands.
TEST_F(RespuestaOscera, AnEvaluationWithoutAValueItReadsIsAFailureAndTheRequestGoesAgainAsItStands)
{
    // A valid JSON body naming none of the read fields. Every case therefore reaches the
    // procedure, whose row alone decides.
    const std::string otros = R"({"resultado":"OK"})";
    peer.responde(kAfiliado, {200, otros});
    const auto beneficiario = [&](auto* w) {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(eligeEnCombo(w->CboOS, 23));
        ProcedimientoGuion propio(QStringLiteral("norq.OL_JSBenOscera"));
        // Typed once, before the loop. Each case only presses Return, relying on the previous
        // failure keeping text and focus.
        escribeEn(w->txtCampos[3], QStringLiteral("123456"));
        for (const CasoVacio& c : casosBeneficiarioVacio()) {
            SCOPED_TRACE(c.nombre);
            propio.responde(c.fila);
            propio.olvida();
            s.desk.clear();
            // Again from where the last failure left the operator: the document box, its text kept.
            ASSERT_TRUE(llegaFocoA(w->txtCampos[3]))
                << (foco() ? foco()->objectName().toStdString() : "none");
            pantalla::teclas(QStringLiteral("Return"));
            esFallaDeEvaluacion(1, "Consulta de afiliado", c.motivo);
            // The body reached the procedure even though the evaluation failed.
            EXPECT_EQ(propio.recibidas(), QStringList{QString::fromStdString(otros)});
            EXPECT_EQ(w->txtCampos[3]->text(), QStringLiteral("123456"));
            EXPECT_TRUE(w->lblDatos[3]->text().isEmpty());
        }
        // DESESTADO is empty here yet the look-up succeeds, so that value is not required for the
        // beneficiary.
        propio.responde(Fila{{QStringLiteral("CODESTADO"), QStringLiteral("B000")},
                             {QStringLiteral("DESESTADO"), QString()},
                             {QStringLiteral("ApeyNom"), QStringLiteral("LOPEZ MARIA")}});
        s.desk.clear();
        ASSERT_TRUE(llegaFocoA(w->txtCampos[3]));
        pantalla::teclas(QStringLiteral("Return"));
        EXPECT_TRUE(pantalla::espera([&] { return w->lblDatos[3]->text() == QStringLiteral("LOPEZ MARIA"); }))
            << mensajes().toStdString();
        EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
        EXPECT_TRUE(llegaFocoA(w->txtCampos[0])) << (foco() ? foco()->objectName().toStdString() : "none");
    };
    enAmbas(beneficiario);
    // Closes the internment window before the request cases open fresh ones.
    s.desk.answer(desktop::vbYes);
    s.principal->prdCierraForms();

    peer.responde(kAfiliado, {200, R"({"codestado":"B000","desestado":"ACTIVO","apeynom":"ROJAS TERESA"})"});
    const char* const kImpresion = "/modulos/orden/listarOrdenPractica.php";
    peer.responde(kImpresion, {200, std::string("%PDF-1.4\n%%EOF"), "application/pdf"});
    // Counts the peer's requests on the print path since the last peer.olvida.
    const auto impresiones = [&] {
        int n = 0;
        for (const PeticionHttp& p : peer.peticiones())
            n += p.camino == kImpresion ? 1 : 0;
        return n;
    };
    // The request of beneficiary `documento`, the rest as `prepara` enters it and `mira` reads it back.
    const auto solicitud = [&](auto* w, const char* procedimiento, const QString& documento,
                               const std::function<void()>& prepara, const std::function<void()>& mira) {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(eligeEnCombo(w->CboOS, 23));
        escribeEn(w->txtCampos[3], documento);
        pantalla::teclas(QStringLiteral("Return"));
        ASSERT_TRUE(pantalla::espera([w] {
            return w->lblDatos[3]->text() == QStringLiteral("ROJAS TERESA");
        })) << mensajes().toStdString();
        prepara();
        // Set once for all cases; only the procedure's row changes between them.
        peer.responde(kSolicitud, {200, otros});
        ProcedimientoGuion propio(QString::fromLatin1(procedimiento));
        // Taken once, so every failing case must leave the database exactly as it was before the
        // first.
        const QString antes = guardado();
        for (const CasoVacio& c : casosSolicitudVacia()) {
            SCOPED_TRACE(c.nombre);
            propio.responde(c.fila);
            propio.olvida();
            // Clears the peer's record so impresiones counts only this case's print requests.
            peer.olvida();
            s.desk.clear();
            s.desk.answer(desktop::vbYes); // CONFIRMA PEDIDO DE AUTORIZACION???
            pantalla::teclas(QStringLiteral("alt+a"));
            // Two boxes: the confirmation question and the failure.
            esFallaDeEvaluacion(2, "Solicitud de autorización", c.motivo);
            EXPECT_EQ(propio.recibidas(), QStringList{QString::fromStdString(otros)});
            // Nothing stored, stamped or printed; the request as the operator left it.
            EXPECT_EQ(guardado(), antes);
            EXPECT_EQ(impresiones(), 0);
            EXPECT_TRUE(s.desk.openedDocuments().isEmpty());
            EXPECT_EQ(w->CboOS->currentData().toInt(), 23);
            EXPECT_EQ(w->lblDatos[3]->text(), QStringLiteral("ROJAS TERESA"));
            mira();
        }
        // The full row, with DESESTADO empty, is accepted as order 88021.
        propio.responde(Fila{{QStringLiteral("nroorden"), 88021},
                             {QStringLiteral("CODESTADO"), QStringLiteral("B000")},
                             {QStringLiteral("nroop"), 0},
                             {QStringLiteral("DESESTADO"), QString()}});
        propio.olvida();
        const int sellados = sellos();
        s.desk.clear();
        s.desk.answer(desktop::vbYes);
        pantalla::teclas(QStringLiteral("alt+a"));
        EXPECT_TRUE(pantalla::espera([&] { return sellos() == sellados + 1; }))
            << mensajes().toStdString() << "; stamps before " << sellados << ", now " << sellos();
        EXPECT_TRUE(pantalla::espera([&] { return w->lblDatos[3]->text().isEmpty(); }));
        // The accepted request handed its body over once.
        EXPECT_EQ(propio.recibidas().size(), 1);
    };
    {
        SCOPED_TRACE("Ambulatorias, solicitud");
        q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
        // The ambulatory request for document "27", checked after each failure for the typed
        // document and the single practice row.
        solicitud(
            w, "norq.OL_JSSolOscera", QStringLiteral("27"),
            [&] {
                escribeEn(w->txtCampos[4], QStringLiteral("42.01.01"));
                escribeEn(w->txtCampos[5], QStringLiteral("1"));
                pantalla::teclas(QStringLiteral("alt+i"));
                ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; }))
                    << mensajes().toStdString();
            },
            [&] {
                EXPECT_EQ(w->txtCampos[3]->text(), QStringLiteral("27"));
                ASSERT_EQ(w->ltwAutorizacion->topLevelItemCount(), 1);
                EXPECT_EQ(w->ltwAutorizacion->topLevelItem(0)->text(2).trimmed(), QStringLiteral("42.01.01"));
            });
        // The accepted order prints under its number.
        EXPECT_TRUE(pantalla::espera([&] { return impresiones() == 1; })) << mensajes().toStdString();
    }
    s.desk.answer(desktop::vbYes);
    s.principal->prdCierraForms();
    {
        SCOPED_TRACE("Internaciones, solicitud");
        q::frmAutInt* w = abreInternacion();
        // Filled in by prepara from the practice look-up and compared in mira after each failure.
        QString practica;
        solicitud(
            w, "norq.OL_JSSolIntOscera", QStringLiteral("2045"),
            [&] {
                // The physician as his look-up leaves him; the practice through its own.
                w->txtCampos[0]->setText(QStringLiteral("6012345"));
                w->lblDatos[0]->setText(QStringLiteral("PEREZ JUAN"));
                escribeEn(w->txtCampos[4], QStringLiteral("42.01.01"));
                // Tab runs the practice look-up, which fills lblDatos[4] and field 39.
                pantalla::teclas(QStringLiteral("Tab"));
                ASSERT_TRUE(pantalla::espera([w] { return !w->lblDatos[4]->text().isEmpty(); }))
                    << mensajes().toStdString();
                practica = w->lblDatos[4]->text();
                // Field 39 as the practice look-up leaves it; mira checks it is unchanged after
                // each failure.
                ASSERT_EQ(w->txtCampos[39]->text(), QStringLiteral("OB420101"));
            },
            [&] {
                EXPECT_EQ(w->txtCampos[3]->text(), QStringLiteral("2045"));
                EXPECT_EQ(w->txtCampos[0]->text(), QStringLiteral("6012345"));
                EXPECT_EQ(w->txtCampos[4]->text(), QStringLiteral("42.01.01"));
                EXPECT_EQ(w->txtCampos[39]->text(), QStringLiteral("OB420101"));
                EXPECT_EQ(w->lblDatos[4]->text(), practica);
            });
    }
}

TEST_F(RespuestaOscera, ThePendingListsAuditorsAnswerAndAnnulmentHandTheAnswerOverAndReadTheRow)
{
    // Opens the window by name; the cast confirms its type.
    QWidget* v = abreSola(s, "frmAutPendSinRes");
    auto* w = qobject_cast<q::frmAutPendSinRes*>(v);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, 23));
    // Waits until order 713's row is listed.
    ASSERT_NE(esperaFilaDeOrden(w->lista, 713), nullptr);
    // The row of the accepted cases has only DESESTADO, whose text becomes the "Estado" line of
    // the answer box.
    const Fila evaluada = {{QStringLiteral("DESESTADO"), QStringLiteral("APROBADA POR EL AUDITOR")}};
    const struct {
        const char* nombre;
        RespuestaGuion respuesta;
        std::optional<Fila> fila;
        bool llega;
        const char* motivo; // of the failure; nullptr: the procedure's state is shown
    } casos[] = {
        {"otros nombres", {200, R"({"status":"APPROVED"})"}, evaluada, true, nullptr},
        {"mayusculas", {200, R"({"ESTADO":"A","ANULADA":"S"})"}, evaluada, true, nullptr},
        {"vacia", {200, ""}, evaluada, false, "el servidor respondió sin contenido"},
        {"fault", {200, kFaultSoap, "text/xml; charset=utf-8"}, evaluada, false,
         "el servicio respondió con una falla: Afiliado inexistente en padron"},
        {"sin DESESTADO", {200, R"({"status":"APPROVED"})"},
         Fila{{QStringLiteral("CODESTADO"), QStringLiteral("B000")}}, true, "no trajo el dato «DESESTADO»"},
        // The state text is all the evaluation says.
        {"DESESTADO en blanco", {200, R"({"status":"APPROVED"})"},
         Fila{{QStringLiteral("DESESTADO"), QStringLiteral(" ")}}, true, "trajo vacío el dato «DESESTADO»"},
        {"sin fila", {200, R"({"status":"APPROVED"})"}, std::nullopt, true, "no trajo ningún resultado"},
        {"pagina de error", {200, kPaginaError500, "text/html"}, evaluada, false,
         "el servidor respondió con un error: «500 Internal Server Error»"},
        {"json de error", {200, R"({"error":true,"mensaje":"Solicitud inexistente"})", "text/html"}, evaluada,
         false, "el servidor respondió con un error: «Solicitud inexistente»"},
        {"texto", {200, "Servicio en mantenimiento", "text/plain; charset=utf-8"}, std::nullopt, true,
         "(no tiene el formato de datos del servicio): Servicio en mantenimiento"},
    };
    // The button index and procedure for each of the two calls; both run the same cases.
    const struct {
        const char* camino;
        int boton;
        const char* procedimiento;
    } llamadas[] = {{"/modulos/ws/consultasol_osceara.php", 3, "norq.OL_JSCtrlSolOscera"},
                    {"/modulos/ws/anulasol_osceara.php", 2, "norq.OL_JSAnulaSolOscera"}};
    for (const auto& l : llamadas) {
        // Scripted per call, so each call's cases read their own procedure.
        ProcedimientoGuion propio(QString::fromLatin1(l.procedimiento));
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(l.camino) + " " + c.nombre);
            peer.responde(l.camino, c.respuesta);
            propio.responde(c.fila);
            propio.olvida();
            // Row 713 is found again each case instead of being kept from an earlier one.
            QTreeWidgetItem* fila = esperaFilaDeOrden(w->lista, 713);
            ASSERT_NE(fila, nullptr);
            // Ticks the row so the button acts on order 713.
            w->lista->setChecked(fila, true);
            s.desk.clear();
            // Answers the question asked before the run, so a result is always the second box.
            s.desk.answer(desktop::vbYes); // the question before the run
            pantalla::clic(w->cmdControl[l.boton]);
            ASSERT_TRUE(pantalla::espera([&] { return s.desk.messages().size() >= 2; })) << mensajes().toStdString();
            pantalla::asienta();
            ASSERT_EQ(s.desk.messages().size(), 2u) << mensajes().toStdString();
            const desktop::Message& m = s.desk.messages()[1];
            if (c.motivo) {
                EXPECT_NE(m.title, QStringLiteral("RESPUESTA"));
                EXPECT_TRUE(m.text.startsWith(kSinWS)) << m.text.toStdString();
                EXPECT_TRUE(m.text.contains(QString::fromUtf8(c.motivo))) << m.text.toStdString();
            } else {
                EXPECT_EQ(m.title, QStringLiteral("RESPUESTA"));
                // Order 713, request number 0 and the row's DESESTADO, separated by "\r\n".
                EXPECT_EQ(m.text, QStringLiteral("Nro Orden: 713\r\nNro Solicitud: 0\r\nEstado : APROBADA POR EL AUDITOR"));
            }
            EXPECT_EQ(propio.recibidas(),
                      c.llega ? QStringList{QString::fromStdString(c.respuesta.cuerpo)} : QStringList());
            // Order 713's lines keep state 9 in every case, accepted ones included, so neither
            // call changes what is stored.
            EXPECT_EQ(cuenta(QStringLiteral("SELECT MAX(estado) FROM Consumo WHERE Nro_Orden = 713")), 9);
        }
    }
}

} // namespace
