#include "support/ServidorX.h"

#include "support/Espera.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace testsupport {

namespace {

// Forks a child that dies with this process (a crashed test leaves no server behind) and runs argv,
// with `entorno` ("NAME=value") added to this process's environment.
int lanza(const std::vector<std::string>& args, int conservaFd = -1,
          const std::vector<std::string>& entorno = {})
{
    // Made before the fork: the child only execs.
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string v(*e);
        const std::string nombre = v.substr(0, v.find('=') + 1);
        if (std::none_of(entorno.begin(), entorno.end(),
                         [&](const std::string& n) { return n.starts_with(nombre); }))
            variables.push_back(v);
    }
    variables.insert(variables.end(), entorno.begin(), entorno.end());
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    const pid_t padre = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != padre)
            _exit(1);
        // Its output would mix with the test's; errors show as a failed start instead.
        const int nulo = open("/dev/null", O_WRONLY);
        dup2(nulo, STDOUT_FILENO);
        dup2(nulo, STDERR_FILENO);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != conservaFd)
                close(fd);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

void termina(int& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Reads the line a child writes on `fd` (Xvfb its display number, dbus-daemon its address), or
// throws `falla` when it ends without one.
std::string leeLinea(int fd, const char* falla)
{
    std::string res;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n')
        res += c;
    if (res.empty())
        throw std::runtime_error(falla);
    return res;
}

// A child started with a pipe whose write end it keeps, and the line it writes there.
std::string lanzaYLee(int& pid, std::vector<std::string> args, const char* falla)
{
    int tubo[2];
    if (pipe(tubo) != 0)
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    for (std::string& a : args)
        if (const auto donde = a.find("{fd}"); donde != std::string::npos)
            a.replace(donde, 4, std::to_string(tubo[1]));
    pid = lanza(args, tubo[1]);
    close(tubo[1]);
    try {
        std::string linea = leeLinea(tubo[0], falla);
        close(tubo[0]);
        return linea;
    } catch (...) {
        close(tubo[0]);
        throw;
    }
}

// The window managers a run can ask for, by the value of QUORVALINDO_PANTALLA.
struct Gestor {
    const char* pedido;
    const char* nombre;  // as ServidorX::gestor() tells it
    const char* paquete; // where it comes from, for the error of a failed start
    bool bus;            // it talks to its desktop's settings over a session bus
};

constexpr Gestor kGestores[] = {
    {"1", "openbox", "openbox", false},
    {"metacity", "metacity", "metacity", false},
    // Xfce's, GNOME's and Plasma's window managers with their desktops' settings services.
    {"xfwm4", "xfwm4", "xfwm4", true},
    {"mutter", "mutter", "mutter", true},
    {"kwin", "kwin", "kwin-x11", true},
};

// The manager a run asks for among its comma-separated words; openbox when the only word is a
// font set ("noto"); none when nothing asks for a server.
const Gestor* gestorPedido()
{
    const QList<QByteArray> palabras = qgetenv("QUORVALINDO_PANTALLA").split(',');
    for (const Gestor& g : kGestores)
        if (palabras.contains(g.pedido))
            return &g;
    return palabras.contains("noto") ? &kGestores[0] : nullptr;
}

// The window manager of the server this process started.
int gGestor = -1;
const char* gNombreGestor = "";

// What QUORVALINDO_PANTALLA asks for, word by word.
bool pide(const char* palabra)
{
    return qgetenv("QUORVALINDO_PANTALLA").split(',').contains(palabra);
}

// A font set: the one family a sans-serif request gets, and the package that brings it. Every
// other family of the machine is left out, so a window measures the same text on any machine.
struct Letras {
    const char* nombre;
    const char* familia;
    const char* paquete;
};
constexpr Letras kServidor{"dejavu", "DejaVu Sans", "fonts-dejavu-core"};
constexpr Letras kEscritorio{"noto", "Noto Sans", "fonts-noto-core"};

// The set of the server this process started (the request is replaced by "activo" for children).
const Letras* gLetras = &kServidor;

// The system's configuration, with the set's family first for sans-serif (and for a family the
// machine lacks, such as "MS Sans Serif") and only DejaVu's and the set's faces accepted.
QByteArray configuracionLetras(const Letras& letras)
{
    const QByteArray familia = letras.familia;
    QByteArray aceptadas;
    for (const QByteArray& f :
         {QByteArray("DejaVu Sans"), QByteArray("DejaVu Sans Mono"), QByteArray("DejaVu Serif"), familia})
        aceptadas += "<pattern><patelt name=\"family\"><string>" + f + "</string></patelt></pattern>\n";
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
           "\"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
           "<alias binding=\"strong\"><family>sans-serif</family><prefer><family>" +
           familia +
           "</family></prefer></alias>\n"
           "<include ignore_missing=\"no\">/etc/fonts/fonts.conf</include>\n"
           "<selectfont><acceptfont>\n" +
           aceptadas +
           "</acceptfont><rejectfont><pattern/></rejectfont></selectfont>\n"
           "</fontconfig>\n";
}

// Whether a window manager says it manages the screen of `display` (its check window on the root).
bool gestorAnunciado(const std::string& display)
{
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    bool listo = false;
    if (!xcb_connection_has_error(c)) {
        const char nombre[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* a =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof nombre - 1, nombre), nullptr);
        const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        if (a) {
            xcb_get_property_reply_t* r = xcb_get_property_reply(
                c, xcb_get_property(c, 0, raiz, a->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            listo = r && xcb_get_property_value_length(r) == 4;
            std::free(r);
        }
        std::free(a);
    }
    xcb_disconnect(c);
    return listo;
}

// Whether the window manager of `c` manages `ventana` (it gave it its WM_STATE).
bool gestionada(xcb_connection_t* c, xcb_window_t ventana)
{
    const char nombre[] = "WM_STATE";
    xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof nombre - 1, nombre), nullptr);
    bool si = false;
    if (a) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, ventana, a->atom, a->atom, 0, 2), nullptr);
        si = r && xcb_get_property_value_length(r) > 0;
        std::free(r);
    }
    std::free(a);
    return si;
}

