#include "menus/ui/Menus.h"

#include "menus/ui/MenuBarWidgets.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <map>
#include <memory>

namespace Menus {

namespace {

struct Registrant
{
    QPointer<QObject> owner; // null for the application
    QHash<QString, IndexHandler> handlers; // by lower-case name
};

class State : public QObject
{
public:
    // Bars and their widgets live until the process ends, like the bars themselves.
    std::map<const MenuBar *, MenuBarWidgets *> widgets;
    std::map<const QWidget *, MenuBar *> shown;
    std::map<const QObject *, Registrant> registrants; // key null: the application
    QPointer<QWidget> lastActive;
    std::function<void()> quit = [] { QApplication::closeAllWindows(); };

    MenuBarWidgets &widgetsOf(MenuBar &bar)
    {
        MenuBarWidgets *&w = widgets[&bar];
        if (!w) {
            w = new MenuBarWidgets(bar);
            connect(w, &MenuBarWidgets::chosen, this, &State::onChosen);
            connect(w, &MenuBarWidgets::aboutToOpen, this, [] { updateEnabling(); });
        }
        return *w;
    }

    void onChosen(const MenuItem &item)
    {
        if (QWidget *w = activeWindow())
            choose(w, item);
    }

    // The active window; while a menu of it is open, the window it belongs to.
    QWidget *activeWindow() const
    {
        QWidget *w = QApplication::activeWindow();
        if (!w || qobject_cast<QMenu *>(w))
            return lastActive;
        return w;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            lastActive = qobject_cast<QWidget *>(watched);
            updateEnabling();
        }
        return false;
    }
};

State &state()
{
    static State *s = new State;
    return *s;
}

QString key(const QString &name)
{
    return name.toLower();
}

// The window's one menu bar: a main window's own, or one standing above a plain window's layout.
QMenuBar *barWidgetOf(QWidget *window)
{
    if (auto *main = qobject_cast<QMainWindow *>(window))
        return main->menuBar();
    if (auto *bar = window->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly))
        return bar;
    auto *bar = new QMenuBar(window);
    if (window->layout())
        window->layout()->setMenuBar(bar);
    return bar;
}

// Empties the bar. Menus that were made for this bar alone are deleted later (this may run
// from one of their own items); the bar's own overflow menu is not among its actions and stays.
void emptyBar(QMenuBar *bar)
{
    QList<QMenu *> own;
    for (QAction *a : bar->actions()) {
        if (QMenu *m = a->menu(); m && m->parent() == bar)
            own << m;
    }
    bar->clear();
    for (QMenu *m : own)
        m->deleteLater();
}

void watchOwner(QObject *owner)
{
    if (!owner || state().registrants.count(owner))
        return;
    QObject::connect(owner, &QObject::destroyed, &state(), [owner] {
        state().registrants.erase(owner);
        updateEnabling();
    });
}

// The registrants a choice in `window` reaches, in dispatch order.
std::vector<const Registrant *> chain(const QWidget *window)
{
    std::vector<const Registrant *> out;
    auto add = [&out](const QObject *owner) {
        const auto it = state().registrants.find(owner);
        if (it != state().registrants.end()
            && std::find(out.begin(), out.end(), &it->second) == out.end())
            out.push_back(&it->second);
    };
    if (QWidget *focus = QApplication::focusWidget(); focus && focus->window() == window) {
        for (QWidget *w = focus; w && w != window; w = w->parentWidget())
            add(w);
    }
    add(window);
    for (const auto &[owner, reg] : state().registrants) {
        const auto *w = qobject_cast<const QWidget *>(owner);
        if (w && w != window && w->window() == window)
            add(owner);
    }
    add(nullptr);
    return out;
}

} // namespace

void setMenuBar(QWidget *window, MenuBar &bar)
{
    State &s = state();
    QMenuBar *qbar = barWidgetOf(window);
    if (const auto it = s.shown.find(window); it != s.shown.end())
        s.widgetsOf(*it->second).detach(window, qbar);
    else {
        window->installEventFilter(&s);
        QObject::connect(window, &QObject::destroyed, &s, [window] { state().shown.erase(window); });
    }
    emptyBar(qbar);
    s.shown[window] = &bar;
    s.widgetsOf(bar).attach(window, qbar);
    if (window->isActiveWindow())
        s.lastActive = window;
    updateEnabling();
}

MenuBar *menuBar(const QWidget *window)
{
    const auto it = state().shown.find(window);
    return it == state().shown.end() ? nullptr : it->second;
}

MenuItem *item(const QWidget *window, const QString &name)
{
    MenuBar *bar = menuBar(window);
    return bar ? bar->find(name) : nullptr;
}

MenuItem *item(const QWidget *window, const QString &name, int index)
{
    MenuBar *bar = menuBar(window);
    return bar ? bar->find(name, index) : nullptr;
}

void addIndexHandler(QObject *owner, const QString &name, IndexHandler handler)
{
    watchOwner(owner);
    Registrant &r = state().registrants[owner];
    r.owner = owner;
    r.handlers.insert(key(name), std::move(handler));
    updateEnabling();
}

void addHandler(QObject *owner, const QString &name, Handler handler)
{
    addIndexHandler(owner, name, [handler = std::move(handler)](int) { return handler(); });
}

void removeHandlers(QObject *owner)
{
    state().registrants.erase(owner);
    updateEnabling();
}

QList<const QObject *> handlerOwners(const QWidget *window, const QString &name)
{
    QList<const QObject *> out;
    for (const Registrant *r : chain(window)) {
        if (r->handlers.contains(key(name)))
            out << r->owner.data();
    }
    return out;
}

bool isEnabledIn(const QWidget *window, const MenuItem &item)
{
    if (!item.isCommand() || menuBar(window) != item.bar())
        return false;
    if (item.kind() == MenuItem::Kind::Quit)
        return true;
    for (const Registrant *r : chain(window)) {
        if (r->handlers.contains(key(item.Name())))
            return true;
    }
    return false;
}

void updateEnabling()
{
    State &s = state();
    QWidget *window = s.activeWindow();
    MenuBar *bar = window ? menuBar(window) : nullptr;
    if (!bar)
        return;
    s.widgetsOf(*bar).applyEnabling([window](const MenuItem &item) { return isEnabledIn(window, item); });
}

bool choose(QWidget *window, const MenuItem &item)
{
    if (!isEnabledIn(window, item))
        return false;
    // Copied first: a handler may close the window or change the registrations.
    std::vector<IndexHandler> handlers;
    for (const Registrant *r : chain(window)) {
        if (const auto it = r->handlers.constFind(key(item.Name())); it != r->handlers.constEnd())
            handlers.push_back(*it);
    }
    const int index = item.Index().value_or(0);
    for (const IndexHandler &h : handlers) {
        if (h(index))
            return true;
    }
    // The application's quit path stands in only for a quit item nobody serves: a handler that
    // passed the choice on has done the quitting its own way (the main window's close asks its
    // question once).
    if (item.kind() == MenuItem::Kind::Quit && handlers.empty()) {
        if (state().quit)
            state().quit();
        return true;
    }
    return false;
}

QAction *action(const MenuItem &item)
{
    MenuBar *bar = item.bar();
    return bar ? state().widgetsOf(*bar).action(item) : nullptr;
}

QMenu *menu(const MenuItem &item)
{
    MenuBar *bar = item.bar();
    return bar ? state().widgetsOf(*bar).menu(item) : nullptr;
}

std::function<void()> &quitApplication()
{
    return state().quit;
}

} // namespace Menus
