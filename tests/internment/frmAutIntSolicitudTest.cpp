// The beneficiary of an internment request and its submission, through the real window offscreen:
// each insurer's path to a stored order pending audit, the refusals, insurer 23 on line against a
// fake peer, and the failures that must leave the request on screen and no order behind.
#include "Ventana.h"

#include "binding/Controles.h"
#include "orders/ImprimeOrden.h"
#include "platform/report/VistaPrevia.h"
#include "remote/MarcoAdjuntos.h"
#include "search/Protocolo.h"
#include "startup/frmEsperando.h"
#include "support/Pdf.h"
#include "support/AfiliadoOscera.h"
#include "support/CuandoSeVea.h"
#include "support/PeerFalso.h"
#include "support/ProcedimientoGuion.h"
#include "support/RespuestasSinDatos.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using testsupport::BaseDemo;
using testsupport::PeerFalso;
using testsupport::RespuestaGuion;
using testsupport::VentanaInternacion;

namespace {

const char* const kIapos = "/modulos/ws/afil_iapos.php";
const char* const kAfilOscera = "/modulos/ws/afil_osceara.php";
const char* const kSolicitud = "/modulos/ws/cargasol_osceara.php";
const char* const kAdjuntos = "/modulos/autorizaciones/save_img.php";

QString caja(q::frmAutInt* w, int i) { return w->txtCampos[static_cast<std::size_t>(i)]->text(); }
QString etiqueta(q::frmAutInt* w, int i) { return w->lblDatos[static_cast<std::size_t>(i)]->text(); }

void busca(q::frmAutInt* w, const QString& texto)
{
    w->txtCampos[3]->setText(texto);
    w->cmdBusBenef_Click();
}

// The window with a peer standing in for the maker's services and insurer 20's.
class Solicitud {
public:
    VentanaInternacion v;
    PeerFalso peer;
    q::frmAutInt* w = nullptr;

    Solicitud()
    {
        testsupport::apuntaServiciosA(peer);
        peer.responde(kIapos, {200, R"([{"nroafil":"28100001","apenom":"ACTIVO ALBA","nrodoc":"28100001",)"
                                    R"("tipodoc":"1","cod_plan":"1","edad":"42","sdt_cob":""}])"});
        peer.responde(kAdjuntos, {200, "ok"});
        w = v.abre();
    }
    QString catalogo(int obraSocial) const { return QStringLiteral("bdOS%1").arg(obraSocial); }
    QVariant valor(int obraSocial, const QString& sql) { return v.base.valor(catalogo(obraSocial), sql); }
    int contador(int obraSocial)
    {
        return valor(obraSocial, QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE cod_sucursal = %1")
                                     .arg(q::estado().OperadorSesion.gSucursal))
            .toInt();
    }
    int filas(int obraSocial, const QString& donde = QStringLiteral("1 = 1"))
    {
        return valor(obraSocial, QStringLiteral("SELECT count(*) FROM Consumo WHERE ") + donde).toInt();
    }
    // Chooses the insurer and finds the beneficiary; the look-up must pass silently.
    void prepara(int obraSocial, const QString& documento = QStringLiteral("28100001"))
    {
        VentanaInternacion::elige(w, obraSocial);
        busca(w, documento);
        EXPECT_EQ(v.desk.texts(), QStringList());
        v.desk.clear();
    }
    // Insurer 23 chosen, its beneficiary found and the request filled; the service accepts it as
    // order `nroOrden` after a moment.
    void pedidoEnLinea(int nroOrden)
    {
        peer.responde(kAfilOscera, {200, R"({"codestado":"B000","desestado":"ACTIVO","apeynom":"ROJAS TERESA"})"});
        peer.responde(kSolicitud, {200,
                                   QStringLiteral(R"({"codestado":"b000","desestado":"AUTORIZADA","nroorden":%1,)"
                                                  R"("nroop":0})")
                                       .arg(nroOrden)
                                       .toStdString(),
                                   "text/plain; charset=utf-8", 600});
        prepara(23, QStringLiteral("2045"));
        w->txtCampos[0]->setText(QStringLiteral("6012345"));
        w->lblDatos[0]->setText(QStringLiteral("PEREZ JUAN"));
        w->txtCampos[4]->setText(QStringLiteral("43.01.01"));
        w->txtCampos[39]->setText(QStringLiteral("OS-430101"));
        w->lblDatos[4]->setText(QStringLiteral("INTERNACION CLINICA"));
    }
    // Files pending for the request, as the attachment frame would pick them.
    QStringList adjunta(QTemporaryDir& dir)
    {
        QStringList rutas;
        for (const char* nombre : {"epicrisis.pdf", "rx.jpg"}) {
            QFile f(dir.filePath(QString::fromLatin1(nombre)));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("contenido");
            rutas << f.fileName();
        }
        q::estado().gArchivosAdj = rutas.join(u';');
        w->marcoAdjuntos->carga();
        return rutas;
    }
};

} // namespace

