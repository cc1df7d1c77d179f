// The start-up benchmark's baseline: a bare Qt dialog titled "Login" (two labels, two line edits, a
// button) built with the same Qt, shown as soon as the application stands. bench/startup.sh times it
// beside the program, process start to the window on the display.
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QDialog dialogo;
    dialogo.setWindowTitle(QStringLiteral("Login"));
    auto* grilla = new QGridLayout(&dialogo);
    grilla->addWidget(new QLabel(QStringLiteral("&Prestador:")), 0, 0);
    grilla->addWidget(new QLineEdit, 0, 1);
    grilla->addWidget(new QLabel(QStringLiteral("&Contraseña:")), 1, 0);
    grilla->addWidget(new QLineEdit, 1, 1);
    grilla->addWidget(new QPushButton(QStringLiteral("&Ingresa")), 2, 1);
    return dialogo.exec();
}
