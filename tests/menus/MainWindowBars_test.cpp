// The main window's bars against their item tables: the full bar, the speech program view's
// reduced copy of it, the speech globals view's bar and the application's own bar.
#include "menus/MenuBarApp.h"
#include "menus/MenuEdit.h"
#include "menus/Menu_Glob.h"
#include "menus/Menu_V_Edit.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Reads the direct children only, in bar order. The ampersand that marks the mnemonic stays in the
// caption, hence "&File" in the expected lists.
QStringList menuTitles(const MenuBar &bar)
{
    QStringList out;
    for (const auto &menu : bar.children())
        out << menu->Text();
    return out;
}

// "name caption [shortcut] #index" of each entry of a menu or submenu, in order.
QStringList entries(const MenuItem &menu)
{
    QStringList out;
    // Goes one level deep: a submenu gives a single line, and its members need a call of their own
    // on that submenu.
    for (const auto &c : menu.children()) {
        QString s = c->Name() + QLatin1Char(' ') + c->Text();
        if (!c->Shortcut().isEmpty())
            s += QStringLiteral(" [") + c->Shortcut() + QLatin1Char(']');
        // Tests whether an Index is present and not its value, so a member with Index 0 still gets
        // " #0", as the first line of bankMembers expects.
        if (c->Index())
            s += QStringLiteral(" #") + QString::number(*c->Index());
        out << s;
    }
    return out;
}

// Covers the whole bar at every depth and keeps repeats, so that a caller can find a shortcut used
// twice by comparing the list with a set made from it.
QStringList shortcuts(const MenuBar &bar)
{
    QStringList out;
    for (const MenuItem *item : bar.items()) {
        if (!item->Shortcut().isEmpty())
            out << item->Shortcut();
    }
    return out;
}

// Builds the sixteen lines that entries() must give for a bank submenu. For i = 9 and the name
// LoadProgramBankTo the line is "LoadProgramBankTo Program Bank U-A #9".
QStringList bankMembers(const char *name)
{
    QStringList out;
    // Sixteen labels, nine digits and then A to G, so the last bank is G with Index 15. The array
    // also holds a terminating zero, which the loop bound of 16 keeps out.
    const char digits[] = "123456789ABCDEFG";
    for (int i = 0; i < 16; ++i)
        out << QStringLiteral("%1 Program Bank U-%2 #%3").arg(QLatin1String(name)).arg(QLatin1Char(digits[i])).arg(i);
    return out;
}

} // namespace

// Compares addresses: a second call has to give back the same bar. An accessor that built a new
// one would lose captions and visibility set through the first.
TEST(MainWindowBars, EachAccessorBuildsOnce)
{
    EXPECT_EQ(&MenuEdit::MenuEdit(), &MenuEdit::MenuEdit());
    EXPECT_EQ(&Menu_V_Edit::Menu_V_Edit(), &Menu_V_Edit::Menu_V_Edit());
    EXPECT_EQ(&Menu_Glob::Menu_Glob(), &Menu_Glob::Menu_Glob());
    EXPECT_EQ(&MenuBarApp::MenuBarApp(), &MenuBarApp::MenuBarApp());
}

// Checks the bar as a whole; the tests that follow go through its menus entry by entry.
TEST(MainWindowBars, FullBarMenusCountsAndShortcuts)
{
    const MenuBar &bar = MenuEdit::MenuEdit();
    EXPECT_EQ(menuTitles(bar), (QStringList{"&File", "&Edit", "MIDI", "Parameter Groups", "Voice", "Sequencer",
                                            "Snap Shots", "Sound Generators", "View", "Templates", "Options", "Help"}));
    // The count takes in menu titles, separators and submenu members. The 12 titles, 21 File
    // entries, two bank submenus of 16 and two transfer submenus of 20 make 105, and the entries
    // of the other menus bring it to 179. Adding or removing a separator changes it too.
    EXPECT_EQ(bar.items().size(), 179u);
    const QStringList keys = shortcuts(bar);
    EXPECT_EQ(keys.size(), 49);
    // A set drops repeats, so equal sizes mean that no shortcut occurs twice. Qt treats a shortcut
    // shared by two enabled actions in one window as ambiguous and triggers neither. The message
    // prints the keys, so that a clash can be spotted.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << keys.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(bar.find(QStringLiteral("FilePreferences"))->kind(), MenuItem::Kind::Apple);
    EXPECT_EQ(bar.find(QStringLiteral("AppleAbout"))->kind(), MenuItem::Kind::Apple);
    EXPECT_EQ(bar.find(QStringLiteral("FileQuit"))->kind(), MenuItem::Kind::Quit);
    // Names are found without regard to case; the speech item has no Index here, Clock Divide 1.
    EXPECT_EQ(bar.find(QStringLiteral("filerir5bankmanagerlibrarian"))->Shortcut(), QStringLiteral("Cmd+L"));
    EXPECT_FALSE(bar.find(QStringLiteral("OptionsSpeechEnable"))->Index());
    EXPECT_EQ(bar.find(QStringLiteral("SequencerClockDivide"))->Index(), 1);
}

