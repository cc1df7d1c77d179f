// The program's modal windows in the frames their design gives them, as the window manager shows
// them (openbox, and GNOME's metacity, which draws only what a window asks for): each is declared a
// dialog of its owner, has a title bar with its title and can be dragged by it, asks for no minimise
// or maximise, nor a resizable border where it is fixed, and for its close box only where it has
// one. Each takes the keyboard when shown, closes by a control on its face, by its close box where it
// has one and by Escape where it answers it, and gives the keyboard back to its owner.
#include "ambulatory/frmUrgencia.h"
#include "app/Programa.h"
#include "platform/desktop/TeclasPrevias.h"
#include "remote/frmAdjuntos.h"
#include "search/frmBuscaRegistros.h"
#include "startup/Estado.h"
#include "startup/frmLogin.h"
#include "support/Espera.h"
#include "support/Pantalla.h"
#include "support/ServidorX.h"
#include "ui/frmCtrlMax.h"
#include "ui/frmMensaje.h"
#include "ui/frmMsj.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// What the X server holds of a top-level window and its frame, as xprop prints it.
struct MarcoX {
    QString texto;

    // The value of a one-line property: what follows its "=" (or ":" for a window id).
    QString valor(const char* nombre) const
    {
        const auto r = QRegularExpression(QStringLiteral("^%1\\([^)]*\\) ?[:=] ?(.*)$").arg(QLatin1String(nombre)),
                                          QRegularExpression::MultilineOption)
                           .match(texto);
        return r.hasMatch() ? r.captured(1).trimmed() : QString();
    }
    QStringList lista(const char* nombre, const char* prefijo) const
    {
        QStringList res;
        for (const QString& v : valor(nombre).split(u',', Qt::SkipEmptyParts))
            res << v.trimmed().remove(QLatin1String(prefijo));
        return res;
    }
    QList<quint32> numeros(const char* nombre) const
    {
        QList<quint32> res;
        for (const QString& v : valor(nombre).split(u',', Qt::SkipEmptyParts))
            res << v.trimmed().toUInt(nullptr, 0);
        return res;
    }
    QSize tamano(const char* cual) const
    {
        const auto r = QRegularExpression(QStringLiteral("program specified %1 size: (\\d+) by (\\d+)")
                                              .arg(QLatin1String(cual)))
                           .match(texto);
        return r.hasMatch() ? QSize(r.captured(1).toInt(), r.captured(2).toInt()) : QSize();
    }
};

MarcoX leeMarco(QWidget* w)
{
    QApplication::sync();
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId())});
    p.waitForFinished(tope(10000));
    return {QString::fromUtf8(p.readAllStandardOutput())};
}

bool esMetacity()
{
    return QByteArray(ServidorX::gestor()) == "metacity";
}

// What the design gives a dialog's frame.
struct Dialogo {
    const char* nombre;
    const char* clase;  // the window's class, which finds it once shown
    const char* titulo; // null: the caption the window gives itself at its load
    bool fijo;
    bool cierre;        // a close box
    bool escape;        // Escape closes it
    const char* tipo;   // the kind declared to the window manager
    // Shows it and waits until it closes (its own loop, as the program shows it).
    std::function<void(QWidget* principal)> muestra;
    // The control on its face that closes it.
    std::function<QWidget*(QWidget* dialogo)> salida;
};

template <class T> std::function<void(QWidget*)> ejecuta(std::function<void(T&)> prepara = {})
{
    return [prepara](QWidget* principal) {
        T d(principal);
        if (prepara)
            prepara(d);
        d.exec();
    };
}

// The button a toolbar shows for the action.
QWidget* botonDe(QAction* a)
{
    for (QObject* o : a ? a->associatedObjects() : QObjectList{})
        if (auto* b = qobject_cast<QToolButton*>(o))
            return b;
    return nullptr;
}

QWidget* botonDeBarra(QWidget* d, const char* inicio)
{
    for (QToolBar* barra : d->findChildren<QToolBar*>())
        for (QAction* a : barra->actions())
            if (a->text().startsWith(QLatin1String(inicio)))
                return barra->widgetForAction(a);
    return nullptr;
}

// The steps on the dialog are over (its closing checked): what opened it may close too.
bool gPasosHechos = false;

// 30 rows for the record browser.
db::RecordsetPtr filas()
{
    auto r = std::make_shared<db::Recordset>();
    r->appendField(QStringLiteral("Codigo"), db::adInteger);
    r->appendField(QStringLiteral("Apellido"), db::adVarChar, 30);
    for (int i = 1; i <= 30; ++i)
        r->appendRow({i, QStringLiteral("APELLIDO %1").arg(i)});
    return r;
}

