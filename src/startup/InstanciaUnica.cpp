#include "startup/InstanciaUnica.h"

#include "platform/desktop/Desktop.h"
#include "platform/ini/PrivateProfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QThread>
#include <memory>

namespace q {

namespace {

std::unique_ptr<QLockFile> gCandado;
QPointer<QLocalServer> gServidor;
std::function<void()> gAlActivar;

// How long a refused start waits for the running one to listen: it takes the lock a moment before,
// but a loaded machine may keep it from running for a while.
constexpr int kEsperaActivarMs = 15000;

void escucha()
{
    const QString nombre = fncNombreInstancia();
    // Whoever holds the lock owns the name: a socket file left by a program that ended abruptly
    // is stale and goes.
    QLocalServer::removeServer(nombre);
    auto* servidor = new QLocalServer(QCoreApplication::instance());
    servidor->setSocketOptions(QLocalServer::UserAccessOption);
    if (!servidor->listen(nombre)) {
        delete servidor; // still the only instance: the lock says so; only the waking is lost
        return;
    }
    QObject::connect(servidor, &QLocalServer::newConnection, servidor, [servidor] {
        while (QLocalSocket* s = servidor->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            if (gAlActivar)
                gAlActivar();
        }
    });
    gServidor = servidor;
}

} // namespace

QString fncArchivoInstancia()
{
    return QDir(ini::settingsFolder()).filePath(QStringLiteral("quorvalindo.lock"));
}

QString fncNombreInstancia()
{
    const QString carpeta = QDir::cleanPath(QDir(ini::settingsFolder()).absolutePath());
    const QByteArray clave = (carpeta + u'\n' + desktop::loginName()).toUtf8();
    return QStringLiteral("quorvalindo-") +
           QString::fromLatin1(QCryptographicHash::hash(clave, QCryptographicHash::Sha256).toHex().left(24));
}

bool fncTomaInstancia()
{
    if (gCandado && gCandado->fileName() == fncArchivoInstancia())
        return true;
    prdLiberaInstancia();

    auto candado = std::make_unique<QLockFile>(fncArchivoInstancia());
    // Held for as long as the program runs: never stale by age, only when its process is gone.
    candado->setStaleLockTime(0);
    if (!candado->tryLock(0)) {
        if (candado->error() == QLockFile::LockFailedError)
            return false;
        // The lock cannot be made at all (the folder check lets this pass only in odd cases):
        // let this one run rather than refuse every start.
        return true;
    }
    gCandado = std::move(candado);
    escucha();
    return true;
}

bool fncActivaOtraInstancia()
{
    const QString nombre = fncNombreInstancia();
    const QDeadlineTimer limite(kEsperaActivarMs);
    for (;;) {
        QLocalSocket otra;
        otra.connectToServer(nombre);
        if (otra.waitForConnected(500)) {
            otra.write("activar\n");
            otra.waitForBytesWritten(500);
            otra.disconnectFromServer();
            return true;
        }
        // Nobody holds the lock: there is no running copy to wait for.
        if (!QFileInfo::exists(fncArchivoInstancia()) || limite.hasExpired())
            return false;
        QThread::msleep(100);
    }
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
    gCandado.reset();
}

} // namespace q
