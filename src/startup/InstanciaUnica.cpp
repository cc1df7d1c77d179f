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
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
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
std::function<quint64()> gVentana;

// How long a refused start waits for the running one to listen: it takes the lock a moment before,
// but a loaded machine may keep it from running for a while.
constexpr int kEsperaActivarMs = 15000;
// How long a refused start waits for the running one's window before its refusal shows without it:
// the operator is not kept waiting for a program that does not answer.
constexpr int kEsperaVentanaMs = 3000;

const QByteArray kPideVentana = QByteArrayLiteral("ventana");

// A later start's call, its requests one a line: "ventana" is answered with the X window id of
// this program's main window (0 for none); anything else ("activar") brings this program to the
// front. What came with the hang-up is read before the call goes.
class Llamada : public QObject {
public:
    explicit Llamada(int fd) : fd_(fd), aviso_(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    {
        connect(aviso_, &QSocketNotifier::activated, this, &Llamada::lee);
    }
    ~Llamada() override { ::close(fd_); }
    Llamada(const Llamada&) = delete;
    Llamada& operator=(const Llamada&) = delete;

private:
    void lee()
    {
        char trozo[256];
        for (;;) {
            const ssize_t n = ::recv(fd_, trozo, sizeof trozo, 0);
            if (n > 0) {
                pendiente_.append(trozo, n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            const bool colgada = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            atiende();
            if (colgada) {
                aviso_->setEnabled(false);
                deleteLater();
            }
            return;
        }
    }
    void atiende()
    {
        for (qsizetype fin; (fin = pendiente_.indexOf('\n')) >= 0;) {
            const QByteArray pedido = pendiente_.left(fin).trimmed();
            pendiente_.remove(0, fin + 1);
            if (pedido == kPideVentana) {
                const QByteArray id = QByteArray::number(gVentana ? gVentana() : 0) + '\n';
                ::send(fd_, id.constData(), size_t(id.size()), MSG_NOSIGNAL);
            } else if (gAlActivar) {
                gAlActivar();
            }
        }
        if (pendiente_.size() > 256) // no request of ours is that long
            pendiente_.clear();
    }

    int fd_;
    QSocketNotifier* aviso_;
    QByteArray pendiente_;
};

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
    while ((c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0 || errno == EINTR)
        if (c >= 0)
            (new Llamada(c))->setParent(QCoreApplication::instance());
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

// Asks the running instance on the call `fd` for its main window; 0 when it does not answer in time.
quint64 pideVentana(int fd, const QDeadlineTimer& limite)
{
    if (::send(fd, "ventana\n", 8, MSG_NOSIGNAL) != 8)
        return 0;
    QByteArray respuesta;
    while (!respuesta.contains('\n')) {
        pollfd p{fd, POLLIN, 0};
        const int listo = ::poll(&p, 1, int(std::max<qint64>(0, limite.remainingTime())));
        if (listo < 0 && errno == EINTR)
            continue;
        if (listo <= 0)
            return 0;
        char trozo[64];
        const ssize_t n = ::recv(fd, trozo, sizeof trozo, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        respuesta.append(trozo, n);
    }
    bool ok = false;
    const quint64 id = respuesta.left(respuesta.indexOf('\n')).trimmed().toULongLong(&ok);
    return ok ? id : 0;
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

quint64 fncVentanaOtraInstancia()
{
    const std::optional<sockaddr_un> d = direccion(rutaSocket());
    const QDeadlineTimer limite(kEsperaVentanaMs);
    while (d) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return 0;
        if (sinInterrupcion(
                [&] { return ::connect(fd, reinterpret_cast<const sockaddr*>(&*d), sizeof *d); }) == 0) {
            const quint64 id = pideVentana(fd, limite);
            ::close(fd);
            return id;
        }
        ::close(fd);
        if (!CandadoArchivo::retenido(fncArchivoInstancia()) || limite.hasExpired())
            return 0;
        QThread::msleep(100);
    }
    return 0;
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
        delete gServidor->aviso.data();
        ::close(gServidor->fd);
        ::unlink(gServidor->ruta.constData());
        gServidor.reset();
    }
    gCandado.reset();
}

} // namespace q
