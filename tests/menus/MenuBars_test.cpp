// Every bar against its item list: order, nesting, names, captions, shortcuts, Index values
// and kinds. Each item is written as one line: its depth in dots, its name, its caption in
// quotes, then [shortcut], #Index and "quit" where it has them.
#include "core/Declaration_Module.h"
#include "menus/MenuAppSx.h"
#include "menus/MenuPst.h"
#include "menus/MenuSeqBar.h"
#include "menus/MenuSeqTemplBar.h"
#include "menus/Menu_Generic.h"
#include "menus/Menu_Phantom.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Counts the ancestors below the root. A title's parent is the root, which has no parent, so the
// loop never runs and the depth is 0; for an item directly in a menu it runs once, giving 1.
int depth(const MenuItem &item)
{
    int d = 0;
    for (const MenuItem *p = item.parent(); p && p->parent(); p = p->parent())
        ++d;
    return d;
}

// The shortcut is written in the notation the bar stores, such as Cmd+Shift+F3, without conversion
// to platform keys. The expected lists must use the same notation.
QString line(const MenuItem &item)
{
    QString s = QString(depth(item), QLatin1Char('.')) + item.Name() + QStringLiteral(" \"") + item.Text() + QLatin1Char('"');
    if (!item.Shortcut().isEmpty())
        s += QStringLiteral(" [") + item.Shortcut() + QLatin1Char(']');
    // Tests whether an Index is present, not its value, so the first member of an array still
    // prints #0.
    if (item.Index())
        s += QStringLiteral(" #") + QString::number(*item.Index());
    // Only the quit kind leaves a mark. A change between two other kinds would not alter the line,
    // so these lists do not notice it.
    if (item.kind() == MenuItem::Kind::Quit)
        s += QStringLiteral(" quit");
    return s;
}

// Goes depth first: each item comes directly before its own children, which keeps the bar's
// reading order. The starting item is left out, so a menu passed in yields only what is below it.
// Dots are counted from the root, not from the starting item, so a submenu's lines look the same
// wherever the walk begins.
QStringList lines(const MenuItem &from)
{
    QStringList out;
    for (const auto &c : from.children()) {
        out << line(*c);
        out << lines(*c);
    }
    return out;
}

// Members `first`…`first + 15` of an array at depth `d`, captioned by `caption(i)`.
QStringList members(int d, const char *name, int first, const std::function<QString(int)> &caption)
{
    // The lines must match line() character for character, but carry no shortcut, so this suits
    // only arrays whose members have none. For example, depth 2, name x and first 16 give lines
    // from #16 to #31, each starting with two dots.
    QStringList out;
    for (int i = first; i < first + 16; ++i)
        out << QString(d, QLatin1Char('.')) + QLatin1String(name) + QStringLiteral(" \"") + caption(i) + QStringLiteral("\" #") + QString::number(i);
    return out;
}

// Caption of a member before any labelling: the first member has a text of its own and the others
// share a placeholder. It is meant for the half of an array that starts at 0; the half starting at
// 16 has the placeholder throughout.
QString built(int i, const char *first)
{
    return i == 0 ? QString::fromLatin1(first) : QStringLiteral("Untitled");
}

} // namespace

// Compares addresses, so two separate bars with equal contents would fail. Windows that share a
// bar rely on this: a caption changed through one accessor call must be seen through the next.
TEST(MenuBars, EachAccessorBuildsOnceAndReturnsTheSameBar)
{
    EXPECT_EQ(&Menu_Generic::Menu_Generic(), &Menu_Generic::Menu_Generic());
    EXPECT_EQ(&MenuPst::MenuPst(), &MenuPst::MenuPst());
    EXPECT_EQ(&MenuAppSx::MenuAppSx(), &MenuAppSx::MenuAppSx());
    EXPECT_EQ(&MenuSeqBar::MenuSeqBar(), &MenuSeqBar::MenuSeqBar());
    EXPECT_EQ(&MenuSeqTemplBar::MenuSeqTemplBar(), &MenuSeqTemplBar::MenuSeqTemplBar());
    EXPECT_EQ(&Menu_Phantom::Menu_Phantom(), &Menu_Phantom::Menu_Phantom());
}

