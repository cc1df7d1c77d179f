// The real message box, driven offscreen: Spanish captions, default button, Escape.
#include "platform/desktop/Desktop.h"
#include "support/Espera.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace desktop;

namespace {

// Runs `step` on the modal box once it is up.
void whenBoxShows(std::function<void(QMessageBox*)> step)
{
    // The timer has no parent and deletes itself once it finds the box. It polls every 5 ms
    // because the box only appears inside the modal loop that msgBox starts, so `step` has to be
    // queued before that call blocks.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        // Only a visible QMessageBox counts. Another kind of modal widget, or a box not yet shown,
        // leaves the timer running for its next tick.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && box->isVisible()) {
            // Stopping before `step` runs means a later tick cannot run `step` a second time while
            // `step` itself spins the event loop, as the processEvents call in the
            // Escape-and-close test does.
            timer->stop();
            timer->deleteLater();
            step(box);
        }
    });
    timer->start(5);
}

// Matches the visible caption exactly and returns the first button that carries it, or null when
// none does.
QPushButton* buttonCaptioned(QMessageBox* box, const QString& caption)
{
    for (QAbstractButton* b : box->buttons())
        if (b->text() == caption)
            return qobject_cast<QPushButton*>(b);
    return nullptr;
}

// Sorted so the comparison does not depend on the order Qt lays the buttons out in.
QStringList captions(QMessageBox* box)
{
    QStringList out;
    for (QAbstractButton* b : box->buttons())
        out << b->text();
    out.sort();
    return out;
}

} // namespace

// The text "<b>1</b>\r2" checks two rules at once: markup is shown literally, because the box is
// in plain-text format, and a carriage return turns into a newline. The 2 passed last is expected
// to make the second of Sí/No/Cancelar the default.
TEST(DesktopRealBox, ShowsTheMessageAsTextWithSpanishButtons)
{
    QString title, text;
    QStringList seen;
    Qt::TextFormat format = Qt::AutoText;
    QString defaultCaption;
    // Queued before msgBox because msgBox blocks until the box is answered. Clicking "No" here is
    // what lets it return.
    whenBoxShows([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        seen = captions(box);
        defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
        buttonCaptioned(box, QStringLiteral("No"))->click();
    });
    // The empty title argument leaves the default caption, which is expected to be "Quorvalindo".
    const Answer a = msgBox(QStringLiteral("<b>1</b>\r2"), Buttons::YesNoCancel, Icon::Question, {}, 2);
    EXPECT_EQ(a, vbNo);
    EXPECT_EQ(title, QStringLiteral("Quorvalindo"));
    EXPECT_EQ(text, QStringLiteral("<b>1</b>\n2"));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(seen, QStringList({QStringLiteral("Cancelar"), QStringLiteral("No"), QStringLiteral("Sí")}));
    EXPECT_EQ(defaultCaption, QStringLiteral("No"));
}

// Escape gives the Cancel answer where a Cancel button exists, and OK when OK is the only button.
TEST(DesktopRealBox, EscapeAnswersCancelOrOkOnly)
{
    const struct {
        Buttons buttons;
        Answer answer;
    } cases[] = {{Buttons::OK, vbOK}, {Buttons::OKCancel, vbCancel}, {Buttons::RetryCancel, vbCancel}};
    for (const auto& c : cases) {
        // Each iteration needs its own poller, since each one deletes itself after answering its
        // box.
        whenBoxShows([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        EXPECT_EQ(msgBox(QStringLiteral("x"), c.buttons), c.answer) << int(c.buttons);
    }
}

// Boxes with no Cancel-like button (Yes/No, Abort/Retry/Ignore) must ignore both Escape and
// closing the window. The box stays up until a real button is pressed.
TEST(DesktopRealBox, YesNoAndAbortRetryIgnoreIgnoreEscapeAndClose)
{
    const struct {
        Buttons buttons;
        const char* press;
        Answer answer;
    } cases[] = {{Buttons::YesNo, "Sí", vbYes}, {Buttons::AbortRetryIgnore, "Omitir", vbIgnore}};
    for (const auto& c : cases) {
        bool stillUp = false;
        whenBoxShows([&](QMessageBox* box) {
            QTest::keyClick(box, Qt::Key_Escape);
            box->close();
            // Lets the key press and the close be handled before visibility is read.
            QApplication::processEvents();
            stillUp = box->isVisible();
            // A real button still has to be pressed, or msgBox would never return. The caption is
            // read from UTF-8 because "Sí" is not ASCII.
            buttonCaptioned(box, QString::fromUtf8(c.press))->click();
        });
        EXPECT_EQ(msgBox(QStringLiteral("x"), c.buttons, Icon::Critical), c.answer);
        EXPECT_TRUE(stillUp);
    }
}

// The wait window the box's hook closes is still the active one for Qt when the box comes: the box
// stands over the window beneath it, shown, and gives the keyboard back there.
TEST(DesktopRealBox, ABoxAfterTheActiveWindowHidStandsOverTheWindowBeneath)
{
    QWidget principal;
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal, testsupport::tope(20000)));
    auto* espera = new QWidget(&principal, Qt::Tool);
    espera->show();
    espera->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(espera, testsupport::tope(20000)));
    // Static, so the hook lambda, which captures nothing, can still reach the wait window.
    static QWidget* gEspera = nullptr;
    gEspera = espera;
    // The hook hides the wait window just before the box is built, while Qt still counts it as the
    // active window.
    setBeforeMessageBox([] { gEspera->hide(); });
    QWidget* dueno = nullptr;
    bool visible = false;
    whenBoxShows([&](QMessageBox* box) {
        dueno = box->parentWidget();
        visible = box->isVisible();
        box->button(QMessageBox::Ok)->click();
    });
    msgBox(QStringLiteral("No existe"), Buttons::OK, Icon::Information);
    // Cleared before `principal` and its child wait window are destroyed at the end of the scope,
    // so no later box calls the hook on a widget that is gone.
    setBeforeMessageBox(nullptr);
    // The box must belong to the window beneath the hidden wait window, not to the wait window
    // itself.
    EXPECT_EQ(dueno, &principal);
    EXPECT_TRUE(visible);
}

TEST(DesktopRealBox, OpenDocumentStartsNoOtherHandler)
{
    // Schemes other than files and web pages are refused before the desktop is asked.
    for (const char* target : {"mailto:a@b", "smb://host/share/x.pdf", "javascript:alert(1)"})
        EXPECT_FALSE(openDocument(QString::fromUtf8(target))) << target;
}
