#pragma once
// The scripted dialogs with a look at the screen as each message box comes up: `mira` runs right
// then (what the window shows behind the question, whether a wait box is still up), and the
// scripted desktop installed before answers as usual.
#include "platform/desktop/Desktop.h"

#include <functional>
#include <utility>

namespace testsupport {

class MiraMensajes : public desktop::Backend {
public:
    explicit MiraMensajes(std::function<void(const desktop::Message&)> mira)
        : mira_(std::move(mira)), debajo_(desktop::install(this))
    {
    }
    ~MiraMensajes() override { desktop::install(debajo_); }
    MiraMensajes(const MiraMensajes&) = delete;
    MiraMensajes& operator=(const MiraMensajes&) = delete;

    desktop::Answer messageBox(const desktop::Message& m) override
    {
        mira_(m);
        return debajo_->messageBox(m);
    }
    QString pickFile(const QString& t, const QString& f, bool g, const QString& s) override
    {
        return debajo_->pickFile(t, f, g, s);
    }
    QString pickPrinter() override { return debajo_->pickPrinter(); }
    bool openDocument(const QString& d) override { return debajo_->openDocument(d); }
    QString inputBox(const QString& p, const QString& t, const QString& d) override
    {
        return debajo_->inputBox(p, t, d);
    }

private:
    std::function<void(const desktop::Message&)> mira_;
    desktop::Backend* debajo_;
};

} // namespace testsupport
