// A box's maximum length limits the operator's typing and pasting, never what code writes.
#include "platform/desktop/LargoMaximo.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(LargoMaximo, LimitsTypingAndPastingButNotTheTextCodeWrites)
{
    QLineEdit caja;
    desktop::fijaLargoMaximo(&caja, 10);
    EXPECT_EQ(desktop::largoMaximo(&caja), 10);

    QTest::keyClicks(&caja, QStringLiteral("31/01/20245"));
    EXPECT_EQ(caja.text(), QStringLiteral("31/01/2024"));

    // Code writes a date and time: kept whole. Typing adds nothing to it, deleting works.
    caja.setText(QStringLiteral("31/01/2024 10:20:30"));
    EXPECT_EQ(caja.text(), QStringLiteral("31/01/2024 10:20:30"));
    QTest::keyClicks(&caja, QStringLiteral("x"));
    EXPECT_EQ(caja.text(), QStringLiteral("31/01/2024 10:20:30"));
    QTest::keyClick(&caja, Qt::Key_Backspace);
    EXPECT_EQ(caja.text(), QStringLiteral("31/01/2024 10:20:3"));

    // A paste takes what fits, wherever the caret stands.
    struct Caso {
        const char* antes;
        int caret;
        const char *pegado, *despues;
    } casos[] = {
        {"", 0, "31/01/2024 10:20", "31/01/2024"},
        {"31/2024", 2, "/01/99", "31/01/2024"},
        {"1234567890", 5, "x", "1234567890"},
    };
    for (const auto& c : casos) {
        caja.setText(QString::fromUtf8(c.antes));
        caja.setCursorPosition(c.caret);
        QApplication::clipboard()->setText(QString::fromUtf8(c.pegado));
        caja.paste();
        EXPECT_EQ(caja.text(), QString::fromUtf8(c.despues)) << c.antes << " + " << c.pegado;
    }

    desktop::fijaLargoMaximo(&caja, 0);
    EXPECT_EQ(desktop::largoMaximo(&caja), 0);
    caja.setText(QStringLiteral("1234567890"));
    QTest::keyClicks(&caja, QStringLiteral("12"));
    EXPECT_EQ(caja.text(), QStringLiteral("123456789012"));
}
