#include "midi/JackMidiOutput.h"
#include "midi/JackRing.h"
#include "midi/OutputQueue.h"

#include <jack/ringbuffer.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

using namespace jackring;

namespace {

// What each queue holds before a message's bytes, and where it stands in the order handed over
// (see "The order" in the class comment).
struct OutHeader {
    std::uint32_t size;
    std::uint32_t pause; // paced: frames it keeps after the previous paced dump left
    std::uint64_t id;    // paced: its number. Plain: the last paced dump handed over before it (0: none, or free)
    std::uint64_t after; // paced: how many plain messages were handed over before it
    std::uint64_t pinned; // plain: the last paced dump of pause 0 handed over before it (0: none, or free)
};
static_assert(sizeof(OutHeader) == JackMidiOutput::kHeaderBytes);

// The frame a dump left at is forgotten this long after (before the frame count, which wraps
// around, could make it look recent): no pause is that long.
constexpr std::int32_t kForgetFrames = std::int32_t(1) << 30;

// A paced dump's word: its id and where it stands.
// Written: a copy written whole, settling. Between: a copy met a late cycle, the next one not begun.
enum PacedState : std::uint64_t { Held = 0, Taken = 1, Withdrawn = 2, Left = 3, RanLate = 4, Written = 5, Between = 6 };
constexpr std::uint64_t slotWord(std::uint64_t id, PacedState s)
{
    return (id << 3) | s;
}
constexpr std::uint64_t slotId(std::uint64_t w)
{
    return w >> 3;
}
constexpr PacedState slotState(std::uint64_t w)
{
    return static_cast<PacedState>(w & 7);
}

const QString kStopped = QStringLiteral("The JACK server has stopped.");

} // namespace

JackMidiOutput::JackMidiOutput(const std::atomic<bool> *gone, std::uint32_t settleFrames,
                               std::uint32_t lookBackFrames, std::uint32_t quietFrames, std::uint32_t giveUpFrames)
    : m_plain(jack_ringbuffer_create(kQueueBytes))
    , m_paced(jack_ringbuffer_create(kQueueBytes))
    , m_gone(gone)
    , m_settleFrames(std::max<std::uint32_t>(settleFrames, 1))
    , m_lookBackFrames(lookBackFrames)
    , m_quietFrames(std::max(quietFrames, lookBackFrames))
    , m_giveUpFrames(giveUpFrames)
{
}

JackMidiOutput::~JackMidiOutput()
{
    if (m_plain)
        jack_ringbuffer_free(ringOf(m_plain));
    if (m_paced)
        jack_ringbuffer_free(ringOf(m_paced));
}

