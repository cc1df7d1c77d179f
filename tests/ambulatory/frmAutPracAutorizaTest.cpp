// The submission of a request driven through the real window, offscreen, on the demo database:
// stored and printed for a plain insurer, sent on line for insurer 23 against a fake maker's
// service, and what a failure or a second click while waiting leaves behind.
#include "ConAutoriza.h"

#include "remote/MarcoAdjuntos.h"
#include "startup/frmEsperando.h"
#include "support/CuandoSeVea.h"
#include "support/Pdf.h"
#include "support/ProcedimientoGuion.h"
#include "support/RespuestasSinDatos.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <functional>
#include <optional>

namespace {

using desktop::Buttons;
using desktop::Icon;
using testambulatorio::Practica;

const QString kConfirma = QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???");
const char* const kSolicitud = "/modulos/ws/cargasol_osceara.php";

class Autoriza : public testambulatorio::ConAutoriza {};

TEST_F(Autoriza, APlainInsurerStoresTheOrderStampsItAndPrintsWhatWasAuthorisedAtOnce)
{
    // Lines through the practice entry, decided and priced by the rules for their demo patient. The
    // second request's consultations pass the month's limit: that line goes to audit (without the
    // urgency question), and with it the order.
    struct Entrada {
        const char* codigo;
        const char* cantidad;
    };
    struct Caso {
        std::vector<Entrada> lineas;
        QStringList estados; // of the lines, as the entry decided them
        int estado;
        bool impresa;
    };
    const Caso casos[] = {
        {{{"42.01.01", "1"}, {"42.01.02", "2"}, {"66.02.11", "1"}}, {"0", "0", "0"}, 0, true},
        {{{"42.01.02", "1"}, {"42.01.01", "3"}, {"66.02.11", "1"}}, {"0", "9", "0"}, 9, false},
    };
    for (const Caso& c : casos) {
        cabecera(40, QStringLiteral("20999888"));
        w->txtCampos[0]->setText(QStringLiteral("1001"));
        w->cmdBusMatEf_Click();
        for (const Entrada& l : c.lineas)
            entraLinea(l.codigo, l.cantidad);
        QStringList estados;
        for (int i = 0; i < lineas(); ++i)
            estados << w->ltwAutorizacion->topLevelItem(i)->text(23);
        ASSERT_EQ(estados, c.estados) << v.desk.texts().join(u'|').toStdString();
        const int nro = contador(40);
        const int stamps = versiones(40);
        v.desk.clear();
        v.desk.answer(desktop::vbYes);
        w->cmdAutoriza->click();

        ASSERT_EQ(v.desk.messages().size(), 1u) << v.desk.texts().join(u'|').toStdString();
        EXPECT_EQ(v.desk.messages()[0], (desktop::Message{kConfirma, Buttons::YesNo, Icon::Information, desktop::appTitle()}));
        EXPECT_EQ(entero(40, QStringLiteral("SELECT count(*) FROM Consumo WHERE Nro_Orden = %1 AND estado = %2")
                                 .arg(nro)
                                 .arg(c.estado)),
                  3);
        EXPECT_EQ(entero(40, QStringLiteral("SELECT count(*) FROM AutVersion WHERE Nro_Orden = %1 AND "
                                            "NamePuesto = 'PUESTO-7' AND VersionOnLine = '3.2.1'")
                                 .arg(nro)),
                  1);
        EXPECT_EQ(versiones(40), stamps + 1);
        // Cleared for the next request of the same insurer, its commands enabled again.
        EXPECT_EQ(lineas(), 0);
        EXPECT_TRUE(w->txtCampos[3]->text().isEmpty());
        EXPECT_EQ(w->txtCampos[2]->text(), QStringLiteral("40"));
        EXPECT_TRUE(w->cmdAutoriza->isEnabled());
        EXPECT_TRUE(w->CboOS->isEnabled());

        q::report::VistaPrevia* p = vista();
        ASSERT_EQ(p != nullptr, c.impresa);
        if (p) {
            const QString pdf = testsupport::carpetaSalida(QStringLiteral("autoriza-local")) + QStringLiteral("/orden.pdf");
            ASSERT_TRUE(p->exportaPdf(pdf));
            const QString texto = testsupport::textoPdf(pdf);
            for (const QString& t : {QStringLiteral("ORDEN NRO.:"), QString::number(nro), QStringLiteral("QUIROGA ELENA"),
                                     QStringLiteral("GARCIA ALBERTO"), QStringLiteral("CONSULTA MEDICA"),
                                     QStringLiteral("CONSULTA MEDICA DOMICILIARIA"), QStringLiteral("GLUCEMIA")})
                EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
            delete p;
        }
        v.base.ejecutar(catalogo(40), QStringLiteral("INSERT INTO TParamEspecial (NombreCpo, ValorCpo) VALUES "
                                                     "('OnlineNoUrgen', '1')"));
    }
}

TEST_F(Autoriza, TheStoredAndPrintedCoPaymentOfEachLineIsTheOneTheWindowTotalled)
{
    // A line of quantity 2 is charged twice: the window's total, what each stored line keeps and the
    // printed order must tell the beneficiary the same amounts.
    cabecera(40, QStringLiteral("20999888"));
    w->txtCampos[0]->setText(QStringLiteral("1001"));
    w->cmdBusMatEf_Click();
    entraLinea("42.01.01", "1");
    entraLinea("42.01.02", "2");
    entraLinea("66.02.11", "1");
    ASSERT_EQ(lineas(), 3) << v.desk.texts().join(u'|').toStdString();
    QList<double> enGrilla;
    for (int i = 0; i < lineas(); ++i)
        enGrilla << w->ltwAutorizacion->topLevelItem(i)->text(20).toDouble();
    const QString total = w->txtCoseguro->text();
    const auto* doble = w->ltwAutorizacion->topLevelItem(1);
    ASSERT_EQ(doble->text(4), QStringLiteral("2"));
    ASSERT_EQ(doble->text(20).toDouble(), 2 * doble->text(17).toDouble()) << "the x2 line should be charged twice";
    ASSERT_GT(doble->text(20).toDouble(), 0.0);
    const QString deLaDoble = doble->text(20); // the grid is cleared once the order is stored
    const int nro = contador(40);
    v.desk.clear();
    v.desk.answer(desktop::vbYes);
    w->cmdAutoriza->click();

    QList<double> guardados;
    for (const char* codigo : {"42.01.01", "42.01.02", "66.02.11"})
        guardados << v.base
                         .valor(catalogo(40), QStringLiteral("SELECT Coseguro FROM Consumo WHERE Nro_Orden = %1 AND "
                                                             "Cod_Practica = '%2'")
                                                  .arg(nro)
                                                  .arg(QString::fromLatin1(codigo)))
                         .toDouble();
    EXPECT_EQ(guardados, enGrilla);

    q::report::VistaPrevia* p = vista();
    ASSERT_NE(p, nullptr);
    const QString pdf = testsupport::carpetaSalida(QStringLiteral("autoriza-coseguro")) + QStringLiteral("/orden.pdf");
    ASSERT_TRUE(p->exportaPdf(pdf));
    delete p;
    const QString texto = testsupport::textoPdf(pdf);
    const QRegularExpression totalImpreso(QStringLiteral("Total Coseguro:\\s*([0-9.,]+)"));
    const auto m = totalImpreso.match(texto);
    ASSERT_TRUE(m.hasMatch()) << texto.toStdString();
    EXPECT_EQ(m.captured(1), total) << texto.toStdString();
    const QString filaDoble = texto.section(QStringLiteral("CONSULTA MEDICA DOMICILIARIA"), 1, 1).section(u'\n', 0, 0);
    EXPECT_TRUE(filaDoble.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(deLaDoble)))))
        << filaDoble.toStdString();
}

