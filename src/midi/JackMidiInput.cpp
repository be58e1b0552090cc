// JackMidiClient's input half: the events of the process cycle to the notice thread, the watch
// over each input port's events, where each cycle stands to the last one, and the joining of
// SysEx pieces into whole messages on the notice thread (see the class comment).
#include "midi/JackMidiClient.h"
#include "midi/JackRing.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <QtGlobal>
#include <cstring>

using namespace jackring;

namespace {

constexpr unsigned char kSysexStart = 0xF0;
constexpr unsigned char kSysexEnd = 0xF7;
constexpr unsigned char kActiveSensing = 0xFE;

// What the input queue holds before each event's bytes.
struct InHeader {
    std::uint16_t port;
    std::uint16_t marks; // kLostBefore, or none
    std::uint32_t size;
};
static_assert(sizeof(InHeader) == 8);
// Events of the record's port were lost (no room) just before it.
constexpr std::uint16_t kLostBefore = 1;

} // namespace

// ---- input events --------------------------------------------------------------------------

JackMidiClient::EventQueue::EventQueue(std::size_t bytes)
    : m_ring(jack_ringbuffer_create(bytes))
{
}

JackMidiClient::EventQueue::~EventQueue()
{
    if (m_ring)
        jack_ringbuffer_free(ringOf(m_ring));
}

std::size_t JackMidiClient::EventQueue::largestEvent() const
{
    return ringOf(m_ring)->size - 1 - sizeof(InHeader);
}

std::size_t JackMidiClient::EventQueue::recordBytes(std::size_t size)
{
    return sizeof(InHeader) + size;
}

std::uint32_t JackMidiClient::EventQueue::lost(int port) const
{
    return port >= 0 && port < kMaxPorts ? m_lost[port].load(std::memory_order_relaxed) : 0;
}

std::uint32_t JackMidiClient::EventQueue::episodes(int port) const
{
    return port >= 0 && port < kMaxPorts ? m_episodes[port].load(std::memory_order_acquire) : 0;
}

JackMidiClient::Loss JackMidiClient::EventQueue::episodeCause(int port) const
{
    return port >= 0 && port < kMaxPorts ? static_cast<Loss>(m_cause[port].load(std::memory_order_relaxed))
                                         : Loss::QueueFull;
}

void JackMidiClient::EventQueue::lose(int port, Loss why)
{
    if (port < 0 || port >= kMaxPorts)
        return;
    m_lossPending[port] = true;
    // Timed here, when it happened: however late the notice thread looks, losses that kept
    // coming within an episode's length of each other make one episode.
    if (m_lossTimes[port].begins(LossEpisodes::nowMs())) {
        m_cause[port].store(static_cast<std::uint8_t>(why), std::memory_order_relaxed);
        m_episodes[port].fetch_add(1, std::memory_order_release);
    }
}

bool JackMidiClient::EventQueue::put(int port, const unsigned char *bytes, std::size_t size)
{
    jack_ringbuffer_t *ring = ringOf(m_ring);
    const bool ours = port >= 0 && port < kMaxPorts;
    const std::size_t whole = sizeof(InHeader) + size;
    if (writeSpace(ring) < whole) {
        if (ours) {
            m_lost[port].fetch_add(1, std::memory_order_relaxed);
            lose(port, Loss::QueueFull);
        }
        return false;
    }
    const bool lostBefore = ours && m_lossPending[port];
    const InHeader header{static_cast<std::uint16_t>(port), lostBefore ? kLostBefore : std::uint16_t(0),
                          static_cast<std::uint32_t>(size)};
    jack_ringbuffer_data_t vec[2];
    jack_ringbuffer_get_write_vector(ring, vec);
    copyInto(vec, 0, reinterpret_cast<const char *>(&header), sizeof header);
    if (void (*pause)() = betweenPartsForTests.load())
        pause();
    copyInto(vec, sizeof header, reinterpret_cast<const char *>(bytes), size);
    // Header and bytes become visible to the reader at once, with one hand-over.
    handOver(ring, whole);
    if (ours)
        m_lossPending[port] = false;
    return true;
}

