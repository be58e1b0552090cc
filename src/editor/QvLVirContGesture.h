#pragma once
// What a parameter control does with the mouse and the wheel, and the rules a change passes
// before it is sent (range clamp, the last wave switch that stays on, the exclusive key-split
// switches). A gesture never writes the value itself: it computes a candidate into chValue and
// sends it; the value comes back into the control when the edit program stores it.
// Coordinates are the control's own: (0, 0) at its top-left corner, in section pixels.
#include <QtGlobal>

class QvLVirCont;

namespace QvLVirContGesture {

// Parameters with rules of their own.
inline constexpr qint64 kSplitLow = 180;
inline constexpr qint64 kSplitHigh = 181;
inline constexpr qint64 kArpOctave = 185;
inline constexpr qint64 kArpRepeat = 186;
// The three wave switches of each oscillator (triangle, saw, pulse).
inline constexpr qint64 kOsc1Waves[3] = {7, 9, 11};
inline constexpr qint64 kOsc2Waves[3] = {8, 10, 12};

// Thresholds of the press, in pixels (they do not follow the zoom).
inline constexpr qint64 kArpLedColumnWidth = 28;
inline constexpr qint64 kArpLedPitch = 20;
// Thresholds that follow the zoom (multiplied by the control's ScaleP).
inline constexpr float kKnobLabelTop = 44.0f;
inline constexpr float kStripKeyboardPitch = 48.0f;
inline constexpr float kStripModulePitch = 19.0f;
inline constexpr float kOctavePitch = 30.0f;
inline constexpr float kRouteButtonTop = 175.0f;

// Knob drag modes (Preferences_Module::Pref_Control[1]).
inline constexpr int kModeCircular = 0;
inline constexpr int kModeVertical = 1;
inline constexpr int kModeBoth = 2;

// True refuses a change of c to value (the last wave switch of an oscillator stays on).
bool isBlocked(const QvLVirCont &c, qint64 value);
// Before a key-split switch changes, the other one is turned off (stored and sent).
void isSplit(const QvLVirCont &c, qint64 value);
// Clamps chValue and sends it when it differs from xValue and is not refused.
void Send_Change(QvLVirCont &c);

// A press; true when the control takes the drags and the release that follow.
bool MouseDown(QvLVirCont &c, qint64 x, qint64 y);
void MouseDrag(QvLVirCont &c, qint64 x, qint64 y);
void MouseUp(QvLVirCont &c, qint64 x, qint64 y);
// One wheel step: delta > 0 raises by the wheel step setting, delta < 0 lowers; answers false.
bool MouseWheel(QvLVirCont &c, qint64 delta);
void MouseEnter(QvLVirCont &c);
void MouseExit(QvLVirCont &c);

// Value offset of a circular knob for a pointer at (x, y) about (centre, centre);
// -1 at the centre point itself.
qint64 KnobImg_Turn(const QvLVirCont &c, qint64 x, qint64 y, qint64 centre);
void SwitchArpLedGesture(QvLVirCont &c, qint64 y);
void SwitchStripLedGesture(QvLVirCont &c, qint64 v);
void SwitchStripLedGesture_K(QvLVirCont &c, qint64 x);
void SwitchStripLedGesture_M(QvLVirCont &c, qint64 y);
void SwitchTranspose(QvLVirCont &c, qint64 x);
void RouteAction(QvLVirCont &c, qint64 x, qint64 y);

// The settings read at every wheel turn and drag (wheel step +1/-1, knob mode 0..2).
int wheelStep();
int knobMode();

} // namespace QvLVirContGesture
