#pragma once
// What the drawn control of a global setting does: its value and text, the knob's film frame
// and angle, the mouse and wheel gestures, and the road of an edit to the pane and the
// instrument (SendGlobalChange). Mouse coordinates are the control's own.
#include "params/VirMainCont.h"

#include <optional>

namespace VirMainContGesture {

inline constexpr qint64 CallEdit = 1;  // SendGlobalChange: show and send value
inline constexpr qint64 CallMenu = 99; // SendGlobalChange: ask the value pop-up first

// Clamps v, sets the value text (and the knob's frame); with send, the clamped value goes the
// way of an edit. Painting is the painter's: the pane draws after this.
void setValue(VirMainCont &c, qint64 v, bool send);
// Film frame 0..54 of a knob's value.
qint64 GetValueK(const VirMainCont &c, qint64 v);
// Value offset from Min of a pointer at (x, y) about the centre (centre, centre); nothing at
// the centre point.
std::optional<qint64> KnobImg_Turn(const VirMainCont &c, qint64 x, qint64 y, qint64 centre);

// True: the host sends the drag and the release of this gesture to the control.
bool MouseDown(VirMainCont &c, qint64 x, qint64 y);
void MouseDrag(VirMainCont &c, qint64 x, qint64 y);
void MouseUp(VirMainCont &c, qint64 x, qint64 y);
// One wheel step, delta < 0 or > 0 (0 does nothing); always false.
bool MouseWheel(VirMainCont &c, qint64 delta);

// chValue clamped; an edit when it differs from the shown value.
void Send_Change(VirMainCont &c);
// Shows value on the pane and, unless incoming data is being applied, sends it as NRPN; the
// MIDI-channel setting also moves the editor's channel.
void SendGlobalChange(VirMainCont &c, qint64 callType, qint64 value, bool send);

} // namespace VirMainContGesture
