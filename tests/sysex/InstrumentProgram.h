#pragma once
// Whether a program record is the simulated instrument's own program of a slot, as the editor
// keeps it: its category byte read as the editor repairs it (one above 15 reads, and is then
// stored, as 0 the first time a list shows the program).
#include "core/ProgramLayout.h"
#include "siminstrument/SimInstrument.h"

#include <QByteArray>

inline bool isInstrumentProgram(const QByteArray &record, int bank, int prog)
{
    QByteArray own = SimInstrument::initialProgram(bank, prog);
    if (record.size() != own.size())
        return false;
    const int category = ProgramLayout::Category;
    if (uchar(own[category]) > ProgramLayout::CategoryMax && record[category] == 0)
        own[category] = 0;
    return record == own;
}
