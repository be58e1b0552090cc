#pragma once
// The one wheel rule of the editor: the vertical delta is positive when the wheel turns toward
// the user (the view scrolls down), so delta = -angleDelta().y(); one step per 120 units, and
// partial deltas (touchpads) accumulate until they make a whole step.
#include <QPoint>

class QWheelEvent;

class WheelAccumulator
{
public:
    // Adds the event's deltas and returns the whole steps now due (x, y), each with its sign:
    // y > 0 toward the user, y < 0 away. The remainder is kept for the next event.
    QPoint take(const QWheelEvent *event);
    QPoint take(const QPoint &angleDelta);
    void reset() { m_rest = QPoint(); }

    static constexpr int UnitsPerStep = 120;

private:
    QPoint m_rest;
};
