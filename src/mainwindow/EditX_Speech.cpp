// The main window's handlers of the speech bank view's bar: files, the current bank's transfers,
// the current slot, MIDI setup, generator and help, and the commands that work on the bank
// view's two lists (Bank Copy/Paste/Rename/New Bank, the Librarian menu). Each name has this one
// handler; the view itself registers only the names the window lacks (User Guide, the list looks).
#include "mainwindow/EditX.h"

#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "editor/P3_FunctionsModule.h"
#include "library/LibraryImport.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/ListBox_ProgLib_Class.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "library/Library_Class.h"
#include "mainwindow/MenuAnswers.h"
#include "mainwindow/ModPop.h"
#include "menus/ui/Menus.h"
#include "midi/MIDI_Module.h"
#include "prefs/ui/IntroCon.h"
#include "sysex/File_Manager.h"
#include "sysex/Files_Module.h"
#include "sysex/ZUV_FileL_Module.h"
#include "sysex/ui/M_REC.h"
#include "speech/ui/VBANK_class.h"
#include "transfer/Transmit_Support.h"

namespace EditX {

namespace {

constexpr int kSpeechRawSysex = 15;
constexpr int kSpeechToBankLoader = 98;
constexpr int kInitializeSlot = 7;
constexpr int kEditCurrent = 11;
constexpr int kSpeechLoadProgramFile = 15;
constexpr int kSpeechRenameSlot = 9;

int currentBank()
{
    return int(Program_Module::Cur_SBn);
}

} // namespace

void Window::addSpeechHandlers()
{
    auto add = [this](const char *name, bool result, std::function<void()> action) {
        Menus::addHandler(this, QLatin1String(name), answer(result, std::move(action)));
    };
    add("File_LoadAll", true, File_Manager::App_Load_ALL_UserData);
    add("File_SaveAll", true, File_Manager::App_Save_ALL_UserData);
    add("File_LoadSysexFile", true, [] { Files_Module::F_LOAD(kSpeechRawSysex, QString(), kSpeechToBankLoader, 0); });
    add("File_SaveAllBanksasSysexFile", true, [this] { _FileSaveAllDataasSysexfile_Action(); });
    add("File_Quit", false, [this] { close(); });
    if (ModPop::hooks().showPhantomBanks)
        add("File_PhantomProgramBanks", false, [] { ModPop::AccessPRO(ModPop::kPhantomBanks, 0, 0); });
    add("Bank_Initialize", false,
        [] { ModPop::ProgramListMenu(kInitializeSlot, currentBank(), int(Program_Module::Cur_SPr)); });
    add("Bank_EditProgramFromBank", false, [] {
        if (Services::speechOn && Services::speechOn())
            P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        else
            ModPop::ProgramListMenu(kEditCurrent, 0, 0);
    });
    add("Bank_LoadUserBank", true, [] { File_Manager::Load_Single_Bank_As(currentBank()); });
    add("Bank_SaveUserBank", false, [this] { _SaveProgramBankFrom_Action(currentBank()); });
    add("Librarian_Save", true, [] { NewLibrary_Module::PLIB().file_Save_Library_As(QString()); });
    add("Librarian_LoadSingleProgram", true, [] { ModPop::ProgramListMenu(kSpeechLoadProgramFile, 0, 0); });
    add("MIDI_MidiSetup", false, MIDI_Module::Show_MIDI_Setup);
    add("MIDI_GlobalSettings", true, [] { P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGlobals); });
    add("MIDI_ReceiveUserBank", false, [] { M_REC::ShowREC(currentBank()); });
    // No question, also for a factory bank.
    add("MIDI_TransmitUserBank", false, [] { Transmit_Support::Transmit_One_Bank(currentBank()); });
    add("Generator_Genetics", true, [] { ModPop::AccessPRO(ModPop::kGenerator, 0, 0); });
    add("Help_About", true, Splach_Support::ShowAbout);
    add("Help_OSUpdate", false, ZUV_FileL_Module::OSUPDATER);
    addSpeechBankListHandlers();
}

// The commands on the bank view's lists. Each reads the selection before any question: a modal
// dialog re-activates the window, whose activation resets the program list's selection.
void Window::addSpeechBankListHandlers()
{
    auto add = [this](const char *name, bool result, std::function<void()> action) {
        Menus::addHandler(this, QLatin1String(name), answer(result, std::move(action)));
    };
    add("Bank_Copy", false, [this] { V_BANK()->PrgGrid()->EXE_CopyFromBank(); });
    add("Bank_Paste", true, [this] { V_BANK()->PrgGrid()->EXE_PasteToBank(); });
    Menus::addHandler(this, QStringLiteral("Bank_Rename"), [this] {
        if (!V_BANK()->PrgGrid()->assert_())
            return true;
        ModPop::ProgramListMenu(kSpeechRenameSlot, currentBank(), int(Program_Module::Cur_SPr));
        return false;
    });
    // Resets only after "&NO" or a save that was really written; every view of the bank is
    // redrawn, not only the bank view's list.
    add("Bank_NewBank", false, [this] { V_BANK()->NewBank(); });
    if (ModPop::hooks().showSearch)
        add("Bank_Search", true, [] { ModPop::hooks().showSearch(); });
    add("Librarian_Copy", false, [this] { V_BANK()->LibGrid()->fun_CopyProgramsFromLib(); });
    add("Librarian_Paste", true,
        [this] { V_BANK()->LibGrid()->fun_Add_FromCopyToLib(NewLibrary_Module::PLIB().Current_Cat); });
    add("Librarian_Cut", false, [this] {
        V_BANK()->LibGrid()->fun_CopyProgramsFromLib();
        V_BANK()->LibGrid()->fun_DeleteSelected();
    });
    add("Librarian_Delete", true, [this] { V_BANK()->LibGrid()->fun_DeleteSelected(); });
    add("Librarian_Rename", false, [this] { V_BANK()->LibGrid()->RenameItem(); });
    add("Librarian_New", false, [this] { V_BANK()->LibGrid()->fun_New_Library(); });
    add("Librarian_ClearCategory", false, [this] { V_BANK()->LibGrid()->fun_DeleteCurrentCat(); });
    add("Librarian_LoadFile", true, [] { LibraryImport::Load_LibraryPrg_Import_As(); });
    add("Librarian_LoadFromUserBank", true, [this] { V_BANK()->LibGrid()->fun_Add_BankToLib(); });
    add("Librarian_AddTopOffspring", false, [this] { V_BANK()->CopyFromTopToLib(); });
}

} // namespace EditX
