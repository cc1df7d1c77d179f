#include "remote/Web.h"

#include "remote/Curl.h"

#include "platform/ini/PrivateProfile.h"
#include "startup/EsperaLlamada.h"
#include "startup/Secretos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QXmlStreamReader>
#include <cerrno>
#include <utility>

namespace q::web {

namespace {

QString leeWeb(const QString& clave)
{
    return ini::readString(kArchivoSecretos, secreto::kWeb, clave, QString(), 4096).trimmed();
}

QString nombreServidor(const QUrl& url)
{
    return url.port() < 0 ? url.host() : url.host() + u':' + QString::number(url.port());
}

// The handles of the last call that ended on this thread, kept for the next one: a multi handle
// costs a socket pair and its set-up, an easy handle its allocation, at every call otherwise. A
// call made while another waits (a timer's, under the wait) finds none and makes its own. A kept
// easy handle is reset (every option back to its default) before it is used again; no connection
// outlives its call, so nothing else is carried from one call to the next.
class Reserva {
public:
    ~Reserva()
    {
        if (api_ && multi_)
            api_->multi_cleanup(multi_);
        if (api_ && curl_)
            api_->easy_cleanup(curl_);
    }
    CURL* tomaEasy(const Curl* api)
    {
        if (!curl_)
            return api->easy_init();
        CURL* c = std::exchange(curl_, nullptr);
        api->easy_reset(c);
        return c;
    }
    CURLM* tomaMulti(const Curl* api) { return multi_ ? std::exchange(multi_, nullptr) : api->multi_init(); }
    void devuelve(const Curl* api, CURL* curl, CURLM* multi)
    {
        api_ = api;
        if (curl && !curl_)
            curl_ = std::exchange(curl, nullptr);
        if (multi && !multi_)
            multi_ = std::exchange(multi, nullptr);
        if (multi)
            api->multi_cleanup(multi);
        if (curl)
            api->easy_cleanup(curl);
    }

private:
    const Curl* api_ = nullptr;
    CURL* curl_ = nullptr;
    CURLM* multi_ = nullptr;
};

Reserva& reserva()
{
    thread_local Reserva r;
    return r;
}

// One transfer on one libcurl handle, moved on step by step on the caller's thread (libcurl's multi
// interface) while the program waits: no thread of its own.
//
// No request may reach a peer twice: libcurl tries a request again on a new connection when a
// reused one closes before any answer, so every call takes a connection of its own (nothing is
// reused, hence nothing is retried), and a second attempt to send within one call is refused all
// the same.
class Transferencia {
public:
    Transferencia(const QUrl& url, const Encabezados& encabezados, const QByteArray& cuerpo,
                  const Configuracion& config)
        : url_(url.toEncoded()), cuerpo_(cuerpo), limite_(config.limiteBytes),
          tiempoEsperaMs_(config.tiempoEsperaMs), api_(curl()),
          curl_(api_ ? reserva().tomaEasy(api_) : nullptr)
    {
        if (!curl_)
            return;
        for (const auto& [nombre, valor] : encabezados)
            // "Name:" would make libcurl drop the header; "Name;" sends it empty.
            lista_ = api_->slist_append(lista_,
                                        (valor.isEmpty() ? nombre + ';' : nombre + ": " + valor).constData());
        // Only what the caller asked for: no "Expect: 100-continue" pause before a large body.
        lista_ = api_->slist_append(lista_, "Expect:");
        api_->easy_setopt(curl_, CURLOPT_URL, url_.constData());
        api_->easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
        api_->easy_setopt(curl_, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        api_->easy_setopt(curl_, CURLOPT_PROXY, ""); // straight to the peer, whatever the environment says
        api_->easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        api_->easy_setopt(curl_, CURLOPT_FRESH_CONNECT, 1L);
        api_->easy_setopt(curl_, CURLOPT_FORBID_REUSE, 1L);
        api_->easy_setopt(curl_, CURLOPT_POST, 1L);
        api_->easy_setopt(curl_, CURLOPT_POSTFIELDS, cuerpo_.constData());
        api_->easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(cuerpo_.size()));
        api_->easy_setopt(curl_, CURLOPT_HTTPHEADER, lista_);
        // A redirection is an answer other than 200: following it would hand the API key to another host.
        api_->easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
        api_->easy_setopt(curl_, CURLOPT_TIMEOUT_MS, long(config.tiempoEsperaMs));
        api_->easy_setopt(curl_, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(config.limiteBytes));
        api_->easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Transferencia::recibe);
        api_->easy_setopt(curl_, CURLOPT_WRITEDATA, this);
        api_->easy_setopt(curl_, CURLOPT_PREREQFUNCTION, &Transferencia::antesDeEnviar);
        api_->easy_setopt(curl_, CURLOPT_PREREQDATA, this);
    }
    ~Transferencia()
    {
        if (multi_)
            api_->multi_remove_handle(multi_, curl_);
        if (curl_) {
            reserva().devuelve(api_, curl_, multi_);
            api_->slist_free_all(lista_);
        }
    }
    Transferencia(const Transferencia&) = delete;
    Transferencia& operator=(const Transferencia&) = delete;

