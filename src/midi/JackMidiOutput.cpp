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

// A parameter of the record: a control change (1), an NRPN (2) or an RPN (3), its channel and number.
constexpr std::uint32_t paramKey(std::uint32_t type, std::uint32_t channel, std::uint32_t number)
{
    return (type << 18) | (channel << 14) | (number & 0x3FFF);
}
constexpr unsigned kNrpnMsb = 99, kNrpnLsb = 98, kRpnMsb = 101, kRpnLsb = 100, kDataMsb = 6, kDataLsb = 38;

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
    , m_repeats(std::make_unique<Repeat[]>(kRepeatSlots))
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
    return carry(sink, cycleStart, frames, lateCycles, connections, peerFound, clientMayBeLate,
                 LateWait{clientMayBeLate ? 1u : 0u, false, 0});
}

bool JackMidiOutput::carry(Sink &sink, std::uint32_t cycleStart, std::uint32_t frames, std::uint64_t lateCycles,
                           int connections, bool peerFound, bool clientMayBeLate, const LateWait &wait)
{
    m_wait = wait;
    // This cycle's start and the late cycles counted before it (those it adds are the server's
    // told since the last cycle began).
    m_recentAt = (m_recentAt + 1) % kLookBackCycles;
    m_recent[m_recentAt] = Recent{cycleStart, m_late};
    m_recentCount = std::min(m_recentCount + 1, kLookBackCycles);
    const bool lateNew = lateCycles != m_late;
    if (lateNew) {
        m_anyLate = true;
        m_lastLateAt = cycleStart;
    }
    m_late = lateCycles;
    m_clientMayBeLate = clientMayBeLate;
    m_connections = connections;
    m_peerFound = peerFound;
    m_frames = frames;
    // A receiver takes what a cycle wrote in a cycle of its own, which may run on the graph after
    // a cut: the parameters written shortly before the port stopped reaching its peer may have
    // gone nowhere. Written again once it reaches its peer again (never one written before a dump
    // that followed it).
    const bool reachesNow = reaches();
    if (m_reached && !reachesNow) {
        for (std::size_t i = 0; i < kRepeatSlots; ++i) {
            Repeat &r = m_repeats[i];
            if (r.key != 0 && !r.due && r.before == 0 && writtenLately(r, cycleStart)) {
                r.due = true;
                m_anyDue = true;
            }
        }
    }
    m_reached = reachesNow;
    // The parameters written shortly before a late cycle may have been lost with it, and those
    // written while a receiver may have been late, once that wait has ended: written again.
    if (lateNew || (m_anyWhileLate && !clientMayBeLate)) {
        const bool waitOver = m_anyWhileLate && !clientMayBeLate;
        for (std::size_t i = 0; i < kRepeatSlots; ++i) {
            Repeat &r = m_repeats[i];
            if (r.key == 0)
                continue;
            if (waitOver && r.whileLate) {
                r.whileLate = false;
                r.due = true;
            }
            // Never one written before a dump that followed it (see copyWritten).
            if (lateNew && !r.due && r.before == 0 && r.lateRepeats < kMostLateRepeats && writtenLately(r, cycleStart)) {
                ++r.lateRepeats;
                r.due = true;
            }
            m_anyDue = m_anyDue || r.due;
        }
        if (waitOver)
            m_anyWhileLate = false;
    }
    if (m_settling)
        ++m_settlingCycles;
    if (m_hasLeft && static_cast<std::int32_t>(cycleStart - m_lastLeft) >= kForgetFrames)
        m_hasLeft = false;
    if (m_anyLate && static_cast<std::int32_t>(cycleStart - m_lastLateAt) >= kForgetFrames)
        m_anyLate = false;
    std::uint32_t earliest = 0; // the offset of the last event written: a port's events go in order
    const std::uint64_t doneBefore = m_pacedDone.load(std::memory_order_relaxed);
    m_betweenNews = false;
    m_unreachedNews = false;
    const auto noticeDue = [this, doneBefore] {
        // The dump at the front waits for the server while a copy of it met a late cycle (or a late
        // receiver) and it is not decided.
        const bool waiting = m_pacedLoaded && m_pacedSize >= kSentAgainFromBytes
                             && ((m_copies > 0 && !m_claimed && !m_settling)
                                 || (m_settling && (m_late != m_lateAtFirst || m_firstWait != 0)));
        const std::uint64_t id = waiting ? m_pacedId : 0;
        if (id != m_waitingId.load(std::memory_order_relaxed)) {
            m_waitingId.store(id, std::memory_order_release);
            m_waitNews = true;
        }
        return m_betweenNews || m_unreachedNews || m_waitNews
               || m_pacedDone.load(std::memory_order_relaxed) != doneBefore;
    };
    m_waitNews = false;
    // A message under way goes on first, and nothing goes inside it.
    if (m_underway == Underway::Plain && plainStep(sink, cycleStart, frames, earliest) != Step::Wrote)
        return noticeDue();
    if (m_underway == Underway::Paced && pacedStep(sink, cycleStart, frames, earliest) != Step::Wrote)
        return noticeDue();
    for (;;) {
        // The parameters due again first (they were handed over before anything still queued);
        // then plain messages handed over before the paced dump, or while it waits for its pause,
        // or after its copy was written whole; then the dump when it is due; then the plain ones
        // handed over after it, once it is out of their way (see "The order").
        if (repeatStep(sink, cycleStart, earliest) == Step::Full)
            break;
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
            const Heard heard = hear(header.size);
            if (!plainMayGo(header.id, header.pinned, heard, cycleStart, frames, earliest))
                return Step::Empty;
            // An NRPN's first part goes with the others in one cycle: it waits a cycle at most for
            // them to be handed over, and for a cycle with room for all.
            if (heard.groupHead) {
                const int parts = partsBehind(header.size);
                if (parts < 0 && !m_groupWaited) {
                    m_groupWaited = true;
                    return Step::Empty;
                }
                if (sink.room() < kGroupRoom)
                    return Step::Full;
                m_groupWaited = false;
                m_groupParts = std::uint8_t(std::max(parts, 0));
            } else if (heard.sort == Sort::Part && m_groupParts > 0) {
                --m_groupParts;
            } else {
                m_groupParts = 0;
            }
            // A short message is never split.
            if (header.size <= 3 && sink.room() < header.size)
                return Step::Full;
            freeRead(m_plain, sizeof header);
            m_plainLeft = header.size;
            m_heard = heard;
            m_heardPassing = m_passing;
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
            m_heard = Heard{Sort::Other, 0, false, m_heard.sysEx};
            return Step::Full; // the rest in the next cycle
        }
        m_underway = Underway::None;
        ++m_plainTaken;
        if (m_heard.sort == Sort::Param || m_heard.sort == Sort::Part)
            wrotePart(data, piece, cycleStart);
        else
            wroteOther(data, piece, m_heard);
        m_heard = Heard{};
        return Step::Wrote;
    }
}

