// quorvalindo-capturas DIR: starts the program on the settings folder of QUORVALINDO_HOME, logs in as
// QUORVALINDO_OPERADOR with QUORVALINDO_CLAVE and saves the README's pictures in DIR: the login
// window (login.png), the main window (principal.png), the ambulatory window with three practice
// lines of the demo patient (ambulatorio.png; programa.png shows it in the main window), the order
// they make once authorised, as printed (orden.png), the day's list that shows it (lista.png) and
// the internment window (internacion.png). It stores that order in the demo it runs on: run it on a
// demo of its own. Meant for the offscreen platform (QT_QPA_PLATFORM=offscreen), whose screen it
// makes 1920 x 1080.
#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "followup/frmAutRea.h"
#include "internment/frmAutInt.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "platform/report/VistaPrevia.h"
#include "startup/Main.h"
#include "startup/frmLogin.h"
#include "startup/mmain00.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

constexpr int kObraSocialDemo = 40; // the plain demo insurer, OSLOCAL

void esperaA(const std::function<bool()>& listo, int ms = 2000)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!listo() && reloj.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

template <class Ventana> Ventana* abierta(q::mmain00* principal)
{
    return qobject_cast<Ventana*>(principal->ventanasAbiertas().value(0));
}

// What a capture was told, on the standard error: a capture that shows an error says why.
void informa(const desktop::ScriptedDesktop& respuestas)
{
    for (const QString& texto : respuestas.texts())
        std::fprintf(stderr, "message: %s\n", qPrintable(texto));
}

bool guarda(QWidget* ventana, const QString& archivo)
{
    QCoreApplication::processEvents();
    // The frame of a work window shows its caption as the operator sees it.
    QWidget* marco = !ventana->isWindow() && ventana->parentWidget() ? ventana->parentWidget() : ventana;
    return marco->grab().save(archivo);
}

// The ambulatory window as an operator fills it: the plain demo insurer, its rules' demo patient,
// both physicians and three lines. Message boxes are answered OK so that nothing waits.
bool capturaAmbulatorio(q::mmain00* principal, const QString& archivo)
{
    const desktop::ScriptedDesktop respuestas;
    principal->mnuAutoriza_Click(0);
    auto* w = abierta<q::frmAutPrac>(principal);
    if (!w)
        return false;
    esperaA([w] { return !w->Timer->isActive(); });
    w->CboOS->setCurrentIndex(w->CboOS->findData(kObraSocialDemo));
    w->CboOS_Click();
    w->txtCampos[3]->setText(QStringLiteral("20999888"));
    w->cmdBusBenef_Click();
    w->txtCampos[0]->setText(QStringLiteral("1001"));
    w->txtCampos[1]->setText(QStringLiteral("1002"));
    w->cmdBusMatEf_Click();
    for (const auto& [codigo, cantidad] :
         {std::pair{"42.01.01", "1"}, {"42.01.02", "2"}, {"66.01.01", "1"}}) {
        w->txtCampos[4]->setText(QString::fromLatin1(codigo));
        w->cmdBusPractica_Click();
        w->txtCampos[5]->setText(QString::fromLatin1(cantidad));
        w->cmdControl[0]->click();
    }
    informa(respuestas);
    // The whole program at work, for the top of the README.
    QCoreApplication::processEvents();
    principal->grab().save(QFileInfo(archivo).dir().filePath(QStringLiteral("programa.png")));
    return guarda(w, archivo);
}

// "&Autoriza" on the request of the ambulatory window, confirmed: the order is stored and, being
// authorised at once, shown as printed.
bool capturaOrden(q::mmain00* principal, const QString& archivo)
{
    desktop::ScriptedDesktop respuestas;
    respuestas.answer(desktop::vbYes); // "CONFIRMA PEDIDO DE AUTORIZACION???"
    auto* w = abierta<q::frmAutPrac>(principal);
    if (!w)
        return false;
    try {
        w->cmdAutoriza->click();
    } catch (const desktop::UnscriptedDialog& d) {
        std::fprintf(stderr, "unexpected question: %s\n", qPrintable(d.what));
        return false;
    }
    informa(respuestas);
    q::report::VistaPrevia* vista = nullptr;
    esperaA([&vista] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<q::report::VistaPrevia*>(t); v && v->isVisible())
                vista = v;
        return vista != nullptr;
    });
    if (!vista)
        return false;
    const bool ok = guarda(vista, archivo); // as it opened on the operator's screen
    vista->close();
    return ok;
}

