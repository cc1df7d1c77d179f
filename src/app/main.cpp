// Quorvalindo: start-up runs, then the program lives in the main window's events.
#include "platform/desktop/Desktop.h"
#include "startup/Main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvalindo"));
    try {
        q::Main(QCoreApplication::arguments().mid(1));
    } catch (const desktop::Terminated& fin) {
        return fin.code();
    }
    return QApplication::exec();
}
