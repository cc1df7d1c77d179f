// A line stores what its own decision gave it: entered after a line of another insurer and rule,
// after an urgency answered on another line or after a refused line, the chest X-ray of insurer 3
// (an institution with its own practice list: no restriction rule is looked up) stores no other
// line's message, urgency or co-payment. A beneficiary whose insurer only tells who he is (6 by its
// SOAP service, 23 by the maker's) takes nothing of another insurer's beneficiary either: no reason
// code, no co-payment.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "ambulatory/frmUrgencia.h"
#include "app/Programa.h"
#include "platform/db/Procedures.h"
#include "support/Pantalla.h"
#include "support/ProcedimientoEntregado.h"
#include "support/PeerFalso.h"
#include "ui/ListView.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSPropia = 3;
const QString kDocumento = QStringLiteral("28100001");

// The line stored after it: the insurer, the beneficiary its look-up identifies, the practice.
struct Final {
    int obraSocial;
    const char* documento;
    const char* practica;
    // What the same line stores with nothing before it.
    const char* Observa;
    const char* TipoConsumo;
    const char* estado;
    const char* Coseguro;
    const char* CoseguroACobrar;
    const char* Motivo;
};
const Final kPropia{kOSPropia, "28100001", "34.02.01", "", "0", "0", "530", "530", "0"};
const Final kOsseg{6, "2147483647", "42.01.01", "SUPERA LAS CONSULTAS DEL MES", "0", "0", "200", "200", "0"};
const Final kOsceara{23, "20999888", "42.01.01", "", "", "9", "", "", ""};

// The line entered before, without storing it.
struct Previa {
    const char* nombre;
    int obraSocial; // 0: nothing entered before
    const char* practica;
    const char* cantidad;
    bool urgencia; // sent to audit: the urgency question answered "Urgencia" with an observation
    bool escrita;  // the line reaches the grid (a refused one does not)
    Final final = kPropia;
    bool motivo = false; // the beneficiary's coverage state is "AFILIADO DADO DE BAJA": reason code 31
};

// Insurer 20's IAPOS service for the demo beneficiary, with or without a coverage-state code.
std::string afiliadoIapos(bool dadoDeBaja)
{
    return std::string(R"([{"nroafil":"28100001","apenom":"ACTIVO ALBA","nrodoc":"28100001","tipodoc":"1",)") +
           R"("cod_plan":"1","edad":"42","sdt_cob":")" + (dadoDeBaja ? "[3:AFILIADO DADO DE BAJA]" : "") + R"("}])";
}

class LineaPropia : public ::testing::TestWithParam<Previa> {
protected:
    LineaPropia()
    {
        apuntaServiciosA(peer);
        peer.responde("/OssegWebServer/servlet/com.ossegwebserver.avalidarbeneficiariows",
                      {200, kAfiliadoOsseg, "text/xml; charset=utf-8"});
        peer.responde("/modulos/ws/afil_iapos.php", {200, afiliadoIapos(GetParam().motivo), "application/json"});
        peer.responde("/modulos/ws/afil_osceara.php",
                      {200, R"({"codestado":"B000","desestado":"ACTIVO","apeynom":"QUIROGA ELENA"})",
                       "application/json"});
        peer.responde("/modulos/ws/cargasol_osceara.php",
                      {200, R"({"codestado":"B000","desestado":"APROBADA","nroorden":4711,"nroop":0})",
                       "application/json"});
    }
    ~LineaPropia() override
    {
        s.desk.clear();
        s.desk.answer(desktop::vbYes);
        s.principal->prdCierraForms();
    }
    QString mensajes() const { return s.desk.texts().join(u'|'); }
    QString catalogo(int obraSocial) const { return QStringLiteral("bdOS%1").arg(obraSocial); }

