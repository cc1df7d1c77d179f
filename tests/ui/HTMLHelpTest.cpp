/*
 * Drives the help-file wrapper against scripted dialogs and a temporary settings folder, checking
 * the messages it shows, the paths it completes and the documents it opens. It covers file
 * registration, installed component versions read from fake binaries listed in the registry store,
 * part-by-part version comparison, pop-ups and help-file names. Each fixture test starts with a
 * fresh home, desktop and wrapper, and messages accumulate until desk.clear().
 */
#include "ui/HTMLHelp.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "platform/vb/Error.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolTip>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

const QString kCaption = QStringLiteral("HTML Help Class");

// Creates missing parent folders first. A failing ASSERT here returns only from this helper, and
// the calling test goes on.
void crear(const QString& ruta, const QByteArray& datos = "x")
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// A file carrying a version resource with the given four parts.
QByteArray conVersion(quint16 a, quint16 b, quint16 c, quint16 d)
{
    // Lays out four little-endian 32-bit words after a dummy header: two fixed header words, then
    // a and b as the high and low halves of the third word, and c and d likewise in the fourth.
    // Zero padding follows the block.
    QByteArray out("MZ....padding....");
    uchar fixed[16];
    qToLittleEndian<quint32>(0xFEEF04BDu, fixed);
    qToLittleEndian<quint32>(0x00010000u, fixed + 4);
    qToLittleEndian<quint32>(quint32(a) << 16 | b, fixed + 8);
    qToLittleEndian<quint32>(quint32(c) << 16 | d, fixed + 12);
    out.append(reinterpret_cast<const char*>(fixed), 16);
    return out + QByteArray(32, '\0');
}

// Members are built in declaration order, so home exists before docs reads its path.
struct Ayuda : ::testing::Test {
    testsupport::TempHome home;
    desktop::ScriptedDesktop desk;
    q::HTMLHelp hh;
    QString docs = home.path() + QStringLiteral("/Docs");
};

} // namespace

TEST_F(Ayuda, ExtensionCheckFileCompletionAndTarget)
{
    // Any extension other than .chm is refused, and nothing is opened.
    hh.CHMFile = QStringLiteral("help.txt");
    hh.HHDisplayContents(nullptr);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("help.txt is not a valid HTML Help file."));
    EXPECT_EQ(desk.messages()[0].title, kCaption);
    EXPECT_EQ(desk.messages()[0].icon, desktop::Icon::Exclamation);
    EXPECT_TRUE(desk.openedDocuments().isEmpty());

    // Unregistered and not in the program's folder: the warning names the completed path.
    desk.clear();
    // The extension check ignores case. The missing file is completed with the program's folder,
    // and that full path is stored back into CHMFile.
    hh.CHMFile = QStringLiteral("manual.CHM");
    hh.HHDisplayTopicURL(nullptr);
    const QString completo = QCoreApplication::applicationDirPath() + QStringLiteral("/manual.CHM");
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text,
              QStringLiteral("The file ") + completo +
                  QStringLiteral(" does not exist.\nPlease make sure the correct path "
                                 "and file name have been specified."));
    EXPECT_EQ(hh.CHMFile, completo);

    // Registered with its folder: the display opens the registered file.
    crear(docs + QStringLiteral("/manual.chm"));
    QString f = docs + QStringLiteral("/manual.chm");
    // HHRegister takes the name by reference, cuts it down to the bare file name and keeps the
    // folder with a trailing slash.
    hh.HHRegister(f);
    EXPECT_EQ(f, QStringLiteral("manual.chm"));
    EXPECT_EQ(hh.HHRegFilePath(), docs + u'/');
    EXPECT_TRUE(hh.HHRegFileExists());
    desk.clear();
    hh.CHMFile = QStringLiteral("manual.chm");
    // A window name of blanks counts as none, so the target is the file alone; with "main" it
    // becomes file>main.
    hh.HHWindow = QStringLiteral("   ");
    hh.HHDisplayIndex(nullptr);
    EXPECT_EQ(hh.CHMFile, docs + QStringLiteral("/manual.chm"));
    EXPECT_EQ(desk.openedDocuments(), QStringList{docs + QStringLiteral("/manual.chm")});
    EXPECT_EQ(hh.HHTarget(), hh.CHMFile);
    hh.HHWindow = QStringLiteral("main");
    EXPECT_EQ(hh.HHTarget(), docs + QStringLiteral("/manual.chm>main"));
    EXPECT_NE(hh.HHWndHandle(), 0u);
    EXPECT_TRUE(desk.messages().empty());
}

