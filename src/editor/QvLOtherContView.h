#pragma once
// What a panel function control (volume knob, PLAY, RECORD, BANK, FACTORY, PROGRAM, HOLD,
// MANUAL, TAP TEMPO) does with the mouse and the wheel, the action its code runs, and how it
// draws. A gesture requests a value; the action runs when the request differs from the shown
// value; the control shows the new state only when its owner sets it back without acting.
#include <QtGlobal>

class QPainter;
class QvLOtherCont;

namespace QvLOtherContView {

// Clamps chValue and, when it differs from xValue, runs the action of the function code.
void Send_Change(QvLOtherCont &c);

bool MouseDown(QvLOtherCont &c, qint64 x, qint64 y);
void MouseDrag(QvLOtherCont &c, qint64 x, qint64 y);
void MouseUp(QvLOtherCont &c, qint64 x, qint64 y);
bool MouseWheel(QvLOtherCont &c, qint64 delta);

// Film frame 0..54 of the knob for a value.
qint64 GetValueK(const QvLOtherCont &c, qint64 v);
// Draws the control when it has a kind and is visible.
void GetImage(QvLOtherCont &c, QPainter &g);

// The next bank of BANK (within the current half) and of FACTORY (the other half).
qint64 nextBank(qint64 bank);
qint64 otherHalfBank(qint64 bank);

} // namespace QvLOtherContView
