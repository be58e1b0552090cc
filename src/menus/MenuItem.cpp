/*
 * Holds the links of the item tree and the state that can change at run time. A setter stores the
 * new value first and then climbs to the bar, so an observer that reads the item already sees the
 * change. AddMenu sets the parent link on which that climb, isMenu and isCommand depend.
 */
#include "menus/MenuItem.h"

#include "menus/MenuBar.h"

MenuItem::MenuItem(const QString &name, const QString &text, const QString &shortcut, std::optional<int> index, Kind kind)
    : m_name(name), m_text(text), m_shortcut(shortcut), m_index(index), m_kind(kind)
{
}

MenuItem::~MenuItem() = default;

void MenuItem::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (MenuBar *b = bar())
        b->notify(*this, MenuBar::Change::Text);
}

void MenuItem::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (MenuBar *b = bar())
        b->notify(*this, MenuBar::Change::Visible);
}

void MenuItem::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    if (MenuBar *b = bar())
        b->notify(*this, MenuBar::Change::Checked);
}

bool MenuItem::isMenu() const
{
    // Only the parent of a menu has no parent itself; for an item one level deeper the second test
    // fails.
    return m_parent && !m_parent->m_parent;
}

bool MenuItem::isCommand() const
{
    return m_parent && m_parent->m_parent && m_children.empty() && !isSeparator();
}

MenuBar *MenuItem::bar() const
{
    const MenuItem *top = this;
    while (top->m_parent)
        top = top->m_parent;
    // The cast gives null when the topmost item is not a bar, and the setters then change the
    // value without telling anyone.
    return dynamic_cast<MenuBar *>(const_cast<MenuItem *>(top));
}

MenuItem &MenuItem::AddMenu(std::unique_ptr<MenuItem> item)
{
    item->m_parent = this;
    m_children.push_back(std::move(item));
    // The reference outlasts later appends, because a growing vector moves the owning pointers and
    // not the items.
    return *m_children.back();
}

MenuItem *MenuItem::Child(const QString &name) const
{
    for (const auto &c : m_children) {
        if (c->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    }
    return nullptr;
}

MenuItem *MenuItem::find(const QString &name) const
{
    for (const auto &c : m_children) {
        if (c->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
        if (MenuItem *below = c->find(name))
            return below;
    }
    return nullptr;
}

MenuItem *MenuItem::find(const QString &name, int index) const
{
    for (const auto &c : m_children) {
        // An item without an Index equals no number, not even 0, so it is passed over, but its
        // children are still searched.
        if (c->m_index == index && c->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
        if (MenuItem *below = c->find(name, index))
            return below;
    }
    return nullptr;
}