TEST_F(Autoriza, AboveTheInsurersMaximumTheOrderGoesToAuditAfterTheOperatorAcknowledgesIt)
{
    cabecera(13, QStringLiteral("28100001")); // at most 5 practices per order
    for (int i = 0; i < 6; ++i)
        linea({"42.01.01", "CONSULTA MEDICA", 0});
    const int nro = contador(13);
    v.desk.answer(desktop::vbYes);
    v.desk.answer(desktop::vbNo); // the acknowledgement is asked until it is given
    v.desk.answer(desktop::vbYes);
    w->cmdAutoriza->click();

    ASSERT_EQ(v.desk.messages().size(), 3u) << v.desk.texts().join(u'|').toStdString();
    const desktop::Message& aviso = v.desk.messages()[1];
    EXPECT_EQ(aviso.text, QStringLiteral("REQUIERE AUTORIZACIÓN DE AUDITORIA MEDICA.\n"));
    EXPECT_EQ(aviso.title, QStringLiteral("Rutina de Análisis- Excede cantidad"));
    EXPECT_EQ(aviso.defaultButton, 2);
    EXPECT_EQ(v.desk.messages()[2], aviso);
    EXPECT_EQ(entero(13, QStringLiteral("SELECT count(*) FROM Consumo WHERE Nro_Orden = %1 AND estado = 9 AND "
                                        "NivelAudi = 3")
                             .arg(nro)),
              6);
    EXPECT_EQ(vista(), nullptr);
}

