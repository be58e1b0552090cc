/*
 * Turns presses, drags and wheel steps on a panel function control into a requested value, and
 * runs the action of the control's function code. Gestures put the request into chValue and pass
 * it to Send_Change, which clamps it and compares it with the shown xValue. Nothing here writes
 * xValue, so a control keeps its old look until its owner updates it. Drags depend on MouseDown
 * having stored the start point and start value. Drawing borrows the helpers of QvLVirContPainter.
 */
#include "editor/QvLOtherContView.h"

#include "core/Program_Module.h"
#include "editor/KnobTurn.h"
#include "editor/PanelHooks.h"
#include "editor/QvLVirContGesture.h"
#include "editor/QvLVirContPainter.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MIDI_Module.h"
#include "params/QvLOtherCont.h"

#include <algorithm>

namespace QvLOtherContView {

namespace {

constexpr qint64 kKindKnob = 3;
constexpr qint64 kKindSquare = 101;
constexpr qint64 kKindWide = 102;
constexpr qint64 kOtherUserBanks = 16;
constexpr qint64 kLastUserBank = 15;
constexpr qint64 kLastFactoryBank = 31;
constexpr qint64 kOtherProgramButtons = 16;
constexpr float kOtherKnobTextBaseline = 57.0f;

qint64 currentBank()
{
    // The stored bank is limited to 0..31 on reading, so the bank arithmetic below starts from a
    // valid number.
    return std::clamp<qint64>(Program_Module::Cur_SBn, 0, kLastFactoryBank);
}

qint64 currentProgram()
{
    return std::clamp<qint64>(Program_Module::Cur_SPr, 0, kOtherProgramButtons - 1);
}

void request(QvLOtherCont &c, qint64 v)
{
    c.chValue = v;
    Send_Change(c);
}

void otherCircularDrag(QvLOtherCont &c, qint64 x, qint64 y)
{
    const auto t = KnobTurn::offsetAt(c.Min, c.Max, x, y, qint64(float(c.Width) / 2.0f));
    // No offset means the pointer gives no usable angle, so the value stays as it is.
    if (!t)
        return;
    // std::max keeps the upper bound from falling below Min, which std::clamp does not allow.
    const qint64 v = std::clamp(*t + c.Min, c.Min, std::max(c.Min, c.Max));
    const double mid = double(c.Max + c.Min) / 2.0;
    // Stops the knob from jumping across the gap between its ends. With 0..127 the middle is 63.5:
    // from 127 a target of 60 is ignored and 64 is taken, while from 0 a target of 64 is ignored.
    if (v == c.chValue || (c.chValue == c.Max && double(v) < mid) || (c.chValue == c.Min && double(v) > mid))
        return;
    request(c, v);
}

} // namespace

qint64 nextBank(qint64 bank)
{
    // Each half wraps within itself: 14 gives 15 and 15 gives 0, while 30 gives 31 and 31 gives
    // 16.
    if (bank < kOtherUserBanks)
        return bank < kLastUserBank ? bank + 1 : 0;
    return bank < kLastFactoryBank ? bank + 1 : kOtherUserBanks;
}

qint64 otherHalfBank(qint64 bank)
{
    // Keeps the position within the half: 3 gives 19 and 19 gives 3.
    return bank < kOtherUserBanks ? bank + kOtherUserBanks : bank - kOtherUserBanks;
}

void Send_Change(QvLOtherCont &c)
{
    c.chValue = c.clampToRange(c.chValue);
    // A request past the end stops here: at 127 of 0..127 a step up is clamped back to 127 and
    // sends nothing.
    if (c.chValue == c.xValue)
        return;
    const qint64 code = c.xIndex;
    if (code == QvLOtherCont::CodeVolume) {
        MIDI_Module::Send_Volume(Key_Piano_Module::MIDI_CH, int(c.chValue), true);
    } else if (code == QvLOtherCont::CodePlay) {
        MIDI_Module::Seq_Start_Stop(int(c.chValue), true);
    } else if (code == QvLOtherCont::CodeRecord) {
        MIDI_Module::Seq_Record(int(c.chValue), true);
    } else if (code == QvLOtherCont::CodeBank) {
        // The requested value only triggers the step; the new bank comes from the stored one. It
        // is stored before the hook runs, and the program number is kept.
        Program_Module::Cur_SBn = nextBank(currentBank());
        PanelHooks::selectBankProgram(Program_Module::Cur_SBn, currentProgram(), true);
    } else if (code == QvLOtherCont::CodeFactory) {
        Program_Module::Cur_SBn = otherHalfBank(currentBank());
        PanelHooks::selectBankProgram(Program_Module::Cur_SBn, currentProgram(), true);
    } else if (code >= QvLOtherCont::CodeProgram0 && code < QvLOtherCont::CodeProgram0 + kOtherProgramButtons) {
        // The distance from CodeProgram0 is the program number, 0 to 15.
        Program_Module::Cur_SPr = code - QvLOtherCont::CodeProgram0;
        PanelHooks::selectBankProgram(currentBank(), Program_Module::Cur_SPr, true);
    }
    // HOLD, MANUAL and TAP TEMPO run nothing.
}

bool MouseDown(QvLOtherCont &c, qint64 x, qint64 y)
{
    c.X_onMouseDown = x;
    c.Y_onMouseDown = y;
    if (c.CntType == kKindKnob) {
        if (c.Min == 0 && c.Max == 2) {
            // Small ranges step by clicks and never start a drag. The step counts from chValue,
            // the last request, so 0, 1, 2 and back to 0.
            request(c, c.chValue == 0 ? 1 : c.chValue == 1 ? 2 : c.Min);
            return false;
        }
        if (c.Min == 0 && c.Max == 1) {
            request(c, c.chValue == c.Min ? c.Max : c.Min);
            return false;
        }
        c.DragOn = true;
        // The drag is measured from this value, so it must be taken at the press.
        c.bValue = c.xValue;
        return true;
    }
    if (c.CntType == kKindSquare || c.CntType == kKindWide)
        request(c, c.xValue == 0 ? 1 : 0);
    return false;
}

void MouseDrag(QvLOtherCont &c, qint64 x, qint64 y)
{
    if (!c.DragOn)
        return;
    // Ranges ending below 15 need 15 pixels a step, larger ones move one step a pixel.
    const qint64 d = c.Max < 15 ? 15 : 1;
    switch (QvLVirContGesture::knobMode()) {
    case QvLVirContGesture::kModeCircular:
        otherCircularDrag(c, x, y);
        break;
    case QvLVirContGesture::kModeVertical:
        // y grows downwards, so moving up raises the value: from 64, ten pixels up on a 0..127
        // knob gives 64 + 10 = 74.
        request(c, c.bValue - (y - c.Y_onMouseDown) / d);
        break;
    case QvLVirContGesture::kModeBoth:
        request(c, c.bValue - (y - c.Y_onMouseDown) / d + (x - c.X_onMouseDown) / d);
        break;
    default:
        break;
    }
}

void MouseUp(QvLOtherCont &c, qint64, qint64)
{
    c.DragOn = false;
    c.DownOn = false;
}

bool MouseWheel(QvLOtherCont &c, qint64 delta)
{
    const int step = QvLVirContGesture::wheelStep();
    // Steps count from the shown value, not from the last request.
    if (delta < 0)
        request(c, c.xValue - step);
    else if (delta > 0)
        request(c, c.xValue + step);
    return false;
}

qint64 GetValueK(const QvLOtherCont &c, qint64 v)
{
    return KnobTurn::filmFrame(v, c.Min, c.Range);
}

void GetImage(QvLOtherCont &c, QPainter &g)
{
    if (c.CntType < 0 || !c.Visible)
        return;
    const float s = c.ScaleP;
    if (c.CntType == kKindKnob) {
        // The frame is kept in the control as well as drawn.
        c.KnobIndex = GetValueK(c, c.xValue);
        QvLVirContPainter::drawKnobFilm(g, c.KnobIndex, c.Left, c.Top, c.Width, s);
        QvLVirContPainter::drawKnobText(g, c.xCaption, c.Left, c.Top, c.Width, s, kOtherKnobTextBaseline);
    } else if (c.CntType == kKindSquare) {
        QvLVirContPainter::drawSquareButton(g, c.xValue, c.Left, c.Top, c.Width, s);
    } else if (c.CntType == kKindWide) {
        QvLVirContPainter::drawWideButton(g, c.xValue, c.Left, c.Top, c.Width, s);
    }
}

} // namespace QvLOtherContView
