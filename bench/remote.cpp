// 200 form posts through fncLlamaWS to a local peer, against the same 200 posts (same page,
// headers and body) sent by a bare QNetworkAccessManager loop. Target: fncLlamaWS at most 1.5x
// the bare loop. Prints the ratio after the benchmark table.
#include "support/Bench.h"

#include "platform/ini/PrivateProfile.h"
#include "remote/LlamaWS.h"
#include "startup/Estado.h"
#include "startup/Secretos.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <httplib.h>
#include <thread>

namespace {

constexpr int kPosts = 200;
const QString kCuerpo = QStringLiteral("cuil_prestador=30712345679&nro_afil=20123456%2F00");

// The maker's page played by a cpp-httplib server on 127.0.0.1 at a port the system picks.
class Peer {
public:
    Peer()
    {
        server_.Post("/modulos/ws/afil_iapos.php", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"afiliado":"PEREZ JUAN CARLOS","plan":"GENERAL","estado":"ACTIVO"})",
                            "text/plain; charset=utf-8");
        });
        puerto_ = server_.bind_to_any_port("127.0.0.1");
        hilo_ = std::thread([this] { server_.listen_after_bind(); });
        server_.wait_until_ready();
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

// The program's settings folder in a temp dir, its [Web] host pointing at the peer.
class Ajustes {
public:
    explicit Ajustes(int puerto)
    {
        qputenv("QUORVALINDO_HOME", dir_.path().toUtf8());
        ini::writeString(q::kArchivoSecretos, q::secreto::kWeb, q::secreto::kHostFabricante,
                         QStringLiteral("127.0.0.1:%1").arg(puerto));
        q::estado().gClaveApi = QStringLiteral("Tk4demo9Qz");
    }

private:
    QTemporaryDir dir_;
};

void llamaWS()
{
    for (int i = 0; i < kPosts; ++i)
        benchmark::DoNotOptimize(q::fncLlamaWS(4, kCuerpo, QStringLiteral("20")));
}

// The baseline: the same request, one after the other, waiting on each reply's finished signal.
void bucleDesnudo(QNetworkAccessManager& nam, const QUrl& url)
{
    const QByteArray cuerpo = kCuerpo.toUtf8();
    for (int i = 0; i < kPosts; ++i) {
        QNetworkRequest pedido(url);
        pedido.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
        pedido.setRawHeader("claveapi", "Tk4demo9Qz");
        pedido.setRawHeader("cod_obsoc", "20");
        QNetworkReply* r = nam.post(pedido, cuerpo);
        QEventLoop bucle;
        QObject::connect(r, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
        if (!r->isFinished())
            bucle.exec();
        benchmark::DoNotOptimize(QString::fromUtf8(r->readAll()));
        r->deleteLater();
    }
}

} // namespace

int main(int argc, char** argv)
{
    bench::Arranque arranque(argc, argv);
    Peer peer;
    Ajustes ajustes(peer.puerto());
    QNetworkAccessManager nam;
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/modulos/ws/afil_iapos.php").arg(peer.puerto()));

    // Warm both connections up, then take the timings in turns, round after round, so that a
    // change in the shared machine's load falls on both alike; the ratio is the median of the
    // rounds' ratios.
    llamaWS();
    bucleDesnudo(nam, url);
    std::vector<double> cliente, base, ratios;
    for (int i = 0; i < 9; ++i) {
        cliente.push_back(bench::ms(llamaWS));
        base.push_back(bench::ms([&] { bucleDesnudo(nam, url); }));
        ratios.push_back(cliente.back() / base.back());
    }
    std::printf("%d form posts: fncLlamaWS %.1f ms; bare QNetworkAccessManager loop %.1f ms\n", kPosts,
                bench::mediana(cliente), bench::mediana(base));
    std::printf("ratio fncLlamaWS / bare loop = %.2f (target <= 1.5)\n", bench::mediana(ratios));
    return 0;
}
