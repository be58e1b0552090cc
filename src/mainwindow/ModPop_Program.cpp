// The program-slot actions, the bank-slot context menu and the category pop-up.
#include "mainwindow/ModPop.h"

#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "mainwindow/renwin.h"
#include "sysex/File_Manager.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "core/ZZZZZ.h"
#include "widgets/PopupMenu.h"

#include <QCursor>

namespace ModPop {

namespace {

// Slot indices run over banks 0..31 and programs 0..15; the slot helpers test both before they
// index RA5_PROG.
constexpr int kBanks = 32;
constexpr int kSlots = 16;
constexpr int kCategories = 16;

// Overwrites the slot with a freshly initialized program and asks no question here. A slot out of
// range, such as bank 32, is dropped silently.
void initializeSlot(int bank, int program)
{
    if (bank < 0 || bank >= kBanks || program < 0 || program >= kSlots)
        return;
    QVL_PROGRAM blank;
    blank.INITIALIZE();
    ZZZZZ::Write_Program(blank, bank, program, true);
}

void saveSlot(int bank, int program)
{
    if (bank < 0 || bank >= kBanks || program < 0 || program >= kSlots)
        return;
    const QVL_PROGRAM &p = Declaration_Module::RA5_PROG(bank, program);
    File_Manager::Save_Single_Program_As(ZZZZZ::Format_T5_PROGRAM_Edit(p), p.trimName());
}

// Takes its slot from the current selection, not from ProgramListMenu's arguments, which is why
// the menu handler can pass 0, 0 with action 11. A selection outside the banks sends nothing.
void editCurrent()
{
    const int bank = int(Program_Module::Cur_SBn), slot = int(Program_Module::Cur_SPr);
    if (bank < 0 || bank >= kBanks || slot < 0 || slot >= kSlots)
        return;
    ZZZZZ::Send_Edit_Program(Declaration_Module::RA5_PROG(bank, slot), true);
}

} // namespace

// The action numbers are shared with progBankEntries and the menu handlers' constants, so
// renumbering a case means changing those too.
void ProgramListMenu(int action, int bank, int program)
{
    Library_Class &lib = NewLibrary_Module::PLIB();
    switch (action) {
    case 1:
        if (bank >= 0 && bank < kBanks && program >= 0 && program < kSlots)
            lib.copy_Add_OneProgram(Declaration_Module::RA5_PROG(bank, program), true);
        break;
    case 2:
        lib.copy_Add_EditProgram();
        break;
    case 3:
        lib.copy_PasteToEdit();
        break;
    // With an empty copy buffer this does nothing.
    case 4:
        // Into the bank that was clicked (or chosen), from the given slot on.
        if (lib.COPY_COUNT() > 0)
            lib.copy_PasteToBank(bank, program);
        break;
    case 5:
        saveSlot(bank, program);
        break;
    // Both numbers ignore bank and program: the file is loaded into the edit program, not into the
    // slot that was clicked.
    case 6:
    case 15:
        File_Manager::Load_RAM_Program_As();
        break;
    case 7:
        initializeSlot(bank, program);
        break;
    // Unlike action 7, this sends the blank program to the edit program and writes no bank slot
    // here.
    case 8: {
        QVL_PROGRAM blank;
        blank.INITIALIZE();
        ZZZZZ::Send_Edit_Program(blank, true);
        break;
    }
    case 9:
        if (bank >= 0 && bank < kBanks && program >= 0 && program < kSlots)
            renwin::get().Set_Rename(Declaration_Module::RA5_PROG(bank, program), bank, program, QStringLiteral("BN"));
        break;
    case 11:
        editCurrent();
        break;
    case 12:
        ZUV_MIDI_Module::req_DUMP_toSAVE();
        break;
    default:
        break;
    }
}

// Each entry's number is handed unchanged to ProgramListMenu, so wording and order are free but
// the number must match a case there. The title is trimmed first: " A1 " gives "Copy A1".
QList<PopupEntry> progBankEntries(const QString &title)
{
    const QString name = title.trimmed();
    const Library_Class &lib = NewLibrary_Module::PLIB();
    QList<PopupEntry> out;
    out.append({QStringLiteral("Copy ") + name, 1});
    // A buffer whose first name is blank offers no paste (its short description is empty).
    if (!lib.Copy_RangeString(false).isEmpty())
        out.append({QStringLiteral("Paste ") + lib.Copy_RangeString(true), 4});
    out.append({QStringLiteral("Rename ") + name, 9});
    out.append({QStringLiteral("-"), 0});
    out.append({QStringLiteral("Save ") + name, 5});
    // Names no slot, unlike Save above, because action 6 does not load into the clicked one.
    out.append({QStringLiteral("Load Program"), 6});
    out.append({QStringLiteral("-"), 0});
    out.append({QStringLiteral("Initialize "), 7});
    return out;
}

void ProgBankMenu(const QString &title, int bank, int program)
{
    const int action = PopupMenu::show(progBankEntries(title), QCursor::pos());
    // Only positive numbers are actions; separators carry 0 and a dismissed menu gives a negative
    // number.
    if (action > 0)
        ProgramListMenu(action, bank, program);
}

// Returns the index of the chosen label. Category 0 is a real choice, so callers must test for a
// negative result, not for zero.
int SetCategory()
{
    QList<PopupEntry> entries;
    const Library_Class &lib = NewLibrary_Module::PLIB();
    for (int i = 0; i < kCategories; ++i)
        entries.append({lib.Cat_Label[size_t(i)], i});
    return PopupMenu::show(entries, QCursor::pos());
}

} // namespace ModPop
