/*
 * Tests the desktop layer mostly through ScriptedDesktop, which answers message boxes, file
 * pickers, printer pickers and document opens from queues set up in advance. While a
 * ScriptedDesktop lives, msgBox, pickFile, pickPrinter and openDocument go to it instead of the
 * screen, and it records what was asked. An answer that is missing or impossible throws instead of
 * blocking. Scripts nest, and the outer script takes over again when the inner one is destroyed.
 * The remaining tests check standalone helpers: filter translation, colour values, twips, the
 * terminate unwind, the wait cursor, the real printer picker and Qt's Spanish texts.
 */
#include "platform/desktop/Colour.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace desktop;

// The lone-OK box returns vbOK without using the script. The two queued answers therefore go, in
// order, to the Yes/No and Abort/Retry/Ignore boxes, and none is left over.
TEST(Desktop, ScriptedAnswersInOrderAndRecordsEveryBox)
{
    ScriptedDesktop desk;
    desk.answer(vbNo);
    desk.answer(vbRetry);
    EXPECT_EQ(msgBox(QStringLiteral("Sale del Sistema"), Buttons::OK, Icon::Information), vbOK);
    EXPECT_EQ(
        msgBox(QStringLiteral("¿Graba?"), Buttons::YesNo, Icon::Question, QStringLiteral("Confirma"), 2),
        vbNo);
    EXPECT_EQ(msgBox(QStringLiteral("Error"), Buttons::AbortRetryIgnore, Icon::Critical), vbRetry);

    // Each record holds text, buttons, icon, title and the number passed last. An omitted title is
    // recorded as "Quorvalindo" and an omitted last number as 1.
    const std::vector<Message> expected{
        {QStringLiteral("Sale del Sistema"), Buttons::OK, Icon::Information, QStringLiteral("Quorvalindo"),
         1},
        {QStringLiteral("¿Graba?"), Buttons::YesNo, Icon::Question, QStringLiteral("Confirma"), 2},
        {QStringLiteral("Error"), Buttons::AbortRetryIgnore, Icon::Critical, QStringLiteral("Quorvalindo"),
         1},
    };
    EXPECT_EQ(desk.messages(), expected);
    EXPECT_EQ(desk.unused(), 0u);
}

// With no answer queued, or with one the buttons cannot produce (vbCancel for a Yes/No box), the
// call throws UnscriptedDialog. Pickers without a scripted answer throw the same way.
TEST(Desktop, UnscriptedOrImpossibleAnswerFailsInsteadOfBlocking)
{
    ScriptedDesktop desk;
    EXPECT_THROW(msgBox(QStringLiteral("¿Sigue?"), Buttons::YesNo), UnscriptedDialog);
    desk.answer(vbCancel);
    EXPECT_THROW(msgBox(QStringLiteral("¿Sigue?"), Buttons::YesNo), UnscriptedDialog);
    EXPECT_THROW(pickFile(QStringLiteral("Adjuntar"), QStringLiteral("*.pdf")), UnscriptedDialog);
    EXPECT_THROW(pickPrinter(), UnscriptedDialog);
    EXPECT_EQ(desk.messages().size(), 2u); // recorded even though they failed
}

TEST(Desktop, PickersAndDocumentsFollowTheScript)
{
    ScriptedDesktop desk;
    const QString filter = QStringLiteral("(*.jpg;*.jpeg;*.png;*.pdf)|*.jpg;*.jpeg;*.png;*.pdf");
    desk.file(QStringLiteral("/tmp/a.pdf"));
    desk.file(QString()); // cancelled
    desk.printer(QStringLiteral("Laser"));
    // An empty name scripts a cancelled printer dialog, just as an empty file name scripts a
    // cancelled file dialog.
    desk.printer(QString());
    EXPECT_EQ(pickFile(QStringLiteral("Adjuntar"), filter), QStringLiteral("/tmp/a.pdf"));
    EXPECT_EQ(pickFile(QStringLiteral("Guardar"), filter, true), QString());
    EXPECT_EQ(pickPrinter(), QStringLiteral("Laser"));
    EXPECT_EQ(pickPrinter(), QString());
    // defaultPrinter keeps the last printer actually chosen, so the second, cancelled pick leaves
    // "Laser".
    EXPECT_EQ(defaultPrinter(), QStringLiteral("Laser")); // a cancel keeps the earlier choice
    // The request keeps the VB-style filter untranslated. A save with no suggested name is offered
    // startFolder(true).
    EXPECT_EQ(desk.fileRequests().at(1), (FileRequest{QStringLiteral("Guardar"), filter, true, startFolder(true)}));
    EXPECT_EQ(desk.printerDialogs(), 2);

    EXPECT_TRUE(openDocument(QStringLiteral("/tmp/RI1.pdf")));
    // From here on openDocument reports failure, but each target is still recorded.
    desk.setOpenSucceeds(false);
    EXPECT_FALSE(openDocument(QStringLiteral("http://h/x.pdf")));
    EXPECT_EQ(desk.openedDocuments(),
              QStringList({QStringLiteral("/tmp/RI1.pdf"), QStringLiteral("http://h/x.pdf")}));
}

