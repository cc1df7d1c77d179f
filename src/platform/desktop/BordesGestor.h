#pragma once
// The frame the window manager drew around a top-level window, as it says it is now.
//
// QWidget::frameGeometry() (and a window's pos()) keep the borders Qt read when the window last
// moved or changed size. A window the manager frames where it was asked to be, without moving it
// or changing its size, keeps the borders Qt read before the manager had framed it (none, or
// nonsense) for as long as it stays there: on a busy desktop the manager often frames a new window
// after Qt has handled its first placing.
#include <QMargins>
#include <QRect>

class QWidget;

namespace desktop {

// The borders of the window of `w`, title bar included (top): as the manager declares them
// (_NET_FRAME_EXTENTS), else as Qt finds them; null while the window is not shown.
QMargins bordesDelGestor(const QWidget* w);

// The frame of the window of `w` on the screen: where the window is, grown by its borders.
QRect marcoDelGestor(const QWidget* w);

} // namespace desktop
