/*
 * Implements the toolkit's runtime helpers: a day-first date parser that isDate builds on, a
 * reader for the leading number of a text, a converter from colour values to QColor, a message box
 * and the beep. The functions are independent of each other. The only shared state is the
 * message-box handler, a function-local static that msgBox consults before building any dialog.
 */
#include "ui/Puente.h"

#include <QApplication>
#include <QMessageBox>
#include <QPalette>
#include <QRegularExpression>

namespace q::puente {

QDateTime cDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,2})[/\-.](\d{1,2})(?:[/\-.](\d{1,4}))?(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    // With no year given, the current year is used. A two-digit year below 30 lands in the 2000s
    // and any other in the 1900s, so "5/3/29" gives 2029 and "5/3/30" gives 1930. A longer year
    // written below 100, such as "0099", is rejected.
    int year = QDate::currentDate().year();
    if (m.capturedLength(3) > 0) {
        year = m.captured(3).toInt();
        if (m.capturedLength(3) <= 2)
            year += year < 30 ? 2000 : 1900;
        else if (year < 100)
            return {};
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    // Midnight when no time is given. An absent seconds group converts to 0.
    QTime time(0, 0);
    if (m.capturedLength(4) > 0) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!time.isValid())
            return {};
    }
    return QDateTime(date, time);
}

bool isDate(const QString& text)
{
    return cDate(text).isValid();
}

double val(const QString& text)
{
    QString digits;
    bool point = false;
    bool any = false;
    // Whitespace is skipped anywhere, so "1 2" reads as 12. A sign counts only before anything
    // else, and reading stops at the first other character: "-.5x" gives -0.5.
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (!any && digits.isEmpty() && (c == u'-' || c == u'+')) {
            digits += c;
            continue;
        }
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            any = true;
        } else if (c == u'.' && !point) {
            digits += c;
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return 0;
    return digits.toDouble();
}

QColor colorVb(quint32 value)
{
    // The high bit marks a system colour whose low byte picks a palette role; unlisted indices
    // fall back to Window.
    if (value & 0x80000000u) {
        const QPalette p = QGuiApplication::palette();
        switch (value & 0xFFu) {
        case 0x05:
            return p.color(QPalette::Base);
        case 0x08:
            return p.color(QPalette::Text);
        case 0x0D:
            return p.color(QPalette::Highlight);
        case 0x0E:
            return p.color(QPalette::HighlightedText);
        case 0x0F:
            return p.color(QPalette::Button);
        case 0x12:
            return p.color(QPalette::ButtonText);
        default:
            return p.color(QPalette::Window);
        }
    }
    // Otherwise the low byte is red, the next green and the third blue: 0x0000FF is pure red.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::function<int(const Mensaje&)>& manejadorMsgBox()
{
    static std::function<int(const Mensaje&)> handler;
    return handler;
}

int msgBox(const QString& prompt, int estilo, const QString& titulo)
{
    // An installed handler answers in place of the dialog.
    if (auto& handler = manejadorMsgBox())
        return handler(Mensaje{prompt, estilo, titulo});
    QMessageBox box;
    box.setWindowTitle(titulo.isEmpty() ? QStringLiteral("Quorvalindo") : titulo);
    box.setText(prompt);
    // Only the icon bits are read; the button bits are ignored, and a shown dialog returns 1
    // whatever is pressed.
    switch (estilo & 0x70) {
    case 16:
        box.setIcon(QMessageBox::Critical);
        break;
    case 48:
        box.setIcon(QMessageBox::Warning);
        break;
    case 64:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    box.exec();
    return 1;
}

void beep()
{
    QApplication::beep();
}

} // namespace q::puente
