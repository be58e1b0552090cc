// The speech bank view's bar against its table: eight menus in order with their entries, the
// shortcuts that matter, no shortcut twice, and every name shared with the bank manager's bar.
#include "menus/MenuShortcut.h"
#include "menus/Menu_Bank.h"
#include "menus/Menu_V_Bank.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// "name caption [shortcut] #index" of each entry of a menu, in order.
QStringList vbankEntries(const MenuItem &menu)
{
    QStringList out;
    // Only direct children give a line, and a separator gives one too, made of its own name and
    // the caption "-".
    for (const auto &c : menu.children()) {
        QString s = c->Name() + QLatin1Char(' ') + c->Text();
        if (!c->Shortcut().isEmpty())
            s += QStringLiteral(" [") + MenuShortcut::toPortableText(c->Shortcut()) + QLatin1Char(']');
        // Tests whether an index is present, not its value: an index of 0 would still be written,
        // as " #0". Sequencer Play, with index 1, ends in " #1".
        if (c->Index())
            s += QStringLiteral(" #") + QString::number(*c->Index());
        out << s;
    }
    return out;
}

} // namespace

TEST(MenuVBank, MenusInOrderWithTheirEntries)
{
    MenuBar &bar = Menu_V_Bank::Menu_V_Bank();
    // A second call must return the very same object, not an equal copy, since the bar is shared
    // by whoever asks for it.
    EXPECT_EQ(&bar, &Menu_V_Bank::Menu_V_Bank());
    const QStringList names{"FileMenu",           "BankMenu",           "LibrarianMenu", "MIDIMenu",
                            "SequencerMenu",      "SoundGeneratorsMenu", "Options",       "HelpMenu"};
    const QStringList titles{"&File", "&Bank", "&Librarian", "&MIDI", "&Sequencer", "Sound &Generators", "&Options",
                             "&Help"};
    // Separators count as entries here: File's 9 are 6 commands and 3 separators. The eight counts
    // add up to 53, the total the next test splits by kind.
    const int counts[] = {9, 12, 16, 5, 4, 1, 1, 5};
    // Fatal, because the loop indexes children 0 to 7 and would read past the end of a shorter
    // bar.
    ASSERT_EQ(bar.children().size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const MenuItem &menu = *bar.children()[size_t(i)];
        EXPECT_EQ(menu.Name(), names[i]);
        EXPECT_EQ(menu.Text(), titles[i]);
        EXPECT_EQ(int(menu.children().size()), counts[i]) << names[i].toStdString();
    }
    // The lists are compared whole and in order, so an entry missing, added, moved or given
    // another shortcut fails. The outer parentheses keep the preprocessor from taking the commas
    // inside the braces as macro argument breaks.
    EXPECT_EQ(vbankEntries(*bar.Child(QStringLiteral("FileMenu"))),
              (QStringList{"File_LoadAll Load All Data [Ctrl+O]", "File_SaveAll Save All Data [Ctrl+S]",
                           "UntitledSeparator -", "File_LoadSysexFile Load Sysex File",
                           "File_SaveAllBanksasSysexFile Save All Banks as Sysex File", "UntitledSeparator3 -",
                           "File_PhantomProgramBanks Phantom Program Banks [Ctrl+Shift+B]", "UntitledSeparator1 -",
                           "File_Quit Quit"}));
    // The UntitledMenu names here belong to separators, as the caption "-" shows, not to submenus.
    EXPECT_EQ(vbankEntries(*bar.Child(QStringLiteral("BankMenu"))),
              (QStringList{"Bank_Copy Copy [Ctrl+C]", "Bank_Paste Paste [Ctrl+V]", "Bank_Rename Rename [Ctrl+N]",
                           "Bank_Initialize Initialize [Ctrl+I]", "Bank_EditProgramFromBank Edit Program [Ctrl+E]",
                           "UntitledMenu6 -", "Bank_NewBank New Bank", "UntitledMenu5 -",
                           "Bank_LoadUserBank Load User Bank Data [Ctrl+Shift+O]",
                           "Bank_SaveUserBank Save User Bank Data As [Ctrl+Shift+S]", "UntitledSeparator4 -",
                           "Bank_Search Search [Ctrl+F]"}));
    // Copy, Paste and Rename exist in the Bank menu too, there with Ctrl alone; the Librarian's
    // take Ctrl+Shift+Alt, which keeps the two sets apart within one bar.
    EXPECT_EQ(vbankEntries(*bar.Child(QStringLiteral("LibrarianMenu"))),
              (QStringList{"Librarian_Copy Copy [Ctrl+Shift+Alt+C]", "Librarian_Paste Paste [Ctrl+Shift+Alt+V]",
                           "Librarian_Cut Cut [Ctrl+Shift+Alt+X]", "Librarian_Delete Delete [Ctrl+Shift+Alt+D]",
                           "Librarian_Rename Rename Program [Ctrl+Shift+Alt+N]", "UntitledMenu3 -",
                           "Librarian_New New Library", "UntitledMenu2 -", "Librarian_ClearCategory Clear Category",
                           "UntitledMenu1 -", "Librarian_LoadFile Load File", "Librarian_Save Save Library As",
                           "Librarian_LoadSingleProgram Load Single Program", "UntitledMenu0 -",
                           "Librarian_LoadFromUserBank Load From User Bank Data",
                           "Librarian_AddTopOffspring Add From Top Offspring"}));
    EXPECT_EQ(vbankEntries(*bar.Child(QStringLiteral("MIDIMenu"))),
              (QStringList{"MIDI_MidiSetup MIDI Setup [Ctrl+M]", "MIDI_GlobalSettings Global Settings [Ctrl+G]",
                           "UntitledSeparator2 -", "MIDI_ReceiveUserBank Receive User Bank [Ctrl+R]",
                           "MIDI_TransmitUserBank Transmit User Bank [Ctrl+T]"}));
    EXPECT_EQ(vbankEntries(*bar.Child(QStringLiteral("SequencerMenu"))),
              (QStringList{"SequencerSequencerPlay Sequencer Play [F3] #1",
                           "SequencerSequencerRecord Sequencer Record [Ctrl+Shift+F3]", "UntitledSeparator5 -",
                           "SequencerArpOnOff Arp On/Off [F4]"}));
    EXPECT_EQ(vbankEntries(*bar.Child(QStringLiteral("SoundGeneratorsMenu"))),
              QStringList{"Generator_Genetics Program Genetics [Ctrl+Shift+G]"});
    EXPECT_EQ(vbankEntries(*bar.Child(QStringLiteral("Options"))),
              QStringList{"OptionsSpeechEnable Speech Enable ON/OFF [Ctrl+/]"});
    EXPECT_EQ(vbankEntries(*bar.Child(QStringLiteral("HelpMenu"))),
              (QStringList{"Help_About About", "Help_HelpOnLine User Guide", "HelpEditorHomePage Editor Home Page",
                           "UntitledSeparator6 -", "Help_OSUpdate OS Updater"}));
}

