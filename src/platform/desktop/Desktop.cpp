#include "platform/desktop/Desktop.h"
#include "platform/desktop/AboveOthers.h"
#include "platform/desktop/Activa.h"
#include "platform/desktop/EncimaDe.h"
#include "platform/desktop/TeclasPrevias.h"
#include "platform/registry/Registry.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShowEvent>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <utility>

namespace desktop {

namespace {

struct ButtonFace {
    Answer answer;
    QMessageBox::StandardButton standard;
    const char* caption;
};

constexpr ButtonFace buttonFaces[] = {
    {vbOK, QMessageBox::Ok, "Aceptar"},
    {vbCancel, QMessageBox::Cancel, "Cancelar"},
    {vbAbort, QMessageBox::Abort, "Anular"},
    {vbRetry, QMessageBox::Retry, "Reintentar"},
    {vbIgnore, QMessageBox::Ignore, "Omitir"},
    {vbYes, QMessageBox::Yes, "Sí"},
    {vbNo, QMessageBox::No, "No"},
};

const ButtonFace& faceOf(Answer a)
{
    for (const auto& s : buttonFaces)
        if (s.answer == a)
            return s;
    return buttonFaces[0];
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Messages break lines with CR, LF or both.
QString displayText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Yes/No and Abort/Retry/Ignore boxes have no way out but their buttons: Escape and the
// window's close button do nothing there (Qt would otherwise pick No or Abort for them).
class ButtonsOnlyBox : public QMessageBox {
public:
    ButtonsOnlyBox(QWidget* parent, bool canEscape) : QMessageBox(parent), canEscape_(canEscape) {}

    // Lets `encima` go as the box is answered (by a button, or by Escape or its close box), before
    // it leaves the screen.
    void sueltaAlContestar(EncimaDe* encima)
    {
        encima_ = encima;
        connect(this, &QMessageBox::buttonClicked, this, [this] { encima_->suelta(); });
    }

    void done(int resultado) override
    {
        if (encima_)
            encima_->suelta();
        QMessageBox::done(resultado);
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QMessageBox::showEvent(e);
        // The box sizes itself again once its buttons are polished and its layout settles, which Qt
        // leaves until after the window is mapped. A size changed then goes out with the place Qt
        // last heard of, and while the window manager is still framing the window that can be the
        // frame's corner: on a busy desktop the box showed at the top left with its title bar above
        // the screen. So all that happens now, and the window is mapped with its final size, centred
        // on it.
        const QSize antes = size();
        const QList<QWidget*> hijos = findChildren<QWidget*>();
        for (QWidget* w : hijos)
            QCoreApplication::sendPostedEvents(w, QEvent::PolishRequest);
        for (auto it = hijos.crbegin(); it != hijos.crend(); ++it)
            QCoreApplication::sendPostedEvents(*it, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
        if (size() != antes && !e->spontaneous() && !testAttribute(Qt::WA_Moved)) {
            adjustPosition(parentWidget());
            setAttribute(Qt::WA_Moved, false); // a place of its own, not one asked for
        }
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!canEscape_ && e->matches(QKeySequence::Cancel))
            return e->accept();
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override
    {
        if (!canEscape_ && clickedButton() == nullptr)
            return e->ignore();
        QMessageBox::closeEvent(e);
    }

private:
    bool canEscape_;
    EncimaDe* encima_ = nullptr;
};

// A box sized to its text alone can be narrower than its title, which the window manager then cuts
// ("Error e…dación"): the box is made wide enough for the title in the title bar's bold font, beside
// that bar's icon and buttons.
void anchoParaTitulo(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont fuente = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    fuente.setBold(true);
    const QFontMetrics medida(fuente);
    // The bar's icon and its buttons are about a line high each, with their margins.
    const int ancho = medida.horizontalAdvance(box.windowTitle()) + 6 * medida.height();
    grid->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// The window a box stands over and gives the keyboard back to: the active one, unless that one is
// already hidden (the wait window the box's own hook has just closed, active for Qt until the window
// manager says otherwise): then the window that one stood over. A box over a window that is gone is
// never mapped, and holds every window of the program modal. Between a window going and the next
// one being active Qt has none: then the one the window manager holds active, else the main window.
// A box of no window is Qt's dialog of its hidden leader window, with a task-bar entry of its own.
QWidget* duenoDeCaja()
{
    QWidget* w = QApplication::activeWindow();
    if (!w)
        w = QApplication::activeModalWidget();
    if (!w)
        w = ventanaActiva();
    while (w && !w->isVisible())
        w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    if (!w)
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->windowType() == Qt::Window && !t->parentWidget())
                return t;
    return w;
}

class QtBackend final : public Backend {
public:
    Answer messageBox(const Message& m) override
    {
        const auto answers = offered(m.buttons);
        const bool canEscape =
            m.buttons == Buttons::OK || std::find(answers.begin(), answers.end(), vbCancel) != answers.end();
        // Declared before the box, so that they outlive it: the box holds the first until it closes.
        std::optional<EncimaDe> sobreLaOtra;
        ButtonsOnlyBox box(duenoDeCaja(), canEscape);
        box.setWindowTitle(m.title);
        box.setTextFormat(Qt::PlainText); // a "<" in a message is text, not markup
        box.setText(displayText(m.text));
        box.setIcon(qtIcon(m.icon));
        std::vector<std::pair<QPushButton*, Answer>> map;
        for (Answer a : answers) {
            const auto& face = faceOf(a);
            QPushButton* b = box.addButton(face.standard);
            b->setText(QString::fromUtf8(face.caption));
            map.emplace_back(b, a);
        }
        box.setDefaultButton(map[std::size_t(std::clamp(m.defaultButton, 1, int(map.size())) - 1)].first);
        for (auto& [b, a] : map)
            if (a == vbCancel || m.buttons == Buttons::OK)
                box.setEscapeButton(b);
        anchoParaTitulo(box);
        descartaTeclasPrevias(&box);
        if (BoxesAboveOthers::active()) {
            sobreLaOtra.emplace(&box, BoxesAboveOthers::owner());
            box.sueltaAlContestar(&*sobreLaOtra);
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
            // Once shown: a window of another program is not activated on its mapping alone.
            QTimer::singleShot(0, &box, [&box, &sobreLaOtra] {
                sobreLaOtra->dejaDeSerModal();
                activa(&box);
            });
        }
        for (;;) {
            box.exec();
            for (auto& [b, a] : map)
                if (box.clickedButton() == b)
                    return a;
            if (canEscape)
                return m.buttons == Buttons::OK ? vbOK : vbCancel;
        }
    }

    QString pickFile(const QString& title, const QString& filter, bool forSave,
                     const QString& suggested) override
    {
        QWidget* parent = duenoDeCaja();
        return forSave ? QFileDialog::getSaveFileName(parent, title, suggested, qtFileFilter(filter))
                       : QFileDialog::getOpenFileName(parent, title, suggested, qtFileFilter(filter));
    }

    QString pickPrinter() override
    {
        // With no printer the dialog lists none, and accepting it looked the same as a cancel: the
        // operator asked to print and nothing said it did not.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            messageBox(Message{QStringLiteral("No hay ninguna impresora instalada."), Buttons::OK,
                               Icon::Exclamation, appTitle()});
            return {};
        }
        QPrinter printer;
        if (!defaultPrinter().isEmpty())
            printer.setPrinterName(defaultPrinter());
        printer.setCollateCopies(true);
        QPrintDialog dialog(&printer, duenoDeCaja());
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return printer.printerName();
    }

