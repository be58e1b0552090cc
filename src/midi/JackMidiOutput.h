#pragma once
// The output half of one JACK MIDI port of ours (JackMidiClient): what senders hand over, and
// what the process cycle writes of it into the port's buffer.
//
// Two lock-free queues of whole messages (many writers one at a time, the process cycle the one
// reader): the plain one, for whatever is sent at once (notes, controllers, requests, the OS
// update's packets), and the paced one, for program dumps that keep a pause after the previous
// paced dump of the port. A message is queued whole or refused (larger than a queue, the server
// stopped, no room within its short bound).
//
// Each cycle writes, in this order: the rest of a message under way from the last cycle (a
// message is never split: nothing goes inside it); then every plain message that fits; then the
// paced dump at the front of its queue, when its moment lies within the cycle (at its own frame)
// or has gone by (first thing after what the cycle wrote already); then plain messages again. A
// message larger than the room left is carried over several cycles in pieces, in order. So a
// plain message leaves in the first cycle after it is handed over, unless a dump under way holds
// the port, and never waits for a paced dump's moment.
//
// A paced dump's moment is its pause after the frame at which the previous PACED dump of the
// port left (its last byte was written); plain messages never count for it. Counted in the
// server's frames, the receiver sees the pause to the frame at any period, and a late cycle
// never brings two dumps closer.
//
// What became of each paced dump is one atomic word of its own (held, taken, withdrawn, left, ran
// late), changed by compare-and-swap: the cycle takes a dump for good as it writes its FIRST
// piece, so that a withdrawal either wins before that (the dump never leaves) or finds it taken
// (it leaves whole). Once its last piece is written it settles: it stays at the front of its
// queue until the cycle that begins `settleFrames` after the end of the cycle of its last piece
// (never the very next one: the server tells a late cycle after the next has begun). A late
// cycle seen from its first piece until then (the count the client passes each cycle: the
// server's xruns and cycles of ours it skipped or ran again) may have lost it on the way: it is
// written again once (a dump of kSentAgainFromBytes or more: a request is never asked twice),
// its pause after the first copy left, and settles again. It is left when a
// copy settled with no late cycle; when the second one met one too it ran late, and is not
// written again. takeLeft() (the client's notice thread) tells each once; one written whole and
// settling when the server stopped counts as left.
//
// After the port's connections changed (connectionsChanged(): the server told it, or a cycle saw
// their count change), no paced dump is begun until its owner has looked at the change
// (lookedAt(), from the count read before the look): the dump waits at the front of its queue,
// and the look decides it (withdrawn when the port it was for is not connected any more). Plain
// messages go on. The gate holds only once an owner looks (JackTransport); a client whose owner
// never looks is never held.
//
// The cycle writes through a Sink: the JACK port buffer in the client, a recorder in tests.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

class JackMidiOutput
{
public:
    // Room of each queue; the largest message a queue takes is kQueueBytes - 1 - kHeaderBytes.
    static constexpr std::size_t kQueueBytes = std::size_t(1) << 18;
    static constexpr std::size_t kHeaderBytes = 16;
    static constexpr int kLargestMessage = int(kQueueBytes - 1 - kHeaderBytes);
    // Paced dumps handed over and not yet told (left or withdrawn) at most.
    static constexpr std::uint64_t kPacedSlots = 64;
    // The smallest paced message written once more after a late cycle: a dump (a program, the edit
    // buffer), which is harmless to write twice; a shorter one asks the instrument something.
    static constexpr std::size_t kSentAgainFromBytes = 32; // the requests are under 10 bytes

    // Where the cycle writes: the room for one more event, and an event of `size` bytes reserved
    // at frame `offset` of the cycle (offsets never decrease within a cycle); null when refused.
    class Sink
    {
    public:
        virtual ~Sink() = default;
        virtual std::size_t room() = 0;
        virtual unsigned char *reserve(std::uint32_t offset, std::size_t size) = 0;
    };

    // `gone` (may be null): the server has stopped; senders stop waiting for room. `settleFrames`
    // (at least 1): how long a dump written settles (see the class comment).
    explicit JackMidiOutput(const std::atomic<bool> *gone = nullptr, std::uint32_t settleFrames = 1);
    ~JackMidiOutput();
    JackMidiOutput(const JackMidiOutput &) = delete;
    JackMidiOutput &operator=(const JackMidiOutput &) = delete;
    bool valid() const { return m_plain != nullptr && m_paced != nullptr; }

    // ---- senders (any thread, one at a time per queue) ----
    // Queues a plain message; false with `error` (see the class comment).
    bool send(const QByteArray &message, QString &error, int waitMs);
    // Queues a paced dump that keeps `pauseFrames` after the previous paced dump of the port left;
    // its number (per output, counting from 1) in `id`. False with `error`, nothing queued.
    bool sendPaced(const QByteArray &message, std::uint32_t pauseFrames, std::uint64_t &id, QString &error,
                   int waitMs);
    // Withdraws the paced dump `id`: false when it had not begun to leave (it never will; nothing
    // is told of it), true when a cycle had taken it (it leaves whole, or has left). An unknown
    // number (or one told long ago): false.
    bool withdrawPaced(std::uint64_t id);
    // Whether the paced dump `id` left whole (its last piece written), as the cycle recorded it,
    // waiting `waitMs` at most for one a cycle has taken to finish and settle (none once the server
    // stopped). False for one withdrawn, not taken, told ran late, or not written whole by then;
    // one written whole and not yet settled counts as left.
    bool waitPacedLeft(std::uint64_t id, int waitMs) const;
    // Bytes of both queues not yet in a cycle's buffer.
    std::size_t queued() const;

