#pragma once
// The runtime and desktop services the toolkit uses, in one place: day-first dates, the leading
// number of a text, colour values, the message box and the beep.
#include <QColor>
#include <QDateTime>
#include <QString>
#include <functional>

namespace q::puente {

bool isDate(const QString& text);
QDateTime cDate(const QString& text); // invalid when the text is not a date
double val(const QString& text);
QColor colorVb(quint32 value);

// Message box: prompt, VB style (buttons + icon), title; returns the button pressed (1 = OK).
struct Mensaje {
    QString prompt;
    int estilo = 0;
    QString titulo;
};
int msgBox(const QString& prompt, int estilo, const QString& titulo);
// Tests answer the message boxes through this handler; when empty a real box is shown.
std::function<int(const Mensaje&)>& manejadorMsgBox();

void beep();

} // namespace q::puente