    bool openDocument(const QString& pathOrUrl) override
    {
        const QUrl asUrl(pathOrUrl, QUrl::StrictMode);
        const QString scheme = asUrl.scheme().toLower();
        QUrl target;
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
            scheme == QLatin1String("file"))
            target = asUrl;
        else if (scheme.size() > 1) // only web pages and files: no other handler is started
            return false;
        else
            target = QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
        return QDesktopServices::openUrl(target);
    }

    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        bool ok = false;
        const QString texto = QInputDialog::getText(duenoDeCaja(), title, prompt,
                                                    QLineEdit::Normal, defaultText, &ok);
        return ok ? texto : QString();
    }
};

QtBackend& realBackend()
{
    static QtBackend real;
    return real;
}

Backend* current = nullptr;
// A choice the key store could not keep lasts for this run.
std::optional<QString> unsavedPrinter;

// Where Windows keeps the default printer of the user; the stand-in stores the printer's name.
const QString kPrinterKey = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows");
const QString kPrinterValue = QStringLiteral("Device");

Backend& backend()
{
    return current ? *current : realBackend();
}

} // namespace

std::vector<Answer> offered(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OK:
        return {vbOK};
    case Buttons::OKCancel:
        return {vbOK, vbCancel};
    case Buttons::AbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case Buttons::YesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case Buttons::YesNo:
        return {vbYes, vbNo};
    case Buttons::RetryCancel:
        return {vbRetry, vbCancel};
    }
    return {vbOK};
}

QString appTitle()
{
    return QStringLiteral("Quorvalindo");
}

namespace {
void (*gBeforeMessageBox)() = nullptr;
} // namespace

void setBeforeMessageBox(void (*hook)())
{
    gBeforeMessageBox = hook;
}

Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, int defaultButton)
{
    if (gBeforeMessageBox)
        gBeforeMessageBox();
    return backend().messageBox(
        Message{text, buttons, icon, title.isEmpty() ? appTitle() : title, std::clamp(defaultButton, 1, 3)});
}

