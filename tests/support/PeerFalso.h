#pragma once
// A fake HTTP peer for the clients of src/remote: a cpp-httplib server on 127.0.0.1 at a port the
// system picks, started by the constructor and stopped by the destructor. It records every request
// as it arrived (method, target, headers in their order and spelling, body bytes) and answers from a
// script per path: a status and a body, a delay (slower than a client's time-out), an answer cut
// short, bytes that are not HTTP, or a connection closed without an answer. Paths without a script
// answer 404.
//
//   testsupport::PeerFalso peer;
//   peer.responde("/modulos/ws/afil_iapos.php", {200, R"({"ok":1})"});
//   testsupport::apuntaServiciosA(peer);         // secretos.ini [Web] of the test's settings folder
//   ... call the client ...
//   EXPECT_EQ(peer.peticiones().at(0).cuerpo, "nro_afil=123");
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct PeticionHttp {
    std::string metodo;
    std::string destino;                                          // as sent: path and query
    std::string camino;                                           // path only
    std::string consulta;                                         // after "?", as sent
    std::vector<std::pair<std::string, std::string>> encabezados; // in order, names as spelt
    std::string cuerpo;

    // The first header of that name (case ignored); empty when missing.
    std::string encabezado(const std::string& nombre) const;
    // The header names in order.
    std::vector<std::string> nombres() const;
};

struct RespuestaGuion {
    int estado = 200;
    std::string cuerpo;
    std::string tipo = "text/plain; charset=utf-8";
    int demoraMs = 0;                // waits this long before answering
    bool truncada = false;           // announces the whole body, sends half of it and closes
    bool cierraSinResponder = false; // closes the connection without a byte of answer
    bool noEsHttp = false;           // sends the body's bytes alone, no status line, and closes
};

class PeerFalso {
public:
    PeerFalso();
    ~PeerFalso();
    PeerFalso(const PeerFalso&) = delete;
    PeerFalso& operator=(const PeerFalso&) = delete;

    int puerto() const;
    // "127.0.0.1:<port>": the value of a host setting that points at this peer.
    QString host() const;

    // Every request to `camino` (path without the query) gets `r` from now on.
    void responde(const std::string& camino, RespuestaGuion r);
    // The next request to `camino` gets `r`; later ones the standing answer again.
    void respondeUnaVez(const std::string& camino, RespuestaGuion r);

    // Held: every request that arrives from now on (or only those `cual` picks) waits for suelta()
    // before its scripted answer (or until the peer goes). For a test that acts while the client waits.
    void retiene(std::function<bool(const PeticionHttp&)> cual = {});
    void suelta();

    std::vector<PeticionHttp> peticiones() const;
    std::size_t cantidad() const;
    void olvida(); // forgets the requests recorded so far

    // A port of 127.0.0.1 where nothing listens.
    static int puertoCerrado();
    // A socket listening on 127.0.0.1 at a free port, written to `puerto`; the caller closes it.
    static int escucha(quint16& puerto);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Points the maker's and the SOAP host of secretos.ini ([Web] in the settings folder QUORVALINDO_HOME
// names) at `host` (a peer's host(), or "127.0.0.1:<closed port>"), with the time-out in seconds and,
// when given, the answer limit in MB. Without a time-out, one that only a peer that never answers
// reaches (a minute, stretched like every cap of the tests): a busy machine can hold a call for
// seconds, and the time-out is the client's, counted from its start.
void apuntaServiciosA(const QString& host, int tiempoEsperaSeg = 0, int limiteMB = 0);
inline void apuntaServiciosA(const PeerFalso& peer, int tiempoEsperaSeg = 0, int limiteMB = 0)
{
    apuntaServiciosA(peer.host(), tiempoEsperaSeg, limiteMB);
}

} // namespace testsupport
