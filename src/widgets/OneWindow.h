#pragma once
// Windows that exist at most once: the accessor makes the window on first use, shows it and
// runs its open step (the window is registered before that step, so code the open step reaches
// finds it); the window's destructor clears the slot.
#include <QWidget>

namespace OneWindow {

template <class W>
W *make(W *&slot)
{
    if (!slot) {
        slot = new W;
        slot->show();
        slot->Event_Open();
    }
    return slot;
}

// On screen and in front.
inline void bringForward(QWidget *w)
{
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace OneWindow
