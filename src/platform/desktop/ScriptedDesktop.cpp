/*
 * Every Backend call first records the request, then takes the front of its own queue; an empty
 * queue makes fail log and throw. Construction installs this object as the backend, keeping the
 * previous one and the default printer, and destruction puts both back.
 */
#include "platform/desktop/ScriptedDesktop.h"

#include <QDebug>
#include <algorithm>

namespace desktop {

// Members start in declaration order, so install runs before the default printer is read.
ScriptedDesktop::ScriptedDesktop() : previous_(install(this)), printerBefore_(defaultPrinter()) {}

ScriptedDesktop::~ScriptedDesktop()
{
    install(previous_);
    // Restoring the earlier default printer drops whatever printer was chosen while this one was
    // installed.
    setDefaultPrinter(printerBefore_);
}

QStringList ScriptedDesktop::texts() const
{
    QStringList out;
    for (const auto& m : messages_)
        out << m.text;
    return out;
}

void ScriptedDesktop::clear()
{
    answers_.clear();
    files_.clear();
    printers_.clear();
    inputs_.clear();
    inputRequests_.clear();
    messages_.clear();
    fileRequests_.clear();
    printerDialogs_ = 0;
    opened_.clear();
}

void ScriptedDesktop::fail(const QString& what)
{
    qCritical().noquote() << "ScriptedDesktop:" << what;
    throw UnscriptedDialog{what};
}

Answer ScriptedDesktop::messageBox(const Message& message)
{
    messages_.push_back(message);
    const auto choices = offered(message.buttons);
    // A box with one choice, such as OK alone, is answered without touching answers_.
    if (choices.size() == 1)
        return choices.front();
    if (answers_.empty())
        fail(QStringLiteral("no answer scripted for the message \"%1\" (%2)")
                 .arg(message.text, message.title));
    const Answer a = answers_.front();
    // The answer is popped before it is checked, so a mismatched answer is used up before the
    // throw.
    answers_.pop_front();
    if (std::find(choices.begin(), choices.end(), a) == choices.end())
        fail(QStringLiteral("scripted answer %1 is not a button of the message \"%2\"")
                 .arg(int(a))
                 .arg(message.text));
    return a;
}

QString ScriptedDesktop::pickFile(const QString& title, const QString& filter, bool forSave, const QString& suggested)
{
    fileRequests_.push_back(FileRequest{title, filter, forSave, suggested});
    if (files_.empty())
        fail(QStringLiteral("no file scripted for the picker \"%1\"").arg(title));
    QString path = files_.front();
    files_.pop_front();
    return path;
}

QString ScriptedDesktop::pickPrinter()
{
    ++printerDialogs_;
    if (printers_.empty())
        fail(QStringLiteral("no printer scripted"));
    QString name = printers_.front();
    printers_.pop_front();
    return name;
}

bool ScriptedDesktop::openDocument(const QString& pathOrUrl)
{
    // Never throws: every path is recorded and the scripted success is returned.
    opened_ << pathOrUrl;
    return openSucceeds_;
}

QString ScriptedDesktop::inputBox(const QString& prompt, const QString& title, const QString&)
{
    // The default text is ignored; only the prompt and the title are recorded.
    inputRequests_.emplace_back(prompt, title);
    if (inputs_.empty())
        fail(QStringLiteral("no text scripted for the input box \"%1\"").arg(prompt));
    QString text = inputs_.front();
    inputs_.pop_front();
    return text;
}

} // namespace desktop
