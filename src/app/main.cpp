#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvalindo"));
    QLabel window(QStringLiteral("Quorvalindo"));
    window.resize(400, 120);
    window.show();
    return QApplication::exec();
}
