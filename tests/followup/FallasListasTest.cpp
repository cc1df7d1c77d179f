// A list whose procedure fails tells the operator the error once (never "No existen ..."), and a
// list with no insurer chosen asks for one instead of reading the central database.
#include "ConSeguimiento.h"
#include "followup/frmAutAnulada.h"
#include "followup/frmAutPendRes.h"
#include "followup/frmAutPendSinRes.h"
#include "followup/frmAutRea.h"
#include "followup/frmPerAutRea.h"
#include "followup/rfrmCargado.h"
#include "ui/ListView.h"

#include <QRegularExpression>
#include <functional>
#include <memory>

using namespace q;

namespace {

class FallasListas : public testseguimiento::ConSeguimiento<> {
protected:
    FallasListas() : ConSeguimiento(715) {}
};

// A list window, and one of its commands (the one that loads its rows once an insurer is chosen).
struct Ventana {
    const char* nombre;
    std::function<std::unique_ptr<frmLista>()> crea;
    std::function<void(frmLista&)> pulsa;
};

// The press of the window's button of that index.
std::function<void(frmLista&)> boton(int i)
{
    return [i](frmLista& w) { w.cmdControl_Click(i); };
}

template <class W> std::unique_ptr<frmLista> nueva()
{
    auto w = std::make_unique<W>();
    w->ClaseConsumo = 0;
    return w;
}

const Ventana kVentanas[] = {
    {"frmAutRea", nueva<frmAutRea>, [](frmLista& w) { static_cast<frmAutRea&>(w).cmdControl_Click(2); }},
    {"frmAutPendSinRes", nueva<frmAutPendSinRes>, [](frmLista&) {}}, // the choice loads it
    {"frmAutPendRes", nueva<frmAutPendRes>, [](frmLista& w) { static_cast<frmAutPendRes&>(w).cmdControl_Click(2); }},
    {"frmAutAnulada", nueva<frmAutAnulada>, [](frmLista& w) { static_cast<frmAutAnulada&>(w).cmdControl_Click(2); }},
    {"frmPerAutRea", nueva<frmPerAutRea>, [](frmLista& w) { static_cast<frmPerAutRea&>(w).cmdControl_Click(2); }},
};

TEST_F(FallasListas, AFailingProcedureIsToldWithItsNumberOnce)
{
    base.ejecutar(QStringLiteral("bdOS40"), QStringLiteral("ALTER TABLE Consumo RENAME TO ConsumoFuera"));
    for (const Ventana& v : kVentanas) {
        SCOPED_TRACE(v.nombre);
        desk.clear();
        const std::unique_ptr<frmLista> w = v.crea();
        w->show();
        elige(*w, 40);
        v.pulsa(*w);
        ASSERT_FALSE(desk.messages().empty());
        const desktop::Message& m = desk.messages().front();
        EXPECT_EQ(m.icon, desktop::Icon::Critical) << m.text.toStdString();
        EXPECT_FALSE(m.text.startsWith(QStringLiteral("No existen"))) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QStringLiteral("Consumo"))) << m.text.toStdString();
        // "-n - text", not "-n - -n - text".
        EXPECT_FALSE(m.text.contains(QRegularExpression(QStringLiteral("^(-?\\d+) - \\1 - "))))
            << m.text.toStdString();
        for (const desktop::Message& otro : desk.messages())
            EXPECT_FALSE(otro.text.startsWith(QStringLiteral("No existen"))) << otro.text.toStdString();
        w->close();
    }
}

