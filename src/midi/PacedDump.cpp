#include "midi/PacedDump.h"

#include "midi/MIDI_Module.h"
#include "midi/MidiTransport.h"

#include <utility>

PacedDump::PacedDump(QObject *parent)
    : QObject(parent)
{
}

PacedDump::~PacedDump()
{
    withdraw();
}

bool PacedDump::send(const QByteArray &message, int pauseMs)
{
    withdraw();
    MidiTransport *transport = MIDI_Module::transport();
    if (!transport)
        return false;
    // Connected before the hand-over: the transport tells from the event loop, never from inside
    // the call, but a notice must find its listener whatever the transport does.
    m_left = connect(transport, &MidiTransport::pacedLeft, this,
                     [this](quint64 number) { told(number, true, QString()); });
    m_failed = connect(transport, &MidiTransport::pacedFailed, this,
                       [this](quint64 number, const QString &cause) { told(number, false, cause); });
    // A transport that goes while the message is held tells nothing more: it did not leave.
    m_gone = connect(transport, &QObject::destroyed, this, [this] { told(m_number, false, QString()); });
    // Its waits for the MIDI service (a late cycle may have cost it), each said as it begins and ends.
    m_wait = connect(transport, &MidiTransport::pacedWaiting, this, [this](quint64 number, bool waiting) {
        if (number == m_number && number != 0 && waiting != m_waiting) {
            m_waiting = waiting;
            emit this->waiting(waiting);
        }
    });
    m_number = MIDI_Module::Send_sysex_paced(message, pauseMs);
    if (m_number != 0)
        return true;
    told(0, false, QString());
    return false;
}

void PacedDump::letGo()
{
    disconnect(m_left);
    disconnect(m_failed);
    disconnect(m_gone);
    disconnect(m_wait);
    m_waiting = false;
}

bool PacedDump::withdraw()
{
    const quint64 number = std::exchange(m_number, 0);
    letGo();
    return number != 0 && MIDI_Module::withdrawPaced(number);
}

bool PacedDump::finish()
{
    const quint64 number = std::exchange(m_number, 0);
    letGo();
    return number != 0 && MIDI_Module::finishPaced(number, MidiTransport::PacedGiveUpMs);
}

void PacedDump::told(quint64 number, bool hasLeft, const QString &cause)
{
    if (number != m_number)
        return;
    const bool wasWaiting = m_waiting;
    letGo();
    const bool wasHeld = std::exchange(m_number, 0) != 0;
    if (!wasHeld)
        return;
    // Its wait ends as it is decided.
    if (wasWaiting)
        emit waiting(false);
    if (hasLeft)
        emit left();
    else
        emit failed(cause);
}
