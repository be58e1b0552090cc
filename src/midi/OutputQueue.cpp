#include "midi/OutputQueue.h"

bool OutputQueue::plain(const QByteArray &message, qint64 now, bool free)
{
    Entry e;
    e.kind = Kind::Plain;
    e.message = message;
    e.free = free;
    e.serial = ++m_serial;
    m_entries.append(e);
    // Handed over from inside a write of the wire (a handler of what it sent): the pass under way
    // takes it.
    if (m_releasing) {
        m_again = true;
        return true;
    }
    m_watched = e.serial;
    m_watchedWritten = false;
    release(now);
    m_watched = 0;
    // Written in this call: the output's own answer. Held: taken, and said should it not go.
    return m_watchedWritten ? m_watchedTaken : true;
}

void OutputQueue::paced(quint64 number, const QByteArray &message, int pauseMs)
{
    Entry e;
    e.kind = Kind::Paced;
    e.message = message;
    e.pauseMs = pauseMs < 0 ? 0 : pauseMs;
    e.number = number;
    e.serial = ++m_serial;
    m_entries.append(e);
}

void OutputQueue::decided(quint64 number, qint64 now)
{
    m_entries.removeIf([number](const Entry &e) { return e.kind == Kind::Paced && e.handed && e.number == number; });
    release(now);
}

void OutputQueue::release(qint64 now)
{
    if (m_releasing) {
        m_again = true;
        return;
    }
    m_releasing = true;
    for (;;) {
        m_again = false;
        if (step(now))
            continue;
        if (!m_again)
            break;
    }
    m_releasing = false;
}

bool OutputQueue::momentCome(const Entry &e, qint64 now) const
{
    return m_lastLeft < 0 || m_lastLeft + e.pauseMs <= now;
}

bool OutputQueue::step(qint64 now)
{
    // Each pass looks from the front and does one thing at most: the wire may hand more over, or
    // decide something, from inside a write.
    bool barrier = false; // held before: every message that is not free waits behind it
    bool pausing = false; // a dump held here for its moment before: dumps after it wait behind it
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (!m_wire.wireReady())
            return false;
        const Entry e = m_entries.at(i);
        if (e.kind == Kind::Plain) {
            if (barrier && !e.free)
                continue; // and every message after it that is not free waits too: barrier stays
            m_entries.removeAt(i);
            const bool taken = m_wire.writePlain(e.message, e.free);
            if (e.serial == m_watched) {
                m_watchedWritten = true;
                m_watchedTaken = taken;
            } else if (!taken && !e.free) {
                m_wire.heldRefused(); // a question the editor asks by itself is no musician's message
            }
            return true;
        }
        if (e.handed) {
            // With the wire, not decided: passed only while it waits for its pause there.
            if (!(e.pauseMs > 0 && m_wire.waitsForPause(e.number)))
                barrier = true;
            continue;
        }
        if (barrier)
            continue;
        if (!m_wire.pacesItself() && (pausing || !momentCome(e, now))) {
            // It waits for its pause (its own, or behind one that does): plain messages after it
            // pass it, unless its pause is 0. Dumps after it wait behind it.
            if (!passes(false, e.pauseMs, false))
                barrier = true;
            pausing = true;
            continue;
        }
        // Its turn: with the wire from now on (a withdraw during the call finds it there).
        const bool keep = !m_wire.keepsOrder();
        if (keep)
            m_entries[i].handed = true;
        else
            m_entries.removeAt(i);
        const Wire::Outcome outcome = m_wire.writePaced(e.number, e.message, e.pauseMs);
        if (outcome == Wire::Outcome::Left && !m_wire.pacesItself())
            m_lastLeft = qMax(now, m_wire.timeLeft(now));
        if (keep && outcome != Wire::Outcome::Pending) {
            const quint64 serial = e.serial;
            m_entries.removeIf([serial](const Entry &x) { return x.serial == serial; });
        }
        return true;
    }
    return false;
}

bool OutputQueue::withdraw(quint64 number)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry &e = m_entries.at(i);
        if (e.kind == Kind::Paced && !e.handed && e.number == number) {
            m_entries.removeAt(i);
            return true;
        }
    }
    return false;
}

OutputQueue::Dropped OutputQueue::dropAll()
{
    Dropped d;
    for (const Entry &e : m_entries) {
        if (e.kind == Kind::Plain)
            d.plain += e.free ? 0 : 1; // the editor's own questions are no musician's loss
        else if (!e.handed)
            d.paced.append(e.number);
    }
    m_entries.clear();
    return d;
}

qint64 OutputQueue::nextMoment(qint64 now) const
{
    if (m_wire.pacesItself())
        return -1;
    for (const Entry &e : m_entries) {
        if (e.kind == Kind::Paced && !e.handed)
            return m_lastLeft < 0 ? now : m_lastLeft + e.pauseMs;
    }
    return -1;
}

int OutputQueue::heldPlain() const
{
    int n = 0;
    for (const Entry &e : m_entries)
        n += e.kind == Kind::Plain ? 1 : 0;
    return n;
}
