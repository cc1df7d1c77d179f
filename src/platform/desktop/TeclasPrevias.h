#pragma once
// A box that comes up by itself (after a pause, from a timer, at the end of a look-up) finds the
// operator still typing for the window under it: the keys pressed before the box showed, or too soon
// after for anyone to have read it, were meant for that window, and the box takes none of them as its
// answer (a Return typed ahead would close it unread). Keys pressed later are its own, as ever.
#include <optional>

class QWidget;

namespace desktop {

// The least time between seeing a box and pressing a key in answer: a key pressed sooner after the
// box showed was on its way before it (nobody reacts in less than a tenth of a second, and the screen
// shows the picture a frame or two after the X server has it).
inline constexpr int kReaccionMs = 150;

// Drops, for as long as `caja` lives, the keys pressed before it showed or within kReaccionMs after
// (and the repeats and releases of a key held down since then). Keys that did not come from the X
// server are left alone.
void descartaTeclasPrevias(QWidget* caja);

// For what drives the program's windows from outside by the X server (the window tests): how many
// more milliseconds the shown box takes keys as typed ahead, 0 when no box does; nullopt while a box
// that does is up but not on the screen yet.
std::optional<int> descartaTeclasPorMs();

} // namespace desktop
