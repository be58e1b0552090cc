#include "osupdate/OsUpdateRun.h"

#include "midi/MIDI_Module.h"

OsUpdateRun::OsUpdateRun(QList<QByteArray> messages, OsUpdateClock &clock, QObject *parent)
    : QObject(parent)
    , m_messages(std::move(messages))
    , m_clock(clock)
{
    for (const QByteArray &m : m_messages)
        m_total += m.size();
}

OsUpdateRun::~OsUpdateRun()
{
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
        sendNext();
    });
}

void OsUpdateRun::sendNext()
{
    if (m_next >= m_messages.size()) {
        m_pauseLeftMs = PauseMs;
        setState(State::Pausing);
        m_clock.schedule(PauseTickMs, [this] { pauseTick(); });
        return;
    }
    const QByteArray &message = m_messages.at(m_next++);
    if (!MIDI_Module::Send_sysex_os(message)) {
        m_clock.cancel();
        MIDI_Module::releasePort();
        setState(State::Failed);
        return;
    }
    m_sent += message.size();
    emit progress();
    m_clock.schedule(MIDI_Module::sender().osPauseMs(int(message.size())), [this] { sendNext(); });
}

void OsUpdateRun::pauseTick()
{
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
    if (m_state == State::Sending || m_state == State::Pausing)
        MIDI_Module::releasePort();
    if (m_state != State::Finished && m_state != State::Failed && m_state != State::Ready)
        setState(State::Finished);
}
