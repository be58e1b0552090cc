#pragma once
// A pad preset record for the tests: the name, then the four two-byte parameter positions of
// A-X, A-Y, B-X and B-Y (hex text), everything else zero.
#include "performance/PadPresetClass.h"

#include <QByteArray>

inline QByteArray padRecord(const QByteArray &name, const QByteArray &ax, const QByteArray &ay,
                            const QByteArray &bx, const QByteArray &by)
{
    QByteArray r(PadPresetClass::RecordSize, '\0');
    r.replace(0, name.size(), name);
    r.replace(60, 2, QByteArray::fromHex(ax));
    r.replace(70, 2, QByteArray::fromHex(ay));
    r.replace(80, 2, QByteArray::fromHex(bx));
    r.replace(90, 2, QByteArray::fromHex(by));
    return r;
}
