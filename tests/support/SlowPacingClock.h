#pragma once
// A clock for the paced timers that runs at 4/5 of real time, installed for the life of the
// object. Every timer wake-up then reads as early on it, so a pacing that trusts its timer
// instead of the clock shows gaps below the interval; tests stamp what they see with now().
#include "core/PacedTimer.h"

#include <QElapsedTimer>

class SlowPacingClock
{
public:
    SlowPacingClock()
    {
        m_real.start();
        PacedTimer::setClock([this] { return m_real.elapsed() * 4 / 5; });
    }
    ~SlowPacingClock() { PacedTimer::setClock(nullptr); }
    SlowPacingClock(const SlowPacingClock &) = delete;
    SlowPacingClock &operator=(const SlowPacingClock &) = delete;

    static qint64 now() { return PacedTimer::now(); }

private:
    QElapsedTimer m_real;
};
