#pragma once
// A panel function control that is not a program parameter (volume knob, PLAY, RECORD, BANK,
// FACTORY, PROGRAM, HOLD, MANUAL, TAP TEMPO): its code, caption, range, kind and rectangle.
// Pure data and model helpers; the editor draws it and runs its actions.
#include "params/ControlRect.h"

#include <QString>
#include <QtGlobal>

class QvLOtherCont : public ControlRect
{
public:
    // Function codes (xIndex).
    static constexpr qint64 CodeVolume = 9998;
    static constexpr qint64 CodePlay = 7777;
    static constexpr qint64 CodeRecord = 8888;
    static constexpr qint64 CodeTapTempo = 7776;
    static constexpr qint64 CodeHold = 7775;
    static constexpr qint64 CodeManual = 7774;
    static constexpr qint64 CodeFactory = 5555;
    static constexpr qint64 CodeBank = 9999;
    static constexpr qint64 CodeProgram0 = 10000; // 10000..10015, the sixteen PROGRAM buttons

    void InitializeMe(qint64 code, qint64 section, const QString &caption, qint64 left, qint64 top,
                      qint64 width, qint64 height, qint64 min, qint64 max, qint64 kind,
                      qint64 displayKind);
    // A hidden placeholder.
    void Reserved(qint64 code, qint64 section, const QString &caption, qint64 min, qint64 max);

    // Clamps and shows a value (xValue, xCaption); with act true hands (code, value) to
    // ParamHooks::otherControlAct for the volume and sequencer codes. Does not redraw.
    void setValue(qint64 value, bool act);
    void ToggleValue();
    void changeMinMax(qint64 min, qint64 max, qint64 displayKind);

    void Scale_Me(float factor);

    qint64 KnobIndex = 0;
    qint64 Y_onMouseDown = 0;
    qint64 X_onMouseDown = 0;
    qint64 ThumbPosition = 0;
    qint64 LedType = 0;
    bool DragOn = false;
    float ScaleP = 0.75f;
    qint64 CntType = -1;      // 3 knob, 101 square button, 102 wide button
    QString xCaption;         // value text made by setValue
    QString Caption;          // the control's name, e.g. "VOLUME"
    qint64 Param = 0;         // value-display kind (0 number, 12 OFF/ON)
    qint64 CallType = 0;
    qint64 chValue = 0;       // requested value of a gesture
    // xIndex (the function code), xValue, Visible, Range, SliderZone, THUMBSize, Min, Max and
    // the rectangles: see ControlRect.
    qint64 bValue = 0;
    qint64 Group = 0;         // the panel section that draws it (5, 14, 18 or 20)
    bool NoCap = true;
    bool DownOn = false;
};
