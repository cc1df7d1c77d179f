#include "platform/desktop/MarcoDialogo.h"

namespace desktop {

QString tituloEnBarra(const QString& titulo)
{
    return titulo.isEmpty() ? QStringLiteral(" ") : titulo;
}

void marcoDialogo(QWidget* dialogo, const QString& titulo, bool cierre)
{
    // The kind stays the dialog's own (a tool window keeps its narrow frame): window managers give
    // a title bar and a move to every dialog, and read the buttons asked for from the Motif hints
    // Qt writes from these flags.
    const Qt::WindowType tipo = dialogo->windowType() == Qt::Tool ? Qt::Tool : Qt::Dialog;
    Qt::WindowFlags flags = tipo | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (cierre)
        flags |= Qt::WindowCloseButtonHint;
    dialogo->setWindowFlags(flags);
    dialogo->setWindowTitle(tituloEnBarra(titulo));
}

} // namespace desktop
