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
// message is never split: nothing goes inside it); then every plain message that fits and may go
// (see "The order" below); then the paced dump at the front of its queue, when its moment lies
// within the cycle (at its own frame) or has gone by (first thing after what the cycle wrote
// already); then plain messages again. A message larger than the room left is carried over
// several cycles in pieces, in order. So a plain message handed over before a dump, or while it
// waits for its pause, leaves in the first cycle after it is handed over, unless a dump under way
// holds the port, and never waits for a paced dump's moment.
//
// A paced dump's moment is its pause after the frame at which the previous PACED dump of the
// port left (its last byte was written); plain messages never count for it. Counted in the
// server's frames, the receiver sees the pause to the frame at any period, and a late cycle
// never brings two dumps closer.
//
// What became of each paced dump is one atomic word of its own (held, taken, written, between
// copies, withdrawn, left, ran late), changed by compare-and-swap: the cycle takes a dump for good
// as it writes the FIRST piece of a copy, so that a withdrawal either wins before that (the copy
// is never begun) or finds it taken (the copy leaves whole). Once its last piece is written it
// settles: it stays at the front of its queue until the cycle that begins `settleFrames` after the
// end of the cycle of its last piece (never the very next one: the server tells a late cycle after
// the next has begun). A late cycle counted from `lookBackFrames` before the cycle of its first
// piece on (the server tells one xrun as a receiver falls late, and the receiver may stay late,
// missing what comes, for some cycles after: the count the client passes each cycle takes what
// the server told since the last cycle began, so an xrun told in the cycle before the first piece
// counts at the least; never one counted as an earlier copy settled, which was that one's) until
// then may have lost it on the way: it is written again (a dump of kSentAgainFromBytes or more: a
// request is never asked twice), its pause after the copy before, or lookBackFrames when that is
// longer (a receiver held up has come back by then), and once no late cycle has been counted for
// `quietFrames` (or lookBackFrames when that is longer: a server that has run on time that long is
// unlikely to run late within the few cycles a copy needs), and settles again, until a copy meets
// no late cycle (left). A copy whose first piece goes while the owner says the server may still wait
// for a late client (a receiver that fell late misses what comes until it is back, and the server
// tells nothing more of it meanwhile) is taken as met by a late cycle, and no copy is written again
// before that wait has ended. However many copies that takes, the wait is bounded: a dump still waiting
// for its next copy `giveUpFrames` after its first copy met a late cycle ran late (it may not have
// arrived, and is not written again). So a busy machine whose server runs late every so often
// sends on, more slowly; one whose server has not run on time for that long stops the send.
// Between two copies it is withdrawn as one not begun is: a withdrawal then wins (the next copy is
// never begun) and counts as not sent, since the copies before may have been lost.
//
// A wait made up: where the owner can tell a cycle missed and made up from a receiver that stands
// behind (LateWait: a server known to go on without a late client, whose next xrun after one that
// began a wait came soon), a copy whose first piece went during such a young wait settles until
// the wait is decided: made up, it counts as any copy (left unless a late cycle was counted from
// its look back to its settling point); a stand, or a wait ended by the server's time-out, has it
// written again. A copy is written again during a young wait too (it is judged the same way);
// during a stand only once the wait has ended, as above. takeLeft() (the client's notice thread)
// tells each once; one written whole and settling when the server stopped counts as left.
//
// The gate: an owner that watches the port (JackMidiClient, from its record of the graph) says
// whether the port its dumps are for is connected, and how many connections its record counts on
// this output. No copy of a paced dump is begun while the record says that port is cut or gone,
// nor while the graph the cycle runs on has another number of connections than the record counts
// (a change the server made that the record has not heard of yet, or one it heard of that the
// graph does not carry yet), nor while that graph does not carry the connection to a port the
// owner took as connected anew (`peerFound`: a switch from one port to another keeps the count),
// at most kSyncFrames from when the dump at the front met that. And none, however long, while
// that graph has no connection of the port at all: written there, it would reach no one, whatever
// the record says (a connect cut again before the graph carried it, a cut whose notice has not
// come yet). The dump waits at the front of its queue; the owner decides it (withdraws it and says
// why). Plain messages go on. An output nobody watches (a stand-in) is never held.
//
// The order: what is handed over leaves in the order it was handed over (OutputQueue's rule, kept
// here to the frame, since only the cycle knows where each dump stands). A dump's first copy is
// begun only once every plain message handed over before it is written. A plain message handed
// over after a dump waits for it, and so does every plain message behind it, unless it is free (a
// question, sent with `free`) or the dump waits for its pause: not begun, a pause of more than 0,
// its moment not come by where the message would go (and no dump of pause 0 handed over between
// them). While a copy of a dump is being written (over several cycles) nothing goes inside it. Once
// a copy is written whole, a note or another performance message (pitch bend, pressure, a channel
// mode message) and a knob step (a control change of an absolute value, an NRPN or RPN) handed
// over after it goes on at once, whether the dump then settles, waits between two copies or is
// written again: the parameter's latest value is kept in the output's record of parameters, and
// written again right after each later copy of that dump (values are absolute: a repeat is
// harmless), so that a copy never lands after the musician's later change and undoes it. Such a
// message also passes the dumps handed over behind a dump that a late cycle met (none of
// them has begun, and they would wait for its next copy), a knob step then written again after
// each copy of each dump it passed; not a request among them (never written again, its answer
// tells the instrument as it was), nor more than kPassedBehindFront of them. Anything
// else (a program change, a bank select, a SysEx message, a relative step), and a knob step the
// record has no room for, waits until the dump is decided (left, ran late, withdrawn); a request,
// never written again, is passed as soon as it is written whole.
//
// The record of parameters (the cycle's own, a fixed table: the cycle never allocates) also makes
// good the knob steps that went nowhere. A parameter written into a port that the graph the cycle
// runs on gives no connection (or that the record says is cut or gone) reached no one: its latest
// value is written again once the port carries a connection again, and so is one written shortly
// before the port stopped reaching it (a receiver takes a cycle's events in a cycle of its own,
// which may run on the graph after the cut). One written in a cycle that a
// late cycle counted within `lookBackFrames` and two cycles after may have been lost with it: it is
// written again (kMostLateRepeats times at most for one value), and one written while a receiver
// may be late (a repeat too), once that wait has ended. A dump written whole carries every parameter, so what was
// written before it is never written again after it. The four control changes of an NRPN or RPN (99, 98, 6, 38)
// go in one cycle, so that a cycle lost never tears one: the first waits for the others one cycle at most.
//
// What is not a parameter is never written again (a note played twice is no harmless repeat): written into a
// port that reached no one, it is counted for the owner to say (takeUnreached; the cycle returns true so that
// the owner's notice thread looks): the notes played (a note-on); the releases of notes whose note-on the port
// carried to its peer (those may still sound there; the cycle keeps which notes it carried, per channel and
// key, until their release or an all-notes-off carried); and the other messages (pressure, pitch bend, a
// channel mode message, a program change, a relative step, a knob step the record had no room for). The
// release of a note that reached no one itself is not counted (the note never sounded), nor a clock tick or
// active sensing (nothing later depends on one), nor a SysEx message written alone (the editor's own: a
// question, asked again by its sender when no answer comes, or an OS update's packet, which that update
// checks itself). Written while the record says the peer is lost but the graph still gives the port other
// connections (a listener of another client), it reached that listener and not the peer: counted the same,
// and marked so (Unreached::heardElsewhere), since "reached nothing" would not be true. What was written
// shortly before a late cycle is not counted: a late cycle seldom loses what a receiver had taken, and a
// count of everything within the look back of each would tell losses that mostly did not happen.
//
// The cycle writes through a Sink: the JACK port buffer in the client, a recorder in tests.
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class JackMidiOutput
{
public:
    // Room of each queue; the largest message a queue takes is kQueueBytes - 1 - kHeaderBytes.
    static constexpr std::size_t kQueueBytes = std::size_t(1) << 18;
    static constexpr std::size_t kHeaderBytes = 32;
    static constexpr int kLargestMessage = int(kQueueBytes - 1 - kHeaderBytes);
    // Paced dumps handed over and not yet told (left or withdrawn) at most.
    static constexpr std::uint64_t kPacedSlots = 64;
    // The smallest paced message written again after a late cycle: a dump (a program, the edit
    // buffer), which is harmless to write twice; a shorter one asks the instrument something.
    static constexpr std::size_t kSentAgainFromBytes = 32; // the requests are under 10 bytes
    // How long the graph a cycle runs on may differ from the record's count of the output's
    // connections before the gate stops waiting for them to agree (frames).
    static constexpr std::uint32_t kSyncFrames = 48000;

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
    // (at least 1): how long a dump written settles; `lookBackFrames`: how long before a copy's
    // first piece a late cycle counts for it; `quietFrames`: how long the server runs on time
    // before a copy is written again; `giveUpFrames`: how long a dump met by a late cycle waits
    // for its next copy at most (see the class comment).
    explicit JackMidiOutput(const std::atomic<bool> *gone = nullptr, std::uint32_t settleFrames = 1,
                            std::uint32_t lookBackFrames = 0, std::uint32_t quietFrames = 0,
                            std::uint32_t giveUpFrames = kGiveUpFramesDefault);
    // The wait of an output made without one (a stand-in's): 4 s at 48 kHz.
    static constexpr std::uint32_t kGiveUpFramesDefault = 192000;
    // The cycles a late cycle is looked back for at most (whatever lookBackFrames says).
    static constexpr std::size_t kLookBackCycles = 512;
    ~JackMidiOutput();
    JackMidiOutput(const JackMidiOutput &) = delete;
    JackMidiOutput &operator=(const JackMidiOutput &) = delete;
    bool valid() const { return m_plain != nullptr && m_paced != nullptr; }

    // ---- senders (any thread, one at a time per queue) ----
    // Queues a plain message; false with `error` (see the class comment). `free`: a question that
    // changes nothing at the receiver, which never waits behind a paced dump (see "The order").
    bool send(const QByteArray &message, QString &error, int waitMs, bool free = false);
    // Whether a queue takes `message` at all (not empty, no larger than kLargestMessage); false
    // with `error` saying why, as send() says it.
    static bool carries(const QByteArray &message, QString &error);
    // Queues a paced dump that keeps `pauseFrames` after the previous paced dump of the port left;
    // its number (per output, counting from 1) in `id`. False with `error`, nothing queued.
    bool sendPaced(const QByteArray &message, std::uint32_t pauseFrames, std::uint64_t &id, QString &error,
                   int waitMs);
    // Withdraws the paced dump `id`: false when no copy of it is under way (held, or between two
    // copies: it is never written again; nothing is told of it), true when a cycle had taken it
    // (the copy leaves whole, or has left). An unknown number (or one told long ago): false.
    bool withdrawPaced(std::uint64_t id);
    // Where the paced dump `id` stands.
    enum class Stage { Unknown, Held, UnderWay, Between, Left, NotSent };
    Stage pacedStage(std::uint64_t id) const;
    // Whether the paced dump `id` left whole (its last piece written), as the cycle recorded it,
    // waiting `waitMs` at most for a copy a cycle has taken to finish and settle, and for the next
    // copy of one between two copies (none once the server stopped, nor once the gate says its port
    // is cut or gone: it is withdrawn then). False for one withdrawn, not taken, told ran late, not
    // written whole by then, or between two copies (withdrawn then: never written again); one
    // written whole and not yet settled counts as left.
    bool waitPacedLeft(std::uint64_t id, int waitMs);
    // Bytes of both queues not yet in a cycle's buffer.
    std::size_t queued() const;
    // Bytes of the plain queue alone not yet in a cycle's buffer.
    std::size_t plainQueued() const;

    // ---- the process cycle ----
    // One cycle of `frames` frames from frame `cycleStart` (the pacing clock's frames); `lateCycles`:
    // how many late cycles were seen so far, this cycle's included (see the class comment);
    // `connections`: how many the port has on the graph the cycle runs on (-1: not known);
    // `peerFound`: that graph carries the connection to the port the owner took as connected anew
    // (a switch from one port to another keeps the count). True when the cycle is done with a
    // paced dump (it left, ran late or was withdrawn): takeLeft() has news; or when it counted a
    // message that reached no one: takeUnreached() has news.
    // `clientMayBeLate`: the server may still wait for a late client (a receiver may miss what the
    // cycle writes; see the class comment).
    // `wait`: the owner's wait for a late client as this cycle runs (see "A wait made up" in the
    // class comment).
    struct LateWait {
        std::uint64_t number = 0; // the wait under way (0: none)
        bool young = false;       // it may yet turn out a cycle missed and made up
        std::uint64_t caughtUp = 0; // a bit per wait (number % 64): it turned out so
        // The server tells a receiver still late again within a few cycles (its time-out is that
        // short): a late cycle concerns only the dumps in flight (lookBackFrames covers the cycles
        // it may leave untold), so the wait neither puts a copy in doubt nor holds one back.
        bool toldAgain = false;
    };
    bool carry(Sink &sink, std::uint32_t cycleStart, std::uint32_t frames, std::uint64_t lateCycles = 0,
               int connections = -1, bool peerFound = true, bool clientMayBeLate = false);
    bool carry(Sink &sink, std::uint32_t cycleStart, std::uint32_t frames, std::uint64_t lateCycles, int connections,
               bool peerFound, bool clientMayBeLate, const LateWait &wait);
    // The paced dump at the front that waits for the server (0: none): a copy of it met a late
    // cycle (or went while a receiver may be late) and it is not decided, settling or between two
    // copies (any thread; the cycle's word, each change of which the cycle reports as news).
    std::uint64_t waitsForServer() const { return m_waitingId.load(std::memory_order_acquire); }
    // Where in a cycle of `frames` frames from frame `cycleStart` a message may begin that keeps
    // `pause` frames after the previous one left at frame `lastLeft`, never before `earliest` (the
    // offset of the last event the cycle wrote on the port): its offset, or -1 when that moment
    // lies beyond the cycle. Frame counts wrap around; `lastLeft` lies less than 2^30 frames back.
    static std::int64_t pacedOffset(std::uint32_t cycleStart, std::uint32_t frames, std::uint32_t earliest,
                                    std::uint32_t lastLeft, std::uint32_t pause);

    // ---- the gate (see the class comment) ----
    // What the owner's record says of the port this output's dumps are for.
    enum class Peer : std::uint8_t { Unwatched, Connected, Lost };
    // The owner (any thread, under its record's lock): the port is `peer`, and the record counts
    // `connections` on this output.
    void watch(Peer peer, int connections)
    {
        m_gate.store((std::uint64_t(peer) << 32) | std::uint32_t(std::max(connections, 0)), std::memory_order_release);
    }
    Peer peer() const { return static_cast<Peer>(m_gate.load(std::memory_order_acquire) >> 32); }

    // ---- the notice thread (one reader) ----
    // Calls `left(id)` for every paced dump that left since the last call, in order, and
    // `ranLate(id)` for one whose every copy met a late cycle.
    void takeLeft(const std::function<void(std::uint64_t id)> &left,
                  const std::function<void(std::uint64_t id)> &ranLate = {});
    // Whether a dump went between two copies since the last call (its owner decides it when its
    // port is lost).
    bool takeBetween() { return m_betweens.exchange(0, std::memory_order_acq_rel) != 0; }
    // What was written since the last call into a port that reached no one and is not written again
    // (see the class comment): the notes played, and the other messages. Any thread; each counted
    // once, by whichever call takes it.
    struct Unreached {
        std::uint32_t notes = 0;    // played
        std::uint32_t released = 0; // released, their notes carried before: they may still sound
        std::uint32_t others = 0;
        // Some were written while the port had connections on the cycle's graph, the record saying
        // its peer lost: another port connected to ours (a listener) had them, the peer did not.
        bool heardElsewhere = false;
        bool any() const { return notes != 0 || released != 0 || others != 0; }
    };
    Unreached takeUnreached()
    {
        const std::uint64_t all = m_unreached.exchange(0, std::memory_order_acq_rel);
        const auto part = [all](int shift) { return std::uint32_t((all >> shift) & kUnreachedMask); };
        return Unreached{part(kNotesShift), part(kReleasedShift), part(kOthersShift), (all & kHeardElsewhere) != 0};
    }
    // Whether takeUnreached has something.
    bool unreachedWaiting() const { return m_unreached.load(std::memory_order_acquire) != 0; }

    // The record of parameters (see the class comment): its size, how far a slot is looked for,
    // and how often one value is written again after late cycles.
    static constexpr std::size_t kRepeatSlots = 1024;
    static constexpr std::size_t kRepeatProbe = 16;
    static constexpr int kMostLateRepeats = 4;
    // The room an NRPN's four control changes need in a cycle's buffer (events and bytes).
    static constexpr std::size_t kGroupRoom = 64;

private:
    enum class Step { Wrote, Empty, Full };
    Step plainStep(Sink &sink, std::uint32_t cycleStart, std::uint32_t frames, std::uint32_t &earliest);
    // Whether the next plain message, handed over after the paced dump `after` and the dump of
    // pause 0 `pinned`, may be written now at `earliest` (see "The order").
    struct Heard;
    bool plainMayGo(std::uint64_t after, std::uint64_t pinned, const Heard &heard, std::uint32_t cycleStart,
                    std::uint32_t frames, std::uint32_t earliest);
    // The paced dump at the front of its queue, its header read (false: none).
    bool loadPaced();
    // The dump at the front was written whole and a late cycle met it: it waits for its next
    // copy, or settles a copy written again (or one a late cycle met).
    bool awaitsCopy() const;
    // No request (a paced message never written again) is handed over behind the front dump
    // through the dump `through` (kPassedBehindFront of them at most are looked at).
    bool noRequestBehindFront(std::uint64_t through) const;
    static constexpr std::uint64_t kPassedBehindFront = 8;
    Step pacedStep(Sink &sink, std::uint32_t cycleStart, std::uint32_t frames, std::uint32_t &earliest);
    void skipPaced();
    // The dump at the front is done: its bytes go, its word says `state`, and it is told.
    void settlePaced(std::uint64_t state);
    // Whether a copy of a paced dump may be begun in this cycle (the gate, see the class comment).
    bool mayBegin(std::uint32_t cycleStart);
    bool waitRoom(void *ring, std::size_t whole, QString &error, int waitMs) const;
    bool gone() const { return m_gone != nullptr && m_gone->load(std::memory_order_acquire); }

    void *m_plain = nullptr; // jack_ringbuffer_t
    void *m_paced = nullptr;
    const std::atomic<bool> *m_gone;
    std::uint32_t m_settleFrames;
    std::uint32_t m_lookBackFrames;
    std::uint32_t m_quietFrames;
    std::uint32_t m_giveUpFrames;
    std::mutex m_sending;                  // the writers, one at a time
    std::uint64_t m_pacedHanded = 0;       // writers: the last paced id handed over
    std::uint64_t m_pinnedHanded = 0;      // writers: the last paced id of pause 0 handed over
    std::uint64_t m_plainHanded = 0;       // writers: plain messages handed over
    std::atomic<std::uint64_t> m_slots[kPacedSlots]{}; // each paced dump's fate, by id
    std::atomic<std::uint64_t> m_pacedDone{0}; // the cycle: paced ids through which it is done
    std::atomic<std::uint64_t> m_pacedTold{0}; // the notice thread: ids through which it looked
    std::atomic<std::uint64_t> m_gate{0}; // see watch(): the Peer, and the record's count
    std::atomic<std::uint32_t> m_betweens{0}; // dumps gone between two copies, not taken yet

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
    std::uint64_t m_pacedAfter = 0; // the plain messages handed over before it
    std::uint64_t m_plainTaken = 0; // plain messages written whole
    // Paced ids through which every dump is out of the way of what was handed over after it:
    // decided (left, ran late, withdrawn), or a request written whole.
    std::uint64_t m_passed = 0;
    bool m_claimed = false; // this copy taken for good (its first piece is written or being written)
    int m_copies = 0;       // copies begun
    bool m_betweenNews = false; // this cycle put a dump between two copies
    bool m_waitNews = false;    // this cycle changed waitsForServer
    bool m_settling = false; // written whole, settling until frame m_settledAt
    int m_settlingCycles = 0; // cycles begun since
    std::uint32_t m_settledAt = 0;
    std::uint64_t m_late = 0;          // late cycles seen, as this cycle began
    std::uint64_t m_lateAtFirst = 0;   // before the late cycles counted from lookBackFrames before its first piece
    std::uint64_t m_lateFloor = 0;     // as the last copy of a paced dump settled: those were its own
    bool m_anyLate = false;            // a late cycle was counted, in the cycle from m_lastLateAt
    std::uint32_t m_lastLateAt = 0;
    bool m_clientMayBeLate = false;    // this cycle's (carry)
    std::uint64_t m_firstWait = 0;     // the wait for a late client the copy's first piece went in (0: none)
    bool m_firstWaitYoung = false;     // it might turn out a cycle missed and made up
    bool m_settleJudged = false;       // the copy reached its settling point, the late cycles then kept
    std::uint64_t m_lateAtSettle = 0;
    LateWait m_wait{};                 // this cycle's (carry)
    std::atomic<std::uint64_t> m_waitingId{0};
    // Whether the copy settling may have been lost (the late cycles to its settling point and the
    // wait it went in); `undecided`: its wait may yet turn out made up, and it waits for that.
    bool copyInDoubt(bool &undecided) const;
    std::uint32_t m_lateSince = 0;     // the dump's first copy met a late cycle: settled then
    // The last cycles' starts, and the late cycles counted before each (a ring, newest at
    // m_recentAt): where a copy's look back begins.
    struct Recent {
        std::uint32_t start = 0;
        std::uint64_t lateBefore = 0;
    };
    std::array<Recent, kLookBackCycles> m_recent{};
    std::size_t m_recentAt = 0;
    std::size_t m_recentCount = 0;
    // The late cycles counted before the cycles that began from lookBackFrames before `cycleStart`.
    std::uint64_t lateBeforeLookBack(std::uint32_t cycleStart) const;
    // Whether no late cycle was counted for quietFrames before the cycle from `cycleStart`, and no
    // receiver may be late in it.
    bool quiet(std::uint32_t cycleStart) const;
    // ---- the record of parameters (see the class comment) ----
    // What a plain message is to the order and the record.
    enum class Sort : std::uint8_t { Performance, Param, Part, Other };
    struct Heard {
        Sort sort = Sort::Other;
        std::uint32_t key = 0; // Param or Part: the parameter (0: none)
        bool groupHead = false; // Part: the first control change of an NRPN or RPN
        bool sysEx = false;     // longer than three bytes: a SysEx message
    };
    // What the plain message at the front of the queue (`size` bytes after its header) is.
    Heard hear(std::size_t size) const;
    struct Repeat {
        std::uint32_t key = 0; // 0: a free slot
        std::uint8_t size = 0;
        std::uint8_t lateRepeats = 0;
        bool due = false;        // to be written again at the first chance
        bool whileLate = false;  // written while a receiver may be late: due once that wait ends
        std::uint64_t passed = 0; // the last dump it passed: written again after each copy of it and of those before
        std::uint64_t before = 0; // the dump written whole after it: never written again once that left
        std::uint32_t writtenAt = 0; // the start of the cycle it was last written in
        unsigned char bytes[12]{};
    };
    // The slot of `key`, or a slot free for it (nullptr: none within kRepeatProbe).
    Repeat *repeatSlot(std::uint32_t key, std::uint32_t cycleStart);
    bool repeatNeeded(const Repeat &r, std::uint32_t cycleStart) const;
    // Written within the look back and two cycles before the cycle from `cycleStart`: a late cycle
    // or a cut then may have taken it.
    bool writtenLately(const Repeat &r, std::uint32_t cycleStart) const;
    // The parts of an NRPN or RPN handed over right behind its first (of `size` bytes): how many
    // (up to 3), or -1 when the queue ends before a message that is none of them.
    int partsBehind(std::size_t size) const;
    // The cycle wrote a parameter's message (`bytes`): the NRPN selected, and the record.
    void wrotePart(const unsigned char *bytes, std::size_t size, std::uint32_t cycleStart);
    // Keeps what the cycle just wrote of parameter `key`.
    void record(std::uint32_t key, const unsigned char *bytes, std::size_t size, std::uint32_t cycleStart);
    // The record's part of a dump's copy written whole, and of a dump decided.
    void copyWritten(std::uint64_t id);
    void dumpDecided(std::uint64_t id);
    // Writes the parameters due again (Wrote, Empty, Full as the steps say).
    Step repeatStep(Sink &sink, std::uint32_t cycleStart, std::uint32_t &earliest);
    // Whether what the cycle writes reaches a port (see the class comment).
    bool reaches() const;
    // The cycle just wrote a message that is no parameter (`bytes`, whole, as `heard`), or one the
    // record had no room for: the notes carried kept, and what reached no one counted, SysEx
    // messages aside (see the class comment).
    void wroteOther(const unsigned char *bytes, std::size_t size, const Heard &heard);
    std::unique_ptr<Repeat[]> m_repeats;
    bool m_anyDue = false;
    bool m_anyWhileLate = false;
    bool m_reached = false;               // the last cycle's port reached its peer
    std::uint32_t m_frames = 0;           // this cycle's
    std::uint64_t m_passing = 0;          // the dump the plain message looked at passes (0: none)
    std::uint64_t m_heardPassing = 0;     // the dump the plain message being written passes
    Heard m_heard{};                      // what the plain message being written is
    bool m_groupWaited = false;           // an NRPN's first part waited a cycle for the others
    std::uint8_t m_groupParts = 0;        // parts of an NRPN still to come after its first
    // Each channel's NRPN or RPN as the cycle wrote its parts: the number selected, whether it is
    // an RPN, and its value's MSB.
    std::array<std::uint8_t, 16> m_selMsb{}, m_selLsb{}, m_dataMsb{};
    std::array<bool, 16> m_selRpn{};
    // What reached no one (Unreached): three counts of 21 bits in one word, and the top bit for
    // heardElsewhere, taken together.
    static constexpr int kNotesShift = 0;
    static constexpr int kReleasedShift = 21;
    static constexpr int kOthersShift = 42;
    static constexpr std::uint64_t kUnreachedMask = (std::uint64_t(1) << 21) - 1;
    static constexpr std::uint64_t kHeardElsewhere = std::uint64_t(1) << 63;
    std::atomic<std::uint64_t> m_unreached{0};
    bool m_unreachedNews = false; // this cycle counted some
    // The notes the port carried to its peer and not released since: a bit per channel and key.
    std::array<std::uint64_t, 32> m_sounding{};

    int m_connections = -1;            // the port's, on the graph this cycle runs on
    bool m_peerFound = true;           // that graph carries the connection to the peer taken anew
    bool m_unsynced = false;           // the graph and the record disagree, since m_unsyncedAt
    std::uint32_t m_unsyncedAt = 0;
    bool m_hasLeft = false; // a paced dump left, at frame m_lastLeft
    std::uint32_t m_lastLeft = 0;
};