void sinRepeticion(const std::string& display)
{
    // A key that xdotool presses and, on a loaded machine, releases half a second later would repeat:
    // typed text would come out as "222220999888". Tests press keys, never hold them. metacity turns
    // repeating on from the desktop's settings while it starts up, before it manages its first
    // window: it is turned off once a window is managed.
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    const xcb_screen_t* pantalla = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t sonda = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, sonda, pantalla->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      pantalla->root_visual, 0, nullptr);
    xcb_map_window(c, sonda);
    xcb_flush(c);
    QElapsedTimer reloj;
    reloj.start();
    while (!gestionada(c, sonda) && reloj.elapsed() < tope(20000))
        QThread::msleep(10);
    xcb_destroy_window(c, sonda);
    const uint32_t apagada = XCB_AUTO_REPEAT_MODE_OFF;
    xcb_change_keyboard_control(c, XCB_KB_AUTO_REPEAT_MODE, &apagada);
    xcb_get_input_focus_reply_t* eco = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    std::free(eco);
    xcb_disconnect(c);
}

} // namespace

const char* ServidorX::gestor()
{
    return gNombreGestor;
}

void ServidorX::detieneGestor(bool detenido)
{
    if (gGestor > 0)
        kill(gGestor, detenido ? SIGSTOP : SIGCONT);
}

bool ServidorX::pedido(int argc, char** argv)
{
    // A manager's name ("1" for openbox) and/or a font set ("noto"), comma-separated, asks for a
    // server; a child process of a test finds "activo" and uses its parent's server and fonts.
    if (!gestorPedido())
        return false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            return false;
    return true;
}

QString ServidorX::letra()
{
    return QString::fromLatin1(gLetras->familia);
}

QString ServidorX::letraAjena()
{
    const Letras& letras = *gLetras;
    QStringList ajenas;
    for (const QFont& f : {QFont(), QFont(QStringLiteral("MS Sans Serif"), 18)})
        if (const QString en = QFontInfo(f).family(); en != QLatin1String(letras.familia))
            ajenas << QStringLiteral("\"%1\" is shown in %2").arg(f.family(), en);
    if (ajenas.isEmpty())
        return {};
    return QStringLiteral("the font set \"%1\" needs %2 (package %3, which scripts/test.sh installs): %4")
        .arg(QLatin1String(letras.nombre), QLatin1String(letras.familia), QLatin1String(letras.paquete),
             ajenas.join(QStringLiteral(", ")));
}

