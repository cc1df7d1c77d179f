/*
 * Tests the ini layer: where settings files live, how readString parses a file, how writeString
 * edits one in place, and how reads are answered from memory until the file changes on disk. Each
 * test opens a testsupport::TempHome, and while it lives the settings folder is that home's path,
 * so every file these tests write lands there. Aperturas watches that folder through inotify to
 * count how often the file under test is opened.
 */
#include "platform/ini/PrivateProfile.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper only returns from this function: a failed open skips the write
// and marks the test failed, but the calling test goes on.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A bare name, so settingsPath puts it in whatever the settings folder currently is.
const QString kFile = QStringLiteral("PRUEBA.INI");

} // namespace

TEST(SettingsFolder, ComesFromTheEnvironmentOrTheUsersConfigFolder)
{
    {
        testsupport::TempHome home;
        // While the TempHome lives, the folder is its path, cleaned. Relative names, even with a
        // subfolder, are joined to it, and an absolute path comes back unchanged.
        EXPECT_EQ(ini::settingsFolder(), QDir::cleanPath(home.path()));
        EXPECT_EQ(ini::settingsPath(QStringLiteral("VUDIRAVO.INI")),
                  home.path() + QStringLiteral("/VUDIRAVO.INI"));
        EXPECT_EQ(ini::settingsPath(QStringLiteral("/otro/X.INI")), QStringLiteral("/otro/X.INI"));
        EXPECT_EQ(ini::settingsPath(QStringLiteral("sub/X.INI")), home.path() + QStringLiteral("/sub/X.INI"));
    }
    // The variable is removed to reach the fallback under the home folder's .config. It is
    // restored only when it held something, since qgetenv gives the same empty array for unset and
    // empty.
    const QByteArray saved = qgetenv("QUORVALINDO_HOME");
    qunsetenv("QUORVALINDO_HOME");
    EXPECT_EQ(ini::settingsFolder(), QDir::homePath() + QStringLiteral("/.config/quorvalindo"));
    if (!saved.isEmpty())
        qputenv("QUORVALINDO_HOME", saved);
}

// One read case: the raw file bytes, the section and key asked for, and the text expected. name
// becomes the suffix of the generated test.
struct ReadCase {
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    QString expected;
};

class PrivateProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PrivateProfileRead, ReadsAsWindowsDoes)
{
    testsupport::TempHome home;
    const ReadCase& c = GetParam();
    // The bytes go straight to disk, bypassing writeString, so the reader sees exactly these line
    // ends, blanks and encodings.
    writeAll(ini::settingsPath(kFile), c.file);
    EXPECT_EQ(ini::readString(kFile, QString::fromLatin1(c.section), QString::fromLatin1(c.key)), c.expected);
}