bool JackMidiOutput::waitRoom(void *ring, std::size_t whole, QString &error, int waitMs) const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (writeSpace(ring) < whole) {
        if (gone())
            break;
        if (std::chrono::steady_clock::now() >= until) {
            error = QStringLiteral("The JACK MIDI output is full: the server takes nothing from it.");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (gone()) {
        error = kStopped;
        return false;
    }
    return true;
}

namespace {

bool refused(const QByteArray &message, QString &error)
{
    if (message.isEmpty()) {
        error = QStringLiteral("Nothing to send.");
        return true;
    }
    if (message.size() > JackMidiOutput::kLargestMessage) {
        error = QStringLiteral("A message of %1 bytes is larger than the JACK MIDI output can carry (%2 bytes at most).")
                    .arg(message.size())
                    .arg(JackMidiOutput::kLargestMessage);
        return true;
    }
    return false;
}

// Header and bytes become visible to the cycle at once, with one hand-over.
void queueWhole(void *ring, const OutHeader &header, const QByteArray &message)
{
    copyIn(ring, 0, reinterpret_cast<const char *>(&header), sizeof header);
    copyIn(ring, sizeof header, message.constData(), std::size_t(message.size()));
    handOver(ring, sizeof header + std::size_t(message.size()));
}

} // namespace

bool JackMidiOutput::carries(const QByteArray &message, QString &error)
{
    return !refused(message, error);
}

bool JackMidiOutput::send(const QByteArray &message, QString &error, int waitMs, bool free)
{
    if (refused(message, error))
        return false;
    const std::size_t whole = sizeof(OutHeader) + std::size_t(message.size());
    const std::lock_guard lock(m_sending);
    if (!waitRoom(m_plain, whole, error, waitMs))
        return false;
    queueWhole(m_plain,
               OutHeader{std::uint32_t(message.size()), 0, free ? 0 : m_pacedHanded, 0, free ? 0 : m_pinnedHanded},
               message);
    ++m_plainHanded;
    return true;
}

bool JackMidiOutput::sendPaced(const QByteArray &message, std::uint32_t pauseFrames, std::uint64_t &id,
                               QString &error, int waitMs)
{
    if (refused(message, error))
        return false;
    const std::size_t whole = sizeof(OutHeader) + std::size_t(message.size());
    const std::lock_guard lock(m_sending);
    const std::uint64_t next = m_pacedHanded + 1;
    if (next > m_pacedTold.load(std::memory_order_acquire) + kPacedSlots) {
        error = QStringLiteral("The JACK MIDI output holds %1 program dumps already.").arg(kPacedSlots);
        return false;
    }
    if (!waitRoom(m_paced, whole, error, waitMs))
        return false;
    // Its word before its bytes: the cycle that sees the bytes sees the word.
    m_slots[next % kPacedSlots].store(slotWord(next, Held), std::memory_order_relaxed);
    queueWhole(m_paced, OutHeader{std::uint32_t(message.size()), pauseFrames, next, m_plainHanded, 0}, message);
    m_pacedHanded = next;
    if (pauseFrames == 0)
        m_pinnedHanded = next;
    id = next;
    return true;
}

bool JackMidiOutput::withdrawPaced(std::uint64_t id)
{
    if (id == 0)
        return false;
    std::atomic<std::uint64_t> &slot = m_slots[id % kPacedSlots];
    std::uint64_t w = slot.load(std::memory_order_acquire);
    for (;;) {
        if (slotId(w) != id)
            return false;
        switch (slotState(w)) {
        case Held:
        case Between: // the copies before may have been lost: it counts as not sent
            if (slot.compare_exchange_weak(w, slotWord(id, Withdrawn), std::memory_order_acq_rel))
                return false;
            break; // w reloaded: the cycle moved first
        case Taken:
        case Written:
        case Left:
            return true;
        case Withdrawn:
        case RanLate: // told as such: it counts as not sent
            return false;
        }
    }
}

JackMidiOutput::Stage JackMidiOutput::pacedStage(std::uint64_t id) const
{
    const std::uint64_t w = m_slots[id % kPacedSlots].load(std::memory_order_acquire);
    if (id == 0 || slotId(w) != id)
        return Stage::Unknown;
    switch (slotState(w)) {
    case Held:
        return Stage::Held;
    case Taken:
    case Written:
        return Stage::UnderWay;
    case Between:
        return Stage::Between;
    case Left:
        return Stage::Left;
    case Withdrawn:
    case RanLate:
        break;
    }
    return Stage::NotSent;
}

bool JackMidiOutput::waitPacedLeft(std::uint64_t id, int waitMs)
{
    if (id == 0)
        return false;
    const std::atomic<std::uint64_t> &slot = m_slots[id % kPacedSlots];
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const std::uint64_t w = slot.load(std::memory_order_acquire);
        if (slotId(w) != id)
            return false;
        const PacedState state = slotState(w);
        if (state == Left)
            return true;
        if (state != Taken && state != Written && state != Between)
            return false;
        // Between two copies, its port cut or gone: the next copy would never be begun.
        const bool over = gone() || std::chrono::steady_clock::now() >= until;
        if (state == Between && (over || peer() == Peer::Lost)) {
            if (!withdrawPaced(id))
                return false;
            continue; // a cycle began the next copy first
        }
        // Written whole and still settling (a late cycle may yet have it written again): what the
        // wait did not see decided counts as written, as at a server's stop.
        if (over)
            return state == Written;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::size_t JackMidiOutput::queued() const
{
    return readSpace(m_plain) + readSpace(m_paced);
}

std::size_t JackMidiOutput::plainQueued() const
{
    return readSpace(m_plain);
}

std::int64_t JackMidiOutput::pacedOffset(std::uint32_t cycleStart, std::uint32_t frames, std::uint32_t earliest,
                                         std::uint32_t lastLeft, std::uint32_t pause)
{
    // From the cycle's first frame to the message's moment: before it (gone by), within it or
    // beyond it.
    const std::int64_t ahead = static_cast<std::int32_t>(lastLeft + pause - cycleStart);
    if (ahead >= std::int64_t(frames))
        return -1;
    return std::max({ahead, std::int64_t(earliest), std::int64_t(0)});
}

bool JackMidiOutput::carry(Sink &sink, std::uint32_t cycleStart, std::uint32_t frames, std::uint64_t lateCycles,
                           int connections, bool peerFound, bool clientMayBeLate)
{
    // This cycle's start and the late cycles counted before it (those it adds are the server's
    // told since the last cycle began).
    m_recentAt = (m_recentAt + 1) % kLookBackCycles;
    m_recent[m_recentAt] = Recent{cycleStart, m_late};
    m_recentCount = std::min(m_recentCount + 1, kLookBackCycles);
    if (lateCycles != m_late) {
        m_anyLate = true;
        m_lastLateAt = cycleStart;
    }
    m_late = lateCycles;
    m_clientMayBeLate = clientMayBeLate;
    m_connections = connections;
    m_peerFound = peerFound;
    if (m_settling)
        ++m_settlingCycles;
    if (m_hasLeft && static_cast<std::int32_t>(cycleStart - m_lastLeft) >= kForgetFrames)
        m_hasLeft = false;
    if (m_anyLate && static_cast<std::int32_t>(cycleStart - m_lastLateAt) >= kForgetFrames)
        m_anyLate = false;
    std::uint32_t earliest = 0; // the offset of the last event written: a port's events go in order
    const std::uint64_t doneBefore = m_pacedDone.load(std::memory_order_relaxed);
    m_betweenNews = false;
    const auto noticeDue = [this, doneBefore] {
        return m_betweenNews || m_pacedDone.load(std::memory_order_relaxed) != doneBefore;
    };
    // A message under way goes on first, and nothing goes inside it.
    if (m_underway == Underway::Plain && plainStep(sink, cycleStart, frames, earliest) != Step::Wrote)
        return noticeDue();
    if (m_underway == Underway::Paced && pacedStep(sink, cycleStart, frames, earliest) != Step::Wrote)
        return noticeDue();
    for (;;) {
        // Plain messages handed over before the paced dump, or while it waits for its pause, go
        // before it; then the dump when it is due; then the plain ones handed over after it, once
        // it is out of their way (see "The order").
        const Step plain = plainStep(sink, cycleStart, frames, earliest);
        if (plain == Step::Wrote)
            continue;
        if (plain == Step::Full)
            break;
        const std::uint64_t passed = m_passed;
        const Step paced = pacedStep(sink, cycleStart, frames, earliest);
        if (paced == Step::Wrote || (paced == Step::Empty && m_passed != passed))
            continue; // written, or decided: what waited behind it may go now
        break;
    }
    return noticeDue();
}

// One plain message (or the rest of the one under way): Wrote when its last byte is out, Full when
// the cycle has no more room (a message begun goes on in the next cycle), Empty when none waits or
// the next one waits for a paced dump handed over before it (and every one after it with it).
JackMidiOutput::Step JackMidiOutput::plainStep(Sink &sink, std::uint32_t cycleStart, std::uint32_t frames,
                                               std::uint32_t &earliest)
{
    for (;;) {
        if (m_plainLeft == 0) {
            OutHeader header{};
            // A header is handed over with its whole message: once it is seen, every byte of the
            // message is.
            if (readSpace(m_plain) < sizeof header)
                return Step::Empty;
            copyOut(m_plain, 0, reinterpret_cast<char *>(&header), sizeof header);
            if (!plainMayGo(header.id, header.pinned, cycleStart, frames, earliest))
                return Step::Empty;
            freeRead(m_plain, sizeof header);
            m_plainLeft = header.size;
        }
        const std::size_t room = sink.room();
        if (room == 0)
            return Step::Full;
        const std::size_t piece = std::min(m_plainLeft, room);
        unsigned char *data = sink.reserve(earliest, piece);
        if (data == nullptr)
            return Step::Full;
        copyOut(m_plain, 0, reinterpret_cast<char *>(data), piece);
        freeRead(m_plain, piece);
        m_plainLeft -= piece;
        if (m_plainLeft > 0) {
            m_underway = Underway::Plain;
            return Step::Full; // the rest in the next cycle
        }
        m_underway = Underway::None;
        ++m_plainTaken;
        return Step::Wrote;
    }
}

void JackMidiOutput::skipPaced()
{
    freeRead(m_paced, m_pacedSize);
    m_pacedLeft = 0;
    m_pacedLoaded = false;
    m_underway = Underway::None;
    m_pacedDone.store(m_pacedId, std::memory_order_release);
    m_passed = std::max(m_passed, m_pacedId);
}

void JackMidiOutput::settlePaced(std::uint64_t state)
{
    freeRead(m_paced, m_pacedSize);
    m_slots[m_pacedId % kPacedSlots].store(slotWord(m_pacedId, static_cast<PacedState>(state)),
                                          std::memory_order_release);
    m_pacedDone.store(m_pacedId, std::memory_order_release);
    m_passed = std::max(m_passed, m_pacedId);
    m_pacedLoaded = false;
    m_settling = false;
}

bool JackMidiOutput::loadPaced()
{
    if (m_pacedLoaded)
        return true;
    OutHeader header{};
    if (readSpace(m_paced) < sizeof header)
        return false;
    copyOut(m_paced, 0, reinterpret_cast<char *>(&header), sizeof header);
    freeRead(m_paced, sizeof header);
    m_pacedLoaded = true;
    m_pacedSize = header.size;
    m_pacedRead = 0;
    m_pacedLeft = header.size;
    m_pause = header.pause;
    m_pacedId = header.id;
    m_pacedAfter = header.after;
    m_claimed = false;
    m_copies = 0;
    m_settling = false;
    m_unsynced = false; // its own wait for the graph and the record to agree
    return true;
}

bool JackMidiOutput::plainMayGo(std::uint64_t after, std::uint64_t pinned, std::uint32_t cycleStart,
                                std::uint32_t frames, std::uint32_t earliest)
{
    for (;;) {
        // Every dump handed over before it is out of its way (decided, or a request written whole).
        if (after <= m_passed)
            return true;
        // One of pause 0 before it is not: it never passes that one.
        if (pinned > m_passed)
            return false;
        // Dumps of a pause before it, the front one not out of its way: it passes them only while
        // that one waits for its pause (those behind it have not begun theirs).
        if (!loadPaced())
            return false; // not seen yet (never so: it was handed over before this message)
        if (!m_claimed && m_copies == 0
            && slotState(m_slots[m_pacedId % kPacedSlots].load(std::memory_order_acquire)) == Withdrawn) {
            skipPaced();
            continue;
        }
        const bool begun = m_claimed || m_copies > 0 || m_settling;
        bool momentCome = !m_hasLeft;
        if (!begun && m_hasLeft) {
            const std::int64_t offset = pacedOffset(cycleStart, frames, earliest, m_lastLeft, m_pause);
            momentCome = offset >= 0 && offset <= std::int64_t(earliest);
        }
        return OutputQueue::passes(begun, int(m_pause), momentCome);
    }
}

// The paced dump at the front of its queue (or the rest of the one under way): Wrote when its last
// byte is out, Empty when none is due in this cycle, Full when the cycle has no more room. Its
// bytes stay in the queue until it settled (it may be written again), read at m_pacedRead.
JackMidiOutput::Step JackMidiOutput::pacedStep(Sink &sink, std::uint32_t cycleStart, std::uint32_t frames,
                                               std::uint32_t &earliest)
{
    for (;;) {
        if (!loadPaced())
            return Step::Empty;
        std::atomic<std::uint64_t> &slot = m_slots[m_pacedId % kPacedSlots];
        if (m_settling) {
            // Written whole: decided once the server has had time to tell a late cycle, never in
            // the very next cycle (whose start a skipped cycle moves on).
            if (m_settlingCycles < 2 || static_cast<std::int32_t>(cycleStart - m_settledAt) < 0)
                return Step::Empty;
            m_settling = false;
            // The late cycles counted so far are this copy's: none counts for a copy after it.
            m_lateFloor = m_late;
            // A question (a request of a few bytes) is never asked twice: the instrument would
            // answer twice. One lost is asked again by its sender's time-out.
            if ((m_late == m_lateAtFirst && !m_firstWhileLate) || m_pacedSize < kSentAgainFromBytes) {
                settlePaced(Left);
                continue;
            }
            // A late cycle may have lost it on the way: again, its pause after this copy, once the
            // server has run on time for a while. Till that copy is begun it is withdrawn as one
            // held is.
            if (m_copies == 1)
                m_lateSince = cycleStart;
            m_claimed = false;
            m_pacedRead = 0;
            m_pacedLeft = m_pacedSize;
            slot.store(slotWord(m_pacedId, Between), std::memory_order_release);
            m_betweens.fetch_add(1, std::memory_order_acq_rel);
            m_betweenNews = true;
        }
        if (!m_claimed && slotState(slot.load(std::memory_order_acquire)) == Withdrawn) {
            skipPaced();
            continue;
        }
        // Its first copy waits for the plain messages handed over before it (one handed over just
        // before it may have come after this cycle looked at the plain queue).
        if (!m_claimed && m_copies == 0 && m_pacedAfter > m_plainTaken)
            return Step::Empty;
        // No copy is begun in a port the record says cut or gone, nor while the graph and the
        // record disagree: it waits here, and its owner decides it.
        if (!m_claimed && !mayBegin(cycleStart))
            return Step::Empty;
        // A copy written again waits for the server to run on time (see the class comment), its
        // bound at most.
        if (!m_claimed && m_copies > 0 && !quiet(cycleStart)) {
            if (static_cast<std::int32_t>(cycleStart - m_lateSince) < static_cast<std::int32_t>(m_giveUpFrames))
                return Step::Empty;
            std::uint64_t between = slotWord(m_pacedId, Between);
            if (slot.compare_exchange_strong(between, slotWord(m_pacedId, RanLate), std::memory_order_acq_rel))
                settlePaced(RanLate);
            else
                skipPaced(); // withdrawn just now
            continue;
        }
        // Its moment: its pause after the previous paced dump (or its own copy before) left; a
        // copy written again keeps the look back at least after the one before, so that a
        // receiver held up by its machine has come back (and a late cycle it was written again
        // for is not its own).
        std::uint32_t at = earliest;
        const std::uint32_t pause = m_copies > 0 ? std::max(m_pause, m_lookBackFrames) : m_pause;
        if (m_pacedRead == 0 && pause > 0 && m_hasLeft) {
            const std::int64_t offset = pacedOffset(cycleStart, frames, earliest, m_lastLeft, pause);
            if (offset < 0)
                return Step::Empty;
            at = static_cast<std::uint32_t>(offset);
        }
        const std::size_t room = sink.room();
        if (room == 0)
            return Step::Full;
        const std::size_t piece = std::min(m_pacedLeft, room);
        // A copy's first piece: taken for good from now on, unless it was withdrawn just now.
        if (!m_claimed) {
            std::uint64_t waiting = slotWord(m_pacedId, m_copies == 0 ? Held : Between);
            if (!slot.compare_exchange_strong(waiting, slotWord(m_pacedId, Taken), std::memory_order_acq_rel)) {
                skipPaced();
                continue;
            }
            m_claimed = true;
            ++m_copies;
            m_underway = Underway::Paced;
        }
        unsigned char *data = sink.reserve(at, piece);
        if (data == nullptr)
            return Step::Full; // taken: the rest in the next cycle
        // A late cycle the server told shortly before this one counts for this copy too: the
        // receiver may still be late.
        if (m_pacedRead == 0) {
            m_lateAtFirst = std::max(lateBeforeLookBack(cycleStart), m_lateFloor);
            m_firstWhileLate = m_clientMayBeLate;
        }
        m_underway = Underway::Paced;
        copyOut(m_paced, m_pacedRead, reinterpret_cast<char *>(data), piece);
        m_pacedRead += piece;
        m_pacedLeft -= piece;
        earliest = at;
        if (m_pacedLeft > 0)
            return Step::Full; // the rest in the next cycle
        m_underway = Underway::None;
        m_hasLeft = true;
        m_lastLeft = cycleStart + at;
        m_settling = true;
        m_settlingCycles = 0;
        m_settledAt = cycleStart + frames + m_settleFrames;
        slot.store(slotWord(m_pacedId, Written), std::memory_order_release);
        // A request is never written again: written whole, it is out of the way of what follows.
        if (m_pacedSize < kSentAgainFromBytes)
            m_passed = std::max(m_passed, m_pacedId);
        return Step::Wrote;
    }
}

bool JackMidiOutput::quiet(std::uint32_t cycleStart) const
{
    if (m_clientMayBeLate)
        return false;
    return !m_anyLate || static_cast<std::int32_t>(cycleStart - m_lastLateAt) >= static_cast<std::int32_t>(m_quietFrames);
}

std::uint64_t JackMidiOutput::lateBeforeLookBack(std::uint32_t cycleStart) const
{
    // The oldest cycle kept that began no more than lookBackFrames before this one (this one at
    // the least).
    std::uint64_t before = m_recent[m_recentAt].lateBefore;
    for (std::size_t k = 1; k < m_recentCount; ++k) {
        const Recent &r = m_recent[(m_recentAt + kLookBackCycles - k) % kLookBackCycles];
        if (static_cast<std::int32_t>(cycleStart - r.start) > static_cast<std::int32_t>(m_lookBackFrames))
            break;
        before = r.lateBefore;
    }
    return before;
}

bool JackMidiOutput::mayBegin(std::uint32_t cycleStart)
{
    const std::uint64_t gate = m_gate.load(std::memory_order_acquire);
    const auto peer = static_cast<Peer>(gate >> 32);
    if (peer == Peer::Unwatched)
        return true;
    if (peer == Peer::Lost) {
        // A disagreement met before the loss is no part of one met once connected again.
        m_unsynced = false;
        return false;
    }
    // The graph the cycle runs on carries no connection of the port at all: what is written there
    // reaches no one, whatever the record says (a connect cut again before the graph carried it, a
    // cut whose notice has not come yet). The dump waits for the graph to carry one, or for its
    // owner, however long.
    if (m_connections == 0)
        return false;
    // The record heard of a change the graph does not carry yet, or the graph carries one the
    // record has not heard of, or not yet the very connection the record took anew: they agree
    // within a cycle or two. Should they not (a notice the server never sent), the record's word
    // alone decides after kSyncFrames, counted from when the dump at the front met it.
    const int recorded = static_cast<int>(gate & 0xFFFFFFFFu);
    if (m_peerFound && (m_connections < 0 || m_connections == recorded)) {
        m_unsynced = false;
        return true;
    }
    if (!m_unsynced) {
        m_unsynced = true;
        m_unsyncedAt = cycleStart;
    }
    return static_cast<std::int32_t>(cycleStart - m_unsyncedAt) >= static_cast<std::int32_t>(kSyncFrames);
}

void JackMidiOutput::takeLeft(const std::function<void(std::uint64_t id)> &left,
                              const std::function<void(std::uint64_t id)> &ranLate)
{
    const std::uint64_t done = m_pacedDone.load(std::memory_order_acquire);
    std::uint64_t told = m_pacedTold.load(std::memory_order_relaxed);
    for (; told < done; ++told) {
        const std::uint64_t id = told + 1;
        const std::uint64_t w = m_slots[id % kPacedSlots].load(std::memory_order_acquire);
        if (slotId(w) != id)
            continue;
        if (slotState(w) == Left && left)
            left(id);
        else if (slotState(w) == RanLate && ranLate)
            ranLate(id);
    }
    // The server stopped while the next one settled, written whole: no late cycle can be told of
    // it any more, and no cycle decides it. It left.
    if (gone() && told == done) {
        const std::uint64_t id = done + 1;
        const std::uint64_t w = m_slots[id % kPacedSlots].load(std::memory_order_acquire);
        if (slotId(w) == id && slotState(w) == Written) {
            if (left)
                left(id);
            ++told;
        }
    }
    m_pacedTold.store(told, std::memory_order_release);
}
