// The internment window as the operator meets it: its opening, the insurer choice with its
// refusals, the urgency options and the admission-date window they set.
#include "Ventana.h"

#include "remote/MarcoAdjuntos.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using testsupport::VentanaInternacion;

TEST(frmAutIntVentana, OpensAsANewRequestWithoutInsurer)
{
    VentanaInternacion v;
    q::frmAutInt* w = v.abre();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->ModificaSn);
    EXPECT_EQ(w->lblTitulo->text(), QStringLiteral("Solicitud de  Autorización - Internación"));
    EXPECT_GT(w->CboOS->count(), 1);
    EXPECT_EQ(w->CboOS->currentIndex(), -1);
    EXPECT_EQ(w->altoTwips(), q::frmAutInt::kAltoCorto);
    EXPECT_FALSE(w->marcoAdjuntos->isVisible());
    EXPECT_TRUE(w->OptUrg[2]->isChecked());
    const q::Operador& op = q::estado().OperadorSesion;
    EXPECT_EQ(w->txtCampos[4]->text(), QStringLiteral("43.01.01"));
    EXPECT_EQ(w->txtCampos[14]->text(), VentanaInternacion::hoy());
    EXPECT_EQ(w->txtCpoFecha->text(), VentanaInternacion::hoy());
    EXPECT_EQ(w->txtCampos[15]->text(), QStringLiteral("0"));
    EXPECT_EQ(w->txtCampos[17]->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtCampos[19]->text(), QString::number(op.gSucursal));
    EXPECT_EQ(w->txtoperador->text(), QString::number(op.gOperadoresID));
    EXPECT_EQ(w->txtNroIngreso->text(), QString::number(op.gIdInstitucion));
    EXPECT_FALSE(w->lblMensaje->isVisible());
    EXPECT_FALSE(w->cmdAlerta->isVisible());
}

TEST(frmAutIntVentana, InsurerChoiceSetsUpTheRequest)
{
    VentanaInternacion v;
    q::frmAutInt* w = v.abre();
    ASSERT_NE(w, nullptr);
    // Whatever was typed belongs to no insurer: the choice empties it and sets "Urgencia".
    w->txtCampos[5]->setText(QStringLiteral("previo"));
    w->OptUrg_Click(1);
    VentanaInternacion::elige(w, 3);
    EXPECT_EQ(v.desk.texts(), QStringList());
    EXPECT_TRUE(w->obraSocial().elegida);
    EXPECT_EQ(w->txtCampos[2]->text(), QStringLiteral("3"));
    EXPECT_EQ(w->lblDatos[2]->text(), QStringLiteral("OSPAL"));
    EXPECT_EQ(w->txtCampos[25]->text(), QStringLiteral("3"));
    EXPECT_EQ(w->txtCampos[5]->text(), QString());
    EXPECT_EQ(w->txtCampos[4]->text(), QString());
    EXPECT_TRUE(w->OptUrg[2]->isChecked());
    EXPECT_EQ(w->txtCampos[8]->text(), VentanaInternacion::hoy());
    EXPECT_EQ(w->fechaMaxima(), testsupport::BaseDemo::fechaServidor());
    // The operator's own registration in both physicians, looked up in the insurer's database.
    EXPECT_EQ(w->txtCampos[0]->text(), QStringLiteral("12345"));
    EXPECT_EQ(w->txtCampos[1]->text(), QStringLiteral("12345"));
    EXPECT_EQ(w->lblDatos[0]->text(), QStringLiteral("MEDICO DEL OPERADOR"));
    EXPECT_EQ(w->lblDatos[1]->text(), QStringLiteral("MEDICO DEL OPERADOR"));
    EXPECT_EQ(w->altoTwips(), q::frmAutInt::kAltoCorto);
    EXPECT_EQ(q::estado().gConexionOS, w->obraSocial().conexionOS);

    // An insurer that admits attachments shows the frame.
    VentanaInternacion::elige(w, 20);
    EXPECT_EQ(w->altoTwips(), q::frmAutInt::kAltoAdjuntos);
    EXPECT_TRUE(w->marcoAdjuntos->isVisibleTo(w));
    VentanaInternacion::elige(w, 3);
    EXPECT_FALSE(w->marcoAdjuntos->isVisibleTo(w));
}

