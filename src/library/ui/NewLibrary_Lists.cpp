/*
 * Keeps the various program lists, the edit program and the instrument in step when a bank program
 * is chosen, a bank changes or the row view is switched. Both selection functions store the choice
 * in Cur_SBn and Cur_SPr, move the highlights silently through setListindex, copy the slot to
 * EVL_EDIT and, if asked, send the choice by MIDI. The lists are fetched from BankListViews at
 * each use and may be absent, hence the null tests. The remaining functions pass bank transfers
 * and file actions on to other modules.
 */
#include "library/ui/NewLibrary_Lists.h"

#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "editor/Section_Class.h"
#include "library/LibraryHooks.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/BankListViews.h"
#include "library/ui/ListBox_ProgLib_Class.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "library/ui/List_Box_Class.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MIDI_Module.h"
#include "sysex/File_Manager.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_FileL_Module.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "sysex/ui/M_REC.h"

namespace NewLibrary_Module {

namespace {
constexpr int kListBanks = Declaration_Module::InstrumentBanks;
constexpr int kListSlots = Declaration_Module::BankSlots;
constexpr int kBankSection = 20;
constexpr int kControlChange = 0xB0;
constexpr int kProgramChange = 0xC0;
constexpr int kCcBankSelectLsb = 32;
constexpr int kChannelMask = 0x0F;

// Guards the bank memory and grid lookups that follow, which take the numbers as indexes cast to
// int.
bool inRange(qint64 bank, qint64 program)
{
    return bank >= 0 && bank < kListBanks && program >= 0 && program < kListSlots;
}

void showEditProgram(qint64 bank, qint64 program, bool displayAndSection)
{
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    // The edit program receives the slot's contents, and everything shown below is taken from that
    // copy.
    edit.CopyFrom(Declaration_Module::RA5_PROG(int(bank), int(program)));
    edit.Display_Sound();
    // The name display and the section redraw are optional, because SelectBankProgram_B leaves
    // them out while speech is on.
    if (!displayAndSection)
        return;
    Services::setLCD(edit.trimName(), edit.Category(), Declaration_Module::FormatPrg(bank, program));
    if (Section_Class *section = Section_Class::section(kBankSection))
        section->reDraw(false);
}

void sendSelection(qint64 bank, qint64 program)
{
    MIDI_Module::Reset_Sequencer();
    // Only the low four bits are kept, so that joining them to the status byte cannot disturb its
    // upper half: channel value 3 gives 0xB3 for the control change and 0xC3 for the program
    // change.
    const int channel = Key_Piano_Module::MIDI_CH & kChannelMask;
    // In MIDI a bank select takes effect with the next program change, so it has to go out first;
    // the other way round the program would be taken from the old bank. The dump request follows
    // for the same slot.
    MIDI_Module::Send_CC(kControlChange | channel, kCcBankSelectLsb, int(bank));
    MIDI_Module::Send_PR(kProgramChange | channel, int(program));
    ZUV_MIDI_Module::Dump_Request(ZUV_MIDI_Module::ReqProgram, int(bank), int(program));
}
} // namespace

void SelectBankProgram(qint64 bank, qint64 program, bool send)
{
    if (program == -1 || !inRange(bank, program))
        return;
    // Kept before Cur_SBn is overwritten, as it is the only way to tell below whether the bank has
    // changed.
    const qint64 previous = Program_Module::Cur_SBn;
    Program_Module::Cur_SBn = bank;
    Program_Module::Cur_SPr = program;
    for (int i = 0; i < kListBanks; ++i) {
        List_Box_Class *grid = BankListViews::bankGrid(i);
        // Clearing the other grids leaves the chosen program as the one highlight across the whole
        // panel.
        if (grid && i != bank && grid->listIndex() >= 0)
            grid->setListindex(-1);
    }
    if (List_Box_Class *grid = BankListViews::bankGrid(int(bank)))
        grid->setListindex(program);
    if (BankListViews::speechOn()) {
        // The host shows the new bank before the row is selected, and is not asked again when only
        // the program changed.
        if (bank != previous && BankListViews::hosts().speechDisplayBank)
            BankListViews::hosts().speechDisplayBank();
        if (ListBox_Prog_Class *list = BankListViews::speechPrgGrid())
            list->setListindex(program);
    } else if (BankListViews::bankManagerOpen()) {
        if (ListBox_Prog_Class *list = BankListViews::bankManagerPrgGrid())
            list->setListindex(program);
    }
    showEditProgram(bank, program, true);
    if (send)
        sendSelection(bank, program);
}

// The variant that ListBox_Prog_Class::Action calls when a row is chosen there. It does not touch
// the speech or bank manager program lists, since the choice comes from such a list and already
// shows in it.
void SelectBankProgram_B(qint64 bank, qint64 program, bool send)
{
    if (program == -1 || !inRange(bank, program))
        return;
    Program_Module::Cur_SBn = bank;
    Program_Module::Cur_SPr = program;
    for (int i = 0; i < kListBanks; ++i) {
        List_Box_Class *grid = BankListViews::bankGrid(i);
        if (!grid)
            continue;
        if (i == bank) {
            // A grid that already stands on the program is left alone, which spares it a repaint.
            if (grid->listIndex() != program)
                grid->setListindex(program);
        } else if (grid->listIndex() >= 0) {
            grid->setListindex(-1);
        }
    }
    // With speech on only the sound display is updated; the name display and the section redraw
    // are skipped.
    showEditProgram(bank, program, !BankListViews::speechOn());
    if (send)
        sendSelection(bank, program);
}

void UpdateProgramBanks(qint64 bank)
{
    if (bank < 0 || bank >= kListBanks)
        return;
    // The bank grids belong to the browser, so they are repainted only while it is visible, and
    // only the one for the changed bank.
    if (BankListViews::browserVisible()) {
        if (List_Box_Class *grid = BankListViews::bankGrid(int(bank)))
            grid->RefreshMe();
    }
    // These lists show the current bank, so they are repainted whichever bank changed.
    if (BankListViews::speechOn()) {
        if (ListBox_Prog_Class *list = BankListViews::speechPrgGrid())
            list->RefreshMe();
    } else if (BankListViews::bankManagerOpen()) {
        if (ListBox_Prog_Class *list = BankListViews::bankManagerPrgGrid())
            list->RefreshMe();
    }
}

void Change_List_View_Mode(qint64 mode)
{
    // Set before any list is touched, since the lists read RowsHeight when they open; one opened
    // later thus gets the same view. Any mode other than 0 or 1 means names with category, as in
    // List_Box_Class::Change_View.
    RowsHeight = mode == 0 ? RowExpanded : mode == 1 ? RowNamesOnly : RowNamesCategory;
    for (int i = 0; i < kListBanks; ++i) {
        if (List_Box_Class *grid = BankListViews::bankGrid(i))
            grid->Change_View(mode);
    }
    if (List_Box_Class *list = BankListViews::browserList())
        list->Change_View(mode);
    if (!BankListViews::bankManagerOpen())
        return;
    const BankListViews::Hosts &h = BankListViews::hosts();
    // With speech on, its own display callback takes the place of the bank manager's, and the
    // manager's two lists keep their row height.
    if (BankListViews::speechOn()) {
        if (h.speechDisplayCats)
            h.speechDisplayCats();
        return;
    }
    if (ListBox_Prog_Class *list = BankListViews::bankManagerPrgGrid())
        list->setRowHeight(int(RowsHeight));
    if (ListBox_ProgLib_Class *list = BankListViews::bankManagerLibGrid())
        list->setRowHeight(int(RowsHeight));
    // Called last, so the categories are shown again with the new row heights already in place.
    if (h.bankManagerDisplayCats)
        h.bankManagerDisplayCats();
}

void ProgLib_Transmit_Bank(qint64 bank)
{
    LibraryHooks::transmitBank(int(bank));
}

void ProgLib_Receive_Bank(qint64 bank)
{
    // A bank number outside the instrument's range is ignored without a message; saving and
    // loading a single bank do the same.
    if (bank >= 0 && bank < kListBanks)
        M_REC::ShowREC(bank);
}

void ProgLib_Save_Bank(qint64 bank)
{
    if (bank >= 0 && bank < kListBanks)
        File_Manager::Save_Single_Bank_As(int(bank), SYNTH_NAME + QStringLiteral(" Bank ") + Bank_Name_Short(bank));
}

void ProgLib_Load_Bank(qint64 bank)
{
    if (bank >= 0 && bank < kListBanks)
        File_Manager::Load_Single_Bank_As(int(bank));
}

void ProgLib_Load_ALL_Data()
{
    File_Manager::App_Load_ALL_UserData();
}

void ProgLib_Save_All_Data()
{
    File_Manager::App_Save_ALL_UserData();
}

void ProgLib_Load_Factory_Presets()
{
    // The loader lists the factory banks; nothing enters the bank memory until the user
    // transfers them there.
    const QByteArray payload = ZUV_FileL_Module::GET_DATA_FROM_FILE(
        QByteArrayLiteral("rir-5   Data>"), QByteArrayLiteral("<rir-5   Data"), ZUV_FileL_Module::RIR_5_DATA_FACTORY());
    SysexHooks::loadBanksToBanks(payload, QStringLiteral("Factory Presets"), kListBanks / 2);
}

} // namespace NewLibrary_Module
