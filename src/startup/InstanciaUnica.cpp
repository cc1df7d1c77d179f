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
#include <algorithm>
#include <memory>

namespace q {

namespace {

std::unique_ptr<QLockFile> gCandado;
QPointer<QLocalServer> gServidor;
std::function<void()> gAlActivar;
std::function<quint64()> gVentana;

// How long a refused start waits for the running one to listen: it takes the lock a moment before,
// but a loaded machine may keep it from running for a while.
constexpr int kEsperaActivarMs = 15000;
// How long a refused start waits for the running one's window before its refusal shows without it:
// the operator is not kept waiting for a program that does not answer.
constexpr int kEsperaVentanaMs = 3000;

const QByteArray kPideVentana = QByteArrayLiteral("ventana");

// A request of a later start, one a line: "ventana" is answered with the X window id of the running
// one's main window (0 for none); anything else ("activar") brings the running one to the front.
void atiende(QLocalSocket* s)
{
    while (s->canReadLine()) {
        if (s->readLine().trimmed() == kPideVentana) {
            s->write(QByteArray::number(gVentana ? gVentana() : 0) + '\n');
            s->flush();
        } else if (gAlActivar) {
            gAlActivar();
        }
    }
}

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
            QObject::connect(s, &QLocalSocket::readyRead, s, [s] { atiende(s); });
            // What came with the hang-up is read before the socket goes.
            QObject::connect(s, &QLocalSocket::disconnected, s, [s] {
                atiende(s);
                s->deleteLater();
            });
            atiende(s);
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

quint64 fncVentanaOtraInstancia()
{
    const QDeadlineTimer limite(kEsperaVentanaMs);
    QLocalSocket otra;
    for (;;) {
        otra.connectToServer(fncNombreInstancia());
        if (otra.waitForConnected(int(std::min<qint64>(500, limite.remainingTime()))))
            break;
        if (limite.hasExpired())
            return 0;
        QThread::msleep(100);
    }
    otra.write(kPideVentana + '\n');
    while (!otra.canReadLine())
        if (limite.hasExpired() || !otra.waitForReadyRead(int(limite.remainingTime())))
            return 0;
    bool ok = false;
    const quint64 id = otra.readLine().trimmed().toULongLong(&ok);
    return ok ? id : 0;
}

void setVentanaInstancia(std::function<quint64()> ventana)
{
    gVentana = std::move(ventana);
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
