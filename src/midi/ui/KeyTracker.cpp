#include "midi/ui/KeyTracker.h"

#include "midi/Key_Play_Module.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

KeyTracker *KeyTracker::install()
{
    static QPointer<KeyTracker> tracker;
    if (!tracker) {
        tracker = new KeyTracker(qApp);
        qApp->installEventFilter(tracker);
        connect(qApp, &QGuiApplication::applicationStateChanged, tracker, [](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                Key_Play_Module::ReleaseAll();
        });
    }
    return tracker;
}

KeyTracker::KeyTracker(QObject *parent)
    : QObject(parent)
{
}

bool KeyTracker::eventFilter(QObject *watched, QEvent *event)
{
    // A release may pass here more than once on its way to a widget; releasing a key that is
    // no longer held does nothing, so every pass may hand it on.
    if (event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat()) {
            const int code = Key_Play_Module::keyCodeOf(key->text().toLower());
            if (code >= 0)
                Key_Play_Module::PlayNoteOff(code);
        }
    }
    return QObject::eventFilter(watched, event);
}
