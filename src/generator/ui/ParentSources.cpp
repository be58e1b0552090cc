/*
 * Ties a source button's index to its caption and to the list that fill puts in a picker. Picker
 * rows are then read as a bank number in BN and a program number in PR; cellText and programAt
 * turn that pair into text or a program, and audition sends a program out.
 */
#include "generator/ui/ParentSources.h"

#include "banks/ui/Bank_ModuleFills.h"
#include "banks/ui/QvlGridCont.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/QVL_PROGRAM.h"
#include "core/ZZZZZ.h"
#include "widgets/QvLBut.h"

namespace ParentSources {

QString captionOf(int index)
{
    if (index >= 0 && index < BankButtons)
        return Declaration_Module::FormatBankSmall(index);
    switch (index) {
    case Arps: return QStringLiteral("Arps");
    case ByCategory: return QStringLiteral("By Category");
    case FromKids: return QStringLiteral("From Kids");
    default: return QString();
    }
}

QvLBut *makeButton(QWidget *parent, int index)
{
    auto *b = new QvLBut(parent);
    b->setIndex(index);
    b->SetMe(QStringLiteral("BANKS"), 0, QvLBut::StylePlain);
    b->setFocusPolicy(Qt::NoFocus);
    // The button is both sender and context, so the connection ends with it.
    QObject::connect(b, &QvLBut::OpenMe, b, [b] {
        b->SetMe(QString(), QvLBut::CommandRaisesChanged, QvLBut::StyleSilver18);
        b->Caption = captionOf(b->index());
    });
    return b;
}

QvLBut *at(const ButtonArray &array, int index)
{
    const auto it = array.find(index);
    return it == array.end() ? nullptr : it->second;
}

void fill(int index, QvlGridCont &grid)
{
    if (index >= 0 && index < BankButtons)
        Bank_Module::Populate_Bank(index, grid);
    else if (index == Arps)
        Bank_Module::Populate_Arp(grid);
    else if (index == ByCategory)
        Bank_Module::Populate_Cat_Menu(grid);
    else if (index == FromKids)
        Bank_Module::Populate_FromKids(grid);
}

QVL_PROGRAM *programAt(const QvlGridCont &grid, int row)
{
    // The row must lie inside Rows and both arrays, since any of the three may be the shortest.
    // The result points at what RA5_PROG refers to, so the caller must not delete it.
    if (row < 0 || row >= grid.Rows || row >= grid.BN.size() || row >= grid.PR.size())
        return nullptr;
    return &Declaration_Module::RA5_PROG(grid.BN[row], grid.PR[row]);
}

QString cellText(const QvlGridCont &grid, int row, int column)
{
    if (row < 0 || row >= grid.Rows || row >= grid.BN.size() || row >= grid.PR.size())
        return QString();
    if (column == 0)
        return Declaration_Module::FormatPrg(grid.BN[row], grid.PR[row]);
    if (column == 1)
        return Declaration_Module::RA5_PROG(grid.BN[row], grid.PR[row]).nameText();
    return QString();
}

void audition(const QVL_PROGRAM &program)
{
    if (!program.OK())
        return;
    // The guard lives until the function returns and so covers the whole send.
    Declarations::GonotGuard quiet;
    ZZZZZ::Send_Edit_Program(program, Declaration_Module::LIVEEDIT);
}

} // namespace ParentSources
