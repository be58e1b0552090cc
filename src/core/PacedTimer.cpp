#include "core/PacedTimer.h"

#include <QElapsedTimer>
#include <limits>

namespace {

std::function<qint64()> &clockFunction()
{
    static std::function<qint64()> clock;
    return clock;
}

// The last hand-over marked, on the clock of now().
qint64 g_handOver = std::numeric_limits<qint64>::min();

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
    startFrom(now(), m_interval);
}

void PacedTimer::markHandOver()
{
    g_handOver = now();
}

void PacedTimer::startAfterSend(qint64 sendBegan, int ms)
{
    startFrom(qMax(sendBegan, g_handOver), ms);
}

void PacedTimer::startFrom(qint64 since, int ms)
{
    m_interval = ms;
    m_due = since + qMax(0, ms);
    m_timer.start(int(qBound(qint64(0), m_due - now(), qint64(qMax(0, ms)))));
}

void PacedTimer::wake()
{
    const qint64 left = m_due - now();
    if (left > 0) {
        m_timer.start(int(left));
        return;
    }
    emit timeout();
}
