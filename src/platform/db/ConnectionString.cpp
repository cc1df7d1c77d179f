/*
 * Splits ADO and ODBC connection strings into key and value items, keeping each value's span so a
 * single value can be replaced in place. translate reads the server, catalog and credentials from
 * them. It chooses an embedded folder when the server entry is "file:" or an absolute path, and
 * otherwise a host with a port or an instance. odbcConnectionString then turns that target into
 * the driver's string. The connect options and the embedded access mode are process-wide values
 * held in function-local statics.
 */
#include "platform/db/ConnectionString.h"

#include "platform/vb/Error.h"

#include <QDir>
#include <QFileInfo>

namespace db {

namespace {

ConnectOptions& optionsStore()
{
    static ConnectOptions options;
    return options;
}

EmbeddedAccess& accessStore()
{
    static EmbeddedAccess access = EmbeddedAccess::Direct;
    return access;
}

// Where a string names its server, first found first.
constexpr std::initializer_list<const char*> kServerKeys = {"Data Source", "Server", "Addr", "Address",
                                                            "Network Address"};

QString settingsFolder()
{
    // The environment variable, when set and not empty, replaces the default folder under the home
    // directory.
    const QString home = qEnvironmentVariable("QUORVALINDO_HOME");
    return home.isEmpty() ? QDir::homePath() + QStringLiteral("/.config/quorvalindo") : home;
}

// One value starting at `i` (after "key="); advances `i` past the value and its ";".
QString readValue(const QString& s, qsizetype& i)
{
    while (i < s.size() && s[i].isSpace())
        ++i;
    QString out;
    // Braced value: "}}" is a literal "}" and the first single "}" ends it. For example, "{a}}b}"
    // reads as "a}b".
    if (i < s.size() && s[i] == u'{') {
        ++i;
        while (i < s.size()) {
            if (s[i] == u'}') {
                if (i + 1 < s.size() && s[i + 1] == u'}') {
                    out += u'}';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            out += s[i++];
        }
    } else if (i < s.size() && (s[i] == u'"' || s[i] == u'\'')) {
        const QChar quote = s[i++];
        while (i < s.size()) {
            if (s[i] == quote) {
                if (i + 1 < s.size() && s[i + 1] == quote) {
                    out += quote;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            out += s[i++];
        }
    } else {
        // A bare value runs to ";" and is trimmed. Braced and quoted values keep their spaces.
        while (i < s.size() && s[i] != u';')
            out += s[i++];
        if (i < s.size())
            ++i;
        return out.trimmed();
    }
    // Anything between the closing brace or quote and the next ";" is skipped.
    while (i < s.size() && s[i] != u';')
        ++i;
    if (i < s.size())
        ++i;
    return out;
}

} // namespace

const ConnectOptions& connectOptions()
{
    return optionsStore();
}

void setConnectOptions(const ConnectOptions& options)
{
    optionsStore() = options;
}

EmbeddedAccess embeddedAccess()
{
    return accessStore();
}

void setEmbeddedAccess(EmbeddedAccess access)
{
    accessStore() = access;
}

ConnectionStringParts ConnectionStringParts::parse(const QString& text)
{
    ConnectionStringParts parts;
    parts.text_ = text;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semi = text.indexOf(u';', i);
        // A piece that ends at ";" before any "=" is skipped. With no "=" left at all, parsing
        // ends.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A piece without "=": nothing to read in it.
            if (semi < 0)
                break;
            i = semi + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        // from and to span the raw value without its ";". For "Server=x;", from is 7 and readValue
        // leaves i at 9, so to becomes 8.
        const qsizetype from = i;
        QString value = readValue(text, i);
        qsizetype to = i;
        if (to > from && text[to - 1] == u';')
            --to;
        // Pieces with an empty key are dropped. Duplicate keys are all kept, and find answers the
        // earliest.
        if (!key.isEmpty())
            parts.items_.push_back({key, std::move(value), from, to});
    }
    return parts;
}

const ConnectionStringParts::Item* ConnectionStringParts::find(std::initializer_list<const char*> keys) const
{
    // The keys are tried in the order given, so the first key that any item matches wins, whatever
    // its position in the string.
    for (const char* key : keys)
        for (const Item& item : items_)
            if (item.key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                return &item;
    return nullptr;
}

QString ConnectionStringParts::value(std::initializer_list<const char*> keys) const
{
    const Item* item = find(keys);
    return item ? item->value : QString();
}

QString ConnectionStringParts::withValue(std::initializer_list<const char*> keys, const QString& value) const
{
    const Item* item = find(keys);
    if (!item)
        return text_;
    QString escrito = value;
    // A value that readValue would not read back unchanged is braced, with each "}" doubled. For
    // example, "a;b" becomes "{a;b}".
    if (value != value.trimmed() || value.contains(u';') || value.startsWith(u'{') ||
        value.startsWith(u'"') || value.startsWith(u'\''))
        escrito = u'{' + QString(value).replace(u'}', QStringLiteral("}}")) + u'}';
    // Only the value's span is replaced; the keys, spacing and other items stay as written.
    return text_.left(item->from) + escrito + text_.mid(item->to);
}

QString ConnectionTarget::file() const
{
    return QDir(folder).filePath(catalog + QStringLiteral(".db"));
}

QString embeddedFolder(const QString& serverEntry)
{
    const QString entry = serverEntry.trimmed();
    QString path;
    if (entry.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        path = entry.mid(5);
        if (path.startsWith(QStringLiteral("//")))
            path = path.mid(2); // file:///srv/datos
        if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/")))
            path = QDir::homePath() + path.mid(1);
        else if (!QDir::isAbsolutePath(path))
            path = QDir(settingsFolder()).filePath(path);
    } else if (entry.startsWith(u'/')) {
        path = entry;
    } else {
        // Any other entry is a server name; the empty answer means the catalog is not embedded.
        return {};
    }
    return QDir::cleanPath(path);
}

QString anchorToCatalog(const QString& named, const QString& naming)
{
    const auto parts = ConnectionStringParts::parse(named);
    const QString entry = parts.value(kServerKeys).trimmed();
    if (!entry.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        return named;
    const QString path = entry.mid(5);
    // Absolute entries and entries starting with "~" do not depend on the naming string, so they
    // are left as they are.
    if (path.isEmpty() || QDir::isAbsolutePath(path) || path.startsWith(u'~'))
        return named;
    // A catalog on a server has no folder: its relative entries stay under the settings folder.
    const QString catalogFolder = embeddedFolder(ConnectionStringParts::parse(naming).value(kServerKeys));
    if (catalogFolder.isEmpty())
        return named;
    // Relative entries are rebased on the parent of the naming folder. With a naming folder of
    // "/srv/datos", "file:otros" becomes "file:/srv/otros".
    const QString besides = QFileInfo(catalogFolder).path();
    return parts.withValue(kServerKeys,
                           QStringLiteral("file:") + QDir::cleanPath(QDir(besides).filePath(path)));
}

ConnectionTarget translate(const QString& connectionString)
{
    const auto parts = ConnectionStringParts::parse(connectionString);
    ConnectionTarget t;
    QString server = parts.value(kServerKeys);
    t.catalog = parts.value({"Initial Catalog", "Database"});
    t.user = parts.value({"User ID", "Uid", "User"});
    t.password = parts.value({"Password", "Pwd"});
    // A string that names no server is refused with errProviderUnreachable.
    if (server.isEmpty())
        throw vb::Error(vb::errProviderUnreachable,
                        QStringLiteral("[Quorvalindo] La cadena de conexión no nombra un servidor."));

    const QString folder = embeddedFolder(server);
    if (!folder.isEmpty()) {
        t.embedded = true;
        // An embedded catalog is still reached through ODBC when the process-wide access mode asks
        // for it.
        t.odbc = embeddedAccess() == EmbeddedAccess::Odbc;
        t.folder = folder;
        return t;
    }

    // "host,port" or "host\instance"; the ODBC form's Address=host,1433 gives the port.
    auto splitPort = [](QString& host, int& port) {
        // Only a number from 1 to 65535 after the comma replaces the port, but the host always
        // loses the comma part. "db1,abc" gives host "db1" with the port unchanged.
        const qsizetype comma = host.indexOf(u',');
        if (comma >= 0) {
            bool ok = false;
            const int p = host.mid(comma + 1).trimmed().toInt(&ok);
            if (ok && p > 0 && p < 65536)
                port = p;
            host = host.left(comma).trimmed();
        }
    };
    t.odbc = true;
    splitPort(server, t.port);
    if (!server.contains(u',')) {
        QString address = parts.value({"Address", "Addr"});
        int port = t.port;
        splitPort(address, port);
        // Address supplies the port only when it names the same host as the server entry.
        if (address.compare(server, Qt::CaseInsensitive) == 0)
            t.port = port;
    }
    if (server.startsWith(QStringLiteral("tcp:"), Qt::CaseInsensitive))
        server = server.mid(4);
    // A backslash splits off the instance; odbcConnectionString then sends Instance= instead of
    // Port=.
    const qsizetype slash = server.indexOf(u'\\');
    if (slash >= 0) {
        t.instance = server.mid(slash + 1);
        server = server.left(slash);
    }
    t.host = server.trimmed();
    // No host name holds these: such an entry is refused here rather than sent to be looked up.
    if (t.host.contains(u';') || t.host.contains(u'{') || t.host.contains(u'}'))
        throw vb::Error(vb::errProviderUnreachable,
                        QStringLiteral("[Quorvalindo] El servidor \"%1\" no es un nombre válido.").arg(t.host));
    return t;
}

QString odbcValue(const QString& value)
{
    static const QString special = QStringLiteral(";{}=[](),?*!@");
    // Braces are needed when the value has surrounding spaces or any special character. For
    // example, "p;w" becomes "{p;w}".
    bool needs = value != value.trimmed();
    for (const QChar c : value)
        needs = needs || special.contains(c);
    if (!needs)
        return value;
    // FreeTDS ends a braced value at the first "}" followed by ";" (or the end) and takes any other
    // "}" literally; a value holding "};" cannot be passed whole, so it is refused.
    if (value.contains(QStringLiteral("};")))
        throw vb::Error(
            vb::errProviderUnreachable,
            QStringLiteral("[Quorvalindo] Un valor de la conexión contiene \"};\", que el controlador "
                           "no admite."));
    return u'{' + value + u'}';
}

QString odbcConnectionString(const ConnectionTarget& t, const ConnectOptions& options)
{
    if (t.embedded)
        // Busy timeout as the embedded engine's; the driver's own transaction handling is kept.
        return QStringLiteral("Driver={%1};Database=:memory:;Timeout=5000;StepAPI=1;")
            .arg(QLatin1String(kSqliteOdbcDriver));
    QString driver = options.odbcDriver;
    // A "}" would end the braced Driver value early, so such a driver name is replaced by an empty
    // one.
    if (driver.contains(u'}'))
        driver = {};
    QString s = QStringLiteral("Driver={%1};Server=%2;").arg(driver, odbcValue(t.host));
    if (t.instance.isEmpty())
        s += QStringLiteral("Port=%1;").arg(t.port);
    else
        s += QStringLiteral("Instance=%1;").arg(odbcValue(t.instance));
    if (!t.catalog.isEmpty())
        s += QStringLiteral("Database=%1;").arg(odbcValue(t.catalog));
    // The protocol version is pinned: with autodetection FreeTDS retries an old login without a timer
    // and hangs on a server that accepts the connection and never answers.
    s += QStringLiteral("UID=%1;PWD=%2;ClientCharset=UTF-8;TDS_Version=7.4;")
             .arg(odbcValue(t.user), odbcValue(t.password));
    return s;
}

} // namespace db
