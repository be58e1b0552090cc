#pragma once
// What a unit (the simulated instrument) received, each message by what it is, for the tests and
// the bench of the output's order: "k<value>" a knob step (its last control change, the value's
// low byte), "T" an edit buffer (Ctrl+T), "W" a program written into a slot, "q" the device
// inquiry; anything else left out.
#include "siminstrument/SimInstrument.h"

#include <QByteArray>
#include <QStringList>

inline const QByteArray kDeviceInquiry = QByteArray::fromHex("F07E7F0601F7");

inline QStringList arrivedKinds(const SimInstrument &unit)
{
    QStringList kinds;
    for (const QByteArray &m : unit.received()) {
        if (m.size() == 3 && (quint8(m.at(0)) & 0xF0) == 0xB0 && m.at(1) == 0x26)
            kinds << QStringLiteral("k%1").arg(int(m.at(2)));
        else if (m.startsWith(QByteArray::fromHex("F0105A03")))
            kinds << QStringLiteral("T");
        else if (m.startsWith(QByteArray::fromHex("F0105A02")))
            kinds << QStringLiteral("W");
        else if (m == kDeviceInquiry)
            kinds << QStringLiteral("q");
    }
    return kinds;
}
