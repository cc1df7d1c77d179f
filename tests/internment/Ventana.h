#pragma once
// The internment window on a fresh demo database, logged in as an operator, opened from the main
// window as the menu opens it.
#include "internment/Ventanas.h"
#include "internment/frmAutInt.h"
#include "support/Sesion.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace testsupport {

class VentanaInternacion : public SesionPrincipal {
public:
    explicit VentanaInternacion(int nroIngreso = 1001) : SesionPrincipal(nroIngreso, q::registraVentanasInternacion) {}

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
