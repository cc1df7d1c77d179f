#pragma once
// The demo operator logged in on a fresh reference database with only the follow-up demo's orders
// (701 to `ultima`: every state, on 15/05/2024 and the weeks before; other demo rows would make the
// lists depend on them), its settings folder, a fake maker's peer and scripted dialogs; the
// attachments window records its calls.
#include "followup/Servicios.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "platform/report/VistaPrevia.h"
#include "refdb/Secretos.h"
#include "startup/Estado.h"
#include "startup/Login.h"
#include "startup/ObraSocial.h"
#include "support/BaseDemo.h"
#include "support/PeerFalso.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace testseguimiento {

template <class Escritorio = desktop::ScriptedDesktop>
class ConSeguimiento : public ::testing::Test {
protected:
    explicit ConSeguimiento(int ultima)
    {
        refdb::escribirSecretos(home.path());
        testsupport::apuntaServiciosA(peer);
        q::estado().gDirTemp = home.path() + u'/';
        q::estado().gFechaServidor = testsupport::BaseDemo::fechaServidor();
        for (const char* os : {"bdOS20", "bdOS23", "bdOS40"})
            base.ejecutar(QString::fromLatin1(os),
                          QStringLiteral("DELETE FROM Consumo WHERE Nro_Orden NOT BETWEEN 701 AND %1").arg(ultima));
        EXPECT_EQ(q::fncLogin(1001, QStringLiteral("demo")), q::LoginAceptado);
        q::prdCargaOperadorLogin();
        q::prdCargaObrasSociales();
        q::seguimiento::instalaAdjuntos([this](int nro, bool nuevo) { adjuntos.emplace_back(nro, nuevo); });
    }
    ~ConSeguimiento() override
    {
        q::seguimiento::instalaAdjuntos({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<q::report::VistaPrevia*>(w))
                w->close();
        q::estado().reset();
    }

    template <class W> static void elige(W& w, int codigo)
    {
        w.CboOS->setCurrentIndex(w.CboOS->findData(codigo));
        w.CboOS_Click();
    }

    testsupport::TempHome home;
    testsupport::BaseDemo base;
    testsupport::PeerFalso peer;
    Escritorio desk;
    std::vector<std::pair<int, bool>> adjuntos;
};

} // namespace testseguimiento
