/*
 * Builds the caption of a slot range from its two end slots, each written as bank, slot number and
 * program name.
 */
#include "library/WinSend_supportModule.h"

#include "core/Declaration_Module.h"

#include <algorithm>

namespace WinSend_supportModule {

namespace {

QString slotCaption(qint64 bank, qint64 program)
{
    return Declaration_Module::FormatPrg(bank, program) + QStringLiteral("  ")
        + Declaration_Module::RA5_PROG(int(bank), int(program)).trimName();
}

} // namespace

QString String_ProgramRange(qint64 bank1, qint64 program1, qint64 bank2, qint64 program2)
{
    // Clamping comes first because slotCaption() reads the programs at these indexes: program 20
    // becomes 15.
    bank1 = std::clamp<qint64>(bank1, 0, 31);
    bank2 = std::clamp<qint64>(bank2, 0, 31);
    program1 = std::clamp<qint64>(program1, 0, 15);
    program2 = std::clamp<qint64>(program2, 0, 15);
    const QString a = slotCaption(bank1, program1);
    const QString b = slotCaption(bank2, program2);
    if (program1 == program2)
        return a;
    // In bank 0, programs 2 and 3 give "U-1 03  A and U-1 04  B"; trimmed() removes the blanks
    // left by an empty name.
    if (program2 == program1 + 1)
        return a.trimmed() + QStringLiteral(" and ") + b.trimmed();
    return a.trimmed() + QStringLiteral("... to ") + b.trimmed();
}

} // namespace WinSend_supportModule
