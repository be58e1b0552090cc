#pragma once
// The descriptor of one global setting of the instrument (tuning, MIDI set-up, pedals, curves):
// number, caption, place on the global-settings page, range, control kind and NRPN.
// Pure data with the state of a mouse gesture; the globals folder gives it its behaviour
// (VirMainContGesture) and its face (VirMainContPainter).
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
    bool DontChange = false; // refused on the pane; not sent while speech mode is on

    QString xCaption;       // the value text shown
    qint64 KnobIndex = 0;   // knob: film frame 0..54 of the value
    qint64 chValue = 0;     // the value the last edit asked for (kept between gestures)
    qint64 bValue = 0;      // knob: the value when the drag began
    qint64 X_onMouseDown = 0;
    qint64 Y_onMouseDown = 0;
    bool DragOn = false;    // knob drag under way
    bool DownOn = false;    // a press began in a value field's strip
    bool NoCap = false;     // no name drawn beside an LED switch or under a knob
};
