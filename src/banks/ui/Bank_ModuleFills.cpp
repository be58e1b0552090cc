/*
 * Each fill asks BankPicks for a list of bank and program pairs and hands it to one shared helper,
 * which replaces the grid's parallel BN and PR lists. The variants differ in where the pairs come
 * from and in which inputs end the call before the grid is touched.
 */
#include "banks/ui/Bank_ModuleFills.h"

#include "banks/BankPicks.h"
#include "banks/ui/QvlGridCont.h"
#include "core/Services.h"
#include "widgets/PopupMenu.h"

#include <QCursor>

namespace Bank_Module {

namespace {

constexpr int kCategories = 16;

void fill(QvlGridCont &grid, const QList<BankPicks::Slot> &listed)
{
    grid.BN.clear();
    grid.PR.clear();
    for (const BankPicks::Slot &s : listed) {
        grid.BN.append(s.bank);
        grid.PR.append(s.program);
    }
    // The row count is taken from the rebuilt list, so an empty pick leaves a grid of zero rows.
    grid.Rows = int(grid.PR.size());
    grid.ResetTopIndex();
}

} // namespace

void Populate_Bank(int bank, QvlGridCont &grid)
{
    // The upper bound is inclusive because the scratch row counts as a bank here.
    if (bank < 0 || bank > BankPicks::ScratchBank)
        return;
    fill(grid, BankPicks::slotsOfBank(bank));
}

void Populate_Cat(int category, QvlGridCont &grid)
{
    fill(grid, BankPicks::slotsOfCategory(category));
}

void Populate_Arp(QvlGridCont &grid)
{
    fill(grid, BankPicks::slotsWithArp());
}

void Populate_Cat_Menu(QvlGridCont &grid)
{
    QList<PopupEntry> entries;
    for (int c = 0; c < kCategories; ++c)
        entries.append({Services::categoryName ? Services::categoryName(c) : QString::number(c), c});
    const int chosen = PopupMenu::show(entries, QCursor::pos());
    if (chosen < 0 || chosen >= kCategories)
        return;
    Populate_Cat(chosen, grid);
}

void Populate_FromKids(QvlGridCont &grid)
{
    const QList<BankPicks::Slot> listed = BankPicks::copyKidsToScratch();
    if (listed.isEmpty())
        return;
    fill(grid, listed);
}

} // namespace Bank_Module