TEST_F(Ayuda, RegisterTwiceBareNamesAndUnregister)
{
    crear(docs + QStringLiteral("/guia.chm"));
    QString f = docs + QStringLiteral("/guia.chm");
    hh.HHRegister(f);
    EXPECT_TRUE(desk.messages().empty());
    f = docs + QStringLiteral("/guia.chm");
    // Registering the same path again gives an information message, not a failure.
    hh.HHRegister(f);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("The file ") + docs +
                                           QStringLiteral("/guia.chm is already registered.  HHRegister will "
                                                          "not be run as no action need be taken."));
    EXPECT_EQ(desk.messages()[0].icon, desktop::Icon::Information);

    // A bare name lying in the program's folder cannot be registered without its path.
    desk.clear();
    const QString local = QCoreApplication::applicationDirPath() + QStringLiteral("/quorvalindo-prueba.chm");
    crear(local);
    QString bare = QStringLiteral("quorvalindo-prueba.chm");
    hh.HHRegister(bare);
    // The file is removed before the ASSERT so a failing check cannot leave it in the program's
    // folder.
    QFile::remove(local);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text,
              QStringLiteral("Cannot register quorvalindo-prueba.chm without having a supplied path.\""));

    desk.clear();
    f = docs + QStringLiteral("/guia.chm");
    // Unregistering also strips the path from f; the second call, now on a name that is no longer
    // registered, reports that.
    hh.HHUnRegister(f);
    EXPECT_EQ(f, QStringLiteral("guia.chm"));
    EXPECT_TRUE(hh.HHRegFileName().isEmpty());
    hh.HHUnRegister(f);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text,
              QStringLiteral("The file guia.chm is not registered.  HHUnRegister will "
                             "not be run as no action need be taken."));
}

TEST_F(Ayuda, VersionsFriendlyNamesAndMinimumConfiguration)
{
    registry::Store store;
    // Not registered: stop messages, empty versions.
    EXPECT_EQ(hh.HHVersion(), QString());
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text,
              QStringLiteral("Hhctrl.ocx is not registered.  Please install HTML Help."));
    EXPECT_EQ(desk.messages()[0].icon, desktop::Icon::Critical);
    EXPECT_FALSE(hh.HHInstalled());

    const QString ocx = home.path() + QStringLiteral("/sys/hhctrl.ocx");
    const QString dll = home.path() + QStringLiteral("/sys/shdocvw.dll");
    // The printed version pads the second and fourth parts to two digits, so 4,74,8702,0 reads
    // "4.74.8702.00".
    crear(ocx, conVersion(4, 74, 8702, 0));
    crear(dll, conVersion(5, 50, 3825, 1300));
    // The component locations are read from these registry values, which point at the fake
    // binaries just made.
    store.setValue(registry::Root::ClassesRoot,
                   QStringLiteral("CLSID\\{4662DAB0-D393-11D0-9A56-00C04FB68B66}\\InprocServer32"), QString(),
                   ocx);
    store.setValue(registry::Root::ClassesRoot,
                   QStringLiteral("CLSID\\{0A89A860-D7B1-11CE-8350-444553540000}\\InProcServer32"), QString(),
                   dll);
    store.createKey(registry::Root::LocalMachine,
                    QStringLiteral("SOFTWARE\\Classes\\TypeLib\\{ADB880A2-D8FF-11CF-9377-00AA003B7A11}"));
    desk.clear();
    EXPECT_TRUE(hh.HHInstalled());
    EXPECT_EQ(hh.HHVersion(), QStringLiteral("4.74.8702.00"));
    EXPECT_EQ(hh.IEVersion(), QStringLiteral("5.50.3825.1300"));
    EXPECT_EQ(hh.HHFriendlyName(), QStringLiteral("1.3"));
    EXPECT_EQ(hh.IEFriendlyName(), QStringLiteral("5.5 Platform Preview"));
    EXPECT_TRUE(hh.HHVerifyMinConfig(26, 273));
    // A failed minimum check leaves HHFriendlyName reporting "unknown" instead of "1.3".
    EXPECT_FALSE(hh.HHVerifyMinConfig(15, 256));
    EXPECT_EQ(hh.HHFriendlyName(), QStringLiteral("unknown"));
    EXPECT_TRUE(desk.messages().empty());

    // A registered file that is gone.
    QFile::remove(dll);
    // A component still registered but with its file gone yields a reinstall message.
    hh.IEVersion();
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("Internet Explorer is not in its registered location.  "
                                                      "Please reinstall Internet Explorer."));
}