TEST_F(Autoriza, AReopenedOrderIsStoredAgainUnderItsNumberPendingAudit)
{
    const int sucursal = q::estado().OperadorSesion.gSucursal;
    v.base.ejecutar(catalogo(40), QStringLiteral("INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, NroHoja, Clase, "
                                                 "Cod_Practica, Cod_ObraSocial) VALUES (77001, %1, 18, 1, 0, "
                                                 "'34.02.01', 40), (77001, %1, 18, 1, 0, '66.02.11', 40), "
                                                 "(77001, %1, 18, 1, 0, '17.01.01', 40)")
                                      .arg(sucursal));
    cabecera(40, QStringLiteral("28100001"));
    w->ModificaSn = true;
    w->NroOrden = 77001;
    w->txtCampos[6]->setText(QStringLiteral("77001")); // the reloaded lines carry their order
    linea({"34.02.01", "RADIOGRAFIA DE TORAX", 0});
    linea({"66.02.11", "GLUCEMIA", 0});
    const int nro = contador(40);
    v.desk.answer(desktop::vbYes);
    w->cmdAutoriza->click();

    EXPECT_EQ(contador(40), nro); // no new number
    EXPECT_EQ(entero(40, QStringLiteral("SELECT count(*) FROM Consumo WHERE Nro_Orden = 77001")), 2);
    EXPECT_EQ(entero(40, QStringLiteral("SELECT count(*) FROM Consumo WHERE Nro_Orden = 77001 AND estado = 9 AND "
                                        "NivelAudi = 3")),
              2);
    EXPECT_EQ(entero(40, QStringLiteral("SELECT Nro_Orden FROM AutVersion ORDER BY AutVersion_ID DESC")), 77001);
    EXPECT_EQ(vista(), nullptr);
    EXPECT_EQ(lineas(), 0);
}

TEST_F(Autoriza, VouchersAreOfferedForAnOrderWithCoPaymentWhereTheInsurerValidatesThem)
{
    peer.responde("/modulos/orden/listarOrdenPractica.php", {200, std::string("%PDF-1.4\n%%EOF"), "application/pdf"});
    struct Caso {
        desktop::Answer respuesta;
        int estado;   // of the stored order afterwards
        bool impresa; // the maker's document of the order fetched and opened
    };
    // Yes moves the order to "vouchers to validate"; the validation window does not answer "S" here
    // (it is not available), so the order is not printed.
    for (const Caso c : {Caso{desktop::vbNo, 0, true}, Caso{desktop::vbYes, 17, false}}) {
        cabecera(20, QStringLiteral("28100001"));
        linea({"42.01.01", "CONSULTA MEDICA", 0}, QStringLiteral("350.5"));
        const int nro = contador(20);
        const std::size_t documentos = static_cast<std::size_t>(v.desk.openedDocuments().size());
        v.desk.answer(desktop::vbYes);
        v.desk.answer(c.respuesta);
        w->cmdAutoriza->click();

        ASSERT_GE(v.desk.messages().size(), 2u) << v.desk.texts().join(u'|').toStdString();
        EXPECT_EQ(v.desk.messages()[1].text, QStringLiteral("REALIZA VALIDACIÓN BONOS DIGITALES???"));
        EXPECT_EQ(entero(20, QStringLiteral("SELECT count(*) FROM Consumo WHERE Nro_Orden = %1 AND estado = %2")
                                 .arg(nro)
                                 .arg(c.estado)),
                  1);
        EXPECT_EQ(static_cast<std::size_t>(v.desk.openedDocuments().size()), documentos + (c.impresa ? 1 : 0));
        EXPECT_EQ(lineas(), 0);
    }
}

