/*
 * Declares a bar with File, Edit and Sequencer menus as one table and builds it on the first call
 * of the accessor. Two rows stand for sixteen items each: they fill the USER and FACTORY submenus,
 * whose heads are appended just before them. The path of such a row has two steps, the menu and
 * the submenu head, and both must match names already in the tree. "Exit" has no kind of its own,
 * so it is a plain command and not a QuitMenuItem.
 */
#include "menus/MenuSeqTemplBar.h"

namespace MenuSeqTemplBar {

namespace {

using C = MenuRow::Caption;
// Equal to the default of the index column, so the "Send" row carries no Index, just as if the
// column were left out. "Clock Divide" does give a number and is a single item with Index 1.
constexpr int kTemplNo = MenuRow::kNoIndex;

// parent                             name                          caption                    shortcut        index count later    style
constexpr MenuRow kSeqTemplRows[] = {
    {"",                                "FileMenu",                   "File",                    ""},
    {"FileMenu",                        "FileLoadSequencerTemplate",  "Load Sequencer Template", ""},
    {"FileMenu",                        "FileSaveSequencerTemplates", "Save Sequencer Templates",""},
    {"FileMenu",                        "UntitledSeparator0",         "-",                       ""},
    {"FileMenu",                        "FileLoadfromUSERBank",       "Load from USER Bank",     ""},
    {"FileMenu/FileLoadfromUSERBank",   "LoadfromUSER",               "USER ",                   "",             0,    16,   nullptr, C::BankDigit},
    {"FileMenu",                        "FileLoadfromFACTORYBank",    "Load from FACTORY Bank",  ""},
    {"FileMenu/FileLoadfromFACTORYBank","LoadfromFACTORY",            "FACTORY ",                "",             0,    16,   nullptr, C::BankDigit},
    {"FileMenu",                        "UntitledSeparator1",         "-",                       ""},
    {"FileMenu",                        "FileImportDURO5Sequences",   "Import DURO 5 Sequences", ""},
    {"FileMenu",                        "UntitledSeparator",          "-",                       ""},
    {"FileMenu",                        "FileExit",                   "Exit",                    "Esc"},
    {"",                                "EditMenu",                   "Edit",                    ""},
    {"EditMenu",                        "EditAddCurrent",             "Add Current",             ""},
    {"EditMenu",                        "EditCopySequence",           "Copy Sequence",           ""},
    {"EditMenu",                        "EditPasteSequence",          "Paste Sequence",          ""},
    {"EditMenu",                        "EditDeleteSequence",         "Delete Sequence",         ""},
    {"EditMenu",                        "UntitledSeparator2",         "-",                       ""},
    {"EditMenu",                        "EditClearAll",               "Clear All",               ""},
    {"",                                "SequencerMenu",              "Sequencer",               ""},
    {"SequencerMenu",                   "SequencerShowSequencer",     "Show Sequencer",          "F9"},
    {"SequencerMenu",                   "UntitledSeparator3",         "-",                       ""},
    {"SequencerMenu",                   "SequencerSequencerPlay",     "Sequencer Play",          "F3"},
    {"SequencerMenu",                   "SequencerSequencerRecord",   "Sequencer Record",        "Cmd+Shift+F3"},
    {"SequencerMenu",                   "UntitledSeparator4",         "-",                       ""},
    {"SequencerMenu",                   "SequencerClockDivide",       "Clock Divide",            "Cmd+F5",       1},
    {"SequencerMenu",                   "UntitledSeparator5",         "-",                       ""},
    {"SequencerMenu",                   "SequencerSend",              "Send",                    "Cmd+T",        kTemplNo},
};

} // namespace

MenuBar &MenuSeqTemplBar()
{
    // In the two bank arrays the bank's character is added straight to the caption, so the blank
    // at the end of "USER " and "FACTORY " is needed: Index 0 gives "USER 1" and Index 9 gives
    // "USER A". Without the blank they would read "USER1" and "USERA".
    static MenuBar bar(QStringLiteral("MenuSeqTemplBar"), kSeqTemplRows);
    // The bar stays in place between calls, so references and item pointers taken from it remain
    // usable while the program runs.
    return bar;
}

} // namespace MenuSeqTemplBar
