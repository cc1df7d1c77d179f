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
    // Whether openDocument reports success (default true).
    void setOpenSucceeds(bool ok) { openSucceeds_ = ok; }

    // What was shown, in order.
    const std::vector<Message>& messages() const { return messages_; }
    QStringList texts() const;
    const std::vector<FileRequest>& fileRequests() const { return fileRequests_; }
    int printerDialogs() const { return printerDialogs_; }
    const QStringList& openedDocuments() const { return opened_; }
    // Scripted answers, files and printers not used yet.
    std::size_t unused() const { return answers_.size() + files_.size() + printers_.size(); }
    void clear();

    Answer messageBox(const Message& message) override;
    QString pickFile(const QString& title, const QString& filter, bool forSave) override;
    QString pickPrinter() override;
    bool openDocument(const QString& pathOrUrl) override;

private:
    [[noreturn]] static void fail(const QString& what);

    Backend* previous_ = nullptr;
    QString printerBefore_;
    std::deque<Answer> answers_;
    std::deque<QString> files_;
    std::deque<QString> printers_;
    bool openSucceeds_ = true;
    std::vector<Message> messages_;
    std::vector<FileRequest> fileRequests_;
    int printerDialogs_ = 0;
    QStringList opened_;
};

} // namespace desktop
