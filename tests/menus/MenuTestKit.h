#pragma once
// What the menu tests share: two small bars of the model, a window made active for real key
// events, and ways to find a bar's widgets by their captions.
#include "menus/MenuBar.h"
#include "menus/ui/Menus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace MenuTestKit {

// File (a command, a hidden command, a separator, quit) and Banks (a 32-member array over two
// submenus, and a command that nobody serves).
inline MenuBar &testBar()
{
    static constexpr MenuRow rows[] = {
        {"",                    "FileMenu",    "&File",    ""},
        {"FileMenu",            "FileOpen",    "Open",     "Cmd+O"},
        {"FileMenu",            "FileHidden",  "Hidden",   "Cmd+H"},
        {"FileMenu",            "sep",         "-",        ""},
        {"FileMenu",            "FileQuit",    "&Quit",    "Cmd+Q", MenuRow::kNoIndex, 1, nullptr, MenuRow::Caption::Fixed, MenuItem::Kind::Quit},
        {"",                    "BankMenu",    "Banks",    ""},
        {"BankMenu",            "BankUser",    "User",     ""},
        {"BankMenu/BankUser",   "BankItem",    "Bank",     "", 0, 16, "Untitled"},
        {"BankMenu",            "BankFactory", "Factory",  ""},
        {"BankMenu/BankFactory","BankItem",    "Untitled", "", 16, 16},
        {"BankMenu",            "BankUnbound", "Unbound",  "Cmd+U"},
    };
    static MenuBar bar(QStringLiteral("TestBar"), rows);
    return bar;
}

// A second bar to swap with the first.
inline MenuBar &otherBar()
{
    static constexpr MenuRow rows[] = {
        {"",         "ViewMenu", "View",  ""},
        {"ViewMenu", "ViewZoom", "Zoom",  "Cmd+K"},
        {"ViewMenu", "FileOpen", "Open",  "Cmd+O"},
    };
    static MenuBar bar(QStringLiteral("OtherBar"), rows);
    return bar;
}

inline bool activate(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

inline QAction *barEntry(QMenuBar *bar, const QString &text)
{
    for (QAction *a : bar->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

inline QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

inline QStringList texts(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

inline QStringList titles(QMenuBar *bar)
{
    QStringList out;
    for (QAction *a : bar->actions())
        out << a->text();
    return out;
}

inline QAction *actionOf(QWidget *window, const QString &name, int index = -1)
{
    MenuItem *item = index < 0 ? Menus::item(window, name) : Menus::item(window, name, index);
    return item ? Menus::action(*item) : nullptr;
}

} // namespace MenuTestKit
