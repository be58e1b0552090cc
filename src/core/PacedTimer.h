#pragma once
// A single-shot timer for what goes to the instrument: timeout() comes once, never before the
// interval has passed since the timer was started (or since the moment it was started from), as
// read on a monotonic clock. Qt lets a coarse timer wake up to 5 % early and rounds even a precise
// one to whole milliseconds, so every wake-up reads the clock and, when early, sleeps again for
// what is left.
//
// A pause between messages counts from the moment the message was handed to the transport
// (startAfterSend): a send waits, bounded, until the transport has really taken the message
// (over JACK, until a process cycle has), and that wait runs within the pause, not before it, so
// the messages keep their interval instead of the interval plus the wait. The MIDI layer marks
// that moment (markHandOver) as the transport takes the message.
#include <QObject>
#include <QTimer>
#include <functional>

class PacedTimer : public QObject
{
    Q_OBJECT
public:
    explicit PacedTimer(QObject *parent = nullptr);

    void setInterval(int ms) { m_interval = ms; }
    int interval() const { return m_interval; }
    bool isSingleShot() const { return true; }
    bool isActive() const { return m_timer.isActive(); }

    // Starts, or starts again, with the set interval (or `ms`, which becomes the interval),
    // counted from now.
    void start();
    void start(int ms);
    // Starts with `ms` (which becomes the interval) counted from the moment the message this pause
    // follows was handed to the transport: the hand-over marked since `sendBegan` (a reading of
    // now() as its send began), else `sendBegan` itself (nothing was handed over, or by a send
    // path that marks nothing). Due at once when that moment is an interval or more ago.
    void startAfterSend(qint64 sendBegan, int ms);
    // A message was handed to the transport now (the MIDI layer, as the transport takes it).
    static void markHandOver();
    void stop() { m_timer.stop(); }

    // The clock every paced timer reads, in milliseconds. A steady clock unless a test puts in
    // its own; an empty function puts the steady clock back.
    static qint64 now();
    static void setClock(std::function<qint64()> clock);

signals:
    void timeout();

private:
    void wake();
    void startFrom(qint64 since, int ms);

    QTimer m_timer;
    int m_interval = 0;
    qint64 m_due = 0;
};