TEST(MenuBars, ToolWindowBar)
{
    // Exit carries Esc and has no quit mark: it is an ordinary command here, unlike the Quit items
    // of the bars below.
    EXPECT_EQ(lines(Menu_Generic::Menu_Generic()),
              (QStringList{"FileMenu \"&File\"", ".FileExit \"Exit\" [Esc]", "SequencerMenu \"Sequencer\"",
                           ".SequencerSequencerPlay \"Sequencer Play\" [F3]",
                           ".SequencerSequencerRecord \"Sequencer Record\" [Cmd+Shift+F3]",
                           ".UntitledSeparator \"-\"", ".SequencerArpOnOff \"Arp On/Off\" [F4]"}));
}

// In both bars the quit mark is part of the expected text, so losing the quit kind fails the test
// even if caption and shortcut stay the same.
TEST(MenuBars, LoaderAndSaverBars)
{
    EXPECT_EQ(lines(MenuPst::MenuPst()),
              (QStringList{"FileMenu \"&File\"", ".FileLoadAllData \"Load All DURO 5 Data\"",
                           ".FileLoadProgramBank \"Load Program Bank\"", ".FileLoadSysexFile \"Load Sysex File\"",
                           ".UntitledSeparator \"-\"", ".FileQuit \"&Quit\" [Cmd+Q] quit"}));
    EXPECT_EQ(lines(MenuAppSx::MenuAppSx()), (QStringList{"FileMenu \"&File\"", ".FileQuit \"&Quit\" [Cmd+Q] quit"}));
}

TEST(MenuBars, SequencerWindowBar)
{
    // In the scroll entries the outer brackets belong to the line format and the inner character
    // is the key: [[] is the key [ and []] is the key ]. Record is Shift+F3 in this bar, while the
    // tool window bar has Cmd+Shift+F3.
    const QStringList expected{
        "FileMenu \"&File\"", ".FileQuit \"&Quit\" [Cmd+Q] quit",
        "MIDIMenu \"MIDI\"", ".MIDIMIDISetup \"MIDI Setup\" [Cmd+M]", ".MIDIGlobalSettings \"Global Settings\" [Cmd+G]",
        ".UntitledSeparator \"-\"", ".MIDIReceiveCurrentProgram \"Receive Current Program\" [Cmd+R]",
        ".MIDITransmitCurrentProgram \"Transmit Current Program\" [Cmd+T]", ".UntitledSeparator0 \"-\"",
        ".MIDIWriteProgram \"Write Program\" [Cmd+W]",
        "SequencerMenu \"Sequencer\"", ".SequencerSequencerPlay \"Sequencer Play\" [F3]",
        ".SequencerSequencerRecord \"Sequencer Record\" [Shift+F3]", ".UntitledSeparator1 \"-\"",
        ".SequencerSelectTrack1 \"Select Track 1\" [1]", ".SequencerSelectTrack2 \"Select Track 2\" [2]",
        ".SequencerSelectTrack3 \"Select Track 3\" [3]", ".SequencerSelectTrack4 \"Select Track 4\" [4]",
        ".SequencerSelectTrack5 \"Select Track 5\" [5]", ".UntitledSeparator2 \"-\"",
        ".SequencerScrollLeft \"Scroll Left\" [[]", ".SequencerScrollRight \"Scroll Right\" []]",
        ".SequencerScrollUp \"Scroll Up\" [-]", ".SequencerScrollDown \"Scroll Down\" [=]"};
    EXPECT_EQ(lines(MenuSeqBar::MenuSeqBar()), expected);
    // 2 File lines, 8 MIDI lines and 14 Sequencer lines, titles and separators included.
    EXPECT_EQ(expected.size(), 24);
}

