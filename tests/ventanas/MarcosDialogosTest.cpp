// The program's dialogs in the frames their design gives them, as the window manager shows them: their
// title (none at all over the urgency dialog, not the program's name), no minimise or maximise
// button, and a fixed dialog not resizable either. Read back from the X server: the actions the
// window manager allows the frame, the size limits and the title the dialog gave it.
#include "ambulatory/frmUrgencia.h"
#include "app/Programa.h"
#include "remote/frmAdjuntos.h"
#include "search/frmBuscaRegistros.h"
#include "startup/Estado.h"
#include "startup/frmLogin.h"
#include "support/Pantalla.h"
#include "ui/frmCtrlMax.h"
#include "ui/frmMensaje.h"
#include "ui/frmMsj.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace testsupport;

namespace {

// What the X server holds of a top-level window's frame.
struct MarcoX {
    QStringList acciones;                    // _NET_WM_ACTION_... the window manager allows
    QString titulo;                          // _NET_WM_NAME
    QSize minimo, maximo;                    // WM_NORMAL_HINTS (invalid when not given)
    quint32 funciones = 0, decoraciones = 0; // _MOTIF_WM_HINTS (0xffffffff: all)
};

QString xprop(QWidget* w, const QStringList& propiedades)
{
    QProcess p;
    p.start(QStringLiteral("xprop"),
            QStringList{QStringLiteral("-id"), QString::number(w->winId())} + propiedades);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

MarcoX leeMarco(QWidget* w)
{
    QApplication::sync();
    MarcoX m;
    const QString acciones = xprop(w, {QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
    m.acciones = acciones.mid(acciones.indexOf(u'=') + 1).split(u',', Qt::SkipEmptyParts);
    for (QString& a : m.acciones)
        a = a.trimmed().remove(QStringLiteral("_NET_WM_ACTION_"));
    const QString nombre = xprop(w, {QStringLiteral("_NET_WM_NAME")});
    const auto titulo = QRegularExpression(QStringLiteral("= \"(.*)\"")).match(nombre);
    m.titulo = titulo.hasMatch() ? titulo.captured(1) : QStringLiteral("(none)");
    const QString sugerencias = xprop(w, {QStringLiteral("WM_NORMAL_HINTS")});
    auto tamano = [&](const char* cual) {
        const auto r =
            QRegularExpression(
                QStringLiteral("program specified %1 size: (\\d+) by (\\d+)").arg(QLatin1String(cual)))
                .match(sugerencias);
        return r.hasMatch() ? QSize(r.captured(1).toInt(), r.captured(2).toInt()) : QSize();
    };
    m.minimo = tamano("minimum");
    m.maximo = tamano("maximum");
    const QString motif = xprop(w, {QStringLiteral("_MOTIF_WM_HINTS")});
    const QStringList v = motif.mid(motif.indexOf(u'=') + 1).split(u',', Qt::SkipEmptyParts);
    if (v.size() >= 3) {
        const quint32 banderas = v[0].trimmed().toUInt(nullptr, 0);
        m.funciones = banderas & 1 ? v[1].trimmed().toUInt(nullptr, 0) : 0xffffffff;
        m.decoraciones = banderas & 2 ? v[2].trimmed().toUInt(nullptr, 0) : 0xffffffff;
    }
    return m;
}

// What the design gives a dialog's frame.
struct Diseno {
    const char* titulo; // "" for a dialog without title text
    bool fijo;
    bool cierre;
};

void verifica(QWidget* w, const Diseno& d)
{
    ASSERT_TRUE(pantalla::espera([w] { return !leeMarco(w).acciones.isEmpty(); }));
    const MarcoX m = leeMarco(w);
    const QString acciones = m.acciones.join(u' ');
    EXPECT_FALSE(m.acciones.contains(QStringLiteral("MINIMIZE"))) << acciones.toStdString();
    EXPECT_FALSE(m.acciones.contains(QStringLiteral("MAXIMIZE_HORZ"))) << acciones.toStdString();
    EXPECT_FALSE(m.acciones.contains(QStringLiteral("MAXIMIZE_VERT"))) << acciones.toStdString();
    EXPECT_EQ(m.acciones.contains(QStringLiteral("RESIZE")), !d.fijo) << acciones.toStdString();
    if (d.fijo) {
        EXPECT_TRUE(m.minimo.isValid() && m.minimo == m.maximo)
            << m.minimo.width() << 'x' << m.minimo.height() << " to " << m.maximo.width() << 'x'
            << m.maximo.height();
    }
    EXPECT_EQ(m.titulo.trimmed().toStdString(), d.titulo);
    // What the dialog asks any window manager for (motif: minimise 8, maximise 16, close 32 among the
    // functions; minimise 32 and maximise 64 among the decorations; 1 all of them).
    EXPECT_EQ(m.funciones & (1 | 8 | 16), 0u) << std::hex << m.funciones;
    // Decorations left unsaid (a title without buttons): the manager draws what the functions allow.
    if (m.decoraciones != 0xffffffff) {
        EXPECT_EQ(m.decoraciones & (1 | 32 | 64), 0u) << std::hex << m.decoraciones;
    }
    EXPECT_EQ((m.funciones & 32) != 0, d.cierre) << std::hex << m.funciones;
}

struct Dialogo {
    const char* nombre;
    std::function<QDialog*(QWidget* principal)> crea;
    Diseno diseno;
};

const Dialogo kDialogos[] = {
    {"frmUrgencia", [](QWidget* p) { return new q::frmUrgencia(p, 200); }, {"", true, true}},
    {"frmLogin", [](QWidget*) { return new q::frmLogin(nullptr); }, {"Login", true, false}},
    {"frmMsj",
     [](QWidget* p) {
         auto* d = new q::frmMsj(p);
         d->setMensaje(QStringLiteral("Mensaje"));
         return d;
     },
     {"Quorvalindo", true, false}},
    {"frmCtrlMax", [](QWidget* p) { return new q::frmCtrlMax(p); }, {"Quorvalindo", true, true}},
    {"frmAdjuntos", [](QWidget* p) { return new q::frmAdjuntos(p); }, {"Detalle de la Orden", true, true}},
    {"frmMensaje",
     [](QWidget* p) {
         auto* d = new q::frmMensaje(p);
         d->setTitulo(QStringLiteral("Observaciones"));
         return d;
     },
     {"Observaciones", false, false}},
};

class MarcoDialogo : public ::testing::TestWithParam<Dialogo> {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};
};

TEST_P(MarcoDialogo, TheFrameHasTheDesignsTitleAndNoMinimiseOrMaximise)
{
    const Dialogo& caso = GetParam();
    std::unique_ptr<QDialog> d(caso.crea(s.principal.get()));
    d->show();
    ASSERT_TRUE(pantalla::activaVentana(d.get()));
    verifica(d.get(), caso.diseno);
    d->close();
}

INSTANTIATE_TEST_SUITE_P(Dialogos, MarcoDialogo, ::testing::ValuesIn(kDialogos),
                         [](const auto& i) { return std::string(i.param.nombre); });


} // namespace
