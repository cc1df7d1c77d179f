// Attachments the upload page did not take, through the three windows that send them: an order
// stored from the ambulatory window and from the internment window, and "Graba" of the order detail
// window. However the page says it failed (an error status; under status 200 a SOAP fault, an error
// sentence, an HTML error page or a JSON failure; a connection dropped without an answer) the
// operator is told, naming the files, in the page's own words; an empty answer of status 200 and
// {"error":0} are the page's acceptance. Each try sends the files once. A stored order keeps its rows
// and the files go with its failure (the next request starts with none); the order detail window
// keeps them, and the observation unsaved, for "Graba" to try again.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "followup/frmLista.h"
#include "internment/frmAutInt.h"
#include "remote/MarcoAdjuntos.h"
#include "remote/frmAdjuntos.h"
#include "startup/Estado.h"
#include "support/Pantalla.h"
#include "support/PeerFalso.h"
#include "support/RespuestasSinDatos.h"
#include "ui/ListView.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <ostream>
#include <tuple>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

const char* const kSubida = "/modulos/autorizaciones/save_img.php";

// How the upload page answers, and what the operator then reads after the files (none: taken).
struct Respuesta {
    const char* nombre;
    RespuestaGuion guion;
    const char* motivo;
};
const Respuesta kRespuestas[] = {
    {"FaultUnder200",
     {200,
      "<?xml version=\"1.0\"?><soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
      "<soapenv:Body><soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>No hay espacio para "
      "imagenes</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>",
      "text/xml; charset=utf-8"},
     "El servicio respondió con una falla: No hay espacio para imagenes."},
    {"ErrorTextUnder200",
     {200, "Error: base de datos no disponible", "text/plain; charset=utf-8"},
     "El servidor respondió con un error: «Error: base de datos no disponible»."},
    {"HtmlErrorPageUnder200",
     {200, kPaginaError500, "text/html"},
     "El servidor respondió con un error: «500 Internal Server Error»."},
    {"JsonError1",
     {200, R"({"error":1,"mensaje":"No se pudo guardar el archivo"})", "text/html; charset=UTF-8"},
     "El servidor respondió con un error: «No se pudo guardar el archivo»."},
    {"JsonErrorTrue",
     {200, R"({"error":true,"message":"Disco lleno"})", "application/json"},
     "El servidor respondió con un error: «Disco lleno»."},
    {"SuccessFalse",
     {200, R"({"success":false,"mensaje":"Orden inexistente"})", "application/json"},
     "El servidor respondió con un error: «Orden inexistente»."},
    {"StatusError",
     {200, R"({"status":"error","message":"Archivo demasiado grande"})", "application/json"},
     "El servidor respondió con un error: «Archivo demasiado grande»."},
    {"EstadoKo", {200, R"({"estado":"KO","mensaje":"Sin espacio"})", "text/html; charset=UTF-8"},
     "El servidor respondió con un error: «Sin espacio»."},
    {"StatusOk", {200, R"({"status":"ok","message":"Archivos guardados"})", "application/json"}, nullptr},
    {"JsonError0", {200, R"({"error":0})", "application/json"}, nullptr},
    {"EmptyUnder200", {200, ""}, nullptr},
    {"Status500",
     {500, "Error: base de datos no disponible"},
     "El servidor respondió con el estado 500 (error interno del servidor): Error: base de datos no disponible."},
    {"Dropped",
     {200, "", "text/plain", 0, false, true},
     "cerró la conexión sin responder; el pedido no se volvió a enviar)."},
};

void PrintTo(const Respuesta& r, std::ostream* os)
{
    *os << r.nombre;
}

// Where the files are picked and what stores or sends them.
enum class Ventana { Ambulatoria, Internacion, DetalleOrden };