// Compares names, captions, shortcuts and order, separators included. A separator is an item whose
// caption is a single dash, so it shows up as "UntitledSeparator5 -".
TEST(MainWindowBars, FullBarFileMenu)
{
    const MenuItem &file = *MenuEdit::MenuEdit().Child(QStringLiteral("FileMenu"));
    const QStringList expected{
        "FileLoadAllRIR5Data Load All RIR-5 Data", "FileSaveAllRIR5Data Save All RIR-5 Data", "UntitledSeparator5 -",
        "FileLoadSysexFile Load SysEx File", "FileSaveAllDataasSysexfile Save All Data as SysEx File",
        "FileSaveAppendedBanksasSysExFile Save Appended Banks as SysEx File", "UntitledSeparator8 -",
        "ProgramLoadSingleProgram Load Single Program [Cmd+O]", "ProgramSaveSingleProgram Save Single Program [Cmd+S]",
        "UntitledSeparator -", "FileLoadProgramBankTo Load Program Bank To", "FileSaveProgramBank Save Program Bank",
        "UntitledSeparator3 -", "FileProgramBanks Program Banks [Cmd+B]",
        "FileRIR5BankManagerLibrarian RIR-5 Bank Manager/Librarian [Cmd+L]",
        "FilePhantomBanks Phantom Program Banks [Cmd+Shift+B]", "FileProgramBankNames Program Bank Names",
        "UntitledSeparator12 -", "FilePreferences Preferences [Cmd+']", "UntitledSeparator4 -", "FileQuit Quit [Cmd+Q]"};
    EXPECT_EQ(entries(file), expected);
    // The two bank submenus appear in the list above only as their own captions, so their sixteen
    // members are compared here.
    EXPECT_EQ(entries(*file.Child(QStringLiteral("FileLoadProgramBankTo"))), bankMembers("LoadProgramBankTo"));
    EXPECT_EQ(entries(*file.Child(QStringLiteral("FileSaveProgramBank"))), bankMembers("SaveProgramBankFrom"));
}

// Checks both menus in full, together with the two bank submenus of the MIDI menu.
TEST(MainWindowBars, FullBarEditAndMidiMenus)
{
    const MenuBar &bar = MenuEdit::MenuEdit();
    EXPECT_EQ(entries(*bar.Child(QStringLiteral("EditMenu"))),
              (QStringList{"EditPasteProgram Paste Program [Cmd+V]", "EditCopyProgram Copy Program [Cmd+C]",
                           "EditWriteProgram Write Program [Cmd+W]", "UntitledSeparator6 -", "EditCopyArp Copy Arp",
                           "EditPasteArp Paste Arp", "UntitledSeparator7 -", "EditRenameProgram Rename Program [Cmd+N]",
                           "EditInitializeProgram Initialize Program [Cmd+I]", "UntitledSeparator13 -",
                           "EditSearch Search [Cmd+F]"}));
    const MenuItem &midi = *bar.Child(QStringLiteral("MIDImnu"));
    EXPECT_EQ(entries(midi),
              (QStringList{"meuMIDISet MIDI Setup [Cmd+M]", "mueMainSet Global Settings [Cmd+G]", "UntitledMenu14 -",
                           "MIDIReceiveCurrentProgram Receive Current Program [Cmd+R]",
                           "MIDITransmitCurrentProgram Transmit Current Program [Cmd+T]", "UntitledMenu13 -",
                           "MIDIReceiveBank Receive Bank", "MIDITransmitBank Transmit Bank"}));
    // Four entries stand ahead of the sixteen banks, so the submenu has 20. The banks still count
    // from #0 while sitting at positions 4 to 19: the Index belongs to the member and is not its
    // position.
    const QStringList receive = QStringList{"ReceiveBankProgramUserBanks User Program Banks",
                                            "ReceiveBankProgramFactoryBanks Factory Program Banks",
                                            "ReceiveBankAllRIR5Banks All RIR-5 Banks", "UntitledSeparator16 -"}
                                + bankMembers("ReceiveBankProgramBank");
    EXPECT_EQ(entries(*midi.Child(QStringLiteral("MIDIReceiveBank"))), receive);
    const QStringList transmit = QStringList{"TransmitBankUserProgramBanks User Program Banks",
                                             "TransmitBankFactoryProgramBanks Factory Program Banks",
                                             "TransmitBankAllRIR5Banks All RIR-5 Banks", "UntitledSeparator1 -"}
                                 + bankMembers("TransmitBankProgramBank");
    EXPECT_EQ(entries(*midi.Child(QStringLiteral("MIDITransmitBank"))), transmit);
}