TEST(MenuBars, SequencerTemplateBar)
{
    // Dropping the first two characters of the formatted bank leaves its digit, so index 9 becomes
    // "USER A". Because the expectation uses the shared formatter, a change there would move both
    // sides together; the literal check further down pins one value independently.
    auto user = [](int i) { return QStringLiteral("USER ") + Declaration_Module::FormatBankSmall(i).mid(2); };
    auto factory = [](int i) { return QStringLiteral("FACTORY ") + Declaration_Module::FormatBankSmall(i).mid(2); };
    QStringList expected{"FileMenu \"File\"", ".FileLoadSequencerTemplate \"Load Sequencer Template\"",
                         ".FileSaveSequencerTemplates \"Save Sequencer Templates\"", ".UntitledSeparator0 \"-\"",
                         ".FileLoadfromUSERBank \"Load from USER Bank\""};
    // The two arrays have different names, so both number their members from 0. The phantom bar
    // instead continues one name from 16 in its second submenu.
    expected << members(2, "LoadfromUSER", 0, user) << ".FileLoadfromFACTORYBank \"Load from FACTORY Bank\"";
    expected << members(2, "LoadfromFACTORY", 0, factory);
    expected << QStringList{".UntitledSeparator1 \"-\"", ".FileImportDURO5Sequences \"Import DURO 5 Sequences\"",
                            ".UntitledSeparator \"-\"", ".FileExit \"Exit\" [Esc]",
                            "EditMenu \"Edit\"", ".EditAddCurrent \"Add Current\"", ".EditCopySequence \"Copy Sequence\"",
                            ".EditPasteSequence \"Paste Sequence\"", ".EditDeleteSequence \"Delete Sequence\"",
                            ".UntitledSeparator2 \"-\"", ".EditClearAll \"Clear All\"",
                            "SequencerMenu \"Sequencer\"", ".SequencerShowSequencer \"Show Sequencer\" [F9]",
                            ".UntitledSeparator3 \"-\"", ".SequencerSequencerPlay \"Sequencer Play\" [F3]",
                            ".SequencerSequencerRecord \"Sequencer Record\" [Cmd+Shift+F3]", ".UntitledSeparator4 \"-\"",
                            ".SequencerClockDivide \"Clock Divide\" [Cmd+F5] #1", ".UntitledSeparator5 \"-\"",
                            ".SequencerSend \"Send\" [Cmd+T]"};
    MenuBar &bar = MenuSeqTemplBar::MenuSeqTemplBar();
    EXPECT_EQ(lines(bar), expected);
    // 42 File lines, 7 Edit lines and 9 Sequencer lines.
    EXPECT_EQ(expected.size(), 58);
    // The walk leaves out the File title itself, hence the 1 added: 32 array members and 10 other
    // lines make 42.
    EXPECT_EQ(lines(*bar.Child(QStringLiteral("FileMenu"))).size() + 1, 42);
    EXPECT_EQ(members(2, "x", 0, user).at(9), QStringLiteral("..x \"USER A\" #9"));
    // Clock Divide is found by its Index 1 only.
    EXPECT_NE(bar.find(QStringLiteral("SequencerClockDivide"), 1), nullptr);
    EXPECT_EQ(bar.find(QStringLiteral("SequencerClockDivide"), 0), nullptr);
}

TEST(MenuBars, PhantomBarAsBuilt)
{
    QStringList file{"FileMenu \"&File\"", ".EditNewCollection \"New Collection\"",
                     ".FileLoadBankCollectionFile \"Load Bank Collection File\" [Cmd+L]",
                     ".FileSaveBankCollectionFile \"Save Bank Collection File As\" [Cmd+S]", ".sepMenu0 \"-\"",
                     ".FileLoadBankFrom \"Load Banks From\"", "..LoadBankFromFromFile \"From File...\"",
                     "..UntitledSeparator0 \"-\"", "..LoadFromProgramBank \"User Bank\" #1"};
    // These members sit one level deeper than in the template bar, so they take three dots: File,
    // then the load submenu, then the bank submenu.
    file << members(3, "UserBankBank", 0, [](int i) { return built(i, "Bank 0"); });
    file << "..LoadBanksFromFactoryBank \"Factory Bank\"";
    // The same name goes on at 16, so name and Index together still pick out one item across both
    // submenus.
    file << members(3, "UserBankBank", 16, [](int) { return QStringLiteral("Untitled"); });
    // The empty caption and the space after "File" are part of the expected text; tidying either
    // one here or in the bar alone breaks the match.
    file << QStringList{"..UntitledMenu1 \"-\"", "..LoadFromGeneticsTopOffSpring \"Genetics Top OffSpring\" [Cmd+G]",
                        "..UntitledMenu7 \"\"", ".FileExportBankasSysExFile \"Export Bank as SysEx File \"",
                        "..ExportBankasSysExFileUserBank \"User Bank\""};
    file << members(3, "ExportBankSyx", 0, [](int i) { return built(i, "Bank"); });
    file << "..ExportBankasSysExFileFactoryBank \"Factory Bank\"";
    file << members(3, "ExportBankSyx", 16, [](int) { return QStringLiteral("Untitled"); });
    file << QStringList{".UntitledSeparator \"-\"", ".FileClose \"Close\" [Cmd+W]"};
    QStringList edit{"EditMenu \"&Edit\"", ".EditCopyX \"Copy Program\" [Cmd+C]", ".EditPaste \"Paste Program\" [Cmd+V]",
                     ".EditAddCurrentProgram \"Add Current Program\" [Cmd+A]", ".EditInitialize \"Initialize\" [Cmd+I]",
                     ".sepMenu1 \"-\"", ".EditClearBank \"Remove Bank\"", ".EditAddIntializedbank \"Add Intialized bank\""};
    QStringList midi{"MIDIMenu \"MIDI\"", ".MIDIDumptoUser \"Dump to User\""};
    midi << members(2, "DumptoUserBank", 0, [](int i) { return built(i, "Bank"); });
    midi << ".MIDIDumptoFactory \"Dump to Factory\"";
    midi << members(2, "DumptoUserBank", 16, [](int) { return QStringLiteral("Untitled"); });

    // Before any window labelled it (each test runs in a process of its own).
    MenuBar &shared = Menu_Phantom::Menu_Phantom();
    const QStringList all = lines(shared);
    // Sizes are checked per menu so that a slip in the expectation shows apart from a wrong bar.
    // File has 4 × 16 members and 18 other lines, 82 in all; MIDI has 2 × 16 and 3, which is 35.
    EXPECT_EQ(file.size(), 82);
    EXPECT_EQ(edit.size(), 8);
    EXPECT_EQ(midi.size(), 35);
    EXPECT_EQ(all, file + edit + midi);
}

