// A line stores what its own decision gave it: entered after a line of another insurer and rule,
// after an urgency answered on another line or after a refused line, the chest X-ray of insurer 3
// (an institution with its own practice list: no restriction rule is looked up) stores no other
// line's message, urgency or co-payment.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "ambulatory/frmUrgencia.h"
#include "app/Programa.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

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

// The line entered before, without storing it.
struct Previa {
    const char* nombre;
    int obraSocial; // 0: nothing entered before
    const char* practica;
    const char* cantidad;
    bool urgencia; // sent to audit: the urgency question answered "Urgencia" with an observation
    bool escrita;  // the line reaches the grid (a refused one does not)
};

class LineaPropia : public ::testing::TestWithParam<Previa> {
protected:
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
    void linea(q::frmAutPrac* w, int obraSocial, const char* practica, const char* cantidad)
    {
        ASSERT_TRUE(eligeEnCombo(w->CboOS, obraSocial));
        ASSERT_TRUE(buscaBeneficiario(w, kDocumento)) << mensajes().toStdString();
        ASSERT_FALSE(w->lblDatos[0]->text().isEmpty());
        escribeEn(w->txtCampos[4], QString::fromLatin1(practica));
        escribeEn(w->txtCampos[5], QString::fromLatin1(cantidad));
        pantalla::teclas(QStringLiteral("alt+i"));
    }

    SesionEnPantalla s{1001, q::preparaPrograma};
};

TEST_P(LineaPropia, TheStoredLineCarriesNoMessageUrgencyOrCoPaymentOfAnotherLine)
{
    const Previa& p = GetParam();
    q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    ASSERT_NE(w, nullptr);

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
            // The line took what it was decided with.
            EXPECT_FALSE(w->ltwAutorizacion->topLevelItem(0)->text(9).trimmed().isEmpty());
        } else {
            ASSERT_TRUE(pantalla::espera([w] { return w->txtCampos[4]->text().isEmpty(); }))
                << mensajes().toStdString();
            EXPECT_TRUE(mensajes().contains(QStringLiteral("PRACTICA NO CUBIERTA POR EL PLAN")))
                << mensajes().toStdString();
        }
        EXPECT_EQ(preguntada, p.urgencia);
    }

    // Without storing: the insurer with its own practice list (the request is cleared).
    ASSERT_NO_FATAL_FAILURE(linea(w, kOSPropia, "34.02.01", "1"));
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; }))
        << mensajes().toStdString();
    const int orden =
        s.base.valor(catalogo(kOSPropia), QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE Cod_Sucursal = 1"))
            .toInt();
    s.desk.answer(desktop::vbYes);
    pantalla::teclas(QStringLiteral("alt+a"));
    // Authorised at once: printed; the operator closes the preview.
    ASSERT_TRUE(pantalla::espera([] { return vistaPrevia() != nullptr; })) << mensajes().toStdString();
    ASSERT_TRUE(pantalla::activaVentana(vistaPrevia()));
    pantalla::teclas(QStringLiteral("Escape"));
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 0; }))
        << mensajes().toStdString();

    const auto columna = [&](const char* nombre) {
        return s.base
            .valor(catalogo(kOSPropia),
                   QStringLiteral("SELECT COALESCE(CAST(%1 AS TEXT), '') FROM Consumo WHERE Nro_Orden = %2 AND "
                                  "Cod_Sucursal = 1 AND TRIM(Cod_Practica) = '34.02.01'")
                       .arg(QString::fromLatin1(nombre))
                       .arg(orden))
            .toString()
            .trimmed();
    };
    EXPECT_EQ(columna("Observa"), QString());
    // As the same line stores with nothing before it.
    EXPECT_EQ(columna("TipoConsumo"), QStringLiteral("0"));
    EXPECT_EQ(columna("estado"), QStringLiteral("0"));
    EXPECT_EQ(columna("Coseguro"), QStringLiteral("530"));
    EXPECT_EQ(columna("CoseguroACobrar"), QStringLiteral("530"));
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
                      Previa{"ALineOfInsurer33", 33, "42.01.01", "1", false, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
