/*
 * Wraps one compiled help file: display calls check its extension, resolve a bare name through the
 * registry store or the program folder, and hand the file to the desktop to open. Register and
 * unregister calls keep file-name-to-folder values under one help key, and HHCheckRegistry reads
 * them back into the read-only fields. Version calls read a component's registered file path, pull
 * the fixed version record out of that file and cache the text, which the friendly names and the
 * minimum-configuration check reuse. Every message is an OK box under one caption.
 */
#include "ui/HTMLHelp.h"

#include "platform/desktop/Colour.h"
#include "platform/desktop/Desktop.h"
#include "platform/vb/Error.h"
#include "ui/HHVisor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>
#include <array>
#include <utility>

namespace q {

namespace {

const QString kCaption = QStringLiteral("HTML Help Class");
const QString kClaveAyuda = QStringLiteral("Software\\Microsoft\\Windows\\HTML Help");
// Keys whose default value names a component's file; version() reads them under the classes root.
const QString kClaveVisor = QStringLiteral("CLSID\\{4662DAB0-D393-11D0-9A56-00C04FB68B66}\\InprocServer32");
const QString kClaveNavegador =
    QStringLiteral("CLSID\\{0A89A860-D7B1-11CE-8350-444553540000}\\InProcServer32");
const QString kClaveTipos =
    QStringLiteral("SOFTWARE\\Classes\\TypeLib\\{ADB880A2-D8FF-11CF-9377-00AA003B7A11}");

constexpr int kExclamacion = 48;
constexpr int kInformacion = 64;
constexpr int kStop = 16;

// Only '/' counts as a folder separator, so a name written with backslashes is treated as bare.
bool tieneCarpeta(const QString& file)
{
    return file.contains(u'/');
}

// Text after the last '/', or the whole text when there is none.
QString nombreSolo(const QString& file)
{
    return file.mid(file.lastIndexOf(u'/') + 1);
}

QString carpetaPrograma()
{
    return QCoreApplication::applicationDirPath();
}

const std::pair<const char*, const char*> kNombresVisor[] = {
    {"4.72.7290.00", "1.0"},
    {"4.72.7323.00", "1.1"},
    {"4.72.7325.00", "1.1a"},
    {"4.72.8164.00", "1.1b"},
    {"4.73.8252.00", "1.2"},
    {"4.73.8412.00", "1.21"},
    {"4.73.8474.00", "1.21a"},
    {"4.73.8561.00", "1.22"},
    {"4.74.8566.00", "1.3 Windows 2000 Beta"},
    {"4.74.8637.00", "1.3 IE 5.5 Platform Preview Beta"},
    {"4.74.8702.00", "1.3"},
};

const std::pair<const char*, const char*> kNombresNavegador[] = {
    {"4.70.1155.0000", "3.0"},
    {"4.70.1158.0000", "3.0 OSR2"},
    {"4.70.1215.0000", "3.02"},
    {"4.70.1300.0000", "3.02"},
    {"4.71.1008.3000", "4.0 PP2"},
    {"4.71.1712.5000", "4.0"},
    {"4.72.2106.7000", "4.01"},
    {"4.72.3110.0300", "4.0 SP1"},
    {"4.72.3612.1707", "4.0 SP2"},
    {"5.00.0518.5000", "5.0 beta 1"},
    {"5.00.0910.1308", "5.0 beta 2"},
    {"5.00.2014.2130", "5.0"},
    {"5.00.2314.1000", "5.0a (Office 2000)"},
    {"5.00.2614.3500", "5.0b (Windows 98 SE)"},
    {"5.00.2717.2000", "5.0c (Icon Security Issue Update)"},
    {"5.00.2721.1400", "5.0d (ImportExport Favorites Issue Update)"},
    {"5.00.2919.800", "5.x (Windows 2000 RC1, build 5.00.2072)"},
    {"5.00.2919.3800", "5.x (Windows 2000 RC2, build 5.00.2128)"},
    {"5.00.2919.6307", "5.01"},
    {"5.50.3825.1300", "5.5 Platform Preview"},
};

// Linear scan with a case-insensitive whole-text match; any other text, an empty one included,
// yields "unknown".
template <std::size_t N>
QString nombreAmigable(const std::pair<const char*, const char*> (&tabla)[N], const QString& version)
{
    for (const auto& [v, nombre] : tabla) {
        if (version.compare(QLatin1String(v), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(nombre);
    }
    return QStringLiteral("unknown");
}

} // namespace

HTMLHelp::HTMLHelp(registry::Store store) : store_(std::move(store)) {}

void HTMLHelp::aviso(const QString& text, int icon)
{
    desktop::msgBox(text, desktop::Buttons::OK, static_cast<desktop::Icon>(icon), kCaption);
}

bool HTMLHelp::comprobarExtension(const QString& file)
{
    // Only the last three characters are compared, case-insensitively: "Libro.CHM" passes.
    if (file.right(3).compare(QLatin1String("chm"), Qt::CaseInsensitive) == 0)
        return true;
    aviso(file + QStringLiteral(" is not a valid HTML Help file."), kExclamacion);
    return false;
}

bool HTMLHelp::prepararArchivo()
{
    // The file is resolved only after its extension passes, and EnsureFileExists may rewrite
    // CHMFile to a full path.
    return comprobarExtension(CHMFile) && EnsureFileExists(CHMFile);
}

QString HTMLHelp::HHTarget() const
{
    // A blank or all-space window type leaves the bare file; "Libro.chm" with "main" gives
    // "Libro.chm>main".
    return HHWindow.trimmed().isEmpty() ? CHMFile : CHMFile + u'>' + HHWindow;
}

void HTMLHelp::mostrar()
{
    // The desktop's viewer shows the whole file; a topic, tab or look-up inside it is the
    // viewer's business. The handle is nonzero while the last display opened a window.
    if (!prepararArchivo())
        return;
    // A failed preparation returns before this line, so the handle from the previous display
    // stays.
    hWnd_ = desktop::openDocument(CHMFile) ? quintptr(1) : quintptr(0);
}

void HTMLHelp::HHDeleteJumpURLSysMenu(QWidget*)
{
    // Windows here carry no system menu with a jump-to-URL command: nothing to remove.
}

// Each display method opens the whole file the same way; the window argument is ignored.
void HTMLHelp::HHDisplayTopicURL(QWidget*)
{
    mostrar();
}
void HTMLHelp::HHDisplayTopicID(QWidget*)
{
    mostrar();
}
void HTMLHelp::HHDisplaySearch(QWidget*)
{
    mostrar();
}
void HTMLHelp::HHDisplayKeyword(QWidget*)
{
    mostrar();
}
void HTMLHelp::HHDisplayIndex(QWidget*)
{
    mostrar();
}
void HTMLHelp::HHDisplayContents(QWidget*)
{
    mostrar();
}
void HTMLHelp::HHDisplayALink(QWidget*)
{
    mostrar();
}

bool HTMLHelp::EnsureFileExists(QString& file)
{
    // A bare name is resolved through the registry first, then through the program folder; the
    // result overwrites the caller's string, so an unregistered "Libro.chm" becomes "<program
    // folder>/Libro.chm".
    if (!tieneCarpeta(file)) {
        QString copia = file;
        HHCheckRegistry(copia);
        if (!regFileName_.isEmpty())
            file = QDir::cleanPath(regFilePath_ + u'/' + regFileName_);
        else
            file = carpetaPrograma() + u'/' + file;
    }
    if (QFileInfo(file).isFile())
        return true;
    aviso(QStringLiteral("The file ") + file + QStringLiteral(" does not exist.") + QChar(10) +
              QStringLiteral("Please make sure the correct path and file name have been specified."),
          kExclamacion);
    return false;
}

void HTMLHelp::HHCheckRegistry(QString& file)
{
    // An empty name leaves all three registry fields as they were.
    if (file.isEmpty())
        return;
    // Cleared before the extension check, so a rejected name reports no existing file but keeps
    // the previous name and path.
    regFileExists_ = false;
    if (!comprobarExtension(file))
        return;
    // The bare file name is the value name under the help key of the local-machine root; its data
    // is the folder.
    const auto v = store_.value(registry::Root::LocalMachine, kClaveAyuda, nombreSolo(file));
    if (!v) {
        regFileName_.clear();
        regFilePath_.clear();
        return;
    }
    regFileName_ = v->name;
    regFilePath_ = v->data;
    QString registrado = QDir::cleanPath(regFilePath_ + u'/' + regFileName_);
    // The joined path always contains '/', so this call goes straight to the existence check and
    // never loops back here; a missing registered file also shows the not-exist warning.
    regFileExists_ = EnsureFileExists(registrado);
}

void HTMLHelp::HHRegister(QString& file)
{
    if (file.isEmpty() || !comprobarExtension(file))
        return;
    HHCheckRegistry(file);
    if (!regFileName_.isEmpty()) {
        aviso(QStringLiteral("The file ") + file + QStringLiteral(" is already registered.  ") +
                  QStringLiteral("HHRegister will not be run as no action need be taken."),
              kInformacion);
        return;
    }
    const QString comoVino = file;
    QString completo = file;
    // comoVino keeps the text as given, which must name a folder itself, so a bare name found in
    // the program folder is still refused below.
    if (!comprobarExtension(completo) || !EnsureFileExists(completo))
        return;
    if (!tieneCarpeta(comoVino)) {
        aviso(QStringLiteral("Cannot register ") + comoVino +
                  QStringLiteral(" without having a supplied path.\""),
              kExclamacion);
        return;
    }
    const QString nombre = nombreSolo(comoVino);
    // The folder keeps its trailing '/': "/datos/Libro.chm" stores value "Libro.chm" with data
    // "/datos/".
    const QString carpeta = comoVino.left(comoVino.size() - nombre.size());
    // Cut to the bare name so the re-check below finds the new value and fills the read-only
    // fields.
    file = nombre;
    if (!store_.setValue(registry::Root::LocalMachine, kClaveAyuda, nombre, carpeta)) {
        aviso(QStringLiteral("HTML Help Class: HHRegister Error"), kExclamacion);
        return;
    }
    HHCheckRegistry(file);
}

void HTMLHelp::HHUnRegister(QString& file)
{
    if (file.isEmpty() || !comprobarExtension(file))
        return;
    HHCheckRegistry(file);
    if (regFileName_.isEmpty()) {
        aviso(QStringLiteral("The file ") + file + QStringLiteral(" is not registered.  ") +
                  QStringLiteral("HHUnRegister will not be run as no action need be taken."),
              kInformacion);
        return;
    }
    // Values are keyed by bare name, so the caller's text is cut to it before deleting; the
    // re-check then clears name and path.
    file = nombreSolo(file);
    store_.deleteValue(registry::Root::LocalMachine, kClaveAyuda, file);
    HHCheckRegistry(file);
}

void HTMLHelp::HHClose()
{
    // The desktop's viewer is a program of its own: there is no help window of ours to close.
}

QString HTMLHelp::HHPopupFontText() const
{
    // The size goes in as text; with bold and italic set: "Arial, 10, ascii, Bold Italic ".
    QString t = HHPopupTextFont + QStringLiteral(", ") + HHPopupTextSize + QStringLiteral(", ascii, ");
    if (HHPopupTextBold)
        t += QStringLiteral("Bold ");
    if (HHPopupTextItalic)
        t += QStringLiteral("Italic ");
    if (HHPopupTextUnderline)
        t += QStringLiteral("Underline");
    return t;
}

void HTMLHelp::HHDisplayPopup(QWidget*)
{
    // Only types 1 and 4 get past these checks; any other type returns before the reset at the
    // end.
    if (HHPopupType == 0)
        return;
    if (HHPopupType == 1 && !prepararArchivo())
        return;
    if (HHPopupType == 2) {
        // The program carries no string resources.
        throw vb::Error(326, QStringLiteral("Resource with identifier '%1' not found").arg(HHPopupID));
    }
    if (HHPopupType == 4 && HHPopupText.isEmpty())
        return;
    // The custom flag swaps in the custom pair for both colours at once.
    const std::uint32_t frente = HHPopupCustomColors ? HHPopupCustomTextColor : HHPopupTextColor;
    const std::uint32_t fondo = HHPopupCustomColors ? HHPopupCustomBackColor : HHPopupBackColor;
    // Blank font and size are filled in and stay in the properties; a size that is not a number
    // reaches mostrarPopup as 0, which uses 10 points.
    if (HHPopupTextFont.trimmed().isEmpty())
        HHPopupTextFont = QStringLiteral("Arial");
    if (HHPopupTextSize.trimmed().isEmpty())
        HHPopupTextSize = QStringLiteral("10");
    if (HHPopupType == 1) {
        if (HHPopupFile.right(3).compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0) {
            aviso(QStringLiteral("The file specified as the text popup source, '") + HHPopupFile +
                      QStringLiteral("', is not a valid popup file."),
                  kExclamacion);
            return;
        }
        // Texts stored inside a compiled help file are read by its viewer only: none shown here.
    } else if (HHPopupType == 4) {
        hh::mostrarPopup(HHPopupText, desktop::vbColor(frente), desktop::vbColor(fondo), HHPopupTextFont,
                         HHPopupTextSize.trimmed().toInt(), HHPopupTextBold, HHPopupTextItalic,
                         HHPopupTextUnderline);
    } else {
        return;
    }
    // Colours, font and styles return to defaults after each shown or accepted pop-up, so callers
    // set them again before every call.
    HHPopupTextColor = HHPopupBackColor = HHPopupCustomTextColor = HHPopupCustomBackColor = 0;
    HHPopupTextFont = QStringLiteral("Arial");
    HHPopupTextSize = QStringLiteral("10");
    HHPopupTextBold = HHPopupTextItalic = HHPopupTextUnderline = false;
}

void HTMLHelp::HHInvokeWhatsThisHelp(QWidget*)
{
    hh::modoQueEsEsto();
}

QString HTMLHelp::HHSetHelpFile(int selector) const
{
    switch (selector) {
    case 1:
        // Selector 1 gives a full path in the program folder, 2 a bare name, and any other value
        // an empty text.
        return carpetaPrograma() + QStringLiteral("/Library.chm");
    case 2:
        return QStringLiteral("Library.txt");
    default:
        return {};
    }
}

bool HTMLHelp::HHInstalled() const
{
    return store_.keyExists(registry::Root::LocalMachine, kClaveTipos);
}

QString HTMLHelp::fileVersionText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // At most the first 64 MiB are searched, and the first match of the signature wins.
    const QByteArray datos = f.read(64 * 1024 * 1024);
    // VS_FIXEDFILEINFO: signature 0xFEEF04BD, structure version, then the file version as two
    // 32-bit words (major.minor, build.private), little-endian.
    static const QByteArray firma("\xBD\x04\xEF\xFE", 4);
    const qsizetype p = datos.indexOf(firma);
    // The record needs 16 bytes from the signature, with the two version words at offsets 8 and
    // 12.
    if (p < 0 || p + 16 > datos.size())
        return {};
    const auto* b = reinterpret_cast<const uchar*>(datos.constData() + p);
    const quint32 ms = qFromLittleEndian<quint32>(b + 8);
    const quint32 ls = qFromLittleEndian<quint32>(b + 12);
    // Example: ms 0x0004004A and ls 0x21FE0000 give 4, 74, 8702 and 0, written "4.74.8702.00";
    // with build 0 the private part is padded to four digits instead, as in "4.72.0005".
    const quint32 mayor = ms >> 16, menor = ms & 0xFFFF, build = ls >> 16, privada = ls & 0xFFFF;
    QString t = QString::number(mayor) + u'.' + QStringLiteral("%1").arg(menor, 2, 10, QChar(u'0')) + u'.';
    if (build > 0)
        t += QStringLiteral("%1.%2").arg(build, 2, 10, QChar(u'0')).arg(privada, 2, 10, QChar(u'0'));
    else
        t += QStringLiteral("%1").arg(privada, 4, 10, QChar(u'0'));
    return t;
}

QString HTMLHelp::version(const QString& clsid, const QString& noRegistrado, const QString& noUbicado,
                          QString& cache)
{
    const auto v = store_.value(registry::Root::ClassesRoot, clsid, QString());
    if (!v) {
        aviso(noRegistrado, kStop);
        // On any failure the warning is shown and the earlier cached text comes back unchanged.
        return cache;
    }
    QString ruta = v->data;
    // The stored data may carry a terminating NUL; the path is cut at the first one.
    if (const qsizetype cero = ruta.indexOf(QChar(0)); cero >= 0)
        ruta.truncate(cero);
    // File names here have no short form: the registered path is the long path.
    if (!QFileInfo(ruta).isFile()) {
        aviso(noUbicado, kStop);
        return cache;
    }
    // The cache is overwritten even with an empty text when the file has no version record.
    cache = fileVersionText(ruta);
    return cache;
}

QString HTMLHelp::HHVersion()
{
    return version(
        kClaveVisor, QStringLiteral("Hhctrl.ocx is not registered.  Please install HTML Help."),
        QStringLiteral("Hhctrl.ocx is not in its registered location.  Please reinstall HTML Help."),
        hhVersion_);
}

QString HTMLHelp::IEVersion()
{
    return version(kClaveNavegador,
                   QStringLiteral("Shdocvw.dll is not registered.  Please install Internet Explorer."),
                   QStringLiteral("Internet Explorer is not in its registered location.  "
                                  "Please reinstall Internet Explorer."),
                   ieVersion_);
}

QString HTMLHelp::HHFriendlyName()
{
    // The version, with its possible warning, is read only while the cache is empty; after that
    // the cached text is matched.
    if (hhVersion_.isEmpty())
        HHVersion();
    return nombreAmigable(kNombresVisor, hhVersion_);
}

QString HTMLHelp::IEFriendlyName()
{
    if (ieVersion_.isEmpty())
        IEVersion();
    return nombreAmigable(kNombresNavegador, ieVersion_);
}

quintptr HTMLHelp::HHWndHandle()
{
    // The warning does not stop the zero from being returned.
    if (hWnd_ == 0)
        aviso(QStringLiteral("No HTML Help window handle to retrieve."), kExclamacion);
    return hWnd_;
}

int HTMLHelp::compareVersions(const QString& installed, const QString& minimum)
{
    const QStringList a = installed.split(u'.');
    const QStringList b = minimum.split(u'.');
    // Walks the longer list; a missing or empty part counts as 0, so "4.72.7290" equals
    // "4.72.7290.00".
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a.at(i) : QString();
        const QString y = i < b.size() ? b.at(i) : QString();
        bool okX = true, okY = true;
        // Numeric parts ignore leading zeros: "0300" is 300 and beats "03", which is 3.
        const qulonglong nx = x.isEmpty() ? 0 : x.toULongLong(&okX);
        const qulonglong ny = y.isEmpty() ? 0 : y.toULongLong(&okY);
        // When either part is not a number, a case-insensitive text comparison of the two parts
        // decides and its result is returned as is.
        if (!okX || !okY) {
            const int c = x.compare(y, Qt::CaseInsensitive);
            if (c != 0)
                return c;
            continue;
        }
        if (nx != ny)
            return nx < ny ? -1 : 1;
    }
    return 0;
}

bool HTMLHelp::HHVerifyMinConfig(int minimoVisor, int minimoNavegador)
{
    static const std::array<const char*, 11> visor = {"4.72.7290", "4.72.7323", "4.72.7325", "4.72.8164.0",
                                                      "4.73.8252", "4.73.8412", "4.73.8474", "4.73.8561",
                                                      "4.74.8566", "4.74.8637", "4.74.8702"};
    static const std::array<const char*, 18> navegador = {
        "4.70.1155",      "4.70.1158",     "4.70.1215",      "4.70.1300",      "4.71.1008.3",
        "4.71.1712.5",    "4.72.2106.7",   "4.72.3110.03",   "4.72.3612.1707", "5.00.0518.5",
        "5.00.0910.1308", "5.00.2014.213", "5.00.2314.1000", "5.00.2614.3500", "5.0.2717.2000",
        "5.00.2721.1400", "5.00.2919.800", "5.00.2919.3800"};
    // Both versions are read first, refreshing the caches and showing any missing-component
    // warning.
    HHVersion();
    IEVersion();
    bool visorOk = false;
    // Codes 16 to 26 index the viewer list from 0, so 18 requires "4.72.7325"; any other code
    // fails this half and replaces the cached version with "unknown".
    if (minimoVisor >= 16 && minimoVisor <= 26)
        visorOk = compareVersions(hhVersion_, QLatin1String(visor[std::size_t(minimoVisor - 16)])) >= 0;
    else
        hhVersion_ = QStringLiteral("unknown");
    bool navegadorOk = false;
    // Codes 256 to 273 index the browser list the same way, so 256 requires "4.70.1155".
    if (minimoNavegador >= 256 && minimoNavegador <= 273)
        navegadorOk =
            compareVersions(ieVersion_, QLatin1String(navegador[std::size_t(minimoNavegador - 256)])) >= 0;
    else
        ieVersion_ = QStringLiteral("unknown");
    return visorOk && navegadorOk;
}

} // namespace q
