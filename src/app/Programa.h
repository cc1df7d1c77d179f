#pragma once
// What the program, its screenshot tool and the tests that walk its menus set up alike.

namespace q {

// The windows' face, the embedded engine's procedure stand-ins, the wait for a database locked by
// another workstation and every work window, registered with the main window (which must not be
// built yet). Call it once the application stands.
void preparaPrograma();

} // namespace q