// A file the upload could not send goes with the stored order's failure: while the order's vouchers
// are offered, the window's attachment list already shows nothing pending, as the next store will
// send nothing.
TEST_F(Autoriza, AfterAFailedUploadTheAttachmentListShowsNothingPendingWhileTheVouchersAreOffered)
{
    // The desktop that answers the boxes, reading the window's list as each box comes up.
    struct Mira : desktop::ScriptedDesktop {
        std::function<void(const desktop::Message&)> alMostrar;
        desktop::Answer messageBox(const desktop::Message& m) override
        {
            if (alMostrar)
                alMostrar(m);
            return ScriptedDesktop::messageBox(m);
        }
    } desk;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("orden medica.pdf"));
    ASSERT_TRUE(testsupport::escribePdf(pdf));
    peer.responde("/modulos/orden/listarOrdenPractica.php", {200, std::string("%PDF-1.4\n%%EOF"), "application/pdf"});
    cabecera(20, QStringLiteral("28100001"));
    linea({"42.01.01", "CONSULTA MEDICA", 0}, QStringLiteral("350.5"));
    desk.file(pdf);
    w->marcoAdjuntos->BusArchivo_Click();
    ASSERT_EQ(w->marcoAdjuntos->lineas(), QStringList{pdf});

    std::optional<QStringList> alOfrecer;
    desk.alMostrar = [&](const desktop::Message& m) {
        if (m.text == QStringLiteral("REALIZA VALIDACIÓN BONOS DIGITALES???"))
            alOfrecer = w->marcoAdjuntos->lineas();
    };
    desk.answer(desktop::vbYes);
    desk.answer(desktop::vbNo);
    w->cmdAutoriza->click();

    bool fallaNombrada = false;
    for (const QString& t : desk.texts())
        fallaNombrada = fallaNombrada || t.contains(pdf);
    EXPECT_TRUE(fallaNombrada) << desk.texts().join(u'|').toStdString();
    ASSERT_TRUE(alOfrecer) << desk.texts().join(u'|').toStdString();
    EXPECT_EQ(*alOfrecer, QStringList());
    EXPECT_TRUE(q::estado().gArchivosAdj.isEmpty());
}

TEST_F(Autoriza, NoAtTheConfirmationDiscardsTheRequest)
{
    cabecera(40, QStringLiteral("28100001"));
    linea({"42.01.01", "CONSULTA MEDICA", 0});
    const int nro = contador(40);
    const int stamps = versiones(40);
    v.desk.answer(desktop::vbNo);
    w->cmdAutoriza->click();
    EXPECT_EQ(lineas(), 0);
    EXPECT_EQ(contador(40), nro);
    EXPECT_EQ(versiones(40), stamps);
    EXPECT_EQ(v.desk.messages().size(), 1u);
}

TEST_F(Autoriza, AFailureWhileStoringLeavesNoOrderAndKeepsTheRequestForAnotherTry)
{
    cabecera(40, QStringLiteral("28100001"));
    linea({"42.01.01", "CONSULTA MEDICA", 0});
    linea({"66.01.01", "HEMOGRAMA", 0});
    const int nro = contador(40);
    const int filas = entero(40, QStringLiteral("SELECT count(*) FROM Consumo"));
    const int stamps = versiones(40);
    // The second line of the new order is refused after the first went in.
    v.base.ejecutar(catalogo(40),
                    QStringLiteral("CREATE UNIQUE INDEX falla ON Consumo (Nro_Orden) WHERE Nro_Orden = %1").arg(nro));
    v.desk.answer(desktop::vbYes);
    w->cmdAutoriza->click();

    ASSERT_EQ(v.desk.messages().size(), 2u);
    const desktop::Message& error = v.desk.messages()[1];
    EXPECT_EQ(error.title, QStringLiteral("Error en grabación"));
    EXPECT_EQ(error.icon, Icon::Critical);
    EXPECT_TRUE(error.text.startsWith(QStringLiteral("se ha producido el siguiente  error: \n"))) << error.text.toStdString();
    EXPECT_TRUE(error.text.contains(QStringLiteral("UNIQUE"))) << error.text.toStdString();
    EXPECT_EQ(entero(40, QStringLiteral("SELECT count(*) FROM Consumo")), filas);
    EXPECT_EQ(contador(40), nro);
    EXPECT_EQ(versiones(40), stamps);
    EXPECT_EQ(lineas(), 2);
    EXPECT_EQ(w->txtCampos[3]->text(), QStringLiteral("28100001"));
    EXPECT_TRUE(w->cmdAutoriza->isEnabled());
    EXPECT_EQ(vista(), nullptr);

    // The same request goes through once the cause is gone, as one order.
    v.base.ejecutar(catalogo(40), QStringLiteral("DROP INDEX falla"));
    v.desk.clear();
    v.desk.answer(desktop::vbYes);
    w->cmdAutoriza->click();
    EXPECT_EQ(entero(40, QStringLiteral("SELECT count(*) FROM Consumo")), filas + 2);
    EXPECT_EQ(entero(40, QStringLiteral("SELECT count(*) FROM Consumo WHERE Nro_Orden = %1").arg(nro)), 2);
    EXPECT_EQ(lineas(), 0);
}

