#include "startup/InstanciaUnica.h"

#include "platform/ini/PrivateProfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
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

// The waking socket is a plain local socket (a QLocalSocket finds it by its path too). It is not a
// QLocalServer: QtNetwork, and the libraries it brings, would load with every start for this one
// socket.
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

// The system's reason, in the operator's language where it is a common one.
QString textoError(int error)
{
    switch (error) {
    case EISDIR:
        return QStringLiteral("es una carpeta");
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("la carpeta no existe");
    case ENOLCK:
    case EINVAL:
    case EOPNOTSUPP:
        return QStringLiteral("la carpeta no admite bloqueos");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Whether the folder is a folder (not a link to one) of this user's alone: only he may make names
// in it, so nobody else can stand in for the running program under the name a later start calls.
// Checked whoever made it: in the shared temporary folder another user may have made it first.
bool soloDelUsuario(const QByteArray& carpeta)
{
    struct stat datos {};
    return ::lstat(carpeta.constData(), &datos) == 0 && S_ISDIR(datos.st_mode) && datos.st_uid == ::getuid() &&
           (datos.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::optional<LugaresInstancia> gLugares;

// The folder the socket goes in: the system's runtime folder of the user when it is his alone,
// else the folder of his own, made when missing. Empty, with `problema` set, when neither serves.
QByteArray carpetaSockets(QString& problema)
{
    const LugaresInstancia lugares = fncLugaresInstancia();
    const QByteArray sistema = QFile::encodeName(lugares.sistema);
    if (soloDelUsuario(sistema))
        return sistema;
    const QByteArray propia = QFile::encodeName(lugares.propia);
    if (::mkdir(propia.constData(), S_IRWXU) != 0 && errno != EEXIST) {
        const int error = errno;
        problema = QStringLiteral("la carpeta %1 no se puede crear (%2)").arg(lugares.propia, textoError(error));
        return {};
    }
    if (!soloDelUsuario(propia)) {
        problema = QStringLiteral("la carpeta %1 no es solo de este usuario").arg(lugares.propia);
        return {};
    }
    return propia;
}

std::optional<sockaddr_un> direccion(const QByteArray& ruta)
{
    sockaddr_un d{};
    d.sun_family = AF_UNIX;
    if (ruta.isEmpty() || ruta.size() >= qsizetype(sizeof d.sun_path))
        return std::nullopt;
    std::memcpy(d.sun_path, ruta.constData(), size_t(ruta.size()));
    return d;
}

// The socket's address; none, with `problema` set, when there is no folder of this user's for it.
std::optional<sockaddr_un> direccionInstancia(QString& problema)
{
    const QByteArray ruta = QFile::encodeName(fncRutaInstancia(&problema));
    if (!problema.isEmpty())
        return std::nullopt;
    const std::optional<sockaddr_un> d = direccion(ruta);
    if (!d)
        problema = QStringLiteral("la ruta %1 es demasiado larga").arg(QFile::decodeName(ruta));
    return d;
}

// Whether the program at the other end of the call runs as this user (as the system saw it when
// it connected or listened).
bool delMismoUsuario(int fd)
{
    ucred credencial{};
    socklen_t largo = sizeof credencial;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credencial, &largo) == 0 &&
           credencial.uid == ::getuid();
}

void atiende(int fd)
{
    int c;
    while ((c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0 || errno == EINTR) {
        if (c < 0)
            continue;
        if (delMismoUsuario(c))
            (new Llamada(c))->setParent(QCoreApplication::instance());
        else
            ::close(c); // another user's program is neither answered nor obeyed
    }
}

void escucha()
{
    QString problema;
    const std::optional<sockaddr_un> d = direccionInstancia(problema);
    int fd = -1;
    if (d) {
        // Whoever holds the lock owns the name: a socket a program that ended abruptly left is replaced.
        ::unlink(d->sun_path);
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&*d), sizeof *d) != 0 ||
            ::chmod(d->sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
            const int error = errno;
            problema = QStringLiteral("el socket %1 no se puede crear (%2)")
                           .arg(QFile::decodeName(d->sun_path), textoError(error));
            if (fd >= 0)
                ::close(fd);
        }
    }
    if (!problema.isEmpty()) {
        // Still the only instance (the lock says so); only the waking is lost, which a later start
        // cannot tell the operator.
        std::fprintf(stderr, "quorvalindo: %s: un segundo arranque no podrá traer este programa al frente.\n",
                     qPrintable(problema));
        return;
    }
    auto* aviso = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [fd] { atiende(fd); });
    gServidor = Servidor{fd, QByteArray(d->sun_path), aviso};
}

// Calls the running instance, waiting up to `esperaMs` for it to listen (it may have just taken
// the lock), and hands the call to `usa` before hanging up. False when nobody took it, when no
// program holds the lock any longer, or when what took it is not this user's: that one is not
// waited for and is told nothing.
bool llamaInstancia(int esperaMs, const std::function<void(int, const QDeadlineTimer&)>& usa)
{
    const QDeadlineTimer limite(esperaMs);
    for (;;) {
        // Wherever the running one may have made its socket: the system's runtime folder may have
        // come or gone since it started, and its own folder may not be made yet. Only folders of
        // this user's alone are called.
        const LugaresInstancia lugares = fncLugaresInstancia();
        for (const QString& carpeta : {lugares.sistema, lugares.propia}) {
            if (!soloDelUsuario(QFile::encodeName(carpeta)))
                continue;
            const std::optional<sockaddr_un> d = direccion(QFile::encodeName(carpeta + u'/' + fncNombreInstancia()));
            if (!d)
                continue;
            // Not blocking: a running program too busy to take its calls is not answering.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (fd < 0)
                return false;
            if (sinInterrupcion(
                    [&] { return ::connect(fd, reinterpret_cast<const sockaddr*>(&*d), sizeof *d); }) == 0) {
                const bool propio = delMismoUsuario(fd);
                if (propio)
                    usa(fd, limite);
                ::close(fd);
                return propio;
            }
            ::close(fd);
        }
        if (!CandadoArchivo::retenido(fncArchivoInstancia()) || limite.hasExpired())
            return false;
        QThread::msleep(100);
    }
}

// Asks the running instance on the call `fd` for its main window; 0 when it does not answer in time.
quint64 pideVentana(int fd, const QDeadlineTimer& limite)
{
    if (sinInterrupcion([&] { return int(::send(fd, "ventana\n", 8, MSG_NOSIGNAL)); }) != 8)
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
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    struct flock b = bloqueoEntero();
    const int r = sinInterrupcion([&] { return ::fcntl(m_fd, F_OFD_SETLK, &b); });
    m_tomado = r == 0;
    m_ocupado = r < 0 && (errno == EAGAIN || errno == EACCES);
    if (!m_tomado && !m_ocupado)
        m_error = errno;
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

QString CandadoArchivo::problema() const
{
    return m_tomado || m_ocupado ? QString() : textoError(m_error);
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
    // The same folder gives the same name through any link to it, whatever USER says.
    const QString escrita = QDir(ini::settingsFolder()).absolutePath();
    QString carpeta = QFileInfo(escrita).canonicalFilePath();
    if (carpeta.isEmpty())
        carpeta = QDir::cleanPath(escrita);
    const QByteArray clave = carpeta.toUtf8() + '\n' + QByteArray::number(::getuid());
    return QStringLiteral("quorvalindo-") +
           QString::fromLatin1(QCryptographicHash::hash(clave, QCryptographicHash::Sha256).toHex().left(24));
}

LugaresInstancia fncLugaresInstancia()
{
    if (gLugares)
        return *gLugares;
    const QString usuario = QString::number(::getuid());
    return {QStringLiteral("/run/user/") + usuario, QStringLiteral("/tmp/quorvalindo-") + usuario};
}

void setLugaresInstancia(std::optional<LugaresInstancia> lugares)
{
    gLugares = std::move(lugares);
}

QString fncRutaInstancia(QString* problema)
{
    QString motivo;
    const QByteArray carpeta = carpetaSockets(motivo);
    if (problema)
        *problema = motivo;
    return carpeta.isEmpty() ? QString() : QFile::decodeName(carpeta) + u'/' + fncNombreInstancia();
}

Instancia fncTomaInstancia(bool escuchaAlVolver, QString* problema)
{
    const QString archivo = fncArchivoInstancia();
    if (gCandado && gCandado->archivo() == archivo)
        return Instancia::Unica;
    prdLiberaInstancia();

    auto candado = std::make_unique<CandadoArchivo>(archivo);
    if (candado->ocupado())
        return Instancia::OtraActiva;
    // A lock that cannot be taken would let two programs run on one folder without a word.
    if (!candado->tomado()) {
        if (problema)
            *problema = QStringLiteral("No se puede tomar el archivo de bloqueo %1:\n%2.")
                            .arg(QDir::toNativeSeparators(archivo), candado->problema());
        return Instancia::SinCandado;
    }
    gCandado = std::move(candado);
    if (!escuchaAlVolver) {
        escucha();
        return Instancia::Unica;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [archivo] {
        if (gCandado && gCandado->archivo() == archivo && !gServidor)
            escucha();
    });
    return Instancia::Unica;
}

bool fncActivaOtraInstancia()
{
    return llamaInstancia(kEsperaActivarMs, [](int fd, const QDeadlineTimer&) {
        // It may have closed the call already: that is fine.
        ::send(fd, "activar\n", 8, MSG_NOSIGNAL);
    });
}

quint64 fncVentanaOtraInstancia()
{
    quint64 id = 0;
    llamaInstancia(kEsperaVentanaMs,
                   [&id](int fd, const QDeadlineTimer& limite) { id = pideVentana(fd, limite); });
    return id;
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
