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

// Forks a child that dies with this process (a crashed test leaves no server behind) and runs argv.
int lanza(const std::vector<std::string>& args, int conservaFd = -1)
{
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
        execvp(argv[0], argv.data());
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

// Reads the display number Xvfb writes on -displayfd, or throws when it ends without one.
std::string leeDisplay(int fd)
{
    std::string res;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n')
        res += c;
    if (res.empty())
        throw std::runtime_error("Xvfb did not start (is the package xvfb installed?)");
    return res;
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
    // "1" (openbox), "metacity" and/or "noto" asks for a server; a child process of a test finds
    // "activo" and uses its parent's server and fonts.
    if (!pide("1") && !pide("metacity") && !pide("noto"))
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
    // The font set, for this process and its children (read when the application starts).
    gLetras = pide("noto") ? &kEscritorio : &kServidor;
    letras_ = std::make_unique<QTemporaryDir>();
    QFile conf(letras_->filePath(QStringLiteral("fonts.conf")));
    if (!letras_->isValid() || !conf.open(QIODevice::WriteOnly) || conf.write(configuracionLetras(*gLetras)) < 0)
        throw std::runtime_error("cannot write the font set's configuration");
    conf.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(conf.fileName()));

    int tubo[2];
    if (pipe(tubo) != 0)
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    // 96 DPI: one pixel is 15 twips, as the windows' sizes assume.
    xvfb_ = lanza({"Xvfb", "-displayfd", std::to_string(tubo[1]), "-screen", "0", "1280x1024x24", "-dpi", "96",
                   "-nolisten", "tcp", "-noreset"},
                  tubo[1]);
    close(tubo[1]);
    const std::string display = ":" + leeDisplay(tubo[0]);
    close(tubo[0]);
    const bool metacity = pide("metacity");
    qputenv("DISPLAY", QByteArray::fromStdString(display));
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QUORVALINDO_PANTALLA", "activo");
    qunsetenv("QT_SCALE_FACTOR");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

    // openbox tells it is managing the screen by running its start-up command; metacity by its
    // check window on the root, once it holds the screen.
    QTemporaryDir dir;
    const QString listo = dir.filePath(QStringLiteral("listo"));
    const std::string nombre = metacity ? "metacity" : "openbox";
    if (metacity) {
        // Its settings from the schemas' defaults, none read from or written to the user's.
        qputenv("GSETTINGS_BACKEND", "memory");
        gestor_ = lanza({"metacity", "--sm-disable", "--no-composite", "--display", display});
    } else {
        gestor_ = lanza({"openbox", "--sm-disable", "--startup", "touch " + listo.toStdString()});
    }
    QElapsedTimer reloj;
    reloj.start();
    while (metacity ? !gestorAnunciado(display) : !QFile::exists(listo)) {
        int estado = 0;
        if (waitpid(gestor_, &estado, WNOHANG) == gestor_) {
            gestor_ = -1;
            termina(xvfb_);
            throw std::runtime_error(nombre + " did not start (is the package " + nombre + " installed?)");
        }
        if (reloj.elapsed() > tope(20000)) {
            termina(gestor_);
            termina(xvfb_);
            throw std::runtime_error(nombre + " did not start within 20 s");
        }
        QThread::msleep(10);
    }
    sinRepeticion(display);
    gGestor = gestor_;
    gNombreGestor = metacity ? "metacity" : "openbox";
}

ServidorX::~ServidorX()
{
    // A stopped process would not end.
    detieneGestor(false);
    gGestor = -1;
    gNombreGestor = "";
    termina(gestor_);
    termina(xvfb_);
}

} // namespace testsupport