TEST(frmAutIntSolicitud, EachInsurerPathStoresTheRequestPendingAuditUnderTheBranchNumber)
{
    const struct {
        int obraSocial;
        const char* documento;
        const char* practica; // what the look-up leaves in the practice box
    } casos[] = {
        {3, "28100001", "43.01.01"},  // the plan procedure
        {13, "28100001", "43.01.01"}, // the plan procedure
        {33, "28100001", ""},         // the plan procedure, no practice preset
        {20, "28100001", "43.01.01"}, // insurer 20's service
        {40, "28100001/00", "43.01.01"}, // the beneficiary procedure, by affiliate number
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.obraSocial);
        Solicitud s;
        q::frmAutInt* w = s.w;
        ASSERT_NE(w, nullptr);
        s.prepara(c.obraSocial, QString::fromLatin1(c.documento));
        EXPECT_EQ(caja(w, 3), QStringLiteral("28100001"));
        EXPECT_EQ(caja(w, 9), QStringLiteral("1"));
        EXPECT_EQ(etiqueta(w, 3), QStringLiteral("ACTIVO ALBA"));
        EXPECT_EQ(caja(w, 4), QString::fromLatin1(c.practica));
        EXPECT_EQ(caja(w, 8), VentanaInternacion::hoy());
        w->txtCampos[5]->setText(QStringLiteral("NEUMONIA"));
        QTemporaryDir dir;
        s.adjunta(dir);

        const int numero = s.contador(c.obraSocial);
        s.v.desk.answer(desktop::vbYes);
        w->cmdAutoriza_Click();
        EXPECT_EQ(s.v.desk.texts(), (QStringList{QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???"),
                                                 QStringLiteral("Beneficiario: ACTIVO ALBA\r\n Nro.Orden: %1")
                                                     .arg(numero)}));
        EXPECT_EQ(q::estado().gNroOrden, numero);
        EXPECT_EQ(s.contador(c.obraSocial), numero + 1);
        EXPECT_EQ(s.valor(c.obraSocial,
                          QStringLiteral("SELECT estado || '/' || Clase || '/' || NivelAudi || '/' || Tipo_Documento || "
                                         "'/' || Nro_Documento || '/' || Cod_Practica || '/' || TipoInterna || '/' || "
                                         "Diagno || '/' || date(Fecha_Desde) || '/' || Cod_ObraSocial FROM Consumo "
                                         "WHERE Nro_Orden = %1")
                              .arg(numero))
                      .toString(),
                  QStringLiteral("9/1/3/1/28100001/43.01.01/1/NEUMONIA/2024-05-15/%1").arg(c.obraSocial));
        EXPECT_EQ(s.valor(c.obraSocial, QStringLiteral("SELECT count(*) FROM AutVersion WHERE Nro_Orden = %1")
                                            .arg(numero))
                      .toInt(),
                  1);
        // The files went up once, for this order, after it was stored.
        const auto subidas = s.peer.peticiones();
        const auto n = std::count_if(subidas.begin(), subidas.end(),
                                     [](const testsupport::PeticionHttp& p) { return p.camino == kAdjuntos; });
        EXPECT_EQ(n, 1);
        for (const auto& p : subidas) {
            if (p.camino == kAdjuntos) {
                EXPECT_EQ(p.consulta, "nroorden=" + std::to_string(numero));
            }
        }
        EXPECT_TRUE(q::estado().gArchivosAdj.isEmpty());
        // Cleared for the next request, which starts with the insurer.
        EXPECT_EQ(w->CboOS->currentIndex(), -1);
        EXPECT_TRUE(caja(w, 3).isEmpty());
        EXPECT_TRUE(etiqueta(w, 3).isEmpty());
        EXPECT_EQ(caja(w, 4), QStringLiteral("43.01.01"));
        EXPECT_EQ(w->marcoAdjuntos->lstAdj->count(), 0);
        EXPECT_EQ(w->altoTwips(), q::frmAutInt::kAltoCorto);
    }
}

TEST(frmAutIntSolicitud, RefusedBeneficiariesLeaveTheWindowReadyForAnotherSearch)
{
    Solicitud s;
    q::frmAutInt* w = s.w;
    ASSERT_NE(w, nullptr);
    // An internment of 28100001 still open, entered by this operator (as the insurer's database knows him).
    VentanaInternacion::elige(w, 40);
    const QString abierta =
        QStringLiteral("INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, nro_operador, Clase, "
                       "Tipo_Documento, Nro_Documento, "
                       "Fecha_Desde) VALUES (7001, 1, 9, %1, 1, 1, 28100001, '2024-05-10 00:00:00')");
    s.v.base.ejecutar(QStringLiteral("bdOS40"), abierta.arg(q::estado().OperadorSesion.gOperadoresID));
    const int antes = s.filas(40);
    const struct {
        const char* documento;
        const char* mensaje;
        std::vector<int> vacias;   // boxes the refusal empties
        std::vector<int> quedan;   // boxes it leaves
    } casos[] = {
        {"28100001", "Este Beneficiario tiene una Orden de Internación NO Cerrada", {24, 8, 4, 3, 7}, {13}},
        // The emptied document takes the plan found with it along.
        {"28100002", "Beneficiario NO ACTIVO - Fecha de Cobertura: 31/01/2020", {3, 8, 11, 13, 7}, {}},
        {"28100013", "Plan : PLAN CERRADO No autoriza ON LINE - Debe pasar por la Agencia.\nNO Autoriza",
         {3, 9, 24, 7},
         {8, 13}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.documento);
        VentanaInternacion::elige(w, 40);
        w->txtCampos[11]->setText(QStringLiteral("5"));
        w->txtCampos[13]->setText(QStringLiteral("OBSERVA"));
        s.v.desk.clear();
        busca(w, QString::fromLatin1(c.documento));
        EXPECT_EQ(s.v.desk.texts(), QStringList{QString::fromUtf8(c.mensaje)});
        for (int i : c.vacias)
            EXPECT_TRUE(caja(w, i).isEmpty()) << i;
        for (int i : c.quedan)
            EXPECT_FALSE(caja(w, i).isEmpty()) << i;
        EXPECT_TRUE(w->cmdAlerta->isHidden());
        // Nothing to submit: the request stops without a word.
        s.v.desk.clear();
        w->cmdAutoriza_Click();
        EXPECT_EQ(s.v.desk.texts(), QStringList());
    }
    EXPECT_EQ(s.filas(40), antes);

    // Nobody (the operator reads so), or a text too short: no order either.
    s.v.desk.clear();
    busca(w, QStringLiteral("NADIE ASI"));
    EXPECT_EQ(s.v.desk.texts(), QStringList{QStringLiteral("No se encontró ningún beneficiario para \"NADIE ASI\". Para "
                                                           "buscar por el comienzo del nombre agregue %: NADIE ASI%")});
    EXPECT_TRUE(etiqueta(w, 9).isEmpty());
    s.v.desk.clear();
    busca(w, QStringLiteral("*A"));
    EXPECT_EQ(s.v.desk.texts(), QStringList{QStringLiteral("Digite al menos 3 letras para la búsqueda")});
}