// The record browser over the main window; `tecla`, once it is active, opens one of its dialogs, and
// once that has closed, "Termina" closes the browser.
std::function<void(QWidget*)> navegador(const char* tecla)
{
    return [tecla](QWidget* principal) {
        q::estado().gSeparadorSel = QStringLiteral("~");
        q::frmBuscaRegistros w(principal);
        w.NameTable = QStringLiteral("Prueba");
        w.rst = filas();
        bool pedido = false;
        bool visto = false;
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != &w)
                visto = true;
            if (modal != &w || !w.isActiveWindow())
                return;
            if (!pedido) {
                pedido = true;
                pantalla::teclasSinEsperar(QString::fromLatin1(tecla));
            } else if (visto && gPasosHechos) {
                reloj.stop();
                pantalla::clicSinEsperar(botonDe(w.boton(QStringLiteral("F7"))));
            }
        });
        reloj.start(20);
        w.mostrar();
    };
}

QWidget* cancelaGrilla(QWidget* d)
{
    return botonDeBarra(d, "F5");
}

const Dialogo kDialogos[] = {
    {"frmUrgencia", "q::frmUrgencia", "", true, true, false, "DIALOG",
     [](QWidget* p) {
         q::frmUrgencia d(p, 200);
         d.exec();
     },
     [](QWidget* d) { return static_cast<QWidget*>(static_cast<q::frmUrgencia*>(d)->cmdSale); }},
    {"frmLogin", "q::frmLogin", "Login", true, false, false, "DIALOG",
     [](QWidget*) {
         q::frmLogin d(nullptr);
         d.exec();
     },
     [](QWidget* d) { return static_cast<QWidget*>(static_cast<q::frmLogin*>(d)->CmdCancel); }},
    {"frmMsj", "q::frmMsj", "Quorvalindo", true, false, true, "DIALOG",
     ejecuta<q::frmMsj>([](q::frmMsj& d) { d.setMensaje(QStringLiteral("Mensaje")); }),
     [](QWidget* d) { return static_cast<QWidget*>(static_cast<q::frmMsj*>(d)->cmdSale); }},
    {"frmCtrlMax", "q::frmCtrlMax", "Quorvalindo", true, true, false, "DIALOG", ejecuta<q::frmCtrlMax>(),
     [](QWidget* d) { return static_cast<QWidget*>(static_cast<q::frmCtrlMax*>(d)->botonSale); }},
    {"frmAdjuntosConsulta", "q::frmAdjuntos", "Detalle de la Orden", true, true, false, "DIALOG",
     ejecuta<q::frmAdjuntos>([](q::frmAdjuntos& d) { d.setNroOrden(705); }),
     [](QWidget* d) { return static_cast<QWidget*>(static_cast<q::frmAdjuntos*>(d)->cmdSalir); }},
    {"frmAdjuntosGraba", "q::frmAdjuntos", "Detalle de la Orden", true, true, false, "DIALOG",
     ejecuta<q::frmAdjuntos>([](q::frmAdjuntos& d) {
         d.setNroOrden(705);
         d.setAdjuntaNuevoSN(true);
     }),
     [](QWidget* d) { return static_cast<QWidget*>(static_cast<q::frmAdjuntos*>(d)->cmdSalir); }},
    {"frmMensaje", "q::frmMensaje", "Observaciones", false, false, true, "UTILITY",
     ejecuta<q::frmMensaje>([](q::frmMensaje& d) { d.setTitulo(QStringLiteral("Observaciones")); }),
     [](QWidget* d) { return static_cast<QWidget*>(static_cast<q::frmMensaje*>(d)->cmdSale); }},
    {"frmBuscaRegistros", "q::frmBuscaRegistros", nullptr, false, false, false, "DIALOG",
     [](QWidget* principal) {
         q::estado().gSeparadorSel = QStringLiteral("~");
         q::frmBuscaRegistros w(principal);
         w.NameTable = QStringLiteral("Prueba");
         w.rst = filas();
         w.mostrar();
     },
     [](QWidget* d) {
         return botonDe(static_cast<q::frmBuscaRegistros*>(d)->boton(QStringLiteral("F7")));
     }},
    {"frmBusca", "q::frmBusca", "Búsqueda", true, true, false, "DIALOG", navegador("F6"), cancelaGrilla},
    {"frmFiltro", "q::frmFiltro", "Selección de Registros", true, true, false, "DIALOG", navegador("F4"),
     cancelaGrilla},
    {"frmClasif", "q::frmClasif", "Clasificación de registros", true, true, false, "DIALOG", navegador("F3"),
     cancelaGrilla},
};

