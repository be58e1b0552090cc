// The tree without widgets: building from a table, lookups, item arrays, run-time changes and
// the shortcut notation.
#include "menus/MenuBar.h"
#include "menus/MenuShortcut.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A bar with a 32-member array split over two submenus, as the bank menus are.
constexpr MenuRow kRows[] = {
    {"",                "FileMenu",   "&File",   ""},
    {"FileMenu",        "FileOpen",   "Open",    "Cmd+O"},
    {"FileMenu",        "FileUser",   "User",    ""},
    {"FileMenu/FileUser", "BankItem", "Bank",    "", 0, 16, "Untitled"},
    {"FileMenu",        "FileFactory", "Factory", ""},
    {"FileMenu/FileFactory", "BankItem", "Untitled", "", 16, 16},
    {"FileMenu",        "sep",        "-",       ""},
    {"FileMenu",        "FileQuit",   "&Quit",   "Cmd+Q", MenuRow::kNoIndex, 1, nullptr, MenuRow::Caption::Fixed, MenuItem::Kind::Quit},
    {"",                "EditMenu",   "Edit",    ""},
    {"EditMenu",        "EditRow",    "USER ",   "", 0, 16, nullptr, MenuRow::Caption::BankDigit},
};

} // namespace

// Each test here builds a bar of its own from the same constant rows, so changes made in one
// cannot reach another.
TEST(MenuModel, TableBuildsTheTreeInOrderWithItsKinds)
{
    MenuBar bar(QStringLiteral("Test"), kRows);
    ASSERT_EQ(bar.children().size(), 2u);
    const MenuItem &file = *bar.children()[0];
    EXPECT_TRUE(file.isMenu());
    EXPECT_FALSE(file.isCommand());
    QStringList names;
    for (const auto &c : file.children())
        names << c->Name();
    EXPECT_EQ(names, (QStringList{"FileOpen", "FileUser", "FileFactory", "sep", "FileQuit"}));
    // The File title, its 5 entries, the 32 members of the split array, the Edit title and its 16
    // rows: 55 in all. The bar's own root is not among its items.
    EXPECT_EQ(bar.items().size(), 1u + 5u + 32u + 1u + 16u);

    const MenuItem *quit = bar.find(QStringLiteral("FileQuit"));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->kind(), MenuItem::Kind::Quit);
    EXPECT_TRUE(quit->isCommand());
    // A row given kNoIndex yields an item with no Index at all, which differs from having Index 0.
    EXPECT_FALSE(quit->Index().has_value());
    EXPECT_TRUE(bar.find(QStringLiteral("sep"))->isSeparator());
    EXPECT_FALSE(bar.find(QStringLiteral("sep"))->isCommand());
    // Three things are not commands: a title, a separator and, here, a submenu inside a menu.
    EXPECT_FALSE(bar.find(QStringLiteral("FileUser"))->isCommand());
    EXPECT_EQ(quit->bar(), &bar);
    // The table rows set neither flag, so every item must start out visible and automatically
    // enabled.
    for (const MenuItem *item : bar.items()) {
        EXPECT_TRUE(item->Visible());
        EXPECT_TRUE(item->AutoEnabled());
    }
}

TEST(MenuModel, ArrayMembersKeepTheirIndexesAcrossSubmenus)
{
    MenuBar bar(QStringLiteral("Test"), kRows);
    const MenuItem *factory = bar.find(QStringLiteral("FileFactory"));
    ASSERT_EQ(factory->children().size(), 16u);
    // The first member under the second submenu is Index 16, found by name and Index.
    const MenuItem *m16 = bar.find(QStringLiteral("bankitem"), 16);
    // Compares pointers, so the lookup must return the very item held by the second submenu. The
    // lower-case name shows that letter case does not matter.
    EXPECT_EQ(m16, factory->children()[0].get());
    EXPECT_EQ(m16->Text(), QStringLiteral("Untitled"));
    // The row's caption goes to the first member only; members 1 to 15 take the row's separate
    // text for the rest, here "Untitled".
    EXPECT_EQ(bar.find(QStringLiteral("BankItem"), 0)->Text(), QStringLiteral("Bank"));
    EXPECT_EQ(bar.find(QStringLiteral("BankItem"), 1)->Text(), QStringLiteral("Untitled"));
    EXPECT_EQ(bar.find(QStringLiteral("BankItem"), 31)->parent(), factory);
    // Two runs of 16 end at Index 31, so 32 finds nothing and the lookup returns null.
    EXPECT_EQ(bar.find(QStringLiteral("BankItem"), 32), nullptr);
    // By name alone: the first member, whatever its Index.
    EXPECT_EQ(*bar.find(QStringLiteral("BankItem"))->Index(), 0);
    // Bank-digit captions: 1–9, then A–G.
    EXPECT_EQ(bar.find(QStringLiteral("EditRow"), 0)->Text(), QStringLiteral("USER 1"));
    // Index 8 is the last to give a numeral and 9 the first to give a letter; the row's caption,
    // with its trailing space, is kept as the prefix.
    EXPECT_EQ(bar.find(QStringLiteral("EditRow"), 8)->Text(), QStringLiteral("USER 9"));
    EXPECT_EQ(bar.find(QStringLiteral("EditRow"), 9)->Text(), QStringLiteral("USER A"));
    EXPECT_EQ(bar.find(QStringLiteral("EditRow"), 15)->Text(), QStringLiteral("USER G"));
}

