/*
 * Keeps program copies in a list whose valid length is SnapPrgCount, not the list's own size, so
 * isValid() and records() test both.
 */
#include "library/QSnapShots.h"

#include "sysex/SysexHooks.h"

namespace QSnapShots {

QList<QVL_PROGRAM> SnapPrg;
qint64 SnapPrgCount = 0;
std::function<void(qint64)> rowAdded;

void AddSnapShot(const QVL_PROGRAM &program)
{
    // Only whole records are kept, so a saved snapshot file holds whole records.
    if (!program.OK())
        return;
    // clear() leaves old entries in the list; after ten are cleared, this shrinks it to one for
    // the next snapshot.
    SnapPrg.resize(SnapPrgCount + 1);
    QVL_PROGRAM copy;
    copy.CopyFrom(program);
    SnapPrg[SnapPrgCount] = copy;
    const qint64 index = SnapPrgCount;
    // Counted before the callback runs, so isValid(index) already holds for the new row.
    ++SnapPrgCount;
    if (rowAdded)
        rowAdded(index);
    SysexHooks::beep();
}

bool isValid(qint64 index)
{
    return index >= 0 && index < SnapPrgCount && index < SnapPrg.size() && SnapPrg.at(index).OK();
}

QList<QByteArray> records()
{
    QList<QByteArray> out;
    for (qint64 i = 0; i < SnapPrgCount && i < SnapPrg.size(); ++i) {
        if (SnapPrg.at(i).OK())
            out.append(SnapPrg.at(i).Data());
    }
    return out;
}

void clear()
{
    SnapPrgCount = 0;
}

} // namespace QSnapShots