bool JackMidiClient::EventQueue::take(int &port, std::vector<unsigned char> &bytes, bool *lostBefore)
{
    jack_ringbuffer_t *ring = ringOf(m_ring);
    const std::size_t readable = readSpace(ring);
    InHeader header{};
    if (readable < sizeof header)
        return false;
    copyOut(ring, 0, reinterpret_cast<char *>(&header), sizeof header);
    if (header.port >= kMaxPorts || (header.marks & ~kLostBefore) != 0 || header.size == 0
        || header.size > largestEvent()) {
        freeRead(ring, readable);
        return false;
    }
    if (readable < sizeof header + header.size)
        return false; // not there whole (records are published whole: never seen)
    bytes.resize(header.size);
    copyOut(ring, sizeof header, reinterpret_cast<char *>(bytes.data()), header.size);
    freeRead(ring, sizeof header + header.size);
    port = static_cast<int>(header.port);
    if (lostBefore)
        *lostBefore = (header.marks & kLostBefore) != 0;
    return true;
}

JackMidiClient::CycleChain::Cycle JackMidiClient::CycleChain::next(std::uint32_t frameTime, std::uint32_t frames,
                                                                     bool periodChanged)
{
    // Frame times wrap around: the sums and differences are taken modulo 2^32, as the server
    // counts them.
    Cycle c{Step::Follows, frameTime};
    if (m_any) {
        const std::int32_t moved = static_cast<std::int32_t>(frameTime - m_lastTime);
        if (moved == 0) {
            c = {Step::Repeats, m_lastStart};
        } else if (periodChanged || frames != m_lastFrames) {
            // The frame time moved on by the new period, whatever passed: the last cycle's own
            // length did.
            c = {Step::Follows, m_lastStart + m_lastFrames};
        } else if (moved > 0) {
            c = {moved == std::int32_t(m_lastFrames) ? Step::Follows : Step::Skipped,
                 m_lastStart + static_cast<std::uint32_t>(moved)};
        } else {
            // Back in time: never a count of frames passed.
            c = {Step::Skipped, m_lastStart + m_lastFrames};
        }
    }
    m_any = true;
    m_lastTime = frameTime;
    m_lastFrames = frames;
    m_lastStart = c.start;
    return c;
}

JackMidiClient::InputWatch::Step JackMidiClient::InputWatch::see(const unsigned char *bytes, std::size_t size)
{
    if (size == 1 && bytes[0] >= 0xF8)
        return Step::Put; // real-time bytes may come anywhere, inside a SysEx message too
    if ((bytes[0] & 0x80) != 0 && bytes[0] != kSysexEnd) { // a status byte begins a message
        // A JACK MIDI event carries its message whole with its status: data after a channel
        // message is no running status, and continues nothing.
        m_state = bytes[0] == kSysexStart ? State::InSysex : State::Between;
        m_sysexBytes = 0;
        if (m_state != State::InSysex)
            return Step::Put;
    }
    // Data (or an F7) that continues no message: the rest of a SysEx message whose start went
    // elsewhere (a server that hands a piece again after a stall, a connection cut under way), or
    // data with no status of its own.
    if (m_state == State::Between || m_state == State::Dropping)
        return Step::Drop;
    m_sysexBytes += size;
    if (m_sysexBytes > m_largest) {
        m_state = State::Dropping;
        return Step::TooLong;
    }
    if (bytes[size - 1] == kSysexEnd)
        m_state = State::Between;
    return Step::Put;
}

bool JackMidiClient::InputWatch::cut()
{
    const bool open = m_state == State::InSysex;
    m_state = State::Dropping;
    return open;
}

// ---- what a repeated cycle hands again ----------------------------------------------------

namespace {
// Before each kept event: its offset and its size.
constexpr std::size_t kKeptHeader = 2 * sizeof(std::uint32_t);
} // namespace

