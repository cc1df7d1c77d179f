// The README's "One authorisation", steps 1 to 8, done by the mouse and by the keyboard alike on
// the real screen: from the login to the printed order and the day's list, with no message but the
// confirmation the operator answers.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "followup/frmLista.h"
#include "platform/report/VistaPrevia.h"
#include "startup/Estado.h"
#include "startup/frmLogin.h"
#include "support/BaseDemo.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using testsupport::ConBaseDemo;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;

struct Linea {
    const char* codigo;
    const char* cantidad;
    const char* descripcion;
};
const Linea kLineas[] = {{"42.01.01", "1", "CONSULTA MEDICA"},
                         {"42.01.02", "2", "CONSULTA MEDICA DOMICILIARIA"},
                         {"66.01.01", "1", "HEMOGRAMA"}};

class Recorrido : public ::testing::TestWithParam<bool> {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};
    bool teclado() const { return GetParam(); }
    QString mensajes() const { return s.desk.texts().join(u'|'); }

    // The box gets what is typed: clicked into by the mouse, or reached already by the keyboard.
    void escribe(QLineEdit* caja, const QString& texto)
    {
        if (!teclado())
            pantalla::clic(caja);
        ASSERT_TRUE(pantalla::espera([caja] { return caja->hasFocus(); }))
            << caja->objectName().toStdString() << " has no focus; "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "none");
        pantalla::teclas(QStringLiteral("ctrl+a"));
        pantalla::escribe(texto);
    }
    // The box's look-up: its magnifier, or Enter.
    void busca(QPushButton* lupa)
    {
        if (teclado())
            pantalla::teclas(QStringLiteral("Return"));
        else
            pantalla::clic(lupa);
        pantalla::asienta();
    }
    void pulsa(QPushButton* boton, const char* teclas)
    {
        if (teclado())
            pantalla::teclas(QString::fromLatin1(teclas));
        else
            pantalla::clic(boton);
        pantalla::asienta();
    }
};

