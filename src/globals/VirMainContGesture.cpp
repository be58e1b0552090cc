/*
 * Turns mouse and wheel gestures on a drawn control into edits of its setting. A gesture puts the
 * wanted value in chValue, Send_Change clamps it and drops it if it equals the shown xValue, and
 * SendGlobalChange shows it through the hook and sends it as NRPN. MouseDown records the start
 * state that MouseDrag and MouseUp rely on, so it has to come first.
 */
#include "globals/VirMainContGesture.h"

#include "core/Declarations.h"
#include "core/Services.h"
#include "editor/KnobTurn.h"
#include "globals/GlobalStore.h"
#include "globals/GlobalsHooks.h"
#include "midi/MIDI_Module.h"
#include "params/Global_Module.h"
#include "prefs/Preferences_Module.h"

namespace VirMainContGesture {

namespace {
constexpr qint64 StripHeight = 18;     // a value field answers presses in its top rows only
constexpr qint64 LedColumns = 24;      // an LED switch answers presses left of this
constexpr qint64 GestureMidiChannelGlobal = 2;

int prefControl(int index)
{
    return Preferences_Module::Pref_Control[size_t(index)];
}

void circularDrag(VirMainCont &c, qint64 x, qint64 y)
{
    // The value follows the pointer's angle; a jump across the gap at the bottom is ignored.
    const std::optional<qint64> v = KnobTurn::circularTarget(c.Min, c.Max, c.chValue, x, y, c.Width / 2);
    if (!v)
        return;
    c.chValue = *v;
    Send_Change(c);
}
} // namespace

void setValue(VirMainCont &c, qint64 v, bool send)
{
    // xValue comes first, since the text and the knob frame are worked out from it.
    c.xValue = c.clampToRange(v);
    c.xCaption = Global_Module::MainValDes(c.xIndex, c.xValue);
    if (c.CntType == VirMainCont::KindKnob)
        c.KnobIndex = GetValueK(c, c.xValue);
    if (send)
        SendGlobalChange(c, CallEdit, c.xValue, true);
}

qint64 GetValueK(const VirMainCont &c, qint64 v)
{
    return KnobTurn::filmFrame(v, c.Min, c.Range);
}

std::optional<qint64> KnobImg_Turn(const VirMainCont &c, qint64 x, qint64 y, qint64 centre)
{
    return KnobTurn::offsetAt(c.Min, c.Max, x, y, centre);
}

bool MouseDown(VirMainCont &c, qint64 x, qint64 y)
{
    c.X_onMouseDown = x;
    c.Y_onMouseDown = y;
    switch (c.CntType) {
    case VirMainCont::KindValue:
        if (y >= StripHeight)
            return false;
        // The press merely arms the field; the pop-up opens on release.
        c.DownOn = true;
        return true;
    case VirMainCont::KindKnob:
        c.DragOn = true;
        // The drag counts from this starting value, not from the last step, so rounding does not
        // add up.
        c.bValue = c.xValue;
        return true;
    case VirMainCont::KindLedSwitch:
        if (x > LedColumns)
            return false;
        c.chValue = c.xValue == 0 ? 1 : 0;
        Send_Change(c);
        // The switch has already flipped on the press, so no drag or release is wanted.
        return false;
    default:
        return false;
    }
}

void MouseDrag(VirMainCont &c, qint64 x, qint64 y)
{
    if (!c.DragOn || c.CntType != VirMainCont::KindKnob)
        return;
    // Short ranges need 15 pixels a step. With Max 10, a start at 4 and the pointer 30 pixels up,
    // the value is 4 + 30 / 15 = 6.
    const qint64 d = c.Max < 15 ? 15 : 1;
    switch (prefControl(Preferences_Module::KnobMotionIndex)) {
    case 0:
        circularDrag(c, x, y);
        return;
    case 1:
        c.chValue = c.bValue - (y - c.Y_onMouseDown) / d;
        Send_Change(c);
        return;
    case 2:
        // Up and right both raise the value, each divided on its own: with d 15, 15 pixels up and
        // 30 right add 1 + 2 = 3.
        c.chValue = c.bValue - (y - c.Y_onMouseDown) / d - (-(x - c.X_onMouseDown)) / d;
        Send_Change(c);
        return;
    default:
        return;
    }
}

void MouseUp(VirMainCont &c, qint64 /*x*/, qint64 y)
{
    // Released below the strip, the press is dropped without a pop-up. The flags are cleared
    // either way.
    if (c.CntType == VirMainCont::KindValue && c.DownOn && y < StripHeight)
        SendGlobalChange(c, CallMenu, c.Max, true);
    c.DragOn = false;
    c.DownOn = false;
}

bool MouseWheel(VirMainCont &c, qint64 delta)
{
    if (delta == 0)
        return false;
    const qint64 step = prefControl(Preferences_Module::WheelStepIndex);
    // Steps from the shown value; an overshoot is clamped in Send_Change, so turning on at a limit
    // sends nothing.
    c.chValue = delta < 0 ? c.xValue - step : c.xValue + step;
    Send_Change(c);
    return false;
}

void Send_Change(VirMainCont &c)
{
    c.chValue = c.clampToRange(c.chValue);
    if (c.chValue != c.xValue)
        SendGlobalChange(c, CallEdit, c.chValue, true);
}

void SendGlobalChange(VirMainCont &c, qint64 callType, qint64 value, bool send)
{
    if (callType == CallMenu) {
        // The pop-up's choice replaces the value passed in; a negative one ends the edit before
        // anything is shown.
        value = GlobalsHooks::valueMenu(int(c.xIndex));
        if (value < 0)
            return;
    }
    // Shown ahead of the checks below, which hold back just the sending.
    GlobalsHooks::showValue(int(c.xIndex), value);
    if (Declarations::GONOT)
        return;
    if (c.DontChange && Services::speechOn && Services::speechOn())
        return;
    if (!send)
        return;
    MIDI_Module::Send_NRPN(int(c.NRPN), int(value));
    // Follows the send, so the NRPN still leaves on the old channel.
    if (c.xIndex == GestureMidiChannelGlobal)
        Global_Module::followGlobalChannel(value);
}

} // namespace VirMainContGesture
