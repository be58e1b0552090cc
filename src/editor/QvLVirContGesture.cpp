/*
 * Turns mouse and wheel input on a parameter control into a candidate value and sends it when the
 * rules allow. MouseDown chooses the gesture by CntType: some kinds act at once, while knobs and
 * labels wait for the drag or release that follows. Value gestures go through Send_Change, which
 * clamps, drops unchanged or blocked values, clears the opposite split switch and then sends.
 * Label clicks go their own way, toggling the control or asking for a popup. The press stores the
 * start point, bValue and the DragOn or DownOn flag, which MouseDrag and MouseUp rely on.
 */
#include "editor/QvLVirContGesture.h"

#include "core/Declaration_Module.h"
#include "editor/KnobTurn.h"
#include "editor/ModuleNew.h"
#include "params/ModelSelect.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"
#include "prefs/Preferences_Module.h"

#include <algorithm>

namespace QvLVirContGesture {

namespace {

constexpr qint64 kArpLedCount = 3;

// The other two wave switches of the oscillator that `number` belongs to; false when it is
// not a wave switch.
bool otherWaves(qint64 number, qint64 &first, qint64 &second)
{
    for (const qint64 *waves : {kOsc1Waves, kOsc2Waves}) {
        for (int k = 0; k < 3; ++k) {
            if (waves[k] != number)
                continue;
            // The remainder wraps round the table: for 9 in {7, 9, 11} the others are 11 and 7.
            first = waves[(k + 1) % 3];
            second = waves[(k + 2) % 3];
            return true;
        }
    }
    return false;
}

qint64 valueOf(qint64 number)
{
    const QvLVirCont *other = Ror_2_Module::Par(number);
    // A control that does not exist counts as off.
    return other != nullptr ? other->xValue : 0;
}

void sendCandidate(QvLVirCont &c, qint64 candidate)
{
    c.chValue = candidate;
    Send_Change(c);
}

void labelAction(QvLVirCont &c)
{
    // A two-state parameter flips directly, as a popup would offer only the other value.
    if (c.Min == 0 && c.Max == 1) {
        c.ToggleValue();
        return;
    }
    c.CallType = ModuleNew::CallPopup;
    // The popup call passes Max where a value change passes the new value. A negative NRPN sends
    // nothing.
    if (c.NRPN >= 0)
        ModuleNew::SendParamChange(ModuleNew::CallPopup, c.xIndex, c.Param, c.NRPN, c.Max, true);
}

// The click steps of the arpeggiator knobs: they count on from the last candidate.
void arpClickStep(QvLVirCont &c)
{
    if (c.Min != 0)
        return;
    // A range of 0..2 runs 0, 1, 2, 0 and a range of 0..3 runs 0, 1, 2, 3, 0; other ranges do not
    // react to clicks.
    if (c.Max == 2)
        sendCandidate(c, c.chValue == 0 ? 1 : c.chValue == 1 ? 2 : 0);
    else if (c.Max == 3)
        sendCandidate(c, c.chValue == 0 ? 1 : c.chValue == 1 ? 2 : c.chValue == 2 ? 3 : 0);
}

void circularDrag(QvLVirCont &c, qint64 x, qint64 y)
{
    const std::optional<qint64> v =
        KnobTurn::circularTarget(c.Min, c.Max, c.chValue, x, y, qint64(float(c.Width) / 2.0f));
    if (v)
        sendCandidate(c, *v);
}

} // namespace

int wheelStep()
{
    const int step = Preferences_Module::Pref_Control[Preferences_Module::WheelStepIndex];
    // Only the sign of the setting counts, so 0 gives +1 and the step is never zero. A negative
    // setting reverses the wheel.
    return step < 0 ? -1 : 1;
}

int knobMode()
{
    return Preferences_Module::Pref_Control[Preferences_Module::KnobMotionIndex];
}

bool isBlocked(const QvLVirCont &c, qint64 value)
{
    // Turning a wave on can't leave the oscillator without one, so only other values need the
    // test.
    if (value == 1)
        return false;
    qint64 first = 0;
    qint64 second = 0;
    if (!otherWaves(c.xIndex, first, second))
        return false;
    // With 7 on and 9 and 11 both off, the sum is 0 and switching 7 off is refused.
    return valueOf(first) + valueOf(second) == 0;
}

void isSplit(const QvLVirCont &c, qint64 /*value*/)
{
    const qint64 other = c.xIndex == kSplitLow ? kSplitHigh : kSplitLow;
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    // The edit program decides whether the other switch is on, so this works even without a
    // control for it.
    if (edit.byteAt(int(other)) <= 0)
        return;
    edit.setByte(int(other), 0);
    if (QvLVirCont *otherControl = Ror_2_Module::Par(other))
        otherControl->setValue(0, true);
}

void Send_Change(QvLVirCont &c)
{
    c.chValue = c.clampToRange(c.chValue);
    // Compared after the clamp, so pushing beyond either end sends nothing.
    if (c.chValue == c.xValue)
        return;
    // The check comes before any side effect: a refused change leaves the other parameters alone,
    // though chValue keeps the candidate.
    if (isBlocked(c, c.chValue))
        return;
    // The opposite split switch is cleared before this change is sent, so the two are not on
    // together.
    if (c.xIndex == kSplitLow || c.xIndex == kSplitHigh)
        isSplit(c, c.chValue);
    c.CallType = ModuleNew::CallValue;
    if (c.NRPN >= 0)
        ModuleNew::SendParamChange(ModuleNew::CallValue, c.xIndex, c.Param, c.NRPN, c.chValue, true);
}

bool MouseDown(QvLVirCont &c, qint64 x, qint64 y)
{
    c.X_onMouseDown = x;
    c.Y_onMouseDown = y;
    switch (c.CntType) {
    case QvLVirCont::KindLabel:
        c.DownOn = true;
        return true;
    case QvLVirCont::KindKnob:
        // Below the caption line a press waits for the release and acts as a label; above it, it
        // starts a drag. At zoom 1, y = 44 still drags and 45 is the label.
        if (c.hasLab && float(y) > kKnobLabelTop * c.ScaleP) {
            c.DownOn = true;
        } else {
            c.DragOn = true;
            c.bValue = c.xValue;
        }
        return true;
    case QvLVirCont::KindArpKnob:
        // The left 28 pixels hold the LEDs, where a press picks a value directly; the rest steps
        // through the values.
        if (x < kArpLedColumnWidth)
            SwitchArpLedGesture(c, y);
        else
            arpClickStep(c);
        return false;
    case QvLVirCont::KindLedButton:
    case QvLVirCont::KindWideButton:
        sendCandidate(c, c.xValue == 0 ? 1 : 0);
        return false;
    case QvLVirCont::KindLedStrip:
        // The strip runs across on the keyboard model and down on the others, so the matching
        // coordinate is passed.
        SwitchStripLedGesture(c, ModelSelect::MODEL_ID == ModelSelect::ModelKeyboard ? x : y);
        return false;
    case QvLVirCont::KindRouting:
        RouteAction(c, x, y);
        return false;
    case QvLVirCont::KindOctave:
        SwitchTranspose(c, x);
        return false;
    default:
        return false;
    }
}

void MouseDrag(QvLVirCont &c, qint64 x, qint64 y)
{
    if (!c.DragOn || c.CntType != QvLVirCont::KindKnob)
        return;
    // Kept as fractions until the sum is converted, so with kModeBoth small moves on the two axes
    // add up.
    const float d = KnobTurn::dragDivisor(c.Max);
    const float up = float(y - c.Y_onMouseDown) / d;
    const float right = float(x - c.X_onMouseDown) / d;
    switch (knobMode()) {
    case kModeVertical:
        // Measured from the value at the press, so rounding does not build up from one move to the
        // next.
        sendCandidate(c, qint64(float(c.bValue) - up));
        break;
    case kModeBoth:
        sendCandidate(c, qint64(float(c.bValue) - up + right));
        break;
    case kModeCircular:
        circularDrag(c, x, y);
        break;
    default:
        break;
    }
}

void MouseUp(QvLVirCont &c, qint64 /*x*/, qint64 /*y*/)
{
    // The label acts on release. The flags are cleared only afterwards, because these tests read
    // DownOn.
    if (c.hasLab && c.DownOn)
        labelAction(c);
    if (c.CntType == QvLVirCont::KindLabel && c.DownOn)
        labelAction(c);
    c.DragOn = false;
    c.DownOn = false;
}

bool MouseWheel(QvLVirCont &c, qint64 delta)
{
    if (delta < 0)
        sendCandidate(c, c.xValue - wheelStep());
    else if (delta > 0)
        sendCandidate(c, c.xValue + wheelStep());
    return false;
}

void MouseEnter(QvLVirCont &c)
{
    c.CallType = 2;
}

void MouseExit(QvLVirCont &c)
{
    c.CallType = 3;
}

qint64 KnobImg_Turn(const QvLVirCont &c, qint64 x, qint64 y, qint64 centre)
{
    return KnobTurn::offsetAt(c.Min, c.Max, x, y, centre).value_or(-1);
}

void SwitchArpLedGesture(QvLVirCont &c, qint64 y)
{
    if (y < 0 || y >= kArpLedCount * kArpLedPitch)
        return;
    const qint64 fromTop = y / kArpLedPitch; // 0 top, 1 middle, 2 bottom
    // The octave knob lights bottom, middle, top for 0, 1, 2; the repeat knob for 1, 2, 3.
    const qint64 base = c.xIndex == kArpRepeat ? 1 : 0;
    // Counts from the bottom LED: y = 45 is row 2, giving 0 for octave and 1 for repeat; y = 5 is
    // row 0, giving 2 and 3.
    const qint64 v = base + (kArpLedCount - 1 - fromTop);
    sendCandidate(c, std::clamp(v, c.Min, std::max(c.Min, c.Max)));
}

void SwitchStripLedGesture(QvLVirCont &c, qint64 v)
{
    if (ModelSelect::MODEL_ID == ModelSelect::ModelKeyboard)
        SwitchStripLedGesture_K(c, v);
    else
        SwitchStripLedGesture_M(c, v);
}

void SwitchStripLedGesture_K(QvLVirCont &c, qint64 x)
{
    const float pitch = kStripKeyboardPitch * c.ScaleP;
    if (pitch <= 0.0f)
        return;
    // Each position is one pitch wide: x = 100 gives 2 at zoom 1 (pitch 48) and 1 at zoom 1.5
    // (pitch 72).
    const qint64 v = qint64(float(x) / pitch);
    sendCandidate(c, std::clamp(v, c.Min, std::max(c.Min, c.Max)));
}

void SwitchStripLedGesture_M(QvLVirCont &c, qint64 y)
{
    // The pitch is cut to whole pixels before the division, 28 at zoom 1.5. A tiny zoom makes it
    // 0, which the next test catches.
    const qint64 k = qint64(kStripModulePitch * c.ScaleP);
    if (k <= 0)
        return;
    sendCandidate(c, std::clamp(y / k, c.Min, std::max(c.Min, c.Max)));
}

void SwitchTranspose(QvLVirCont &c, qint64 x)
{
    const qint64 k = qint64(kOctavePitch * c.ScaleP);
    if (k <= 0)
        return;
    // At zoom 1, x = 65 gives 65 / 30 = 2; clicks past the last position are clamped to Max.
    sendCandidate(c, std::clamp(x / k, c.Min, std::max(c.Min, c.Max)));
}

void RouteAction(QvLVirCont &c, qint64 /*x*/, qint64 y)
{
    // Only the button at the bottom reacts; clicks on the LED rows above it do nothing.
    if (float(y) < kRouteButtonTop * c.ScaleP)
        return;
    // Steps up from the shown value and returns to 0 after Max.
    sendCandidate(c, c.xValue < c.Max ? c.xValue + 1 : 0);
}

} // namespace QvLVirContGesture
