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
#include <QStringList>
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
#include <vector>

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
std::function<void()> gAlFaltarLlamadas;
std::function<void()> gAlEsperar;
// Why no later start can call this program, and whether the operator was told.
QString gSinLlamadas;
bool gSinLlamadasDicho = false;

// The lock file's text while its holder has no socket: a later start then calls nobody.
const QByteArray kNotaSinLlamadas = QByteArrayLiteral("sin llamadas\n");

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

// Why the folder is not a folder (not a link to one) of this user's that others cannot write, or
// with `cerrada`, that others cannot even enter: only he may make names in it, so nobody else can
// stand in for the running program under the name a later start calls. Checked whoever made it: in
// the shared temporary folder another user may have made it first. Empty when it is.
QString problemaCarpeta(const QByteArray& carpeta, bool cerrada)
{
    struct stat datos {};
    const QString nombre = QFile::decodeName(carpeta);
    if (::lstat(carpeta.constData(), &datos) != 0)
        return QStringLiteral("la carpeta %1 no existe").arg(nombre);
    if (S_ISLNK(datos.st_mode))
        return QStringLiteral("%1 es un enlace simbólico").arg(nombre);
    if (!S_ISDIR(datos.st_mode))
        return QStringLiteral("%1 no es una carpeta").arg(nombre);
    if (datos.st_uid != ::getuid())
        return QStringLiteral("la carpeta %1 es de otro usuario").arg(nombre);
    if ((datos.st_mode & (cerrada ? mode_t(S_IRWXG | S_IRWXO) : mode_t(S_IWGRP | S_IWOTH))) != 0)
        return QStringLiteral("la carpeta %1 está abierta a otros usuarios").arg(nombre);
    return {};
}

std::optional<LugaresInstancia> gLugares;

// A place for the socket: the folder, whether it is made when missing, and the folder it is made in
// when that one must be the user's too.
struct Lugar {
    QByteArray carpeta;
    bool seHace = false;
    QByteArray dentroDe;
};

// In the order they are tried: the system's runtime folder of the user, the folder of his own, the
// folder of the settings folder.
std::vector<Lugar> lugaresSocket()
{
    const LugaresInstancia lugares = fncLugaresInstancia();
    const QString ajustes = fncCarpetaInstanciaAjustes();
    return {{QFile::encodeName(lugares.sistema), false, {}},
            {QFile::encodeName(lugares.propia), true, {}},
            {QFile::encodeName(ajustes), true, QFile::encodeName(QFileInfo(ajustes).path())}};
}