TEST(MenuModel, ChildLooksOneLevelDownAndMissingNamesGiveNone)
{
    MenuBar bar(QStringLiteral("Test"), kRows);
    MenuItem *file = bar.Child(QStringLiteral("filemenu"));
    ASSERT_NE(file, nullptr);
    // The item exists but sits inside the File menu, so the bar's Child misses it, while find
    // searches all levels.
    EXPECT_EQ(bar.Child(QStringLiteral("FileOpen")), nullptr);
    EXPECT_EQ(file->Child(QStringLiteral("FILEOPEN")), bar.find(QStringLiteral("FileOpen")));
    EXPECT_EQ(bar.find(QStringLiteral("NoSuchItem")), nullptr);
    EXPECT_EQ(bar.find(QStringLiteral("FileOpen"), 0), nullptr); // it carries no Index
}

TEST(MenuModel, ObserversHearOnlyRealChanges)
{
    MenuBar bar(QStringLiteral("Test"), kRows);
    QStringList heard;
    // Records the item's name and the kind of change as a number, so the list shows both what was
    // reported and in which order.
    bar.addObserver([&heard](MenuItem &item, MenuBar::Change change) {
        heard << QStringLiteral("%1:%2").arg(item.Name()).arg(int(change));
    });
    MenuItem *open = bar.find(QStringLiteral("FileOpen"));
    open->setText(QStringLiteral("Open"));   // unchanged
    open->setText(QStringLiteral("Open…"));
    open->setVisible(true);                  // unchanged
    open->setVisible(false);
    open->setChecked(true);
    open->setChecked(true);                  // unchanged
    // Six calls give three reports: 0 for the caption, 1 for visibility and 2 for the check mark.
    // The numbers follow the order of the Change values, so reordering those breaks this line.
    EXPECT_EQ(heard, (QStringList{"FileOpen:0", "FileOpen:1", "FileOpen:2"}));
    EXPECT_FALSE(open->Visible());
    EXPECT_TRUE(open->Checked());
    EXPECT_EQ(open->Shortcut(), QStringLiteral("Cmd+O")); // hiding keeps the shortcut
}

TEST(MenuShortcut, NotationBecomesThisPlatformsKeys)
{
    // Cmd becomes Ctrl, Option becomes Alt and Control becomes Meta, so Cmd and Control stay
    // distinct. Cmd+- checks that a punctuation key survives beside the plus sign that joins the
    // parts, and the last pair that an empty shortcut stays empty.
    const std::pair<const char *, const char *> cases[] = {
        {"Cmd+Shift+Option+C", "Ctrl+Shift+Alt+C"},
        {"Cmd+Shift+Control+P", "Ctrl+Shift+Meta+P"},
        {"Cmd+Shift+F3", "Ctrl+Shift+F3"},
        {"Shift+F3", "Shift+F3"},
        {"Cmd+F5", "Ctrl+F5"},
        {"Cmd+/", "Ctrl+/"},
        {"Cmd+=", "Ctrl+="},
        {"Cmd+-", "Ctrl+-"},
        {"Esc", "Escape"},
        {"F3", "F3"},
        {"1", "1"},
        {"[", "["},
        {"]", "]"},
        {"-", "-"},
        {"=", "="},
        {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(MenuShortcut::toPortableText(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}
