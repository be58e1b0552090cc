/*
 * Holds the 72-row table behind the bank manager's menu bar and gives it out in two forms: one
 * shared MenuBar built from it, and the raw rows. Each row names its parent, a title row comes
 * before the rows that hang under it, and a row with an empty parent opens a new top-level menu.
 * Menu_V_Bank filters the raw rows by name into a second bar, and Menus finds handlers by item
 * name. A row's name is therefore a contract with other code, while its caption is what the user
 * reads.
 */
#include "menus/Menu_Bank.h"

namespace Menu_Bank {

namespace {

using K = MenuItem::Kind;
using C = MenuRow::Caption;
// Rows are filled by position, so a row that wants to set its last field must spell out the ones
// before it. Only Help_About does so here: it states no Index, a count of 1, no later caption and
// C::Fixed just to reach K::Apple, which MenuBarWidgets turns into Qt's about role.
// SequencerSequencerPlay stops at its Index 1; Menus::choose passes that 1 to the handler, while
// an item without an Index passes 0.
constexpr int kNone = MenuRow::kNoIndex;

// parent                 name                            caption                                shortcut               index  count later    style     kind
constexpr MenuRow kBankRows[] = {
    {"",                    "FileMenu",                     "&File",                               ""},
    {"FileMenu",            "File_LoadAll",                 "Load All Data",                       "Cmd+O"},
    {"FileMenu",            "File_SaveAll",                 "Save All Data",                       "Cmd+S"},
    {"FileMenu",            "UntitledSeparator",            "-",                                   ""},
    {"FileMenu",            "File_LoadSysexFile",           "Load Sysex File",                     ""},
    {"FileMenu",            "File_SaveAllBanksasSysexFile", "Save All Banks as Sysex File",        ""},
    {"FileMenu",            "UntitledSeparator3",           "-",                                   ""},
    {"FileMenu",            "File_LoadFactoryPresets",      "Load Factory Presets (1st Release)",  ""},
    {"FileMenu",            "UntitledSeparator0",           "-",                                   ""},
    {"FileMenu",            "File_ProgramBanks",            "Program Banks",                       "Cmd+B"},
    {"FileMenu",            "File_PhantomProgramBanks",     "Phantom Program Banks",               "Cmd+Shift+B"},
    {"FileMenu",            "UntitledSeparator1",           "-",                                   ""},
    {"FileMenu",            "File_Quit",                    "Quit",                                ""},
    {"",                    "BankMenu",                     "&Bank",                               ""},
    {"BankMenu",            "Bank_Copy",                    "Copy",                                "Cmd+C"},
    {"BankMenu",            "Bank_Paste",                   "Paste",                               "Cmd+V"},
    {"BankMenu",            "Bank_Rename",                  "Rename",                              "Cmd+N"},
    {"BankMenu",            "Bank_Initialize",              "Initialize",                          "Cmd+I"},
    {"BankMenu",            "Bank_EditProgramFromBank",     "Edit Program From Bank",              "Cmd+E"},
    {"BankMenu",            "UntitledMenu6",                "-",                                   ""},
    {"BankMenu",            "Bank_NewBank",                 "New Bank",                            ""},
    {"BankMenu",            "UntitledMenu5",                "-",                                   ""},
    {"BankMenu",            "Bank_LoadUserBank",            "Load User Bank Data",                 "Cmd+Shift+O"},
    {"BankMenu",            "Bank_SaveUserBank",            "Save User Bank Data As",              "Cmd+Shift+S"},
    {"BankMenu",            "UntitledSeparator4",           "-",                                   ""},
    {"BankMenu",            "Bank_Search",                  "Search",                              "Cmd+F"},
    {"",                    "LibrarianMenu",                "&Librarian",                          ""},
    {"LibrarianMenu",       "Librarian_Copy",               "Copy",                                "Cmd+Shift+Option+C"},
    {"LibrarianMenu",       "Librarian_Paste",              "Paste",                               "Cmd+Shift+Option+V"},
    {"LibrarianMenu",       "Librarian_Cut",                "Cut",                                 "Cmd+Shift+Option+X"},
    {"LibrarianMenu",       "Librarian_Delete",             "Delete",                              "Cmd+Shift+Option+D"},
    {"LibrarianMenu",       "Librarian_EditProgramFromLib", "Edit Program From Lib",               "Cmd+Shift+Option+E"},
    {"LibrarianMenu",       "Librarian_Rename",             "Rename Program",                      "Cmd+Shift+Option+N"},
    {"LibrarianMenu",       "UntitledMenu3",                "-",                                   ""},
    {"LibrarianMenu",       "Librarian_New",                "New Library",                         ""},
    {"LibrarianMenu",       "UntitledMenu2",                "-",                                   ""},
    {"LibrarianMenu",       "Librarian_ClearCategory",      "Clear Category",                      ""},
    {"LibrarianMenu",       "UntitledMenu1",                "-",                                   ""},
    {"LibrarianMenu",       "Librarian_LoadFile",           "Load File",                           ""},
    {"LibrarianMenu",       "Librarian_Save",               "Save Library As",                     ""},
    {"LibrarianMenu",       "Librarian_LoadSingleProgram",  "Load Single Program",                 ""},
    {"LibrarianMenu",       "UntitledMenu0",                "-",                                   ""},
    {"LibrarianMenu",       "Librarian_LoadFromUserBank",   "Load From User Bank Data",            ""},
    {"LibrarianMenu",       "Librarian_AddTopOffspring",    "Add From Top Offspring",              ""},
    {"",                    "MIDIMenu",                     "&MIDI",                               ""},
    {"MIDIMenu",            "MIDI_MidiSetup",               "MIDI Setup",                          "Cmd+M"},
    {"MIDIMenu",            "MIDI_GlobalSettings",          "Global Settings",                     "Cmd+G"},
    {"MIDIMenu",            "UntitledSeparator2",           "-",                                   ""},
    {"MIDIMenu",            "MIDI_ReceiveUserBank",         "Receive User Bank",                   "Cmd+R"},
    {"MIDIMenu",            "MIDI_TransmitUserBank",        "Transmit User Bank",                  "Cmd+T"},
    {"",                    "SequencerMenu",                "&Sequencer",                          ""},
    {"SequencerMenu",       "SequencerSequencerPlay",       "Sequencer Play",                      "F3",                  1},
    {"SequencerMenu",       "SequencerSequencerRecord",     "Sequencer Record",                    "Cmd+Shift+F3"},
    {"SequencerMenu",       "UntitledSeparator5",           "-",                                   ""},
    {"SequencerMenu",       "SequencerArpOnOff",            "Arp On/Off",                          "F4"},
    {"",                    "SoundGeneratorsMenu",          "Sound &Generators",                   ""},
    {"SoundGeneratorsMenu", "Generator_Genetics",           "Program Genetics",                    "Cmd+Shift+G"},
    {"SoundGeneratorsMenu", "Generator_Morpher",            "Morpher",                             "Cmd+Shift+M"},
    {"",                    "ViewMenu",                     "&View",                               ""},
    {"ViewMenu",            "ViewExpanded",                 "Expanded",                            ""},
    {"ViewMenu",            "ViewNameOnly",                 "Name Only",                           ""},
    {"ViewMenu",            "ViewNamesandCategory",         "Names and Category",                  ""},
    {"",                    "Options",                      "&Options",                            ""},
    {"Options",             "OptionsSpeechEnable",          "Speech Enable ON/OFF",                "Cmd+/"},
    {"Options",             "Options_Piano",                "V-Piano",                             "Cmd+P"},
    {"Options",             "Options_XYPad",                "X-Y Pad",                             "Cmd+Shift+P"},
    {"",                    "HelpMenu",                     "&Help",                               ""},
    {"HelpMenu",            "Help_About",                   "About",                               "",                    kNone, 1,    nullptr, C::Fixed, K::Apple},
    {"HelpMenu",            "Help_HelpOnLine",              "User Guide",                          ""},
    {"HelpMenu",            "HelpEditorHomePage",           "Editor Home Page",                    ""},
    {"HelpMenu",            "UntitledSeparator6",           "-",                                   ""},
    {"HelpMenu",            "Help_OSUpdate",                "OS Updater",                          ""},
};

// This counts rows, which equals the number of items only while no row here has a count above 1; a
// bank row in Menu_Phantom with count 16 stands for 16 items. Adding or dropping a row stops the
// build until the number is changed, and Menu_V_Bank changes along with it: its eight left-out
// names take 11 rows away, seven of them one each and ViewMenu its title plus three entries, so 72
// rows become 61.
static_assert(std::size(kBankRows) == 72, "the bank manager's bar has 72 items");

} // namespace

// The span looks straight into a constexpr table with static storage, so it stays valid for the
// whole run and can be read before the bar exists. Menu_V_Bank::speechRows copies each row before
// it changes a caption, so the table stays as written. That function compares names with strcmp:
// if Generator_Morpher were renamed here alone, it would no longer match the left-out list and
// would turn up in the speech bar, with no build error, since the row count is the same.
std::span<const MenuRow> rows()
{
    return kBankRows;
}

// Callers share one object, so a caption or visibility changed for one window shows in every
// window that has this bar. The speech bank bar is built from rows() and not from this object, so
// such a change does not reach it. Menus keeps its widgets by the bar's address, so hold the
// result by reference.
MenuBar &Menu_Bank()
{
    // Built on the first call and kept until the process ends; C++ runs this initialization once
    // even if two threads arrive together.
    static MenuBar bar(QStringLiteral("Menu_Bank"), kBankRows);
    return bar;
}

} // namespace Menu_Bank