    // The insurer chosen, the beneficiary found with her magnifier, the practice and quantity typed
    // and the line entered with Alt+I.
    void linea(q::frmAutPrac* w, int obraSocial, const char* practica, const char* cantidad,
               const QString& documento = kDocumento)
    {
        ASSERT_TRUE(eligeEnCombo(w->CboOS, obraSocial));
        ASSERT_TRUE(buscaBeneficiario(w, documento)) << mensajes().toStdString();
        ASSERT_FALSE(w->lblDatos[0]->text().isEmpty());
        escribeEn(w->txtCampos[4], QString::fromLatin1(practica));
        escribeEn(w->txtCampos[5], QString::fromLatin1(cantidad));
        pantalla::teclas(QStringLiteral("alt+i"));
    }

    SesionEnPantalla s{1001, q::preparaPrograma};
    PeerFalso peer;

    // What insurer 23's procedure is handed of the request, the last call's.
    QString solicitud() const
    {
        const QStringList textos = evaluacion_.textos();
        return textos.isEmpty() ? QString() : textos.last();
    }

private:
    Entregado evaluacion_{QStringLiteral("NORQ.OL_JSSolOscera"), QStringLiteral("@Json")};
};

TEST_P(LineaPropia, TheStoredLineCarriesNoMessageUrgencyOrCoPaymentOfAnotherLine)
{
    const Previa& p = GetParam();
    q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    ASSERT_NE(w, nullptr);

    if (p.motivo && p.obraSocial == 40) {
        const QString base = catalogo(40);
        s.base.ejecutar(base, QStringLiteral("UPDATE MBenefDatos SET sdt_cob = '[3:AFILIADO DADO DE BAJA]' WHERE "
                                             "MBeneficiarios_ID = (SELECT MBeneficiarios_ID FROM MBeneficiarios "
                                             "WHERE Tipo_Documento = 1 AND Nro_Documento = %1)")
                                  .arg(kDocumento));
        s.base.ejecutar(base, QStringLiteral("INSERT INTO TMovBajaOrden (CodIapos, Codigo) VALUES (3, 31)"));
    }
    if (p.obraSocial != 0) {
        bool preguntada = false;
        if (p.urgencia)
            alMostrarse<q::frmUrgencia>(w, [&preguntada](q::frmUrgencia* d) {
                preguntada = true;
                pantalla::clic(d->OptUrg[2]);
                pantalla::clic(d->txtCampos[1]);
                pantalla::escribe(QStringLiteral("DOLOR AGUDO"));
                pantalla::espera([d] { return !d->txtCampos[1]->text().isEmpty(); });
                pantalla::clic(d->cmdSale);
            });
        ASSERT_NO_FATAL_FAILURE(linea(w, p.obraSocial, p.practica, p.cantidad));
        if (p.escrita) {
            ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; }))
                << mensajes().toStdString();
            // The line took what it was decided with (insurer 20's own list has no rule message).
            if (p.obraSocial != 20) {
                EXPECT_FALSE(w->ltwAutorizacion->topLevelItem(0)->text(9).trimmed().isEmpty());
            }
        } else {
            ASSERT_TRUE(pantalla::espera([w] { return w->txtCampos[4]->text().isEmpty(); }))
                << mensajes().toStdString();
            EXPECT_TRUE(mensajes().contains(QStringLiteral("PRACTICA NO CUBIERTA POR EL PLAN")))
                << mensajes().toStdString();
        }
        EXPECT_EQ(preguntada, p.urgencia);
        if (p.motivo) {
            EXPECT_TRUE(mensajes().contains(QStringLiteral("AFILIADO DADO DE BAJA"))) << mensajes().toStdString();
            ASSERT_EQ(w->ltwAutorizacion->topLevelItem(0)->text(40), QStringLiteral("31"));
        }
    }

    // Without storing: another insurer (the request is cleared), its beneficiary and line.
    const Final& f = p.final;
    ASSERT_NO_FATAL_FAILURE(linea(w, f.obraSocial, f.practica, "1", QString::fromLatin1(f.documento)));
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; }))
        << mensajes().toStdString();
    const QString base = catalogo(f.obraSocial);
    const int ultimo = s.base.valor(base, QStringLiteral("SELECT COALESCE(MAX(Consumo_ID), 0) FROM Consumo")).toInt();
    s.desk.answer(desktop::vbYes);
    pantalla::teclas(QStringLiteral("alt+a"));
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 0; }))
        << mensajes().toStdString();
    // An order authorised at once here is printed; the operator closes the preview.
    if (f.obraSocial != 23) {
        ASSERT_TRUE(pantalla::espera([] { return vistaPrevia() != nullptr; })) << mensajes().toStdString();
        ASSERT_TRUE(pantalla::activaVentana(vistaPrevia()));
        pantalla::teclas(QStringLiteral("Escape"));
    }

    // What the order stores (insurer 23: what its procedure is handed of the order's header).
    const QJsonObject enviado = QJsonDocument::fromJson(solicitud().toUtf8()).object();
    const auto columna = [&](const char* nombre) {
        if (f.obraSocial == 23) {
            for (auto it = enviado.begin(); it != enviado.end(); ++it)
                if (it.key().compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0)
                    return it->toVariant().toString().trimmed();
            return QStringLiteral("<not sent>");
        }
        return s.base
            .valor(base, QStringLiteral("SELECT COALESCE(CAST(%1 AS TEXT), '') FROM Consumo WHERE Consumo_ID > %2 "
                                        "AND TRIM(Cod_Practica) = '%3'")
                             .arg(QString::fromLatin1(nombre))
                             .arg(ultimo)
                             .arg(QString::fromLatin1(f.practica)))
            .toString()
            .trimmed();
    };
    if (f.obraSocial == 23) {
        ASSERT_FALSE(enviado.isEmpty()) << mensajes().toStdString();
    }
    EXPECT_EQ(columna("Observa").toStdString(), f.Observa);
    EXPECT_EQ(columna("TipoConsumo").toStdString(), f.TipoConsumo);
    EXPECT_EQ(columna("estado").toStdString(), f.estado);
    EXPECT_EQ(columna("Coseguro").toStdString(), f.Coseguro);
    EXPECT_EQ(columna("CoseguroACobrar").toStdString(), f.CoseguroACobrar);
    EXPECT_EQ(columna("Motivo").toStdString(), f.Motivo);
}