TEST_F(Autoriza, InsurerTwentyThreeSendsTheRequestAndTheDatabaseJudgesTheAnswer)
{
    using Fila = testsupport::ProcedimientoGuion::Fila;
    struct Caso {
        const char* nombre;
        testsupport::RespuestaGuion respuesta;
        const char* titulo;  // of the box after the confirmation; nullptr: none
        const char* mensaje; // its text
        bool limpia;         // the window cleared (else the request kept)
        int version;         // the order number stamped; -1: no stamp
        bool impresa;
        // The insurer's own procedure, where it is not the demo's: the row it gives (none: no row).
        std::optional<std::optional<Fila>> propio = std::nullopt;
        bool evaluada = true; // the answer reached the procedure
    };
    const auto fila = [](QVariant orden, QVariant estado, QVariant op, QVariant texto) {
        Fila f;
        for (auto [campo, valor] : {std::pair{"nroorden", orden}, std::pair{"CODESTADO", estado},
                                    std::pair{"nroop", op}, std::pair{"DESESTADO", texto}})
            if (valor.isValid())
                f.emplace_back(QString::fromLatin1(campo), valor);
        return f;
    };
    const QString kSinWS = QStringLiteral("Error al conectar al Web Service\n\n");
    std::vector<Caso> casos = {
        {"aceptada", {200, R"({"codestado":"b000","desestado":"APROBADA","nroorden":4711,"nroop":0})"}, nullptr, "",
         true, 4711, true},
        {"pendiente", {200, R"({"codestado":"B001","desestado":"EN AUDITORIA","nroorden":0,"nroop":5521})"},
         "PENDIENTE", "EN AUDITORIA\nNro de Orden:0\nNro de Solicitud : 5521", true, 0, false},
        {"rechazada", {200, R"({"codestado":"B002","desestado":"PRACTICA NO CUBIERTA","nroorden":0,"nroop":0})"},
         "SOLICITUD RECHAZADA", "PRACTICA NO CUBIERTA", true, 0, false},
        {"basura", {200, "<html>mantenimiento</html>"}, "", "Error al conectar al Web Service", false, -1, false},
        {"sin respuesta", {503, ""}, "", "Error al conectar al Web Service", false, -1, false, std::nullopt, false},
        // Which names the service gives its fields is the insurer's procedure's business: the answer
        // reaches it as it came, and its row decides.
        {"otros nombres", {200, R"({"resultado":"OK","orden":4711})"}, nullptr, "", true, 4711, true,
         fila(4711, "B000", 0, "APROBADA")},
        {"mayusculas", {200, R"({"CODESTADO":"B001","DESESTADO":"EN AUDITORIA","NROORDEN":0,"NROOP":5521})"},
         "PENDIENTE", "EN AUDITORIA\nNro de Orden:0\nNro de Solicitud : 5521", true, 0, false,
         fila(0, "B001", 5521, "EN AUDITORIA")},
        // No answer at all never reaches it.
        {"vacia", {200, ""}, "", "Error al conectar al Web Service\n\nSolicitud de autorización (obra social 23): el "
                                 "servidor respondió sin contenido",
         false, -1, false, fila(4711, "B000", 0, "APROBADA"), false},
        {"fault", {200, testsupport::kFaultSoap, "text/xml; charset=utf-8"}, "",
         "Error al conectar al Web Service\n\nSolicitud de autorización (obra social 23): el servicio respondió "
         "con una falla: Afiliado inexistente en padron",
         false, -1, false, fila(4711, "B000", 0, "APROBADA"), false},
        // A row without what its outcome reads is no evaluation: never a refusal that clears the request.
        {"sin CODESTADO", {200, R"({"codestado":"B000"})"}, "",
         "Error al conectar al Web Service\n\nSolicitud de autorización (obra social 23): la evaluación de la "
         "respuesta no trajo el dato «CODESTADO».",
         false, -1, false, fila(4711, {}, 0, "APROBADA")},
        {"aceptada sin nroorden", {200, R"({"codestado":"B000"})"}, "",
         "Error al conectar al Web Service\n\nSolicitud de autorización (obra social 23): la evaluación de la "
         "respuesta no trajo el dato «nroorden».",
         false, -1, false, fila({}, "B000", 0, "APROBADA")},
        {"rechazada sin DESESTADO", {200, R"({"codestado":"B002"})"}, "", "«DESESTADO»", false, -1, false,
         fila(0, "B002", 0, {})},
        // A refusal without its words is still the insurer's verdict: told, and the request cleared.
        {"rechazada con DESESTADO vacio", {200, R"({"codestado":"B002"})"}, "SOLICITUD RECHAZADA", "", true, 0,
         false, fila(0, "B002", 0, QString())},
        // Accepted under order 0: no order to print or follow, so no evaluation; the request stays.
        {"aceptada con nroorden 0", {200, R"({"codestado":"B000","nroorden":0})"}, "",
         "Error al conectar al Web Service\n\nSolicitud de autorización (obra social 23): la evaluación de la "
         "respuesta trajo en el dato «nroorden» el valor «0», que no es un número de orden.",
         false, -1, false},
        {"sin fila", {200, R"({"codestado":"B000"})"}, "",
         "Error al conectar al Web Service\n\nSolicitud de autorización (obra social 23): la respuesta del servidor "
         "no trajo ningún resultado.",
         false, -1, false, std::optional<Fila>()},
    };
    peer.responde("/modulos/orden/listarOrdenPractica.php", {200, std::string("%PDF-1.4\n%%EOF"), "application/pdf"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::optional<testsupport::ProcedimientoGuion> propio;
        if (c.propio) {
            propio.emplace(QStringLiteral("norq.OL_JSSolOscera"));
            propio->responde(*c.propio);
        }
        peer.responde(kSolicitud, c.respuesta);
        peer.olvida();
        cabecera(23, QStringLiteral("AF23001"));
        linea({"42.01.01", "CONSULTA MEDICA", 9});
        linea({"66.01.01", "HEMOGRAMA", 9});
        // Files picked for the request (in the urgency dialog), which the service does not take.
        const QStringList rutas = {QStringLiteral("/home/op/orden medica.pdf"),
                                   QStringLiteral("/home/op/rx.jpg")};
        q::estado().gArchivosAdj = rutas.join(u';');
        const int antes = versiones(23);
        v.desk.answer(desktop::vbYes);
        w->cmdAutoriza->click();

        const auto pedidos = peer.peticiones();
        ASSERT_GE(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].camino, kSolicitud);
        EXPECT_EQ(pedidos[0].encabezado("cod_obsoc"), "13");
        const QUrlQuery cuerpo(QString::fromStdString(pedidos[0].cuerpo));
        EXPECT_EQ(cuerpo.queryItemValue(QStringLiteral("matri_prof")), QStringLiteral("12345"));
        EXPECT_EQ(cuerpo.queryItemValue(QStringLiteral("tipo_prof")), QStringLiteral("2"));
        EXPECT_EQ(cuerpo.queryItemValue(QStringLiteral("nro_afil")), QStringLiteral("AF23001"));
        const QString detalle = cuerpo.queryItemValue(QStringLiteral("det_practicas"), QUrl::FullyDecoded);
        EXPECT_EQ(detalle.count(QStringLiteral("<PR1>")), 2);
        EXPECT_LT(detalle.indexOf(QStringLiteral("OB420101")), detalle.indexOf(QStringLiteral("OB660101")));

        const auto& m = v.desk.messages();
        ASSERT_EQ(m.size(), 1u + (c.titulo ? 1u : 0u) + (c.limpia ? 1u : 0u))
            << v.desk.texts().join(u'|').toStdString();
        EXPECT_EQ(m[0].text, kConfirma);
        if (c.titulo) {
            EXPECT_EQ(m[1].title, *c.titulo ? QString::fromLatin1(c.titulo) : desktop::appTitle());
            EXPECT_EQ(m[1].icon, Icon::Critical);
            if (*c.titulo)
                EXPECT_TRUE(m[1].text.startsWith(QString::fromUtf8(c.mensaje))) << m[1].text.toStdString();
            else
                EXPECT_TRUE(m[1].text.startsWith(kSinWS) && m[1].text.contains(QString::fromUtf8(c.mensaje)))
                    << m[1].text.toStdString();
        }
        if (propio) {
            EXPECT_EQ(propio->recibidas(),
                      c.evaluada ? QStringList{QString::fromStdString(c.respuesta.cuerpo)} : QStringList());
        }
        // A request that went out tells that its files did not, each by its name, and lets them go;
        // one that did not go keeps them for the next try.
        if (c.limpia) {
            EXPECT_EQ(m.back().title, QStringLiteral("Adjuntos"));
            EXPECT_TRUE(m.back().text.startsWith(QStringLiteral("No se enviaron los adjuntos")))
                << m.back().text.toStdString();
            for (const QString& ruta : rutas)
                EXPECT_TRUE(m.back().text.contains(ruta)) << m.back().text.toStdString();
        }
        EXPECT_EQ(q::estado().gArchivosAdj, c.limpia ? QString() : rutas.join(u';'));
        EXPECT_EQ(lineas(), c.limpia ? 0 : 2);
        EXPECT_EQ(versiones(23), antes + (c.version >= 0 ? 1 : 0));
        if (c.version >= 0) {
            EXPECT_EQ(entero(23, QStringLiteral("SELECT Nro_Orden FROM AutVersion ORDER BY AutVersion_ID DESC")),
                      c.version);
        }
        // Accepted: the maker's document of the order is fetched and opened.
        EXPECT_EQ(pedidos.size(), c.impresa ? 2u : 1u);
        if (c.impresa) {
            EXPECT_EQ(pedidos[1].cuerpo.rfind("nroorden=4711&", 0), 0u) << pedidos[1].cuerpo;
            EXPECT_EQ(v.desk.openedDocuments().size(), 1);
        }
        EXPECT_TRUE(w->cmdAutoriza->isEnabled());
        w->cmdSalir_Click(1);
    }
}