// Where the dialogs to save and to open a file start, step after step of one session: the documents
// folder (the home folder before there is one), then the folder of the last file picked, saves and
// opens apart; a path the caller names stands, a cancel changes nothing, a folder gone is not offered.
TEST(Desktop, FileDialogsStartInTheDocumentsThenWhereTheLastFileWasPicked)
{
    // Fresh settings and a fresh home mean no folder is remembered yet and "Documents" does not
    // exist until a step makes it.
    const testsupport::TempHome ajustes;
    const testsupport::TempUserHome casa;
    const QString c = casa.path();
    ScriptedDesktop desk;
    // The steps run in order and each depends on the ones before it. For example, step four picks
    // c/pdf/mayo/Orden 1.pdf, so step five's save offers c/pdf/mayo/Orden 2.pdf. Step six's open
    // still starts in Documents, because opens are remembered apart from saves. Step nine removes
    // pdf, so the save falls back to Documents.
    const struct {
        const char* paso;
        std::function<void()> antes;
        bool guardar;
        QString sugerido;
        QString elegido;       // the operator's answer (empty: cancelled)
        QString ofrecido;      // what the dialog is handed
    } pasos[] = {
        {"no documents folder", [] {}, true, "Orden 1.pdf", {}, c + "/Orden 1.pdf"},
        {"no name", [] {}, false, {}, {}, c},
        {"documents folder made", [c] { QDir(c).mkpath("Documents"); }, true, "Orden 1.pdf", {},
         c + "/Documents/Orden 1.pdf"},
        {"saved elsewhere", [c] { QDir(c).mkpath("pdf/mayo"); }, true, "Orden 1.pdf", c + "/pdf/mayo/Orden 1.pdf",
         c + "/Documents/Orden 1.pdf"},
        {"the next save", [] {}, true, "Orden 2.pdf", {}, c + "/pdf/mayo/Orden 2.pdf"},
        {"an open is apart", [] {}, false, {}, c + "/Documents/informe.jpg", c + "/Documents"},
        {"a cancel keeps it", [] {}, true, "Orden 3.pdf", {}, c + "/pdf/mayo/Orden 3.pdf"},
        {"a path named stands", [] {}, true, "/var/tmp/x.pdf", {}, "/var/tmp/x.pdf"},
        {"the folder gone", [c] { QDir(c + "/pdf").removeRecursively(); }, true, "Orden 4.pdf", {},
         c + "/Documents/Orden 4.pdf"},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.paso);
        p.antes();
        // Wipes earlier requests so exactly one request, this step's, is checked.
        desk.clear();
        desk.file(p.elegido);
        EXPECT_EQ(pickFile(QStringLiteral("Elegir"), QStringLiteral("PDF (*.pdf)|*.pdf"), p.guardar, p.sugerido),
                  p.elegido);
        ASSERT_EQ(desk.fileRequests().size(), 1U);
        // Compared as std::string so a failure prints both paths.
        EXPECT_EQ(desk.fileRequests()[0].suggested.toStdString(), p.ofrecido.toStdString());
    }
}

// Box "a" and the printer choice belong only to `inner`. After it is gone, `outer` sees no chosen
// printer and records just box "b".
TEST(Desktop, ScriptsNestAndRestore)
{
    ScriptedDesktop outer;
    {
        ScriptedDesktop inner;
        msgBox(QStringLiteral("a"));
        EXPECT_EQ(inner.messages().size(), 1u);
        inner.printer(QStringLiteral("Laser"));
        pickPrinter();
    }
    EXPECT_EQ(defaultPrinter(), QString());
    msgBox(QStringLiteral("b"));
    EXPECT_EQ(outer.texts(), QStringList{QStringLiteral("b")});
}

// VB filters alternate description|pattern. In the Qt form each pair becomes "description
// (patterns)" joined by ";;". When the description is itself the parenthesised list, only the
// patterns remain, separated by spaces instead of semicolons. A bare pattern and the empty filter
// pass through unchanged.
TEST(Desktop, FileFilterTranslation)
{
    const struct {
        const char* vb;
        const char* qt;
    } cases[] = {
        {"(*.jpg;*.jpeg;*.png;*.pdf)|*.jpg;*.jpeg;*.png;*.pdf", "*.jpg *.jpeg *.png *.pdf"},
        {"Imágenes (*.jpg)|*.jpg|Todos|*.*", "Imágenes (*.jpg);;Todos (*.*)"},
        {"*.pdf", "*.pdf"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qtFileFilter(QString::fromUtf8(c.vb)), QString::fromUtf8(c.qt)) << c.vb;
}

namespace {
// Tells how terminate left. It gives the Terminated code only if the local Guard's destructor ran,
// meaning the stack unwound. It gives -2 if the Guard did not run, -1 if the exception was caught
// as a std::exception, and -3 if terminate returned at all.
int unwindAt(int code)
{
    struct Guard {
        bool& done;
        ~Guard() { done = true; }
    };
    bool cleaned = false;
    try {
        Guard g{cleaned};
        terminate(code);
    } catch (const std::exception&) {
        return -1; // must not be caught as an ordinary failure
    } catch (const Terminated& t) {
        return cleaned ? t.code() : -2;
    }
    return -3;
}
} // namespace

// Zero and non-zero codes both come back unchanged.
TEST(Desktop, TerminateUnwindsToTheCaller)
{
    EXPECT_EQ(unwindAt(0), 0);
    EXPECT_EQ(unwindAt(3), 3);
}

// The real printer picker on a machine with no printer: the operator is told, nothing is chosen.
TEST(Desktop, PickingAPrinterWhereThereIsNoneSaysSo)
{
    // The check is only meaningful without printers, since otherwise the real print dialog would
    // be waiting for an operator.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    QString shown;
    QTimer cierra;
    // Every 10 ms, records the text of any message box and closes whatever modal widget is up, so
    // pickPrinter always returns.
    QObject::connect(&cierra, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            shown = box->text();
        if (modal)
            modal->close(); // a print dialog too: the test must end either way
    });
    cierra.start(10);
    EXPECT_EQ(pickPrinter(), QString());
    EXPECT_EQ(shown.toStdString(), "No hay ninguna impresora instalada.");
}

