#pragma once
// A fresh demo database with an operator logged in, without or with the main window.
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

// The operator logged in on a fresh demo database, with a settings folder of its own and scripted
// dialogs; the program state is reset when it goes.
class SesionDemo {
public:
    TempHome home;
    BaseDemo base;
    desktop::ScriptedDesktop desk;

    explicit SesionDemo(int nroIngreso = 1001)
    {
        refdb::escribirSecretos(home.path());
        EXPECT_EQ(q::fncLogin(nroIngreso, QStringLiteral("demo")), q::LoginAceptado);
        q::prdCargaOperadorLogin();
        q::prdCargaObrasSociales();
    }
    ~SesionDemo() { q::estado().reset(); }
    SesionDemo(const SesionDemo&) = delete;
    SesionDemo& operator=(const SesionDemo&) = delete;
};

// The same with the main window shown, after `registra` has registered the windows its menu opens.
class SesionPrincipal : public SesionDemo {
public:
    std::unique_ptr<q::mmain00> principal;

    SesionPrincipal(int nroIngreso, void (*registra)()) : SesionDemo(nroIngreso)
    {
        q::estado().gFechaServidor = BaseDemo::fechaServidor(); // as start-up reads it
        registra();
        principal = std::make_unique<q::mmain00>();
        principal->show();
    }
    ~SesionPrincipal() { principal.reset(); }
};

} // namespace testsupport
