/*
 * Lists the banks and the slots of the chosen one, and starts the write on OK. Choosing a bank
 * refills the slot list from the bank memory; action reads both selections and puts the name and
 * category into the edit program before handing it on. The outcome arrives through a callback,
 * which selects the written program and emits writeTold.
 */
#include "transfer/ui/WriteProgContainer.h"

#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "core/ZZZZZ.h"
#include "library/ui/NewLibrary_Lists.h"
#include "widgets/List_BoxClass.h"

#include <QLineEdit>
#include <QPointer>

namespace {
constexpr int kBanks = 32;
constexpr int kSlots = 16;
} // namespace

WriteProgContainer::WriteProgContainer(QWidget *parent)
    : WritePane(parent, 61)
{
    Combo_BNK = new List_BoxClass(this);
    Combo_BNK->setColumnCount(2);
    Combo_BNK->setHeadings({});
    Combo_BNK->setColumnWidths(QStringLiteral("38"));
    Combo_PRG = new List_BoxClass(this);
    Combo_PRG->setColumnCount(3);
    Combo_PRG->setHeadings({});
    Combo_PRG->setColumnWidths(QStringLiteral("60,170"));
    for (int i = 0; i < kBanks; ++i)
        Combo_BNK->AddRow({QString::number(i + 1), QStringLiteral("BANK ") + Declaration_Module::FormatBank(i)});
    // Connected after the rows are in, so filling the list cannot run the handler.
    connect(Combo_BNK, &QTableWidget::itemSelectionChanged, this, &WriteProgContainer::Combo_BNK_Change);
    setLists(Combo_BNK, Combo_PRG);
}

void WriteProgContainer::Combo_BNK_Change()
{
    const int bank = Combo_BNK->ListIndex();
    if (bank < 0)
        return;
    Combo_PRG->DeleteAllRows();
    for (int j = 0; j < kSlots; ++j) {
        QVL_PROGRAM &p = Declaration_Module::RA5_PROG(bank, j);
        Combo_PRG->AddRow({Declaration_Module::FormatPrg(bank, j), p.nameText(), p.Category()});
    }
    // The refilled list gets the current program's slot number whichever bank was chosen, so OK
    // has a slot to read.
    Combo_PRG->setListIndex(int(Program_Module::Cur_SPr));
}

bool WriteProgContainer::action()
{
    const int bank = Combo_BNK->ListIndex();
    const int slot = Combo_PRG->ListIndex();
    if (bank < 0 || bank >= kBanks || slot < 0 || slot >= kSlots)
        return false;
    // A reference to the shared edit program: the name and category change there before the write
    // is attempted.
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    edit.SetNameA(sper->text()); // printable ASCII, the first 20 characters
    edit.SetCat(categX);
    // Not written (off line, or the output did not send it): the user is told and the window
    // stays. Written: the slot becomes the current program once the dump has left.
    const QPointer<WriteProgContainer> self(this);
    return ZZZZZ::Write_Program(edit, bank, slot, true, [self, bank, slot](bool written) {
        if (written)
            NewLibrary_Module::SelectBankProgram(bank, slot, false);
        // Cancel may have deleted the pane by now; the selection above does not need it, the
        // signal does.
        if (self)
            emit self->writeTold(written);
    });
}