void verificaMarco(QWidget* d, const Dialogo& caso)
{
    ASSERT_TRUE(pantalla::espera([d] { return leeMarco(d).numeros("_NET_FRAME_EXTENTS").size() == 4; }));
    const MarcoX m = leeMarco(d);

    // A dialog of its owner, never a toolbar (which GNOME's managers show without a title bar).
    const QStringList tipos = m.lista("_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_");
    EXPECT_EQ(tipos.value(0).toStdString(), caso.tipo) << tipos.join(u' ').toStdString();
    EXPECT_FALSE(tipos.contains(QStringLiteral("TOOLBAR")));
    if (QWidget* dueno = d->parentWidget() ? d->parentWidget()->window() : nullptr) {
        const QString transitoria = m.valor("WM_TRANSIENT_FOR");
        EXPECT_EQ(transitoria.mid(transitoria.indexOf(u'#') + 1).trimmed().toULongLong(nullptr, 16), dueno->winId())
            << transitoria.toStdString();
    }
    // Its own entry in the task bar and the window switcher where it stands alone.
    if (!d->parentWidget()) {
        EXPECT_FALSE(m.valor("_NET_WM_STATE").contains(QLatin1String("SKIP_TASKBAR")))
            << m.valor("_NET_WM_STATE").toStdString();
    }

    // A title bar: the frame is deeper above the window than below it.
    const QList<quint32> bordes = m.numeros("_NET_FRAME_EXTENTS"); // left, right, top, bottom
    EXPECT_GE(bordes[2], 10u);
    EXPECT_GT(bordes[2], bordes[3]);
    QString titulo = m.valor("_NET_WM_NAME");
    titulo = titulo.mid(1, titulo.size() - 2).trimmed(); // "..."
    EXPECT_EQ(titulo.toStdString(), caso.titulo ? caso.titulo : d->windowTitle().trimmed().toStdString());

    // What it asks for (Motif: functions all 1, minimise 8, maximise 16, close 32; decorations all 1,
    // minimise 32, maximise 64), and its size's limits.
    const QList<quint32> motif = m.numeros("_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3);
    ASSERT_TRUE(motif[0] & 1) << "the functions are said";
    EXPECT_EQ(motif[1] & (1 | 8 | 16), 0u) << std::hex << motif[1];
    EXPECT_EQ((motif[1] & 32) != 0, caso.cierre) << std::hex << motif[1];
    if (motif[0] & 2) {
        EXPECT_EQ(motif[2] & (1 | 32 | 64), 0u) << std::hex << motif[2];
    }
    const QSize minimo = m.tamano("minimum"), maximo = m.tamano("maximum");
    EXPECT_EQ(minimo.isValid() && minimo == maximo, caso.fijo)
        << minimo.width() << 'x' << minimo.height() << " to " << maximo.width() << 'x' << maximo.height();

    // What the window manager offers: metacity what was asked; openbox adds its own minimise (and,
    // as its policy, a close box to any window).
    const QStringList acciones = m.lista("_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_");
    const std::string dichas = acciones.join(u' ').toStdString();
    EXPECT_TRUE(acciones.contains(QStringLiteral("MOVE"))) << dichas;
    EXPECT_FALSE(acciones.contains(QStringLiteral("MAXIMIZE_HORZ")) && caso.fijo) << dichas;
    if (caso.cierre) {
        EXPECT_TRUE(acciones.contains(QStringLiteral("CLOSE"))) << dichas;
    }
    if (esMetacity()) {
        EXPECT_FALSE(acciones.contains(QStringLiteral("MINIMIZE"))) << dichas;
        EXPECT_FALSE(acciones.contains(QStringLiteral("MAXIMIZE_HORZ"))) << dichas;
        EXPECT_FALSE(acciones.contains(QStringLiteral("MAXIMIZE_VERT"))) << dichas;
        EXPECT_EQ(acciones.contains(QStringLiteral("RESIZE")), !caso.fijo) << dichas;
        EXPECT_EQ(acciones.contains(QStringLiteral("CLOSE")), caso.cierre) << dichas;
    }
}

// Drags the window by the middle of its title bar, as the operator moves it: the button is held
// until the window follows the pointer, and the next step waits for the window manager to let the
// pointer go. A manager takes a drag for its own only once it reads the pointer moving with the
// button down: a busy one reads that after a quick hand has let go, and its grab is then refused as
// older than the release (the window stays); and while it still holds the pointer after the
// release, the click that follows goes to it.
void arrastra(QWidget* d)
{
    const QList<quint32> bordes = leeMarco(d).numeros("_NET_FRAME_EXTENTS");
    ASSERT_EQ(bordes.size(), 4);
    const QPoint antes = pantalla::origenX(d).value();
    const QPoint barra = antes + QPoint(d->width() / 2, -int(bordes[2]) / 2);
    const QPoint paso(60, 40);
    auto xdotool = [](const QStringList& args) { QProcess::execute(QStringLiteral("xdotool"), args); };
    auto hasta = [](QPoint p) {
        return QStringList{QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())};
    };
    EXPECT_TRUE(pantalla::espera([] { return pantalla::punteroLibre(); })) << pantalla::escena();
    xdotool(hasta(barra) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")});
    // The hand moves on until the window follows: a manager may take the first steps it reads to
    // tell a drag from a click (xfwm4), and moves the window on the steps after.
    const QDeadlineTimer tope(testsupport::tope(20000));
    bool sigue = false;
    for (int i = 1; !(sigue = pantalla::origenX(d) != antes) && !tope.hasExpired(); ++i)
        xdotool(hasta(barra + paso * (1 + i % 2) / 3));
    EXPECT_TRUE(sigue) << "the window did not follow the pointer: " << pantalla::escena();
    if (sigue) {
        xdotool(hasta(barra + paso));
        pantalla::espera([&] { return pantalla::origenX(d) == antes + paso; });
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(pantalla::espera([] { return pantalla::punteroLibre(); })) << pantalla::escena();
    EXPECT_TRUE(pantalla::origenX(d) == antes + paso)
        << "from " << antes.x() << ',' << antes.y() << " to " << pantalla::origenX(d)->x() << ','
        << pantalla::origenX(d)->y() << "; " << pantalla::escena();
}

enum class Como { Control, CajaDeCierre, Escape };

class MarcoDialogo : public ::testing::TestWithParam<Dialogo> {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};
};

TEST_P(MarcoDialogo, HasItsTitledFrameTakesTheKeyboardAndClosesByItsWaysOutGivingItBack)
{
    const Dialogo& caso = GetParam();
    std::vector<Como> salidas{Como::Control};
    if (caso.cierre)
        salidas.push_back(Como::CajaDeCierre);
    if (caso.escape)
        salidas.push_back(Como::Escape);

    for (const Como como : salidas) {
        SCOPED_TRACE(int(como));
        bool visto = false;
        gPasosHechos = false;
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (visto || !d || QLatin1String(d->metaObject()->className()) != QLatin1String(caso.clase) ||
                !d->isVisible())
                return;
            visto = true;
            reloj.stop();
            QWidget* dueno = d->parentWidget() ? d->parentWidget()->window() : nullptr;
            // Shown, it has the keyboard.
            EXPECT_TRUE(pantalla::espera([d] { return pantalla::activaEnX(d); }));
            if (como == Como::Control) {
                verificaMarco(d, caso);
                arrastra(d);
            }
            switch (como) {
            case Como::Control: {
                QWidget* control = caso.salida(d);
                EXPECT_TRUE(control && control->isVisible());
                if (control)
                    pantalla::clicSinEsperar(control);
                break;
            }
            case Como::CajaDeCierre:
                pantalla::pideCierre(d);
                break;
            case Como::Escape:
                // On the screen first: a box takes no key before it shows, each time it shows.
                EXPECT_TRUE(pantalla::espera([] { return desktop::descartaTeclasPorMs().has_value(); }));
                pantalla::teclasSinEsperar(QStringLiteral("Escape"));
                break;
            }
            const bool cerrado = pantalla::espera([d] { return !d->isVisible(); });
            EXPECT_TRUE(cerrado);
            if (!cerrado) {
                static_cast<QDialog*>(d)->done(QDialog::Rejected);
                gPasosHechos = true;
                return;
            }
            // Closed, it gives the keyboard back to the window it stood over.
            if (dueno) {
                EXPECT_TRUE(pantalla::espera([dueno] { return pantalla::activaEnX(dueno); }))
                    << "Qt: " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none")
                    << ", X: " << pantalla::activaX() << ", owner " << dueno->winId() << ' '
                    << dueno->metaObject()->className();
            }
            gPasosHechos = true;
        });
        reloj.start(20);
        caso.muestra(s.principal.get());
        EXPECT_TRUE(visto);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogos, MarcoDialogo, ::testing::ValuesIn(kDialogos),
                         [](const auto& i) { return std::string(i.param.nombre); });

} // namespace
