/*
 * Steps one scroll bar at a time: Start replaces the bar, step and period, and each timeout calls
 * Increase through Action. The QPointer turns null when the bar is destroyed, so a later firing
 * does nothing.
 */
#include "sequencer/ui/Scroll_Timer.h"

#include "sequencer/ui/SQ_ScrollClass.h"

namespace {
constexpr int InitialPeriodMs = 1000;
}

Scroll_Timer::Scroll_Timer(QObject *parent)
    : QTimer(parent)
{
    setInterval(InitialPeriodMs);
    setSingleShot(false);
    connect(this, &QTimer::timeout, this, &Scroll_Timer::Action);
}

void Scroll_Timer::Start(SQ_ScrollClass *bar, int periodMs, int step)
{
    Scroll = bar;
    tm_Command = step;
    start(periodMs);
}

void Scroll_Timer::Stop()
{
    if (isActive())
        stop();
}

void Scroll_Timer::Action()
{
    if (Scroll)
        Scroll->Increase(tm_Command);
}