// Compares the shorter menus in full; the Voice and Sequencer menus are pinned by their size and
// one entry each.
TEST(MainWindowBars, FullBarLaterMenus)
{
    const MenuBar &bar = MenuEdit::MenuEdit();
    // Returns the lines of a top-level menu given by its item name, which is not its caption:
    // "OptionMenu" is the menu captioned Options.
    auto of = [&bar](const char *menu) { return entries(*bar.Child(QLatin1String(menu))); };
    EXPECT_EQ(of("ParametersMenu"), (QStringList{"ParametersGLIDE GLIDE [F5]", "ParametersOscillators OSCILLATORS [F6]",
                                                 "ParametersEnvelopes ENVELOPES [F7]",
                                                 "ParametersMODULATION MODULATION [F8]"}));
    EXPECT_EQ(of("VoiceMenu").size(), 12);
    EXPECT_EQ(of("VoiceMenu").last(), QStringLiteral("VoicePortamento PORTAMENTO [Cmd+9]"));
    EXPECT_EQ(of("SequencerMenu").size(), 15);
    // Position 5 is the sixth entry. The #1 at its end is the item's Index, unrelated to that
    // position.
    EXPECT_EQ(of("SequencerMenu").at(5), QStringLiteral("SequencerClockDivide Clock Divide [Cmd+F5] #1"));
    EXPECT_EQ(of("SnapShotMenu"), (QStringList{"SnapShotAddSnapshot Add Snapshot [Cmd+A]",
                                               "SnapShotViewSnapShots View Snap Shots [Cmd+Shift+Option+A]"}));
    EXPECT_EQ(of("SoundGeneratorsMenu"),
              (QStringList{"OptionsProgramGenetics Program Genetics [Cmd+Shift+G]", "OptionsMorpher Morpher [Cmd+Shift+M]",
                           "UntitledSeparator11 -", "SoundGeneratorsPatchMaker Patch Maker [Cmd+Shift+Control+P]"}));
    EXPECT_EQ(of("ViewMenu"), (QStringList{"View50 50%", "View75 75%", "View100 100%", "View125 125%", "View150 150%",
                                           "UntitledSeparator0 -", "ViewZoomIn Zoom In [Cmd+=]",
                                           "ViewZoomOut Zoom Out [Cmd+-]"}));
    EXPECT_EQ(of("TemplatesMenu"), (QStringList{"FileSequencerTemplates Sequencer Templates",
                                                "FileFilterTemplates Filter Templates"}));
    EXPECT_EQ(of("OptionMenu"), (QStringList{"OptionsSpeechEnable Speech Enable ON/OFF [Cmd+/]",
                                             "DisplayFullScreen Full Screen (Esc Key to exit)", "UntitledSeparator2 -",
                                             "OptionsVPiano V-Piano [Cmd+P]", "OptionsXYPad X-Y Pad [Cmd+Shift+P]"}));
    EXPECT_EQ(of("HelpMenu"), (QStringList{"AppleAbout About", "HelpHelpOnLine User Guide",
                                           "HelpEditorHomePage Editor Home Page"}));
}