    // Moves the transfer on, waiting at most `ms` for its connection; true once it has ended (the
    // answer, a failure or the time-out).
    bool avanza(int ms)
    {
        if (!curl_)
            return true;
        int corriendo = 0;
        if (!multi_) {
            // The first step starts the transfer without waiting.
            multi_ = reserva().tomaMulti(api_);
            if (!multi_ || api_->multi_add_handle(multi_, curl_) != CURLM_OK ||
                api_->multi_perform(multi_, &corriendo) != CURLM_OK)
                return true;
        } else if (api_->multi_poll(multi_, nullptr, 0, ms, nullptr) != CURLM_OK ||
                   api_->multi_perform(multi_, &corriendo) != CURLM_OK) {
            return true;
        }
        if (corriendo > 0)
            return false;
        int quedan = 0;
        while (const CURLMsg* m = api_->multi_info_read(multi_, &quedan))
            if (m->msg == CURLMSG_DONE)
                codigo_ = m->data.result;
        return true;
    }

    Respuesta respuesta(const QString& servidor) const
    {
        Respuesta r;
        if (codigo_ == CURLE_OK) {
            long estado = 0;
            char* tipo = nullptr;
            api_->easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &estado);
            api_->easy_getinfo(curl_, CURLINFO_CONTENT_TYPE, &tipo);
            r.estado = int(estado);
            r.cuerpo = recibido_;
            r.tipo = tipo ? QByteArray(tipo) : QByteArray();
            return r;
        }
        // The usual reasons in the operator's words: libcurl's own texts are English.
        const auto interrumpida = [&](const QString& por) {
            r.falla = Falla::Transporte;
            r.error =
                QStringLiteral("se interrumpió la comunicación con el servidor %1 (%2)").arg(servidor, por);
        };
        if (!api_) {
            interrumpida(QStringLiteral("no se pudo cargar la biblioteca libcurl"));
            return r;
        }
        switch (codigo_) {
        case CURLE_OPERATION_TIMEDOUT:
            r.falla = Falla::TiempoAgotado;
            r.error = QStringLiteral("el servidor %1 no respondió en %2 segundos")
                          .arg(servidor)
                          .arg((tiempoEsperaMs_ + 999) / 1000);
            break;
        case CURLE_FILESIZE_EXCEEDED:
            r.falla = Falla::Excedida;
            break;
        case CURLE_WRITE_ERROR:
            if (excedido_)
                r.falla = Falla::Excedida;
            else
                interrumpida(QStringLiteral("no se pudo recibir la respuesta"));
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
            r.falla = Falla::Conexion;
            r.error =
                QStringLiteral("no se pudo conectar con el servidor %1 (no se encontró ese nombre en la red)")
                    .arg(servidor);
            break;
        case CURLE_COULDNT_CONNECT: {
            long sistema = 0;
            api_->easy_getinfo(curl_, CURLINFO_OS_ERRNO, &sistema);
            r.falla = Falla::Conexion;
            r.error = QStringLiteral("no se pudo conectar con el servidor %1 (%2)")
                          .arg(servidor, sistema == ECONNREFUSED ? QStringLiteral("rechazó la conexión")
                                         : sistema == EHOSTUNREACH || sistema == ENETUNREACH
                                             ? QStringLiteral("no hay camino en la red hasta él")
                                             : QStringLiteral("no atendió el intento de conexión"));
            break;
        }
        case CURLE_GOT_NOTHING:
            interrumpida(QStringLiteral("cerró la conexión sin responder; el pedido no se volvió a enviar"));
            break;
        case CURLE_PARTIAL_FILE: {
            curl_off_t largo = -1;
            api_->easy_getinfo(curl_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &largo);
            interrumpida(QStringLiteral("llegaron %1 de %2 bytes").arg(recibido_.size()).arg(qint64(largo)));
            break;
        }
        case CURLE_SEND_ERROR:
            interrumpida(QStringLiteral("cerró la conexión mientras se enviaba el pedido"));
            break;
        case CURLE_RECV_ERROR:
            interrumpida(QStringLiteral("cerró la conexión mientras llegaba la respuesta"));
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            interrumpida(QStringLiteral("el pedido no se volvió a enviar"));
            break;
        // Bytes without a status line are HTTP/0.9 to libcurl, which refuses it as a protocol it
        // does not take (the address is always http): the peer did not answer in HTTP.
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_WEIRD_SERVER_REPLY:
            interrumpida(QStringLiteral("su respuesta no es HTTP"));
            break;
        default:
            // The rest in libcurl's own words, which name every code.
            interrumpida(QString::fromUtf8(api_->easy_strerror(codigo_)));
            break;
        }
        if (r.falla == Falla::Excedida)
            r.error = QStringLiteral("la respuesta del servidor %1 supera el límite de %2 MB")
                          .arg(servidor)
                          .arg(double(limite_) / (1024.0 * 1024.0));
        return r;
    }

private:
    static size_t recibe(char* datos, size_t, size_t n, void* yo)
    {
        auto* t = static_cast<Transferencia*>(yo);
        if (t->recibido_.size() + qint64(n) > t->limite_) {
            t->excedido_ = true;
            return 0; // ends the transfer
        }
        t->recibido_.append(datos, qsizetype(n));
        return n;
    }

