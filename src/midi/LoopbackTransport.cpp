/*
 * Plays a MIDI service inside the process: ports are rows of name lists, a send is recorded and
 * emitted, and an injected message is emitted as received. Rows count in the last listing that
 * sources() or destinations() returned, so a listing has to come before an open. Paced messages
 * take the base class's way unless the seam is on; then handPaced parks them in m_seamHeld until
 * leavePaced, failPaced, withdrawPaced or closeOutput takes them out.
 */
#include "midi/LoopbackTransport.h"

#include "midi/MidiBytes.h"

#include <QMetaObject>
#include <utility>

namespace {

// Bytes that a service taking whole messages only refuses: no status byte first, or a SysEx
// message without its end.
bool isPiece(const QByteArray &m)
{
    // front() and back() need at least one byte; takes() rules out an empty message before it
    // asks.
    const int first = static_cast<quint8>(m.front());
    return first < MidiBytes::StatusBit
        || (first == MidiBytes::SysexStart && static_cast<quint8>(m.back()) != MidiBytes::SysexEnd);
}

} // namespace

LoopbackTransport::LoopbackTransport(QObject *parent)
    : MidiTransport(parent)
{
}

bool LoopbackTransport::inject(Input which, const QByteArray &message)
{
    const bool open = which == Input::Instrument ? m_inRow >= 0 : m_kbdRow >= 0;
    if (!open || !m_client)
        return false;
    if (m_delivery == Delivery::Synchronous) {
        emit messageReceived(which, message);
    } else {
        // The lambda keeps its own copy of the message, since the caller's may be gone when the
        // event loop runs it. Whether the input is open was decided above, at the time of the
        // call.
        QMetaObject::invokeMethod(this, [this, which, message]() { emit messageReceived(which, message); },
                                  Qt::QueuedConnection);
    }
    return true;
}

QByteArray LoopbackTransport::sentBytes() const
{
    QByteArray all;
    for (const QByteArray &m : m_sent)
        all += m;
    return all;
}

QStringList LoopbackTransport::sources()
{
    // Kept as a snapshot, so that an index passed to openInputAt means the row the caller saw even
    // if setSources has changed the names since.
    m_listedSources = m_client ? m_sourceNames : QStringList();
    return m_listedSources;
}

QStringList LoopbackTransport::destinations()
{
    m_listedDestinations = m_client ? m_destinationNames : QStringList();
    return m_listedDestinations;
}

bool LoopbackTransport::openInputAt(Input which, int index)
{
    // Closing comes first, so a refused open leaves the port closed instead of on its former row.
    closeInput(which);
    if (!m_client || index < 0 || index >= m_listedSources.size())
        return false;
    if (which == Input::Keyboard) {
        // The keyboard may share neither the instrument's source nor the output's name, compared
        // without regard to case.
        if (index == m_inRow
            || (!m_outName.isEmpty() && m_outName.compare(m_listedSources.at(index), Qt::CaseInsensitive) == 0))
            return false;
        m_kbdRow = index;
        m_kbdName = m_listedSources.at(index);
    } else {
        // Here the instrument wins: a keyboard open on the same row is closed and the open goes
        // ahead.
        if (index == m_kbdRow)
            closeInput(Input::Keyboard);
        m_inRow = index;
        m_inName = m_listedSources.at(index);
    }
    ++m_opens;
    return true;
}

bool LoopbackTransport::openOutputAt(int index)
{
    closeOutput();
    if (!m_client || index < 0 || index >= m_listedDestinations.size())
        return false;
    m_outRow = index;
    m_outName = m_listedDestinations.at(index);
    ++m_opens;
    return true;
}

void LoopbackTransport::closeInput(Input which)
{
    if (which == Input::Instrument) {
        m_inRow = -1;
        m_inName.clear();
        m_inAwaited = false;
    } else {
        m_kbdRow = -1;
        m_kbdName.clear();
        m_kbdAwaited = false;
    }
}

void LoopbackTransport::closeOutput()
{
    // What waits in the output's order behind the seam's goes with the output (nothing of it
    // leaves once the seam's are told).
    const OutputQueue::Dropped behind = dropHeld(outputClosedCause());
    // What the seam holds goes nowhere now: withdrawn and told failed at once, as every hold
    // does; one that had begun to leave leaves whole first.
    const QList<HeldPaced> held = std::exchange(m_seamHeld, {});
    for (const HeldPaced &h : held) {
        if (h.number == m_leaving)
            releaseAndTell(h.number, h.message, h.pauseMs);
        else
            tellPaced(h.number, false, outputClosedCause());
    }
    for (const quint64 number : behind.paced)
        tellPaced(number, false, outputClosedCause());
    // The row is given up only after the loop, because takes() refuses everything once m_outRow is
    // -1 and a message that had begun to leave could not go out.
    m_leaving = 0;
    m_outRow = -1;
    m_outName.clear();
    m_outAwaited = false;
    failPacedHold(outputClosedCause());
}

