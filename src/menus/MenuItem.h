#pragma once
// One node of a menu bar's tree: a menu, a submenu head, a command or a separator. The tree is
// plain data; the Qt layer (menus/ui) mirrors it into QMenu/QAction objects and hears about
// run-time changes of caption, visibility and check mark through the bar's observers.
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class MenuBar;

class MenuItem
{
public:
    // Plain items; the quit command, which has an action of its own (ask the application to
    // quit); and an item the platform may move into the application's own menu (About).
    enum class Kind { Plain, Quit, Apple };

    MenuItem(const QString &name, const QString &text, const QString &shortcut = QString(),
             std::optional<int> index = std::nullopt, Kind kind = Kind::Plain);
    virtual ~MenuItem();
    MenuItem(const MenuItem &) = delete;
    MenuItem &operator=(const MenuItem &) = delete;

    const QString &Name() const { return m_name; }
    const QString &Text() const { return m_text; }
    // "Cmd+Shift+F3" notation; empty for none (see MenuShortcut).
    const QString &Shortcut() const { return m_shortcut; }
    // Only members of item arrays (and a few single items) carry an Index.
    std::optional<int> Index() const { return m_index; }
    Kind kind() const { return m_kind; }
    bool AutoEnabled() const { return true; }
    bool Visible() const { return m_visible; }
    bool Checked() const { return m_checked; }

    // Run-time changes; each tells the bar's observers when the value really changes.
    void setText(const QString &text);
    void setVisible(bool visible);
    void setChecked(bool checked);

    bool isSeparator() const { return m_text == QLatin1String("-"); }
    // A menu stands on the bar itself; a submenu head is any other item with children.
    bool isMenu() const;
    // A command: below a menu, not a separator, no children. Only commands run handlers.
    bool isCommand() const;

    MenuItem *parent() const { return m_parent; }
    const std::vector<std::unique_ptr<MenuItem>> &children() const { return m_children; }
    // The bar at the root of the tree (null while the item hangs nowhere).
    MenuBar *bar() const;

    // Appends `item` as the last child and returns it.
    MenuItem &AddMenu(std::unique_ptr<MenuItem> item);
    // The direct child of that name (without regard to case), or null.
    MenuItem *Child(const QString &name) const;
    // The first item of that name anywhere below (depth first, menu order), whatever its
    // Index; or with that name and Index. Null when there is none.
    MenuItem *find(const QString &name) const;
    MenuItem *find(const QString &name, int index) const;

private:
    friend class MenuBar;
    QString m_name;
    QString m_text;
    QString m_shortcut;
    std::optional<int> m_index;
    Kind m_kind;
    bool m_visible = true;
    bool m_checked = false;
    MenuItem *m_parent = nullptr;
    std::vector<std::unique_ptr<MenuItem>> m_children;
};

// The quit command; its own action asks the application to quit when no handler takes it.
class QuitMenuItem : public MenuItem
{
public:
    QuitMenuItem(const QString &name, const QString &text, const QString &shortcut = QString())
        : MenuItem(name, text, shortcut, std::nullopt, Kind::Quit)
    {
    }
};

// An item that belongs in the application's own menu where the platform has one (About).
class AppleMenuItem : public MenuItem
{
public:
    AppleMenuItem(const QString &name, const QString &text, const QString &shortcut = QString())
        : MenuItem(name, text, shortcut, std::nullopt, Kind::Apple)
    {
    }
};