    static int antesDeEnviar(void* yo, char*, char*, int, int)
    {
        auto* t = static_cast<Transferencia*>(yo);
        return ++t->envios_ == 1 ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
    }

    QByteArray url_;
    QByteArray cuerpo_;
    qint64 limite_;
    int tiempoEsperaMs_;
    const Curl* api_;
    CURL* curl_;
    CURLM* multi_ = nullptr;
    curl_slist* lista_ = nullptr;
    CURLcode codigo_ = CURLE_FAILED_INIT;
    QByteArray recibido_;
    bool excedido_ = false;
    int envios_ = 0;
};

// The body as text: the charset `tipo` names, UTF-8 otherwise.
QString textoDe(const QByteArray& cuerpo, const QByteArray& tipo)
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

} // namespace

QString razonCorta(const QString& razon)
{
    constexpr qsizetype kLargoRazon = 300;
    const QString r = razon.simplified();
    return r.size() > kLargoRazon ? r.left(kLargoRazon) + QStringLiteral("...") : r;
}

QString Respuesta::texto() const
{
    return textoDe(cuerpo, tipo);
}

namespace {

// What an HTTP status means, in the operator's words.
QString significadoEstado(int estado)
{
    switch (estado) {
    case 204: return QStringLiteral("sin contenido");
    case 400: return QStringLiteral("pedido incorrecto");
    case 401: return QStringLiteral("sin autorización: revise la clave de acceso");
    case 403: return QStringLiteral("acceso prohibido");
    case 404: return QStringLiteral("la página pedida no existe");
    case 405: return QStringLiteral("el servidor no acepta ese pedido");
    case 408: return QStringLiteral("el servidor se cansó de esperar el pedido");
    case 413: return QStringLiteral("pedido demasiado grande");
    case 429: return QStringLiteral("demasiados pedidos seguidos");
    case 500: return QStringLiteral("error interno del servidor");
    case 501: return QStringLiteral("el servidor no atiende ese pedido");
    case 502: return QStringLiteral("el servidor intermedio recibió una respuesta inválida");
    case 503: return QStringLiteral("servicio no disponible");
    case 504: return QStringLiteral("el servidor intermedio no obtuvo respuesta a tiempo");
    default: break;
    }
    if (estado >= 300 && estado < 400)
        return QStringLiteral("redirección a otra dirección, que no se sigue");
    if (estado >= 400 && estado < 500)
        return QStringLiteral("el servidor rechazó el pedido");
    if (estado >= 500 && estado < 600)
        return QStringLiteral("falla del servidor");
    return QStringLiteral("respuesta que no es la esperada");
}

} // namespace

