#pragma once
// The root of a menu bar's tree: its children are the menus, left to right. A bar is declared
// as a table of rows (MenuRow), built once by its accessor and shared by every window that
// shows it; items are never added or removed after the build. Observers (the Qt layer) hear of
// every run-time change of an item's caption, visibility or check mark.
#include "menus/MenuItem.h"

#include <functional>
#include <span>

// One row of a bar's table: one item, or one item array of `count` members.
struct MenuRow
{
    // How the members of an array get their captions.
    enum class Caption {
        Fixed,    // `text` for the first member, `laterText` (or `text`) for the others
        BankDigit // `text` followed by the bank's character: "USER 1" … "USER 9", "USER A" … "USER G"
    };
    static constexpr int kNoIndex = -1;

    // The names from the bar down to the parent, joined by "/"; empty for a menu on the bar.
    const char *parent;
    const char *name;
    const char *text;
    const char *shortcut = "";
    int index = kNoIndex; // Index of the (first) member; kNoIndex: the item carries none
    int count = 1;        // members of an item array, with Index index, index + 1, …
    const char *laterText = nullptr;
    Caption caption = Caption::Fixed;
    MenuItem::Kind kind = MenuItem::Kind::Plain;
};

class MenuBar : public MenuItem
{
public:
    enum class Change { Text, Visible, Checked };
    using Observer = std::function<void(MenuItem &item, Change change)>;

    // A bar built from its rows, in order: each row's parent is found by walking down from the
    // bar with Child along the row's path, so the table's order is the order shown.
    explicit MenuBar(const QString &name, std::span<const MenuRow> rows);

    // Every item of the tree in menu order (depth first), the bar itself excluded.
    std::vector<MenuItem *> items() const;

    void addObserver(Observer observer) { m_observers.push_back(std::move(observer)); }
    void notify(MenuItem &item, Change change);

private:
    void addRow(const MenuRow &row);
    std::vector<Observer> m_observers;
};