namespace {
int gAboveOthers = 0;
unsigned long long gOwner = 0;
} // namespace

BoxesAboveOthers::BoxesAboveOthers(unsigned long long owner)
{
    ++gAboveOthers;
    gOwner = owner;
}

BoxesAboveOthers::~BoxesAboveOthers()
{
    if (--gAboveOthers == 0)
        gOwner = 0;
}

bool BoxesAboveOthers::active()
{
    return gAboveOthers > 0;
}

unsigned long long BoxesAboveOthers::owner()
{
    return gOwner;
}

void terminate(int code)
{
    throw Terminated(code);
}

namespace {

// The folder of the file picked last, saves and opens apart, kept in the key store beside the
// default printer; a folder the store could not keep lasts for this run.
const QString kFolderKey = QStringLiteral("Software\\Quorvalindo\\Dialogos");
QString folderValue(bool forSave)
{
    return forSave ? QStringLiteral("UltimaCarpetaGuardar") : QStringLiteral("UltimaCarpetaAbrir");
}
std::optional<QString> unsavedFolder[2];

void rememberFolder(bool forSave, const QString& picked)
{
    const QString folder = QFileInfo(picked).absolutePath();
    if (registry::Store().setValue(registry::Root::CurrentUser, kFolderKey, folderValue(forSave), folder))
        unsavedFolder[forSave].reset();
    else
        unsavedFolder[forSave] = folder;
}

} // namespace

QString startFolder(bool forSave)
{
    QString last;
    if (unsavedFolder[forSave])
        last = *unsavedFolder[forSave];
    else if (const auto stored = registry::Store().value(registry::Root::CurrentUser, kFolderKey, folderValue(forSave)))
        last = stored->data;
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString pickFile(const QString& title, const QString& filter, bool forSave, const QString& suggested)
{
    // A bare name (or none) is offered in the start folder: a dialog handed no folder, or one that is
    // not there, shows the folder the program was started from.
    QString start = suggested;
    if (suggested.isEmpty() || QFileInfo(suggested).isRelative()) {
        const QDir folder(startFolder(forSave));
        start = suggested.isEmpty() ? folder.absolutePath() : folder.filePath(suggested);
    }
    const QString picked = backend().pickFile(title, filter, forSave, start);
    if (!picked.isEmpty())
        rememberFolder(forSave, picked);
    return picked;
}

QString pickPrinter()
{
    QString name = backend().pickPrinter();
    if (!name.isEmpty())
        setDefaultPrinter(name);
    return name;
}

QString defaultPrinter()
{
    if (unsavedPrinter)
        return *unsavedPrinter;
    const auto stored = registry::Store().value(registry::Root::CurrentUser, kPrinterKey, kPrinterValue);
    return stored ? stored->data : QString();
}

void setDefaultPrinter(const QString& name)
{
    registry::Store store;
    const auto root = registry::Root::CurrentUser;
    const bool kept = name.isEmpty() ? !store.value(root, kPrinterKey, kPrinterValue) ||
                                           store.deleteValue(root, kPrinterKey, kPrinterValue)
                                     : store.setValue(root, kPrinterKey, kPrinterValue, name);
    if (kept)
        unsavedPrinter.reset();
    else
        unsavedPrinter = name;
}

bool openDocument(const QString& pathOrUrl)
{
    return backend().openDocument(pathOrUrl);
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return backend().inputBox(prompt, title.isEmpty() ? appTitle() : title, defaultText);
}

WaitCursor::WaitCursor()
{
    if (qGuiApp)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    if (qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}

SpanishQtTexts::SpanishQtTexts()
{
    loaded_ =
        translator_.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(&translator_);
}

SpanishQtTexts::~SpanishQtTexts()
{
    if (loaded_)
        QCoreApplication::removeTranslator(&translator_);
}

QString loginName()
{
    QString u = qEnvironmentVariable("USER");
    if (u.isEmpty())
        u = qEnvironmentVariable("LOGNAME");
    return u;
}

void yieldToEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

Backend* install(Backend* b)
{
    return std::exchange(current, b);
}

QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (parts.size() == 1) // patterns alone
        return QString(filter).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString description = parts[i].trimmed();
        // A description that already names its patterns, "(*.jpg;*.png)", is shown as it is.
        if (description.endsWith(QLatin1Char(')')))
            description = description.left(description.lastIndexOf(QLatin1Char('('))).trimmed();
        out << (description.isEmpty() ? patterns
                                      : description + QLatin1String(" (") + patterns + QLatin1Char(')'));
    }
    return out.join(QLatin1String(";;"));
}

} // namespace desktop