class SubidaRechazada : public ::testing::TestWithParam<std::tuple<Ventana, Respuesta>> {
protected:
    SubidaRechazada()
    {
        apuntaServiciosA(peer);
        // Insurer 20 identifies its beneficiaries through its service, and its orders print as the
        // maker's document.
        peer.responde("/modulos/ws/afil_iapos.php",
                      {200, R"([{"nroafil":"28100001","apenom":"ACTIVO ALBA","nrodoc":"28100001","tipodoc":"1",)"
                            R"("cod_plan":"1","desplan":"PLAN GENERAL","edad":"42","sdt_cob":"1:AL DIA"}])",
                       "application/json"});
        peer.responde("/modulos/orden/listarOrdenPractica.php",
                      {200, std::string("%PDF-1.4\n%%EOF"), "application/pdf"});
        for (const char* nombre : {"orden medica.pdf", "estudio.pdf"}) {
            QFile f(carpeta.filePath(QString::fromLatin1(nombre)));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4\n%%EOF");
            archivos << f.fileName();
        }
    }
    ~SubidaRechazada() override
    {
        s.desk.clear();
        s.desk.answer(desktop::vbYes);
        s.principal->prdCierraForms();
    }

    const Respuesta& respuesta() const { return std::get<1>(GetParam()); }
    QString mensajes() const { return s.desk.texts().join(u'|'); }
    // The requests that reached the upload page.
    std::vector<PeticionHttp> subidas() const
    {
        std::vector<PeticionHttp> r;
        for (const PeticionHttp& p : peer.peticiones())
            if (p.camino == kSubida)
                r.push_back(p);
        return r;
    }
    int entero(const QString& catalogo, const QString& sql) { return s.base.valor(catalogo, sql).toInt(); }

    // The two files picked with the frame's button, as the operator picks them.
    void elige(q::MarcoAdjuntos* marco)
    {
        for (const QString& a : archivos) {
            s.desk.file(a);
            pantalla::clic(marco->BusArchivo);
        }
        ASSERT_TRUE(pantalla::espera([&] { return marco->lineas() == archivos; })) << mensajes().toStdString();
    }

    // One upload with both files, and the operator told as the answer deserves: the message titled
    // "Adjuntos" names the files and gives the page's reason.
    void revisaSubida(std::size_t subidasEsperadas = 1)
    {
        ASSERT_EQ(subidas().size(), subidasEsperadas);
        const std::string cuerpo = subidas().back().cuerpo;
        EXPECT_NE(cuerpo.find("filename=\"orden medica.pdf\""), std::string::npos);
        EXPECT_NE(cuerpo.find("filename=\"estudio.pdf\""), std::string::npos);
        QStringList avisos;
        for (const desktop::Message& m : s.desk.messages())
            if (m.title == QStringLiteral("Adjuntos"))
                avisos << m.text;
        if (!respuesta().motivo) {
            EXPECT_TRUE(avisos.isEmpty()) << mensajes().toStdString();
            return;
        }
        ASSERT_EQ(avisos.size(), 1) << mensajes().toStdString();
        EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("No se enviaron los adjuntos de la orden:\n\n") +
                                         archivos.join(u'\n')))
            << avisos[0].toStdString();
        EXPECT_TRUE(avisos[0].endsWith(QString::fromUtf8(respuesta().motivo))) << avisos[0].toStdString();
    }

    void ambulatoria();
    void internacion();
    void detalleOrden();

    PeerFalso peer;
    SesionEnPantalla s{1001, q::preparaPrograma};
    QTemporaryDir carpeta;
    QStringList archivos;
};

