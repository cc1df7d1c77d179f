#pragma once
// A help-file wrapper for one compiled help file (.chm), carried by the program though no window
// uses it. The help file opens with the desktop's viewer; the folders in which help files are
// registered live in the registry stand-in (platform/registry); the viewer's and the browser
// control's versions are read from the files those registrations name. Its messages are in
// English under the caption "HTML Help Class".
#include "platform/registry/Registry.h"

#include <QString>
#include <cstdint>

class QWidget;

namespace q {

class HTMLHelp {
public:
    explicit HTMLHelp(registry::Store store = registry::Store());

    // Display methods: the help file (with its window type) opened with the desktop.
    void HHDeleteJumpURLSysMenu(QWidget* hWnd);
    void HHDisplayTopicURL(QWidget* hWnd);
    void HHDisplayTopicID(QWidget* hWnd);
    void HHDisplaySearch(QWidget* hWnd);
    void HHDisplayKeyword(QWidget* hWnd);
    void HHDisplayIndex(QWidget* hWnd);
    void HHDisplayContents(QWidget* hWnd);
    void HHDisplayALink(QWidget* hWnd);
    void HHRegister(QString& file);
    void HHUnRegister(QString& file);
    void HHCheckRegistry(QString& file);
    void HHClose();
    void HHDisplayPopup(QWidget* hWnd);
    void HHInvokeWhatsThisHelp(QWidget* hWnd);
    bool HHVerifyMinConfig(int minimoVisor, int minimoNavegador);
    bool EnsureFileExists(QString& file);
    QString HHSetHelpFile(int selector) const;

    // Plain properties.
    QString HHWindow;
    QString HHTopicURL;
    qint32 HHTopicID = 0;
    QString HHMsgTitle;
    QString HHMsgText;
    QString HHKeyword;
    QString HHDefaultURL;
    QString HHALink;
    QString CHMFile;
    bool HHShowOnTop = false;
    QString HHPopupFile;
    qint32 HHPopupID = 0;
    QString HHPopupText;
    qint32 HHPopupType = 0;
    std::uint32_t HHPopupTextColor = 0;
    std::uint32_t HHPopupBackColor = 0;
    std::uint32_t HHPopupCustomTextColor = 0;
    std::uint32_t HHPopupCustomBackColor = 0;
    bool HHPopupCustomColors = false;
    QString HHPopupTextFont;
    QString HHPopupTextSize;
    bool HHPopupTextBold = false;
    bool HHPopupTextItalic = false;
    bool HHPopupTextUnderline = false;

    // Read-only properties set by HHCheckRegistry.
    const QString& HHRegFileName() const { return regFileName_; }
    const QString& HHRegFilePath() const { return regFilePath_; }
    bool HHRegFileExists() const { return regFileExists_; }

    // Read afresh on every read (with their messages when the component is missing).
    bool HHInstalled() const;
    QString HHVersion();
    QString IEVersion();
    QString HHFriendlyName();
    QString IEFriendlyName();
    // The window of the last display call; 0 (with a warning) when none was opened.
    quintptr HHWndHandle();

    // Where the display methods address the help file: the file, or file>window type.
    QString HHTarget() const;
    // The pop-up font as the viewer takes it: "Arial, 10, ascii, Bold ".
    QString HHPopupFontText() const;

    // The text of a file's version resource ("4.74.8702.00"), empty when it has none.
    static QString fileVersionText(const QString& path);
    // Version texts compared part by part as numbers (a minimum "4.72.3110.03" is met by
    // "4.72.3110.0300", and "5.00.2919.800" comes before "5.00.2919.3800"). Negative, zero or positive.
    static int compareVersions(const QString& installed, const QString& minimum);

private:
    bool comprobarExtension(const QString& file);
    bool prepararArchivo();
    void mostrar();
    void aviso(const QString& text, int icon);
    QString version(const QString& clsid, const QString& noRegistrado, const QString& noUbicado,
                    QString& cache);

    registry::Store store_;
    QString regFileName_;
    QString regFilePath_;
    bool regFileExists_ = false;
    QString hhVersion_;
    QString ieVersion_;
    quintptr hWnd_ = 0;
};

} // namespace q