void LoopbackTransport::awaitInput(Input which, const QString &name)
{
    if (!m_awaits)
        return;
    // Closing wipes the name and the awaited flag, so it must come before they are set. With an
    // empty name the port just ends up closed.
    closeInput(which);
    (which == Input::Instrument ? m_inName : m_kbdName) = name;
    (which == Input::Instrument ? m_inAwaited : m_kbdAwaited) = !name.isEmpty();
}

void LoopbackTransport::awaitOutput(const QString &name)
{
    if (!m_awaits)
        return;
    closeOutput();
    m_outName = name;
    m_outAwaited = !name.isEmpty();
}

namespace {

int listedRowOf(const QStringList &listed, const QString &name, bool awaited)
{
    if (name.isEmpty())
        return -1;
    return awaited ? MidiTransport::findName(listed, name) : MidiTransport::rowNamed(listed, name);
}

} // namespace

int LoopbackTransport::chosenOutputRow() const
{
    return listedRowOf(m_listedDestinations, m_outName, m_outAwaited);
}

int LoopbackTransport::chosenInputRow(Input which) const
{
    return listedRowOf(m_listedSources, inputName(which), awaited(which));
}

QString LoopbackTransport::inputName(Input which) const
{
    return which == Input::Instrument ? m_inName : m_kbdName;
}

bool LoopbackTransport::takes(const QByteArray &message)
{
    if (!m_client || m_outRow < 0 || message.isEmpty() || isLost())
        return false;
    return !(m_wholeOnly && isPiece(message));
}

bool LoopbackTransport::write(const QByteArray &message, bool free)
{
    (void)free;
    if (!takes(message) || m_sendFails)
        return false;
    // An empty m_unrecorded leaves nothing out. Both lists grow together, so the same index in
    // m_sent and m_pauses means the same message.
    if (m_unrecorded.isEmpty() || message != m_unrecorded) {
        m_sent.append(message);
        m_pauses.append(m_pause);
    }
    emit transmitted(message);
    return true;
}

bool LoopbackTransport::releasePaced(const QByteArray &message, int pauseMs, QString &cause)
{
    // write() is not given the pause, so it travels there in m_pause. With a pause of 50 the
    // record gets 50; the reset makes a later plain send record 0.
    m_pause = pauseMs;
    const bool sent = MidiTransport::releasePaced(message, pauseMs, cause);
    m_pause = 0;
    return sent;
}

quint64 LoopbackTransport::sendPaced(const QByteArray &message, int pauseMs)
{
    ++m_handed;
    return MidiTransport::sendPaced(message, pauseMs);
}

OutputQueue::Wire::Outcome LoopbackTransport::handPaced(quint64 number, const QByteArray &message, int pauseMs)
{
    if (!m_seam)
        return MidiTransport::handPaced(number, message, pauseMs);
    // Pending leaves the outcome open until the message is taken out of the list. A negative pause
    // is stored as 0.
    m_seamHeld.append(HeldPaced{number, message, qMax(0, pauseMs)});
    return OutputQueue::Wire::Outcome::Pending;
}

bool LoopbackTransport::pacedWaitsForPause(quint64 number) const
{
    for (const HeldPaced &h : m_seamHeld) {
        if (h.number == number)
            return h.pauseMs > 0 && number != m_leaving;
    }
    return false;
}

// True means the message left, false that it was stopped in time. Each call is counted, also one
// for a number the seam does not hold, which goes on to the base class.
bool LoopbackTransport::withdrawPaced(quint64 number)
{
    ++m_withdrawals;
    for (qsizetype i = 0; i < m_seamHeld.size(); ++i) {
        if (m_seamHeld.at(i).number != number)
            continue;
        const HeldPaced held = m_seamHeld.takeAt(i);
        // A message that has not begun to leave is dropped without being sent; one that has is
        // sent whole below.
        if (number != m_leaving) {
            forgetPaced(number);
            return false;
        }
        m_leaving = 0;
        QString cause;
        releasePaced(held.message, held.pauseMs, cause);
        forgetPaced(number);
        return true;
    }
    return MidiTransport::withdrawPaced(number);
}

bool LoopbackTransport::leavePaced()
{
    if (m_seamHeld.isEmpty())
        return false;
    const HeldPaced held = m_seamHeld.takeFirst();
    // m_leaving must not go on naming a message that is no longer in the list.
    if (m_leaving == held.number)
        m_leaving = 0;
    releaseAndTell(held.number, held.message, held.pauseMs);
    return true;
}

bool LoopbackTransport::failPaced(const QString &cause)
{
    if (m_seamHeld.isEmpty())
        return false;
    const quint64 number = m_seamHeld.takeFirst().number;
    if (m_leaving == number)
        m_leaving = 0;
    tellPaced(number, false, cause);
    return true;
}

void LoopbackTransport::shutdown()
{
    // Set for this one close only; the reset keeps it from affecting later calls of closeOutput().
    m_dropQuietly = true;
    closeOutput();
    m_dropQuietly = false;
    closeInput(Input::Instrument);
    closeInput(Input::Keyboard);
}

// Leaves all ports closed, so the caller has to open them again; the listings and the record of
// sent messages stay.
bool LoopbackTransport::restart()
{
    shutdown();
    return m_client;
}
