#pragma once
// The frame of a dialog as the program designs it: a dialog of its owner for the window manager
// (WM_TRANSIENT_FOR), with its title bar and title, asking for no minimise or maximise button and
// for the close box only where the dialog has one. A fixed dialog sizes itself with setFixedSize, so
// that its frame cannot be resized either. What a window manager draws beyond what is asked is its
// own policy, as for any program's dialogs.
#include <QString>
#include <QWidget>

namespace desktop {

// `titulo` on the title bar; an empty one leaves the bar blank (a window without a title would show
// the program's name there). Call once, before the dialog is first shown.
void marcoDialogo(QWidget* dialogo, const QString& titulo, bool cierre);

// The title an empty caption gets on the screen: one blank.
QString tituloEnBarra(const QString& titulo);

} // namespace desktop
