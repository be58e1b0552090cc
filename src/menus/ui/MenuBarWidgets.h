#pragma once
// The Qt face of one menu bar of the model: every item becomes one QMenu (menus and submenu
// heads) or one QAction (commands and separators), made once and shared by every window that
// shows the bar. Run-time changes of the model (caption, visibility, check mark) are mirrored
// here, so they show in all those windows at once. A hidden item leaves its menu, but its
// action stays on each window showing the bar, so its shortcut keeps working.
#include "menus/MenuBar.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <unordered_map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class MenuBarWidgets : public QObject
{
    Q_OBJECT
public:
    explicit MenuBarWidgets(MenuBar &model);

    MenuBar &model() const { return m_model; }
    // The action of an item (for a menu: its menu action); null for an item of another bar.
    QAction *action(const MenuItem &item) const;
    // The QMenu of a menu or submenu head; null otherwise.
    QMenu *menu(const MenuItem &item) const;

    // `window` shows the bar in `bar` (emptied by the caller): the visible menus go into it and
    // every command's action onto the window, where its shortcut lives.
    void attach(QWidget *window, QMenuBar *bar);
    void detach(QWidget *window, QMenuBar *bar);

    // Sets every command's enabled state from `enabled`; separators stay disabled.
    void applyEnabling(const std::function<bool(const MenuItem &)> &enabled);

signals:
    // A command was clicked, or its shortcut pressed.
    void chosen(const MenuItem &item);
    // A menu of this bar is about to open.
    void aboutToOpen();

private:
    void make(MenuItem &item, QMenu *parentMenu);
    void mirror(MenuItem &item, MenuBar::Change change);
    void refill(const MenuItem &parent);
    void refillBar(QMenuBar *bar);

    MenuBar &m_model;
    std::unordered_map<const MenuItem *, QAction *> m_actions;
    std::unordered_map<const MenuItem *, QMenu *> m_menus;
    std::vector<QAction *> m_commands;
    std::vector<QPointer<QMenuBar>> m_bars;
};
