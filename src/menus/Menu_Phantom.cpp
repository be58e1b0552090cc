/*
 * Builds the phantom-bank window's bar from a row table and offers two functions that fit it to
 * the window. labelBanks replaces the table's placeholder captions on the 96 bank entries, three
 * arrays of 32, and followView shows or hides the entries tied to the phantom view. Both find
 * items by name in the bar they are given and skip a failed lookup, so a renamed row drops out
 * silently. Building the bar runs neither of them; the window has to call them.
 */
#include "menus/Menu_Phantom.h"

#include "core/Declaration_Module.h"

namespace Menu_Phantom {

namespace {

// Sixteen user banks, Index 0 to 15, followed by sixteen factory banks, 16 to 31. Each bank array
// is made of two rows of count 16 under different submenus, and this number must match their sum,
// or labelBanks would leave the members beyond it with placeholder captions.
constexpr int kBanks = 32;
// A parent below the top level is given as the path of names from its top menu, joined by slashes.
// Each step must equal the name of a row further up the table; this path leads to the
// LoadFromProgramBank row, whose children are banks 0 to 15.
constexpr const char *kLoadUser = "FileMenu/FileLoadBankFrom/LoadFromProgramBank";
constexpr const char *kLoadFactory = "FileMenu/FileLoadBankFrom/LoadBanksFromFactoryBank";
constexpr const char *kExportUser = "FileMenu/FileExportBankasSysExFile/ExportBankasSysExFileUserBank";
constexpr const char *kExportFactory = "FileMenu/FileExportBankasSysExFile/ExportBankasSysExFileFactoryBank";

// parent                              name                                caption                          shortcut  index count later
constexpr MenuRow kPhantomRows[] = {
    {"",                                 "FileMenu",                         "&File",                         ""},
    {"FileMenu",                         "EditNewCollection",                "New Collection",                ""},
    {"FileMenu",                         "FileLoadBankCollectionFile",       "Load Bank Collection File",     "Cmd+L"},
    {"FileMenu",                         "FileSaveBankCollectionFile",       "Save Bank Collection File As",  "Cmd+S"},
    {"FileMenu",                         "sepMenu0",                         "-",                             ""},
    {"FileMenu",                         "FileLoadBankFrom",                 "Load Banks From",               ""},
    {"FileMenu/FileLoadBankFrom",        "LoadBankFromFromFile",             "From File...",                  ""},
    {"FileMenu/FileLoadBankFrom",        "UntitledSeparator0",               "-",                             ""},
    {"FileMenu/FileLoadBankFrom",        "LoadFromProgramBank",              "User Bank",                     "",       1},
    {kLoadUser,                          "UserBankBank",                     "Bank 0",                        "",       0,    16,   "Untitled"},
    {"FileMenu/FileLoadBankFrom",        "LoadBanksFromFactoryBank",         "Factory Bank",                  ""},
    {kLoadFactory,                       "UserBankBank",                     "Untitled",                      "",       16,   16},
    {"FileMenu/FileLoadBankFrom",        "UntitledMenu1",                    "-",                             ""},
    {"FileMenu/FileLoadBankFrom",        "LoadFromGeneticsTopOffSpring",     "Genetics Top OffSpring",        "Cmd+G"},
    {"FileMenu/FileLoadBankFrom",        "UntitledMenu7",                    "",                              ""},
    {"FileMenu",                         "FileExportBankasSysExFile",        "Export Bank as SysEx File ",    ""},
    {"FileMenu/FileExportBankasSysExFile","ExportBankasSysExFileUserBank",   "User Bank",                     ""},
    {kExportUser,                        "ExportBankSyx",                    "Bank",                          "",       0,    16,   "Untitled"},
    {"FileMenu/FileExportBankasSysExFile","ExportBankasSysExFileFactoryBank","Factory Bank",                  ""},
    {kExportFactory,                     "ExportBankSyx",                    "Untitled",                      "",       16,   16},
    {"FileMenu",                         "UntitledSeparator",                "-",                             ""},
    {"FileMenu",                         "FileClose",                        "Close",                         "Cmd+W"},
    {"",                                 "EditMenu",                         "&Edit",                         ""},
    {"EditMenu",                         "EditCopyX",                        "Copy Program",                  "Cmd+C"},
    {"EditMenu",                         "EditPaste",                        "Paste Program",                 "Cmd+V"},
    {"EditMenu",                         "EditAddCurrentProgram",            "Add Current Program",           "Cmd+A"},
    {"EditMenu",                         "EditInitialize",                   "Initialize",                    "Cmd+I"},
    {"EditMenu",                         "sepMenu1",                         "-",                             ""},
    {"EditMenu",                         "EditClearBank",                    "Remove Bank",                   ""},
    {"EditMenu",                         "EditAddIntializedbank",            "Add Intialized bank",           ""},
    {"",                                 "MIDIMenu",                         "MIDI",                          ""},
    {"MIDIMenu",                         "MIDIDumptoUser",                   "Dump to User",                  ""},
    {"MIDIMenu/MIDIDumptoUser",          "DumptoUserBank",                   "Bank",                          "",       0,    16,   "Untitled"},
    {"MIDIMenu",                         "MIDIDumptoFactory",                "Dump to Factory",               ""},
    {"MIDIMenu/MIDIDumptoFactory",       "DumptoUserBank",                   "Untitled",                      "",       16,   16},
};

// The items that follow the view (five in File, five in Edit).
constexpr const char *kPhantomViewOnly[] = {
    "EditNewCollection", "FileLoadBankCollectionFile", "FileSaveBankCollectionFile", "sepMenu0", "FileLoadBankFrom",
    "EditPaste", "EditClearBank", "sepMenu1", "EditAddCurrentProgram", "EditAddIntializedbank",
};

} // namespace

MenuBar &Menu_Phantom()
{
    static MenuBar bar(QStringLiteral("Menu_Phantom"), kPhantomRows);
    return bar;
}

// Each member is looked up by array name and Index, so it does not matter that an array is spread
// over two submenus: bank 15 is found under "User Bank" and bank 16 under "Factory Bank". For bank
// 16 the short label is F-1, and "Bank F-1" goes to three items, one in each array.
void labelBanks(MenuBar &bar)
{
    for (int bank = 0; bank < kBanks; ++bank) {
        const QString caption = QStringLiteral("Bank ") + Declaration_Module::FormatBankSmall(bank);
        for (const char *array : {"UserBankBank", "ExportBankSyx", "DumptoUserBank"}) {
            if (MenuItem *member = bar.find(QLatin1String(array), bank))
                member->setText(caption);
        }
    }
}

// Hiding is not disabling: in the factory view Ctrl+V still reaches a registered EditPaste
// handler, because the command's action stays on the window. Hiding FileLoadBankFrom takes the
// whole submenu away, so the bank entries under it need no place in the list. Calling this twice
// with the same view gives the same result.
void followView(MenuBar &bar, bool phantomView)
{
    for (const char *name : kPhantomViewOnly) {
        if (MenuItem *item = bar.find(QLatin1String(name)))
            item->setVisible(phantomView);
    }
}

} // namespace Menu_Phantom
