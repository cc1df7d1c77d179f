// 200 form posts through the web client (web::post, as the maker's form-post services call it) to a
// local peer, against the same 200 posts (same page, headers and body) sent by a bare libcurl easy
// handle in a plain loop. Both take a fresh connection for every post, as the client does so that
// no request is ever resent: the ratio is what the client adds to its own library.
// Target: R <= 1.2.
#include "support/Bench.h"

#include "remote/Servicios.h"
#include "remote/Web.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <curl/curl.h>
#include <functional>
#include <httplib.h>
#include <thread>

namespace {

constexpr int kPosts = 200;
const QString kPagina = QStringLiteral("/modulos/ws/afil_iapos.php");
const QByteArray kCuerpo = "cuil_prestador=30712345679&nro_afil=20123456%2F00";

// The maker's page played by a cpp-httplib server on 127.0.0.1 at a port the system picks.
class Peer {
public:
    Peer()
    {
        server_.Post(kPagina.toStdString(), [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"afiliado":"PEREZ JUAN CARLOS","plan":"GENERAL","estado":"ACTIVO"})",
                            "text/plain; charset=utf-8");
        });
        puerto_ = server_.bind_to_any_port("127.0.0.1");
        hilo_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Peer()
    {
        server_.stop();
        hilo_.join();
    }
    int puerto() const { return puerto_; }

private:
    httplib::Server server_;
    int puerto_ = 0;
    std::thread hilo_;
};

// The client, as the form-post services call it.
struct Cliente {
    q::web::Configuracion config;
    QUrl url;
    q::web::Encabezados encabezados =
        q::web::encabezadosFormulario(QStringLiteral("Tk4demo9Qz"), QStringLiteral("20"));
    int fallas = 0;

    explicit Cliente(int puerto)
    {
        config.hostFabricante = QStringLiteral("127.0.0.1:%1").arg(puerto);
        url = q::web::direccion(config.hostFabricante, kPagina);
    }
    void posts()
    {
        for (int i = 0; i < kPosts; ++i) {
            const q::web::Respuesta r = q::web::post(url, encabezados, kCuerpo, config);
            fallas += r.ok() ? 0 : 1;
            benchmark::DoNotOptimize(r.texto());
        }
    }
};

// The baseline: one easy handle set up once, each post performed on the calling thread.
class Desnudo {
public:
    explicit Desnudo(const QUrl& url, const q::web::Encabezados& encabezados) : url_(url.toEncoded())
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        for (const auto& [nombre, valor] : encabezados)
            lista_ = curl_slist_append(lista_, (nombre + ": " + valor).constData());
        lista_ = curl_slist_append(lista_, "Expect:");
        curl_ = curl_easy_init();
        curl_easy_setopt(curl_, CURLOPT_URL, url_.constData());
        curl_easy_setopt(curl_, CURLOPT_PROXY, "");
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(curl_, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(curl_, CURLOPT_POST, 1L);
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, kCuerpo.constData());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(kCuerpo.size()));
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, lista_);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Desnudo::recibe);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &recibido_);
        multi_ = curl_multi_init();
    }
    ~Desnudo()
    {
        curl_multi_cleanup(multi_);
        curl_easy_cleanup(curl_);
        curl_slist_free_all(lista_);
    }
    Desnudo(const Desnudo&) = delete;
    Desnudo& operator=(const Desnudo&) = delete;

    void posts()
    {
        for (int i = 0; i < kPosts; ++i) {
            recibido_.clear();
            cuenta(curl_easy_perform(curl_));
        }
    }

    // The same posts through one multi handle, made once: each post is added, moved on with
    // perform and poll until it ends, and removed, as the client waits on its transfer.
    void postsMulti()
    {
        for (int i = 0; i < kPosts; ++i) {
            recibido_.clear();
            curl_multi_add_handle(multi_, curl_);
            int corriendo = 1;
            while (curl_multi_perform(multi_, &corriendo) == CURLM_OK && corriendo > 0)
                curl_multi_poll(multi_, nullptr, 0, 15, nullptr);
            CURLcode codigo = CURLE_FAILED_INIT;
            int quedan = 0;
            while (const CURLMsg* m = curl_multi_info_read(multi_, &quedan))
                if (m->msg == CURLMSG_DONE)
                    codigo = m->data.result;
            curl_multi_remove_handle(multi_, curl_);
            cuenta(codigo);
        }
    }
    int fallas = 0;

private:
    void cuenta(CURLcode codigo)
    {
        long estado = 0;
        if (codigo != CURLE_OK || curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &estado) != CURLE_OK ||
            estado != 200)
            ++fallas;
        benchmark::DoNotOptimize(recibido_.data());
    }

    static size_t recibe(char* datos, size_t, size_t n, void* destino)
    {
        static_cast<QByteArray*>(destino)->append(datos, qsizetype(n));
        return n;
    }

    QByteArray url_;
    curl_slist* lista_ = nullptr;
    CURL* curl_ = nullptr;
    CURLM* multi_ = nullptr;
    QByteArray recibido_;
};

} // namespace

int main(int argc, char** argv)
{
    bench::Arranque arranque(argc, argv, false);
    Peer peer;
    Cliente cliente(peer.puerto());
    Desnudo desnudo(cliente.url, cliente.encabezados);

    // Warm them up, then take the timings in turns, round after round, so that a change in the
    // shared machine's load falls on every side alike. One round (200 posts a side) lasts about
    // 100 ms, a moment of the machine: the ratio is the median of many rounds' ratios, and which side
    // goes first changes from round to round, so neither always meets the other's closed sockets.
    // The multi-handle loop runs between the two, a reference for what the multi interface costs.
    cliente.posts();
    desnudo.posts();
    desnudo.postsMulti();
    constexpr int kRondas = 31;
    bench::Rondas r;
    std::vector<double> multi;
    const std::function<void()> lados[] = {
        [&] { r.nuestro.push_back(bench::ms([&] { cliente.posts(); })); },
        [&] { r.base.push_back(bench::ms([&] { desnudo.posts(); })); },
        [&] { multi.push_back(bench::ms([&] { desnudo.postsMulti(); })); },
    };
    for (int i = 0; i < kRondas; ++i) {
        for (int k = 0; k < 3; ++k)
            lados[(i + k) % 3]();
        r.razones.push_back(r.nuestro.back() / r.base.back());
    }
    if (cliente.fallas != 0 || desnudo.fallas != 0) {
        std::printf("posts that failed: web::post %d, bare libcurl %d; no ratio\n", cliente.fallas,
                    desnudo.fallas);
        return 1;
    }
    std::printf("%d form posts a round, a fresh connection each, to a local peer\n", kPosts);
    std::printf("a post: web::post %.3f ms; bare libcurl easy-handle loop %.3f ms; bare multi-handle loop "
                "%.3f ms (a reference, no target)\n",
                r.n() / kPosts, r.b() / kPosts, bench::mediana(multi) / kPosts);
    std::vector<double> orden = r.razones;
    std::sort(orden.begin(), orden.end());
    std::printf("ratios of %d rounds: lowest %.2f, quartiles %.2f and %.2f, highest %.2f\n", kRondas,
                orden.front(), orden[orden.size() / 4], orden[orden.size() * 3 / 4], orden.back());
    bench::explicaR(kRondas);
    bench::figura("web::post / bare libcurl easy-handle loop, 200 posts", r, 1.2);
    return 0;
}
