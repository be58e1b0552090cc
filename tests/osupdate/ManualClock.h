#pragma once
// A clock the test moves by hand: advance(ms) runs every step that falls due on the way, at its
// own time, so a 40-second update takes no time and every step's moment can be checked.
#include "osupdate/OsUpdateClock.h"

class ManualClock : public OsUpdateClock
{
public:
    void schedule(int ms, std::function<void()> step) override
    {
        m_due = m_now + ms;
        m_step = std::move(step);
    }
    void cancel() override { m_step = nullptr; }

    void advance(qint64 ms)
    {
        const qint64 end = m_now + ms;
        while (m_step && m_due <= end) {
            m_now = m_due;
            auto step = std::move(m_step);
            m_step = nullptr;
            step();
        }
        m_now = end;
    }
    qint64 now() const { return m_now; }
    bool pending() const { return bool(m_step); }

private:
    qint64 m_now = 0;
    qint64 m_due = 0;
    std::function<void()> m_step;
};
