#include "support/PeerFalso.h"

#include "support/Espera.h"

#include "platform/ini/PrivateProfile.h"
#include "startup/Secretos.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

// How long the peer waits for the client's next bytes: a busy machine can hold a client (and the
// request it has begun) for seconds, so a stretched minute, which only a client that stopped reaches.
int esperaSocketMs()
{
    // Static, so the stretched value is worked out once per process.
    static const int ms = tope(60000);
    return ms;
}

bool igualSinCaso(const std::string& a, const std::string& b)
{
    // Lengths are compared first; each byte goes through unsigned char because std::tolower must
    // not receive a negative value for bytes above 127.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The socket as cpp-httplib reads and writes it, keeping every byte read: the raw request gives the
// headers in their order, which the parsed request (a sorted map) no longer has.
class FlujoGrabado : public httplib::Stream {
public:
    explicit FlujoGrabado(int sock) : sock_(sock) {}

    bool is_readable() const override { return espera(POLLIN); }
    bool is_writable() const override { return espera(POLLOUT); }
    // Gives -1 when no data arrives within the wait, which makes cpp-httplib give up on the
    // connection; every byte received is appended to leido, so leido holds the raw request.
    ssize_t read(char* ptr, size_t size) override
    {
        if (!espera(POLLIN))
            return -1;
        const ssize_t n = ::recv(sock_, ptr, size, 0);
        if (n > 0)
            leido.append(ptr, std::size_t(n));
        return n;
    }
    // When descarta is set, reports every byte as written, so cpp-httplib's own answer after a
    // scripted raw one does not fail but reaches nobody.
    ssize_t write(const char* ptr, size_t size) override
    {
        if (descarta)
            return ssize_t(size);
        return escribe(ptr, size);
    }
    // Loops because send may write only part of the buffer; MSG_NOSIGNAL turns a write to a closed
    // connection into an error instead of SIGPIPE.
    ssize_t escribe(const char* ptr, size_t size)
    {
        size_t hecho = 0;
        while (hecho < size) {
            if (!espera(POLLOUT))
                return -1;
            const ssize_t n = ::send(sock_, ptr + hecho, size - hecho, MSG_NOSIGNAL);
            if (n <= 0)
                return -1;
            hecho += size_t(n);
        }
        return ssize_t(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { direccion(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { direccion(false, ip, port); }
    socket_t socket() const override { return sock_; }

    std::string leido;
    bool descarta = false; // what cpp-httplib writes after a scripted raw answer goes nowhere

private:
    // True only when poll reports one of the asked events before esperaSocketMs runs out.
    bool espera(short eventos) const
    {
        pollfd p{sock_, eventos, 0};
        return ::poll(&p, 1, esperaSocketMs()) > 0 && (p.revents & eventos);
    }
    // IPv4 only; when the address cannot be read, ip is empty and port is 0.
    void direccion(bool remota, std::string& ip, int& port) const
    {
        sockaddr_in a{};
        socklen_t largo = sizeof a;
        const int r = remota ? ::getpeername(sock_, reinterpret_cast<sockaddr*>(&a), &largo)
                             : ::getsockname(sock_, reinterpret_cast<sockaddr*>(&a), &largo);
        char texto[INET_ADDRSTRLEN] = {};
        if (r == 0)
            ::inet_ntop(AF_INET, &a.sin_addr, texto, sizeof texto);
        ip = texto;
        port = r == 0 ? ntohs(a.sin_port) : 0;
    }

    int sock_;
};

// Set only while a connection is processed on this thread, and atiende runs on that thread, so
// each handler sees the stream of its own connection.
thread_local FlujoGrabado* flujoActual = nullptr;

// Skips the request line, then splits each line up to the blank line at its first colon and drops
// the spaces and tabs that open the value, so "Host:  a\r\nX:b" gives (Host, a) and (X, b); a line
// without a colon is skipped.
std::vector<std::pair<std::string, std::string>> encabezadosCrudos(const std::string& crudo)
{
    std::vector<std::pair<std::string, std::string>> lista;
    const std::size_t fin = crudo.find("\r\n\r\n");
    std::size_t pos = crudo.find("\r\n");
    while (pos != std::string::npos && pos < fin) {
        const std::size_t sig = crudo.find("\r\n", pos + 2);
        const std::string linea = crudo.substr(pos + 2, sig - pos - 2);
        if (const std::size_t dos = linea.find(':'); dos != std::string::npos) {
            std::size_t v = dos + 1;
            while (v < linea.size() && (linea[v] == ' ' || linea[v] == '\t'))
                ++v;
            lista.emplace_back(linea.substr(0, dos), linea.substr(v));
        }
        pos = sig;
    }
    return lista;
}

class Servidor : public httplib::Server {
    bool process_and_close_socket(socket_t sock) override
    {
        FlujoGrabado flujo(sock);
        flujoActual = &flujo;
        bool cerrada = false;
        // One request per connection; the client opens another for the next one.
        const bool ok = process_request(flujo, true, cerrada, [](httplib::Request& req) {
            // Answers go uncompressed, so the bytes a client receives are the scripted ones; a
            // multipart body is kept as bytes, not taken apart.
            req.headers.erase("Accept-Encoding");
            // rfind with position 0 is a prefix test.
            if (req.get_header_value("Content-Type").rfind("multipart/", 0) == 0)
                req.headers.erase("Content-Type");
        });
        // Cleared before the stream on this frame goes away, so no later code on the thread sees a
        // dangling pointer.
        flujoActual = nullptr;
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
    }
};

} // namespace

// The first header whose name matches regardless of case; an empty string both when absent and
// when its value is empty.
std::string PeticionHttp::encabezado(const std::string& nombre) const
{
    for (const auto& [n, v] : encabezados)
        if (igualSinCaso(n, nombre))
            return v;
    return {};
}

std::vector<std::string> PeticionHttp::nombres() const
{
    std::vector<std::string> n;
    for (const auto& par : encabezados)
        n.push_back(par.first);
    return n;
}

struct PeerFalso::Impl {
    Servidor servidor;
    std::thread hilo;
    int puerto = 0;
    std::atomic<bool> parando{false};
    mutable std::mutex mutex;
    std::vector<PeticionHttp> peticiones;
    // Answered to every request for the path, once the one-shot queue for it is empty.
    std::map<std::string, RespuestaGuion> fijas;
    // Per path, answers used once each, oldest first.
    std::map<std::string, std::deque<RespuestaGuion>> unaVez;
    bool retenido = false;
    std::function<bool(const PeticionHttp&)> retenidas; // empty: every request
    std::condition_variable soltado;

    // After respondeUnaVez("/a", r1) and responde("/a", r2), the first request to /a gets r1 and
    // every later one r2; a path with neither gets 404 with a text naming it.
    RespuestaGuion guion(const std::string& camino)
    {
        std::lock_guard lock(mutex);
        if (auto it = unaVez.find(camino); it != unaVez.end() && !it->second.empty()) {
            RespuestaGuion r = it->second.front();
            it->second.pop_front();
            return r;
        }
        if (auto it = fijas.find(camino); it != fijas.end())
            return it->second;
        return RespuestaGuion{404, "sin guion para " + camino, "text/plain; charset=utf-8"};
    }

    void atiende(const httplib::Request& req, httplib::Response& res)
    {
        PeticionHttp p;
        p.metodo = req.method;
        p.destino = req.target;
        const std::size_t q = req.target.find('?');
        p.camino = req.target.substr(0, q);
        // Only the part before the first '?' chooses the script, so the query never changes the
        // answer.
        p.consulta = q == std::string::npos ? std::string() : req.target.substr(q + 1);
        p.cuerpo = req.body;
        if (flujoActual)
            p.encabezados = encabezadosCrudos(flujoActual->leido);
        {
            std::lock_guard lock(mutex);
            // Recorded before the hold, so a test can see that a request arrived while it is still
            // held.
            peticiones.push_back(p);
        }
        {
            std::unique_lock lock(mutex);
            // Goes on when holding is off, when a filter exists and rejects this request, or when
            // the peer is stopping; with no filter every request waits.
            soltado.wait(lock, [&] { return !retenido || (retenidas && !retenidas(p)) || parando; });
        }
        const RespuestaGuion r = guion(p.camino);
        // Sleeps in 10 ms steps, checking parando, so stopping does not wait out the delay;
        // demoraMs 25 sleeps 3 steps, 30 ms.
        for (int ms = 0; ms < r.demoraMs && !parando; ms += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The raw behaviours need the connection's stream; without it the scripted answer goes out
        // normally.
        if ((r.truncada || r.cierraSinResponder || r.noEsHttp) && flujoActual) {
            if (r.noEsHttp) {
                flujoActual->escribe(r.cuerpo.data(), r.cuerpo.size());
            } else if (r.truncada) {
                // The headers announce the whole body but only half is sent: a 10-byte body gives
                // Content-Length 10 and 5 bytes; the status text is "OK" whatever the code.
                const std::string crudo = "HTTP/1.1 " + std::to_string(r.estado) + " OK\r\nContent-Type: " +
                                          r.tipo + "\r\nContent-Length: " + std::to_string(r.cuerpo.size()) +
                                          "\r\nConnection: close\r\n\r\n" + r.cuerpo.substr(0, r.cuerpo.size() / 2);
                flujoActual->escribe(crudo.data(), crudo.size());
            }
            // Reached for cierraSinResponder too, which writes nothing; the connection is shut so
            // the client sees it end.
            flujoActual->descarta = true;
            ::shutdown(flujoActual->socket(), SHUT_RDWR);
            return;
        }
        res.status = r.estado;
        res.set_content(r.cuerpo, r.tipo.c_str());
    }
};

PeerFalso::PeerFalso() : d(std::make_unique<Impl>())
{
    // One handler for GET and POST on any path; other methods reach no handler here.
    const auto manejador = [this](const httplib::Request& req, httplib::Response& res) { d->atiende(req, res); };
    d->servidor.Get(".*", manejador);
    d->servidor.Post(".*", manejador);
    // Accepts request bodies up to 256 MiB.
    d->servidor.set_payload_max_length(256u * 1024 * 1024);
    // The system picks a free port; 0 or less means binding failed.
    d->puerto = d->servidor.bind_to_any_port("127.0.0.1");
    if (d->puerto <= 0)
        throw std::runtime_error("the fake peer cannot bind a port of 127.0.0.1");
    d->hilo = std::thread([this] { d->servidor.listen_after_bind(); });
    // Waits up to about 500 × 2 ms for the server to report it is running, then returns either
    // way.
    for (int i = 0; i < 500 && !d->servidor.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// parando is set under the mutex before notify_all, so a held handler cannot check it and then
// miss the wake-up; it is released before stop and join so the server's threads can finish.
PeerFalso::~PeerFalso()
{
    {
        std::lock_guard lock(d->mutex);
        d->parando = true;
    }
    d->soltado.notify_all();
    d->servidor.stop();
    if (d->hilo.joinable())
        d->hilo.join();
}

int PeerFalso::puerto() const
{
    return d->puerto;
}

QString PeerFalso::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(d->puerto);
}

void PeerFalso::responde(const std::string& camino, RespuestaGuion r)
{
    std::lock_guard lock(d->mutex);
    // Replaces any fixed answer given before for the path.
    d->fijas[camino] = std::move(r);
}

void PeerFalso::respondeUnaVez(const std::string& camino, RespuestaGuion r)
{
    std::lock_guard lock(d->mutex);
    // Queued behind the path's earlier one-shot answers.
    d->unaVez[camino].push_back(std::move(r));
}

// Replaces any earlier filter; requests already waiting test the new one only once the condition
// variable is notified.
void PeerFalso::retiene(std::function<bool(const PeticionHttp&)> cual)
{
    std::lock_guard lock(d->mutex);
    d->retenido = true;
    d->retenidas = std::move(cual);
}

// Ends holding for every request; the filter stays stored until the next retiene replaces it.
void PeerFalso::suelta()
{
    {
        std::lock_guard lock(d->mutex);
        d->retenido = false;
    }
    d->soltado.notify_all();
}

std::vector<PeticionHttp> PeerFalso::peticiones() const
{
    std::lock_guard lock(d->mutex);
    // A copy, so the caller reads it without the lock.
    return d->peticiones;
}

std::size_t PeerFalso::cantidad() const
{
    std::lock_guard lock(d->mutex);
    return d->peticiones.size();
}

void PeerFalso::olvida()
{
    std::lock_guard lock(d->mutex);
    // Only the record is cleared; scripts and holding stay as they were.
    d->peticiones.clear();
}

int PeerFalso::puertoCerrado()
{
    // Port 0 lets the system pick a free loopback port, read back with getsockname; 0 is returned
    // when binding fails.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t largo = sizeof a;
    int puerto = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo) == 0)
        puerto = ntohs(a.sin_port);
    // Kept bound, never listening, until the process ends: connections to it are refused, and no
    // other test process running at the same time can take the port and answer.
    if (puerto == 0)
        ::close(s);
    return puerto;
}

// Opens a listening loopback socket on a port the system picks, backlog 4, reports the port
// through `puerto` and returns the descriptor; nothing here closes it.
int PeerFalso::escucha(quint16& puerto)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 4);
    socklen_t largo = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &largo);
    puerto = ntohs(a.sin_port);
    return fd;
}

// Points both hosts of the kWeb section at the same peer; a timeout of 0 or less writes the
// stretched minute in seconds, a limit of 0 or less an empty value, and any failed write throws.
void apuntaServiciosA(const QString& host, int tiempoEsperaSeg, int limiteMB)
{
    using namespace q::secreto;
    const auto escribe = [](const QString& clave, const QString& valor) {
        if (!ini::writeString(q::kArchivoSecretos, kWeb, clave, valor))
            throw std::runtime_error("cannot write secretos.ini");
    };
    escribe(kHostFabricante, host);
    escribe(kHostSOAP, host);
    escribe(kTiempoEsperaWeb, QString::number(tiempoEsperaSeg > 0 ? tiempoEsperaSeg : tope(60000) / 1000));
    escribe(kLimiteRespuestaMB, limiteMB > 0 ? QString::number(limiteMB) : QString());
}

} // namespace testsupport