// "Ambulatorio", insurer 20, a consultation, the files, "Autoriza" and "Sí".
void SubidaRechazada::ambulatoria()
{
    const QString catalogo = QStringLiteral("bdOS20");
    q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, 20));
    ASSERT_TRUE(buscaBeneficiario(w, QStringLiteral("28100001"))) << mensajes().toStdString();
    escribeEn(w->txtCampos[4], QStringLiteral("42.01.01"));
    escribeEn(w->txtCampos[5], QStringLiteral("1"));
    pantalla::teclas(QStringLiteral("alt+i"));
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; }))
        << mensajes().toStdString();
    ASSERT_NO_FATAL_FAILURE(elige(w->marcoAdjuntos));
    s.desk.clear();

    const QString contador = QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE Cod_Sucursal = 1");
    const int orden = entero(catalogo, contador);
    s.desk.answer(desktop::vbYes); // the confirmation
    s.desk.answer(desktop::vbNo);  // no digital vouchers
    pantalla::teclas(QStringLiteral("alt+a"));
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 0; }))
        << mensajes().toStdString();
    EXPECT_EQ(entero(catalogo, contador), orden + 1);
    EXPECT_EQ(entero(catalogo, QStringLiteral("SELECT count(*) FROM Consumo WHERE Nro_Orden = %1 AND "
                                              "Cod_Sucursal = 1 AND TRIM(Cod_Practica) = '42.01.01'")
                                   .arg(orden)),
              1);
    ASSERT_NO_FATAL_FAILURE(revisaSubida());
    // The files went with the stored order: the next request starts with none.
    EXPECT_EQ(w->marcoAdjuntos->lineas(), QStringList());
    EXPECT_TRUE(q::estado().gArchivosAdj.isEmpty());
}