std::optional<QString> razonFault(const QByteArray& cuerpo)
{
    if (!cuerpo.contains("Fault"))
        return std::nullopt;
    // SOAP 1.1: Fault/faultstring and Fault/faultcode; SOAP 1.2: Fault/Reason/Text and
    // Fault/Code/Value. Whatever follows the fault is not read.
    QXmlStreamReader lector(cuerpo);
    bool fault = false;
    QStringList dentro; // the elements open inside the fault
    QString razon, codigo;
    while (!lector.atEnd()) {
        switch (lector.readNext()) {
        // Nothing declared is ever read: a body with a DTD is no fault.
        case QXmlStreamReader::DTD:
            return std::nullopt;
        case QXmlStreamReader::StartElement: {
            const QString nombre = lector.name().toString();
            if (!fault) {
                fault = nombre == u"Fault";
                break;
            }
            const QString padre = dentro.size() == 1 ? dentro.front() : QString();
            const bool esRazon = (dentro.isEmpty() && nombre == u"faultstring") || (padre == u"Reason" && nombre == u"Text");
            const bool esCodigo = (dentro.isEmpty() && nombre == u"faultcode") || (padre == u"Code" && nombre == u"Value");
            if (!esRazon && !esCodigo) {
                dentro << nombre;
                break;
            }
            QString& destino = esRazon ? razon : codigo;
            const QString texto = lector.readElementText(QXmlStreamReader::IncludeChildElements);
            if (destino.trimmed().isEmpty())
                destino = texto;
            break;
        }
        case QXmlStreamReader::EndElement:
            if (fault && dentro.isEmpty())
                return razonCorta(razon.trimmed().isEmpty() ? codigo : razon);
            if (fault)
                dentro.removeLast();
            break;
        default:
            break;
        }
    }
    if (!fault)
        return std::nullopt;
    return razonCorta(razon.trimmed().isEmpty() ? codigo : razon);
}

