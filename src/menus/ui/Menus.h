#pragma once
// The binder between windows and the menu-bar model.
//
// Showing: a window's layout step calls setMenuBar(window, SomeBar::SomeBar()); the window
// keeps its one QMenuBar, whose contents are replaced. Several windows may show one bar: they
// share its items, so a caption or visibility change shows in all of them.
//
// Commands: a window, a container widget inside a window, or the application (owner null)
// registers handlers by item name (without regard to case). A choice in the active window runs
// the handler of the focused container (innermost first), then the window's, then those of the
// window's other containers, then the application's; a handler answering false passes the
// choice on. An item array has one handler, which receives the chosen member's Index (0 for an
// item without one).
//
// Enabling: a command is enabled when the active window, a container in it, or the application
// registered a handler under its name; the quit item always is. It is recomputed when a window
// is activated, when a bar is installed, when registrations change and before a menu opens.
//
// Quitting: a quit item that no handler serves runs quitApplication().
#include "menus/MenuBar.h"

#include <QList>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QObject;
class QWidget;

namespace Menus {

using Handler = std::function<bool()>;
using IndexHandler = std::function<bool(int index)>;

// `window` shows `bar` from now on, in place of whatever its menu bar held. A bar lives until
// the process ends (use the bars' accessors).
void setMenuBar(QWidget *window, MenuBar &bar);
// The bar `window` shows; null when none was set.
MenuBar *menuBar(const QWidget *window);

// Item accessors: the item of that name in the bar the window shows now (any Index, or that
// Index); null when that bar has none: the caller skips it.
MenuItem *item(const QWidget *window, const QString &name);
MenuItem *item(const QWidget *window, const QString &name, int index);

// Registration under an item name for `owner` (a window, a container widget in a window, or
// null for the application). A second registration of the same name by the same owner replaces
// the first; registrations end with their owner.
void addHandler(QObject *owner, const QString &name, Handler handler);
void addIndexHandler(QObject *owner, const QString &name, IndexHandler handler);
void removeHandlers(QObject *owner);

template <class T>
void addHandler(T *owner, const QString &name, bool (T::*method)())
{
    addHandler(static_cast<QObject *>(owner), name, Handler([owner, method] { return (owner->*method)(); }));
}
template <class T>
void addIndexHandler(T *owner, const QString &name, bool (T::*method)(int))
{
    addIndexHandler(static_cast<QObject *>(owner), name, IndexHandler([owner, method](int i) { return (owner->*method)(i); }));
}

// The owners along `window`'s dispatch chain (null for the application) that registered a
// handler under `name`, in the order a choice would reach them.
QList<const QObject *> handlerOwners(const QWidget *window, const QString &name);
// Whether `item` is enabled while `window` is the active window (the rule above).
bool isEnabledIn(const QWidget *window, const MenuItem &item);
// Recomputes the enabled states for the active window (done automatically; see above).
void updateEnabling();
// Runs the choice of `item` in `window`, as a click or a shortcut does; false when nothing ran.
bool choose(QWidget *window, const MenuItem &item);

// The widgets standing for an item (null before the bar was first shown).
QAction *action(const MenuItem &item);
QMenu *menu(const MenuItem &item);

// The application's quit path (with its one question), run by an untaken quit item.
// Default: closes every window; the application points it at its main window.
std::function<void()> &quitApplication();

} // namespace Menus
