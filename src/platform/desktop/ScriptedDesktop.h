#pragma once
// Test stand-in for the desktop seams: answers message boxes, file and printer pickers from a
// script and records everything shown, so a test never blocks on a dialog. Installing it
// replaces the real backend until it is destroyed.
//
//   desktop::ScriptedDesktop desk;
//   desk.answer(desktop::vbYes);
//   window.cmdGraba_Click();
//   EXPECT_EQ(desk.messages().at(0).text, "CONFIRMA ...");
//
// A box with a single OK button is answered OK without using the script. Any other box,
// picker or printer dialog with nothing scripted, or a scripted answer the box does not offer,
// throws UnscriptedDialog (logged as well, in case the code under test swallows it).
// The printer chosen while it is installed is forgotten when it goes.
#include "platform/desktop/Desktop.h"

#include <QStringList>
#include <deque>
#include <utility>
#include <vector>

namespace desktop {

// Not a std::exception, so program code that skips failing statements cannot swallow it.
struct UnscriptedDialog {
    QString what;
};

struct FileRequest {
    QString title;
    QString filter;
    bool forSave = false;
    QString suggested;
    bool operator==(const FileRequest&) const = default;
};

class ScriptedDesktop : public Backend {
public:
    ScriptedDesktop();
    ~ScriptedDesktop() override;
    ScriptedDesktop(const ScriptedDesktop&) = delete;
    ScriptedDesktop& operator=(const ScriptedDesktop&) = delete;

    // Script: the next answers, in order. An empty file or printer name plays Cancel.
    void answer(Answer a) { answers_.push_back(a); }
    void file(const QString& path) { files_.push_back(path); }
    void printer(const QString& name) { printers_.push_back(name); }
    // The next input box's text; an empty one plays Cancel.
    void input(const QString& text) { inputs_.push_back(text); }
    // Whether openDocument reports success (default true).
    void setOpenSucceeds(bool ok) { openSucceeds_ = ok; }

    // What was shown, in order.
    const std::vector<Message>& messages() const { return messages_; }
    QStringList texts() const;
    const std::vector<FileRequest>& fileRequests() const { return fileRequests_; }
    int printerDialogs() const { return printerDialogs_; }
    const QStringList& openedDocuments() const { return opened_; }
    // The prompts and titles of the input boxes shown, in order.
    const std::vector<std::pair<QString, QString>>& inputRequests() const { return inputRequests_; }
    // Scripted answers, files and printers not used yet.
    std::size_t unused() const { return answers_.size() + files_.size() + printers_.size() + inputs_.size(); }
    void clear();

    Answer messageBox(const Message& message) override;
    QString pickFile(const QString& title, const QString& filter, bool forSave, const QString& suggested) override;
    QString pickPrinter() override;
    bool openDocument(const QString& pathOrUrl) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

private:
    [[noreturn]] static void fail(const QString& what);

    Backend* previous_ = nullptr;
    QString printerBefore_;
    std::deque<Answer> answers_;
    std::deque<QString> files_;
    std::deque<QString> printers_;
    std::deque<QString> inputs_;
    std::vector<std::pair<QString, QString>> inputRequests_;
    bool openSucceeds_ = true;
    std::vector<Message> messages_;
    std::vector<FileRequest> fileRequests_;
    int printerDialogs_ = 0;
    QStringList opened_;
};

} // namespace desktop
