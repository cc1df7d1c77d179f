// Start-up against a server that accepts the connection and never answers, as the operator meets it:
// the program itself, started on its own settings, has its wait box up and painted before each try
// holds it ("Buscando Servidor", then "Reintentando Conexion"), not a blank screen for the whole try.
#include "platform/ini/PrivateProfile.h"
#include "refdb/Cifrado.h"
#include "refdb/Secretos.h"
#include "startup/Conexion.h"
#include "startup/Secretos.h"
#include "support/Espera.h"
#include "support/Pantalla.h"
#include "support/PeerFalso.h"
#include "support/TempHome.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace testsupport;

// A server on the loopback that accepts every connection (the system completes it) and never says a
// word; a connection it lets go ends the try on it at once.
class Mudo {
public:
    Mudo()
    {
        fd_ = PeerFalso::escucha(puerto_);
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~Mudo()
    {
        suelta();
        ::close(fd_);
    }
    Mudo(const Mudo&) = delete;
    Mudo& operator=(const Mudo&) = delete;

    quint16 puerto() const { return puerto_; }
    // Whether a connection came in (it is held until let go).
    bool llego()
    {
        if (conexion_ < 0)
            conexion_ = ::accept(fd_, nullptr, nullptr);
        return conexion_ >= 0;
    }
    void suelta()
    {
        if (conexion_ >= 0)
            ::close(conexion_);
        conexion_ = -1;
    }

private:
    int fd_ = -1;
    int conexion_ = -1;
    quint16 puerto_ = 0;
};

// The topmost window the process shows on the display (0 while none).
quint64 ventanaDe(qint64 proceso)
{
    const QList<quint64> pila = pantalla::pila();
    for (auto it = pila.rbegin(); it != pila.rend(); ++it)
        if (pantalla::procesoDe(*it) == proceso)
            return *it;
    return 0;
}

// Whether the display shows the wait box's picture in the window: mostly its background, and its text.
bool pintada(quint64 ventana)
{
    const QImage imagen = QGuiApplication::primaryScreen()
                              ->grabWindow(static_cast<WId>(ventana))
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    if (imagen.isNull())
        return false;
    const QColor fondo(0xEA, 0xE6, 0xD5);
    qint64 deFondo = 0;
    qint64 oscuros = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            if (c == fondo)
                ++deFondo;
            else if (c.lightness() < 90)
                ++oscuros;
        }
    return deFondo * 3 > qint64(imagen.width()) * imagen.height() && oscuros > 20;
}

TEST(EsperaPintada, BeforeEachTryHoldsTheProgramItsWaitBoxIsUpAndPainted)
{
    TempHome home;
    refdb::escribirSecretos(home.path());
    Mudo mudo;
    ASSERT_NE(mudo.puerto(), 0);
    const QString servidor = QStringLiteral("127.0.0.1,%1").arg(mudo.puerto());
    ASSERT_TRUE(ini::writeString(q::kArchivoSecretos, q::secreto::kBaseDatos, q::secreto::kServidoresCifrados,
                                 refdb::cifrar(QStringList{servidor, servidor}.join(u';'))));
    // Longer than any wait here: each try ends when this side lets its connection go.
    ASSERT_TRUE(ini::writeString(q::kArchivoSecretos, q::secreto::kBaseDatos, q::kClaveTiempoConexion,
                                 QStringLiteral("600")));

    QProcess programa;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QUORVALINDO_HOME"), home.path());
    programa.setProcessEnvironment(entorno);
    programa.setProgram(QStringLiteral(QUORVALINDO_PROGRAMA));
    programa.start();
    ASSERT_TRUE(programa.waitForStarted(tope(kTopeHijo)));

    for (const char* intento : {"Buscando Servidor", "Reintentando Conexion"}) {
        SCOPED_TRACE(intento);
        ASSERT_TRUE(pantalla::espera([&] { return mudo.llego() || programa.state() == QProcess::NotRunning; },
                                     kTopeHijo) &&
                    mudo.llego())
            << programa.readAllStandardError().toStdString();
        // The program is inside its try now, and stays there until the connection goes: what the display
        // shows of it meanwhile was painted before the try began.
        EXPECT_TRUE(pantalla::espera([&] {
            const quint64 v = ventanaDe(programa.processId());
            return v != 0 && pintada(v);
        }));
        mudo.suelta();
    }
    programa.kill();
    programa.waitForFinished(tope(kTopeHijo));
}

} // namespace