TEST(Desktop, YieldRunsPendingEvents)
{
    bool ran = false;
    // A zero-delay single shot runs only when queued events are processed, so `ran` shows whether
    // yieldToEvents processed them.
    QTimer::singleShot(0, [&] { ran = true; });
    yieldToEvents();
    EXPECT_TRUE(ran);
}

// Each WaitCursor undoes only its own override. Leaving `inner` keeps the wait cursor, and only
// leaving `outer` clears it.
TEST(Desktop, WaitCursorNestsAndRestores)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        {
            WaitCursor inner;
            ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        }
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Desktop, ColoursFixedAndSystem)
{
    // Distinct colours in the Active group show which palette role each system value reads.
    QPalette p;
    p.setColor(QPalette::Active, QPalette::Base, QColor(1, 1, 1));
    p.setColor(QPalette::Active, QPalette::Text, QColor(2, 2, 2));
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(3, 3, 3));
    p.setColor(QPalette::Active, QPalette::HighlightedText, QColor(4, 4, 4));
    p.setColor(QPalette::Active, QPalette::Button, QColor(5, 5, 5));
    const struct {
        std::uint32_t value;
        QColor colour;
    } cases[] = {
        {0x00CAF2EDu, QColor(0xED, 0xF2, 0xCA)}, // normal back colour of entry boxes: red in the low byte
        {0x00800000u, QColor(0, 0, 0x80)},       // focus text colour: dark blue
        {0x000000FFu, QColor(0xFF, 0, 0)},       {0x00FFFFFFu, QColor(0xFF, 0xFF, 0xFF)},
        {0x80000005u, QColor(1, 1, 1)}, // window background
        {0x80000008u, QColor(2, 2, 2)}, // window text
        {0x8000000Du, QColor(3, 3, 3)}, // highlight
        {0x8000000Eu, QColor(4, 4, 4)}, // highlight text: the focus back colour
        {0x8000000Fu, QColor(5, 5, 5)}, // button face
    };
    // Packed values carry red in the low byte, so 0x000000FF is pure red. Values with the top bit
    // set name a palette role by their low number instead of a colour.
    for (const auto& c : cases)
        EXPECT_EQ(vbColor(c.value, p), c.colour) << std::hex << c.value;
    // The reverse packing: red 0xED, green 0xF2 and blue 0xCA pack to 0x00CAF2ED.
    EXPECT_EQ(vbColorValue(QColor(0xED, 0xF2, 0xCA)), 0x00CAF2EDu);
}

TEST(Desktop, TwipsToPixels)
{
    // The numbers fit 15 twips per pixel rounded to nearest: 7395/15 = 493, 4890/15 = 326, 7/15 ≈
    // 0.47 gives 0 and 8/15 ≈ 0.53 gives 1. Back again, 378 × 15 = 5670.
    EXPECT_EQ(twipsToPixels(7395), 493);
    EXPECT_EQ(twipsToPixels(4890), 326);
    EXPECT_EQ(twipsToPixels(7), 0);
    EXPECT_EQ(twipsToPixels(8), 1);
    EXPECT_EQ(pixelsToTwips(378), 5670);
}

TEST(SpanishQtTexts, QtsOwnTextsAreSpanishWhileItLives)
{
    // Asks Qt for its own line-edit "&Undo" text, so the result shows which translation is
    // installed.
    const auto deshacer = [] { return QCoreApplication::translate("QLineEdit", "&Undo"); };
    {
        const desktop::SpanishQtTexts textos;
        ASSERT_TRUE(textos.loaded()) << "Qt's translation files (qt6-translations-l10n) are missing";
        EXPECT_EQ(deshacer(), QStringLiteral("&Deshacer"));
    }
    // Once the object is destroyed, Qt's texts fall back to English.
    EXPECT_EQ(deshacer(), QStringLiteral("&Undo"));
}
