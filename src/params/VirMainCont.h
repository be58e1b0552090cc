#pragma once
// The descriptor of one global setting of the instrument (tuning, MIDI set-up, pedals, curves):
// number, caption, place on the global-settings page, range, control kind and NRPN.
// Pure data; the global-settings page draws it.
#include "params/ControlRect.h"

#include <QString>
#include <QtGlobal>

class VirMainCont : public ControlRect
{
public:
    static constexpr qint64 KindValue = 0;
    static constexpr qint64 KindLedSwitch = 1;
    static constexpr qint64 KindKnob = 3;

    // Does nothing unless width and height are both above 0.
    void InitializeMe(qint64 number, qint64 group, const QString &caption, qint64 left, qint64 top,
                      qint64 width, qint64 height, qint64 min, qint64 max, qint64 kind, qint64 nrpn);

    qint64 Group = 0;       // 77 marks a global setting
    QString Caption;
    // xIndex, xValue, Visible, Range, SliderZone, THUMBSize, Min, Max and the rectangles: see
    // ControlRect.
    qint64 CntType = 0;
    qint64 NRPN = 0;
    bool DontChange = false; // not sent while speech mode is on
};