// Insurer 23's answer goes as it came to its procedure, which alone knows the names the service gives
// its fields; the window reads the procedure's row. No answer at all never reaches it; no row, or a
// row without what the look-up reads, is a failed evaluation told with its reason. An empty list
// from IAPOS names nobody: not found, as for any number nobody knows.
TEST(frmAutIntSolicitud, Insurer23sAnswerGoesAsItCameToItsProcedureAndIaposEmptyListIsNobody)
{
    Solicitud s;
    q::frmAutInt* w = s.w;
    ASSERT_NE(w, nullptr);
    testsupport::ProcedimientoGuion propio(QStringLiteral("norq.OL_JSBenOscera"));
    for (const testsupport::CasoAfiliadoOscera& c : testsupport::casosAfiliadoOscera()) {
        SCOPED_TRACE(c.nombre);
        VentanaInternacion::elige(w, 23);
        s.peer.responde(kAfilOscera, c.respuesta);
        propio.responde(c.fila);
        propio.olvida();
        w->txtCampos[3]->clear(); // the previous row's beneficiary goes with its number
        s.v.desk.clear();
        busca(w, QStringLiteral("123456"));
        EXPECT_EQ(propio.recibidas(),
                  c.llega ? QStringList{QString::fromStdString(c.respuesta.cuerpo)} : QStringList());
        if (c.identificado) {
            EXPECT_EQ(s.v.desk.texts(), QStringList());
            EXPECT_EQ(etiqueta(w, 3), QString::fromUtf8(c.identificado));
            EXPECT_EQ(caja(w, 7), QStringLiteral("400"));
            EXPECT_EQ(caja(w, 3), QStringLiteral("123456"));
            continue;
        }
        ASSERT_EQ(s.v.desk.messages().size(), 1u) << s.v.desk.texts().join(u'|').toStdString();
        const desktop::Message& aviso = s.v.desk.messages()[0];
        if (c.rechazo) {
            EXPECT_EQ(aviso.title, QStringLiteral("NO AUTORIZA"));
            EXPECT_EQ(aviso.text, QString::fromUtf8(c.rechazo));
            EXPECT_TRUE(caja(w, 3).isEmpty());
        } else {
            EXPECT_TRUE(aviso.text.startsWith(QStringLiteral("Error al conectar al Web Service\n\n")))
                << aviso.text.toStdString();
            EXPECT_TRUE(aviso.text.contains(QString::fromUtf8(c.motivo))) << aviso.text.toStdString();
            EXPECT_EQ(caja(w, 3), QStringLiteral("123456"));
        }
        EXPECT_TRUE(etiqueta(w, 3).isEmpty());
        EXPECT_TRUE(caja(w, 7).isEmpty());
        // Nobody identified: nothing to request.
        s.peer.olvida();
        s.v.desk.clear();
        w->cmdAutoriza_Click();
        EXPECT_EQ(s.peer.cantidad(), 0u);
    }

    VentanaInternacion::elige(w, 20);
    s.peer.responde(kIapos, {200, "[]", "application/json"});
    s.v.desk.clear();
    busca(w, QStringLiteral("28100099"));
    EXPECT_EQ(s.v.desk.texts(), QStringList{QStringLiteral("No se encontró ningún beneficiario para \"28100099\".")});
    EXPECT_TRUE(etiqueta(w, 3).isEmpty());
    EXPECT_TRUE(caja(w, 7).isEmpty());
}

