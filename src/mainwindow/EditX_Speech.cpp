// The main window's handlers of the speech views' bars that need no list of the speech bank
// view: files, the current bank's transfers, the current slot, MIDI setup, generator and help.
// The commands that work on the bank view's selections (Bank Copy/Paste/Rename/New Bank,
// Librarian Copy/Paste/Cut/Delete/Rename/New/Clear/Load/From Bank/Top Offspring) come with it.
#include "mainwindow/EditX.h"

#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "editor/P3_FunctionsModule.h"
#include "library/NewLibrary_Module.h"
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
#include "transfer/Transmit_Support.h"

namespace EditX {

namespace {

constexpr int kRawSysex = 15;
constexpr int kToBankLoader = 98;
constexpr int kInitializeSlot = 7;
constexpr int kEditCurrent = 11;
constexpr int kLoadProgramFile = 15;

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
    add("File_LoadSysexFile", true, [] { Files_Module::F_LOAD(kRawSysex, QString(), kToBankLoader, 0); });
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
    add("Librarian_LoadSingleProgram", true, [] { ModPop::ProgramListMenu(kLoadProgramFile, 0, 0); });
    add("MIDI_MidiSetup", false, MIDI_Module::Show_MIDI_Setup);
    add("MIDI_GlobalSettings", true, [] { P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGlobals); });
    add("MIDI_ReceiveUserBank", false, [] { M_REC::ShowREC(currentBank()); });
    // No question, also for a factory bank.
    add("MIDI_TransmitUserBank", false, [] { Transmit_Support::Transmit_One_Bank(currentBank()); });
    add("Generator_Genetics", true, [] { ModPop::AccessPRO(ModPop::kGenerator, 0, 0); });
    add("Help_About", true, Splach_Support::ShowAbout);
    add("Help_OSUpdate", false, ZUV_FileL_Module::OSUPDATER);
}

} // namespace EditX
