// The main window's File, Edit and MIDI commands whose work is done by the program model, the
// SysEx layer and the MIDI layer. Items of windows that do not exist yet have no handler and
// stay disabled.
#include "mainwindow/EditX.h"

#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"
#include "editor/P3_FunctionsModule.h"
#include "mainwindow/ModPop.h"
#include "menus/ui/Menus.h"
#include "midi/MIDI_Module.h"
#include "midi/ui/DebugWin.h"
#include "prefs/ui/PrefWin.h"
#include "sysex/File_Manager.h"
#include "sysex/Files_Module.h"
#include "sysex/ZUV_FileL_Module.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "sysex/ui/M_REC.h"


namespace EditX {

namespace {

// Receive types of the bank-receive window: 0..15 one user bank, 33 the user banks,
// 44 the factory banks, 55 all banks.
constexpr int ReceiveUserBanks = 33;
constexpr int ReceiveFactoryBanks = 44;
constexpr int ReceiveAllBanks = 55;
constexpr int GroupArp = 15;
// Program-slot actions (ModPop::ProgramListMenu).
constexpr int kInitializeEdit = 8;
constexpr int kSaveEditBuffer = 12;
constexpr int kLoadProgramFile = 15;

} // namespace

void Window::addFileHandlers()
{
    Menus::addHandler(this, QStringLiteral("ProgramLoadSingleProgram"), &Window::_ProgramLoadSingleProgram_Action);
    Menus::addHandler(this, QStringLiteral("ProgramSaveSingleProgram"), &Window::_ProgramSaveSingleProgram_Action);
    Menus::addHandler(this, QStringLiteral("FileSaveAllDataasSysexfile"), &Window::_FileSaveAllDataasSysexfile_Action);
    Menus::addIndexHandler(this, QStringLiteral("SaveProgramBankFrom"), &Window::_SaveProgramBankFrom_Action);
    Menus::addHandler(this, QStringLiteral("FileProgramBanks"), &Window::_FileProgramBanks_Action);
    Menus::addHandler(this, QStringLiteral("FilePreferences"), [] {
        PrefWin::showPreferences();
        return true;
    });
    Menus::addHandler(this, QStringLiteral("FileQuit"), &Window::_FileQuit_Action);
}

void Window::addEditMidiHandlers()
{
    Menus::addHandler(this, QStringLiteral("EditCopyArp"), &Window::_EditCopyArp_Action);
    Menus::addHandler(this, QStringLiteral("EditPasteArp"), &Window::_EditPasteArp_Action);
    Menus::addHandler(this, QStringLiteral("EditInitializeProgram"), &Window::_EditInitializeProgram_Action);
    Menus::addHandler(this, QStringLiteral("meuMIDISet"), &Window::_meuMIDISet_Action);
    Menus::addHandler(this, QStringLiteral("mueMainSet"), &Window::_mueMainSet_Action);
    Menus::addHandler(this, QStringLiteral("MIDIReceiveCurrentProgram"), &Window::_MIDIReceiveCurrentProgram_Action);
    Menus::addHandler(this, QStringLiteral("MIDITransmitCurrentProgram"), &Window::_MIDITransmitCurrentProgram_Action);
    const std::pair<const char *, int> receives[] = {{"ReceiveBankProgramUserBanks", ReceiveUserBanks},
                                                     {"ReceiveBankProgramFactoryBanks", ReceiveFactoryBanks},
                                                     {"ReceiveBankAllRIR5Banks", ReceiveAllBanks}};
    for (const auto &[name, type] : receives) {
        const int t = type;
        Menus::addHandler(this, QLatin1String(name), [this, t] { return _ReceiveBank_Action(t); });
    }
    Menus::addIndexHandler(this, QStringLiteral("ReceiveBankProgramBank"), &Window::_ReceiveBank_Action);
    // No bar holds it; the handler stays for whoever opens the window by name.
    Menus::addHandler(this, QStringLiteral("Debug_Window"), &Window::_Debug_Window_Action);
}

bool Window::_EditCopySequencer_Action()
{
    Declaration_Module::EVL_EDIT.Copy_Sequencer_Data();
    return true;
}

bool Window::_EditPasteSequencer_Action()
{
    // Before any copy the clipboard is empty: nothing happens and the choice is passed on.
    if (!Declaration_Module::SEQ_COPY.OK())
        return false;
    Declaration_Module::EVL_EDIT.Paste_Sequencer(Declaration_Module::SEQ_COPY, false, true, true);
    return true;
}

bool Window::_ProgramLoadSingleProgram_Action()
{
    ModPop::ProgramListMenu(kLoadProgramFile, 0, 0);
    return false;
}

bool Window::_ProgramSaveSingleProgram_Action()
{
    // The program is saved as the instrument holds it: the edit-buffer answer is written to the
    // file the user chooses.
    ModPop::ProgramListMenu(kSaveEditBuffer, 0, 0);
    return false;
}

bool Window::_FileSaveAllDataasSysexfile_Action()
{
    Files_Module::Save_Sysex_As(QStringLiteral("RIR-5 All Banks.syx"), ZUV_FileL_Module::SaveAllBanksasSysexFile());
    return true;
}

bool Window::_SaveProgramBankFrom_Action(int bank)
{
    File_Manager::Save_Single_Bank_As(bank, QStringLiteral("RIR-5 Bank ") + Declaration_Module::FormatBankSmall(bank));
    return true;
}

bool Window::_EditCopyArp_Action()
{
    Declaration_Module::EVL_EDIT.Copy_Fun_Group(GroupArp);
    return true;
}

bool Window::_EditPasteArp_Action()
{
    Declaration_Module::EVL_EDIT.Paste_Arp(true, true);
    return true;
}

bool Window::_EditInitializeProgram_Action()
{
    // No question: the new program becomes the edit program, is shown and goes out at once.
    ModPop::ProgramListMenu(kInitializeEdit, 0, 0);
    return true;
}

bool Window::_meuMIDISet_Action()
{
    MIDI_Module::Show_MIDI_Setup();
    return false;
}

bool Window::_MIDIReceiveCurrentProgram_Action()
{
    ModPop::EditorsListMenu(QStringLiteral("Receive"));
    return false;
}

bool Window::_MIDITransmitCurrentProgram_Action()
{
    // Shown again before it goes out.
    ModPop::EditorsListMenu(QStringLiteral("Send"));
    return false;
}

bool Window::_FileProgramBanks_Action()
{
    // The bank view; the view switch itself goes back to the editor when the bank view is shown.
    P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks);
    return false;
}

bool Window::_mueMainSet_Action()
{
    ModPop::EditorsListMenu(QStringLiteral("Global"));
    return false;
}

bool Window::_ReceiveBank_Action(int receiveType)
{
    M_REC::ShowREC(receiveType);
    return true;
}

bool Window::_Debug_Window_Action()
{
    if (DebugWin *window = DebugWin::instance()) {
        window->show();
        window->raise();
    }
    return true;
}

} // namespace EditX