// Leaving a box runs its check, unless another window or a popup takes the focus: a code without its
// description yet is refused with the box's tooltip; a box without a check says nothing.
TEST(frmAutIntVentana, LeavingABoxChecksIt)
{
    VentanaInternacion v;
    q::frmAutInt* w = v.abre();
    ASSERT_NE(w, nullptr);
    VentanaInternacion::elige(w, 3);
    w->txtCampos[0]->setText(QStringLiteral("1001")); // typed, not looked up yet
    const struct {
        int caja;
        Qt::FocusReason razon;
        QStringList mensajes;
    } casos[] = {
        {0, Qt::TabFocusReason, {QStringLiteral("Médico Solicitante")}},
        {0, Qt::ActiveWindowFocusReason, {}},
        {0, Qt::PopupFocusReason, {}},
        {5, Qt::TabFocusReason, {}},
    };
    QApplication::setActiveWindow(w->window());
    for (const auto& c : casos) {
        // The focus is on its way to another box of the window.
        w->txtCampos[c.caja == 0 ? 5 : 0]->setFocus();
        v.desk.clear();
        QFocusEvent sale(QEvent::FocusOut, c.razon);
        QApplication::sendEvent(w->txtCampos[static_cast<std::size_t>(c.caja)], &sale);
        EXPECT_EQ(v.desk.texts(), c.mensajes) << "box " << c.caja << ", reason " << c.razon;
        for (const desktop::Message& m : v.desk.messages())
            EXPECT_EQ(m.title, QStringLiteral("Error en Validación"));
    }
}

TEST(frmAutIntVentana, UrgencyOptionsSetTheLatestAdmissionDate)
{
    const QDateTime hoy = testsupport::BaseDemo::fechaServidor();
    VentanaInternacion v;
    q::frmAutInt* w = v.abre();
    ASSERT_NE(w, nullptr);
    const struct {
        int obraSocial;
        int dias;
    } casos[] = {{20, 30}, {3, 15}, {13, 15}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.obraSocial);
        VentanaInternacion::elige(w, c.obraSocial);
        w->txtCampos[8]->setText(VentanaInternacion::hoy(-3));
        w->OptUrg_Click(1);
        EXPECT_EQ(w->fechaMaxima(), hoy.addDays(c.dias));
        EXPECT_EQ(w->txtCampos[8]->text(), VentanaInternacion::hoy(-3)); // kept
        w->OptUrg_Click(2);
        EXPECT_EQ(w->fechaMaxima(), hoy);
        EXPECT_EQ(w->txtCampos[8]->text(), VentanaInternacion::hoy());
    }
}

// Tab stops on the urgency option selected; with none selected (a reopened order that stored none)
// on the first, so the urgency can still be given by keyboard.
TEST(frmAutIntVentana, TheUrgencyIsOneTabStopEvenWithNoOptionSelected)
{
    VentanaInternacion v;
    q::frmAutInt* w = v.abre();
    ASSERT_NE(w, nullptr);
    const auto paradas = [w] {
        return QString::number(int(w->OptUrg[1]->focusPolicy() & Qt::TabFocus) != 0) +
               QString::number(int(w->OptUrg[2]->focusPolicy() & Qt::TabFocus) != 0);
    };
    w->OptUrg[2]->setChecked(true);
    EXPECT_EQ(paradas(), QStringLiteral("01"));
    w->OptUrg[1]->setChecked(true);
    EXPECT_EQ(paradas(), QStringLiteral("10"));
    for (QRadioButton* opcion : {w->OptUrg[1], w->OptUrg[2]}) {
        opcion->setAutoExclusive(false);
        opcion->setChecked(false);
        opcion->setAutoExclusive(true);
    }
    EXPECT_EQ(paradas(), QStringLiteral("10"));
}

TEST(frmAutIntVentana, InsurersThatTakeNoInternmentsAreRefused)
{
    const struct {
        int nroIngreso;
        int obraSocial;
        const char* nombre;
    } casos[] = {
        {1001, 0, "SIN CONVENIO"}, // NoPermiteInterna
        {1004, 3, "OSPAL"},        // the insurer's database marks the operator -9999
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.obraSocial);
        VentanaInternacion v(c.nroIngreso);
        q::frmAutInt* w = v.abre();
        ASSERT_NE(w, nullptr);
        VentanaInternacion::elige(w, c.obraSocial);
        ASSERT_EQ(v.desk.messages().size(), 1u);
        EXPECT_EQ(v.desk.messages()[0].text,
                  QString::fromUtf8(c.nombre) + QStringLiteral(" \r\nNo Permite la carga de Internaciones"));
        EXPECT_EQ(v.desk.messages()[0].icon, desktop::Icon::Critical);
        // The item stays shown, but the window holds no insurer.
        EXPECT_EQ(w->CboOS->currentData().toInt(), c.obraSocial);
        EXPECT_FALSE(w->obraSocial().elegida);
        EXPECT_EQ(w->txtCampos[2]->text(), QString());
        EXPECT_EQ(w->lblDatos[2]->text(), QString());
        EXPECT_EQ(w->txtCampos[25]->text(), QString());
        EXPECT_EQ(q::estado().gConexion, q::estado().gConexionBase);
    }
}
