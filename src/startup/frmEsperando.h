#pragma once
// The wait window: a small frameless box with one text, shown modeless while start-up looks for a
// server and around long database work. Each showing builds a new window that reads `Texto`;
// `Texto` outlives the windows ("Procesando espere..." after start-up).
#include <QLabel>
#include <QString>
#include <QWidget>

namespace q {

class frmEsperando : public QWidget {
    Q_OBJECT
public:
    // The text the next showing displays.
    static QString Texto;

    // Shows a new wait window over `owner` (the screen when null), brings it to the front and lets
    // pending events run once so that it paints. Replaces a window already shown. The next message
    // box closes it before it shows (desktop::msgBox).
    static void mostrar(QWidget* owner = nullptr);
    // Takes the window shown off the screen (it is released when events next run).
    static void cerrar();
    // A wait window apart from the one mostrar() shows, with `texto`, centred over `owner` (the
    // screen when null); not shown yet. The caller owns it.
    static frmEsperando* nueva(QWidget* owner, const QString& texto);
    // The window shown, null when none is.
    static frmEsperando* actual();

    QString textoMostrado() const { return lblTexto->text(); }
    // Shows another text in this window (the font fitted to it) and paints it.
    void cambiaTexto(const QString& texto);

private:
    explicit frmEsperando(QWidget* owner);
    QLabel* lblTexto;
};

} // namespace q
