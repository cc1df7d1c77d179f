/*
 * Keeps registry-like keys and values in one JSON file: the top object holds one object per root
 * short name, which maps each normalized key path to an object with the key's first spelling and
 * its array of values. Reads go through load, so a missing, unreadable or broken file reads as an
 * empty store. Writes go through loadForWrite, which refuses a file that is there but cannot be
 * parsed as an object, change that copy, and save the whole file again. Nothing is kept between
 * calls: every method reads the file afresh.
 */
#include "platform/registry/Registry.h"

#include "platform/ini/PrivateProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace registry {

namespace {

// The roots by their short names, in the order of Root.
constexpr const char16_t* kRoots[] = {u"HKCR", u"HKCU", u"HKLM", u"HKU", u"HKCC", u"HKDD"};

QString rootKey(Root root)
{
    // Indexes kRoots by the enum's integer value, so Root's enumerators and kRoots must stay in
    // the same order (ClassesRoot, 0, gives "HKCR").
    return QString::fromUtf16(kRoots[int(root)]);
}

// Key paths compare without regard to case and to doubled or outer backslashes.
QString normalKey(const QString& key)
{
    // Empty pieces are dropped: "\Software\\Microsoft\" gives "Software", "Microsoft" and then
    // "software\microsoft"; a key of only backslashes becomes "".
    const QStringList parts = key.split(u'\\', Qt::SkipEmptyParts);
    return parts.join(u'\\').toLower();
}

QJsonObject load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Invalid JSON or a top level that is not an object also gives an empty object, so reads then
    // find no keys.
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The store to change; nothing when a file is there that cannot be read as one, since writing over it
// would lose every value it holds.
std::optional<QJsonObject> loadForWrite(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        return QJsonObject();
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    // A file holding only blanks counts as an empty store and may be written over.
    if (bytes.trimmed().isEmpty())
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

bool save(const QString& path, const QJsonObject& all)
{
    // QSaveFile writes a temporary file and puts it in place on commit, so a failed write leaves
    // the old store whole.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(all).toJson());
    return f.commit();
}

// The stored key: {"key": original spelling, "values": [{"name", "data", "expand"}]}.
QJsonObject keyObject(const QJsonObject& all, Root root, const QString& key)
{
    // A missing root or key gives an empty object, whose "values" then reads as an empty array.
    return all.value(rootKey(root)).toObject().value(normalKey(key)).toObject();
}

void putKey(QJsonObject& all, Root root, const QString& key, const QJsonObject& object)
{
    // The root object is a copy, so it has to be inserted back after the key changes.
    QJsonObject r = all.value(rootKey(root)).toObject();
    r.insert(normalKey(key), object);
    all.insert(rootKey(root), r);
}

} // namespace

Store::Store(QString path) : path_(std::move(path)) {}

QString Store::defaultPath()
{
    return ini::settingsPath(QStringLiteral("registry.json"));
}

bool Store::keyExists(Root root, const QString& key) const
{
    return load(path_).value(rootKey(root)).toObject().contains(normalKey(key));
}

std::vector<Value> Store::values(Root root, const QString& key) const
{
    std::vector<Value> out;
    const QJsonArray values = keyObject(load(path_), root, key).value(QStringLiteral("values")).toArray();
    for (const auto& v : values) {
        const QJsonObject o = v.toObject();
        const bool expand = o.value(QStringLiteral("expand")).toBool();
        const QString data = o.value(QStringLiteral("data")).toString();
        // Only the returned data is expanded; the file keeps the %NAME% text, so it is expanded
        // again with the environment of each read.
        out.push_back(
            {o.value(QStringLiteral("name")).toString(), expand ? expandEnvironment(data) : data, expand});
    }
    return out;
}

std::optional<Value> Store::value(Root root, const QString& key, const QString& name) const
{
    // The first value whose name matches without regard to case wins; values() returns a fresh
    // vector, so moving out of it is allowed.
    for (Value& v : values(root, key)) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return std::move(v);
    }
    return std::nullopt;
}

bool Store::createKey(Root root, const QString& key)
{
    std::optional<QJsonObject> stored = loadForWrite(path_);
    if (!stored)
        return false;
    QJsonObject& all = *stored;
    // An existing key counts as success and the file is not rewritten; its first spelling stays.
    if (all.value(rootKey(root)).toObject().contains(normalKey(key)))
        return true;
    QJsonObject k;
    k.insert(QStringLiteral("key"), key);
    k.insert(QStringLiteral("values"), QJsonArray());
    putKey(all, root, key, k);
    return save(path_, all);
}

bool Store::setValue(Root root, const QString& key, const QString& name, const QString& data, bool expand)
{
    std::optional<QJsonObject> stored = loadForWrite(path_);
    if (!stored)
        return false;
    QJsonObject& all = *stored;
    QJsonObject k = keyObject(all, root, key);
    // Setting a value on a missing key creates the key, with this call's spelling.
    if (!k.contains(QStringLiteral("key")))
        k.insert(QStringLiteral("key"), key);
    QJsonArray values = k.value(QStringLiteral("values")).toArray();
    QJsonObject v;
    v.insert(QStringLiteral("name"), name);
    v.insert(QStringLiteral("data"), data);
    v.insert(QStringLiteral("expand"), expand);
    bool replaced = false;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString stored = values.at(i).toObject().value(QStringLiteral("name")).toString();
        if (stored.compare(name, Qt::CaseInsensitive) == 0) {
            // The stored spelling of the name is kept: writing "PATH" over a stored "Path" leaves
            // "Path".
            v.insert(QStringLiteral("name"), stored);
            values.replace(i, v);
            replaced = true;
            break;
        }
    }
    if (!replaced)
        values.append(v);
    k.insert(QStringLiteral("values"), values);
    putKey(all, root, key, k);
    return save(path_, all);
}

bool Store::deleteValue(Root root, const QString& key, const QString& name)
{
    std::optional<QJsonObject> stored = loadForWrite(path_);
    if (!stored)
        return false;
    QJsonObject& all = *stored;
    QJsonObject k = keyObject(all, root, key);
    QJsonArray values = k.value(QStringLiteral("values")).toArray();
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values.at(i)
                .toObject()
                .value(QStringLiteral("name"))
                .toString()
                .compare(name, Qt::CaseInsensitive) == 0) {
            values.removeAt(i);
            k.insert(QStringLiteral("values"), values);
            putKey(all, root, key, k);
            return save(path_, all);
        }
    }
    // Also false when the key or the value is not there; then nothing is saved. Only the first
    // match is removed.
    return false;
}

QString expandEnvironment(const QString& text)
{
    // "%HOME%\x" with HOME set to /h gives "/h\x"; an unset name leaves its whole "%...%" as
    // written, and "%%" does not match at all.
    static const QRegularExpression re(QStringLiteral("%([^%]+)%"));
    QString out;
    qsizetype last = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QByteArray name = m.captured(1).toLocal8Bit();
        out += qEnvironmentVariableIsSet(name.constData()) ? qEnvironmentVariable(name.constData())
                                                           : m.captured(0);
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

} // namespace registry