JackMidiClient::LastCycle::LastCycle(std::size_t portBufferBytes)
{
    // An event in a port buffer takes at least 8 bytes of it; kept, at most 8 more than its own.
    for (Kept &k : m_kept)
        k.bytes.resize(2 * portBufferBytes);
}

void JackMidiClient::LastCycle::begin(bool compare)
{
    m_current = 1 - m_current;
    m_kept[m_current].used = 0;
    m_kept[m_current].whole = true;
    m_compare = compare;
    m_compared = 0;
}

bool JackMidiClient::LastCycle::keep(Kept &k, std::uint32_t offset, const unsigned char *bytes, std::size_t size)
{
    if (!k.whole || k.bytes.size() - k.used < kKeptHeader + size) {
        k.whole = false;
        return false;
    }
    const std::uint32_t header[2] = {offset, static_cast<std::uint32_t>(size)};
    std::memcpy(k.bytes.data() + k.used, header, kKeptHeader);
    std::memcpy(k.bytes.data() + k.used + kKeptHeader, bytes, size);
    k.used += kKeptHeader + size;
    return true;
}

bool JackMidiClient::LastCycle::repeated(std::uint32_t offset, const unsigned char *bytes, std::size_t size)
{
    keep(m_kept[m_current], offset, bytes, size);
    if (!m_compare)
        return false;
    const Kept &last = m_kept[1 - m_current];
    // The last cycle's events in their order: the first one from here on that is this one.
    for (std::size_t at = m_compared; at < last.used;) {
        std::uint32_t header[2];
        std::memcpy(header, last.bytes.data() + at, kKeptHeader);
        const std::size_t next = at + kKeptHeader + header[1];
        if (header[0] == offset && header[1] == size && std::memcmp(last.bytes.data() + at + kKeptHeader, bytes, size) == 0) {
            m_compared = next;
            return true;
        }
        at = next;
    }
    // Not among what was kept of the last cycle: new, unless the last cycle had more than its
    // room could keep (then it cannot be told from a repeat, and is dropped).
    return !last.whole;
}

// ---- the process cycle's input half ---------------------------------------------------------

void JackMidiClient::takeIn(int port, void *buffer, InputWatch &watch, LastCycle &last, const TraceForTests &cycle,
                            bool afterBreak, bool compare, bool &received)
{
    const auto step = static_cast<CycleChain::Step>(cycle.step);
    void (*trace)(const TraceForTests &) = tracedForTests.load(std::memory_order_relaxed);
    // A skipped or repeated cycle is a break: a SysEx message under way is cut there, its rest
    // never joined to its start. So is one begun at the break: a late cycle may be handed the
    // input of a cycle of the sender's before its own (whose output is then gone), and what the
    // next cycle carries need not continue it.
    if ((step != CycleChain::Step::Follows || afterBreak) && watch.cut()) {
        m_inQueue->lose(port, Loss::CycleSkipped);
        received = true;
    }
    // A cycle at a break, or shortly after it, may carry the last cycle's events again: what
    // repeats them is dropped (an event the same, at the same offset, as one of the cycle before
    // is lost there: rare, and only then).
    last.begin(compare);
    const jack_nframes_t events = jack_midi_get_event_count(buffer);
    for (jack_nframes_t e = 0; e < events; ++e) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, e) != 0 || event.size == 0)
            continue;
        TraceForTests traced = cycle;
        traced.offset = event.time;
        traced.bytes = event.buffer;
        traced.size = event.size;
        // What a cycle at a break hands again of the last one's goes no further.
        if (last.repeated(event.time, event.buffer, event.size)) {
            if (trace) {
                traced.kind = TraceForTests::Kind::Repeated;
                trace(traced);
            }
            continue;
        }
        // An event that finds no room is lost (the cycle never waits): the queue counts it and
        // marks the port's next record, and the notice thread says it. A SysEx message past its
        // bound goes no further.
        const InputWatch::Step seen = watch.see(event.buffer, event.size);
        const bool put = seen == InputWatch::Step::Put && m_inQueue->put(port, event.buffer, event.size);
        if (seen == InputWatch::Step::TooLong)
            m_inQueue->lose(port, Loss::TooLong);
        received = received || seen != InputWatch::Step::Drop;
        if (trace) {
            traced.kind = put ? TraceForTests::Kind::Put : TraceForTests::Kind::Dropped;
            trace(traced);
        }
    }
}

