// The internment window shows only what its request holds: another insurer, or a document typed over,
// leaves nothing of the previous beneficiary, and a code typed over a looked-up one loses the old
// description and is looked up, or refused, before the request is stored.
#include "MiraMensajes.h"
#include "Operador.h"

#include "app/Programa.h"
#include "internment/frmAutInt.h"
#include "support/Pantalla.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;

class InternacionLimpia : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.principal->mnuAutoriza_Click(1);
        w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    }
    ~InternacionLimpia() override
    {
        // A request left on screen is let go.
        s.desk.clear();
        s.desk.answer(desktop::vbYes);
        s.principal->prdCierraForms();
    }

    QLineEdit* caja(int i) const { return w->txtCampos[static_cast<std::size_t>(i)]; }
    QLabel* etiqueta(int i) const { return w->lblDatos[static_cast<std::size_t>(i)]; }
    QString mensajes() const { return s.desk.texts().join(u'|'); }
    // A code typed in its box and Enter: its look-up.
    void buscaCon(int i, const QString& codigo, int descripcion)
    {
        escribeEn(caja(i), codigo);
        pantalla::teclas(QStringLiteral("Return"));
        ASSERT_TRUE(pantalla::espera([&] { return !etiqueta(descripcion)->text().isEmpty(); }))
            << i << " " << mensajes().toStdString();
    }
    QVariant ultima(const QString& columna)
    {
        return s.base.valor(
            QStringLiteral("bdOS40"),
            QStringLiteral("SELECT %1 FROM Consumo WHERE Clase = 1 ORDER BY Consumo_ID DESC").arg(columna));
    }
    int internaciones()
    {
        return s.base
            .valor(QStringLiteral("bdOS40"), QStringLiteral("SELECT count(*) FROM Consumo WHERE Clase = 1"))
            .toInt();
    }

    SesionEnPantalla s{1001, q::preparaPrograma};
    q::frmAutInt* w = nullptr;
};

TEST_F(InternacionLimpia, AnotherInsurerLeavesNothingOfThePreviousBeneficiaryOnScreen)
{
    // A beneficiary with a plan, a family doctor and a pending credential.
    s.desk.answer(desktop::vbYes); // "ES URGENCIA ??????" despite the credential
    ASSERT_NO_FATAL_FAILURE(buscaCon(3, QStringLiteral("28100005"), 3));
    ASSERT_TRUE(pantalla::espera([&] { return etiqueta(11)->isVisible(); })) << mensajes().toStdString();
    ASSERT_EQ(etiqueta(11)->text(), QStringLiteral("CREDENCIAL PENDIENTE"));
    ASSERT_FALSE(etiqueta(7)->text().isEmpty());
    ASSERT_FALSE(etiqueta(10)->text().isEmpty());

    ASSERT_TRUE(eligeEnCombo(w->CboOS, 13));
    pantalla::asienta();
    for (int i : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        EXPECT_EQ(etiqueta(i)->text(), QString()) << "label " << i;
    EXPECT_FALSE(etiqueta(11)->isVisible());
    EXPECT_EQ(caja(3)->text(), QString());
}

TEST_F(InternacionLimpia, ADocumentTypedOverForgetsTheBeneficiaryAtOnceAndIsNotStored)
{
    ASSERT_NO_FATAL_FAILURE(buscaCon(3, QStringLiteral("28100001"), 3));
    ASSERT_FALSE(caja(24)->text().isEmpty());
    ASSERT_FALSE(etiqueta(7)->text().isEmpty());
    const int antes = internaciones();

    escribeEn(caja(3), QStringLiteral("99999999"));
    for (int i : {3, 7, 9, 10, 11, 12})
        EXPECT_EQ(etiqueta(i)->text(), QString()) << "label " << i;
    for (int i : {7, 9, 24}) // plan, document type, age
        EXPECT_EQ(caja(i)->text(), QString()) << "box " << i;

    s.desk.clear();
    s.desk.answer(desktop::vbYes);
    pantalla::teclas(QStringLiteral("alt+a"));
    ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }));
    ASSERT_TRUE(pantalla::espera([&] { return foco() == caja(3); })) << mensajes().toStdString();
    EXPECT_EQ(mensajes(), QStringLiteral("Busque el Beneficiario del documento ingresado"));
    EXPECT_EQ(internaciones(), antes);
}

