#pragma once
// A fresh demo database with an operator logged in and the main window shown, after `registra` has
// registered the windows its menu opens.
#include "platform/desktop/ScriptedDesktop.h"
#include "refdb/Secretos.h"
#include "startup/Estado.h"
#include "startup/Login.h"
#include "startup/ObraSocial.h"
#include "startup/mmain00.h"
#include "support/BaseDemo.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

class SesionPrincipal {
public:
    TempHome home;
    BaseDemo base;
    desktop::ScriptedDesktop desk;
    std::unique_ptr<q::mmain00> principal;

    SesionPrincipal(int nroIngreso, void (*registra)())
    {
        refdb::escribirSecretos(home.path());
        EXPECT_EQ(q::fncLogin(nroIngreso, QStringLiteral("demo")), q::LoginAceptado);
        q::prdCargaOperadorLogin();
        q::prdCargaObrasSociales();
        q::estado().gFechaServidor = BaseDemo::fechaServidor(); // as start-up reads it
        registra();
        principal = std::make_unique<q::mmain00>();
        principal->show();
    }
    ~SesionPrincipal()
    {
        principal.reset();
        q::estado().reset();
    }
    SesionPrincipal(const SesionPrincipal&) = delete;
    SesionPrincipal& operator=(const SesionPrincipal&) = delete;
};

} // namespace testsupport
