#pragma once
// One transfer of an OS update, step by step on a clock so that the event loop keeps running:
// half a second after start() the file goes out packet by packet, each followed by its pause
// (MidiSender::osPlan: each message in pieces of 3 or 12 bytes, 1 ms apart); then the instrument gets 30
// seconds, and 10 seconds later the run is finished. From the first packet to the end of the
// 30 seconds the MIDI port is held: nothing else goes to the instrument and received MIDI
// waits. A packet that the output does not take (none open, or one it cannot carry) ends the
// run at once as failed, with the port released; bytesSent() then tells how far it came. A
// service that ran late while the packets went (a JACK xrun: MidiTransport::lateCycles moved from
// the first packet to a second after the last) may have cut a piece: the packets are not sent
// again (the instrument has taken the update as it came), the run goes on, and ranLate() says
// that the update must be run again.
#include "midi/MidiSender.h"
#include "osupdate/OsUpdateClock.h"

#include <QByteArray>
#include <QList>
#include <QObject>

class OsUpdateRun : public QObject
{
    Q_OBJECT
public:
    enum class State { Ready, Armed, Sending, Pausing, FollowUp, Finished, Failed };
    Q_ENUM(State)

    static constexpr int StartDelayMs = 500;
    static constexpr int PauseMs = 30000;
    static constexpr int PauseTickMs = 1000; // the pause counts down in whole seconds
    static constexpr int FollowUpMs = 10000;

    OsUpdateRun(QList<QByteArray> messages, OsUpdateClock &clock, QObject *parent = nullptr);
    ~OsUpdateRun() override;

    // Ready -> Armed; the sending begins StartDelayMs later. Later calls do nothing.
    void start();
    // Ends the run where it stands (nothing more is sent) and releases the port.
    void abort();

    State state() const { return m_state; }
    qint64 bytesSent() const { return m_sent; }
    qint64 totalBytes() const { return m_total; }
    // Whole seconds of the pause still to run (while Pausing).
    int pauseSecondsLeft() const { return m_pauseLeftMs / 1000; }
    // The service ran late while the packets went: a piece may have been cut (known from the
    // pause's first second on; `ranLateSeen` is emitted then).
    bool ranLate() const { return m_ranLate; }

signals:
    void stateChanged(OsUpdateRun::State state);
    void progress();
    void ranLateSeen();

private:
    void setState(State s);
    void sendNext();
    void pauseTick();

    void fail();

    QList<QByteArray> m_messages;
    QByteArray m_image; // the messages joined: the file as it is sent
    QList<MidiSender::Chunk> m_plan;
    OsUpdateClock &m_clock;
    State m_state = State::Ready;
    int m_next = 0;
    qint64 m_sent = 0;
    qint64 m_total = 0;
    int m_pauseLeftMs = 0;
    quint64 m_lateAtFirst = 0; // the service's late cycles as the first packet went
    bool m_ranLate = false;
};
