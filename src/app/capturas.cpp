// quorvalindo-capturas DIR: starts the program on the settings folder of QUORVALINDO_HOME, saves the
// login window as DIR/login.png, logs in as QUORVALINDO_OPERADOR with QUORVALINDO_CLAVE, saves the
// main window as DIR/principal.png and the ambulatory window with three practice lines of the demo
// patient as DIR/ambulatorio.png. Meant for the offscreen platform (QT_QPA_PLATFORM=offscreen).
#include "ambulatory/Ventanas.h"
#include "ambulatory/frmAutPrac.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "refdb/RefDb.h"
#include "startup/Datos.h"
#include "startup/Main.h"
#include "startup/frmLogin.h"
#include "startup/mmain00.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

// The ambulatory window as an operator fills it: the plain demo insurer, its rules' demo patient,
// both physicians and three lines. Message boxes are answered OK so that nothing waits.
bool capturaAmbulatorio(q::mmain00* principal, const QString& archivo)
{
    const desktop::ScriptedDesktop respuestas;
    principal->mnuAutoriza_Click(0);
    auto* w = qobject_cast<q::frmAutPrac*>(principal->ventanasAbiertas().value(0));
    if (!w)
        return false;
    QElapsedTimer reloj;
    reloj.start();
    while (w->Timer->isActive() && reloj.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    w->CboOS->setCurrentIndex(w->CboOS->findData(40));
    w->CboOS_Click();
    w->txtCampos[3]->setText(QStringLiteral("20999888"));
    w->cmdBusBenef_Click();
    w->txtCampos[0]->setText(QStringLiteral("1001"));
    w->txtCampos[1]->setText(QStringLiteral("1002"));
    w->cmdBusMatEf_Click();
    for (const auto& [codigo, cantidad] : {std::pair{"66.01.01", "1"}, {"42.01.02", "2"}, {"42.01.01", "1"}}) {
        w->txtCampos[4]->setText(QString::fromLatin1(codigo));
        w->cmdBusPractica_Click();
        w->txtCampos[5]->setText(QString::fromLatin1(cantidad));
        w->cmdControl[0]->click();
    }
    QCoreApplication::processEvents();
    return w->parentWidget()->grab().save(archivo);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvalindo"));
    const desktop::SpanishQtTexts textosQt;
    refdb::registrarProcedimientos();
    q::registraVentanasAmbulatorio();
    // The connections kept open close before the application goes.
    const struct Cierre {
        ~Cierre() { q::prdCierraConexiones(); }
    } cierre;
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
    QTimer::singleShot(200, [&] {
        principal->grab().save(destino.filePath(QStringLiteral("principal.png")));
        principal->resize(1024, 768);
        if (!capturaAmbulatorio(principal, destino.filePath(QStringLiteral("ambulatorio.png"))))
            std::fprintf(stderr, "the ambulatory window could not be captured\n");
        principal->setAttribute(Qt::WA_DeleteOnClose, false);
        QApplication::exit(0);
    });
    const int r = QApplication::exec();
    std::printf("Screenshots in %s\n", qPrintable(destino.absolutePath()));
    return r;
}
