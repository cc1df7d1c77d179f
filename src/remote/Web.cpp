#include "remote/Web.h"

#include "platform/desktop/Desktop.h"
#include "platform/ini/PrivateProfile.h"
#include "startup/Secretos.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <optional>

namespace q::web {

namespace {

QString leeWeb(const QString& clave)
{
    return ini::readString(kArchivoSecretos, secreto::kWeb, clave, QString(), 4096).trimmed();
}

// One manager for the program, so the connection to a peer is reused between calls; it goes with
// the application object.
QNetworkAccessManager& gestor()
{
    static QPointer<QNetworkAccessManager> nam;
    if (!nam)
        nam = new QNetworkAccessManager(QCoreApplication::instance());
    return *nam;
}

// While a blocking call waits: the windows repaint and timers run, but what the operator types or
// clicks is dropped (not queued to run after the answer, which would send a request twice), and
// no window closes under the handler that is waiting.
class SinEntrada : public QObject {
public:
    SinEntrada() { QCoreApplication::instance()->installEventFilter(this); }
    ~SinEntrada() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }
};

bool esFallaDeRed(QNetworkReply::NetworkError e)
{
    // Qt reports a status of 400 as ProtocolInvalidOperationError: that one is an answer.
    return (e > QNetworkReply::NoError && e < QNetworkReply::ContentAccessDenied) ||
           e == QNetworkReply::ProtocolFailure || e == QNetworkReply::ProtocolUnknownError;
}

QString nombreServidor(const QUrl& url)
{
    return url.port() < 0 ? url.host() : url.host() + u':' + QString::number(url.port());
}

} // namespace

QString Respuesta::texto() const
{
    const qsizetype i = tipo.toLower().indexOf("charset=");
    if (i >= 0) {
        QByteArray nombre = tipo.mid(i + 8);
        if (const qsizetype fin = nombre.indexOf(';'); fin >= 0)
            nombre.truncate(fin);
        nombre = nombre.trimmed();
        if (nombre.startsWith('"') && nombre.endsWith('"') && nombre.size() >= 2)
            nombre = nombre.mid(1, nombre.size() - 2);
        QStringDecoder decodificador(nombre.constData());
        if (decodificador.isValid())
            return decodificador.decode(cuerpo);
    }
    return QString::fromUtf8(cuerpo);
}

QString Respuesta::motivo() const
{
    if (!respondio())
        return error;
    if (estado != 200)
        return QStringLiteral("el servidor respondió con el estado %1").arg(estado);
    return {};
}

Configuracion configuracion()
{
    Configuracion c;
    c.hostFabricante = leeWeb(secreto::kHostFabricante);
    c.hostSOAP = leeWeb(secreto::kHostSOAP);
    bool ok = false;
    if (const int s = leeWeb(secreto::kTiempoEsperaWeb).toInt(&ok); ok && s > 0)
        c.tiempoEsperaMs = s * 1000;
    if (const int mb = leeWeb(secreto::kLimiteRespuestaMB).toInt(&ok); ok && mb > 0)
        c.limiteBytes = qint64(mb) * 1024 * 1024;
    return c;
}

QUrl direccion(const QString& host, const QString& camino)
{
    const QString h = host.trimmed();
    QUrl base(QStringLiteral("http://") + h, QUrl::StrictMode);
    if (h.isEmpty() || !base.isValid() || base.host().isEmpty() || !base.userInfo().isEmpty() ||
        !base.path().isEmpty() || base.hasQuery() || base.hasFragment())
        return {};
    const qsizetype q = camino.indexOf(u'?');
    base.setPath(q < 0 ? camino : camino.left(q));
    if (q >= 0)
        base.setQuery(camino.mid(q + 1), QUrl::TolerantMode);
    return base;
}

