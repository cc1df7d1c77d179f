/*
 * Records on the bar whether its menus were last opened by a mouse press or by a key. The events
 * of the bar's menus then pass through filtra, which takes Escape only when a menu was opened with
 * the mouse and hides that menu itself. cierraConEscLosMenusDelRaton puts one Filtro, owned by the
 * bar, on the bar and on the menus it holds at that moment.
 */
#include "platform/desktop/MenuDelRaton.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace desktop {

bool MenuDelRaton::filtra(QMenuBar* barra, QObject* watched, QEvent* event)
{
    if (watched == barra) {
        if (event->type() == QEvent::MouseButtonPress)
            delRaton_ = true;
        else if (event->type() == QEvent::KeyPress || event->type() == QEvent::Shortcut)
            delRaton_ = false;
        // The bar's own events are only noted, never taken.
        return false;
    }
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!delRaton_ || !menu || event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape ||
        !barra->actions().contains(menu->menuAction()))
        return false;
    menu->hide();
    return true;
}

namespace {

class Filtro : public QObject {
public:
    explicit Filtro(QMenuBar* barra) : QObject(barra), barra_(barra) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return menu_.filtra(barra_, watched, event);
    }

private:
    QMenuBar* barra_;
    MenuDelRaton menu_;
};

} // namespace

void cierraConEscLosMenusDelRaton(QMenuBar* barra)
{
    auto* filtro = new Filtro(barra);
    barra->installEventFilter(filtro);
    for (QAction* a : barra->actions())
        if (QMenu* m = a->menu())
            m->installEventFilter(filtro);
}

} // namespace desktop
