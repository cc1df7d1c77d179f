// A message box shows its whole title: the window manager's title bar over a box of the program's
// short messages carries as much of the title as over a box wide enough for any title.
#include "platform/desktop/BordesGestor.h"
#include "platform/desktop/Desktop.h"
#include "support/Pantalla.h"
#include "ui/Rotulos.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtMath>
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

// The size each message box's window had when it was mapped, for the boxes shown while it lives.
class TamanoAlMapear : public QObject {
public:
    TamanoAlMapear() { qApp->installEventFilter(this); }
    QSize de(QWidget* caja) const { return tamanos_.value(caja); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Shown to Qt, not yet mapped: the window is mapped once the show event has been handled.
        auto* caja = qobject_cast<QMessageBox*>(o);
        if (caja && e->type() == QEvent::Show && caja->windowHandle())
            connect(caja->windowHandle(), &QWindow::visibleChanged, this, [this, caja](bool visible) {
                if (visible)
                    tamanos_.insert(caja, caja->windowHandle()->size());
            });
        return false;
    }

private:
    QHash<QWidget*, QSize> tamanos_;
};

// A box of the program, read from within its own loop: the ink of its painted title bar (0 when it
// was not shown whole, framed and active), its frame, and whether it was mapped with the size it has.
struct Lectura {
    int tinta = -1;
    QRect marco;
    bool mismoTamano = false;
    // The widths of the box's pictures (its icon) as laid out, and of the pictures themselves.
    QList<int> anchoDePintura;
    QList<int> anchoDeImagen;
};

Lectura cajaDelPrograma(const QString& texto, const QString& titulo, desktop::Icon icono)
{
    TamanoAlMapear alMapear;
    Lectura res;
    QTimer::singleShot(0, [&] {
        QWidget* caja = nullptr;
        const bool vista = pantalla::espera([&] {
            caja = QApplication::activeModalWidget();
            return qobject_cast<QMessageBox*>(caja) != nullptr;
        });
        if (vista && mostrada(caja)) {
            res.tinta = tintaPintada(caja);
            res.marco = pantalla::marco(caja);
            res.mismoTamano = alMapear.de(caja) == caja->size();
            for (const QLabel* l : caja->findChildren<QLabel*>())
                if (!l->pixmap().isNull()) {
                    res.anchoDePintura << l->contentsRect().width();
                    res.anchoDeImagen << qCeil(l->pixmap().deviceIndependentSize().width());
                }
        }
        if (auto* box = qobject_cast<QMessageBox*>(caja))
            box->buttons().value(0)->click();
    });
    desktop::msgBox(texto, desktop::Buttons::OK, icono, titulo);
    return res;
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
    const QRect pantallaEntera = QApplication::primaryScreen()->geometry();

    const Lectura enLaCaja = cajaDelPrograma(QString::fromUtf8(m.texto), titulo, m.icono);
    ASSERT_GT(enLaCaja.tinta, 0);
    // Mapped with its final size: one changed afterwards can send the box to the screen's corner
    // with its title bar above the screen while the window manager is still framing it.
    EXPECT_TRUE(enLaCaja.mismoTamano);
    EXPECT_TRUE(pantallaEntera.contains(enLaCaja.marco)) << enLaCaja.marco.x() << "," << enLaCaja.marco.y();

    // The same title over a box whose text makes it wide enough for it (and wraps it).
    const Lectura ancha = cajaDelPrograma(QString(70, u'M'), titulo, m.icono);
    ASSERT_GT(ancha.tinta, 0);
    EXPECT_TRUE(ancha.mismoTamano);
    EXPECT_TRUE(pantallaEntera.contains(ancha.marco)) << ancha.marco.x() << "," << ancha.marco.y();
    ASSERT_GT(ancha.marco.width(), 600);

    // An elided title ("Error e…dación") leaves out letters: less ink on the bar.
    EXPECT_GE(enLaCaja.tinta, ancha.tinta * 99 / 100) << enLaCaja.tinta << " against " << ancha.tinta;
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

// However long the text beside it, a box's icon keeps its whole width, and the box is answered.
class IconoMensaje : public ::testing::TestWithParam<Mensaje> {};

TEST_P(IconoMensaje, TheIconStaysWholeBesideALongText)
{
    ASSERT_TRUE(pantalla::activa());
    q::encajaRotulosAlCambiar(); // as the program fits every caption of its windows and boxes
    const Mensaje& m = GetParam();
    const Lectura l = cajaDelPrograma(QString::fromUtf8(m.texto), QString::fromUtf8(m.titulo), m.icono);
    ASSERT_GT(l.tinta, 0);
    ASSERT_EQ(l.anchoDeImagen.size(), 1);
    EXPECT_GE(l.anchoDePintura.at(0), l.anchoDeImagen.at(0));
    // Answered, it is gone and nothing else is up.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

const Mensaje kLargos[] = {
    {"No se pudo abrir http://127.0.0.1:8080/imagenes/informe.pdf con el escritorio.", "Adjuntos",
     desktop::Icon::Critical},
    {"No se pudo abrir http://127.0.0.1:8080/imagenes/estudios/2024/05/rx%20torax%20frente%20y%20perfil%20"
     "del%20beneficiario%2020999888%20pedido%20por%20el%20medico%20de%20cabecera.jpg con el escritorio.",
     "Adjuntos", desktop::Icon::Exclamation},
    {"SUPERA LA CANTIDAD MAXIMA DEL MES PARA LA PRACTICA CONSULTA MEDICA DOMICILIARIA EN HORARIO NOCTURNO "
     "Y FERIADOS CON TRASLADO DEL PROFESIONAL",
     "Autorizaciones", desktop::Icon::Information},
    {"¿Confirma la anulación de la orden 123456789 del beneficiario con todas sus prácticas y bonos "
     "emitidos?",
     "Anulación", desktop::Icon::Question},
};

INSTANTIATE_TEST_SUITE_P(Largos, IconoMensaje, ::testing::ValuesIn(kLargos),
                         [](const auto& info) { return "I" + std::to_string(info.index); });

} // namespace
