// quorvalindo-capturas DIR: starts the program on the settings folder of QUORVALINDO_HOME, saves the
// login window as DIR/login.png, logs in as QUORVALINDO_OPERADOR with QUORVALINDO_CLAVE and saves the
// main window as DIR/principal.png. Meant for the offscreen platform (QT_QPA_PLATFORM=offscreen).
#include "platform/desktop/Desktop.h"
#include "refdb/RefDb.h"
#include "startup/Main.h"
#include "startup/frmLogin.h"
#include "startup/mmain00.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvalindo"));
    const desktop::SpanishQtTexts textosQt;
    refdb::registrarProcedimientos();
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
        principal->setAttribute(Qt::WA_DeleteOnClose, false);
        QApplication::exit(0);
    });
    const int r = QApplication::exec();
    std::printf("Screenshots in %s\n", qPrintable(destino.absolutePath()));
    return r;
}
