#pragma once
// The internment window on a fresh demo database, logged in as an operator, opened from the main
// window as the menu opens it.
#include "internment/Ventanas.h"
#include "internment/frmAutInt.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "refdb/Secretos.h"
#include "startup/Estado.h"
#include "startup/Login.h"
#include "startup/ObraSocial.h"
#include "startup/mmain00.h"
#include "support/BaseDemo.h"
#include "support/TempHome.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

class VentanaInternacion {
public:
    TempHome home;
    BaseDemo base;
    desktop::ScriptedDesktop desk;
    std::unique_ptr<q::mmain00> principal;

    explicit VentanaInternacion(int nroIngreso = 1001)
    {
        refdb::escribirSecretos(home.path());
        EXPECT_EQ(q::fncLogin(nroIngreso, QStringLiteral("demo")), q::LoginAceptado);
        q::prdCargaOperadorLogin();
        q::prdCargaObrasSociales();
        q::estado().gFechaServidor = BaseDemo::fechaServidor();
        q::registraVentanasInternacion();
        principal = std::make_unique<q::mmain00>();
        principal->show();
    }
    ~VentanaInternacion()
    {
        principal.reset();
        q::estado().reset();
    }

    // Opens the window through "&Internaciones".
    q::frmAutInt* abre()
    {
        principal->mnuAutoriza_Click(1);
        return qobject_cast<q::frmAutInt*>(principal->ventanasAbiertas().value(0));
    }

    // Chooses the insurer `codigo` in the combo as the operator does.
    static void elige(q::frmAutInt* w, int codigo)
    {
        w->CboOS->setFocus();
        w->CboOS->setCurrentIndex(w->CboOS->findData(codigo));
        w->CboOS_Click();
    }

    static QString hoy(int dias = 0)
    {
        return BaseDemo::fechaServidor().date().addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
    }
};

} // namespace testsupport
