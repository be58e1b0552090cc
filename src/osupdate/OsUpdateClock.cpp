/*
 * Holds one step beside a paced timer and runs it on timeout.
 */
#include "osupdate/OsUpdateClock.h"

TimerClock::TimerClock()
{
    QObject::connect(&m_timer, &PacedTimer::timeout, [this] {
        // Moved out before the call, because the step may itself call schedule() and store its
        // successor in m_step.
        auto step = std::move(m_step);
        m_step = nullptr;
        if (step)
            step();
    });
}

void TimerClock::schedule(int ms, std::function<void()> step)
{
    m_step = std::move(step);
    m_timer.start(ms);
}

void TimerClock::cancel()
{
    m_timer.stop();
    m_step = nullptr;
}