    // ---- the process cycle ----
    // One cycle of `frames` frames from frame `cycleStart` (the pacing clock's frames); `lateCycles`:
    // how many late cycles were seen so far (see the class comment). True when the cycle is done
    // with a paced dump (it left, ran late or was withdrawn): takeLeft() has news.
    bool carry(Sink &sink, std::uint32_t cycleStart, std::uint32_t frames, std::uint64_t lateCycles = 0);
    // Where in a cycle of `frames` frames from frame `cycleStart` a message may begin that keeps
    // `pause` frames after the previous one left at frame `lastLeft`, never before `earliest` (the
    // offset of the last event the cycle wrote on the port): its offset, or -1 when that moment
    // lies beyond the cycle. Frame counts wrap around; `lastLeft` lies less than 2^30 frames back.
    static std::int64_t pacedOffset(std::uint32_t cycleStart, std::uint32_t frames, std::uint32_t earliest,
                                    std::uint32_t lastLeft, std::uint32_t pause);

    // ---- the connections' gate (see the class comment) ----
    // The server's notice thread, or the process cycle: the port's connections changed.
    void connectionsChanged() { m_connectionChanges.fetch_add(1, std::memory_order_acq_rel); }
    // The owner, before it looks: the changes so far; after the look, lookedAt() with that count.
    std::uint64_t connectionChanges() const { return m_connectionChanges.load(std::memory_order_acquire); }
    void lookedAt(std::uint64_t changes)
    {
        m_connectionsLooked.store(changes, std::memory_order_release);
        m_gated.store(true, std::memory_order_release);
    }
    // A change not looked at yet holds the paced dumps (read by the cycle, no lock).
    bool heldForALook() const
    {
        return m_gated.load(std::memory_order_acquire)
            && m_connectionChanges.load(std::memory_order_acquire) != m_connectionsLooked.load(std::memory_order_acquire);
    }

    // ---- the notice thread (one reader) ----
    // Calls `left(id)` for every paced dump that left since the last call, in order, and
    // `ranLate(id)` for one whose both copies met a late cycle.
    void takeLeft(const std::function<void(std::uint64_t id)> &left,
                  const std::function<void(std::uint64_t id)> &ranLate = {});

private:
    enum class Step { Wrote, Empty, Full };
    Step plainStep(Sink &sink, std::uint32_t &earliest);
    Step pacedStep(Sink &sink, std::uint32_t cycleStart, std::uint32_t frames, std::uint32_t &earliest);
    void skipPaced();
    // The dump at the front is done: its bytes go, its word says `state`, and it is told.
    void settlePaced(std::uint64_t state);
    bool waitRoom(void *ring, std::size_t whole, QString &error, int waitMs) const;
    bool gone() const { return m_gone != nullptr && m_gone->load(std::memory_order_acquire); }

    void *m_plain = nullptr; // jack_ringbuffer_t
    void *m_paced = nullptr;
    const std::atomic<bool> *m_gone;
    std::uint32_t m_settleFrames;
    std::mutex m_sending;                  // the writers, one at a time
    std::uint64_t m_pacedHanded = 0;       // writers: the last paced id handed over
    std::atomic<std::uint64_t> m_slots[kPacedSlots]{}; // each paced dump's fate, by id
    std::atomic<std::uint64_t> m_pacedDone{0}; // the cycle: paced ids through which it is done
    std::atomic<std::uint64_t> m_pacedTold{0}; // the notice thread: ids through which it looked
    std::atomic<std::uint64_t> m_connectionChanges{0}; // see connectionsChanged()
    std::atomic<std::uint64_t> m_connectionsLooked{0};
    std::atomic<bool> m_gated{false}; // an owner looks: the gate holds

    // The process cycle's own.
    enum class Underway { None, Plain, Paced };
    Underway m_underway = Underway::None;
    // The plain message being carried.
    std::size_t m_plainLeft = 0;
    // The paced dump at the front of its queue, its header read.
    bool m_pacedLoaded = false;
    std::size_t m_pacedSize = 0;
    std::size_t m_pacedRead = 0; // bytes of it written of this copy (it stays in the queue)
    std::size_t m_pacedLeft = 0;
    std::uint32_t m_pause = 0;
    std::uint64_t m_pacedId = 0;
    bool m_claimed = false; // taken for good (its first piece is written or being written)
    bool m_again = false;   // the second copy
    bool m_settling = false; // written whole, settling until frame m_settledAt
    int m_settlingCycles = 0; // cycles begun since
    std::uint32_t m_settledAt = 0;
    std::uint64_t m_late = 0;          // late cycles seen, as this cycle began
    std::uint64_t m_lateAtFirst = 0;   // as the copy's first piece was written
    bool m_hasLeft = false; // a paced dump left, at frame m_lastLeft
    std::uint32_t m_lastLeft = 0;
};
