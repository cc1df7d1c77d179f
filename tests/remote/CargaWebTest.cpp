// The web client's library is loaded by the first call, not with the program: a process that never
// calls a peer (start-up, the login) maps none of it.
#include "remote/Web.h"
#include "support/Espera.h"
#include "support/Hijo.h"
#include "support/TempHome.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

bool libcurlCargada()
{
    QFile mapa(QStringLiteral("/proc/self/maps"));
    return mapa.open(QIODevice::ReadOnly) && mapa.readAll().contains("libcurl");
}

const testsupport::RegistroHijo kPrimeraLlamada("primeraLlamadaWeb", [] {
    if (libcurlCargada())
        return 1;
    // A port nobody listens on: the call fails at once, having loaded the library to try.
    quint16 puerto = 0;
    {
        QTcpServer libre;
        if (!libre.listen(QHostAddress::LocalHost))
            return 4;
        puerto = libre.serverPort();
    }
    q::web::Configuracion config;
    config.tiempoEsperaMs = 5000;
    const q::web::Respuesta r =
        q::web::post(q::web::direccion(QStringLiteral("127.0.0.1:%1").arg(puerto), QStringLiteral("/x")), {},
                     "a=1", config);
    if (r.falla != q::web::Falla::Conexion)
        return 2;
    return libcurlCargada() ? 0 : 3;
});

} // namespace

TEST(CargaWeb, TheFirstCallLoadsTheLibraryAndNothingBefore)
{
    testsupport::TempHome home;
    QProcess p;
    testsupport::prepararHijo(p, "primeraLlamadaWeb", home.path());
    p.start();
    ASSERT_TRUE(p.waitForFinished(testsupport::tope(testsupport::kTopeHijo)));
    // 1: mapped before any call; 2: the call did not fail to connect; 3: still not mapped after it.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}
