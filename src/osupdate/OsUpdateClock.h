#pragma once
// The time source of an update run: one pending step at a time, run once after a delay. The
// transmit window uses TimerClock (a paced timer of the event loop: a step never runs before its
// delay has passed since it was scheduled, which is what keeps the packets apart); tests use a
// clock they advance by hand, so that 40 seconds of an update take no time.
#include "core/PacedTimer.h"

#include <functional>

class OsUpdateClock
{
public:
    virtual ~OsUpdateClock() = default;
    // Runs `step` once, `ms` milliseconds from now, replacing any step still pending.
    virtual void schedule(int ms, std::function<void()> step) = 0;
    // Forgets the pending step.
    virtual void cancel() = 0;
};

class TimerClock : public OsUpdateClock
{
public:
    TimerClock();
    void schedule(int ms, std::function<void()> step) override;
    void cancel() override;

private:
    PacedTimer m_timer;
    std::function<void()> m_step;
};