// Why the place does not serve; empty when it does.
QString problemaLugar(const Lugar& l)
{
    if (!l.dentroDe.isEmpty())
        if (QString p = problemaCarpeta(l.dentroDe, false); !p.isEmpty())
            return p;
    return problemaCarpeta(l.carpeta, true);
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

// The socket's path in the folder, when it fits a socket's address.
std::optional<sockaddr_un> direccionEn(const QByteArray& carpeta)
{
    return direccion(carpeta + '/' + QFile::encodeName(fncNombreInstancia()));
}

// The socket's address in the first place that serves, made when missing; none, with `problema`
// set to why each failed, when there is none.
std::optional<sockaddr_un> direccionInstancia(QString& problema)
{
    QStringList motivos;
    for (const Lugar& l : lugaresSocket()) {
        // A folder is made only inside one that others cannot write.
        const QString dentro = l.dentroDe.isEmpty() ? QString() : problemaCarpeta(l.dentroDe, false);
        if (!dentro.isEmpty()) {
            motivos << dentro;
            continue;
        }
        if (l.seHace && ::mkdir(l.carpeta.constData(), S_IRWXU) != 0 && errno != EEXIST) {
            const int error = errno;
            motivos << QStringLiteral("la carpeta %1 no se puede crear (%2)")
                           .arg(QFile::decodeName(l.carpeta), textoError(error));
            continue;
        }
        if (const QString p = problemaLugar(l); !p.isEmpty()) {
            // Where the system gives no runtime folder there is nothing to say of it.
            struct stat datos {};
            if (l.seHace || ::lstat(l.carpeta.constData(), &datos) == 0)
                motivos << p;
            continue;
        }
        if (const std::optional<sockaddr_un> d = direccionEn(l.carpeta)) {
            problema.clear();
            return d;
        }
        motivos << QStringLiteral("la ruta %1/%2 es demasiado larga")
                       .arg(QFile::decodeName(l.carpeta), fncNombreInstancia());
    }
    problema = motivos.join(QStringLiteral("; "));
    return std::nullopt;
}

// The program holds the lock and no later start can call it: the lock file says so, so that none
// waits for it; and it is said once, on standard error and as the program chooses.
void sinLlamadas(const QString& problema)
{
    if (gCandado)
        gCandado->anota(kNotaSinLlamadas);
    if (!gSinLlamadas.isEmpty())
        return;
    gSinLlamadas = problema;
    std::fprintf(stderr, "quorvalindo: %s: un segundo arranque no podrá traer este programa al frente.\n",
                 qPrintable(problema));
    if (gAlFaltarLlamadas)
        gAlFaltarLlamadas();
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
        // Still the only instance (the lock says so); only the waking is lost.
        sinLlamadas(problema);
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
        for (const Lugar& l : lugaresSocket()) {
            if (!problemaLugar(l).isEmpty())
                continue;
            const std::optional<sockaddr_un> d = direccionEn(l.carpeta);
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
        // A running program that noted it has no socket is not waited for.
        QByteArray nota;
        if (!CandadoArchivo::retenido(fncArchivoInstancia(), &nota) || nota == kNotaSinLlamadas ||
            limite.hasExpired())
            return false;
        if (gAlEsperar)
            gAlEsperar();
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

namespace {

// Opens the lock file without following a link in its place (another user may have put one there,
// to have a file of his choice made or locked), and only when it is a plain file of this user's
// that others cannot write; -1 otherwise, with `problema` set.
int abreCandado(const QByteArray& ruta, int modo, QString* problema)
{
    const int fd = sinInterrupcion(
        [&] { return ::open(ruta.constData(), modo | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644); });
    struct stat datos {};
    if (fd < 0) {
        const int error = errno;
        if (problema)
            *problema = error == ELOOP && ::lstat(ruta.constData(), &datos) == 0 && S_ISLNK(datos.st_mode)
                            ? QStringLiteral("es un enlace simbólico")
                            : textoError(error);
        return -1;
    }
    QString motivo;
    if (::fstat(fd, &datos) != 0)
        motivo = textoError(errno);
    else if (!S_ISREG(datos.st_mode))
        motivo = QStringLiteral("no es un archivo común");
    else if (datos.st_uid != ::getuid())
        motivo = QStringLiteral("es de otro usuario");
    else if ((datos.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        motivo = QStringLiteral("otros usuarios pueden escribirlo");
    if (motivo.isEmpty())
        return fd;
    ::close(fd);
    if (problema)
        *problema = motivo;
    return -1;
}

} // namespace

CandadoArchivo::CandadoArchivo(const QString& archivo) : m_archivo(archivo)
{
    m_fd = abreCandado(QFile::encodeName(archivo), O_RDWR | O_CREAT, &m_problema);
    if (m_fd < 0)
        return;
    struct flock b = bloqueoEntero();
    const int r = sinInterrupcion([&] { return ::fcntl(m_fd, F_OFD_SETLK, &b); });
    m_tomado = r == 0;
    m_ocupado = r < 0 && (errno == EAGAIN || errno == EACCES);
    if (!m_tomado && !m_ocupado)
        m_problema = textoError(errno);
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
    return m_tomado || m_ocupado ? QString() : m_problema;
}

bool CandadoArchivo::anota(const QByteArray& nota)
{
    return m_fd >= 0 && ::ftruncate(m_fd, 0) == 0 &&
           (nota.isEmpty() || ::pwrite(m_fd, nota.constData(), size_t(nota.size()), 0) == nota.size());
}

bool CandadoArchivo::retenido(const QString& archivo, QByteArray* nota)
{
    const int fd = abreCandado(QFile::encodeName(archivo), O_RDONLY, nullptr);
    if (fd < 0)
        return false;
    struct flock b = bloqueoEntero();
    const bool visto = ::fcntl(fd, F_OFD_GETLK, &b) == 0 && b.l_type != F_UNLCK;
    if (visto && nota) {
        char texto[64];
        const ssize_t n = ::pread(fd, texto, sizeof texto, 0);
        *nota = n > 0 ? QByteArray(texto, n) : QByteArray();
    }
    ::close(fd);
    return visto;
}

QString fncArchivoInstancia()
{
    return QDir(ini::settingsFolder()).filePath(QStringLiteral("quorvalindo.lock"));
}

namespace {

// The settings folder however it is reached (through a link to it, say).
QString carpetaAjustes()
{
    const QString escrita = QDir(ini::settingsFolder()).absolutePath();
    const QString carpeta = QFileInfo(escrita).canonicalFilePath();
    return carpeta.isEmpty() ? QDir::cleanPath(escrita) : carpeta;
}

} // namespace

QString fncNombreInstancia()
{
    // The same folder gives the same name through any link to it, whatever USER says.
    const QByteArray clave = carpetaAjustes().toUtf8() + '\n' + QByteArray::number(::getuid());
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

QString fncCarpetaInstanciaAjustes()
{
    return carpetaAjustes() + QStringLiteral("/instancia");
}

QString fncRutaInstancia(QString* problema)
{
    QString motivo;
    const std::optional<sockaddr_un> d = direccionInstancia(motivo);
    if (problema)
        *problema = motivo;
    return d ? QFile::decodeName(d->sun_path) : QString();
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
    // What a program killed on this folder noted is not this one's; and when there is no place for
    // the socket, a later start learns it from now on, not once this program would have listened.
    gCandado->anota({});
    if (QString sinLugar; fncRutaInstancia(&sinLugar).isEmpty()) {
        sinLlamadas(sinLugar);
        return Instancia::Unica;
    }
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

QString fncAvisoSinLlamadas()
{
    if (gSinLlamadasDicho)
        return {};
    gSinLlamadasDicho = !gSinLlamadas.isEmpty();
    return gSinLlamadas;
}

void setAlFaltarLlamadas(std::function<void()> alFaltar)
{
    gAlFaltarLlamadas = std::move(alFaltar);
}

void setAlEsperarInstancia(std::function<void()> alEsperar)
{
    gAlEsperar = std::move(alEsperar);
}

void prdLiberaInstancia()
{
    gSinLlamadas.clear();
    gSinLlamadasDicho = false;
    if (gCandado)
        gCandado->anota({});
    if (gServidor) {
        delete gServidor->aviso.data();
        ::close(gServidor->fd);
        ::unlink(gServidor->ruta.constData());
        gServidor.reset();
    }
    gCandado.reset();
}

} // namespace q
