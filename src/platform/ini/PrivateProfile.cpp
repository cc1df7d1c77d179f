#include "platform/ini/PrivateProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>

namespace ini {

QString settingsFolder()
{
    const QString home = qEnvironmentVariable("QUORVALINDO_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.config/quorvalindo"));
}

QString settingsPath(const QString& fileName)
{
    if (QDir::isAbsolutePath(fileName))
        return fileName;
    return QDir(settingsFolder()).filePath(fileName);
}

namespace {

// The file as lines without their ends, and the line end it uses (CRLF for a new file).
struct Lines {
    QStringList lines;
    QString eol = QStringLiteral("\r\n");
    bool exists = false;
    bool bom = false;
    QByteArray bytes; // as read
};

const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

// UTF-8, the form the set-up and every editor here write; a file that is not valid UTF-8 was
// written in the old single-byte code page and reads as Latin-1.
QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

Lines readFile(const QString& path)
{
    Lines out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    out.exists = true;
    QByteArray bytes = file.readAll();
    out.bytes = bytes;
    // A byte-order mark (Notepad writes one) is not part of the first section's name.
    out.bom = bytes.startsWith(kBom);
    if (out.bom)
        bytes.remove(0, kBom.size());
    const QString text = decode(bytes);
    if (!text.contains(QStringLiteral("\r\n")) && text.contains(QLatin1Char('\n')))
        out.eol = QStringLiteral("\n");
    out.lines = text.split(QLatin1Char('\n'));
    // A final line end leaves one empty piece that is not a line of the file.
    if (!out.lines.isEmpty() && out.lines.last().isEmpty())
        out.lines.removeLast();
    for (QString& line : out.lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return out;
}

// What identifies one state of a file without opening it. A write by anyone (a new file put in
// place, or the same one rewritten) changes the inode, the size or the change time.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const Stamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<Stamp> stampOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// A file whose last write is this recent may be written again within the same tick of the file
// system's clock, leaving the same stamp: it is read again until its stamp is older than that.
constexpr qint64 kRacyMs = 1000;

bool recent(const Stamp& stamp)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 ms = (qint64(now.tv_sec) - stamp.modified.tv_sec) * 1000 +
                      (qint64(now.tv_nsec) - stamp.modified.tv_nsec) / 1000000;
    return ms < kRacyMs;
}

// Start-up alone reads a couple of dozen keys from each settings file: each file is read once and
// kept while its stamp stays the same, so another program's edit is still seen on the next read.
// The program's own writes replace the kept copy.
struct Cache {
    std::mutex mutex;
    std::map<QString, std::pair<Stamp, Lines>> files;
};

Cache& cache()
{
    static Cache c;
    return c;
}

Lines load(const QString& path)
{
    const std::optional<Stamp> stamp = stampOf(path);
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    if (!stamp) {
        c.files.erase(path);
        return readFile(path);
    }
    if (const auto it = c.files.find(path); it != c.files.end() && it->second.first == *stamp)
        return it->second.second;
    Lines lines = readFile(path);
    // Kept only when the file read is the one stamped and no write can hide behind the same stamp.
    if (lines.exists && !recent(*stamp) && stampOf(path) == stamp)
        c.files[path] = {*stamp, lines};
    else
        c.files.erase(path);
    return lines;
}

// After the program wrote the file: its copy is what was written.
void keep(const QString& path, Lines lines)
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    if (const std::optional<Stamp> stamp = stampOf(path)) {
        lines.exists = true;
        c.files[path] = {*stamp, std::move(lines)};
    } else {
        c.files.erase(path);
    }
}

void forget(const QString& path)
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.files.erase(path);
}

// The name of a "[section]" line; nothing for other lines.
std::optional<QString> sectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    qsizetype end = t.indexOf(QLatin1Char(']'));
    if (end < 0)
        end = t.size();
    return t.mid(1, end - 1).trimmed();
}

struct KeyLine {
    QString name;
    QString value;
};

// The key and value of a "key=value" line; nothing for comments, blank lines and sections.
std::optional<KeyLine> keyLine(const QString& line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq == 0)
        return std::nullopt;
    if (eq < 0)
        return KeyLine{t, QString()}; // a key without "=" reads as empty and is completed in place
    QString value = t.mid(eq + 1).trimmed();
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return KeyLine{t.left(eq).trimmed(), value};
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first "[section]" line with that name, or -1.
qsizetype findSection(const QStringList& lines, const QString& section)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (const auto name = sectionName(lines[i]); name && sameName(*name, section))
            return i;
    return -1;
}

// Index of the line just past the section that starts at `header`.
qsizetype sectionEnd(const QStringList& lines, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < lines.size() && !sectionName(lines[i]))
        ++i;
    return i;
}

} // namespace

bool readable(const QString& fileName)
{
    const QString path = settingsPath(fileName);
    return load(path).exists || !QFileInfo::exists(path);
}

QString readString(const QString& fileName, const QString& section, const QString& key,
                   const QString& defaultValue, int bufferSize)
{
    if (bufferSize <= 0)
        return {};
    const Lines file = load(settingsPath(fileName));
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    QString result = defaultValue;
    const qsizetype header = findSection(file.lines, wantedSection);
    if (header >= 0) {
        const qsizetype end = sectionEnd(file.lines, header);
        for (qsizetype i = header + 1; i < end; ++i) {
            if (const auto kv = keyLine(file.lines[i]); kv && sameName(kv->name, wantedKey)) {
                result = kv->value;
                break;
            }
        }
    }
    return result.left(bufferSize - 1);
}

bool writeString(const QString& fileName, const QString& section, const QString& key, const QString& value)
{
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    if (wantedSection.isEmpty() || wantedKey.isEmpty())
        return false;
    const QString path = settingsPath(fileName);
    Lines file = load(path);
    if (!file.exists && QFileInfo::exists(path))
        return false; // there but unreadable: rewriting it would lose its other lines

    const qsizetype header = findSection(file.lines, wantedSection);
    if (header < 0) {
        file.lines << QLatin1Char('[') + wantedSection + QLatin1Char(']')
                   << wantedKey + QLatin1Char('=') + value;
    } else {
        const qsizetype end = sectionEnd(file.lines, header);
        qsizetype found = -1;
        qsizetype lastContent = header;
        for (qsizetype i = header + 1; i < end; ++i) {
            if (!file.lines[i].trimmed().isEmpty())
                lastContent = i;
            if (const auto kv = keyLine(file.lines[i]); kv && found < 0 && sameName(kv->name, wantedKey))
                found = i;
        }
        if (found >= 0)
            file.lines[found] = keyLine(file.lines[found])->name + QLatin1Char('=') + value;
        else
            file.lines.insert(lastContent + 1, wantedKey + QLatin1Char('=') + value);
    }

    QString text;
    for (const QString& line : file.lines)
        text += line + file.eol;
    QByteArray bytes = file.bom ? kBom : QByteArray();
    bytes += text.toUtf8();
    // The key already holds that value: the file stays as it is. Start-up completes every key it
    // reads this way, and a synced rewrite of the file for each would hold up the login window.
    if (file.exists && bytes == file.bytes)
        return true;

    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(bytes);
    if (!out.commit()) {
        forget(path);
        return false;
    }
    file.bytes = bytes;
    keep(path, std::move(file));
    return true;
}

} // namespace ini