// Names match whatever their case but not whatever their inner blanks. Blanks around names and
// values are dropped, and one pair of enclosing quotes is removed while a lone quote stays. The
// value runs from the first '='. CRLF, LF alone and a missing last line end read alike. Only the
// first of two same-named keys counts, and a line starting with ';' is not a key. Invalid UTF-8 is
// read as Latin-1, and a leading byte order mark is skipped. Every miss gives the empty default.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateProfileRead,
    ::testing::Values(
        ReadCase{"NamesIgnoreCase", "[camino bd]\r\nDEFAULT=C:\\\r\n", "Camino BD", "Default", "C:\\"},
        ReadCase{"BlanksInsideNamesKept", "[Camino BD]\r\nSucursal Nro4=D:\\x\r\n", "Camino BD",
                 "Sucursal Nro4", "D:\\x"},
        ReadCase{"BlanksInsideNamesMatter", "[CaminoBD]\r\nDefault=x\r\n", "Camino BD", "Default", ""},
        ReadCase{"BlanksAroundNamesAndValuesDropped", "  [ Backup ]  \r\n  DisqueteraBackup  =  b:  \r\n",
                 "Backup", "DisqueteraBackup", "b:"},
        ReadCase{"BackslashesLiteral", "[CaminoBdSQL]\r\nDefault=c:\\\r\n", "CaminoBdSQL", "Default", "c:\\"},
        ReadCase{"EnclosingQuotesRemoved", "[A]\r\nk=\"con blancos \"\r\n", "A", "k", "con blancos "},
        ReadCase{"LoneQuoteKept", "[A]\r\nk=\"abierta\r\n", "A", "k", "\"abierta"},
        ReadCase{"FirstEqualsSplits", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
        ReadCase{"LfOnly", "[A]\nk=v\n", "A", "k", "v"},
        ReadCase{"NoFinalLineEnd", "[A]\r\nk=v", "A", "k", "v"},
        ReadCase{"KeyOfAnotherSection", "[A]\r\nx=1\r\n[B]\r\nk=2\r\n", "A", "k", ""},
        ReadCase{"FirstOfTwoKeys", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", "1"},
        ReadCase{"CommentIsNotAKey", "[A]\r\n;k=1\r\n", "A", "k", ""},
        ReadCase{"EmptyValue", "[A]\r\nk=\r\n", "A", "k", ""},
        ReadCase{"Utf8Text",
                 "[BaseDatos]\r\nClaveCifrada=\xc3\x91u\xc3\xb1"
                 "o\r\n",
                 "BaseDatos", "ClaveCifrada", QStringLiteral("Ñuño")},
        // An older file in the single-byte code page: not valid UTF-8, read as Latin-1.
        ReadCase{"AnsiText", "[Impresoras]\r\nRecibos=Impresi\xf3n\r\n", "Impresoras", "Recibos",
                 QStringLiteral("Impresión")},
        ReadCase{"ByteOrderMarkBeforeTheFirstSection", "\xef\xbb\xbf[INTERNET]\r\nDirIP=srv1\r\n", "INTERNET",
                 "DirIP", "srv1"},
        ReadCase{"MissingSection", "[A]\r\nk=1\r\n", "B", "k", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrivateProfile, MissingFileGivesTheDefault)
{
    testsupport::TempHome home;
    // With no file the caller's default comes back, and that default is itself an empty QString
    // when none is given.
    EXPECT_EQ(ini::readString(kFile, QStringLiteral("A"), QStringLiteral("k")), QString());
    EXPECT_EQ(ini::readString(kFile, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(PrivateProfile, ReadsAtMostOneLessThanTheBuffer)
{
    testsupport::TempHome home;
    const QString largo(200, QLatin1Char('x'));
    ASSERT_TRUE(ini::writeString(kFile, QStringLiteral("A"), QStringLiteral("k"), largo));
    // With the default size a 200-character value comes back as its first 127 characters, one less
    // than the buffer. Passing 1000 as the size returns all 200.
    EXPECT_EQ(ini::readString(kFile, QStringLiteral("A"), QStringLiteral("k")), largo.left(127));
    EXPECT_EQ(ini::readString(kFile, QStringLiteral("A"), QStringLiteral("k"), {}, 1000), largo);
}

TEST(PrivateProfile, WriteCreatesFolderFileSectionAndKey)
{
    testsupport::TempHome home;
    // The variable points at a folder that does not exist yet, so writeString has to create it
    // before creating the file.
    qputenv("QUORVALINDO_HOME", (home.path() + QStringLiteral("/nueva")).toUtf8());
    ASSERT_TRUE(ini::writeString(kFile, QStringLiteral("CaminoBdSQL"), QStringLiteral("Default"),
                                 QStringLiteral("c:\\")));
    ASSERT_TRUE(ini::writeString(kFile, QStringLiteral("Camino BD"), QStringLiteral("Sucursal Nro4"),
                                 QStringLiteral("C:\\")));
    // 'camino bd' matches the existing [Camino BD], so the key is added there, not in a new
    // section. An empty value still writes 'NombreAPP='. New sections go at the end, and a new
    // file gets CRLF line ends.
    ASSERT_TRUE(ini::writeString(kFile, QStringLiteral("camino bd"), QStringLiteral("NombreAPP"), QString()));
    EXPECT_EQ(
        readAll(ini::settingsPath(kFile)),
        QByteArray("[CaminoBdSQL]\r\nDefault=c:\\\r\n[Camino BD]\r\nSucursal Nro4=C:\\\r\nNombreAPP=\r\n"));
}

TEST(PrivateProfile, WriteKeepsOtherLinesAndTheFilesLineEnds)
{
    testsupport::TempHome home;
    const QString path = ini::settingsPath(kFile);
    // LF-only file with comments, a blank line between sections and a key line that has no '='.
    writeAll(path, "; instalacion\n[PtoVta]\nfacturas = 3\n; comentario\n\n[Otra]\nx=1\nsolo\n");
    ASSERT_TRUE(
        ini::writeString(kFile, QStringLiteral("PTOVTA"), QStringLiteral("Facturas"), QStringLiteral("7")));
    ASSERT_TRUE(
        ini::writeString(kFile, QStringLiteral("PtoVta"), QStringLiteral("Recibos"), QStringLiteral("1")));
    ASSERT_TRUE(ini::writeString(kFile, QStringLiteral("Otra"), QStringLiteral("y"), QStringLiteral("2")));
    // A key line without "=" reads as empty and is completed where it stands.
    EXPECT_EQ(ini::readString(kFile, QStringLiteral("Otra"), QStringLiteral("solo"), QStringLiteral("d")),
              QString());
    ASSERT_TRUE(ini::writeString(kFile, QStringLiteral("Otra"), QStringLiteral("Solo"), QStringLiteral("3")));
    // The existing 'facturas' keeps its spelling but loses the blanks around '='. A new key goes
    // after the section's last non-blank line, ahead of the blank line before the next section.
    // Comments and LF line ends survive.
    EXPECT_EQ(readAll(path), QByteArray("; instalacion\n[PtoVta]\nfacturas=7\n; comentario\nRecibos=1\n\n"
                                        "[Otra]\nx=1\nsolo=3\ny=2\n"));
}

TEST(PrivateProfile, WritesUtf8AndKeepsAByteOrderMark)
{
    testsupport::TempHome home;
    const QString path = ini::settingsPath(kFile);
    writeAll(path, "\xef\xbb\xbf[A]\r\nk=1\r\n");
    ASSERT_TRUE(ini::writeString(kFile, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("añ")));
    // The byte order mark stays in front, the new value is stored as UTF-8 bytes, and it reads
    // back as the same text.
    EXPECT_EQ(readAll(path), QByteArray("\xef\xbb\xbf[A]\r\nk=a\xc3\xb1\r\n"));
    EXPECT_EQ(ini::readString(kFile, QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("añ"));
}

TEST(PrivateProfile, WriteFailsWhenTheFileCannotBeWritten)
{
    testsupport::TempHome home;
    // A regular file where the folder should be: no one, not even root, can create a file under it.
    writeAll(home.path() + QStringLiteral("/archivo"), "x");
    // Both impossible cases must make writeString return false.
    EXPECT_FALSE(ini::writeString(home.path() + QStringLiteral("/archivo/X.INI"), QStringLiteral("A"),
                                  QStringLiteral("k"), QStringLiteral("v")));
    // A folder where the file should be: it cannot be read or replaced.
    ASSERT_TRUE(QDir(home.path()).mkdir(kFile));
    // A directory bearing the file's name can be neither read as the file nor replaced by one.
    EXPECT_FALSE(ini::writeString(kFile, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
}

TEST(PrivateProfile, WritingTheValueAKeyHoldsLeavesTheFileAlone)
{
    testsupport::TempHome home;
    const QString path = ini::settingsPath(kFile);
    writeAll(path, "[Impresoras]\r\nRecibos=\r\n[PtoVta]\r\nFacturas=1\r\n");
    // Fixed old timestamp: if either write below touched the file, its modification time would no
    // longer equal this.
    const QDateTime antes(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    const auto fecha = [&] { return QFileInfo(path).lastModified().toUTC(); };
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(antes, QFileDevice::FileModificationTime));
    }
    // An empty value over an empty one, then '1' over '1': both count as unchanged.
    ASSERT_TRUE(ini::writeString(kFile, QStringLiteral("Impresoras"), QStringLiteral("Recibos"), QString()));
    ASSERT_TRUE(
        ini::writeString(kFile, QStringLiteral("PtoVta"), QStringLiteral("Facturas"), QStringLiteral("1")));
    EXPECT_EQ(fecha(), antes);
    // Another value, or a key the file lacks, is written.
    ASSERT_TRUE(
        ini::writeString(kFile, QStringLiteral("PtoVta"), QStringLiteral("Otros"), QStringLiteral("0")));
    // A key the section lacks does rewrite the file, appended after the section's last line.
    EXPECT_NE(fecha(), antes);
    EXPECT_EQ(readAll(path), QByteArray("[Impresoras]\r\nRecibos=\r\n[PtoVta]\r\nFacturas=1\r\nOtros=0\r\n"));
}

namespace {

// Counts the times a file of a folder is opened, by anyone, as the kernel reports them.
class Aperturas {
public:
    // Non-blocking, so de() drains whatever events are queued and stops when none remain instead
    // of waiting. If inotify_init1 fails, fd_ stays negative and ok() reports it.
    explicit Aperturas(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK))
    {
        if (fd_ >= 0)
            // Closings too: the kernel merges an event into an identical one still unread, and an
            // opening always comes between two closings.
            inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_CLOSE);
    }
    ~Aperturas()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // Openings of `name` reported since the last call.
    int de(const QString& name)
    {
        int n = 0;
        alignas(inotify_event) char buffer[4096];
        // Reading repeats until read returns no more bytes or an error, so every event queued
        // since the last call is counted.
        for (ssize_t len; (len = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + len;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(p);
                // Only openings that carry a name are compared; an event on the watched folder
                // itself has len 0.
                if ((ev->mask & IN_OPEN) && ev->len > 0 && QFile::decodeName(ev->name) == name)
                    ++n;
                // Each record is the fixed header followed by ev->len bytes of padded name, so
                // this steps to the next event.
                p += sizeof(inotify_event) + ev->len;
            }
        }
        return n;
    }

private:
    int fd_;
};

// Sets a fixed modification time. Called again after an edit that keeps the size, it leaves both
// size and time as they were before the edit.
void envejece(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC),
                              QFileDevice::FileModificationTime));
}

} // namespace

TEST(PrivateProfile, ReadsAFileOnceUntilItIsWritten)
{
    testsupport::TempHome home;
    const QString path = ini::settingsPath(kFile);
    writeAll(path, "[A]\r\nk=1\r\nj=2\r\n[B]\r\nk=3\r\n");
    // Done before the watch starts, so this open is not counted.
    envejece(path);
    // Created after the file is prepared, so only the openings made by the reads below are
    // counted.
    Aperturas aperturas(home.path());
    ASSERT_TRUE(aperturas.ok());
    const auto lee = [](const char* seccion, const char* clave) {
        return ini::readString(kFile, QString::fromLatin1(seccion), QString::fromLatin1(clave));
    };

    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(lee("A", "k"), QStringLiteral("1"));
        EXPECT_EQ(lee("A", "j"), QStringLiteral("2"));
        EXPECT_EQ(lee("B", "k"), QStringLiteral("3"));
        EXPECT_EQ(lee("B", "x"), QString());
    }
    // Forty reads across two sections, a missing key among them, open the file a single time.
    EXPECT_EQ(aperturas.de(kFile), 1);

    // The program's own write is read back at once, without opening the file again; writing the
    // value a key holds, as start-up does with every default, opens nothing either.
    ASSERT_TRUE(ini::writeString(kFile, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("7")));
    ASSERT_TRUE(ini::writeString(kFile, QStringLiteral("B"), QStringLiteral("k"), QStringLiteral("3")));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(lee("A", "k"), QStringLiteral("7"));
        EXPECT_EQ(lee("B", "k"), QStringLiteral("3"));
    }
    // Neither the changed write nor the unchanged one led the following reads to open the file.
    EXPECT_EQ(aperturas.de(kFile), 0);
    // The write of k=7 reached disk, and the rest of the file stayed byte for byte as it was.
    EXPECT_EQ(readAll(path), QByteArray("[A]\r\nk=7\r\nj=2\r\n[B]\r\nk=3\r\n"));

    // Another program's edit, same size and back-dated, is read on the next read.
    writeAll(path, "[A]\r\nk=8\r\nj=2\r\n[B]\r\nk=3\r\n");
    envejece(path);
    // Same size and same modification time as before the edit, yet the new value is seen, and the
    // repeat read checks it stays seen.
    EXPECT_EQ(lee("A", "k"), QStringLiteral("8"));
    EXPECT_EQ(lee("A", "k"), QStringLiteral("8"));
    // A file that goes away reads as missing.
    ASSERT_TRUE(QFile::remove(path));
    // Once the file is gone the read gives the empty default, not the value held before.
    EXPECT_EQ(lee("A", "k"), QString());
}
