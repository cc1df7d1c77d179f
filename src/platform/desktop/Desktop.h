#pragma once
// The desktop seams: message boxes, ending the program, file and printer pickers, opening a
// document with the desktop, the wait cursor and yielding to events. Window code calls these,
// never QMessageBox/QFileDialog/QDesktopServices, so tests answer them through ScriptedDesktop.
#include <QString>
#include <QTranslator>
#include <vector>

namespace desktop {

// The message-box button sets and icons, with the numbers the program's messages are written in.
enum class Buttons : int {
    OK = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5
};
enum class Icon : int { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };

// The button pressed; the numbers are the ones callers compare with (3 abort, 4 retry, 5 ignore ...).
enum Answer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// One message as shown: what tests read back from ScriptedDesktop.
struct Message {
    QString text;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    QString title;         // already the application title when the caller gave none
    int defaultButton = 1; // 1 to 3, left to right
    bool operator==(const Message&) const = default;
};

// The buttons a box of the given set offers, left to right.
std::vector<Answer> offered(Buttons buttons);

// The application title that a box without a title of its own carries.
QString appTitle();

// Shows a modal message box and returns the button pressed. An empty title shows appTitle().
// Escape answers Cancel when the box has one and OK on an OK box; Yes/No and Abort/Retry/Ignore
// boxes wait for a button.
Answer msgBox(const QString& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
              const QString& title = {}, int defaultButton = 1);

// Runs before every message box, whatever backend shows it; null runs nothing. The program's wait
// window sets it: a message ends the wait it would otherwise stand over.
void setBeforeMessageBox(void (*hook)());

// Ends the program, as End does: throws Terminated, which main() catches to return `code`.
// Terminated is deliberately not a std::exception, so handlers that skip failing statements
// (catch (const std::exception&), catch (const vb::Error&)) let it through; never catch (...)
// without rethrowing.
class Terminated {
public:
    explicit Terminated(int code) : code_(code) {}
    int code() const noexcept { return code_; }

private:
    int code_;
};
[[noreturn]] void terminate(int code = 0);

// Asks for a file to open (or to save, with forSave). `filter` is written as pairs of a
// description and patterns joined by "|": "Imágenes (*.jpg;*.png)|*.jpg;*.png|Todos|*.*".
// `suggested` is the file name the dialog offers, in startFolder() (a path stands as given). Returns
// the full path, empty when the operator cancels.
QString pickFile(const QString& title, const QString& filter, bool forSave = false, const QString& suggested = {});
// Where the dialogs to save (or to open) a file start: the folder the last such file was picked in,
// also after a restart (kept in the settings folder); before any, the user's documents folder, or
// the home folder when there is none.
QString startFolder(bool forSave);

// The print set-up dialog. The printer chosen becomes the one every later print uses
// (defaultPrinter()), in this run and the next ones. Returns its name, empty when the operator cancels.
QString pickPrinter();
// The printer chosen last with pickPrinter(), kept in the registry stand-in of the settings folder as
// Windows keeps the user's default printer; empty means the system's default printer.
QString defaultPrinter();
// Makes `name` the default printer (empty: back to the system's), kept for later runs.
void setDefaultPrinter(const QString& name);

// Opens a local file or a URL with the desktop's handler. False when nothing could open it.
bool openDocument(const QString& pathOrUrl);

// Asks for one line of text (InputBox) under `title` (the application title when empty): the text
// as typed, or the empty text when the operator cancels.
QString inputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});

// Hourglass pointer for the lifetime of the object (nests).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Qt's own texts in Spanish (the print dialog, a text box's context menu) while the object lives;
// main() keeps one beside the application object. loaded() is false when the translation files of
// Qt are not installed: those texts then stay in English.
class SpanishQtTexts {
public:
    SpanishQtTexts();
    ~SpanishQtTexts();
    SpanishQtTexts(const SpanishQtTexts&) = delete;
    SpanishQtTexts& operator=(const SpanishQtTexts&) = delete;
    bool loaded() const { return loaded_; }

private:
    QTranslator translator_;
    bool loaded_ = false;
};

// Handles pending window events (DoEvents).
void yieldToEvents();

// The name the operator is logged into the machine with (stands in for the Windows user name).
QString loginName();

// The replaceable part behind the seams. The real one uses Qt's dialogs; ScriptedDesktop answers
// from a script. install() returns the backend it replaces; nullptr restores the real one.
class Backend {
public:
    virtual ~Backend() = default;
    virtual Answer messageBox(const Message& message) = 0;
    virtual QString pickFile(const QString& title, const QString& filter, bool forSave, const QString& suggested) = 0;
    virtual QString pickPrinter() = 0;
    virtual bool openDocument(const QString& pathOrUrl) = 0;
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
};
Backend* install(Backend* backend);

// "desc|*.a;*.b|desc2|*.c" -> "desc (*.a *.b);;desc2 (*.c)", the form Qt's file dialog takes.
QString qtFileFilter(const QString& filter);

} // namespace desktop