namespace {

// A text that opens as an error report: "Error: ...", "ERROR al grabar", PHP's "Fatal error: ...",
// "Exception ...", "No se pudo ...".
bool abreComoError(const QString& texto)
{
    static const QRegularExpression informe(
        QStringLiteral(
            "^\\W*(php\\s+)?((fatal|parse|catchable\\s+fatal|recoverable\\s+fatal)\\s+)?"
            "(error|errores|exception|excepci[oó]n|uncaught|falla|fallo|fall[oó]|failed|failure)\\b|"
            "^\\W*no\\s+se\\s+(pudo|pudieron|puede|pueden)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return informe.match(texto).hasMatch();
}

// A page's title or heading that names an HTTP error status ("500 Internal Server Error", "HTTP
// Status 404", "Error 503") or an error ("Not Found", "Forbidden", "Error de base de datos").
bool nombraError(QString titulo)
{
    // "Carga sin errores", "No errors", "0 errores", "without error" say the opposite.
    static const QRegularExpression negada(
        QStringLiteral("\\b(sin|no|ning[uú]n|0|without|zero)\\s+(errors?|errores|fallas?|fallos?)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    titulo.remove(negada);
    static const QRegularExpression error(
        QStringLiteral(
            "^\\W*[45]\\d\\d\\b|\\b(http|error|status|estado|c[oó]digo|code)\\W{0,3}[45]\\d\\d\\b|"
            "\\b(error|errores|exception|excepci[oó]n|fatal|not\\s+found|forbidden|unauthori[sz]ed|"
            "bad\\s+request|bad\\s+gateway|unavailable|time-?out|no\\s+encontrad[oa]|prohibido|"
            "no\\s+autorizado|no\\s+disponible|falla|fallo|fall[oó]|no\\s+se\\s+pudo)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return error.match(titulo).hasMatch();
}

// The text of markup: tags dropped, the usual entities read, blanks simplified.
QString sinMarcas(QString html)
{
    static const QRegularExpression marcas(QStringLiteral("<[^>]*>"));
    static const QRegularExpression antesDeSigno(QStringLiteral("\\s+([:;,.])"));
    static const QRegularExpression numerica(QStringLiteral("&#(x?)([0-9a-fA-F]+);"));
    html.replace(marcas, QStringLiteral(" ")).replace(antesDeSigno, QStringLiteral("\\1"));
    QString texto;
    qsizetype desde = 0;
    for (auto it = numerica.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        texto += QStringView(html).mid(desde, m.capturedStart() - desde);
        bool ok = false;
        const uint codigo = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
        const char32_t c = ok && codigo > 0 && codigo < 0x110000 ? char32_t(codigo) : U'\uFFFD';
        texto += QString::fromUcs4(&c, 1);
        desde = m.capturedEnd();
    }
    texto += QStringView(html).mid(desde);
    // The named ones error pages use, and the Spanish letters; "&amp;" last, so that it yields no other.
    static const std::pair<const char*, const char*> kNombradas[] = {
        {"&nbsp;", " "},   {"&lt;", "<"},     {"&gt;", ">"},     {"&quot;", "\""},  {"&apos;", "'"},
        {"&ndash;", "–"},  {"&mdash;", "—"},  {"&aacute;", "á"}, {"&eacute;", "é"}, {"&iacute;", "í"},
        {"&oacute;", "ó"}, {"&uacute;", "ú"}, {"&uuml;", "ü"},   {"&ntilde;", "ñ"}, {"&Aacute;", "Á"},
        {"&Eacute;", "É"}, {"&Iacute;", "Í"}, {"&Oacute;", "Ó"}, {"&Uacute;", "Ú"}, {"&Ntilde;", "Ñ"},
        {"&amp;", "&"},
    };
    for (const auto& [entidad, letra] : kNombradas)
        texto.replace(QLatin1String(entidad), QString::fromUtf8(letra));
    return texto.simplified();
}

// The text inside the first element `nombre` of a page; empty when it has none.
QString elemento(const QString& html, const QString& nombre)
{
    const QRegularExpression re(QStringLiteral("<%1(\\s[^>]*)?>(.*?)</%1\\s*>").arg(nombre),
                                QRegularExpression::CaseInsensitiveOption |
                                    QRegularExpression::DotMatchesEverythingOption);
    return sinMarcas(re.match(html).captured(2));
}

Dicho dichoDePagina(const QString& html)
{
    Dicho d{Dicho::Pagina, false, {}};
    const QString titulo = elemento(html, QStringLiteral("title"));
    const QString encabezado = elemento(html, QStringLiteral("h1"));
    if (nombraError(titulo) || nombraError(encabezado)) {
        d.falla = true;
        d.palabras = razonCorta(nombraError(titulo) ? titulo : encabezado);
        return d;
    }
    // An error printed as a page: PHP's "<br /><b>Fatal error</b>: ..." and its kin.
    QString cuerpo = html;
    static const QRegularExpression cabeza(QStringLiteral("<head(\\s[^>]*)?>.*?</head\\s*>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    const QString texto = sinMarcas(cuerpo.remove(cabeza));
    if (abreComoError(texto)) {
        d.falla = true;
        d.palabras = razonCorta(texto);
        return d;
    }
    d.palabras = razonCorta(titulo.isEmpty() ? encabezado : titulo);
    return d;
}

std::optional<QJsonValue> miembroJson(const QJsonObject& o, QLatin1String nombre)
{
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.key().compare(nombre, Qt::CaseInsensitive) == 0)
            return it.value();
    return std::nullopt;
}

// A text that is a flag, not a sentence: a number, yes/no in the forms the system uses, "OK".
bool esBandera(const QString& texto)
{
    const QString t = texto.trimmed().toLower();
    bool numero = false;
    t.toDouble(&numero);
    static const QStringList kPalabras = {
        QString(),           QStringLiteral("true"), QStringLiteral("false"),
        QStringLiteral("s"), QStringLiteral("si"),   QStringLiteral("sí"),
        QStringLiteral("n"), QStringLiteral("no"),   QStringLiteral("ok"),
        QStringLiteral("y"), QStringLiteral("yes")};
    return numero || kPalabras.contains(t);
}

// Whether `success`/`ok` says no: only an explicit false, 0, "false", "0", "no" or "n".
bool diceNo(const QJsonValue& v)
{
    if (v.isBool())
        return !v.toBool();
    if (v.isDouble())
        return v.toDouble() == 0;
    static const QStringList kNo = {QStringLiteral("false"), QStringLiteral("0"), QStringLiteral("no"),
                                    QStringLiteral("n")};
    return v.isString() && kNo.contains(v.toString().trimmed().toLower());
}

// Whether a `status`/`estado`/`resultado` member says the call failed: only one of the failure words
// (any case); "ok", "success", "éxito" and any other text are the page's acceptance or its data.
bool diceFalla(const QJsonValue& v)
{
    static const QStringList kFalla = {QStringLiteral("error"),   QStringLiteral("fail"),
                                       QStringLiteral("failed"),  QStringLiteral("failure"),
                                       QStringLiteral("ko"),      QStringLiteral("false")};
    if (v.isBool())
        return !v.toBool();
    return v.isString() && kFalla.contains(v.toString().trimmed().toLower());
}

// Whether an `error` member names an error: true, a number other than 0, a text other than the "no
// error" flags (S/N flags are used throughout the system); an object by its code when it has one,
// else by having something in it.
bool nombraErrorJson(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double:
        return v.toDouble() != 0;
    case QJsonValue::String: {
        const QString t = v.toString().trimmed().toLower();
        bool numero = false;
        if (const double n = t.toDouble(&numero); numero)
            return n != 0;
        static const QStringList kSinError = {QString(), QStringLiteral("n"), QStringLiteral("no"),
                                              QStringLiteral("ok"), QStringLiteral("false")};
        return !kSinError.contains(t);
    }
    case QJsonValue::Object: {
        const QJsonObject o = v.toObject();
        for (const QLatin1String nombre : {QLatin1String("code"), QLatin1String("codigo")})
            if (const auto c = miembroJson(o, nombre); c && !c->isObject() && !c->isArray())
                return nombraErrorJson(*c);
        return !o.isEmpty();
    }
    case QJsonValue::Array:
        return !v.toArray().isEmpty();
    default:
        return false;
    }
}

// A text that says something, not a flag.
QString frase(const QJsonValue& v)
{
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (const QLatin1String nombre : {QLatin1String("mensaje"), QLatin1String("message")})
            if (const auto m = miembroJson(o, nombre); m && m->isString())
                return m->toString().trimmed();
        return {};
    }
    return v.isString() && !esBandera(v.toString()) ? v.toString().trimmed() : QString();
}

Dicho dichoDeJson(const QJsonDocument& doc, const QString& texto)
{
    Dicho d{Dicho::Json, false, {}};
    if (!doc.isObject())
        return d; // a list is data
    const QJsonObject o = doc.object();
    const std::optional<QJsonValue> error = miembroJson(o, QLatin1String("error"));
    if (error)
        d.falla = nombraErrorJson(*error);
    for (const QLatin1String nombre : {QLatin1String("success"), QLatin1String("ok")})
        if (const auto v = miembroJson(o, nombre); v && diceNo(*v))
            d.falla = true;
    for (const QLatin1String nombre :
         {QLatin1String("status"), QLatin1String("estado"), QLatin1String("resultado")})
        if (const auto v = miembroJson(o, nombre); v && diceFalla(*v))
            d.falla = true;
    QString palabras;
    for (const QLatin1String nombre : {QLatin1String("mensaje"), QLatin1String("message")})
        if (const auto v = miembroJson(o, nombre); v && palabras.isEmpty())
            palabras = frase(*v);
    if (palabras.isEmpty() && error)
        palabras = frase(*error);
    // A failure that gives no sentence is quoted as it came.
    if (palabras.isEmpty() && d.falla)
        palabras = texto;
    d.palabras = razonCorta(palabras);
    return d;
}

// The root element's local name of a well-formed XML document; nothing when it is not one.
std::optional<QString> raizXml(const QByteArray& cuerpo)
{
    QXmlStreamReader lector(cuerpo);
    QString raiz;
    while (!lector.atEnd())
        if (lector.readNext() == QXmlStreamReader::StartElement && raiz.isEmpty())
            raiz = lector.name().toString();
    if (lector.hasError() || raiz.isEmpty())
        return std::nullopt;
    return raiz;
}

// An HTML element: a well-formed fragment such as "<p>Error: ...</p>" is a page, not an XML answer.
bool esElementoHtml(const QString& nombre)
{
    static const QRegularExpression html(
        QStringLiteral("^(html|head|body|title|h[1-6]|p|div|span|pre|b|i|strong|em|br|hr|center|font|table|"
                       "ul|ol|li|a)$"),
        QRegularExpression::CaseInsensitiveOption);
    return html.match(nombre).hasMatch();
}

} // namespace

Dicho leeDicho(const QByteArray& cuerpo, const QByteArray& tipo)
{
    const QString texto = textoDe(cuerpo, tipo).trimmed();
    if (texto.isEmpty())
        return {};
    if (const std::optional<QString> fault = razonFault(cuerpo))
        return {Dicho::Fault, true, *fault};
    if (texto.startsWith(u'{') || texto.startsWith(u'[')) {
        QJsonParseError error{};
        // The decoded text: a Latin-1 body is no JSON as its bytes.
        const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &error);
        if (error.error == QJsonParseError::NoError)
            return dichoDeJson(doc, texto);
    }
    const QByteArray t = tipo.toLower();
    static const QRegularExpression abrePagina(QStringLiteral("^(<!doctype\\s+html\\b|<html\\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const bool textoPlano = t.isEmpty() || t.startsWith("text/plain");
    const std::optional<QString> raiz = texto.startsWith(u'<') ? raizXml(cuerpo) : std::nullopt;
    // A SOAP answer is no page, whatever type it is labelled with.
    if (raiz && raiz->compare(u"Envelope", Qt::CaseInsensitive) == 0)
        return {Dicho::Otro, false, {}};
    // Markup sent as text (PHP's "<br /><b>Fatal error</b>: ...", "<p>Error: ...</p>") is read as a
    // page; an XML document (a SOAP answer sent without its type) is not.
    if (t.startsWith("text/html") || t.startsWith("application/xhtml") ||
        abrePagina.match(texto).hasMatch() ||
        (textoPlano && texto.startsWith(u'<') && (!raiz || esElementoHtml(*raiz))))
        return dichoDePagina(texto);
    if (textoPlano) {
        const QString linea = texto.section(u'\n', 0, 0);
        return {Dicho::Texto, abreComoError(linea), razonCorta(linea)};
    }
    return {Dicho::Otro, false, {}};
}

QString razonDelCuerpo(const QByteArray& cuerpo, const QByteArray& tipo)
{
    return leeDicho(cuerpo, tipo).palabras;
}

QString Respuesta::razonDelCuerpo() const
{
    return web::razonDelCuerpo(cuerpo, tipo);
}

QString Respuesta::motivo() const
{
    if (!respondio())
        return error;
    if (estado == 200)
        return {};
    QString m = QStringLiteral("el servidor respondió con el estado %1 (%2)").arg(estado).arg(significadoEstado(estado));
    if (const QString razon = razonDelCuerpo(); !razon.isEmpty())
        m += QStringLiteral(": ") + razon;
    return m;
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

Respuesta post(const QUrl& url, const Encabezados& encabezados, const QByteArray& cuerpo,
               const Configuracion& config)
{
    Respuesta r;
    if (!url.isValid() || url.host().isEmpty()) {
        r.falla = Falla::Direccion;
        r.error = QStringLiteral("la dirección del servidor no es válida (revise secretos.ini, sección [Web])");
        return r;
    }

    // The whole program waits for the transfer (esperaLlamada): the windows paint between its steps,
    // the operator's input goes nowhere. The time-out and the size bound are libcurl's.
    Transferencia transferencia(url, encabezados, cuerpo, config);
    esperaLlamada([&](int ms) { return transferencia.avanza(ms); });
    return transferencia.respuesta(nombreServidor(url));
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