ServidorX::ServidorX()
{
    const Gestor& gestor = *gestorPedido();
    // The font set, for this process and its children (read when the application starts).
    gLetras = pide("noto") ? &kEscritorio : &kServidor;
    letras_ = std::make_unique<QTemporaryDir>();
    QFile conf(letras_->filePath(QStringLiteral("fonts.conf")));
    if (!letras_->isValid() || !conf.open(QIODevice::WriteOnly) || conf.write(configuracionLetras(*gLetras)) < 0)
        throw std::runtime_error("cannot write the font set's configuration");
    conf.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(conf.fileName()));

    // 96 DPI: one pixel is 15 twips, as the windows' sizes assume.
    const std::string display = ":" + lanzaYLee(xvfb_,
                                                {"Xvfb", "-displayfd", "{fd}", "-screen", "0", "1280x1024x24",
                                                 "-dpi", "96", "-nolisten", "tcp", "-noreset"},
                                                "Xvfb did not start (is the package xvfb installed?)");
    qputenv("DISPLAY", QByteArray::fromStdString(display));
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QUORVALINDO_PANTALLA", "activo");
    qunsetenv("QT_SCALE_FACTOR");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

    // The manager's settings are its defaults: none read from or written to the user's.
    carpeta_ = std::make_unique<QTemporaryDir>();
    const std::string carpeta = carpeta_->path().toStdString();
    std::vector<std::string> entorno = {"XDG_CONFIG_HOME=" + carpeta + "/config",
                                        "XDG_DATA_HOME=" + carpeta + "/data",
                                        "XDG_CACHE_HOME=" + carpeta + "/cache"};
    if (gestor.bus) {
        try {
            entorno.push_back("DBUS_SESSION_BUS_ADDRESS=" +
                              lanzaYLee(bus_,
                                        {"dbus-daemon", "--session", "--nofork", "--print-address={fd}"},
                                        "dbus-daemon did not start (is the package dbus-daemon installed?)"));
        } catch (...) {
            termina(bus_);
            termina(xvfb_);
            throw;
        }
    }

    // openbox tells it is managing the screen by running its start-up command; the others by their
    // check window on the root, once they hold the screen.
    const std::string nombre = gestor.nombre;
    const std::string listo = carpeta + "/listo";
    if (nombre == "openbox") {
        gestor_ = lanza({"openbox", "--sm-disable", "--startup", "touch " + listo}, -1, entorno);
    } else if (nombre == "metacity") {
        qputenv("GSETTINGS_BACKEND", "memory");
        gestor_ = lanza({"metacity", "--sm-disable", "--no-composite", "--display", display}, -1, entorno);
    } else if (nombre == "xfwm4") {
        gestor_ =
            lanza({"xfwm4", "--replace", "--compositor=off", "--sm-client-disable", "--display=" + display},
                  -1, entorno);
    } else if (nombre == "mutter") {
        entorno.push_back("GSETTINGS_BACKEND=memory");
        gestor_ = lanza({"mutter", "--x11", "--replace", "--sm-disable", "--display", display}, -1, entorno);
    } else {
        // Plasma's manager without its compositing, which Xvfb's software drawing makes slow.
        entorno.push_back("KWIN_COMPOSE=N");
        gestor_ = lanza({"kwin_x11", "--replace"}, -1, entorno);
    }
    QElapsedTimer reloj;
    reloj.start();
    while (nombre == "openbox" ? !QFile::exists(QString::fromStdString(listo)) : !gestorAnunciado(display)) {
        int estado = 0;
        std::string falla;
        if (waitpid(gestor_, &estado, WNOHANG) == gestor_) {
            gestor_ = -1;
            falla = nombre + " did not start (is the package " + gestor.paquete + " installed?)";
        } else if (reloj.elapsed() > tope(20000)) {
            falla = nombre + " did not start in time";
        }
        if (!falla.empty()) {
            termina(gestor_);
            termina(bus_);
            termina(xvfb_);
            throw std::runtime_error(falla);
        }
        QThread::msleep(10);
    }
    sinRepeticion(display);
    gGestor = gestor_;
    gNombreGestor = gestor.nombre;
}

ServidorX::~ServidorX()
{
    // A stopped process would not end.
    detieneGestor(false);
    gGestor = -1;
    gNombreGestor = "";
    termina(gestor_);
    termina(bus_);
    termina(xvfb_);
}

} // namespace testsupport
