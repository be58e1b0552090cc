#pragma once
// The rename dialog is modal: a test that opens it arranges beforehand what to do once it shows.
#include "mainwindow/renwin.h"

#include <QObject>
#include <QTimer>
#include <functional>

// Runs `step` on the rename dialog once it is shown (the opener waits in the dialog's loop).
inline void whenRenameShown(std::function<void(renwin &)> step)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, step] {
        renwin *d = renwin::instance();
        if (!d || !d->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        step(*d);
    });
    poll->start(10);
}