// ---- the notice thread's side ---------------------------------------------------------------

void JackMidiClient::inputGap(int port)
{
    if (port < 0 || port >= kMaxPorts)
        return;
    m_partial[static_cast<std::size_t>(port)].clear();
    m_skipping[port] = true;
}

void JackMidiClient::sayInputLost()
{
    const int count = m_portCount.load(std::memory_order_acquire);
    for (int port = 0; port < count; ++port) {
        // The episodes are counted by the process cycle, which times each loss as it happens.
        const std::uint32_t episodes = m_inQueue->episodes(port);
        if (episodes == m_episodesSaid[port])
            continue;
        m_episodesSaid[port] = episodes;
        if (m_stop.load())
            continue;
        const Loss why = m_inQueue->episodeCause(port);
        const std::string portName = this->portName(port);
        const char *name = portName.c_str();
        switch (why) {
        case Loss::QueueFull:
            qWarning("JACK: MIDI input on %s came faster than it could be taken: some of it was lost.", name);
            break;
        case Loss::CycleSkipped:
            qWarning("JACK: MIDI input on %s was cut: the server skipped a cycle (an xrun) or ran one again while a "
                     "SysEx message was arriving, and the message was dropped.",
                     name);
            break;
        case Loss::TooLong:
            qWarning("JACK: a SysEx message on %s ran past %zu bytes: it was dropped.", name, m_largestSysex);
            break;
        case Loss::Reconnected:
            qWarning("JACK: MIDI input on %s was cut: a connection of it was made or cut while a SysEx message was "
                     "arriving, and the message was dropped.",
                     name);
            break;
        }
        if (m_inputLost)
            m_inputLost(port, why);
    }
}

// SysEx may arrive in pieces (one event per process cycle of the sender): joined until the F7.
// The process cycle lets no more than m_largestSysex bytes of one message through, so what is
// joined here stays within that however long a message grows.
void JackMidiClient::deliver(int port, const unsigned char *bytes, std::size_t size)
{
    if (port < 0 || port >= kMaxPorts || size == 0)
        return;
    QByteArray &partial = m_partial[static_cast<std::size_t>(port)];
    // After a gap, what continues a message (data bytes, the F7) is dropped up to the next status
    // byte; real-time bytes, which may come anywhere, still go through.
    if (m_skipping[port]) {
        const bool realTime = bytes[0] >= 0xF8 && size == 1;
        const bool starts = (bytes[0] & 0x80) != 0 && bytes[0] != kSysexEnd;
        if (!starts)
            return;
        if (!realTime)
            m_skipping[port] = false;
    }
    const QByteArray event(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size));
    if (!partial.isEmpty()) {
        if (bytes[0] >= 0xF8 && size == 1) { // real-time bytes may come between pieces
            if (bytes[0] != kActiveSensing && m_receive)
                m_receive(port, event);
            return;
        }
        if (bytes[0] & 0x80 && bytes[0] != kSysexEnd) {
            partial.clear(); // a new status byte: the unfinished message is dropped
        } else {
            partial.append(event);
            if (bytes[size - 1] == kSysexEnd) {
                const QByteArray whole = partial;
                partial.clear();
                if (m_receive)
                    m_receive(port, whole);
            }
            return;
        }
    }
    if (bytes[0] == kSysexStart && bytes[size - 1] != kSysexEnd) {
        partial = event;
        return;
    }
    // Data (or an F7) that begins an event continues nothing: JACK MIDI carries no running status.
    if ((bytes[0] & 0x80) == 0 || bytes[0] == kSysexEnd)
        return;
    if (size == 1 && bytes[0] == kActiveSensing)
        return;
    if (m_receive)
        m_receive(port, event);
}
