#pragma once
// The ambulatory window on a fresh demo database, logged in as an operator, opened from the main
// window as the menu opens it; the deferred start has run.
#include "ambulatory/Ventanas.h"
#include "ambulatory/frmAutPrac.h"
#include "support/Sesion.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace testsupport {

class VentanaAmbulatoria : public SesionPrincipal {
public:
    explicit VentanaAmbulatoria(int nroIngreso = 1001) : SesionPrincipal(nroIngreso, q::registraVentanasAmbulatorio) {}

    // Opens the window through the menu entry ("Ambulatorio" 0, "&No Convenidas" 2) and lets the
    // deferred start run.
    q::frmAutPrac* abre(int entrada = 0)
    {
        principal->mnuAutoriza_Click(entrada);
        auto* w = qobject_cast<q::frmAutPrac*>(principal->ventanasAbiertas().value(0));
        if (w)
            espera(w);
        return w;
    }

    static void espera(q::frmAutPrac* w)
    {
        for (int i = 0; i < 100 && w->Timer->isActive(); ++i)
            QTest::qWait(5);
    }

    // Chooses the insurer `codigo` in the combo as the operator does.
    static void elige(q::frmAutPrac* w, int codigo)
    {
        w->CboOS->setCurrentIndex(w->CboOS->findData(codigo));
        w->CboOS_Click();
    }
};

} // namespace testsupport