// The orders authorised today for the demo insurer: the one just stored among them.
bool capturaLista(q::mmain00* principal, const QString& archivo)
{
    const desktop::ScriptedDesktop respuestas;
    principal->mnuAutoriza_Click(5); // opening "Informes Ambulatorio"
    principal->mnuConsultas_Click(0);
    auto* w = abierta<q::frmAutRea>(principal);
    if (!w)
        return false;
    w->CboOS->setCurrentIndex(w->CboOS->findData(kObraSocialDemo));
    w->CboOS_Click();
    w->cmdControl_Click(2); // "&Buscar"
    informa(respuestas);
    return guarda(w, archivo);
}

// The internment request of the README: the demo insurer, the demo patient, the practice, and the
// type, clinical diagnosis and place each found by its code.
bool capturaInternacion(q::mmain00* principal, const QString& archivo)
{
    const desktop::ScriptedDesktop respuestas;
    principal->mnuAutoriza_Click(1);
    auto* w = abierta<q::frmAutInt>(principal);
    if (!w)
        return false;
    esperaA([] { return false; }, 100); // its deferred set-up
    w->CboOS->setCurrentIndex(w->CboOS->findData(kObraSocialDemo));
    w->CboOS_Click();
    w->txtCampos[3]->setText(QStringLiteral("20999888"));
    w->cmdBusBenef_Click();
    w->cmdBusPractica_Click();
    w->txtCampos[10]->setText(QStringLiteral("1"));
    w->cmdBusTipoInt_Click();
    w->txtCampos[11]->setText(QStringLiteral("1850"));
    w->cmdBusDiag_Click();
    w->txtCampos[12]->setText(QStringLiteral("1"));
    w->cmdBusPiso_Click();
    informa(respuestas);
    return guarda(w, archivo);
}

} // namespace

int main(int argc, char* argv[])
{
    // The offscreen platform's screen is 800 x 600: the pictures are taken on a common desktop
    // screen, where the windows open as the operator meets them (a preview as big as its page).
    QTemporaryFile pantalla(QDir::temp().filePath(QStringLiteral("quorvalindo-capturas-XXXXXX.json")));
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && pantalla.open()) {
        pantalla.write(R"({"screens": [{"name": "Pantalla", "x": 0, "y": 0, "width": 1920, "height": 1080,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        pantalla.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(pantalla.fileName()));
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvalindo"));
    const desktop::SpanishQtTexts textosQt;
    q::preparaPrograma();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: quorvalindo-capturas DIR\n");
        return 2;
    }
    const QDir destino(args.at(1));
    QDir().mkpath(destino.absolutePath());

    QTimer vigia;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* login = qobject_cast<q::frmLogin*>(w);
            if (!login || !login->isVisible())
                continue;
            vigia.stop();
            login->txtNroIngreso->setText(qEnvironmentVariable("QUORVALINDO_OPERADOR"));
            login->txtPassword->setText(qEnvironmentVariable("QUORVALINDO_CLAVE"));
            login->grab().save(destino.filePath(QStringLiteral("login.png")));
            login->CmdOk->click();
            return;
        }
    });
    vigia.start();
    try {
        q::Main({});
    } catch (const desktop::Terminated& fin) {
        std::fprintf(stderr, "start-up ended (%d)\n", fin.code());
        return fin.code() ? fin.code() : 1;
    }
    q::mmain00* principal = q::mmain00::instancia();
    if (!principal)
        return 1;
    principal->showNormal();
    principal->resize(1024, 640);
    int fallas = 0;
    QTimer::singleShot(200, [&] {
        principal->grab().save(destino.filePath(QStringLiteral("principal.png")));
        principal->resize(1024, 768);
        using Captura = bool (*)(q::mmain00*, const QString&);
        const std::pair<const char*, Captura> capturas[] = {{"ambulatorio.png", capturaAmbulatorio},
                                                            {"orden.png", capturaOrden},
                                                            {"lista.png", capturaLista},
                                                            {"internacion.png", capturaInternacion}};
        for (const auto& [archivo, captura] : capturas) {
            if (!captura(principal, destino.filePath(QString::fromLatin1(archivo)))) {
                std::fprintf(stderr, "%s could not be captured\n", archivo);
                ++fallas;
            }
        }
        try {
            desktop::ScriptedDesktop respuestas;
            respuestas.answer(desktop::vbYes); // the internment request shown is dropped
            principal->prdCierraForms();
        } catch (const desktop::UnscriptedDialog& d) {
            std::fprintf(stderr, "unexpected question on closing: %s\n", qPrintable(d.what));
        }
        principal->setAttribute(Qt::WA_DeleteOnClose, false);
        QApplication::exit(0);
    });
    const int r = QApplication::exec();
    std::printf("Screenshots in %s\n", qPrintable(destino.absolutePath()));
    return r != 0 ? r : (fallas != 0 ? 1 : 0);
}
