// Insurer 6's beneficiary as an operator types it in the ambulatory window: the number stays in the
// document box and the order stores it in an integer column, so a number that column cannot hold is
// refused at its look-up, before the service is asked; one it holds goes to the service as typed
// and the order stores it.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "support/Pantalla.h"
#include "support/PeerFalso.h"
#include "ui/ListView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

const char* const kCamino = "/OssegWebServer/servlet/com.ossegwebserver.avalidarbeneficiariows";

class DocumentoOsseg : public ::testing::Test {
protected:
    DocumentoOsseg()
    {
        apuntaServiciosA(peer);
        peer.responde(kCamino, {200, kAfiliadoOsseg, "text/xml; charset=utf-8"});
    }
    SesionEnPantalla s{1001, q::preparaPrograma};
    PeerFalso peer;

    QString mensajes() const { return s.desk.texts().join(u'|'); }
    QVariant enBase(const QString& sql) { return s.base.valor(QStringLiteral("bdOS6"), sql); }
};

TEST_F(DocumentoOsseg, ANumberTheOrderCannotHoldIsRefusedAtTheLookUp)
{
    q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, 6));
    for (const char* numero : {"2147483648", "20123456789", "1234567890123456"}) {
        SCOPED_TRACE(numero);
        s.desk.clear();
        peer.olvida();
        escribeEn(w->txtCampos[3], QString::fromLatin1(numero));
        pantalla::clic(w->cmdBusBenef);
        ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); })) << peer.cantidad();
        pantalla::asienta();
        EXPECT_EQ(s.desk.texts(),
                  QStringList{QStringLiteral("El número de beneficiario %1 excede el que admite la "
                                             "orden (hasta 2147483647).")
                                  .arg(QString::fromLatin1(numero))});
        EXPECT_EQ(peer.cantidad(), 0u);
        EXPECT_EQ(w->lblDatos[3]->text(), QString());
        // Kept for the operator to correct.
        EXPECT_EQ(w->txtCampos[3]->text(), QString::fromLatin1(numero));
        EXPECT_TRUE(llegaFocoA(w->txtCampos[3]));
    }
}

// The largest number the column holds: asked about in its digits, identified, and stored with the
// order and among the beneficiaries the service accepted.
TEST_F(DocumentoOsseg, TheLargestNumberTheOrderHoldsIsAskedAboutAsTypedAndStored)
{
    q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, 6));
    ASSERT_TRUE(buscaBeneficiario(w, QStringLiteral("2147483647"))) << mensajes().toStdString();
    EXPECT_EQ(w->lblDatos[3]->text(), QStringLiteral("OHARA LUZ"));
    ASSERT_EQ(peer.cantidad(), 1u);
    EXPECT_NE(peer.peticiones().at(0).cuerpo.find("<web:Nroafiliado>2147483647</web:Nroafiliado>"),
              std::string::npos);

    const int orden =
        enBase(QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE Cod_Sucursal = 1")).toInt();
    escribeEn(w->txtCampos[4], QStringLiteral("42.01.01"));
    escribeEn(w->txtCampos[5], QStringLiteral("1"));
    pantalla::clic(w->cmdControl[0]);
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; }))
        << mensajes().toStdString();
    s.desk.clear();
    s.desk.answer(desktop::vbYes); // CONFIRMA PEDIDO DE AUTORIZACION???
    pantalla::clic(w->cmdAutoriza);
    ASSERT_TRUE(pantalla::espera([w] {
        return w->ltwAutorizacion->topLevelItemCount() == 0 || vistaPrevia();
    })) << mensajes().toStdString();
    if (q::report::VistaPrevia* vista = vistaPrevia()) {
        ASSERT_TRUE(pantalla::activaVentana(vista));
        pantalla::teclas(QStringLiteral("Escape"));
        ASSERT_TRUE(pantalla::espera([] { return vistaPrevia() == nullptr; }));
    }
    EXPECT_EQ(mensajes(), QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???"));
    EXPECT_EQ(enBase(QStringLiteral("SELECT Nro_Documento FROM Consumo WHERE Nro_Orden = %1").arg(orden))
                  .toLongLong(),
              2147483647);
    EXPECT_EQ(enBase(QStringLiteral("SELECT count(*) FROM AfilWS WHERE Nro_Documento = 2147483647")).toInt(),
              1);
}

} // namespace