TEST(HTMLHelpVersion, ComparedPartByPartNotAsText)
{
    struct Caso {
        const char* instalada;
        const char* minima;
        bool cumple;
    };
    // Parts compare as numbers: "0300" against "03" is 300 against 3, so it passes, while "0002"
    // fails. "2721" above "2717" decides before the fourth part is reached. An empty installed
    // version never meets a minimum.
    const Caso casos[] = {
        {"4.74.8702.00", "4.74.8702", true},
        {"4.74.8637.00", "4.74.8702", false},
        {"10.0.19041.1", "4.74.8702", true}, // as text "10..." would fall below "4..."
        {"4.72.3110.0300", "4.72.3110.03", true},
        {"4.72.3110.0002", "4.72.3110.03", false},
        {"5.00.2721.1400", "5.0.2717.2000", true},
        {"5.00.2919.800", "5.00.2919.800", true},
        // The last part is a number too: release candidate 1 (800), 2 (3800), then 5.01 (6307).
        {"5.00.2919.3800", "5.00.2919.800", true},
        {"5.00.2919.6307", "5.00.2919.800", true},
        {"5.00.2919.800", "5.00.2919.3800", false},
        {"", "4.72.7290", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.instalada);
        EXPECT_EQ(q::HTMLHelp::compareVersions(QString::fromLatin1(c.instalada),
                                               QString::fromLatin1(c.minima)) >= 0,
                  c.cumple);
    }
    // Build numbers above 32767 are read as the unsigned numbers they are.
    testsupport::TempHome home;
    const QString f = home.path() + QStringLiteral("/v.dll");
    crear(f, conVersion(6, 1, 40000, 7));
    EXPECT_EQ(q::HTMLHelp::fileVersionText(f), QStringLiteral("6.01.40000.07"));
    // A file without the version block yields an empty string.
    crear(f, "sin version");
    EXPECT_EQ(q::HTMLHelp::fileVersionText(f), QString());
}

TEST_F(Ayuda, PopupsHandleAndHelpFileNames)
{
    // Before any window is shown there is no handle, so the call returns 0 and shows a message.
    EXPECT_EQ(hh.HHWndHandle(), 0u);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("No HTML Help window handle to retrieve."));

    hh.HHPopupType = 4;
    hh.HHPopupTextBold = true;
    hh.HHPopupTextColor = 0xFF;
    // With type 4, bold and red set, empty text leaves those properties untouched.
    hh.HHDisplayPopup(nullptr); // empty text: nothing shown, nothing reset
    EXPECT_TRUE(hh.HHPopupTextBold);
    EXPECT_EQ(hh.HHPopupTextColor, 0xFFu);
    hh.HHPopupType = 3;
    hh.HHPopupText = QStringLiteral("Ayuda");
    hh.HHDisplayPopup(nullptr); // no pop-up of that type
    EXPECT_TRUE(hh.HHPopupTextBold);
    // The font text reflects the bold flag set above.
    EXPECT_EQ(hh.HHPopupFontText(), QStringLiteral("Arial, 10, ascii, Bold "));
    hh.HHPopupType = 4;
    // The global tool-tip look is captured to prove the pop-up styles only itself.
    const QColor fondoTips = QToolTip::palette().color(QPalette::ToolTipBase);
    const QFont fuenteTips = QToolTip::font();
    hh.HHDisplayPopup(nullptr); // shown: the pop-up properties go back to their defaults
    QLabel* popup = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("HHPopup") && w->isVisible())
            popup = qobject_cast<QLabel*>(w);
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text(), QStringLiteral("Ayuda"));
    // A colour value of 0xFF gives (255, 0, 0): the low byte is red.
    EXPECT_EQ(popup->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(popup->font().bold());
    // The program's own tool tips keep their look; the next key closes the pop-up.
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), fondoTips);
    EXPECT_EQ(QToolTip::font(), fuenteTips);
    const QPointer<QLabel> vigilado(popup);
    QTest::keyClick(popup, Qt::Key_Escape);
    // Pending deleteLater calls run here, so the guarded pointer goes null if the key closed the
    // pop-up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigilado.isNull());
    // Closing resets bold and colour but keeps the pop-up type.
    EXPECT_FALSE(hh.HHPopupTextBold);
    EXPECT_EQ(hh.HHPopupTextColor, 0u);
    EXPECT_EQ(hh.HHPopupType, 4);
    hh.HHPopupType = 2;
    // Pop-up type 2 throws instead of showing anything.
    EXPECT_THROW(hh.HHDisplayPopup(nullptr), vb::Error);

    // Choice 1 gives a path in the program's folder, choice 2 a bare name and choice 3 nothing.
    EXPECT_EQ(hh.HHSetHelpFile(1), QCoreApplication::applicationDirPath() + QStringLiteral("/Library.chm"));
    EXPECT_EQ(hh.HHSetHelpFile(2), QStringLiteral("Library.txt"));
    EXPECT_EQ(hh.HHSetHelpFile(3), QString());
}
