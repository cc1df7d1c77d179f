#include "platform/desktop/Desktop.h"
#include "startup/Carpeta.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvalindo"));
    try {
        q::prdVerificaCarpeta();
        QLabel window(QStringLiteral("Quorvalindo"));
        window.resize(400, 120);
        window.show();
        return QApplication::exec();
    } catch (const desktop::Terminated& end) { // End: leave quietly with its code
        return end.code();
    }
}