// Every command of a list that reads the insurer's orders ("Buscar" those that read its rows).
const Ventana kLecturas[] = {
    {"frmAutRea &Buscar", nueva<frmAutRea>, boton(2)},
    {"frmAutRea &Imprimir", nueva<frmAutRea>, boton(0)},
    {"frmAutRea &Anular", nueva<frmAutRea>, boton(4)},
    {"frmAutPendSinRes Imprimir", nueva<frmAutPendSinRes>, boton(0)},
    {"frmAutPendSinRes Anular", nueva<frmAutPendSinRes>, boton(2)},
    {"frmAutPendSinRes Control de Respuesta", nueva<frmAutPendSinRes>, boton(3)},
    {"frmAutPendRes Buscar", nueva<frmAutPendRes>, boton(2)},
    {"frmAutPendRes Imprimir", nueva<frmAutPendRes>, boton(0)},
    {"frmAutAnulada Buscar", nueva<frmAutAnulada>, boton(2)},
    {"frmAutAnulada Imprimir", nueva<frmAutAnulada>, boton(0)},
    {"frmPerAutRea Buscar", nueva<frmPerAutRea>, boton(2)},
    {"frmPerAutRea &Emitir", nueva<frmPerAutRea>,
     [](frmLista& w) { static_cast<frmPerAutRea&>(w).cmdAutoriza_Click(); }},
    {"frmPerAutRea &Lista Ordenes", nueva<frmPerAutRea>,
     [](frmLista& w) { static_cast<frmPerAutRea&>(w).cmdListaOrd_Click(); }},
    {"rfrmCargado &Buscar", nueva<rfrmCargado>, boton(2)},
    {"rfrmCargado &Imprimir", nueva<rfrmCargado>, boton(0)},
};

// Pressed before an insurer is chosen (an opening that kept a button enabled, a choice that
// failed): the operator is asked for the insurer first, and nothing is read, asked or told besides.
TEST_F(FallasListas, EveryCommandThatReadsAsksForTheInsurerFirst)
{
    for (const Ventana& c : kLecturas) {
        SCOPED_TRACE(c.nombre);
        const std::unique_ptr<frmLista> w = c.crea();
        w->show();
        desk.clear();
        estado().gRstReporte = nullptr;
        desk.answer(desktop::vbNo); // a question asked before the insurer would take it
        c.pulsa(*w);
        EXPECT_EQ(desk.texts().join(u'|').toStdString(), "Elija la Obra Social del informe.");
        EXPECT_EQ(w->lista->topLevelItemCount(), 0);
        EXPECT_FALSE(estado().gRstReporte);
        w->close();
    }
}

// Insurer 77's database is missing: a command tells that once, however many procedures it runs.
TEST_F(FallasListas, AMissingInsurerDatabaseIsToldOncePerCommand)
{
    for (const Ventana& c : kLecturas) {
        SCOPED_TRACE(c.nombre);
        const std::unique_ptr<frmLista> w = c.crea();
        w->show();
        elige(*w, 77);
        desk.clear();
        desk.answer(desktop::vbNo); // "IMPRIME ORDENES MARCADAS", "ELIMINA ORDENES MARCADAS"
        c.pulsa(*w);
        QStringList avisos;
        for (const desktop::Message& m : desk.messages())
            if (m.buttons == desktop::Buttons::OK)
                avisos << m.text;
        EXPECT_LE(avisos.size(), 1) << avisos.join(u'|').toStdString();
        if (QString::fromLatin1(c.nombre).endsWith(QStringLiteral("Buscar"))) {
            ASSERT_EQ(avisos.size(), 1);
            EXPECT_EQ(desk.messages().back().icon, desktop::Icon::Critical);
        }
        w->close();
    }
}

