#include "startup/InstanciaUnica.h"

#include "platform/desktop/Desktop.h"
#include "platform/ini/PrivateProfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace q {

namespace {

// The waking socket is a plain local socket under the temporary folder, where a QLocalSocket of
// the same name finds it too. It is not a QLocalServer: QtNetwork, and the libraries it brings,
// would load with every start for this one socket.
struct Servidor {
    int fd = -1;
    QByteArray ruta;
    QPointer<QSocketNotifier> aviso;
};

std::unique_ptr<CandadoArchivo> gCandado;
std::optional<Servidor> gServidor;
std::function<void()> gAlActivar;

// How long a refused start waits for the running one to listen: it takes the lock a moment before,
// but a loaded machine may keep it from running for a while.
constexpr int kEsperaActivarMs = 15000;

// The whole file, written (exclusive). Open-file-description locks: two opens of the same file
// conflict even inside one process, and no fork or exec carries them along.
struct flock bloqueoEntero()
{
    struct flock b {};
    b.l_type = F_WRLCK;
    b.l_whence = SEEK_SET;
    return b;
}

int sinInterrupcion(const std::function<int()>& llamada)
{
    int r;
    do
        r = llamada();
    while (r < 0 && errno == EINTR);
    return r;
}

QByteArray rutaSocket()
{
    return QFile::encodeName(QDir(QDir::tempPath()).filePath(fncNombreInstancia()));
}

std::optional<sockaddr_un> direccion(const QByteArray& ruta)
{
    sockaddr_un d{};
    d.sun_family = AF_UNIX;
    if (ruta.size() >= qsizetype(sizeof d.sun_path))
        return std::nullopt;
    std::memcpy(d.sun_path, ruta.constData(), size_t(ruta.size()));
    return d;
}

void atiende(int fd)
{
    int c;
    while ((c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0 || errno == EINTR) {
        if (c < 0)
            continue;
        ::close(c); // the call itself is the message
        if (gAlActivar)
            gAlActivar();
    }
}

void escucha()
{
    const QByteArray ruta = rutaSocket();
    // Bound in a folder of the user's own and moved into place: the socket never stands under
    // its name open to others. Whoever holds the lock owns the name, so a socket a program that
    // ended abruptly left there is replaced.
    QByteArray carpeta = QFile::encodeName(QDir::tempPath()) + "/quorvalindo-XXXXXX";
    if (!direccion(ruta) || !::mkdtemp(carpeta.data()))
        return; // still the only instance: the lock says so; only the waking is lost
    const QByteArray provisional = carpeta + "/s";
    const std::optional<sockaddr_un> d = direccion(provisional);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const bool escuchando =
        fd >= 0 && d && ::bind(fd, reinterpret_cast<const sockaddr*>(&*d), sizeof *d) == 0 &&
        ::chmod(provisional.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(fd, SOMAXCONN) == 0 &&
        ::rename(provisional.constData(), ruta.constData()) == 0;
    if (!escuchando) {
        ::unlink(provisional.constData());
        if (fd >= 0)
            ::close(fd);
    }
    ::rmdir(carpeta.constData());
    if (!escuchando)
        return;
    auto* aviso = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [fd] { atiende(fd); });
    gServidor = Servidor{fd, ruta, aviso};
}

// One call to the running instance's socket; true when it was there to take it.
bool llama(const sockaddr_un& d)
{
    // Not blocking: a running program too busy to take its calls is not answering.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const bool hecho =
        sinInterrupcion([&] { return ::connect(fd, reinterpret_cast<const sockaddr*>(&d), sizeof d); }) == 0;
    if (hecho)
        ::send(fd, "activar\n", 8, MSG_NOSIGNAL); // it may have closed the call already: that is fine
    ::close(fd);
    return hecho;
}

} // namespace

CandadoArchivo::CandadoArchivo(const QString& archivo) : m_archivo(archivo)
{
    const QByteArray ruta = QFile::encodeName(archivo);
    m_fd = sinInterrupcion([&] { return ::open(ruta.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644); });
    if (m_fd < 0)
        return;
    struct flock b = bloqueoEntero();
    const int r = sinInterrupcion([&] { return ::fcntl(m_fd, F_OFD_SETLK, &b); });
    m_tomado = r == 0;
    m_ocupado = r < 0 && (errno == EAGAIN || errno == EACCES);
    if (!m_tomado) {
        ::close(m_fd);
        m_fd = -1;
    }
}

CandadoArchivo::~CandadoArchivo()
{
    // Closing the only descriptor of this open file lets the lock go. The file stays: removing it
    // would let a start that had just opened it lock a file nobody else will look at again.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CandadoArchivo::retenido(const QString& archivo)
{
    const int fd = ::open(QFile::encodeName(archivo).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock b = bloqueoEntero();
    const bool visto = ::fcntl(fd, F_OFD_GETLK, &b) == 0 && b.l_type != F_UNLCK;
    ::close(fd);
    return visto;
}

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

bool fncTomaInstancia(bool escuchaAlVolver)
{
    const QString archivo = fncArchivoInstancia();
    if (gCandado && gCandado->archivo() == archivo)
        return true;
    prdLiberaInstancia();

    auto candado = std::make_unique<CandadoArchivo>(archivo);
    if (candado->ocupado())
        return false;
    // A lock that cannot be made at all (the folder check lets this pass only in odd cases) lets
    // this one run rather than refuse every start.
    if (!candado->tomado())
        return true;
    gCandado = std::move(candado);
    if (!escuchaAlVolver) {
        escucha();
        return true;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [archivo] {
        if (gCandado && gCandado->archivo() == archivo && !gServidor)
            escucha();
    });
    return true;
}

bool fncActivaOtraInstancia()
{
    const std::optional<sockaddr_un> d = direccion(rutaSocket());
    const QDeadlineTimer limite(kEsperaActivarMs);
    for (;;) {
        if (d && llama(*d))
            return true;
        // Nobody holds the lock: there is no running copy to wait for.
        if (!CandadoArchivo::retenido(fncArchivoInstancia()) || limite.hasExpired())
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
        delete gServidor->aviso.data();
        ::close(gServidor->fd);
        ::unlink(gServidor->ruta.constData());
        gServidor.reset();
    }
    gCandado.reset();
}

} // namespace q