TEST_F(Autoriza, WhileTheServiceIsAwaitedASecondClickSendsNothingAndTheWindowKeepsItsInsurer)
{
    peer.responde(kSolicitud,
                  {200, R"({"codestado":"B002","desestado":"PRACTICA NO CUBIERTA","nroorden":0,"nroop":0})",
                   "text/plain; charset=utf-8"});
    cabecera(23, QStringLiteral("AF23001"));
    linea({"42.01.01", "CONSULTA MEDICA", 9});
    const int stamps = versiones(23);
    const int otros = versiones(40);
    bool otroGuardado = false;
    // The operator's input is held by the program's one wait; what code runs meanwhile does not
    // start the request again nor close its window.
    const testsupport::CuandoSeVea enEspera(
        testsupport::CuandoSeVea::enEspera,
        [&] {
            w->cmdAutoriza->click();
            w->cmdAutoriza_Click(); // as a shortcut or a queued click would
            w->cmdSalir[0]->click();
            if (auto* sub = w->parentWidget())
                sub->close();
            // Another window chooses its insurer meanwhile: the answer is still judged and stamped on 23's.
            auto& e = q::estado();
            e.gConexionOS = e.gConexion = v.base.conexion(QStringLiteral("bdOS40"));
            otroGuardado = v.desk.messages().size() > 1;
        },
        &peer);
    v.desk.answer(desktop::vbYes);
    w->cmdAutoriza->click();

    EXPECT_TRUE(enEspera.visto());
    EXPECT_FALSE(otroGuardado);
    EXPECT_EQ(peer.cantidad(), 1u);
    EXPECT_EQ(versiones(23), stamps + 1);
    EXPECT_EQ(versiones(40), otros);
    EXPECT_EQ(v.desk.messages().size(), 2u); // the confirmation and the refusal, once each
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->cmdAutoriza->isEnabled());
}

} // namespace