// "Internaciones", insurer 40 taking attachments, the beneficiary, the files, "Autoriza" and "Sí".
void SubidaRechazada::internacion()
{
    const QString catalogo = QStringLiteral("bdOS40");
    s.base.ejecutar(QStringLiteral("bdSalud"), QStringLiteral("UPDATE TOSConec SET AdmiteAdj = 1 WHERE Codigo = 40"));
    q::prdCargaObrasSociales();
    menu(s.principal.get(), kInternaciones);
    auto* w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, 40));
    escribeEn(w->txtCampos[3], QStringLiteral("28100001"));
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([w] { return !w->lblDatos[3]->text().isEmpty(); })) << mensajes().toStdString();
    ASSERT_TRUE(pantalla::espera([w] { return w->marcoAdjuntos->BusArchivo->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(elige(w->marcoAdjuntos));
    s.desk.clear();

    const QString internaciones = QStringLiteral("SELECT count(*) FROM Consumo WHERE Clase = 1");
    const int antes = entero(catalogo, internaciones);
    s.desk.answer(desktop::vbYes);
    pantalla::teclas(QStringLiteral("alt+a"));
    ASSERT_TRUE(pantalla::espera([&] { return entero(catalogo, internaciones) == antes + 1; }))
        << mensajes().toStdString();
    ASSERT_TRUE(pantalla::espera([&] { return w->marcoAdjuntos->lineas().isEmpty(); })) << mensajes().toStdString();
    ASSERT_NO_FATAL_FAILURE(revisaSubida());
    EXPECT_TRUE(q::estado().gArchivosAdj.isEmpty());
}

// The orders pending in audit of insurer 23, order 713 ticked, "Detalle": the files, an observation,
// "Graba". Refused, the window stays with the files and the observation; "Graba" again, once the
// page takes them, sends them once more and stores the observation.
void SubidaRechazada::detalleOrden()
{
    const QString catalogo = QStringLiteral("bdOS23");
    const QString observa = QStringLiteral("SELECT Observa FROM Consumo WHERE Nro_Orden = 713");
    const QString antes = s.base.valor(catalogo, observa).toString();
    auto* lista = qobject_cast<q::frmLista*>(abreSola(s, "frmAutPendSinRes"));
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(eligeEnCombo(lista->CboOS, 23));
    QTreeWidgetItem* fila = esperaFilaDeOrden(lista->lista, 713);
    ASSERT_NE(fila, nullptr);
    // A click on the row's first cell picks it, Space ticks it.
    lista->lista->scrollToItem(fila);
    const int x0 = lista->lista->header()->sectionViewportPosition(0);
    const int ancho = lista->lista->header()->sectionSize(0);
    pantalla::clic(lista->lista->viewport(), QPoint(x0 + ancho - 8, lista->lista->visualItemRect(fila).center().y()));
    pantalla::teclas(QStringLiteral("space"));
    ASSERT_TRUE(pantalla::espera([&] { return lista->lista->isChecked(fila); }));

    bool visto = false;
    const auto detalleCargado = [&](q::frmAdjuntos* d) {
        visto = true;
        ASSERT_NO_FATAL_FAILURE(elige(d->fraAdjuntos));
        pantalla::clic(d->txtCampos[1]);
        pantalla::escribe(QStringLiteral("Informe del especialista"));
        ASSERT_TRUE(pantalla::espera([d] { return !d->txtCampos[1]->text().isEmpty(); }));
        s.desk.clear();
        pantalla::clic(d->cmdgraba);
        ASSERT_TRUE(pantalla::espera([&] { return !subidas().empty(); }));
        pantalla::asienta(200);
        ASSERT_NO_FATAL_FAILURE(revisaSubida());
        if (!respuesta().motivo)
            return; // taken: the window closed
        // Nothing stored, the files and the observation kept.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(s.base.valor(catalogo, observa).toString(), antes);
        EXPECT_EQ(d->fraAdjuntos->lineas(), archivos);
        EXPECT_EQ(q::estado().gArchivosAdj, archivos.join(u';'));
        EXPECT_EQ(d->txtCampos[1]->text(), QStringLiteral("Informe del especialista"));
        // The next step: the page takes them.
        peer.responde(kSubida, {200, "OK"});
        s.desk.clear();
        pantalla::clicSinEsperar(d->cmdgraba);
    };
    // Once the window is shown, active and loaded (its labels filled: the load has nothing left
    // that waits), inside its own loop.
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        auto* d = qobject_cast<q::frmAdjuntos*>(QApplication::activeModalWidget());
        if (!d || !d->isActiveWindow() || d->lblDatos[0]->text().isEmpty())
            return;
        reloj.stop();
        detalleCargado(d);
    });
    reloj.start(20);
    pantalla::clic(lista->cmdControl[4]); // "Detalle"
    ASSERT_TRUE(pantalla::espera([&] { return visto && !QApplication::activeModalWidget(); }))
        << mensajes().toStdString();
    EXPECT_EQ(subidas().size(), respuesta().motivo ? 2u : 1u);
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
    EXPECT_EQ(s.base.valor(catalogo, observa).toString(), QStringLiteral("Informe del especialista "));
    EXPECT_EQ(entero(catalogo, QStringLiteral("SELECT MIN(estado) * 100 + MAX(estado) FROM Consumo WHERE "
                                              "Nro_Orden = 713")),
              909);
    EXPECT_TRUE(q::estado().gArchivosAdj.isEmpty());
}

TEST_P(SubidaRechazada, TheOperatorIsToldNamingTheFilesAndEachTrySendsThemOnce)
{
    peer.responde(kSubida, respuesta().guion);
    switch (std::get<0>(GetParam())) {
    case Ventana::Ambulatoria:
        ambulatoria();
        break;
    case Ventana::Internacion:
        internacion();
        break;
    case Ventana::DetalleOrden:
        detalleOrden();
        break;
    }
}

std::string nombreDelCaso(const ::testing::TestParamInfo<std::tuple<Ventana, Respuesta>>& info)
{
    const Ventana v = std::get<0>(info.param);
    const std::string ventana = v == Ventana::Ambulatoria   ? "AmbulatoryStore"
                                : v == Ventana::Internacion ? "InternmentStore"
                                                            : "OrderDetail";
    return ventana + '_' + std::get<1>(info.param).nombre;
}

INSTANTIATE_TEST_SUITE_P(Subidas, SubidaRechazada,
                         ::testing::Combine(::testing::Values(Ventana::Ambulatoria, Ventana::Internacion,
                                                              Ventana::DetalleOrden),
                                            ::testing::ValuesIn(kRespuestas)),
                         nombreDelCaso);

} // namespace
