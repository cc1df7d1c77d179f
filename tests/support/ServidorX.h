#pragma once
// The window test mode: a test process of its own X server (Xvfb) with a window manager (openbox,
// or when asked GNOME's metacity or mutter, Xfce's xfwm4 or Plasma's kwin), so that windows get real
// frames, activation and focus as on an operator's desktop, and input arrives through the X server.
// Started by the shared test entry when the environment asks for it.
// The fonts are a set of their own, chosen through fontconfig whatever the machine has installed:
// the bare one of a server (DejaVu Sans as sans-serif), or a desktop's (Noto Sans) when asked.
#include <QString>
#include <memory>

class QTemporaryDir;

namespace testsupport {

class ServidorX {
public:
    // Starts Xvfb and the window manager and points DISPLAY and the Qt platform at them; throws
    // std::runtime_error naming what failed. Both end with this object (or with the test process).
    ServidorX();
    ~ServidorX();
    ServidorX(const ServidorX&) = delete;
    ServidorX& operator=(const ServidorX&) = delete;

    // Whether this run asked for the window test mode and is not merely listing its tests:
    // QUORVALINDO_PANTALLA=1 (openbox and the server's fonts), or a comma-separated choice of a
    // manager (metacity, xfwm4, mutter, kwin) and "noto" (e.g. "metacity,noto").
    static bool pedido(int argc, char** argv);

    // The family of the sans-serif face this process's font set gives ("DejaVu Sans", "Noto Sans").
    static QString letra();
    // Empty when the font in use is the set's; else what is in use and how to install the set's.
    // Needs the application.
    static QString letraAjena();

    // The window manager this process's server runs ("openbox", "metacity", "xfwm4", "mutter", "kwin";
    // empty without one).
    static const char* gestor();

    // Stops the window manager of this process's server (true) or lets it go on (false).
    static void detieneGestor(bool detenido);

private:
    int xvfb_ = -1;
    int bus_ = -1; // a session bus of the manager's own
    int gestor_ = -1;
    std::unique_ptr<QTemporaryDir> letras_;
    std::unique_ptr<QTemporaryDir> carpeta_; // the manager's settings
};

} // namespace testsupport