void JackMidiOutput::skipPaced()
{
    dumpDecided(m_pacedId);
    freeRead(m_paced, m_pacedSize);
    m_pacedLeft = 0;
    m_pacedLoaded = false;
    m_underway = Underway::None;
    m_pacedDone.store(m_pacedId, std::memory_order_release);
    m_passed = std::max(m_passed, m_pacedId);
}

void JackMidiOutput::settlePaced(std::uint64_t state)
{
    dumpDecided(m_pacedId);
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

bool JackMidiOutput::plainMayGo(std::uint64_t after, std::uint64_t pinned, const Heard &heard,
                                std::uint32_t cycleStart, std::uint32_t frames, std::uint32_t earliest)
{
    m_passing = 0;
    for (;;) {
        // Every dump handed over before it is out of its way (decided, or a request written whole).
        if (after <= m_passed)
            return true;
        // Dumps of a pause before it, the front one not out of its way: it passes them only while
        // that one waits for its pause (those behind it have not begun theirs).
        if (!loadPaced())
            return false; // not seen yet (never so: it was handed over before this message)
        if (!m_claimed && m_copies == 0
            && slotState(m_slots[m_pacedId % kPacedSlots].load(std::memory_order_acquire)) == Withdrawn) {
            skipPaced();
            continue;
        }
        // The last dump handed over before it is written whole and not decided (settling, or
        // between two copies): a note goes on, and a knob step the record keeps for that dump's
        // next copies; anything else waits until it is decided.
        // The same for the dumps handed over behind one that waits for its next copy (a late
        // cycle met the copy written): none of them has begun, and they would wait for that
        // copy. A knob step passing them is written again after each copy of every dump it
        // passed, each carrying every parameter. A request among them keeps what follows waiting
        // (its answer tells the instrument as it was when it was asked).
        const bool passesFront = after == m_pacedId && (m_settling || (m_copies > 0 && !m_claimed));
        if (passesFront || (after > m_pacedId && awaitsCopy() && noRequestBehindFront(after))) {
            if (heard.sort == Sort::Performance)
                return true;
            if ((heard.sort == Sort::Param || heard.sort == Sort::Part)
                && repeatSlot(heard.key, cycleStart) != nullptr) {
                m_passing = after;
                return true;
            }
            return false;
        }
        // One of pause 0 before it is not out of its way: it never passes that one.
        if (pinned > m_passed)
            return false;
        const bool begun = m_claimed || m_copies > 0 || m_settling;
        bool momentCome = !m_hasLeft;
        if (!begun && m_hasLeft) {
            const std::int64_t offset = pacedOffset(cycleStart, frames, earliest, m_lastLeft, m_pause);
            momentCome = offset >= 0 && offset <= std::int64_t(earliest);
        }
        return OutputQueue::passes(begun, int(m_pause), momentCome);
    }
}

bool JackMidiOutput::awaitsCopy() const
{
    if (m_pacedSize < kSentAgainFromBytes)
        return false;
    if (m_copies > 0 && !m_claimed && !m_settling)
        return true; // between two copies
    // Written whole and settling, a copy written again after a late cycle, or one a late cycle
    // (or a late receiver) already met: it may go between two copies again as it settles.
    return m_settling && (m_copies > 1 || m_late != m_lateAtFirst || m_firstWait != 0);
}

bool JackMidiOutput::noRequestBehindFront(std::uint64_t through) const
{
    if (through - m_pacedId > kPassedBehindFront)
        return false;
    std::size_t at = m_pacedSize; // the front's bytes stay in the queue, its header read
    for (std::uint64_t id = m_pacedId + 1; id <= through; ++id) {
        OutHeader next{};
        if (readSpace(m_paced) < at + sizeof next)
            return false; // not seen yet (never so: each was handed over before the message)
        copyOut(m_paced, at, reinterpret_cast<char *>(&next), sizeof next);
        if (next.size < kSentAgainFromBytes)
            return false;
        at += sizeof next + next.size;
    }
    return true;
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
            if (!m_settleJudged) {
                m_settleJudged = true;
                m_lateAtSettle = m_late;
            }
            bool undecided = false;
            const bool doubt = copyInDoubt(undecided);
            // A question (a request of a few bytes) is never asked twice: the instrument would
            // answer twice. One lost is asked again by its sender's time-out.
            if (undecided && m_pacedSize >= kSentAgainFromBytes)
                return Step::Empty; // its wait may yet turn out made up
            m_settling = false;
            // The late cycles counted to its settling point are this copy's: none counts for a
            // copy after it.
            m_lateFloor = m_lateAtSettle;
            if (!doubt || m_pacedSize < kSentAgainFromBytes) {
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
            const bool waitCounts = m_clientMayBeLate && !m_wait.toldAgain;
            m_firstWait = waitCounts ? std::max<std::uint64_t>(m_wait.number, 1) : 0;
            m_firstWaitYoung = waitCounts && m_wait.young;
            m_settleJudged = false;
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
        if (m_pacedSize >= kSentAgainFromBytes)
            copyWritten(m_pacedId);
        // A request is never written again: written whole, it is out of the way of what follows.
        if (m_pacedSize < kSentAgainFromBytes)
            m_passed = std::max(m_passed, m_pacedId);
        return Step::Wrote;
    }
}

// ---- the record of parameters ----

JackMidiOutput::Heard JackMidiOutput::hear(std::size_t size) const
{
    Heard h;
    h.sysEx = size > 3;
    if (size == 0 || size > 3 || readSpace(m_plain) < sizeof(OutHeader) + size)
        return h;
    unsigned char b[3]{};
    copyOut(m_plain, sizeof(OutHeader), reinterpret_cast<char *>(b), size);
    const unsigned status = b[0];
    if (status >= 0xF8) { // real time: clock, start, stop
        if (size == 1)
            h.sort = Sort::Performance;
        return h;
    }
    if (status < 0x80 || status >= 0xF0)
        return h;
    const unsigned channel = status & 0x0F;
    switch (status & 0xF0) {
    case 0x80: // notes, key pressure, pitch bend
    case 0x90:
    case 0xA0:
    case 0xE0:
        if (size == 3)
            h.sort = Sort::Performance;
        return h;
    case 0xD0: // channel pressure
        if (size == 2)
            h.sort = Sort::Performance;
        return h;
    case 0xB0:
        break;
    default: // a program change
        return h;
    }
    if (size != 3)
        return h;
    const unsigned cc = b[1];
    const unsigned value = b[2];
    if (cc >= 120) { // channel mode messages: all notes off and the like
        h.sort = Sort::Performance;
        return h;
    }
    switch (cc) {
    case 0: // bank select, which a program change completes
    case 32:
    case 96: // data increment and decrement: relative steps, never repeated
    case 97:
        return h;
    case kNrpnMsb:
    case kRpnMsb: {
        // The number: this MSB and the LSB handed over right behind it, else the one selected.
        unsigned lsb = m_selLsb[channel];
        OutHeader next{};
        const std::size_t at = sizeof(OutHeader) + size;
        if (readSpace(m_plain) >= at + sizeof next + 3) {
            copyOut(m_plain, at, reinterpret_cast<char *>(&next), sizeof next);
            unsigned char n[3]{};
            if (next.size == 3) {
                copyOut(m_plain, at + sizeof next, reinterpret_cast<char *>(n), 3);
                if (n[0] == status && n[1] == cc - 1)
                    lsb = n[2];
            }
        }
        h.sort = Sort::Part;
        h.groupHead = true;
        h.key = paramKey(cc == kRpnMsb ? 3 : 2, channel, (value << 7) | lsb);
        return h;
    }
    case kNrpnLsb:
    case kRpnLsb:
        h.sort = Sort::Part;
        h.key = paramKey(cc == kRpnLsb ? 3 : 2, channel, (unsigned(m_selMsb[channel]) << 7) | value);
        return h;
    case kDataMsb:
    case kDataLsb:
        h.sort = Sort::Part;
        h.key = paramKey(m_selRpn[channel] ? 3 : 2, channel,
                         (unsigned(m_selMsb[channel]) << 7) | m_selLsb[channel]);
        return h;
    default:
        h.sort = Sort::Param;
        h.key = paramKey(1, channel, cc);
        return h;
    }
}

int JackMidiOutput::partsBehind(std::size_t size) const
{
    unsigned char head[3]{};
    copyOut(m_plain, sizeof(OutHeader), reinterpret_cast<char *>(head), 3);
    const unsigned selectLsb = head[1] == kRpnMsb ? kRpnLsb : kNrpnLsb;
    const unsigned order[3] = {selectLsb, kDataMsb, kDataLsb};
    std::size_t at = sizeof(OutHeader) + size;
    int parts = 0;
    while (parts < 3) {
        OutHeader next{};
        if (readSpace(m_plain) < at + sizeof next)
            return -1; // not handed over yet
        copyOut(m_plain, at, reinterpret_cast<char *>(&next), sizeof next);
        if (next.size != 3)
            break;
        unsigned char n[3]{};
        copyOut(m_plain, at + sizeof next, reinterpret_cast<char *>(n), 3);
        if (n[0] != head[0] || n[1] != order[parts])
            break;
        ++parts;
        at += sizeof next + 3;
    }
    return parts;
}

void JackMidiOutput::wrotePart(const unsigned char *bytes, std::size_t size, std::uint32_t cycleStart)
{
    if (m_heard.sort == Sort::Param) {
        record(m_heard.key, bytes, size, cycleStart);
        return;
    }
    const unsigned status = bytes[0];
    const unsigned channel = status & 0x0F;
    const unsigned cc = bytes[1];
    const unsigned value = bytes[2];
    switch (cc) {
    case kNrpnMsb:
    case kRpnMsb:
        m_selMsb[channel] = std::uint8_t(value);
        m_selRpn[channel] = cc == kRpnMsb;
        return;
    case kNrpnLsb:
    case kRpnLsb:
        m_selLsb[channel] = std::uint8_t(value);
        m_selRpn[channel] = cc == kRpnLsb;
        return;
    case kDataMsb:
        m_dataMsb[channel] = std::uint8_t(value);
        break;
    default:
        break;
    }
    // The whole message of the parameter: its number selected, then its value.
    const unsigned selMsb = m_selRpn[channel] ? kRpnMsb : kNrpnMsb;
    const unsigned char whole[12] = {std::uint8_t(status), std::uint8_t(selMsb),     m_selMsb[channel],
                                     std::uint8_t(status), std::uint8_t(selMsb - 1), m_selLsb[channel],
                                     std::uint8_t(status), std::uint8_t(kDataMsb),   m_dataMsb[channel],
                                     std::uint8_t(status), std::uint8_t(kDataLsb),   std::uint8_t(value)};
    record(m_heard.key, whole, cc == kDataMsb ? 9 : 12, cycleStart);
}

bool JackMidiOutput::reaches() const
{
    const auto peer = static_cast<Peer>(m_gate.load(std::memory_order_acquire) >> 32);
    return m_connections != 0 && peer != Peer::Lost;
}

void JackMidiOutput::wroteOther(const unsigned char *bytes, std::size_t size, const Heard &heard)
{
    // A SysEx message written alone is the editor's own (a question, whose sender asks again
    // when no answer comes, or an OS update's packet, which that update checks itself): not a
    // step of the musician's to tell of.
    if (heard.sysEx)
        return;
    const Sort sort = heard.sort;
    const bool reached = reaches();
    int counted = kOthersShift;
    if (sort == Sort::Performance && size > 0) {
        const unsigned status = bytes[0];
        if (status >= 0xF8) {
            if (status == 0xF8 || status == 0xFE)
                return; // a clock tick, active sensing
        } else if (size == 3) {
            const unsigned kind = status & 0xF0;
            const unsigned channel = status & 0x0F;
            const unsigned key = bytes[1] & 0x7F;
            std::uint64_t &word = m_sounding[channel * 2 + (key >> 6)];
            const std::uint64_t bit = std::uint64_t(1) << (key & 63);
            if (kind == 0x90 && bytes[2] != 0) { // a note played
                word = reached ? (word | bit) : (word & ~bit);
                counted = kNotesShift;
            } else if (kind == 0x80 || kind == 0x90) { // a note released
                const bool sounding = (word & bit) != 0;
                word &= ~bit;
                if (!sounding)
                    return;
                counted = kReleasedShift;
            } else if (kind == 0xB0 && (bytes[1] == 120 || bytes[1] == 123) && reached) {
                // All sound off, all notes off.
                m_sounding[channel * 2] = 0;
                m_sounding[channel * 2 + 1] = 0;
            }
        }
    }
    if (reached)
        return;
    // Not reached by the peer, but by the port's other connections when the graph has some (the
    // record says the peer lost): said as not reaching the instrument, not as reaching nothing.
    // Count and mark change in one step: the owner takes both together.
    const std::uint64_t elsewhere = m_connections > 0 ? kHeardElsewhere : 0;
    std::uint64_t was = m_unreached.load(std::memory_order_acquire);
    while (!m_unreached.compare_exchange_weak(was, (was + (std::uint64_t(1) << counted)) | elsewhere,
                                              std::memory_order_acq_rel, std::memory_order_acquire)) {
    }
    m_unreachedNews = true;
}

bool JackMidiOutput::repeatNeeded(const Repeat &r, std::uint32_t cycleStart) const
{
    if (r.key == 0)
        return false;
    if (r.due || r.whileLate || r.passed != 0 || r.before != 0)
        return true;
    return writtenLately(r, cycleStart);
}

bool JackMidiOutput::writtenLately(const Repeat &r, std::uint32_t cycleStart) const
{
    return static_cast<std::int32_t>(cycleStart - r.writtenAt) <= std::int32_t(m_lookBackFrames + 2 * m_frames);
}

JackMidiOutput::Repeat *JackMidiOutput::repeatSlot(std::uint32_t key, std::uint32_t cycleStart)
{
    if (key == 0)
        return nullptr;
    const std::size_t home = (std::size_t(key) * 2654435761u) % kRepeatSlots;
    Repeat *free = nullptr;
    for (std::size_t k = 0; k < kRepeatProbe; ++k) {
        Repeat &r = m_repeats[(home + k) % kRepeatSlots];
        if (r.key == key)
            return &r;
        if (free == nullptr && !repeatNeeded(r, cycleStart))
            free = &r;
    }
    return free;
}

void JackMidiOutput::record(std::uint32_t key, const unsigned char *bytes, std::size_t size, std::uint32_t cycleStart)
{
    Repeat *r = repeatSlot(key, cycleStart);
    if (r == nullptr || size > sizeof r->bytes) {
        if (!reaches())
            wroteOther(bytes, size, Heard{Sort::Param});
        return;
    }
    if (r->key != key)
        *r = Repeat{};
    r->key = key;
    r->size = std::uint8_t(size);
    std::memcpy(r->bytes, bytes, size);
    r->writtenAt = cycleStart;
    r->lateRepeats = 0;
    r->before = 0;
    // Written into a port that reaches no one: again once it does.
    r->due = !reaches();
    m_anyDue = m_anyDue || r->due;
    r->whileLate = !r->due && m_clientMayBeLate;
    m_anyWhileLate = m_anyWhileLate || r->whileLate;
    if (m_heardPassing != 0)
        r->passed = m_heardPassing;
}

void JackMidiOutput::copyWritten(std::uint64_t id)
{
    for (std::size_t i = 0; i < kRepeatSlots; ++i) {
        Repeat &r = m_repeats[i];
        if (r.key == 0)
            continue;
        if (r.passed != 0 && id <= r.passed) {
            // It passed this dump (and maybe those behind it, not begun then): again after each
            // copy.
            r.due = true;
            m_anyDue = true;
        } else {
            // Written before this dump, which carries every parameter: never after it, and
            // forgotten once it has left.
            r.before = id;
            r.due = false;
            r.whileLate = false;
        }
    }
}

void JackMidiOutput::dumpDecided(std::uint64_t id)
{
    for (std::size_t i = 0; i < kRepeatSlots; ++i) {
        Repeat &r = m_repeats[i];
        if (r.key == 0)
            continue;
        if (r.before == id)
            r = Repeat{};
        else if (r.passed == id)
            r.passed = 0;
    }
}

JackMidiOutput::Step JackMidiOutput::repeatStep(Sink &sink, std::uint32_t cycleStart, std::uint32_t &earliest)
{
    // Never inside an NRPN whose first parts are written. While a receiver may be late they go all
    // the same (a few bytes), and again once that wait has ended.
    if (!m_anyDue || !reaches() || m_groupParts > 0)
        return Step::Empty;
    for (std::size_t i = 0; i < kRepeatSlots; ++i) {
        Repeat &r = m_repeats[i];
        if (r.key == 0 || !r.due)
            continue;
        if (sink.room() < kGroupRoom)
            return Step::Full;
        // Each control change an event of its own, as it was handed over.
        for (std::size_t at = 0; at < r.size; at += 3) {
            unsigned char *data = sink.reserve(earliest, 3);
            if (data == nullptr)
                return Step::Full;
            std::memcpy(data, r.bytes + at, 3);
        }
        r.due = false;
        r.writtenAt = cycleStart;
        r.whileLate = m_clientMayBeLate;
        m_anyWhileLate = m_anyWhileLate || r.whileLate;
        // The receiver's NRPN selected is the one written last.
        if (r.size >= 9 && (r.bytes[1] == kNrpnMsb || r.bytes[1] == kRpnMsb)) {
            const unsigned channel = r.bytes[0] & 0x0F;
            m_selRpn[channel] = r.bytes[1] == kRpnMsb;
            m_selMsb[channel] = r.bytes[2];
            m_selLsb[channel] = r.bytes[5];
            m_dataMsb[channel] = r.bytes[8];
        }
    }
    m_anyDue = false;
    return Step::Empty;
}

bool JackMidiOutput::copyInDoubt(bool &undecided) const
{
    undecided = false;
    if (m_lateAtSettle != m_lateAtFirst)
        return true; // a late cycle in flight
    if (m_firstWait == 0)
        return false;
    // Written during a wait for a late client: arrived only if that wait turned out a cycle
    // missed and made up; until it is decided, undecided.
    if (!m_firstWaitYoung)
        return true;
    const bool madeUp = m_firstWait + 64 > m_wait.number && (m_wait.caughtUp >> (m_firstWait % 64) & 1) != 0;
    if (madeUp)
        return false;
    undecided = m_wait.number == m_firstWait && m_wait.young;
    return true;
}

bool JackMidiOutput::quiet(std::uint32_t cycleStart) const
{
    // A receiver may stand behind: nothing is written again before that wait has ended. A wait
    // that may yet turn out a cycle missed and made up holds nothing (a copy written then is
    // judged by it).
    if (m_clientMayBeLate && !m_wait.young && !m_wait.toldAgain)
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
