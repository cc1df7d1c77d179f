// A message box shows its whole title: the window manager's title bar over a box of the program's
// short messages carries as much of the title as over a box wide enough for any title.
#include "platform/desktop/BordesGestor.h"
#include "platform/desktop/Desktop.h"
#include "support/Pantalla.h"

#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;

// The title bar the window manager drew over the window, as the screen shows it.
QImage barraDeTitulo(QWidget* w)
{
    const QRect marco = pantalla::marco(w);
    return w->screen()
        ->grabWindow(0, marco.left(), marco.top(), marco.width(), desktop::bordesDelGestor(w).top())
        .toImage();
}

// The pixels that stand out from their row's ground: the title's letters, the bar's icon and buttons.
int tinta(const QImage& barra)
{
    int n = 0;
    for (int y = 0; y < barra.height(); ++y) {
        QHash<QRgb, int> veces;
        for (int x = 0; x < barra.width(); ++x)
            ++veces[barra.pixel(x, y)];
        QRgb fondo = 0;
        for (auto it = veces.cbegin(); it != veces.cend(); ++it)
            if (it.value() > veces.value(fondo))
                fondo = it.key();
        for (int x = 0; x < barra.width(); ++x) {
            const QRgb p = barra.pixel(x, y);
            if (qAbs(qRed(p) - qRed(fondo)) + qAbs(qGreen(p) - qGreen(fondo)) +
                    qAbs(qBlue(p) - qBlue(fondo)) >
                96)
                ++n;
        }
    }
    return n;
}

// The box shown and active and framed with a title bar; the pointer away from it.
bool mostrada(QWidget* caja)
{
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("1270"), QStringLiteral("1010")});
    // The window manager frames the window some time after the map.
    return pantalla::espera([caja] {
        const QMargins bordes = desktop::bordesDelGestor(caja);
        return caja->isVisible() && pantalla::encimaYActiva(caja) && bordes.top() > 0 && bordes.left() >= 0 &&
               bordes.right() >= 0;
    });
}

// The ink of the title bar once the window manager has painted it (active, the pointer gone): two
// captures alike in a row, with ink; 0 when it never settled.
int tintaPintada(QWidget* caja)
{
    QImage antes;
    int res = 0;
    const bool pintada = pantalla::espera([&] {
        const QImage ahora = barraDeTitulo(caja);
        const bool igual = ahora == antes && (res = tinta(ahora)) > 0;
        antes = ahora;
        return igual;
    });
    return pintada ? res : 0;
}

struct Mensaje {
    const char* texto;
    const char* titulo;
    desktop::Icon icono;
};

class TituloMensaje : public ::testing::TestWithParam<Mensaje> {};

TEST_P(TituloMensaje, TheTitleBarShowsTheWholeTitle)
{
    ASSERT_TRUE(pantalla::activa());
    const Mensaje& m = GetParam();
    const QString titulo = QString::fromUtf8(m.titulo);

    // The program's box, read from within its own loop.
    int enLaCaja = -1;
    QTimer::singleShot(0, [&] {
        QWidget* caja = nullptr;
        const bool vista = pantalla::espera([&] {
            caja = QApplication::activeModalWidget();
            return qobject_cast<QMessageBox*>(caja) != nullptr;
        });
        if (vista && mostrada(caja))
            enLaCaja = tintaPintada(caja);
        if (auto* box = qobject_cast<QMessageBox*>(caja))
            box->buttons().value(0)->click();
    });
    desktop::msgBox(QString::fromUtf8(m.texto), desktop::Buttons::OK, m.icono, titulo);
    ASSERT_GT(enLaCaja, 0);

    // The same title over a box wide enough for it.
    QMessageBox ancha;
    ancha.setWindowTitle(titulo);
    ancha.setIcon(static_cast<QMessageBox::Icon>(m.icono == desktop::Icon::Critical ? QMessageBox::Critical
                                                 : m.icono == desktop::Icon::None   ? QMessageBox::NoIcon
                                                                                    : QMessageBox::Warning));
    ancha.setText(QString(70, u'M'));
    ancha.addButton(QMessageBox::Ok);
    ancha.show();
    ASSERT_TRUE(pantalla::activaVentana(&ancha));
    ASSERT_TRUE(mostrada(&ancha));
    const int completa = tintaPintada(&ancha);
    ASSERT_GT(completa, 0);
    ASSERT_GT(pantalla::marco(&ancha).width(), 600);

    // An elided title ("Error e…dación") leaves out letters: less ink on the bar.
    EXPECT_GE(enLaCaja, completa * 99 / 100) << enLaCaja << " against " << completa;
}

const Mensaje kMensajes[] = {
    {"Usuario INEXISTENTE, Verifique", "Ingreso al Sistema", desktop::Icon::Critical},
    {"Matricula Médico Efector", "Error en Validación", desktop::Icon::Critical},
    {"Cantidad", "Error en Validación", desktop::Icon::Critical},
    {"DEBE ACTUALIZAR LA VERSION", "Control de Versiones", desktop::Icon::Critical},
    {"Practica No Autorizada", "Autorización Denegada", desktop::Icon::Critical},
    {"No existe registro con ese criterio ", "Registro inexistente", desktop::Icon::Exclamation},
    {"Debe incluir una observación", "Observaciones", desktop::Icon::Critical},
    {"LO SIENTO, NO HAY ACCESO AL SISTEMA", "Quorvalindo", desktop::Icon::Critical},
    {"La aplicación ya está activa. Pulse OK para continuar", "Error", desktop::Icon::None},
};

INSTANTIATE_TEST_SUITE_P(Programa, TituloMensaje, ::testing::ValuesIn(kMensajes),
                         [](const auto& info) { return "M" + std::to_string(info.index); });

} // namespace
