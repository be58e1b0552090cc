/*
 * Sleeps on a single-shot QTimer towards a stored due time; each wake-up either sleeps again for
 * the rest or emits timeout().
 */
#include "core/PacedTimer.h"

#include <QElapsedTimer>

namespace {

std::function<qint64()> &clockFunction()
{
    // Built on first use, so setClock() and now() work even during static initialisation.
    static std::function<qint64()> clock;
    return clock;
}

qint64 steadyNow()
{
    static QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed();
}

} // namespace

PacedTimer::PacedTimer(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PacedTimer::wake);
}

qint64 PacedTimer::now()
{
    const std::function<qint64()> &clock = clockFunction();
    return clock ? clock() : steadyNow();
}

void PacedTimer::setClock(std::function<qint64()> clock)
{
    clockFunction() = std::move(clock);
}

void PacedTimer::start(int ms)
{
    m_interval = ms;
    start();
}

void PacedTimer::start()
{
    const int wait = qMax(0, m_interval);
    m_due = now() + wait;
    m_timer.start(wait);
}

void PacedTimer::wake()
{
    const qint64 left = m_due - now();
    // With 100 ms asked and a wake-up at 97, left is 3 and the timer sleeps 3 ms more.
    if (left > 0) {
        m_timer.start(int(left));
        return;
    }
    emit timeout();
}
