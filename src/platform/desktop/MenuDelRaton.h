#pragma once
// Escape in a bar menu opened with the mouse closes it and gives the keys back to the window: the
// bar does not stay in its keyboard mode, where the next key would go to it and be lost (Down and
// Enter meant for the window did nothing until Tab).
#include <QObject>

class QEvent;
class QMenuBar;

namespace desktop {

class MenuDelRaton {
public:
    // Given the events of the bar and of its menus; true when it took the event.
    bool filtra(QMenuBar* barra, QObject* watched, QEvent* event);

private:
    bool delRaton_ = false; // the bar's menus were opened with the mouse, not by keyboard
};

// The same for a window with no event filter of its own: the bar and the menus it holds now are
// watched for as long as the bar lives.
void cierraConEscLosMenusDelRaton(QMenuBar* barra);

} // namespace desktop
