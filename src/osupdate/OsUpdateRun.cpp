/*
 * Drives a transfer as a chain of clock steps, each scheduling the next: start() arms the run,
 * sendNext() walks m_plan, pauseTick() counts the pause down and a last step finishes. The port is
 * held from the first sending step until the pause ends or the run stops early, and m_state tells
 * abort() and the destructor whether they must release it. The clock is borrowed and must outlive
 * the run.
 */
#include "osupdate/OsUpdateRun.h"

#include "midi/MIDI_Module.h"
#include "midi/MidiTransport.h"

namespace {

quint64 lateCycles()
{
    const MidiTransport *transport = MIDI_Module::transport();
    return transport ? transport->lateCycles() : 0;
}

} // namespace

// m_image joins the member, since the parameter has been moved from by then; this needs m_messages
// declared before m_image, and m_image before m_total.
OsUpdateRun::OsUpdateRun(QList<QByteArray> messages, OsUpdateClock &clock, QObject *parent)
    : QObject(parent)
    , m_messages(std::move(messages))
    , m_image(m_messages.join())
    , m_clock(clock)
    , m_total(m_image.size())
{
}

OsUpdateRun::~OsUpdateRun()
{
    // The pending step captures this, so it must not outlive the run.
    m_clock.cancel();
    if (m_state == State::Sending || m_state == State::Pausing)
        MIDI_Module::releasePort();
}

void OsUpdateRun::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

void OsUpdateRun::start()
{
    if (m_state != State::Ready)
        return;
    setState(State::Armed);
    m_clock.schedule(StartDelayMs, [this] {
        MIDI_Module::holdPort();
        setState(State::Sending);
        // Cut when the sending begins, for the output open then.
        m_plan = MIDI_Module::sender().osPlan(m_messages);
        if (m_plan.isEmpty()) {
            fail();
            return;
        }
        m_lateAtFirst = lateCycles();
        sendNext();
    });
}

void OsUpdateRun::sendNext()
{
    if (m_next >= m_plan.size()) {
        m_pauseLeftMs = PauseMs;
        setState(State::Pausing);
        m_clock.schedule(PauseTickMs, [this] { pauseTick(); });
        return;
    }
    // Offsets count from the start of the joined messages, not within one message.
    const MidiSender::Chunk packet = m_plan.at(m_next++);
    if (!MIDI_Module::Send_sysex_os(m_image.mid(packet.offset, packet.length))) {
        fail();
        return;
    }
    m_sent += packet.length;
    emit progress();
    m_clock.schedule(packet.pauseAfterMs, [this] { sendNext(); });
}

// Nothing more goes out: the rest of the file is not sent and the port is free again.
void OsUpdateRun::fail()
{
    m_clock.cancel();
    MIDI_Module::releasePort();
    setState(State::Failed);
}

void OsUpdateRun::pauseTick()
{
    // A second after the last packet: the service has told whether it ran late while they went.
    if (m_pauseLeftMs == PauseMs && lateCycles() != m_lateAtFirst) {
        m_ranLate = true;
        emit ranLateSeen();
    }
    // From 30000, 29 ticks report progress; the thirtieth reaches 0 and releases the port.
    m_pauseLeftMs -= PauseTickMs;
    if (m_pauseLeftMs > 0) {
        emit progress();
        m_clock.schedule(PauseTickMs, [this] { pauseTick(); });
        return;
    }
    MIDI_Module::releasePort();
    setState(State::FollowUp);
    m_clock.schedule(FollowUpMs, [this] { setState(State::Finished); });
}

void OsUpdateRun::abort()
{
    m_clock.cancel();
    // While Armed the port is not yet held, so dropping the step is enough.
    if (m_state == State::Sending || m_state == State::Pausing)
        MIDI_Module::releasePort();
    if (m_state != State::Finished && m_state != State::Failed && m_state != State::Ready)
        setState(State::Finished);
}