TEST(MenuBars, PhantomWindowLabelsTheBanksAndFollowsItsView)
{
    MenuBar &bar = Menu_Phantom::Menu_Phantom();
    Menu_Phantom::labelBanks(bar);
    // The samples sit at the edges of the numbering: 8 to 9 goes from digit to letter, and 15 to
    // 16 from the user to the factory bank. Index 25 is 9 past the start of the factory half, so
    // it reads F-A.
    const std::pair<int, const char *> labels[] = {{0, "Bank U-1"}, {8, "Bank U-9"}, {9, "Bank U-A"}, {15, "Bank U-G"},
                                                   {16, "Bank F-1"}, {25, "Bank F-A"}, {31, "Bank F-G"}};
    for (const auto &[index, text] : labels) {
        for (const char *array : {"UserBankBank", "ExportBankSyx", "DumptoUserBank"})
            EXPECT_EQ(bar.find(QLatin1String(array), index)->Text(), QLatin1String(text)) << array << index;
    }
    // The samples cover seven indexes; this sweep catches a placeholder left on any other member.
    for (const MenuItem *item : bar.items())
        EXPECT_FALSE(item->Text() == QLatin1String("Untitled") || item->Text() == QLatin1String("Bank 0")) << qPrintable(item->Name());

    // Looks only at a menu's direct entries and their own visible flag, so submenu contents are
    // not listed.
    auto shown = [&bar](const char *menu) {
        QStringList out;
        for (const auto &c : bar.Child(QLatin1String(menu))->children()) {
            if (c->Visible())
                out << c->Text();
        }
        return out;
    };
    // This view leaves 3 of 8 File entries, 2 of 7 Edit entries and both MIDI submenus. The sizes
    // checked after switching back are the full counts of direct entries.
    Menu_Phantom::followView(bar, false);
    EXPECT_EQ(shown("FileMenu"), (QStringList{"Export Bank as SysEx File ", "-", "Close"}));
    EXPECT_EQ(shown("EditMenu"), (QStringList{"Copy Program", "Initialize"}));
    EXPECT_EQ(shown("MIDIMenu"), (QStringList{"Dump to User", "Dump to Factory"}));
    Menu_Phantom::followView(bar, true);
    EXPECT_EQ(shown("FileMenu").size(), 8);
    EXPECT_EQ(shown("EditMenu").size(), 7);
    // Covers nested items too, which shown() does not reach, so nothing may stay hidden after the
    // switch back.
    for (const MenuItem *item : bar.items())
        EXPECT_TRUE(item->Visible()) << qPrintable(item->Name());
}