// A code typed over a looked-up one, left without Enter.
struct CodigoEncima {
    const char* nombre;
    int caja;
    int etiqueta;
    const char* columna; // where the order stores it
    const char* nuevo;   // a code of the demo, and its description
    const char* descripcion;
    const char* tooltip; // the refusal of a code the demo lacks
};
const CodigoEncima kCodigos[] = {
    {"Diag. Clinico", 11, 6, "ID_TDiagnostico", "1851", "BRONCONEUMONIA", "Diagnóstico Clínico"},
    {"Internado en", 12, 8, "Piso", "3", "TERAPIA INTENSIVA", "Lugar de Internación"},
    {"Plan", 7, 7, "Cod_Plan", "2", "PLAN MATERNO INFANTIL", "Plan del Beneficiario"},
};

TEST_F(InternacionLimpia, ACodeTypedOverALookedUpOneIsLookedUpOrRefusedBeforeTheRequestIsStored)
{
    for (const CodigoEncima& c : kCodigos) {
        SCOPED_TRACE(c.nombre);
        s.desk.clear();
        ASSERT_NO_FATAL_FAILURE(buscaCon(3, QStringLiteral("28100001"), 3));
        ASSERT_NO_FATAL_FAILURE(buscaCon(11, QStringLiteral("1850"), 6));
        ASSERT_NO_FATAL_FAILURE(buscaCon(12, QStringLiteral("2"), 8));
        ASSERT_EQ(etiqueta(6)->text(), QStringLiteral("NEUMONIA"));
        ASSERT_EQ(etiqueta(7)->text(), QStringLiteral("PLAN GENERAL"));
        ASSERT_EQ(etiqueta(8)->text(), QStringLiteral("PISO 2 CIRUGIA"));
        const int antes = internaciones();

        // A code nobody has: its description goes at once, and "Autoriza" refuses it.
        escribeEn(caja(c.caja), QStringLiteral("9999"));
        EXPECT_EQ(etiqueta(c.etiqueta)->text(), QString());
        s.desk.clear();
        pantalla::teclas(QStringLiteral("alt+a"));
        ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }));
        ASSERT_TRUE(pantalla::espera([&] { return foco() == caja(c.caja); })) << mensajes().toStdString();
        const desktop::Message& rechazo = s.desk.messages().back();
        EXPECT_EQ(rechazo.text, QString::fromUtf8(c.tooltip));
        EXPECT_EQ(rechazo.title, QStringLiteral("Error en Validación"));
        EXPECT_EQ(internaciones(), antes);

        // One of the demo's: looked up on the way, and stored as the window shows it.
        escribeEn(caja(c.caja), QString::fromLatin1(c.nuevo));
        EXPECT_EQ(etiqueta(c.etiqueta)->text(), QString());
        s.desk.clear();
        QString alConfirmar;
        MiraMensajes mira([&](const desktop::Message& m) {
            if (m.text == QLatin1String("CONFIRMA PEDIDO DE AUTORIZACION???"))
                alConfirmar = etiqueta(c.etiqueta)->text();
        });
        s.desk.answer(desktop::vbYes);
        pantalla::teclas(QStringLiteral("alt+a"));
        ASSERT_TRUE(pantalla::espera([&] { return internaciones() > antes; })) << mensajes().toStdString();
        EXPECT_EQ(alConfirmar, QString::fromLatin1(c.descripcion));
        EXPECT_EQ(ultima(QString::fromLatin1(c.columna)).toString(), QString::fromLatin1(c.nuevo));
        // Closed, so that the next case can ask for her again; the window waits for the next insurer.
        s.base.ejecutar(QStringLiteral("bdOS40"), QStringLiteral("UPDATE Consumo SET Fecha_Hasta = "
                                                                 "'2024-05-15 00:00:00' WHERE Clase = 1"));
        ASSERT_TRUE(pantalla::espera([&] { return w->CboOS->currentIndex() < 0; }));
        ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    }
}

} // namespace
