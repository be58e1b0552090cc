/*
 * Puts a large bar together from blocks of rows, some declared here and the others taken from
 * MainMenuRows. The accessor joins the blocks in the order the menus are shown and gives the
 * result to the MenuBar constructor, which appends row after row. A block need not be complete in
 * itself: two of those declared here hang their rows under a menu that an earlier block has to
 * append. The joining is done on the first call only; later calls return the same bar, with the
 * captions, visibility and check marks set on it since.
 */
#include "menus/MenuEdit.h"

#include "menus/MainMenuRows.h"

namespace MenuEdit {

namespace {

using C = MenuRow::Caption;
using K = MenuItem::Kind;
// The columns of a row are filled by position, so a row that sets its kind must also fill index,
// count, later text and style. This value fills the index column there and leaves the item without
// an Index.
constexpr int kNo = MenuRow::kNoIndex;

// The bank arrays: one member per user bank, Index = the bank's number, captions fixed.
constexpr const char *kBank = "Program Bank U-";

// parent                     name                                caption                               shortcut  index count later    style      kind
constexpr MenuRow kFile[] = {
    {"",                        "FileMenu",                         "&File",                              ""},
    {"FileMenu",                "FileLoadAllRIR5Data",              "Load All RIR-5 Data",                ""},
    {"FileMenu",                "FileSaveAllRIR5Data",              "Save All RIR-5 Data",                ""},
    {"FileMenu",                "UntitledSeparator5",               "-",                                  ""},
    {"FileMenu",                "FileLoadSysexFile",                "Load SysEx File",                    ""},
    {"FileMenu",                "FileSaveAllDataasSysexfile",       "Save All Data as SysEx File",        ""},
    {"FileMenu",                "FileSaveAppendedBanksasSysExFile", "Save Appended Banks as SysEx File",  ""},
    {"FileMenu",                "UntitledSeparator8",               "-",                                  ""},
    {"FileMenu",                "ProgramLoadSingleProgram",         "Load Single Program",                "Cmd+O"},
    {"FileMenu",                "ProgramSaveSingleProgram",         "Save Single Program",                "Cmd+S"},
    {"FileMenu",                "UntitledSeparator",                "-",                                  ""},
    {"FileMenu",                "FileLoadProgramBankTo",            "Load Program Bank To",               ""},
    {"FileMenu/FileLoadProgramBankTo", "LoadProgramBankTo",         kBank,                                "",       0,    16,   nullptr, C::BankDigit},
    {"FileMenu",                "FileSaveProgramBank",              "Save Program Bank",                  ""},
    {"FileMenu/FileSaveProgramBank", "SaveProgramBankFrom",         kBank,                                "",       0,    16,   nullptr, C::BankDigit},
    {"FileMenu",                "UntitledSeparator3",               "-",                                  ""},
    {"FileMenu",                "FileProgramBanks",                 "Program Banks",                      "Cmd+B"},
    {"FileMenu",                "FileRIR5BankManagerLibrarian",     "RIR-5 Bank Manager/Librarian",       "Cmd+L"},
    {"FileMenu",                "FilePhantomBanks",                 "Phantom Program Banks",              "Cmd+Shift+B"},
    {"FileMenu",                "FileProgramBankNames",             "Program Bank Names",                 ""},
    {"FileMenu",                "UntitledSeparator12",              "-",                                  ""},
    {"FileMenu",                "FilePreferences",                  "Preferences",                        "Cmd+'",  kNo,  1,    nullptr, C::Fixed, K::Apple},
    {"FileMenu",                "UntitledSeparator4",               "-",                                  ""},
    {"FileMenu",                "FileQuit",                         "Quit",                               "Cmd+Q",  kNo,  1,    nullptr, C::Fixed, K::Quit},
};

// These rows continue a menu they do not append: "MIDImnu" must already stand on the bar when the
// first of them is added. Each bank array comes after its submenu head for the same reason. The
// two arrays show the same captions, for example "Program Bank U-A" for Index 9, so a lookup has
// to tell them apart by name, and their members by Index.
constexpr MenuRow kMidiBanks[] = {
    {"MIDImnu",                  "UntitledMenu13",                  "-",                     ""},
    {"MIDImnu",                  "MIDIReceiveBank",                 "Receive Bank",          ""},
    {"MIDImnu/MIDIReceiveBank",  "ReceiveBankProgramUserBanks",     "User Program Banks",    ""},
    {"MIDImnu/MIDIReceiveBank",  "ReceiveBankProgramFactoryBanks",  "Factory Program Banks", ""},
    {"MIDImnu/MIDIReceiveBank",  "ReceiveBankAllRIR5Banks",         "All RIR-5 Banks",       ""},
    {"MIDImnu/MIDIReceiveBank",  "UntitledSeparator16",             "-",                     ""},
    {"MIDImnu/MIDIReceiveBank",  "ReceiveBankProgramBank",          kBank,                   "", 0, 16, nullptr, C::BankDigit},
    {"MIDImnu",                  "MIDITransmitBank",                "Transmit Bank",         ""},
    {"MIDImnu/MIDITransmitBank", "TransmitBankUserProgramBanks",    "User Program Banks",    ""},
    {"MIDImnu/MIDITransmitBank", "TransmitBankFactoryProgramBanks", "Factory Program Banks", ""},
    {"MIDImnu/MIDITransmitBank", "TransmitBankAllRIR5Banks",        "All RIR-5 Banks",       ""},
    {"MIDImnu/MIDITransmitBank", "UntitledSeparator1",              "-",                     ""},
    {"MIDImnu/MIDITransmitBank", "TransmitBankProgramBank",         kBank,                   "", 0, 16, nullptr, C::BankDigit},
};

// As with the MIDI rows, the parent "SoundGeneratorsMenu" comes from an earlier block, and these
// three items follow whatever that block has put into the menu.
constexpr MenuRow kSoundGeneratorsMore[] = {
    {"SoundGeneratorsMenu", "OptionsMorpher",            "Morpher",     "Cmd+Shift+M"},
    {"SoundGeneratorsMenu", "UntitledSeparator11",       "-",           ""},
    {"SoundGeneratorsMenu", "SoundGeneratorsPatchMaker", "Patch Maker", "Cmd+Shift+Control+P"},
};

// This block stands on its own: the first row has an empty parent path and puts the menu on the
// bar, and the rows after it find it there by name. The five fixed sizes are separate items with
// names of their own, not an item array, so none of them carries an Index.
constexpr MenuRow kView[] = {
    {"",         "ViewMenu",           "View",     ""},
    {"ViewMenu", "View50",             "50%",      ""},
    {"ViewMenu", "View75",             "75%",      ""},
    {"ViewMenu", "View100",            "100%",     ""},
    {"ViewMenu", "View125",            "125%",     ""},
    {"ViewMenu", "View150",            "150%",     ""},
    {"ViewMenu", "UntitledSeparator0", "-",        ""},
    {"ViewMenu", "ViewZoomIn",         "Zoom In",  "Cmd+="},
    {"ViewMenu", "ViewZoomOut",        "Zoom Out", "Cmd+-"},
};

// Only a caption that is exactly "-" makes a separator, so the hyphens in "V-Piano" and "X-Y Pad"
// do no harm. The slash in "ON/OFF" is harmless too, because only the parent column is split at
// "/". The Esc key named in the full screen caption is plain text; that row's shortcut is empty.
constexpr MenuRow kOptions[] = {
    {"",           "OptionMenu",          "Options",                       ""},
    {"OptionMenu", "OptionsSpeechEnable", "Speech Enable ON/OFF",          "Cmd+/"},
    {"OptionMenu", "DisplayFullScreen",   "Full Screen (Esc Key to exit)", ""},
    {"OptionMenu", "UntitledSeparator2",  "-",                             ""},
    {"OptionMenu", "OptionsVPiano",       "V-Piano",                       "Cmd+P"},
    {"OptionMenu", "OptionsXYPad",        "X-Y Pad",                       "Cmd+Shift+P"},
};

} // namespace

MenuBar &MenuEdit()
{
    using namespace MainMenuRows;
    // The order of the blocks is both the order of the menus and a condition of the build:
    // kMidiTop has to precede kMidiBanks, and kSoundGeneratorsTop has to precede
    // kSoundGeneratorsMore. The joined rows are needed only during this statement, since the
    // constructor copies their strings into the items and keeps no reference to the table.
    static MenuBar bar(QStringLiteral("MenuEdit"),
                       join({kFile, kEdit, kMidiTop, kMidiBanks, kParameters, kVoice, kSequencer, kSnapShots,
                             kSoundGeneratorsTop, kSoundGeneratorsMore, kView, kTemplates, kOptions, kHelp}));
    return bar;
}

} // namespace MenuEdit
