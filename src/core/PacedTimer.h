#pragma once
// A single-shot timer for what goes to the instrument: timeout() comes once, never before the
// interval has passed since the timer was started, as read on a monotonic clock. Qt lets a coarse
// timer wake up to 5 % early and rounds even a precise one to whole milliseconds, so every
// wake-up reads the clock and, when early, sleeps again for what is left.
//
// The MIDI transports that send each message as it is given hold a paced message on one until
// its pause after the previous paced message has passed (MidiTransport::sendPaced); the bank
// receive and the OS update pace themselves with it.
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
    void stop() { m_timer.stop(); }

    // The clock every paced timer reads, in milliseconds. A steady clock unless a test puts in
    // its own; an empty function puts the steady clock back.
    static qint64 now();
    static void setClock(std::function<qint64()> clock);

signals:
    void timeout();

private:
    void wake();

    QTimer m_timer;
    int m_interval = 0;
    qint64 m_due = 0;
};
