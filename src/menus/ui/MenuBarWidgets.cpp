/*
 * Turns the item tree of a MenuBar into Qt menus and actions and keeps them in step with it. The
 * constructor makes the objects for all items, then fills the menus, then listens for changes;
 * attach and detach put the shared set on windows and take it off, and mirror carries later model
 * changes over. Both maps are keyed by item address, so the model's items must stay where they
 * are.
 */
#include "menus/ui/MenuBarWidgets.h"

#include "menus/MenuBar.h"
#include "menus/MenuShortcut.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

MenuBarWidgets::MenuBarWidgets(MenuBar &model)
    : m_model(model)
{
    for (const auto &menu : model.children())
        make(*menu, nullptr);
    // A second pass, since make only creates: refill looks up the action of each child, so all of
    // them must exist first.
    for (MenuItem *item : model.items()) {
        if (!item->children().empty())
            refill(*item);
    }
    model.addObserver([this](MenuItem &item, MenuBar::Change change) { mirror(item, change); });
}

void MenuBarWidgets::make(MenuItem &item, QMenu *parentMenu)
{
    if (item.isMenu() || !item.children().empty()) {
        // Top-level menus have no parent widget: several windows' bars show the same menu.
        // They live as long as the bar, that is until the process ends.
        auto *menu = new QMenu(item.Text(), parentMenu);
        m_menus[&item] = menu;
        m_actions[&item] = menu->menuAction();
        connect(menu, &QMenu::aboutToShow, this, &MenuBarWidgets::aboutToOpen);
        for (const auto &child : item.children())
            make(*child, menu);
        return;
    }
    // A separator's "-" stays in the model: the style would draw a separator's text as a
    // caption at its left end.
    auto *action = new QAction(item.isSeparator() ? QString() : item.Text(), this);
    m_actions[&item] = action;
    if (item.isSeparator()) {
        action->setSeparator(true);
        action->setEnabled(false);
        return;
    }
    // "Cmd+Shift+F3" becomes "Ctrl+Shift+F3"; an empty text gives an empty sequence, which means
    // no shortcut.
    action->setShortcut(QKeySequence::fromString(MenuShortcut::toPortableText(item.Shortcut()), QKeySequence::PortableText));
    action->setShortcutContext(Qt::WindowShortcut);
    // An action left without a role gets one guessed by Qt from its caption, which on macOS can
    // move it to the application menu; NoRole prevents that.
    action->setMenuRole(item.kind() == MenuItem::Kind::Quit    ? QAction::QuitRole
                        : item.kind() == MenuItem::Kind::Apple ? QAction::AboutRole
                                                               : QAction::NoRole);
    action->setEnabled(false);
    const MenuItem *chosenItem = &item;
    connect(action, &QAction::triggered, this, [this, chosenItem] { emit chosen(*chosenItem); });
    m_commands.push_back(action);
}

QAction *MenuBarWidgets::action(const MenuItem &item) const
{
    const auto it = m_actions.find(&item);
    return it == m_actions.end() ? nullptr : it->second;
}

QMenu *MenuBarWidgets::menu(const MenuItem &item) const
{
    const auto it = m_menus.find(&item);
    return it == m_menus.end() ? nullptr : it->second;
}

void MenuBarWidgets::attach(QWidget *window, QMenuBar *bar)
{
    m_bars.push_back(bar);
    refillBar(bar);
    for (QAction *a : m_commands)
        window->addAction(a);
}

// Must run for the old model before another is attached, as Menus::setMenuBar does, or the old
// commands' shortcuts would stay live on the window.
void MenuBarWidgets::detach(QWidget *window, QMenuBar *bar)
{
    for (QAction *a : m_commands)
        window->removeAction(a);
    std::erase_if(m_bars, [bar](const QPointer<QMenuBar> &b) { return b.isNull() || b == bar; });
    if (bar) {
        for (const auto &menu : m_model.children())
            bar->removeAction(action(*menu));
    }
}

void MenuBarWidgets::applyEnabling(const std::function<bool(const MenuItem &)> &enabled)
{
    for (MenuItem *item : m_model.items()) {
        // The action is not null here because the constructor made one for each item; an item
        // added to the model afterwards would break that.
        if (item->isCommand())
            action(*item)->setEnabled(enabled(*item));
    }
}

void MenuBarWidgets::mirror(MenuItem &item, MenuBar::Change change)
{
    QAction *a = action(item);
    if (!a)
        return;
    switch (change) {
    case MenuBar::Change::Text:
        a->setText(item.isSeparator() ? QString() : item.Text());
        break;
    case MenuBar::Change::Checked:
        // Qt ignores setChecked on an action that is not checkable, so this comes first.
        a->setCheckable(true);
        a->setChecked(item.Checked());
        break;
    case MenuBar::Change::Visible:
        if (item.isMenu()) {
            // Bars already destroyed are null here, and refillBar would dereference them.
            std::erase_if(m_bars, [](const QPointer<QMenuBar> &b) { return b.isNull(); });
            for (const QPointer<QMenuBar> &bar : m_bars)
                refillBar(bar);
        } else {
            refill(*item.parent());
        }
        break;
    }
}

// The menu shows its visible children in order. The actions themselves are never hidden:
// a hidden QAction would lose its shortcut.
void MenuBarWidgets::refill(const MenuItem &parent)
{
    QMenu *m = menu(parent);
    if (!m)
        return;
    // All come out before the visible ones go back in. With A, B, C and B hidden and shown again,
    // adding B alone would put it last, as A, C, B.
    for (const auto &child : parent.children())
        m->removeAction(action(*child));
    for (const auto &child : parent.children()) {
        if (child->Visible())
            m->addAction(action(*child));
    }
}

void MenuBarWidgets::refillBar(QMenuBar *bar)
{
    for (const auto &menu : m_model.children())
        bar->removeAction(action(*menu));
    for (const auto &menu : m_model.children()) {
        if (menu->Visible())
            bar->addAction(action(*menu));
    }
}
