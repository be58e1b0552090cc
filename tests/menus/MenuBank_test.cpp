// The bank manager's bar: nine menus in order, 72 items (9 titles, 14 separators, 49 commands),
// the one indexed item, the application-menu item, and shortcuts that no two commands share.
#include "menus/MenuShortcut.h"
#include "menus/Menu_Bank.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

// Walks the one shared bank bar, first reading the titles from its direct children, then sorting
// the flat item list into menus, separators and commands. Each command's shortcut goes into a set
// in normalised form, so a clash is reported at the second item that uses it. Totals and a few
// named lookups follow the walk.
TEST(MenuBank, MenusItemsAndShortcuts)
{
    MenuBar &bar = Menu_Bank::Menu_Bank();
    EXPECT_EQ(&bar, &Menu_Bank::Menu_Bank());
    QStringList titles;
    for (const auto &menu : bar.children())
        titles << menu->Text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Bank", "&Librarian", "&MIDI", "&Sequencer", "Sound &Generators", "&View",
                                   "&Options", "&Help"}));
    int separators = 0, commands = 0;
    QSet<QString> shortcuts;
    for (MenuItem *item : bar.items()) {
        if (item->isMenu())
            continue;
        EXPECT_EQ(item->children().size(), 0u) << item->Name().toStdString();
        if (item->isSeparator()) {
            ++separators;
            continue;
        }
        ++commands;
        // Items without a shortcut stay out of the set; otherwise the second one would count as a
        // clash on the empty text.
        if (!item->Shortcut().isEmpty()) {
            const QString key = MenuShortcut::toPortableText(item->Shortcut());
            EXPECT_FALSE(shortcuts.contains(key)) << key.toStdString();
            shortcuts.insert(key);
        }
    }
    // 72 = 9 + 14 + 49. The loop skips menus uncounted, so an added submenu would show only here.
    EXPECT_EQ(bar.items().size(), 72u);
    EXPECT_EQ(separators, 14);
    EXPECT_EQ(commands, 49);

    MenuItem *play = bar.find(QStringLiteral("SequencerSequencerPlay"), 1);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->Shortcut(), QStringLiteral("F3"));
    EXPECT_EQ(bar.find(QStringLiteral("Help_About"))->kind(), MenuItem::Kind::Apple);
    EXPECT_EQ(MenuShortcut::toPortableText(bar.find(QStringLiteral("Librarian_Copy"))->Shortcut()),
              QStringLiteral("Ctrl+Shift+Alt+C"));
    EXPECT_EQ(bar.find(QStringLiteral("File_Quit"))->kind(), MenuItem::Kind::Plain);
}