// Holds the reduced bar against the full one: first what differs, then the menus that must be
// identical, and last that each item's name exists in both.
TEST(MainWindowBars, SpeechEditBarIsAReducedCopy)
{
    const MenuBar &bar = Menu_V_Edit::Menu_V_Edit();
    const MenuBar &full = MenuEdit::MenuEdit();
    // View is the one menu of the full bar that is missing here.
    EXPECT_EQ(menuTitles(bar), (QStringList{"&File", "&Edit", "MIDI", "Parameter Groups", "Voice", "Sequencer",
                                            "Snap Shots", "Sound Generators", "Templates", "Options", "Help"}));
    // Again titles and separators count: 11 titles and 65 entries make 76.
    EXPECT_EQ(bar.items().size(), 76u);
    const QStringList keys = shortcuts(bar);
    // Seven fewer than the full bar's 49: one is gone from File and two each from Sound
    // Generators, View and Options.
    EXPECT_EQ(keys.size(), 42);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    // The bank manager answers to Cmd+B here and to Cmd+L in the full bar, where Cmd+B belongs to
    // Program Banks. The same name can thus carry another caption and key in each bar.
    EXPECT_EQ(entries(*bar.Child(QStringLiteral("FileMenu"))),
              (QStringList{"ProgramLoadSingleProgram Load Single Program [Cmd+O]",
                           "ProgramSaveSingleProgram Save Single Program [Cmd+S]", "UntitledSeparator -",
                           "FileRIR5BankManagerLibrarian Bank Manager/Librarian [Cmd+B]",
                           "FilePhantomBanks Phantom Program Banks [Cmd+Shift+B]", "UntitledSeparator12 -",
                           "FilePreferences Preferences [Cmd+']", "UntitledSeparator4 -", "FileQuit Quit [Cmd+Q]"}));
    // Matches the first five of the full menu's eight entries, which leaves out the second
    // separator and both bank transfer submenus.
    EXPECT_EQ(entries(*bar.Child(QStringLiteral("MIDImnu"))), entries(*full.Child(QStringLiteral("MIDImnu"))).mid(0, 5));
    EXPECT_EQ(entries(*bar.Child(QStringLiteral("SoundGeneratorsMenu"))),
              QStringList{"OptionsProgramGenetics Program Genetics [Cmd+Shift+G]"});
    // In this bar the speech item carries Index 1, while the full bar's item of the same name has
    // none.
    EXPECT_EQ(entries(*bar.Child(QStringLiteral("OptionMenu"))),
              QStringList{"OptionsSpeechEnable Speech Enable ON/OFF [Cmd+/] #1"});
    // These seven menus are compared with the full bar at run time, so an entry changed in one bar
    // alone fails here. The menu's name is added to the message to tell which one differs.
    for (const char *same : {"EditMenu", "ParametersMenu", "VoiceMenu", "SequencerMenu", "SnapShotMenu",
                             "TemplatesMenu", "HelpMenu"})
        EXPECT_EQ(entries(*bar.Child(QLatin1String(same))), entries(*full.Child(QLatin1String(same)))) << same;
    // Every command keeps its counterpart's name: the full bar's handlers serve it.
    for (const MenuItem *item : bar.items())
        EXPECT_TRUE(full.find(item->Name())) << item->Name().toStdString();
    // The loop above compares names only, so the quit item's kind needs a check of its own.
    EXPECT_EQ(bar.find(QStringLiteral("FileQuit"))->kind(), MenuItem::Kind::Quit);
}

// Both bars are small enough to be listed whole.
TEST(MainWindowBars, GlobalsAndApplicationBars)
{
    EXPECT_EQ(menuTitles(Menu_Glob::Menu_Glob()), QStringList{"&File"});
    // Cmd+W leaves the globals here and writes the program in the full bar. Shortcuts have to be
    // unique within a bar, not across bars.
    EXPECT_EQ(entries(*Menu_Glob::Menu_Glob().Child(QStringLiteral("FileMenu"))),
              (QStringList{"FileRIR5BankManagerLibrarian Bank Manager/Librarian [Cmd+B]",
                           "FileExitGlobals Exit Globals [Cmd+W]"}));
    // find() searches below the top level too, so this rules the speech item out of the entire
    // bar.
    EXPECT_FALSE(Menu_Glob::Menu_Glob().find(QStringLiteral("OptionsSpeechEnable")));
    EXPECT_EQ(menuTitles(MenuBarApp::MenuBarApp()), QStringList{"Edit"});
    // VoiceMenu is an entry of the Edit menu here, whereas in the full bar that name belongs to a
    // top-level menu.
    EXPECT_EQ(entries(*MenuBarApp::MenuBarApp().Child(QStringLiteral("EditMenu"))), QStringList{"VoiceMenu Voice"});
}
