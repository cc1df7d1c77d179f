#pragma once
// A box that comes up by itself (after a pause, from a timer, at the end of a look-up) finds the
// operator still typing for the window under it: the keys pressed before the box showed were meant
// for that window, and the box takes none of them as its answer (a Return typed ahead would close it
// unread). Keys pressed once it shows are its own, as ever.
class QWidget;

namespace desktop {

// Drops, for as long as `caja` lives, the keys pressed before it showed (and the repeats and releases
// of a key held down since then). Keys that did not come from the X server are left alone.
void descartaTeclasPrevias(QWidget* caja);

} // namespace desktop
