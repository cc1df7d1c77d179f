// A rejected insurer-23 order reopened and sent again: the insurer reads each practice by its own
// code, which the order does not store. Every line sent carries the code the insurer lists for its
// practice, whether the operator touched it or not; a line whose practice the insurer does not list
// is not sent with a code it never had.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "internment/frmAutInt.h"
#include "platform/db/Procedures.h"
#include "support/Pantalla.h"
#include "support/ProcedimientoEntregado.h"
#include "support/PeerFalso.h"
#include "ui/ListView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

const char* const kAfiliado = "/modulos/ws/afil_osceara.php";
const char* const kSolicitud = "/modulos/ws/cargasol_osceara.php";
const QString kBase = QStringLiteral("bdOS23");
const QString kDocumento = QStringLiteral("2045");
// Left with the auditors: nothing is printed after it.
const std::string kPendiente = R"({"codestado":"P001","desestado":"EN AUDITORIA","nroorden":0,"nroop":4321})";

class CodigoReabierto : public ::testing::Test {
protected:
    CodigoReabierto()
    {
        apuntaServiciosA(peer);
        peer.responde(kAfiliado,
                      {200, R"({"codestado":"B000","desestado":"ACTIVO","apeynom":"ROJAS TERESA"})"});
        peer.responde(kSolicitud, {200, kPendiente});
    }
    ~CodigoReabierto() override
    {
        s.desk.clear();
        for (int i = 0; i < 4; ++i)
            s.desk.answer(desktop::vbYes);
        s.principal->prdCierraForms();
    }

    QString mensajes() const { return s.desk.texts().join(u'|'); }

    // A rejected order of the operator's branch as insurer 23's database keeps it, one row per
    // practice (class 0 ambulatory, 1 internment).
    void guarda(int nro, int clase, const QStringList& practicas)
    {
        const QString hoy = QStringLiteral("strftime('%Y-%m-%d 00:00:00', 'now', 'localtime')");
        for (const QString& p : practicas)
            s.base.ejecutar(
                kBase,
                QStringLiteral(
                    "INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, nro_operador, Clase, "
                    "Tipo_Documento, Nro_Documento, Cod_Plan, Cod_MedEfec, Cod_MedPres, "
                    "Cod_Practica, Cantidad, Fecha_Autoriza, Fecha_proceso, Fecha_Desde, "
                    "NivelAudi, Coseguro, CoseguroACobrar, TipoInterna, Piso, TipoConsumo, Diagno) "
                    "VALUES (%1, 1, 18, 101, %2, 1, %3, 400, 12345, 12345, '%4', 1, %5, %5, %5, 3, 0, 0, 1, "
                    "1, 2, 'CONTROL ANUAL')")
                    .arg(nro)
                    .arg(clase)
                    .arg(kDocumento, p, hoy));
    }

    // The insurer codes of the practice fragment of the one request sent (none: nothing was sent).
    QStringList codigosEnviados()
    {
        QStringList codigos;
        int enviadas = 0;
        for (const PeticionHttp& p : peer.peticiones()) {
            if (p.camino != kSolicitud)
                continue;
            ++enviadas;
            const QString cuerpo = QUrl::fromPercentEncoding(QByteArray::fromStdString(p.cuerpo));
            static const QRegularExpression grupo(QStringLiteral("<PR1\\.3\\.1>(.*?)</PR1\\.3\\.1>"));
            for (auto m = grupo.globalMatch(cuerpo.mid(cuerpo.indexOf(QStringLiteral("det_practicas="))));
                 m.hasNext();)
                codigos << m.next().captured(1);
        }
        EXPECT_LE(enviadas, 1);
        return codigos;
    }

    SesionEnPantalla s{1001, q::preparaPrograma};
    PeerFalso peer;
};

enum class Paso { Ninguno, ModificaOtra, Elimina };

struct Caso {
    const char* nombre;
    bool listada;         // the insurer lists the second practice
    Paso paso;            // what the operator does to the second line before sending
    const char* rechazo;  // the box that stops the first "Autoriza"; nullptr: sent at once
    const char* enviados; // the insurer codes sent, in grid order
};

class CodigoReabiertoAmbulatorio : public CodigoReabierto, public ::testing::WithParamInterface<Caso> {};

