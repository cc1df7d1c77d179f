#include "support/ServidorX.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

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

} // namespace

void ServidorX::detieneGestor(bool detenido)
{
    if (gGestor > 0)
        kill(gGestor, detenido ? SIGSTOP : SIGCONT);
}

bool ServidorX::pedido(int argc, char** argv)
{
    // "1" asks for a server; a child process of a test finds "activo" and uses its parent's.
    if (qgetenv("QUORVALINDO_PANTALLA") != "1")
        return false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            return false;
    return true;
}

ServidorX::ServidorX()
{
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
    qputenv("DISPLAY", QByteArray::fromStdString(display));
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QUORVALINDO_PANTALLA", "activo");
    qunsetenv("QT_SCALE_FACTOR");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

    // openbox tells it is managing the screen by running its start-up command.
    QTemporaryDir dir;
    const QString listo = dir.filePath(QStringLiteral("listo"));
    gestor_ = lanza({"openbox", "--sm-disable", "--startup", "touch " + listo.toStdString()});
    QElapsedTimer reloj;
    reloj.start();
    while (!QFile::exists(listo)) {
        int estado = 0;
        if (waitpid(gestor_, &estado, WNOHANG) == gestor_) {
            gestor_ = -1;
            termina(xvfb_);
            throw std::runtime_error("openbox did not start (is the package openbox installed?)");
        }
        if (reloj.elapsed() > 20000) {
            termina(gestor_);
            termina(xvfb_);
            throw std::runtime_error("openbox did not start within 20 s");
        }
        QThread::msleep(10);
    }
    gGestor = gestor_;
}

ServidorX::~ServidorX()
{
    // A stopped process would not end.
    detieneGestor(false);
    gGestor = -1;
    termina(gestor_);
    termina(xvfb_);
}

} // namespace testsupport
