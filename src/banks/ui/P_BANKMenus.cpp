// The bank manager's menu commands: each item of its bar is answered by the window's handler of
// the same name while the window is the active one. The commands are thin: they hand the current
// bank, a list's selection or a fixed code to the routine that does the work. What each returns
// tells the menu system whether the command was handled.
#include "banks/ui/P_BANK.h"

#include "banks/ui/P_BANKHooks.h"
#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "editor/P3_FunctionsModule.h"
#include "library/LibraryImport.h"
#include "library/LibraryOps.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/BankLibraryOps.h"
#include "library/ui/ListBox_ProgLib_Class.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "menus/ui/Menus.h"
#include "sysex/Files_Module.h"
#include "core/ZZZZZ.h"

namespace P_BANK {

namespace {

// Two number spaces meet here: 9, 11 and 15 are actions for the programListMenu hook and must
// match the numbers its default tests, while 501, 503 and 508 are codes for the accessPRO hook.
constexpr int kMenuRenameProgram = 9;
constexpr int kMenuEditProgram = 11;
constexpr int kMenuLoadProgramFile = 15;
constexpr int kMenuBankManager = 501;
constexpr int kGenerator = 503;
constexpr int kMenuPhantomBanks = 508;

Library_Class &menuLibrary()
{
    return NewLibrary_Module::PLIB();
}

// Read afresh at each call, as is program() below, so a command acts on the bank and slot that are
// current when the item is chosen, not when the handlers were registered.
int menuBank()
{
    return int(Program_Module::Cur_SBn);
}

int program()
{
    return int(Program_Module::Cur_SPr);
}

} // namespace

// Ties item names to member functions of this window. The table takes only handlers without
// parameters that return bool; a new item of that shape needs just one more row.
void Window::AddMenuHandlers()
{
    using Method = bool (Window::*)();
    // Registered in one place: a choice runs the active window's handler once.
    const std::pair<const char *, Method> handlers[] = {
        {"Bank_LoadUserBank", &Window::_Bank_LoadUserBank_Action},
        {"Bank_SaveUserBank", &Window::_Bank_SaveUserBank_Action},
        {"Librarian_LoadFromUserBank", &Window::_Librarian_LoadFromUserBank_Action},
        {"Librarian_Paste", &Window::_Librarian_Paste_Action},
        {"Librarian_Save", &Window::_Librarian_Save_Action},
        {"Librarian_LoadFile", &Window::_Librarian_LoadFile_Action},
        {"Librarian_New", &Window::_Librarian_New_Action},
        {"MIDI_ReceiveUserBank", &Window::_MIDI_ReceiveUserBank_Action},
        {"Librarian_Copy", &Window::_Librarian_Copy_Action},
        {"Librarian_Delete", &Window::_Librarian_Delete_Action},
        {"Librarian_Cut", &Window::_Librarian_Cut_Action},
        {"MIDI_TransmitUserBank", &Window::_MIDI_TransmitUserBank_Action},
        {"Bank_Copy", &Window::_Bank_Copy_Action},
        {"Librarian_Rename", &Window::_Librarian_Rename_Action},
        {"Bank_Initialize", &Window::_Bank_Initialize_Action},
        {"Bank_Rename", &Window::_Bank_Rename_Action},
        {"Librarian_AddTopOffspring", &Window::_Librarian_AddTopOffspring_Action},
        {"Help_About", &Window::_Help_About_Action},
        {"Help_HelpOnLine", &Window::_Help_HelpOnLine_Action},
        {"Bank_NewBank", &Window::_Bank_NewBank_Action},
        {"Generator_Genetics", &Window::_Generator_Genetics_Action},
        {"Librarian_ClearCategory", &Window::_Librarian_ClearCategory_Action},
        {"Options_Piano", &Window::_Options_Piano_Action},
        {"File_LoadAll", &Window::_File_LoadAll_Action},
        {"File_SaveAll", &Window::_File_SaveAll_Action},
        {"File_ProgramBanks", &Window::_File_ProgramBanks_Action},
        {"File_PhantomProgramBanks", &Window::_File_PhantomProgramBanks_Action},
        {"File_Quit", &Window::_File_Quit_Action},
        {"MIDI_GlobalSettings", &Window::_MIDI_GlobalSettings_Action},
        {"MIDI_MidiSetup", &Window::_MIDI_MidiSetup_Action},
        {"Librarian_EditProgramFromLib", &Window::_Librarian_EditProgramFromLib_Action},
        {"Bank_EditProgramFromBank", &Window::_Bank_EditProgramFromBank_Action},
        {"Help_OSUpdate", &Window::_Help_OSUpdate_Action},
        {"Librarian_LoadSingleProgram", &Window::_Librarian_LoadSingleProgram_Action},
        {"File_LoadSysexFile", &Window::_File_LoadSysexFile_Action},
        {"File_SaveAllBanksasSysexFile", &Window::_File_SaveAllBanksasSysexFile_Action},
        {"Options_XYPad", &Window::_Options_XYPad_Action},
        {"Generator_Morpher", &Window::_Generator_Morpher_Action},
        {"Bank_Search", &Window::_Bank_Search_Action},
        {"File_LoadFactoryPresets", &Window::_File_LoadFactoryPresets_Action},
        {"Bank_Paste", &Window::_Bank_Paste_Action},
        {"ViewExpanded", &Window::_ViewExpanded_Action},
        {"ViewNamesandCategory", &Window::_ViewNamesandCategory_Action},
        {"ViewNameOnly", &Window::_ViewNameOnly_Action},
        {"SequencerArpOnOff", &Window::_SequencerArpOnOff_Action},
        {"SequencerSequencerRecord", &Window::_SequencerSequencerRecord_Action},
        {"HelpEditorHomePage", &Window::_HelpEditorHomePage_Action},
    };
    for (const auto &[name, method] : handlers)
        Menus::addHandler(this, QLatin1String(name), method);
    // Registered apart from the table because its handler takes an int and so does not fit the
    // Method type.
    Menus::addIndexHandler(this, QStringLiteral("SequencerSequencerPlay"), &Window::_SequencerSequencerPlay_Action);
}

// ---- File ----

bool Window::_File_LoadAll_Action()
{
    hooks().loadAllData();
    return true;
}

bool Window::_File_SaveAll_Action()
{
    hooks().saveAllData();
    return true;
}

bool Window::_File_LoadSysexFile_Action()
{
    hooks().fileLoad(Files_Module::KindSysex, QString(), Files_Module::TargetBanks, 0);
    return true;
}

bool Window::_File_SaveAllBanksasSysexFile_Action()
{
    // The fileSave hook has no parameter for a target: TargetBanks travels as its last argument,
    // and the default passes it on to F_SAVE unchanged.
    hooks().fileSave(Files_Module::KindSysex, QString(), Files_Module::TargetBanks);
    return true;
}

bool Window::_File_LoadFactoryPresets_Action()
{
    hooks().loadFactoryPresets();
    return true;
}

bool Window::_File_ProgramBanks_Action()
{
    // This view is chosen by a type constant through organizeEdit, while the phantom banks below
    // go through accessPRO with a menu code. The two numberings are separate and cannot be
    // swapped.
    hooks().organizeEdit(P3_FunctionsModule::kTypeBanks);
    return false;
}

bool Window::_File_PhantomProgramBanks_Action()
{
    hooks().accessPRO(kMenuPhantomBanks, 0, 0);
    return false;
}

// Only hides the window: the application keeps running.
bool Window::_File_Quit_Action()
{
    close();
    return false;
}

// ---- Bank ----

bool Window::_Bank_Copy_Action()
{
    m_prgGrid->EXE_CopyFromBank();
    return false;
}

bool Window::_Bank_Paste_Action()
{
    m_prgGrid->EXE_PasteToBank();
    return true;
}

bool Window::_Bank_Rename_Action()
{
    // When the list's check fails the command ends here and the rename hook is not called.
    if (!m_prgGrid->assert_())
        return true;
    // The program to rename is named by the current bank and slot, not by a row number taken from
    // the list.
    hooks().programListMenu(kMenuRenameProgram, menuBank(), program());
    return false;
}

// No question: a fresh blank program takes the slot and goes into the instrument's slot.
bool Window::_Bank_Initialize_Action()
{
    // The blank program is built in a local object and handed over complete, so this method never
    // changes the slot's stored program itself.
    QVL_PROGRAM fresh;
    fresh.INITIALIZE();
    // Stored only once written; a failure is told and the slot keeps its program.
    ZZZZZ::Write_Program(fresh, menuBank(), program(), true);
    return false;
}

bool Window::_Bank_EditProgramFromBank_Action()
{
    // With speech on, the editor opens through the dispatcher and gets no bank or slot. Otherwise
    // action 11 sends the current program, which the default hook skips if the slot's program is
    // not OK.
    if (Services::speechOn())
        hooks().organizeEdit(P3_FunctionsModule::kTypeEditor);
    else
        hooks().programListMenu(kMenuEditProgram, menuBank(), program());
    return false;
}

// The 16 programs of the bank become the blank program, in the bank memory only: the instrument
// keeps its bank until it is transmitted. Every view of the bank shows it again.
bool Window::_Bank_NewBank_Action()
{
    // The window is shown again only when NewBank reports success; on false the display stays as
    // it was.
    if (BankLibraryOps::NewBank(menuBank()))
        DISPLAY_BANK();
    return false;
}

// Adds the current bank to the shared routine's call and passes its answer back unchanged.
bool Window::Bank_Warning()
{
    return BankLibraryOps::Bank_Warning(menuBank());
}

// Uses the same hook as the bank's load button, as saving, receiving and transmitting do with
// theirs. Replacing one of these hooks therefore changes the button and the menu item together.
bool Window::_Bank_LoadUserBank_Action()
{
    hooks().loadBank(menuBank());
    return true;
}

bool Window::_Bank_SaveUserBank_Action()
{
    hooks().saveBank(menuBank());
    return false;
}

bool Window::_Bank_Search_Action()
{
    hooks().showSearch();
    return true;
}

// ---- Librarian ----

bool Window::_Librarian_Copy_Action()
{
    m_libGrid->fun_CopyProgramsFromLib();
    return false;
}

bool Window::_Librarian_Paste_Action()
{
    // The target category is read at the moment of pasting, so changing the category between copy
    // and paste changes where the programs are sent.
    m_libGrid->fun_Add_FromCopyToLib(menuLibrary().Current_Cat);
    return true;
}

bool Window::_Librarian_Cut_Action()
{
    // The copy has to come first: it works on the selected programs, which the next call deletes.
    m_libGrid->fun_CopyProgramsFromLib();
    m_libGrid->fun_DeleteSelected();
    return false;
}

bool Window::_Librarian_Delete_Action()
{
    m_libGrid->fun_DeleteSelected();
    return true;
}

bool Window::_Librarian_EditProgramFromLib_Action()
{
    // The selected row is checked before anything is sent, so a failed check leaves this window
    // open and the main window untouched.
    if (m_libGrid->notAsserted(m_libGrid->listIndex()))
        return true;
    // Sends the row first and then swaps the windows. Unlike PushEdL_Changed, this path does not
    // send the command for the editor's first section beforehand.
    m_libGrid->SEND(m_libGrid->listIndex());
    hide();
    hooks().showMainWindow();
    return true;
}

bool Window::_Librarian_Rename_Action()
{
    m_libGrid->RenameItem();
    return false;
}

bool Window::_Librarian_New_Action()
{
    m_libGrid->fun_New_Library();
    return false;
}

bool Window::_Librarian_ClearCategory_Action()
{
    m_libGrid->fun_DeleteCurrentCat();
    return false;
}

bool Window::_Librarian_LoadFile_Action()
{
    // Runs the import routine, the same one as the library's import button; the load button calls
    // Load_LibraryPrg_As instead.
    LibraryImport::Load_LibraryPrg_Import_As();
    return true;
}

bool Window::_Librarian_Save_Action()
{
    menuLibrary().file_Save_Library_As(QString());
    return true;
}

bool Window::_Librarian_LoadSingleProgram_Action()
{
    // The two zeros are placeholders: the default for action 15 looks at neither bank nor slot.
    hooks().programListMenu(kMenuLoadProgramFile, 0, 0);
    return true;
}

bool Window::_Librarian_LoadFromUserBank_Action()
{
    m_libGrid->fun_Add_BankToLib();
    return true;
}

bool Window::_Librarian_AddTopOffspring_Action()
{
    CopyFromTopToLib();
    return false;
}

void Window::CopyFromTopToLib()
{
    // A false result means there is nothing new to show, so the lists are not redrawn and the
    // dispatcher is not called.
    if (!BankLibraryOps::CopyFromTopToLib())
        return;
    // The categories are refreshed before code 501 goes to the dispatcher, so the window already
    // holds the new contents by then.
    DISPLAY_CATS();
    hooks().accessPRO(kMenuBankManager, 0, 0);
}

// ---- MIDI, sequencer, generators ----

bool Window::_MIDI_MidiSetup_Action()
{
    hooks().midiSetup();
    return false;
}

bool Window::_MIDI_GlobalSettings_Action()
{
    hooks().organizeEdit(P3_FunctionsModule::kTypeGlobals);
    return true;
}

bool Window::_MIDI_ReceiveUserBank_Action()
{
    hooks().receiveBank(menuBank());
    return false;
}

bool Window::_MIDI_TransmitUserBank_Action()
{
    hooks().transmitBank(menuBank());
    return false;
}

// The index is left unnamed because it is not used; the parameter is there for addIndexHandler.
// The default hook toggles, so the same item both starts and stops playing.
bool Window::_SequencerSequencerPlay_Action(int)
{
    hooks().seqPlay();
    return true;
}

bool Window::_SequencerSequencerRecord_Action()
{
    hooks().seqRecord();
    return true;
}

// Holds no on or off state here: the default hook toggles, so choosing the item twice returns to
// the first state.
bool Window::_SequencerArpOnOff_Action()
{
    hooks().arpOnOff();
    return true;
}

bool Window::_Generator_Genetics_Action()
{
    // The two generators take different routes: this one is a code for accessPRO, the morpher
    // below is a type for organizeEdit.
    hooks().accessPRO(kGenerator, 0, 0);
    return true;
}

bool Window::_Generator_Morpher_Action()
{
    hooks().organizeEdit(P3_FunctionsModule::kTypeMorpher);
    return true;
}

// ---- View, Options, Help ----

bool Window::_ViewExpanded_Action()
{
    // The three view commands differ only in the mode number, which the default hook turns into a
    // row height: 0 gives 48, 1 gives 20 and 2 gives 32. The numbers must stay in step with that
    // table.
    hooks().viewMode(0);
    return true;
}

bool Window::_ViewNameOnly_Action()
{
    hooks().viewMode(1);
    return true;
}

bool Window::_ViewNamesandCategory_Action()
{
    hooks().viewMode(2);
    return true;
}

bool Window::_Options_Piano_Action()
{
    // The text is an argument for the dispatcher and not a caption, so translating it would change
    // what is asked for. The same goes for the pad below.
    hooks().editorsListMenu(QStringLiteral("Piano"));
    return false;
}

bool Window::_Options_XYPad_Action()
{
    hooks().editorsListMenu(QStringLiteral("Pad"));
    return true;
}

bool Window::_Help_About_Action()
{
    hooks().showAbout();
    return true;
}

bool Window::_Help_HelpOnLine_Action()
{
    // The address is put together at each call from the shared texts, so the guide and the home
    // page stay on the same base address.
    hooks().openUrl(userGuideUrl());
    return false;
}

bool Window::_HelpEditorHomePage_Action()
{
    hooks().openUrl(homePageUrl());
    return true;
}

bool Window::_Help_OSUpdate_Action()
{
    hooks().osUpdater();
    return false;
}

} // namespace P_BANK
