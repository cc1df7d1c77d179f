#pragma once
// Every wait of the tests is for its event (a window shown, active, painted, a frame known, a box
// closed, a child ended), under a cap that only a failing run reaches. A busy machine delivers events
// late, never out of turn, so the caps are generous; QUORVALINDO_ESPERA, a factor (default 1),
// stretches every cap at once on a machine slower still.
#include <functional>

namespace testsupport {

// A cap of `ms` milliseconds, stretched by the setting.
int tope(int ms);

// The cap on a child program's start, first window or end: a sanitized Qt program starting or
// ending beside many times as much work as the machine has cores can take minutes, and a wait that
// can tell a child that ended sooner stops there. Only a hung child reaches it.
inline constexpr int kTopeHijo = 180000;

// Processes events until the condition holds or the stretched cap runs out; says whether it held.
bool esperaQue(const std::function<bool()>& condicion, int ms = 20000);

} // namespace testsupport