TEST_P(Recorrido, OneAuthorisationFromTheMenuToThePrintedOrder)
{
    // 2. "Sistemas > Autorizaciones > Ambulatorio".
    if (teclado())
        pantalla::teclas(QStringLiteral("alt+s a Return"));
    else
        menu(s.principal.get(),
             {QStringLiteral("Sistemas"), QStringLiteral("Autorizaciones"), QStringLiteral("Ambulatorio")});
    auto* w = ventanaActiva<q::frmAutPrac>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(pantalla::espera([w] { return !w->Timer->isActive() && w->CboOS->hasFocus(); }));

    // 3. Ob. Social 40 - OSLOCAL: its logo.
    if (teclado()) {
        pantalla::teclas(QStringLiteral("4"));
        ASSERT_TRUE(pantalla::espera([w] { return w->CboOS->currentData().toInt() == kOSLocal; }))
            << w->CboOS->currentText().toStdString();
    } else {
        ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    }
    ASSERT_TRUE(pantalla::espera([w] { return !w->PicObSoc->pixmap().isNull(); }))
        << mensajes().toStdString();

    // 4. The beneficiary: QUIROGA ELENA, her age and her plan.
    escribe(w->txtCampos[3], QStringLiteral("20999888"));
    busca(w->cmdBusBenef);
    ASSERT_TRUE(pantalla::espera([w] { return w->lblDatos[3]->text() == QStringLiteral("QUIROGA ELENA"); }))
        << mensajes().toStdString();
    EXPECT_FALSE(w->txtCampos[15]->text().isEmpty());
    EXPECT_EQ(w->lblDatos[5]->text(), QStringLiteral("PLAN GENERAL"));

    // 5. Efector 1001 and Prescriptor 1002 (the operator's own registration fills both at first).
    EXPECT_EQ(w->lblDatos[0]->text(), QStringLiteral("MEDICO DEL OPERADOR"));
    if (teclado()) {
        ASSERT_TRUE(pantalla::espera([w] { return w->txtCampos[4]->hasFocus(); }));
        pantalla::teclas(QStringLiteral("shift+Tab shift+Tab"));
    }
    escribe(w->txtCampos[0], QStringLiteral("1001"));
    busca(w->cmdBusMatEf);
    ASSERT_TRUE(pantalla::espera([w] { return w->lblDatos[0]->text() == QStringLiteral("GARCIA ALBERTO"); }));
    if (teclado()) {
        ASSERT_TRUE(pantalla::espera([w] { return w->txtCampos[4]->hasFocus(); }));
        pantalla::teclas(QStringLiteral("shift+Tab"));
    }
    escribe(w->txtCampos[1], QStringLiteral("1002"));
    busca(w->cmdBusMatPre);
    ASSERT_TRUE(pantalla::espera([w] { return w->lblDatos[1]->text() == QStringLiteral("GARCIA BEATRIZ"); }));

    // 6. Each practice, its quantity, "Ingresa": decided and priced, 180.00 of co-payment.
    int filas = 0;
    for (const Linea& l : kLineas) {
        escribe(w->txtCampos[4], QString::fromLatin1(l.codigo));
        if (teclado()) {
            busca(w->cmdBusPractica);
            ASSERT_TRUE(pantalla::espera([w] { return w->txtCampos[5]->hasFocus(); }));
        }
        escribe(w->txtCampos[5], QString::fromLatin1(l.cantidad));
        pulsa(w->cmdControl[0], "alt+i");
        ++filas;
        ASSERT_TRUE(pantalla::espera([w, filas] { return w->ltwAutorizacion->topLevelItemCount() == filas; }))
            << l.codigo << ": " << mensajes().toStdString();
        EXPECT_EQ(w->ltwAutorizacion->topLevelItem(filas - 1)->text(3), QString::fromUtf8(l.descripcion));
    }
    EXPECT_FALSE(w->txtCoseguro->text().isEmpty()); // the co-payment of the request
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();

    // 7. "Autoriza", "Sí": stored as order 1017 and shown as printed; the window cleared.
    s.desk.answer(desktop::vbYes);
    pulsa(w->cmdAutoriza, "alt+a");
    q::report::VistaPrevia* vista = nullptr;
    ASSERT_TRUE(pantalla::espera([&] { return (vista = operador::vistaPrevia()) != nullptr; }))
        << mensajes().toStdString();
    EXPECT_EQ(mensajes(), QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???"));
    EXPECT_EQ(
        s.base
            .valor(QStringLiteral("bdOS40"), QStringLiteral("SELECT COUNT(*) FROM Consumo WHERE Nro_Orden = "
                                                            "1017 AND Cod_Sucursal = 1"))
            .toInt(),
        3);
    EXPECT_EQ(w->ltwAutorizacion->topLevelItemCount(), 0);
    ASSERT_TRUE(pantalla::activaVentana(vista));
    pantalla::teclas(QStringLiteral("alt+F4"));
    ASSERT_TRUE(pantalla::espera([w] { return w->txtCampos[3]->hasFocus(); }));

    // 8. "Informes Ambulatorio > Autorizadas del Día", Convenio 40, "Buscar": the order's lines.
    s.desk.clear();
    menu(s.principal.get(), {QStringLiteral("Sistemas"), QStringLiteral("Autorizaciones"),
                             QStringLiteral("Informes Ambulatorio"), QStringLiteral("Autorizadas del Día")});
    auto* lista = ventanaActiva<q::frmLista>(s.principal->mdiArea);
    ASSERT_NE(lista, nullptr) << mensajes().toStdString();
    ASSERT_TRUE(eligeEnCombo(lista->CboOS, kOSLocal));
    pantalla::clic(lista->cmdControl[2]);
    auto lineasDeLaOrden = [lista] {
        int n = 0;
        for (int i = 0; i < lista->lista->topLevelItemCount(); ++i)
            for (int c = 0; c < lista->lista->columnCount(); ++c)
                if (lista->lista->topLevelItem(i)->text(c) == QStringLiteral("1017")) {
                    ++n;
                    break;
                }
        return n;
    };
    EXPECT_TRUE(pantalla::espera([&] { return lineasDeLaOrden() == 3; })) << lineasDeLaOrden();
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Operador, Recorrido, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PorTeclado" : "PorMouse"; });

// 1. The login window: Prestador 1001, Contraseña demo, "Ingresa" (or Enter, Enter, Enter).
class Ingreso : public ConBaseDemo, public ::testing::WithParamInterface<bool> {};

TEST_P(Ingreso, TheDemoOperatorLogsIn)
{
    const desktop::ScriptedDesktop desk;
    q::estado().gIngresoOK = false;
    q::frmLogin login;
    ASSERT_TRUE(pantalla::activaVentana(&login));
    if (!GetParam())
        pantalla::clic(login.txtNroIngreso);
    ASSERT_TRUE(pantalla::espera([&] { return login.txtNroIngreso->hasFocus(); }));
    pantalla::escribe(QStringLiteral("1001"));
    if (GetParam())
        pantalla::teclas(QStringLiteral("Return"));
    else
        pantalla::clic(login.txtPassword);
    ASSERT_TRUE(pantalla::espera([&] { return login.txtPassword->hasFocus(); }));
    pantalla::escribe(QStringLiteral("demo"));
    if (GetParam())
        pantalla::teclas(QStringLiteral("Return Return"));
    else
        pantalla::clic(login.CmdOk);
    EXPECT_TRUE(pantalla::espera([] { return q::estado().gIngresoOK; }));
    EXPECT_TRUE(pantalla::espera([&] { return !login.isVisible(); }));
    EXPECT_TRUE(desk.messages().empty()) << desk.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Operador, Ingreso, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PorTeclado" : "PorMouse"; });

} // namespace
