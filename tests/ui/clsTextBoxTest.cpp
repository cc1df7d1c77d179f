#include "support/Espera.h"
#include "ui/clsTextBox.h"
#include "platform/desktop/LargoMaximo.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "ui/Validacion.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A data window as the work windows set it up: three boxes (the middle one a date box), a
// button that validates and an exit button that does not.
struct Ventana {
    QWidget w;
    QLineEdit* txt[3];
    QPushButton* cmdAcepta;
    QPushButton* cmdSale;
    q::clsTextBox* tb;
    int aceptas = 0;
    int sales = 0;
    desktop::ScriptedDesktop desk;
    const std::vector<desktop::Message>& mensajes = desk.messages();

    Ventana()
    {
        auto* lay = new QVBoxLayout(&w);
        for (auto*& t : txt) {
            t = new QLineEdit(&w);
            lay->addWidget(t);
        }
        txt[1]->setToolTip(QStringLiteral("Fecha de la prestación"));
        cmdAcepta = new QPushButton(QStringLiteral("&Acepta"), &w);
        cmdSale = new QPushButton(QStringLiteral("&Sale"), &w);
        lay->addWidget(cmdAcepta);
        lay->addWidget(cmdSale);
        q::Validacion::setCausesValidation(cmdSale, false);
        QObject::connect(cmdAcepta, &QPushButton::clicked, [this] { ++aceptas; });
        QObject::connect(cmdSale, &QPushButton::clicked, [this] { ++sales; });

        tb = new q::clsTextBox(&w);
        tb->setFechaMin(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        tb->setFechaMax(QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
        tb->setPAllowColorChange(true);
        tb->setPBackColor_GotFocus(0x8000000E);
        tb->setPForeColor_GotFocus(0x800000);
        tb->setPBackColor_Normal(0xCAF2ED);
        tb->setPForeColor_Normal(0);
        tb->adjuntar(txt[0], q::clsTextBox::Foco | q::clsTextBox::Teclas);
        tb->adjuntar(txt[1], q::clsTextBox::Foco | q::clsTextBox::Teclas | q::clsTextBox::Fecha);
        tb->adjuntar(txt[2], q::clsTextBox::Foco | q::clsTextBox::Teclas);

        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, testsupport::tope(20000)));
    }

    void enfocar(int i)
    {
        cmdSale->setFocus(Qt::OtherFocusReason);
        txt[i]->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
};

QColor base(const QLineEdit* t)
{
    return t->palette().color(QPalette::Base);
}
QColor texto(const QLineEdit* t)
{
    return t->palette().color(QPalette::Text);
}

// A click as the window system delivers it: through the window, before the widget gets the focus.
void clic(QWidget* boton)
{
    QWidget* top = boton->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      boton->mapTo(top, boton->rect().center()));
}

} // namespace

TEST(clsTextBox, FocusColoursEnterAndEscape)
{
    Ventana v;
    v.txt[0]->setText(QStringLiteral("ABC"));
    v.enfocar(0);
    EXPECT_EQ(QApplication::focusWidget(), v.txt[0]);
    EXPECT_EQ(base(v.txt[0]), QGuiApplication::palette().color(QPalette::HighlightedText));
    EXPECT_EQ(texto(v.txt[0]), QColor(0, 0, 0x80)); // navy
    EXPECT_TRUE(v.txt[0]->font().bold());
    EXPECT_EQ(v.txt[0]->selectedText(), QStringLiteral("ABC"));

    // Escape after editing: the text on entry, caret at the end; the key is swallowed.
    QTest::keyClicks(v.txt[0], QStringLiteral("XY"));
    ASSERT_EQ(v.txt[0]->text(), QStringLiteral("XY"));
    QTest::keyClick(v.txt[0], Qt::Key_Escape);
    EXPECT_EQ(v.txt[0]->text(), QStringLiteral("ABC"));
    EXPECT_EQ(v.txt[0]->cursorPosition(), 3);

    // Enter inserts nothing and moves to the next box once the event is done.
    QTest::keyClick(v.txt[0], Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), v.txt[1]);
    EXPECT_EQ(v.txt[0]->text(), QStringLiteral("ABC"));
    EXPECT_EQ(base(v.txt[0]), QColor(0xED, 0xF2, 0xCA));
    EXPECT_EQ(texto(v.txt[0]), QColor(Qt::black));
    EXPECT_FALSE(v.txt[0]->font().bold());
    EXPECT_TRUE(v.txt[1]->font().bold());

    // Escape in a box entered empty empties it again.
    QTest::keyClicks(v.txt[1], QStringLiteral("1"));
    QTest::keyClick(v.txt[1], Qt::Key_Escape);
    EXPECT_EQ(v.txt[1]->text(), QString());
}

