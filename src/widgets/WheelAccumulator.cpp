#include "widgets/WheelAccumulator.h"

#include <QWheelEvent>

QPoint WheelAccumulator::take(const QWheelEvent *event)
{
    return take(event->angleDelta());
}

QPoint WheelAccumulator::take(const QPoint &angleDelta)
{
    m_rest += QPoint(-angleDelta.x(), -angleDelta.y());
    // Division truncates toward zero, so a partial step keeps its sign in the remainder.
    const QPoint steps(m_rest.x() / UnitsPerStep, m_rest.y() / UnitsPerStep);
    m_rest -= steps * UnitsPerStep;
    return steps;
}