TEST(frmAutIntSolicitud, TheChecksBeforeTheConfirmationAndANoThatDiscardsTheRequest)
{
    Solicitud s;
    q::frmAutInt* w = s.w;
    ASSERT_NE(w, nullptr);
    // No insurer.
    w->cmdAutoriza_Click();
    EXPECT_EQ(s.v.desk.texts(), QStringList{QStringLiteral("Seleccione Obra Social")});

    // A type that needs a clinical diagnosis, as its look-up finds it (99 lists them: "SEGUN OMS"),
    // without one.
    s.v.desk.clear();
    s.prepara(40);
    w->txtCampos[10]->setText(QStringLiteral("99"));
    w->cmdBusTipoInt_Click();
    ASSERT_EQ(etiqueta(w, 5), QStringLiteral("SEGUN OMS"));
    EXPECT_EQ(caja(w, 26), QStringLiteral("1"));
    w->cmdAutoriza_Click();
    ASSERT_EQ(s.v.desk.messages().size(), 1u);
    EXPECT_EQ(s.v.desk.messages()[0].text, QStringLiteral("Debe ingresar Diagnóstico \r\n"));
    EXPECT_EQ(s.v.desk.messages()[0].title, QStringLiteral("Brenolia"));

    // No to the confirmation: the request and its files are gone, nothing stored or sent.
    QTemporaryDir dir;
    s.adjunta(dir);
    w->txtCampos[26]->clear();
    const int numero = s.contador(40);
    const int filas = s.filas(40);
    s.v.desk.clear();
    s.v.desk.answer(desktop::vbNo);
    w->cmdAutoriza_Click();
    EXPECT_EQ(s.v.desk.texts(), QStringList{QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???")});
    EXPECT_EQ(s.contador(40), numero);
    EXPECT_EQ(s.filas(40), filas);
    EXPECT_EQ(w->CboOS->currentIndex(), -1);
    EXPECT_TRUE(caja(w, 3).isEmpty());
    EXPECT_TRUE(q::estado().gArchivosAdj.isEmpty());
    EXPECT_EQ(s.peer.cantidad(), 0u);
}

TEST(frmAutIntSolicitud, AFailedStoreLeavesNoOrderAndKeepsTheRequestForAnotherAttempt)
{
    Solicitud s;
    q::frmAutInt* w = s.w;
    ASSERT_NE(w, nullptr);
    s.prepara(20);
    QTemporaryDir dir;
    const QStringList rutas = s.adjunta(dir);
    s.v.base.valor(QStringLiteral("bdOS20"), QStringLiteral("CREATE TRIGGER sin_lugar BEFORE INSERT ON Consumo "
                                                            "BEGIN SELECT RAISE(ABORT, 'SIN LUGAR'); END"));
    const int numero = s.contador(20);
    const int filas = s.filas(20);
    s.v.desk.answer(desktop::vbYes);
    w->cmdAutoriza_Click();
    ASSERT_EQ(s.v.desk.messages().size(), 2u);
    EXPECT_TRUE(s.v.desk.messages()[1].text.startsWith(QStringLiteral("se ha producido el siguiente  error: \n")));
    EXPECT_TRUE(s.v.desk.messages()[1].text.contains(QStringLiteral("SIN LUGAR")));
    EXPECT_EQ(s.v.desk.messages()[1].title, QStringLiteral("Error en grabación"));
    EXPECT_EQ(s.filas(20), filas);
    EXPECT_EQ(s.valor(20, QStringLiteral("SELECT count(*) FROM AutVersion WHERE Nro_Orden = %1").arg(numero)).toInt(),
              0);
    // The request stays, its files too, and nothing went up.
    EXPECT_EQ(w->CboOS->currentData().toInt(), 20);
    EXPECT_EQ(caja(w, 3), QStringLiteral("28100001"));
    EXPECT_EQ(etiqueta(w, 3), QStringLiteral("ACTIVO ALBA"));
    EXPECT_EQ(q::estado().gArchivosAdj, rutas.join(u';'));
    EXPECT_EQ(w->marcoAdjuntos->lstAdj->count(), 2);
    EXPECT_EQ(s.peer.cantidad(), 1u); // the beneficiary's service only
    EXPECT_TRUE(w->cmdAutoriza->isEnabled());

    // Once the database takes it, the same request is stored (the number taken before is a gap).
    s.v.base.ejecutar(QStringLiteral("bdOS20"), QStringLiteral("DROP TRIGGER sin_lugar"));
    s.v.desk.clear();
    s.v.desk.answer(desktop::vbYes);
    w->cmdAutoriza_Click();
    EXPECT_EQ(s.v.desk.texts().value(1), QStringLiteral("Beneficiario: ACTIVO ALBA\r\n Nro.Orden: %1").arg(numero + 1));
    EXPECT_EQ(s.filas(20, QStringLiteral("Nro_Orden = %1 AND estado = 9").arg(numero + 1)), 1);
    EXPECT_TRUE(q::estado().gArchivosAdj.isEmpty());
}

TEST(frmAutIntSolicitud, Insurer23SendsTheRequestOnLineAndShowsTheEvaluatedAnswer)
{
    using Fila = testsupport::ProcedimientoGuion::Fila;
    struct Caso {
        const char* nombre;
        RespuestaGuion respuesta;
        QStringList mensajes; // after the confirmation
        QString titulo;       // of the last message
        bool enviada;         // answered: stamped and cleared; otherwise kept
        int nroOrden;
        // The insurer's own procedure, where it is not the demo's: the row it gives (none: no row).
        std::optional<std::optional<Fila>> propio = std::nullopt;
        bool evaluada = true;    // the answer reached the procedure
        const char* motivo = ""; // of a failure
    };
    const Fila aceptada = {{QStringLiteral("nroorden"), 88003}, {QStringLiteral("CODESTADO"), QStringLiteral("B000")},
                           {QStringLiteral("nroop"), 0}, {QStringLiteral("DESESTADO"), QStringLiteral("AUTORIZADA")}};
    const auto sin = [&aceptada](const char* campo) {
        Fila f;
        for (const auto& par : aceptada)
            if (par.first != QLatin1String(campo))
                f.push_back(par);
        return f;
    };
    std::vector<Caso> casos = {
        {"aceptada", {200, R"({"codestado":"b000","desestado":"AUTORIZADA","nroorden":88001,"nroop":0})"}, {}, {},
         true, 88001},
        {"pendiente", {200, R"({"codestado":"P001","desestado":"EN AUDITORIA","nroorden":88002,"nroop":551})"},
         {QStringLiteral("EN AUDITORIA\r\nNro de Orden : 88002\r\nNro de Solicitud : 551")},
         QStringLiteral("PENDIENTE"), true, 88002},
        {"rechazada", {200, R"({"codestado":"R010","desestado":"PRACTICA NO CUBIERTA","nroop":0})"},
         {QStringLiteral("PRACTICA NO CUBIERTA")}, QStringLiteral("SOLICITUD RECHAZADA"), true, 0},
        {"basura", {200, "<html>caido"}, {}, {}, false, 0},
        {"sin respuesta", {503, "ocupado"}, {}, {}, false, 0},
    };
    // Which names the service gives its fields is the insurer's procedure's business: the answer
    // reaches it as it came and its row decides. No answer at all (empty, a fault) never reaches it;
    // a row without what its outcome reads is no evaluation, never a refusal that clears the request.
    const std::string otros = R"({"resultado":"OK","orden":88003})";
    const Caso propios[] = {
        {"otros nombres", {200, otros}, {}, {}, true, 88003, aceptada},
        {"mayusculas", {200, R"({"CODESTADO":"B000","DESESTADO":"AUTORIZADA","NROORDEN":88003,"NROOP":0})"}, {}, {},
         true, 88003, aceptada},
        {"vacia", {200, ""}, {}, {}, false, 0, aceptada, false, "el servidor respondió sin contenido"},
        {"fault", {200, testsupport::kFaultSoap, "text/xml; charset=utf-8"}, {}, {}, false, 0, aceptada, false,
         "el servicio respondió con una falla: Afiliado inexistente en padron"},
        {"sin CODESTADO", {200, otros}, {}, {}, false, 0, sin("CODESTADO"), true, "no trajo el dato «CODESTADO»"},
        {"aceptada sin nroorden", {200, otros}, {}, {}, false, 0, sin("nroorden"), true,
         "no trajo el dato «nroorden»"},
        {"sin fila", {200, otros}, {}, {}, false, 0, std::optional<Fila>(), true, "no trajo ningún resultado"},
    };
    casos.insert(casos.end(), std::begin(propios), std::end(propios));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Solicitud s;
        q::frmAutInt* w = s.w;
        ASSERT_NE(w, nullptr);
        std::optional<testsupport::ProcedimientoGuion> propio;
        if (c.propio) {
            propio.emplace(QStringLiteral("norq.OL_JSSolIntOscera"));
            propio->responde(*c.propio);
        }
        s.peer.responde(kAfilOscera, {200, R"({"codestado":"B000","desestado":"ACTIVO","apeynom":"ROJAS TERESA"})"});
        s.peer.responde(kSolicitud, c.respuesta);
        s.prepara(23, QStringLiteral("2045"));
        EXPECT_EQ(caja(w, 3), QStringLiteral("2045"));
        EXPECT_EQ(etiqueta(w, 3), QStringLiteral("ROJAS TERESA"));
        EXPECT_EQ(caja(w, 7), QStringLiteral("400"));
        w->txtCampos[0]->setText(QStringLiteral("6012345"));
        w->lblDatos[0]->setText(QStringLiteral("PEREZ JUAN"));
        w->txtCampos[4]->setText(QStringLiteral("43.01.01"));
        w->txtCampos[39]->setText(QStringLiteral("OS-430101"));
        w->lblDatos[4]->setText(QStringLiteral("INTERNACION CLINICA"));
        QTemporaryDir dir;
        const QStringList rutas = s.adjunta(dir);
        s.peer.olvida();
        const int filas = s.filas(23);

        s.v.desk.answer(desktop::vbYes);
        w->cmdAutoriza_Click();
        QStringList textos = s.v.desk.texts();
        ASSERT_FALSE(textos.isEmpty());
        textos.removeFirst();
        if (!c.enviada) {
            // The failure, with the reason the client or the procedure gave under it.
            ASSERT_EQ(textos.size(), 1);
            EXPECT_TRUE(textos[0].startsWith(QStringLiteral("Error al conectar al Web Service\n\n")));
            EXPECT_TRUE(textos[0].contains(QString::fromUtf8(c.motivo))) << textos[0].toStdString();
        } else {
            // The answer, then the files picked for the request, which the service does not take:
            // the operator is told they were not sent, each by its name.
            ASSERT_EQ(textos.size(), c.mensajes.size() + 1) << textos.join(u'|').toStdString();
            EXPECT_EQ(textos.mid(0, c.mensajes.size()), c.mensajes);
            const desktop::Message& aviso = s.v.desk.messages().back();
            EXPECT_EQ(aviso.title, QStringLiteral("Adjuntos"));
            EXPECT_TRUE(aviso.text.startsWith(QStringLiteral("No se enviaron los adjuntos")))
                << aviso.text.toStdString();
            for (const QString& ruta : rutas)
                EXPECT_TRUE(aviso.text.contains(ruta)) << aviso.text.toStdString();
        }
        if (!c.titulo.isEmpty()) {
            EXPECT_EQ(s.v.desk.messages().at(1).title, c.titulo);
        }

        if (propio) {
            EXPECT_EQ(propio->recibidas(),
                      c.evaluada ? QStringList{QString::fromStdString(c.respuesta.cuerpo)} : QStringList());
        }

        // One request to the service, with the keys in order and the practice group.
        const auto peticiones = s.peer.peticiones();
        ASSERT_EQ(peticiones.size(), 1u);
        const QByteArray cuerpo = QByteArray::fromPercentEncoding(QByteArray::fromStdString(peticiones[0].cuerpo));
        EXPECT_TRUE(cuerpo.startsWith("fecha_pres=20240515&cuil_prestador=")) << cuerpo.toStdString();
        EXPECT_TRUE(cuerpo.contains("&matri_prof=12345&tipo_prof=2&apeyom_prof=PEREZ JUAN&nro_afil=2045&det_practicas="
                                    "<PR1><PR1.1>1</PR1.1><PR1.2/><PR1.3><PR1.3.1>OS-430101</PR1.3.1><PR1.3.2>"
                                    "INTERNACION CLINICA</PR1.3.2>"))
            << cuerpo.toStdString();
        EXPECT_TRUE(cuerpo.endsWith("<PR1.5>20240515</PR1.5></PR1><AUT><AUT.1/><AUT.2/><AUT.3/><AUT.4/><AUT.5/>"
                                    "<AUT.6/><AUT.7/><AUT.8>1</AUT.8></AUT>"));
        EXPECT_EQ(peticiones[0].encabezado("cod_obsoc"), "13");

        // Nothing is stored here for insurer 23, and no file is sent.
        EXPECT_EQ(s.filas(23), filas);
        EXPECT_EQ(s.valor(23, QStringLiteral("SELECT count(*) FROM AutVersion WHERE Nro_Orden = %1").arg(c.nroOrden))
                      .toInt(),
                  c.enviada ? 1 : 0);
        if (c.enviada) {
            EXPECT_EQ(q::estado().gNroOrden, c.nroOrden);
            EXPECT_EQ(w->CboOS->currentIndex(), -1);
            EXPECT_TRUE(caja(w, 3).isEmpty());
            EXPECT_TRUE(q::estado().gArchivosAdj.isEmpty());
        } else {
            EXPECT_EQ(w->CboOS->currentData().toInt(), 23);
            EXPECT_EQ(caja(w, 3), QStringLiteral("2045"));
            EXPECT_EQ(caja(w, 15), QStringLiteral("69"));
            EXPECT_FALSE(q::estado().gArchivosAdj.isEmpty());
        }
    }
}

TEST(frmAutIntSolicitud, Insurer23sAnswerIsJudgedOnItsOwnDatabaseThoughAnotherWindowChoseMeanwhile)
{
    Solicitud s;
    q::frmAutInt* w = s.w;
    ASSERT_NE(w, nullptr);
    s.pedidoEnLinea(88011);
    const QString sello = QStringLiteral("SELECT count(*) FROM AutVersion WHERE Nro_Orden = 88011");
    const testsupport::CuandoSeVea otraEleccion(
        testsupport::CuandoSeVea::enEspera,
        [&] {
            auto& e = q::estado();
            e.gConexionOS = e.gConexion = s.v.base.conexion(QStringLiteral("bdOS40"));
        },
        &s.peer);
    s.v.desk.answer(desktop::vbYes);
    w->cmdAutoriza_Click();
    EXPECT_EQ(s.valor(23, sello).toInt(), 1);
    EXPECT_EQ(s.valor(40, sello).toInt(), 0);
}

// While insurer 23's service is awaited the window keeps its insurer and stays open: its combo,
// "&Salir" and the beneficiary's look-up are locked and a close is refused, then all come back.
TEST(frmAutIntSolicitud, DuringTheWaitTheInsurerCannotChangeAndTheWindowCannotClose)
{
    Solicitud s;
    q::frmAutInt* w = s.w;
    ASSERT_NE(w, nullptr);
    s.pedidoEnLinea(88012);
    bool cerro = true;
    // The operator's input is held by the program's one wait (the window tests try it through the X
    // server); the window refuses to close under the request, and "Salir" pressed by code too.
    const testsupport::CuandoSeVea enEspera(
        testsupport::CuandoSeVea::enEspera,
        [&] {
            cerro = w->close();
            w->cmdSalir[0]->click();
        },
        &s.peer);
    s.v.desk.answer(desktop::vbYes);
    w->cmdAutoriza_Click();
    EXPECT_TRUE(enEspera.visto());
    EXPECT_FALSE(cerro);
    EXPECT_TRUE(w->isVisible());
    const QString sello = QStringLiteral("SELECT count(*) FROM AutVersion WHERE Nro_Orden = 88012");
    EXPECT_EQ(s.valor(23, sello).toInt(), 1);
    EXPECT_EQ(s.valor(40, sello).toInt(), 0);
    EXPECT_EQ(s.peer.cantidad(), 2u); // the beneficiary look-up and one request
    EXPECT_TRUE(w->CboOS->isEnabled());
    EXPECT_TRUE(w->cmdSalir[0]->isEnabled());
    EXPECT_TRUE(w->cmdBusBenef->isEnabled());
}

// A second start of the beneficiary's look-up from inside the first (an event its wait runs) sends nothing.
TEST(frmAutIntSolicitud, TheBeneficiarysLookUpIsSentOnceWhileItWaits)
{
    Solicitud s;
    q::frmAutInt* w = s.w;
    ASSERT_NE(w, nullptr);
    for (const int os : {20, 23}) {
        SCOPED_TRACE(os);
        s.peer.responde(kAfilOscera, {200, R"({"codestado":"B000","desestado":"ACTIVO","apeynom":"ROJAS TERESA"})",
                                      "text/plain; charset=utf-8", 500});
        s.peer.responde(kIapos, {200, R"([{"nroafil":"28100001","apenom":"ACTIVO ALBA","nrodoc":"28100001",)"
                                      R"("tipodoc":"1","cod_plan":"1","edad":"42","sdt_cob":""}])",
                                 "text/plain; charset=utf-8", 500});
        testsupport::VentanaInternacion::elige(w, os);
        s.v.desk.clear();
        s.peer.olvida();
        w->txtCampos[3]->setText(os == 23 ? QStringLiteral("2045") : QStringLiteral("28100001"));
        const testsupport::CuandoSeVea otraVez(
            testsupport::CuandoSeVea::enEspera,
            [&] {
                QTest::mouseClick(w->cmdBusBenef, Qt::LeftButton);
                w->cmdBusBenef_Click();
            },
            &s.peer);
        QTest::mouseClick(w->cmdBusBenef, Qt::LeftButton);
        EXPECT_TRUE(otraVez.visto());
        EXPECT_EQ(s.peer.cantidad(), 1u);
        EXPECT_TRUE(w->cmdBusBenef->isEnabled());
    }
}

TEST(frmAutIntSolicitud, AReopenedOrderIsStoredAgainUnderItsNumberAndTheWindowReturnsToANewRequest)
{
    Solicitud s;
    q::frmAutInt* w = s.w;
    ASSERT_NE(w, nullptr);
    s.prepara(40);
    s.v.desk.answer(desktop::vbYes);
    w->cmdAutoriza_Click();
    const int numero = q::estado().gNroOrden;
    const int id = s.valor(40, QStringLiteral("SELECT Consumo_ID FROM Consumo WHERE Nro_Orden = %1").arg(numero)).toInt();
    ASSERT_GT(id, 0);
    const int filas = s.filas(40);

    // As the reopening leaves the window: the order's row, its number, modification mode.
    w->ModificaSn = true;
    s.v.desk.clear();
    s.prepara(40);
    q::fijaTag(w, QStringLiteral("Consumo;%1").arg(id));
    w->txtCampos[5]->setText(QStringLiteral("NEUMONIA GRAVE"));

    // Without its number it is not stored under a new one.
    s.v.desk.clear();
    w->cmdAutoriza_Click();
    ASSERT_EQ(s.v.desk.messages().size(), 1u);
    EXPECT_EQ(s.v.desk.messages()[0].title, QStringLiteral("Error en grabación"));
    EXPECT_EQ(s.filas(40), filas);

    w->txtCampos[16]->setText(QString::number(numero));
    s.v.desk.clear();
    s.v.desk.answer(desktop::vbYes);
    w->cmdAutoriza_Click();
    EXPECT_EQ(s.v.desk.texts().value(1), QStringLiteral("Beneficiario: ACTIVO ALBA\r\n Nro.Orden: %1").arg(numero));
    EXPECT_EQ(s.filas(40), filas);
    EXPECT_EQ(s.valor(40, QStringLiteral("SELECT Nro_Orden || '/' || estado || '/' || Diagno FROM Consumo WHERE "
                                         "Consumo_ID = %1")
                              .arg(id))
                  .toString(),
              QStringLiteral("%1/9/NEUMONIA GRAVE").arg(numero));
    EXPECT_EQ(s.contador(40), numero + 1);

    // The next request is a new one: it cannot overwrite the reopened order.
    EXPECT_FALSE(w->ModificaSn);
    EXPECT_EQ(q::tagDe(w), QStringLiteral("Consumo;0"));
}

namespace {

// The record browser, closed without a pick: the look-ups that offered several rows.
struct SinSeleccion {
    QStringList ofrecidas;
    q::Buscador anterior =
        q::instalaBuscador([this](const q::PedidoBuscador& p) { ofrecidas << p.NameTable; });
    SinSeleccion() = default;
    SinSeleccion(const SinSeleccion&) = delete;
    SinSeleccion& operator=(const SinSeleccion&) = delete;
    ~SinSeleccion() { q::instalaBuscador(anterior); }
};

} // namespace

// An internment reopened from the list of resolved orders keeps what it stored: its practice and
// type, looked up again by the reload, are stored again as they were, under its number and row.
TEST(frmAutIntSolicitud, AReopenedInternmentKeepsItsPractice)
{
    Solicitud s;
    q::frmAutInt* w = s.w;
    ASSERT_NE(w, nullptr);
    s.prepara(40);
    w->txtCampos[4]->setText(QStringLiteral("42.01.01"));
    w->cmdBusPractica_Click();
    w->txtCampos[10]->setText(QStringLiteral("2"));
    w->cmdBusTipoInt_Click();
    ASSERT_EQ(etiqueta(w, 4), QStringLiteral("CONSULTA MEDICA"));
    ASSERT_EQ(etiqueta(w, 5), QStringLiteral("QUIRURGICA"));
    s.v.desk.answer(desktop::vbYes);
    w->cmdAutoriza_Click();
    const int numero = q::estado().gNroOrden;
    const QString fila = QStringLiteral("SELECT Consumo_ID || '/' || Nro_Orden || '/' || estado || '/' || "
                                        "Cod_Practica || '/' || TipoInterna FROM Consumo WHERE Nro_Orden = %1")
                             .arg(numero);
    const QString guardada = s.valor(40, fila).toString();
    ASSERT_TRUE(guardada.endsWith(QStringLiteral("/9/42.01.01/2"))) << guardada.toStdString();
    s.v.base.ejecutar(s.catalogo(40), QStringLiteral("UPDATE Consumo SET estado = 8 WHERE Nro_Orden = %1").arg(numero));
    w->parentWidget()->close();

    // As the list of resolved orders opens it, with the insurer it chose; the last look-up of the
    // program (a place, code 3) names another insurer, which the reload never takes.
    q::estado().fijaResultado({QStringLiteral("Codigo"), QStringLiteral("Descripcion")},
                              {QStringLiteral("3"), QStringLiteral("TERAPIA INTENSIVA")});
    q::estado().gEncontroSN = true;
    s.v.desk.clear();
    // The order's own codes each find one row.
    const SinSeleccion buscador;
    ASSERT_EQ(s.v.principal->muestraVentana(QStringLiteral("frmAutInt"),
                                            {{"ModificaSn", true}, {"NroOrden", numero}, {"ObraSoc", 40}}),
              w);
    EXPECT_EQ(buscador.ofrecidas, QStringList());
    EXPECT_EQ(w->CboOS->currentData().toInt(), 40);
    EXPECT_EQ(caja(w, 16), QString::number(numero));
    EXPECT_EQ(caja(w, 4), QStringLiteral("42.01.01"));
    EXPECT_EQ(etiqueta(w, 4), QStringLiteral("CONSULTA MEDICA"));
    EXPECT_EQ(caja(w, 10), QStringLiteral("2"));
    EXPECT_EQ(etiqueta(w, 5), QStringLiteral("QUIRURGICA"));
    s.v.desk.answer(desktop::vbYes);
    w->cmdAutoriza_Click();
    EXPECT_EQ(s.valor(40, fila).toString(), guardada);
}

// An insurer the window does not offer: it opens with none, reads no order and cannot store.
TEST(frmAutIntSolicitud, AReopenedOrderOfAnInsurerNotOfferedOpensWithNoneAndCannotBeStored)
{
    Solicitud s;
    q::frmAutInt* w = s.w;
    ASSERT_NE(w, nullptr);
    s.v.base.ejecutar(s.catalogo(40), QStringLiteral("UPDATE Consumo SET estado = 18 WHERE Nro_Orden = 712"));
    const QString todo = QStringLiteral("SELECT group_concat(Consumo_ID || '/' || estado, ';') FROM Consumo");
    const QVariant antes40 = s.valor(40, todo);
    const QVariant antes3 = s.valor(3, todo);
    // As a list that chose insurer 40 leaves the program-wide connection.
    VentanaInternacion::elige(w, 40);
    w->parentWidget()->close();

    q::estado().fijaResultado({QStringLiteral("Codigo")}, {QStringLiteral("3")});
    q::estado().gEncontroSN = true;
    s.v.desk.clear();
    const SinSeleccion buscador;
    ASSERT_EQ(s.v.principal->muestraVentana(QStringLiteral("frmAutInt"),
                                            {{"ModificaSn", true}, {"NroOrden", 712}, {"ObraSoc", 99}}),
              w);
    EXPECT_EQ(w->CboOS->currentIndex(), -1);
    EXPECT_FALSE(w->obraSocial().elegida);
    EXPECT_EQ(caja(w, 2), QString());
    EXPECT_EQ(caja(w, 16), QString());
    EXPECT_EQ(q::tagDe(w), QStringLiteral("Consumo;0"));

    w->cmdAutoriza_Click();
    EXPECT_EQ(s.v.desk.texts(), QStringList{QStringLiteral("Seleccione Obra Social")});
    EXPECT_EQ(s.valor(40, todo), antes40);
    EXPECT_EQ(s.valor(3, todo), antes3);
}

namespace {

// Types into a box of the window and presses Enter there (which runs the box's look-up).
void escribe(q::frmAutInt* w, int campo, const QString& texto)
{
    QLineEdit* caja = w->txtCampos[static_cast<std::size_t>(campo)];
    caja->setFocus();
    caja->clear();
    QTest::keyClicks(caja, texto);
    QTest::keyClick(caja, Qt::Key_Return);
}

} // namespace

// An internment request as the README walks it (with two physicians, so that each is seen where it
// belongs), programmed and as an urgency: stored pending audit
// with the values entered, and its printed order shows them (the urgency option as its admission
// type, the requesting physician as "Médico Solicitante", the receiving one as "Responsable").
TEST(frmAutIntSolicitud, TheReadmeInternmentIsStoredAndPrintedWithTheValuesEntered)
{
    for (const auto& [opcion, tipoIngreso] : {std::pair{1, "Programada"}, std::pair{2, "Urgencia"}}) {
        SCOPED_TRACE(tipoIngreso);
        Solicitud s;
        q::frmAutInt* w = s.w;
        ASSERT_NE(w, nullptr);
        s.prepara(40, QStringLiteral("20999888"));
        w->OptUrg[static_cast<std::size_t>(opcion)]->click();
        escribe(w, 0, QStringLiteral("1001"));
        escribe(w, 1, QStringLiteral("1002"));
        escribe(w, 4, QStringLiteral("43.01.01"));
        escribe(w, 10, QStringLiteral("1"));
        escribe(w, 11, QStringLiteral("1850"));
        escribe(w, 12, QStringLiteral("1"));
        w->txtCampos[13]->setText(QStringLiteral("CONTROL DE PRESION CADA 4 HORAS"));
        ASSERT_EQ(etiqueta(w, 0), QStringLiteral("GARCIA ALBERTO"));
        ASSERT_EQ(etiqueta(w, 1), QStringLiteral("GARCIA BEATRIZ"));
        ASSERT_EQ(etiqueta(w, 4), QStringLiteral("INTERNACION CLINICA"));
        ASSERT_EQ(etiqueta(w, 5), QStringLiteral("CLINICA"));
        ASSERT_EQ(etiqueta(w, 6), QStringLiteral("NEUMONIA"));
        ASSERT_EQ(etiqueta(w, 8), QStringLiteral("PISO 1 CLINICA"));
        EXPECT_EQ(s.v.desk.texts(), QStringList());

        s.v.desk.answer(desktop::vbYes);
        w->cmdAutoriza_Click();
        const int numero = q::estado().gNroOrden;
        EXPECT_EQ(s.valor(40, QStringLiteral("SELECT estado || '/' || Cod_MedEfec || '/' || Cod_MedPres || '/' || "
                                             "Cod_Practica || '/' || TipoInterna || '/' || Piso || '/' || "
                                             "ID_TDiagnostico || '/' || TipoConsumo || '/' || Observa FROM Consumo "
                                             "WHERE Nro_Orden = %1 AND Clase = 1")
                                  .arg(numero))
                      .toString(),
                  QStringLiteral("9/1001/1002/43.01.01/1/1/1850/%1/CONTROL DE PRESION CADA 4 HORAS").arg(opcion));

        q::report::VistaPrevia* vista = q::prdImprimeOrden(numero, static_cast<qint16>(q::estado().OperadorSesion.gSucursal), 9,
                                                           {}, 1, 0, 1, QStringLiteral("ORDEN NRO.: "), {});
        ASSERT_NE(vista, nullptr);
        const QString pdf = testsupport::carpetaSalida(QStringLiteral("internacion-%1").arg(QString::fromLatin1(tipoIngreso))) +
                            QStringLiteral("/orden.pdf");
        ASSERT_TRUE(vista->exportaPdf(pdf));
        vista->close();
        const QString texto = testsupport::textoPdf(pdf);
        const auto linea = [&](const QString& rotulo) {
            for (const QString& l : texto.split(u'\n'))
                if (l.contains(rotulo))
                    return l.simplified();
            return QString();
        };
        EXPECT_TRUE(linea(QStringLiteral("Convenio:")).contains(QStringLiteral("OSLOCAL")))
            << texto.toStdString();
        EXPECT_TRUE(linea(QStringLiteral("Tipo Ingreso:"))
                        .endsWith(QStringLiteral("Tipo Ingreso: %1").arg(QString::fromLatin1(tipoIngreso))))
            << texto.toStdString();
        EXPECT_EQ(linea(QStringLiteral("Práctica Solicitada:")),
                  QStringLiteral("Práctica Solicitada: 43.01.01 INTERNACION CLINICA"));
        EXPECT_EQ(linea(QStringLiteral("Médico Solicitante:")),
                  QStringLiteral("Médico Solicitante: 1001 GARCIA ALBERTO"));
        EXPECT_EQ(linea(QStringLiteral("Responsable:")), QStringLiteral("Responsable: 1002 GARCIA BEATRIZ"));
        EXPECT_EQ(linea(QStringLiteral("Tipo Internación:")), QStringLiteral("Tipo Internación: CLINICA"));
        EXPECT_EQ(linea(QStringLiteral("Internado en:")), QStringLiteral("Internado en: PISO 1 CLINICA"));
        EXPECT_EQ(linea(QStringLiteral("Diagnóstico:")), QStringLiteral("Diagnóstico: NEUMONIA"));
        EXPECT_EQ(linea(QStringLiteral("Observaciones:")), QStringLiteral("Observaciones: CONTROL DE PRESION CADA 4 HORAS"));
        EXPECT_TRUE(texto.contains(QString::number(numero)));
    }
}
