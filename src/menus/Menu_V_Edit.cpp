/*
 * Joins eleven row tables into the speech program view's bar: File and Options are written here,
 * the other nine come from MainMenuRows, so a change to those shared tables shows here as well.
 * The order in the join call is the order of the menus.
 */
#include "menus/Menu_V_Edit.h"

#include "menus/MainMenuRows.h"

namespace Menu_V_Edit {

namespace {

using C = MenuRow::Caption;
using K = MenuItem::Kind;
// Written out in the rows that must reach the kind field. K::Quit keeps FileQuit enabled even with
// no handler registered; Menus::choose then uses the application's quit path.
constexpr int kVNo = MenuRow::kNoIndex;

// parent      name                            caption                   shortcut       index count later    style      kind
constexpr MenuRow kVFile[] = {
    {"",         "FileMenu",                     "&File",                  ""},
    {"FileMenu", "ProgramLoadSingleProgram",     "Load Single Program",    "Cmd+O"},
    {"FileMenu", "ProgramSaveSingleProgram",     "Save Single Program",    "Cmd+S"},
    {"FileMenu", "UntitledSeparator",            "-",                      ""},
    {"FileMenu", "FileRIR5BankManagerLibrarian", "Bank Manager/Librarian", "Cmd+B"},
    {"FileMenu", "FilePhantomBanks",             "Phantom Program Banks",  "Cmd+Shift+B"},
    {"FileMenu", "UntitledSeparator12",          "-",                      ""},
    {"FileMenu", "FilePreferences",              "Preferences",            "Cmd+'",       kVNo, 1,    nullptr, C::Fixed, K::Apple},
    {"FileMenu", "UntitledSeparator4",           "-",                      ""},
    {"FileMenu", "FileQuit",                     "Quit",                   "Cmd+Q",       kVNo, 1,    nullptr, C::Fixed, K::Quit},
};

// Menus::choose hands the Index 1 to the handler; the bank manager's item of the same name has
// none and hands over 0.
constexpr MenuRow kVOptions[] = {
    {"",           "OptionMenu",          "Options",              ""},
    {"OptionMenu", "OptionsSpeechEnable", "Speech Enable ON/OFF", "Cmd+/", 1},
};

} // namespace

MenuBar &Menu_V_Edit()
{
    using namespace MainMenuRows;
    static MenuBar bar(QStringLiteral("Menu_V_Edit"),
                       join({kVFile, kEdit, kMidiTop, kParameters, kVoice, kSequencer, kSnapShots, kSoundGeneratorsTop,
                             kTemplates, kVOptions, kHelp}));
    return bar;
}

} // namespace Menu_V_Edit
