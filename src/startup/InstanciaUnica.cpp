#include "startup/InstanciaUnica.h"

#include "platform/desktop/Desktop.h"
#include "platform/ini/PrivateProfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace q {

namespace {

QPointer<QLocalServer> gServidor;
std::function<void()> gAlActivar;

// Asks the program listening on `nombre` to come to the front; false when none answers.
bool despiertaOtra(const QString& nombre)
{
    QLocalSocket otra;
    otra.connectToServer(nombre);
    if (!otra.waitForConnected(500))
        return false;
    otra.write("activar\n");
    otra.waitForBytesWritten(500);
    otra.disconnectFromServer();
    return true;
}

} // namespace

QString fncNombreInstancia()
{
    const QString carpeta = QDir::cleanPath(QDir(ini::settingsFolder()).absolutePath());
    const QByteArray clave = (carpeta + u'\n' + desktop::loginName()).toUtf8();
    return QStringLiteral("quorvalindo-") +
           QString::fromLatin1(QCryptographicHash::hash(clave, QCryptographicHash::Sha256).toHex().left(24));
}

bool fncTomaInstancia()
{
    const QString nombre = fncNombreInstancia();
    if (gServidor && gServidor->serverName() == nombre)
        return true;
    prdLiberaInstancia();

    if (despiertaOtra(nombre))
        return false;

    auto* servidor = new QLocalServer(QCoreApplication::instance());
    servidor->setSocketOptions(QLocalServer::UserAccessOption);
    if (!servidor->listen(nombre)) {
        // Taken since the first look: a program started at the same moment, or a name left behind by
        // one that ended abruptly, which nobody answers on and may be taken over.
        if (despiertaOtra(nombre)) {
            delete servidor;
            return false;
        }
        QLocalServer::removeServer(nombre);
        if (!servidor->listen(nombre)) {
            delete servidor;
            return true; // no way to tell: let this one run rather than refuse every start
        }
    }
    QObject::connect(servidor, &QLocalServer::newConnection, servidor, [servidor] {
        while (QLocalSocket* s = servidor->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            if (gAlActivar)
                gAlActivar();
        }
    });
    gServidor = servidor;
    return true;
}

void setAlActivarInstancia(std::function<void()> alActivar)
{
    gAlActivar = std::move(alActivar);
}

void prdLiberaInstancia()
{
    if (gServidor) {
        gServidor->close();
        delete gServidor.data();
    }
}

} // namespace q