INSTANTIATE_TEST_SUITE_P(
    Antes, LineaPropia,
    ::testing::Values(Previa{"NothingBefore", 0, "", "", false, false},
                      // Insurer 40's rule for consultations, within the month's two: its message.
                      Previa{"ALineOfAnotherInsurerAndRule", 40, "42.01.01", "1", false, true},
                      // Past the month's two: audit, answered as an urgency with an observation.
                      Previa{"AnUrgencyAnsweredOnAnotherLine", 40, "42.01.01", "3", true, true},
                      // Never covered by insurer 40: refused, with the rule's message.
                      Previa{"ARefusedLine", 40, "34.02.01", "1", false, false},
                      // Insurer 33's rule for consultations.
                      Previa{"ALineOfInsurer33", 33, "42.01.01", "1", false, true},
                      // The insurers whose service only identifies the beneficiary.
                      Previa{"NothingBeforeInsurer6", 0, "", "", false, false, kOsseg},
                      Previa{"NothingBeforeInsurer23", 0, "", "", false, false, kOsceara},
                      // A beneficiary with a reason code, of a database insurer and of IAPOS.
                      Previa{"AReasonOfInsurer40BeforeInsurer6", 40, "42.01.01", "1", false, true, kOsseg, true},
                      Previa{"AReasonOfInsurer40BeforeInsurer23", 40, "42.01.01", "1", false, true, kOsceara, true},
                      Previa{"AReasonOfInsurer20BeforeInsurer6", 20, "42.01.01", "1", false, true, kOsseg, true},
                      Previa{"AReasonOfInsurer20BeforeInsurer23", 20, "42.01.01", "1", false, true, kOsceara, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