TEST_P(CodigoReabiertoAmbulatorio, EachLineSentCarriesTheInsurersCodeOfItsPractice)
{
    const Caso& c = GetParam();
    constexpr int kNro = 7301;
    const QString otra = QStringLiteral("34.02.01");
    guarda(kNro, 0, {QStringLiteral("42.01.01"), otra});
    if (!c.listada)
        s.base.ejecutar(kBase, QStringLiteral("DELETE FROM TNomencOS WHERE Cod_Practi = '%1'").arg(otra));
    Entregado json(QStringLiteral("NORQ.OL_JSSolOscera"), QStringLiteral("@Json"));

    auto* w = qobject_cast<q::frmAutPrac*>(s.principal->muestraVentana(
        QStringLiteral("frmAutPrac"), {{"ModificaSn", true}, {"NroOrden", kNro}, {"ObraSoc", 23}}));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 2; }))
        << mensajes().toStdString();
    ASSERT_TRUE(pantalla::espera([w] { return w->lblDatos[3]->text() == QStringLiteral("ROJAS TERESA"); }))
        << mensajes().toStdString();
    pantalla::asienta();

    if (c.paso == Paso::ModificaOtra) {
        clicEnLinea(w, lineaDe(w, otra));
        ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[0]->text() == QLatin1String("&Modifica"); }))
            << mensajes().toStdString();
        pantalla::teclas(QStringLiteral("alt+m"));
        ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[0]->text() == QLatin1String("&Ingresa"); }))
            << mensajes().toStdString()
            << " focus: " << (foco() ? foco()->objectName().toStdString() : "none");
        pantalla::asienta();
    }

    s.desk.clear();
    s.desk.answer(desktop::vbYes);
    pantalla::teclas(QStringLiteral("alt+a"));
    if (c.rechazo) {
        ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); })) << mensajes().toStdString();
        pantalla::asienta();
        EXPECT_EQ(mensajes().toStdString(), c.rechazo);
        EXPECT_EQ(s.desk.messages()[0].title.toStdString(), "Error en Carga");
        EXPECT_EQ(codigosEnviados().join(u',').toStdString(), "");
        // The request stays, the line named selected: the operator removes it (its code, which no
        // look-up finds any more, emptied first) and sends the rest.
        EXPECT_TRUE(w->ModificaSn);
        ASSERT_EQ(w->ltwAutorizacion->currentItem(), lineaDe(w, otra));
        clicEnLinea(w, lineaDe(w, otra));
        ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[1]->isEnabled(); }))
            << mensajes().toStdString();
        pantalla::asienta();
        escribeEn(w->txtCampos[4], QString());
        pantalla::teclas(QStringLiteral("Delete"));
        pantalla::clic(w->cmdControl[1]);
        ASSERT_TRUE(pantalla::espera([&] { return lineaDe(w, otra) == nullptr; })) << mensajes().toStdString();
        pantalla::asienta();
        s.desk.clear();
        s.desk.answer(desktop::vbYes);
        pantalla::teclas(QStringLiteral("alt+a"));
    }
    ASSERT_TRUE(pantalla::espera([w] { return !w->ModificaSn; })) << mensajes().toStdString();
    EXPECT_EQ(codigosEnviados().join(u',').toStdString(), c.enviados) << mensajes().toStdString();
    // The lines handed to the insurer's procedure name the same codes.
    ASSERT_EQ(json.textos().size(), 1) << mensajes().toStdString();
    QStringList enJson;
    static const QRegularExpression codigo(QStringLiteral("\"CodPracOb\":\"([^\"]*)\""));
    for (auto m = codigo.globalMatch(json.textos()[0]); m.hasNext();)
        enJson << m.next().captured(1);
    EXPECT_EQ(enJson.join(u',').toStdString(), c.enviados) << json.textos()[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CodigoReabiertoAmbulatorio,
    ::testing::Values(Caso{"Untouched", true, Paso::Ninguno, nullptr, "OB420101,OB340201"},
                      Caso{"AnotherLineModified", true, Paso::ModificaOtra, nullptr, "OB420101,OB340201"},
                      Caso{
                          "PracticeNoLongerListed", false, Paso::Ninguno,
                          "La práctica 34.02.01 no tiene código de la obra social.\nModifíquela o elimínela.",
                          "OB420101"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The internment window reopens insurer-23 orders too: its practice's look-up gives the code again.
TEST_F(CodigoReabierto, AReopenedInternmentSendsTheInsurersCodeOfItsPractice)
{
    constexpr int kNro = 7302;
    guarda(kNro, 1, {QStringLiteral("42.01.01")});
    Entregado codigo(QStringLiteral("NORQ.OL_JSSolIntOscera"), QStringLiteral("@CodPracOb"));

    auto* w = qobject_cast<q::frmAutInt*>(s.principal->muestraVentana(
        QStringLiteral("frmAutInt"), {{"ModificaSn", true}, {"NroOrden", kNro}, {"ObraSoc", 23}}));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(pantalla::espera([w] { return w->lblDatos[3]->text() == QStringLiteral("ROJAS TERESA"); }))
        << mensajes().toStdString();
    ASSERT_TRUE(pantalla::espera([w] { return w->lblMensaje->isVisible(); })) << mensajes().toStdString();
    pantalla::asienta();
    s.desk.clear();
    s.desk.answer(desktop::vbYes);
    pantalla::clic(w->cmdAutoriza);
    ASSERT_TRUE(pantalla::espera([w] { return !w->ModificaSn; })) << mensajes().toStdString();
    EXPECT_EQ(codigosEnviados().join(u',').toStdString(), "OB420101") << mensajes().toStdString();
    EXPECT_EQ(codigo.textos().join(u',').toStdString(), "OB420101");
}

} // namespace