// "Anular" of an insurer that validates vouchers asks its service to cancel the order's vouchers
// first. The order is annulled here whatever the service says; one that did not confirm is told, with
// the order, its vouchers and why, so that the annulment can be repeated at the insurer.
TEST_F(FallasListas, VouchersTheInsurerDidNotConfirmAsAnnulledAreToldWithTheirOrderAndWhy)
{
    struct Caso {
        const char* lista;
        int orden;
        std::function<std::unique_ptr<frmLista>()> crea;
        std::function<void(frmLista&)> anula;
    };
    const Caso casos[] = {
        {"frmAutRea", 701, nueva<frmAutRea>,
         [](frmLista& w) {
             auto& l = static_cast<frmAutRea&>(w);
             l.cmdControl_Click(2);
             l.lista->setChecked(l.lista->topLevelItem(0), true);
             l.cmdControl_Click(4);
         }},
        {"frmAutPendSinRes", 703, nueva<frmAutPendSinRes>,
         [](frmLista& w) {
             auto& l = static_cast<frmAutPendSinRes&>(w);
             l.lista->setChecked(l.lista->topLevelItem(0), true);
             l.cmdControl_Click(2);
         }},
    };
    // What the service did, and the reason told for the order (none: confirmed); %1 is the server.
    struct Respuesta {
        const char* nombre;
        testsupport::RespuestaGuion guion;
        const char* motivo;
    };
    const Respuesta respuestas[] = {
        {"confirmed", {200, "Mensaje: Ok"}, nullptr},
        {"dropped", {200, "", "", 0, false, true},
         "Se interrumpió la comunicación con el servidor %1 (cerró la conexión sin responder; el pedido no se "
         "volvió a enviar)."},
        {"500", {500, "Base de bonos fuera de servicio"},
         "El servidor respondió con el estado 500 (error interno del servidor): Base de bonos fuera de "
         "servicio."},
        {"late", {200, "Mensaje: Ok", "text/plain", 3000}, "El servidor %1 no respondió en 1 segundos."},
        {"refused", {200, "Mensaje: Bono inexistente"},
         "La respuesta no confirma la anulación: «Mensaje: Bono inexistente»."},
    };
    const std::string pagina = "/modulos/ws/anultramos_iapos.php";
    for (const Caso& c : casos) {
        for (const Respuesta& r : respuestas) {
            SCOPED_TRACE(std::string(c.lista) + " " + r.nombre);
            base.ejecutar(
                QStringLiteral("bdOS20"),
                QStringLiteral("UPDATE Consumo SET estado = %2, Fecha_Anul = NULL WHERE Nro_Orden = %1; "
                               "DELETE FROM RBonos; INSERT INTO RBonos (Nro_Orden, NroBono) VALUES "
                               "(%1, 'A100001'), (%1, 'B200002')")
                    .arg(c.orden)
                    .arg(c.orden == 701 ? 0 : 9));
            peer.olvida();
            testsupport::apuntaServiciosA(peer, r.guion.demoraMs > 0 ? 1 : 0);
            peer.responde(pagina, r.guion);
            desk.clear();
            const std::unique_ptr<frmLista> w = c.crea();
            w->show();
            elige(*w, 20);
            desk.answer(desktop::vbYes); // the list's question
            c.anula(*w);
            EXPECT_EQ(peer.cantidad(), 1u);
            EXPECT_EQ(base.valor(QStringLiteral("bdOS20"),
                                 QStringLiteral(
                                     "SELECT min(estado) || max(estado) FROM Consumo WHERE Nro_Orden = %1")
                                     .arg(c.orden))
                          .toString(),
                      QStringLiteral("33"));
            EXPECT_EQ(desk.unused(), 0u);
            if (!r.motivo) {
                EXPECT_EQ(desk.messages().size(), 1u) << desk.texts().join(u'|').toStdString();
            } else {
                ASSERT_EQ(desk.messages().size(), 2u) << desk.texts().join(u'|').toStdString();
                const desktop::Message& m = desk.messages().back();
                EXPECT_EQ(m.icon, desktop::Icon::Exclamation);
                EXPECT_EQ(m.title, QStringLiteral("Anulación de bonos"));
                EXPECT_TRUE(m.text.contains(QStringLiteral("no confirmó la anulación")))
                    << m.text.toStdString();
                const QString motivo = QString::fromUtf8(r.motivo).replace(QStringLiteral("%1"), peer.host());
                EXPECT_TRUE(
                    m.text.endsWith(QStringLiteral("\nOrden %1: bonos A100001, B200002. ").arg(c.orden) + motivo))
                    << m.text.toStdString();
            }
            w->close();
        }
    }
}

} // namespace