Respuesta post(const QUrl& url, const Encabezados& encabezados, const QByteArray& cuerpo, Espera espera,
               const Configuracion& config)
{
    Respuesta r;
    if (!url.isValid() || url.host().isEmpty()) {
        r.falla = Falla::Direccion;
        r.error = QStringLiteral("la dirección del servidor no es válida (revise secretos.ini, sección [Web])");
        return r;
    }
    QNetworkRequest pedido(url);
    for (const auto& [nombre, valor] : encabezados)
        pedido.setRawHeader(nombre, valor);
    // A redirection is an answer other than 200: following it would hand the API key to another host.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    std::optional<SinEntrada> sinEntrada;
    std::optional<desktop::WaitCursor> reloj;
    if (espera == Espera::Bloquea) {
        sinEntrada.emplace();
        reloj.emplace();
    }

    QNetworkReply* reply = gestor().post(pedido, cuerpo);
    bool vencido = false;
    bool excedido = false;
    QEventLoop bucle;
    QTimer limiteTiempo;
    limiteTiempo.setSingleShot(true);
    QObject::connect(&limiteTiempo, &QTimer::timeout, reply, [&] {
        vencido = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 recibido, qint64 total) {
        if (recibido > config.limiteBytes || total > config.limiteBytes) {
            excedido = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    limiteTiempo.start(config.tiempoEsperaMs);
    if (!reply->isFinished())
        bucle.exec();
    limiteTiempo.stop();

    const QString servidor = nombreServidor(url);
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant estado = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (vencido) {
        r.falla = Falla::TiempoAgotado;
        r.error = QStringLiteral("el servidor %1 no respondió en %2 segundos")
                      .arg(servidor)
                      .arg((config.tiempoEsperaMs + 999) / 1000);
    } else if (excedido || reply->bytesAvailable() > config.limiteBytes) {
        r.falla = Falla::Excedida;
        r.error = QStringLiteral("la respuesta del servidor %1 supera el límite de %2 MB")
                      .arg(servidor)
                      .arg(double(config.limiteBytes) / (1024.0 * 1024.0));
    } else if (!estado.isValid() || esFallaDeRed(error)) {
        const bool sinConexion = error == QNetworkReply::ConnectionRefusedError ||
                                 error == QNetworkReply::HostNotFoundError || !estado.isValid();
        r.falla = sinConexion ? Falla::Conexion : Falla::Transporte;
        r.error = sinConexion
                      ? QStringLiteral("no se pudo conectar con el servidor %1 (%2)").arg(servidor, reply->errorString())
                      : QStringLiteral("se interrumpió la comunicación con el servidor %1 (%2)")
                            .arg(servidor, reply->errorString());
    } else {
        r.estado = estado.toInt();
        r.cuerpo = reply->readAll();
        r.tipo = reply->rawHeader("Content-Type");
        // A connection closed before the announced length arrived is not always reported as an
        // error: an answer cut short must not pass for a whole one. (A compressed answer is
        // announced by its compressed length, so it is left to the decompressor.)
        const QVariant largo = reply->header(QNetworkRequest::ContentLengthHeader);
        const QByteArray codificacion = reply->rawHeader("Content-Encoding").trimmed().toLower();
        if (largo.isValid() && (codificacion.isEmpty() || codificacion == "identity") &&
            largo.toLongLong() != r.cuerpo.size()) {
            const qint64 llegados = r.cuerpo.size();
            r = Respuesta{};
            r.falla = Falla::Transporte;
            r.error = QStringLiteral("se interrumpió la comunicación con el servidor %1 (llegaron %2 de %3 bytes)")
                          .arg(servidor)
                          .arg(llegados)
                          .arg(largo.toLongLong());
        }
    }
    reply->disconnect();
    reply->deleteLater();
    return r;
}

QString formulario(const std::vector<std::pair<QString, QString>>& campos)
{
    QString cuerpo;
    for (const auto& [nombre, valor] : campos) {
        if (!cuerpo.isEmpty())
            cuerpo += u'&';
        cuerpo += QString::fromLatin1(QUrl::toPercentEncoding(nombre)) + u'=' +
                  QString::fromLatin1(QUrl::toPercentEncoding(valor));
    }
    return cuerpo;
}

} // namespace q::web