TEST(MenuVBank, KindsShortcutsAndNames)
{
    MenuBar &bar = Menu_V_Bank::Menu_V_Bank();
    int commands = 0, separators = 0;
    QSet<QString> names, keys;
    // The walk covers the menus themselves as well as their entries, separators included, hence
    // the two early continues.
    for (MenuItem *item : bar.items()) {
        // Looked up before it is inserted, or each name would find itself. Lower case makes names
        // that differ only in case count as duplicates.
        EXPECT_FALSE(names.contains(item->Name().toLower())) << item->Name().toStdString();
        names.insert(item->Name().toLower());
        // Each name is the bank manager's, so both views' handlers of a name do the same work.
        EXPECT_TRUE(Menu_Bank::Menu_Bank().find(item->Name())) << item->Name().toStdString();
        if (item->isMenu())
            continue;
        if (item->isSeparator()) {
            ++separators;
            continue;
        }
        ++commands;
        const QString key = MenuShortcut::toPortableText(item->Shortcut());
        // Commands without a shortcut give an empty text; kept in the set, the second of them
        // would be reported as a duplicate.
        if (!key.isEmpty()) {
            EXPECT_FALSE(keys.contains(key)) << key.toStdString();
            keys.insert(key);
        }
        // Help_About is the one command whose kind must be Apple; the other 39 must be Plain.
        const auto expected = item->Name() == QLatin1String("Help_About") ? MenuItem::Kind::Apple
                                                                          : MenuItem::Kind::Plain;
        EXPECT_EQ(item->kind(), expected) << item->Name().toStdString();
    }
    // By menu, in bar order: 6 + 9 + 12 + 4 + 3 + 1 + 1 + 4 commands, and 3 + 3 + 4 + 1 + 1 + 0 +
    // 0 + 1 separators.
    EXPECT_EQ(commands, 40);
    EXPECT_EQ(separators, 13);
    // 40 commands, 13 separators and the 8 menus make 61.
    EXPECT_EQ(bar.items().size(), 61u);
    // The speech item is shown, unmarked, as built.
    MenuItem *speech = bar.find(QStringLiteral("OptionsSpeechEnable"));
    ASSERT_NE(speech, nullptr);
    EXPECT_TRUE(speech->Visible());
    EXPECT_FALSE(speech->Checked());
}
