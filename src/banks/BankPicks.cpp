/*
 * Builds the pickers' slot lists by walking the bank memory bank by bank. The category and
 * arpeggiator lists share scan(), which stops before the scratch row; copyKidsToScratch() fills
 * that row.
 */
#include "banks/BankPicks.h"

#include "core/Declaration_Module.h"

#include <functional>

namespace BankPicks {

namespace {

QList<Slot> scan(const std::function<bool(QVL_PROGRAM &)> &keep)
{
    QList<Slot> out;
    for (int b = 0; b < Banks; ++b)
        for (int p = 0; p < Programs; ++p)
            if (keep(Declaration_Module::RA5_PROG(b, p)))
                out.append({b, p});
    return out;
}

} // namespace

QList<Slot> slotsOfBank(int bank)
{
    QList<Slot> out;
    // The scratch row itself is accepted here, unlike in scan().
    if (bank < 0 || bank > ScratchBank)
        return out;
    for (int p = 0; p < Programs; ++p)
        out.append({bank, p});
    return out;
}

QList<Slot> slotsOfCategory(int category)
{
    return scan([category](QVL_PROGRAM &program) { return program.Cat() == category; });
}

QList<Slot> slotsWithArp()
{
    return scan([](QVL_PROGRAM &program) { return program.Arp_ON(); });
}

QList<Slot> copyKidsToScratch()
{
    const auto &kids = Declaration_Module::MW_Kid;
    if (kids.empty() || !kids[0].OK())
        return {};
    QList<Slot> out;
    // With offspring 0 to 4 filled and 5 empty, five slots are replaced and listed; scratch slots
    // 5 to 15 keep their earlier programs.
    for (int j = 0; j < Programs && j < int(kids.size()) && kids[j].OK(); ++j) {
        QVL_PROGRAM copy;
        copy.CopyFrom(kids[j]);
        Declaration_Module::RA5_PROG(ScratchBank, j) = copy;
        out.append({ScratchBank, j});
    }
    return out;
}

} // namespace BankPicks