TEST(clsTextBox, LiveDateMaskWhileTyping)
{
    Ventana v;
    v.enfocar(1);
    QTest::keyClicks(v.txt[1], QStringLiteral("123"));
    EXPECT_EQ(v.txt[1]->text(), QStringLiteral("12/3"));
    EXPECT_EQ(v.txt[1]->cursorPosition(), 4);
    QTest::keyClicks(v.txt[1], QStringLiteral("45678"));
    EXPECT_EQ(v.txt[1]->text(), QStringLiteral("12/34/5678"));
    // A letter: red, kept as typed, until a later change is accepted again.
    v.txt[1]->clear();
    QTest::keyClicks(v.txt[1], QStringLiteral("1a"));
    EXPECT_EQ(v.txt[1]->text(), QStringLiteral("1a"));
    EXPECT_EQ(texto(v.txt[1]), QColor(255, 0, 0));
    QTest::keyClick(v.txt[1], Qt::Key_Backspace);
    EXPECT_EQ(texto(v.txt[1]), QColor(0, 0, 0x80));
}

TEST(clsTextBox, FailedCheckKeepsTheFocusButTheExitButtonWorks)
{
    Ventana v;
    v.enfocar(1);
    QTest::keyClicks(v.txt[1], QStringLiteral("3102"));
    QTest::keyClicks(v.txt[1], QStringLiteral("2024")); // 31/02/2024
    ASSERT_EQ(v.txt[1]->text(), QStringLiteral("31/02/2024"));

    // Tab: the check refuses, the message names the box, the focus stays.
    QTest::keyClick(v.txt[1], Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(v.mensajes.size(), 1u);
    EXPECT_EQ(v.mensajes[0].text, QStringLiteral("NO es una fecha valida\nFecha de la prestación"));
    EXPECT_EQ(v.mensajes[0].title, QStringLiteral("Error de Carga"));
    EXPECT_EQ(v.mensajes[0].icon, desktop::Icon::Critical);
    EXPECT_EQ(QApplication::focusWidget(), v.txt[1]);
    EXPECT_EQ(v.txt[1]->selectedText(), QStringLiteral("31/02/2024"));

    // Enter and a click on the validating button are refused alike; the button is not clicked.
    QTest::keyClick(v.txt[1], Qt::Key_Return);
    QCoreApplication::processEvents();
    clic(v.cmdAcepta);
    EXPECT_EQ(v.mensajes.size(), 3u);
    EXPECT_EQ(v.aceptas, 0);
    EXPECT_EQ(QApplication::focusWidget(), v.txt[1]);

    // The validating button's access key is refused too.
    QTest::keyClick(v.txt[1], Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(v.mensajes.size(), 4u);
    EXPECT_EQ(v.aceptas, 0);

    // The exit button does not validate: its click, or its access key, goes through.
    QTest::keyClick(v.txt[1], Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(testsupport::esperaQue([&] { return v.sales == 1; })); // an access key clicks after a moment
    v.txt[1]->setFocus();
    clic(v.cmdSale);
    EXPECT_EQ(v.sales, 2);
    EXPECT_EQ(v.mensajes.size(), 4u);

    // A date outside the bounds: refused, but already shown as dd/mm/yyyy.
    v.enfocar(1);
    v.txt[1]->setText(QStringLiteral("1/6/2025"));
    QTest::keyClick(v.txt[1], Qt::Key_Tab);
    ASSERT_EQ(v.mensajes.size(), 5u);
    EXPECT_TRUE(v.mensajes[4].text.startsWith(
        QStringLiteral("Excede el valor Maximo permitido para este campo 31/12/2024\n")));
    EXPECT_EQ(v.txt[1]->text(), QStringLiteral("01/06/2025"));
    EXPECT_EQ(QApplication::focusWidget(), v.txt[1]);

    // Corrected: the move goes on and the date is rewritten.
    v.txt[1]->setText(QStringLiteral("5/3/24"));
    clic(v.cmdAcepta);
    EXPECT_EQ(v.mensajes.size(), 5u);
    EXPECT_EQ(v.aceptas, 1);
    EXPECT_EQ(v.txt[1]->text(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(desktop::largoMaximo(v.txt[1]), 10);
}

TEST(clsTextBox, TheCheckIsOwedPastTheExitButton)
{
    // The exit button takes the focus without a check, but the check is still owed: the next move
    // to a control that validates runs it, and a refusal sends the focus back to the date box.
    Ventana v;
    v.enfocar(1);
    v.txt[1]->setText(QStringLiteral("31/02/2024"));
    clic(v.cmdSale);
    EXPECT_EQ(v.sales, 1);
    EXPECT_EQ(QApplication::focusWidget(), v.cmdSale);
    EXPECT_TRUE(v.mensajes.empty());

    clic(v.txt[2]);
    ASSERT_EQ(v.mensajes.size(), 1u);
    EXPECT_TRUE(v.mensajes[0].text.startsWith(QStringLiteral("NO es una fecha valida")));
    EXPECT_EQ(QApplication::focusWidget(), v.txt[1]);

    clic(v.cmdSale);
    QTest::keyClick(v.cmdSale, Qt::Key_Tab);
    EXPECT_EQ(v.mensajes.size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), v.txt[1]);

    // Emptied, the box lets the focus go anywhere.
    v.txt[1]->clear();
    clic(v.cmdSale);
    clic(v.txt[2]);
    EXPECT_EQ(v.mensajes.size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), v.txt[2]);
}

TEST(clsTextBox, DefaultsChangeNoColoursAndFiltersRewriteFromChange)
{
    QWidget w;
    auto* box = new QLineEdit(&w);
    q::clsTextBox tb(&w);
    const QColor antes = base(box);
    tb.GotFocus(box);
    tb.LostFocus(box);
    EXPECT_EQ(base(box), antes);
    EXPECT_FALSE(box->font().bold());

    QObject::connect(box, &QLineEdit::textChanged, &tb, [&] { tb.Integer_Pos(box); });
    box->setText(QStringLiteral("a12b"));
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    EXPECT_TRUE(box->alignment() & Qt::AlignRight);

    auto* voucher = new QLineEdit(&w);
    QObject::connect(voucher, &QLineEdit::textChanged, &tb, [&] { tb.CaseUpper(voucher); });
    voucher->setText(QStringLiteral("ab12"));
    voucher->setCursorPosition(2);
    voucher->insert(QStringLiteral("c"));
    EXPECT_EQ(voucher->text(), QStringLiteral("ABC12"));
    EXPECT_EQ(voucher->cursorPosition(), 3);

    // KeyUp: Up and Down are keys only for its callers; Escape restores.
    int code = 40;
    tb.KeyUp(box, code);
    EXPECT_EQ(code, 0);
    code = 65;
    tb.KeyUp(box, code);
    EXPECT_EQ(code, 65);
    int ascii = 38;
    tb.KeyPress(box, ascii);
    EXPECT_EQ(ascii, 38);
}

TEST(clsTextBox, ClosingTheWindowLeavesTheBoxForTheNextShowing)
{
    // Windows are kept and shown again: the box focused at the closing must not come back bold,
    // nor give back on Escape the text it had in the previous showing.
    Ventana v;
    v.txt[0]->setText(QStringLiteral("anterior"));
    v.enfocar(0);
    ASSERT_TRUE(v.txt[0]->font().bold());
    v.w.hide();
    EXPECT_FALSE(v.txt[0]->font().bold());
    EXPECT_EQ(base(v.txt[0]), QColor(0xED, 0xF2, 0xCA));

    QWidget otra; // another window active in between
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra, testsupport::tope(20000)));
    v.txt[0]->setText(QStringLiteral("nuevo"));
    v.w.show();
    v.w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v.w, testsupport::tope(20000)));
    // The focus comes back to the box the window remembers, as on any activation.
    if (QApplication::focusWidget() != v.txt[0])
        v.txt[0]->setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), v.txt[0]);
    EXPECT_TRUE(v.txt[0]->font().bold());
    QTest::keyClicks(v.txt[0], QStringLiteral("x"));
    QTest::keyClick(v.txt[0], Qt::Key_Escape);
    EXPECT_EQ(v.txt[0]->text(), QStringLiteral("nuevo"));
}

TEST(clsTextBox, AHelperDeletedBeforeItsWindowLeavesNoCheckBehind)
{
    // A helper made without a window hands the date check to the box's window, which outlives it.
    Ventana v;
    auto* suelto = new q::clsTextBox(nullptr);
    suelto->adjuntar(v.txt[0], q::clsTextBox::Fecha);
    delete suelto;
    v.enfocar(0);
    v.txt[0]->setText(QStringLiteral("no es fecha"));
    QTest::keyClick(v.txt[0], Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(v.mensajes.empty());
    EXPECT_EQ(QApplication::focusWidget(), v.txt[1]);
}
