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
// What became of each paced dump is one atomic word of its own (held, taken, withdrawn, left),
// changed by compare-and-swap: the cycle takes a dump for good as it writes its FIRST piece, so
// that a withdrawal either wins before that (the dump never leaves) or finds it taken (it leaves
// whole). Once its last piece is written it is left, and takeLeft() (the client's notice thread)
// tells it once.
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

    // Where the cycle writes: the room for one more event, and an event of `size` bytes reserved
    // at frame `offset` of the cycle (offsets never decrease within a cycle); null when refused.
    class Sink
    {
    public:
        virtual ~Sink() = default;
        virtual std::size_t room() = 0;
        virtual unsigned char *reserve(std::uint32_t offset, std::size_t size) = 0;
    };

    // `gone` (may be null): the server has stopped; senders stop waiting for room.
    explicit JackMidiOutput(const std::atomic<bool> *gone = nullptr);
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
    // Bytes of both queues not yet in a cycle's buffer.
    std::size_t queued() const;

    // ---- the process cycle ----
    // One cycle of `frames` frames from frame `cycleStart` (the pacing clock's frames). True when
    // the cycle is done with a paced dump (it left, or was withdrawn): takeLeft() has news.
    bool carry(Sink &sink, std::uint32_t cycleStart, std::uint32_t frames);
    // Where in a cycle of `frames` frames from frame `cycleStart` a message may begin that keeps
    // `pause` frames after the previous one left at frame `lastLeft`, never before `earliest` (the
    // offset of the last event the cycle wrote on the port): its offset, or -1 when that moment
    // lies beyond the cycle. Frame counts wrap around; `lastLeft` lies less than 2^30 frames back.
    static std::int64_t pacedOffset(std::uint32_t cycleStart, std::uint32_t frames, std::uint32_t earliest,
                                    std::uint32_t lastLeft, std::uint32_t pause);

    // ---- the notice thread (one reader) ----
    // Calls `left(id)` for every paced dump that left since the last call, in order.
    void takeLeft(const std::function<void(std::uint64_t id)> &left);

private:
    enum class Step { Wrote, Empty, Full };
    Step plainStep(Sink &sink, std::uint32_t &earliest);
    Step pacedStep(Sink &sink, std::uint32_t cycleStart, std::uint32_t frames, std::uint32_t &earliest);
    void skipPaced();
    bool waitRoom(void *ring, std::size_t whole, QString &error, int waitMs) const;
    bool gone() const { return m_gone != nullptr && m_gone->load(std::memory_order_acquire); }

    void *m_plain = nullptr; // jack_ringbuffer_t
    void *m_paced = nullptr;
    const std::atomic<bool> *m_gone;
    std::mutex m_sending;                  // the writers, one at a time
    std::uint64_t m_pacedHanded = 0;       // writers: the last paced id handed over
    std::atomic<std::uint64_t> m_slots[kPacedSlots]{}; // each paced dump's fate, by id
    std::atomic<std::uint64_t> m_pacedDone{0}; // the cycle: paced ids through which it is done
    std::atomic<std::uint64_t> m_pacedTold{0}; // the notice thread: ids through which it looked

    // The process cycle's own.
    enum class Underway { None, Plain, Paced };
    Underway m_underway = Underway::None;
    // The plain message being carried.
    std::size_t m_plainLeft = 0;
    // The paced dump at the front of its queue, its header read.
    bool m_pacedLoaded = false;
    std::size_t m_pacedLeft = 0;
    std::uint32_t m_pause = 0;
    std::uint64_t m_pacedId = 0;
    bool m_claimed = false; // taken for good (its first piece is written or being written)
    bool m_hasLeft = false; // a paced dump left, at frame m_lastLeft
    std::uint32_t m_lastLeft = 0;
};
