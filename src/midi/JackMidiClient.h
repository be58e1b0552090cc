#pragma once
// One JACK client of our own with MIDI ports, on the JACK library's C API. Used by the editor's
// JACK transport, the simulated instrument and the test probe alike.
//
// Output: each output port has its output half (JackMidiOutput): two lock-free queues of whole
// messages, a plain one and one of paced dumps, which the process cycle writes into the port's
// buffer. send() queues a plain message whole or refuses it: when it is larger than the queue,
// when the server has stopped, or when no room came within its short bound; it never blocks for
// longer. A plain message leaves in the first cycle after it is handed over (unless a message
// under way holds the port: a message is never split); one larger than the room left is carried
// over several cycles, in order, in pieces (a receiver joins SysEx pieces until the F7).
//
// sendPaced() queues a program dump with its pause: it leaves no sooner than its pause after the
// previous paced dump of its port left, counted in frames on the client's pacing clock (CycleChain:
// real frames, where the server's frame time jumps by the new period at a change of it), at its own frame in the
// cycle that holds its moment, or first thing after what the cycle wrote when that moment has
// gone by. Plain messages never count for the pause and never wait behind a dump held for its
// moment. The cycle takes a dump for good as it writes its first piece: withdrawPaced() before
// that withdraws it (it never leaves), after it says so (it leaves whole). Once its last byte is
// written and no late cycle (an xrun the server tells, but one of its own cycle begun late on a
// server known to wait for a late client: see XrunKind; a cycle of ours skipped or run again) came
// from kLateLookBackMs before its first piece until kLateSettleMs later (a cycle after the next at
// least), and its first piece did not go while the server may still wait for a late client
// (kLateClientMarginMs; on a server that tells a receiver still late again, the look back alone:
// lateClientToldAgain), the notice thread tells it (`PacedLeft`); else it is written again, its
// pause after the copy before, once such a wait has ended and the server has run on time for
// kLateQuietMs, until a copy meets none; when it has waited lateGiveUpMs() for that it is told
// `PacedLate` (it may not have arrived). No copy is begun while the record of
// the graph says the port it is for is cut or gone (see below). A dump withdrawn is told nothing.
//
// Input: the process cycle puts each event into one lock-free queue (`EventQueue`, a record
// published whole or not at all) and wakes the client's notice thread, which joins SysEx pieces
// into whole messages and hands them to `Receive`. Input is lost when an event finds the queue
// full (the notice thread held up on a busy machine while a flood comes in), when a cycle does
// not follow the last one (the server skipped cycles of ours, an xrun: what came meanwhile is
// gone, so a SysEx message under way is cut; or it ran one with the last one's frame time again,
// handing that one's input again: cut the same way; a message begun in such a cycle is cut at
// the next one too, since a late client may be handed another cycle's input there; and in such a
// cycle and kCompareCycles after it, what repeats the last cycle's events is dropped,
// `LastCycle`; a change of the period is no break), and when a SysEx message grows past the longest
// the client takes (MidiBytes::MaxSysexSize for the editor: the rest of it is dropped in the
// cycle, up to the next status byte, so what is joined stays within that). Each loss is timed in the cycle and marks the port's
// next record, and the notice thread drops the SysEx message it was joining for that port and
// what continues it, so that no message with its middle missing is ever handed on; it says the
// loss once per episode (a line on stderr and `InputLost`). The same thread calls `PacedLeft` for
// each paced dump that left, and `Notice` after
// the server stopped (shutdown) or a port or a client came, went, was renamed, connected or
// disconnected anywhere on the server: the process cycle takes no lock the other threads hold,
// allocates nothing and never waits. The notice thread makes no call on the client (our ports' names are kept when
// they are made) and is stopped before the client is closed.
//
// Both kinds of queue are JACK ring buffers, whose read and write positions are plain words
// with no ordering of their own: each side puts the fences in (the bytes are written before
// the position that hands them over, and read only after the position that announced them), so
// that a reader on a processor that reorders memory (arm64) never sees a position before the
// bytes behind it.
//
// The record of the graph (JackGraphRecord: the MIDI ports there, the connections of ours, each
// peer's state) is fed by the server's own notices, each read on its notice (a registered port's
// name and flags as the notice is handled: JACK hands a freed port id to the next port at once),
// by a first look as the client opens (on the opener's thread), and by the answers to our own
// connects and disconnects. Once the notices have been quiet for kReadAgainQuietMs, the request
// thread (below) reads the MIDI ports and our ports' connections again and the record takes them
// (unless a notice came meanwhile: read again after the next quiet moment), so that whatever
// drifted comes right, said nowhere (the owner is told as at a notice). Nothing else asks the JACK
// library about the graph but the peer watch below, on a thread of its own: JACK2 makes such a
// question wait, off the process thread, while a change of the graph is pending (up to a period),
// and the window reads only the record. Another client may rename our ports: the record follows
// them by their ids (portName), and our requests name them as the server has them then. The output
// gates are told the record's word at every change. Whether the graph the process cycle runs on
// carries the connection to an output's peer the record took as made (`peerSettled`: JACK2 answers
// a connect, and tells it, before the cycle's graph has it) is found off the real-time thread, by
// the client's peer watch thread: it asks the JACK library once per cycle of ours while the record
// keeps that peer Connected (a question of a name, which scans every port slot of the server, and
// logs when the port has gone), and stops asking as the record leaves Connected. JACK switches the
// graph its cycles run on only as a cycle begins, and a question asked on another thread reads that
// very graph (once a pending change has been waited for): once the watch has found the connection
// there, every cycle that begins after carries it. The process cycle itself reads one word per
// output for it (`seen` against `want`): it makes no lookup by name, and no call that logs, locks
// or wakes for it.
//
// Requests to the server (registering, connecting and disconnecting a port) run on a thread of
// the client's own and are waited for kAnswerWaitMs at most: a server that does not answer (a
// paused or wedged one) fails the request, and every later one at once until it has ended.
// Opening a client and closing it wait for the server without a bound: the editor does both on
// threads of their own (JackTransport).
//
// The client is closed once, as a whole (deactivate, then close), before its queues are freed:
// no port is removed on its own.
//
// What the JACK library prints goes to one line of our own when the server's state changes
// (it answers, or a client could not be made for a new reason), never line by line.
#include "midi/JackGraphRecord.h"
#include "midi/JackMidiOutput.h"
#include "midi/JackServerSettings.h"
#include "midi/LossEpisodes.h"
#include "midi/MidiBytes.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <pthread.h>
#include <string>
#include <mutex>
#include <vector>

struct JackLibraryThread; // a thread the JACK library made (see the .cpp)

class JackMidiClient
{
public:
    enum class Direction { In, Out };
    // On the notice thread: a whole message that arrived on our input port `port`.
    using Receive = std::function<void(int port, const QByteArray &message)>;
    // On the notice thread: the server stopped, or its ports or connections changed.
    using Notice = std::function<void()>;
    // Why input was lost: no room in the queue to the notice thread; a cycle of ours skipped (or
    // repeated) while a SysEx message was arriving; a SysEx message longer than the client takes
    // (see open()); a connection of the port made or cut while a SysEx message was arriving.
    enum class Loss : std::uint8_t { QueueFull, CycleSkipped, TooLong, Reconnected };
    // On the notice thread: events that arrived on our input port `port` were lost, for `why`
    // (the first loss of the episode); once per loss episode (see kLossEpisodeMs).
    using InputLost = std::function<void(int port, Loss why)>;
    // On the notice thread: the paced dump `id` (sendPaced) on our output `port` left whole.
    using PacedLeft = std::function<void(int port, std::uint64_t id)>;
    // On the notice thread: every copy of the paced dump `id` on our output `port` met a late cycle
    // as it left: it may not have arrived, and is not written again.
    using PacedLate = std::function<void(int port, std::uint64_t id)>;
    // On the notice thread: our output `port` wrote messages that reached no one and are not written
    // again (notes and the like: JackMidiOutput::takeUnreached); takeUnreached(port) has them. Told
    // after each cycle that counted some, until they are taken.
    using OutputUnreached = std::function<void(int port)>;
    // On the notice thread: the paced dump `id` on our output `port` began (`waiting`) or ended a
    // wait for the server: a copy of it met a late cycle (or went while a receiver may be late),
    // and it is not decided yet (JackMidiOutput::waitsForServer). Each begin is followed by an end.
    using PacedWaiting = std::function<void(int port, std::uint64_t id, bool waiting)>;

    // Room of each output queue, and the largest message it takes (JackMidiOutput).
    static constexpr std::size_t kQueueBytes = JackMidiOutput::kQueueBytes;
    static constexpr int kLargestMessage = JackMidiOutput::kLargestMessage;
    // The longest pause a paced dump keeps (a longer one is cut to it).
    static constexpr int kLongestPauseMs = 60000;
    // A paced dump written whole counts as left once a cycle this long after the one it was
    // written in has begun with no late cycle seen (never the next one; see JackMidiOutput):
    // time for the server to tell an xrun of the cycle it went in.
    static constexpr int kLateSettleMs = 5;
    // A late cycle the server told this long before a paced dump's first piece counts for it too:
    // the server tells one xrun as a receiver falls late, and the receiver may miss what comes for
    // as long as it stays late (a client held up some tens of milliseconds by its machine).
    static constexpr int kLateLookBackMs = 50;
    // A dump a late cycle may have lost is written again once the server has run on time this
    // long (a busy machine's late cycles come in bursts: after such a stretch a copy, which
    // settles within a few cycles, seldom meets one), and told ran late when it has waited for
    // that lateGiveUpMs() (kLateGiveUpMs at least) after its first copy met one: the server has not
    // run on time for so long.
    static constexpr int kLateQuietMs = 100;
    static constexpr int kLateGiveUpMs = 4000;
    // A receiver may still be late for the server's client time-out after an xrun that began a
    // wait for a late client (XrunKind: the server goes on without it meanwhile, and looks at it
    // again only after that), and this much and kClientWaitCycles cycles more: the server looks
    // within two cycles after its time-out, and tells an xrun if the client is still late, which
    // reaches us a cycle and some milliseconds later. No paced dump is taken as arrived while such
    // a wait lasts, and none is written again before it has ended.
    static constexpr int kLateClientMarginMs = 50;
    static constexpr int kClientWaitCycles = 3;
    // On a server known to go on without a late client, whose time-out is longer: a wait for a
    // late client ended within this long by the server's next client late cycle is a cycle missed
    // and made up (LateCount), and a late cycle concerns the dumps in flight then, from
    // kInFlightLookBackCycles cycles before their first piece (the server tells an xrun at the
    // cycle after the one a receiver fell late in, and the client takes it a cycle later at most).
    static constexpr int kCaughtUpMs = 80;
    // The margin of the wait for a late client on a server known to go on without one after a
    // time-out no longer than kCaughtUpMs (a realtime jackd given none waits two periods).
    static constexpr int kShortTimeoutMarginMs = 10;
    static constexpr int kInFlightLookBackCycles = 1;
    // A server that waits for a late client (synchronous) waits this many of its client time-outs
    // for it at most, its driver standing meanwhile, then goes on without it (with -t 20 it stood
    // 200 ms): its xrun then brings a delay of nine time-outs at least. A shorter stand (a busy
    // machine's, a paused server's) lost nothing.
    static constexpr int kSyncWaitTimeOuts = 10;
    // The server tells an xrun as it changes the period (no break): one told in the cycle of a
    // change or this many after it is no late cycle.
    static constexpr int kQuietAfterPeriod = 4;
    // How long send() waits at most for room in a full queue.
    static constexpr int kSendWaitMs = 250;
    // How long a request to the server is waited for.
    static constexpr int kAnswerWaitMs = 2000;
    // How long the close of a client whose server has gone waits at most for the library's notice
    // thread to end by itself (it does once the server's socket closes), and how long no notice
    // under way tells that thread stands in its read (see ~JackMidiClient).
    static constexpr int kNoticeThreadEndMs = 1000;
    static constexpr int kNoticeQuietMs = 100;
    // The process cycle wakes no thread: the notice thread looks for what it left once a period of
    // the server, and at least this often (a long period).
    static constexpr int kNoticeLookMaxMs = 10;
    // The peer watch (see the class comment) asks once per cycle of ours for this long after the
    // record took a peer as connected anew, then every kPeerLookSlowMs while it keeps waiting (a
    // graph that never carries what the record says: the gate and the owner's hold have their
    // own bounds, and each question scans every port slot of the server).
    static constexpr int kPeerLookEveryCycleMs = 2000;
    static constexpr int kPeerLookSlowMs = 100;
    // The graph is read again once the server's notices have been quiet this long.
    static constexpr int kReadAgainQuietMs = 500;
    static constexpr int kMaxPorts = JackGraphRecord::kOurs;
    // A break, and this many cycles after it, are compared with the cycle before each: what
    // repeats its events is dropped (see process()).
    static constexpr int kCompareCycles = 8;
    // Room of the queue of every input port's events to the notice thread.
    static constexpr std::size_t kInQueueBytes = std::size_t(1) << 18;
    // Losses of input on a port are said once per episode: a loss that comes within this long of
    // the port's last one belongs to the same episode and is not said again.
    static constexpr int kLossEpisodeMs = LossEpisodes::kEpisodeMs;

    // The events from the process cycle to the notice thread: one writer, one reader, each event
    // a record (its port, its size, its bytes).
    class EventQueue
    {
    public:
        explicit EventQueue(std::size_t bytes);
        ~EventQueue();
        EventQueue(const EventQueue &) = delete;
        EventQueue &operator=(const EventQueue &) = delete;
        // Writer: the record, made visible to the reader whole, at once; false (nothing of it
        // visible) when it does not fit: the event is lost, counted for its port, and the port's
        // next record that fits carries the mark that events were lost before it.
        bool put(int port, const unsigned char *bytes, std::size_t size);
        // Writer: input of `port` was lost just now, for `why`: its next record carries the mark,
        // and the loss is timed for its episode (a loss that begins one is counted by episodes()).
        void lose(int port, Loss why);
        // Reader: the next whole record; false when there is none. `lostBefore` (when given) says
        // whether events of its port were lost just before it. A record that cannot be one of
        // ours (a port beyond kMaxPorts, a size beyond the largest record) is never trusted: what
        // the queue holds then is dropped.
        bool take(int &port, std::vector<unsigned char> &bytes, bool *lostBefore = nullptr);
        // The largest event a record carries.
        std::size_t largestEvent() const;
        // The room a record of an event of `size` bytes takes (tests).
        static std::size_t recordBytes(std::size_t size);
        // Events of `port` that found no room, since the queue was made (read from any thread).
        std::uint32_t lost(int port) const;
        // Loss episodes of `port` begun since the queue was made, and why the last one began
        // (read from any thread).
        std::uint32_t episodes(int port) const;
        Loss episodeCause(int port) const;
        // Tests: runs in put() between writing a record's header and its bytes, where a process
        // thread can be preempted.
        static inline std::atomic<void (*)()> betweenPartsForTests{nullptr};

    private:
        void *m_ring; // jack_ringbuffer_t
        // Counted by the writer (the process cycle: no lock, no allocation), read by anyone.
        std::atomic<std::uint32_t> m_lost[kMaxPorts]{};
        // Counted by the writer, read by anyone: the episode count is published after its cause.
        std::atomic<std::uint32_t> m_episodes[kMaxPorts]{};
        std::atomic<std::uint8_t> m_cause[kMaxPorts]{};
        // The writer's own: events of the port were lost since its last record; when its losses
        // were.
        bool m_lossPending[kMaxPorts]{};
        LossEpisodes m_lossTimes[kMaxPorts];
    };

    // Where each process cycle stands to the last one, and where it begins on the client's own
    // pacing clock. The server's frame time is no clock of real frames: after a change of the
    // period (jack_set_buffer_size) the next cycle's frame time is the last one's plus the NEW
    // period, whatever really passed, and after a stall an asynchronous server may run a cycle
    // with the frame time of the last one again, handing that one's input again. So a cycle
    // - follows the last one when its frame time is the last one's plus that one's length, or
    //   when the period changed (its length differs from the last one's, or the server said so):
    //   a change of the period is no break;
    // - repeats the last one when its frame time is the last one's again: a break, whose events
    //   that hand the last cycle's again are dropped;
    // - was skipped otherwise (the server skipped cycles of ours, an xrun: what came meanwhile is
    //   gone): a break.
    // The pacing clock counts real frames as well as the cycles tell them: across a change of the
    // period the last cycle's own length, nothing for a repeat, else the frame time's difference
    // (skipped cycles included). Paced output is timed on it.
    class CycleChain
    {
    public:
        enum class Step : std::uint8_t { Follows, Skipped, Repeats };
        struct Cycle {
            Step step;
            std::uint32_t start; // on the pacing clock (wraps around as the frame count does)
        };
        // The cycle that begins at frame time `frameTime` and is `frames` long; `periodChanged`:
        // the server said the period changed since the last cycle. The first one follows and
        // starts the pacing clock at its frame time.
        Cycle next(std::uint32_t frameTime, std::uint32_t frames, bool periodChanged = false);

    private:
        bool m_any = false;
        std::uint32_t m_lastTime = 0;
        std::uint32_t m_lastFrames = 0;
        std::uint32_t m_lastStart = 0;
    };

    // Which of the server's xruns may have lost what a cycle carried. The server tells an xrun when
    // its own cycle began late (its driver woke late: the cycle then ran whole in every client, one
    // after the other, and nothing went missing between them; a synchronous server on a busy
    // machine tells one every few cycles), and when a client had not finished its cycle as the
    // next began (a receiver that late may have missed what came meanwhile). Only the first kind
    // comes with a delay of its own (jack_get_xrun_delayed_usecs, read as the notice is handled);
    // the second leaves the last one's there. So an xrun is taken as the server's own lateness only
    // when it brings a delay above zero that differs from the one read at the notice before; each
    // delay is taken so once, whatever order the notices are handled in, so at least as many xruns
    // are taken as a client's as clients fell late. A delay of zero, or one read again, is a
    // client's. The delay there as the client opens is one read already (a client late as its first
    // xrun leaves it).
    //
    // A server that goes on without a late client (not synchronous) tells one xrun as it falls
    // late, then nothing while it waits for it (its client time-out), and looks at its clients
    // again only after that; and it does not look at them at all in a cycle that began late (its
    // own xrun then stands for both). So there every xrun counts, and each may leave a receiver
    // late until the server's client time-out has passed (a wait for a late client: the paced
    // dumps are not trusted to have arrived meanwhile). A server known to wait for a late client
    // (synchronous) loses nothing by a client's lateness until it stops waiting: an xrun of its own
    // counts there only while such a wait lasts, or when its delay shows it stood as long as it
    // waits for a late client (kSyncWaitTimeOuts: past that it goes on without the client), and
    // then begins one; a client's counts as a late cycle alone.
    class XrunKind
    {
    public:
        // `delayAtOpen`: the delay there as the client opens; `synchronous`: the server is known to
        // wait for a late client; `clientTimeoutUsecs`: its client time-out.
        explicit XrunKind(float delayAtOpen = 0.0f, bool synchronous = false, std::int64_t clientTimeoutUsecs = 500000)
            : m_lastDelay(delayAtOpen)
            , m_synchronous(synchronous)
            , m_timeoutUsecs(clientTimeoutUsecs)
        {
        }
        // The xrun told now, `delayedUsecs` read as its notice is handled: whether it is a client's
        // late cycle rather than the server's own.
        bool counts(float delayedUsecs)
        {
            const bool serversOwn = delayedUsecs > 0.0f && delayedUsecs != m_lastDelay;
            m_lastDelay = delayedUsecs;
            return !serversOwn;
        }
        struct Told {
            bool client;  // a client's late cycle (counts())
            bool counts;  // a late cycle
            bool waits;   // a receiver may be late for as long as the server waits for it
        };
        // The server's client time-out from now on (it follows the period where none is given).
        void setTimeout(std::int64_t clientTimeoutUsecs) { m_timeoutUsecs = clientTimeoutUsecs; }
        // The xrun told at `nowUsecs` (a steady clock), `delayedUsecs` read as its notice is
        // handled; a wait it begins lasts `waitUsecs`.
        Told told(float delayedUsecs, std::int64_t nowUsecs, std::int64_t waitUsecs)
        {
            const bool client = counts(delayedUsecs);
            const bool lasting = m_waiting && nowUsecs - m_waitFrom < m_waitUsecs;
            const bool stoodItsWait =
                !client && std::int64_t(delayedUsecs) >= (kSyncWaitTimeOuts - 1) * m_timeoutUsecs;
            const bool waits = !m_synchronous || lasting || stoodItsWait;
            if (waits) {
                m_waiting = true;
                m_waitFrom = nowUsecs;
                m_waitUsecs = waitUsecs;
            }
            return {client, client || waits, waits};
        }

    private:
        float m_lastDelay;
        bool m_synchronous;
        std::int64_t m_timeoutUsecs;
        bool m_waiting = false;
        std::int64_t m_waitFrom = 0;
        std::int64_t m_waitUsecs = 0;
    };

    // The late cycles each process cycle counts: one that did not follow the last one (skipped or
    // run again), and the xruns the server told since the last cycle began, except those told as
    // the period changed (the server tells one then, though no cycle was late): in the cycle of a
    // change of the period, or kQuietAfterPeriod cycles after it. And whether a receiver may still
    // be late: from the cycle that takes an xrun that began a wait for a late client (XrunKind)
    // until `clientWaitFrames` and kClientWaitCycles cycles have passed with no other.
    //
    // A server that goes on without a late client tells its next xrun only once every client has
    // finished a cycle (or its time-out has passed): a client's late cycle told sooner than the
    // time-out after a wait began shows that every receiver late then had come back before it.
    // Told within `caughtUpFrames` (0: never so, on a server whose time-out is not known or is
    // that short) of the wait's start, kClientWaitCycles cycles at least, that wait is taken as a
    // cycle missed and made up (`caughtUp`): what went during it, met by no late cycle in flight,
    // arrived. A wait that lasts longer is taken as a receiver that fell behind and stays behind
    // (a stand): the waits that follow it are not taken as caught up, until a client's late cycle
    // told within half the time-out of a wait's start tells that it came back (the server went on
    // because every client had finished) or the server has run on time for a whole wait.
    class LateCount
    {
    public:
        explicit LateCount(std::uint32_t clientWaitFrames = 0, std::uint32_t caughtUpFrames = 0)
            : m_waitFrames(clientWaitFrames)
            , m_caughtUpFrames(caughtUpFrames)
        {
        }
        // The cycle of `frames` frames from `start` (the pacing clock); `periodSaid`: the server
        // said the period changed since the last cycle; `step`: where it stands to the last one;
        // `xrunsTold`: the server's xrun notices that count so far, `waitsTold` those that began a
        // wait, `clientWaitsTold` those of these that were a client's late cycle. The late cycles
        // it adds.
        std::uint64_t next(std::uint32_t frames, bool periodSaid, CycleChain::Step step, std::uint64_t xrunsTold,
                           std::uint64_t waitsTold = 0, std::uint32_t start = 0, std::uint64_t clientWaitsTold = 0);
        // After next(): a receiver may still be late in this cycle.
        bool clientMayBeLate() const { return m_waiting; }
        // The wait under way (numbered from 1; 0: none), and whether it may yet turn out a cycle
        // missed and made up (begun outside a stand, younger than caughtUpFrames).
        std::uint64_t waitNumber() const { return m_waiting ? m_number : 0; }
        bool waitYoung() const { return m_waiting && m_young; }
        // Whether the wait `number` ended caught up (the last 64 waits are known).
        bool caughtUp(std::uint64_t number) const
        {
            return number != 0 && number + 64 > m_number && number <= m_number && (m_caughtUp >> (number % 64) & 1) != 0;
        }
        std::uint64_t caughtUpWaits() const { return m_caughtUp; }
        // The wait for a late client from the next cycle on (it grows with a longer period).
        void setClientWaitFrames(std::uint32_t frames) { m_waitFrames = frames; }
        void setCaughtUpFrames(std::uint32_t frames) { m_caughtUpFrames = frames; }

    private:
        // How soon after a wait began a client's late cycle shows every receiver late then back
        // (the server went on because all had finished, not at its time-out): half the time-out,
        // never less than the made-up bound (m_waitFrames holds the time-out, a margin shorter
        // than that bound, and the look after it).
        std::uint32_t backBound() const
        {
            if (m_caughtUpFrames == 0 || m_waitFrames <= m_caughtUpFrames)
                return m_caughtUpFrames;
            return std::max(m_caughtUpFrames, (m_waitFrames - m_caughtUpFrames) / 2);
        }

        std::uint64_t m_xrunsTaken = 0;
        std::uint64_t m_waitsTaken = 0;
        std::uint64_t m_clientWaitsTaken = 0;
        std::uint32_t m_lastPeriod = 0;
        int m_sincePeriod = 0;
        std::uint32_t m_waitFrames;
        std::uint32_t m_caughtUpFrames;
        bool m_waiting = false;
        std::uint32_t m_waitFrom = 0;
        std::uint64_t m_number = 0;   // the last wait begun
        bool m_young = false;         // it may yet turn out caught up
        bool m_stand = false;         // a wait outlived caughtUpFrames: a receiver may stand behind
        std::uint64_t m_caughtUp = 0; // a bit per wait (number % 64): it ended caught up
    };

    // One input port's events of its last process cycle (offsets and bytes, in a buffer made
    // once: the cycle allocates nothing), so that a cycle that hands the last one's input again
    // drops what it repeats and keeps only what is new.
    class LastCycle
    {
    public:
        // Room for a cycle's events of a port buffer of `portBufferBytes` bytes.
        explicit LastCycle(std::size_t portBufferBytes = 0);
        // A new cycle begins; `compare`: it may hand the last one's events again (a break, or
        // the cycle after one), so its events are compared with the last one's.
        void begin(bool compare);
        // The cycle's next event: true when it repeats one of the last cycle's (the same offset
        // and bytes, in their order), to be dropped. Kept for the next cycle either way.
        bool repeated(std::uint32_t offset, const unsigned char *bytes, std::size_t size);

    private:
        struct Kept {
            std::vector<unsigned char> bytes; // records: offset, size (4 bytes each), bytes
            std::size_t used = 0;
            bool whole = true; // every event of the cycle was kept
        };
        bool keep(Kept &k, std::uint32_t offset, const unsigned char *bytes, std::size_t size);
        Kept m_kept[2];
        int m_current = 0;
        bool m_compare = false;
        std::size_t m_compared = 0; // read position in the last cycle's records
    };

    // The process cycle's watch over one input port's events: whether a SysEx message is under
    // way (a skipped cycle or a connection made or cut cuts it) and how long it has grown (past
    // `largestSysex` bytes it is dropped, up to the next status byte). Data that continues no
    // SysEx message under way is dropped: a piece handed again after its message's start was
    // taken or cut, or data after a channel message (a JACK MIDI event is a whole message with
    // its status: no running status).
    class InputWatch
    {
    public:
        explicit InputWatch(std::size_t largestSysex = MidiBytes::MaxSysexSize)
            : m_largest(largestSysex)
        {
        }
        enum class Step { Put, Drop, TooLong };
        // The port's next event (not empty): put it into the queue, drop it, or drop it as the
        // piece that makes its SysEx message too long (a loss to say).
        Step see(const unsigned char *bytes, std::size_t size);
        // The port's input was cut (a skipped or repeated cycle, a connection made or cut): true
        // when a SysEx message was under way.
        // What continues a message is dropped from here up to the next status byte.
        bool cut();

    private:
        enum class State { Between, InSysex, Dropping };
        std::size_t m_largest;
        State m_state = State::Between;
        std::size_t m_sysexBytes = 0;
    };

    // A client named `name` (the server gives a unique name, "name-01" and so on, when another
    // client has it) on the server the environment names, never starting one; null with `error`
    // saying why when none answers. `receive`, `notice` and `inputLost` may be empty. Its inputs
    // take SysEx messages of `largestSysex` bytes at most (the editor's: longer than any the
    // instrument sends; an instrument's stand-in takes whatever our output carries).
    static std::unique_ptr<JackMidiClient> open(const std::string &name, QString &error, Receive receive = {},
                                                Notice notice = {}, InputLost inputLost = {},
                                                std::size_t largestSysex = MidiBytes::MaxSysexSize,
                                                PacedLeft pacedLeft = {}, PacedLate pacedLate = {},
                                                OutputUnreached unreached = {}, PacedWaiting pacedWaiting = {});
    ~JackMidiClient();
    JackMidiClient(const JackMidiClient &) = delete;
    JackMidiClient &operator=(const JackMidiClient &) = delete;

    // The name the server gave the client.
    std::string name() const;
    // Registers our port `shortName`; its number, or -1 with `error` saying why.
    int addPort(const char *shortName, Direction direction, QString &error);
    // "client:port" of our port, as the server last told it (another client may rename it).
    std::string portName(int port) const;

    // ---- the record of the graph (see the class comment) ----
    // The MIDI ports of the server (ours included) that send (Direction::Out: sources) or take
    // (Direction::In: destinations), as "client:port", in the order they came.
    std::vector<std::string> ports(Direction direction) const;
    // Whether the port `fullName` is there.
    bool portExists(const std::string &fullName) const;
    // Whether it is there as the server told it, not only listed (JackGraphRecord::announced: a
    // client not active yet, whose ports JACK refuses to connect as it refuses a connect it does not
    // allow).
    bool portAnnounced(const std::string &fullName) const;
    // How many times the server told a port `fullName` registered since the client opened, for a
    // port there, one of ours or a peer's name (JackGraphRecord): a change means a port of that
    // name went and another came meanwhile.
    std::uint64_t registrations(const std::string &fullName) const;
    // Whether our `port` is connected to `theirs`: the server told so, or our own connect made it
    // (its notice on the way).
    bool connectedTo(int port, const std::string &theirs) const;
    // The ports our `port` is connected to ("client:port"), whoever made the connections.
    std::vector<std::string> connections(int port) const;
    int connectionCount(int port) const;

    // The port our `port` is for (the instrument, chosen by the owner): its state is decided by
    // the record, for the owner, the paced dumps' gate and the quit alike (JackGraphRecord).
    using PeerState = JackGraphRecord::PeerState;
    // `theirs` empty: none. An output's paced dumps are held whenever its peer is not Connected
    // (JackMidiOutput's gate), once a peer was first set.
    void setPeer(int port, const std::string &theirs);
    PeerState peerState(int port) const;
    // Whether the record has our output `port` connected to its peer AND the graph the process
    // cycles run on carries that very connection since the record took it as made (JACK2 answers a
    // connect, and tells it, before the cycle's graph has it: what the cycle writes meanwhile goes
    // where the port was connected before): every cycle that begins from now on writes to that
    // peer. Found by the peer watch thread (see the class comment), which wakes the notice thread
    // then, so the owner's next look sees it. False for an input, or with no peer.
    bool peerSettled(int port) const;
    // Bumped whenever the MIDI ports there change (JackGraphRecord::portsVersion): a listing made
    // at one count holds while it stays.
    std::uint64_t portsVersion() const;
    // What the record keeps (a bench, a test).
    JackGraphRecord::Size recordSize() const;

    // Connects our `port` to `theirs`, dropping only the connection to `replaces` (when given and
    // another port): what else the port is connected to (a patchbay's monitor) stays. A
    // connection there already is kept as it is. False with `error`, which names the sending port
    // first and the taking one second, as JACK connects them. `refused` (when given) says whether
    // the server answered and refused it (a server that lets no client connect its own ports, or a
    // port gone meanwhile), rather than not answering or having stopped.
    bool connectTo(int port, const std::string &theirs, QString &error, bool *refused = nullptr,
                   const std::string &replaces = {});
    // Drops the connection of our `port` to `theirs` only.
    void disconnect(int port, const std::string &theirs);
    void disconnectAll(int port);

    // Queues one whole plain message on our output `port` (see the class comment); `free`: a
    // question, which never waits behind a paced dump (JackMidiOutput's "The order").
    bool send(int port, const QByteArray &message, QString &error, int waitMs = kSendWaitMs, bool free = false);
    // Queues a program dump on our output `port` that leaves no sooner than `pauseMs` after the
    // previous paced dump of the port left (in frames, at the server's rate; kLongestPauseMs at
    // most); its number in `id`, which `PacedLeft` tells once it left. False with `error`.
    bool sendPaced(int port, const QByteArray &message, int pauseMs, std::uint64_t &id, QString &error);
    // Withdraws the paced dump `id` of `port`: false when it had not begun to leave (it never will),
    // true when a cycle had taken it (it leaves whole, or has left).
    bool withdrawPaced(int port, std::uint64_t id);
    // JackMidiOutput::pacedStage and waitPacedLeft on our output `port`.
    JackMidiOutput::Stage pacedStage(int port, std::uint64_t id) const;
    // JackMidiOutput::takeUnreached on our output `port` (any thread; nothing for another port).
    JackMidiOutput::Unreached takeUnreached(int port);
    bool waitPacedLeft(int port, std::uint64_t id, int waitMs);
    // JackMidiOutput::pacedOffset.
    static std::int64_t pacedOffset(std::uint32_t cycleStart, std::uint32_t frames, std::uint32_t earliest,
                                    std::uint32_t lastLeft, std::uint32_t pause)
    {
        return JackMidiOutput::pacedOffset(cycleStart, frames, earliest, lastLeft, pause);
    }
    // Bytes of `port`'s queues not yet in a process cycle's buffer.
    std::size_t queued(int port) const;
    // The same of its plain queue alone (what send() queued).
    std::size_t plainQueued(int port) const;

    // The server has stopped or thrown the client out: nothing is carried any more.
    bool serverGone() const { return m_gone.load(std::memory_order_acquire); }
    // How many times a port came or went, or a connection was made or dropped, anywhere on the
    // server since the client opened (counted as the server tells it, before the notice thread
    // looks): a caller that remembers the count of its last look knows at once whether its view
    // may be out of date, without asking the server (which can wait up to a cycle).
    std::uint64_t graphChanges() const { return m_graphChanges.load(std::memory_order_acquire); }
    // Late cycles since the client opened: the xruns the server told that may have lost something
    // (XrunKind; taken by the next process cycle; not those told as the period changed), and cycles
    // of ours that did not follow the last one (skipped or run again). What left meanwhile may not
    // have arrived:
    // a paced dump is sent again (see sendPaced); a caller of send() compares the count.
    std::uint64_t lateCycles() const { return m_lateCycles.load(std::memory_order_acquire); }
    // The xruns the server told of its own cycles begun late (XrunKind), which lose nothing where the
    // server waits for a late client: not counted in lateCycles() there (outside a wait for a late
    // client), counted on a server that goes on without one.
    std::uint64_t serverLateCycles() const { return m_serverLate.load(std::memory_order_acquire); }
    // The xruns the server told of a client late (XrunKind), as told; each counts (lateCycles()
    // takes them in the next process cycle).
    std::uint64_t lateXruns() const { return m_clientXruns.load(std::memory_order_acquire); }
    // The server's frames a second, and the length of the last process cycle in frames.
    std::uint32_t sampleRate() const { return m_rate; }
    std::uint32_t period() const { return m_cycleFrames.load(std::memory_order_relaxed); }
    // How the server treats a late client, as read when the client opened (JackServerSettings).
    const JackServerSettings &serverSettings() const { return m_server; }
    // How long a receiver may stay late after an xrun that began a wait for a late client (the
    // server's client time-out and kLateClientMarginMs; kClientWaitCycles more cycles come on top).
    // The time-out is taken at the longest period the client has seen: a server given a time-out
    // shorter than two periods keeps the two periods of its longest one; one given none follows
    // its period, and a longer wait is the safe side. Not known: JackServerSettings::kUnknownTimeoutMs.
    int lateClientWaitMs() const
    {
        const std::int64_t usecs = m_server.clientTimeoutUsecs(m_longestPeriod.load(std::memory_order_relaxed), m_rate);
        // A server known to go on without a late client after a time-out that short tells a
        // receiver still late again within a few cycles: the notice is waited for a short margin.
        return int((usecs + 999) / 1000) + (lateClientToldAgain() ? kShortTimeoutMarginMs : kLateClientMarginMs);
    }
    // A server known to go on without a late client after a time-out no longer than kCaughtUpMs
    // (a realtime jackd given none waits two periods): it tells a receiver that is still late
    // again within a few cycles, and so a late cycle concerns only what was in flight then (see
    // JackMidiOutput::LateWait::toldAgain), from lateLookBackFrames() before.
    bool lateClientToldAgain() const
    {
        const std::int64_t usecs = m_server.clientTimeoutUsecs(m_longestPeriod.load(std::memory_order_relaxed), m_rate);
        return goesOnWithoutLateClient() && usecs <= std::int64_t(kCaughtUpMs) * 1000;
    }
    // The server is known to go on without a late client (read, and not synchronous).
    bool goesOnWithoutLateClient() const { return m_server.known && !m_server.synchronous; }
    // How long before a paced dump's first piece a late cycle counts for it, at a period of
    // `period` frames (JackMidiOutput's lookBackFrames).
    std::uint32_t lateLookBackFrames(std::uint32_t period) const;
    // How long a paced dump met by a late cycle waits for a copy that meets none at most:
    // kLateGiveUpMs, or three waits for a late client when that is longer (a server of a long
    // client time-out).
    int lateGiveUpMs() const { return std::max(kLateGiveUpMs, 3 * lateClientWaitMs()); }
    // How soon after a wait for a late client began a client's late cycle shows that wait a cycle
    // missed and made up, at a period of `frames` (LateCount), in frames: kCaughtUpMs, on a server
    // known to go on without a late client whose time-out is longer than that and kClientWaitCycles
    // more cycles; else 0 (never: the server's next xrun may be its time-out's).
    std::uint32_t caughtUpFrames(std::uint32_t frames) const;

    // Tests: called before each question a client asks the JACK library about the graph (the
    // ports there, a port by name, a port's connections), on the thread that asks (the JACK
    // library makes such a question wait while a change of the graph is pending, up to a period).
    static inline std::atomic<void (*)(const JackMidiClient *client)> graphQueryForTests{nullptr};
    // Tests: runs in addPort once the server has our port `fullName`, before the client takes it
    // as its own (a patchbay may connect it meanwhile, as a fast one does).
    static inline std::atomic<void (*)(JackMidiClient *client, const std::string &fullName)> beforePortTakenForTests{nullptr};
    // Tests: runs on the JACK library's notice thread as the server tells a connection made or
    // cut, before the record takes it (a test holds it there, as a busy machine can).
    static inline std::atomic<void (*)()> beforeConnectionNoticeForTests{nullptr};
    // Tests: consulted as the server tells a connection made or cut; true keeps it from the record,
    // as if it had never been told (a drift that reading the graph again puts right).
    static inline std::atomic<bool (*)()> loseConnectionNoticeForTests{nullptr};
    // Tests: how many times the graph was read again (readGraphAgain).
    std::uint64_t readsAgainForTests() const { return m_readsAgain.load(); }
    // Tests: runs on the JACK library's notice thread in each notice of the graph the client takes
    // (a port registered, renamed, connected or cut; a client come or gone), once it counts as under
    // way (a test holds it there, as a busy machine can).
    static inline std::atomic<void (*)(const JackMidiClient *client)> duringNoticeForTests{nullptr};
    // Tests: runs on each thread the JACK library makes, before the thread is let go to run the
    // library's routine (a test holds it there, as a machine whose cores are all busy can).
    static inline std::atomic<void (*)()> libraryThreadBeginsForTests{nullptr};
    // Tests: runs at the end of the server's shutdown notice, on the thread the JACK library told
    // it on (a test holds it there, as a busy machine can hold the library's own work).
    static inline std::atomic<void (*)(const JackMidiClient *client)> shutdownToldForTests{nullptr};
    // Tests: closes of a client whose server had gone that went on while the JACK library's notice
    // thread of the client may still have been at work (a notice under way, or one ended less than
    // kNoticeQuietMs before), in this process so far.
    static inline std::atomic<std::uint64_t> noticeThreadsStoppedForTests{0};
    // Tests: the number of connections the process cycle sees on our outputs (-1: the graph's).
    static inline std::atomic<int> cycleConnectionsForTests{-1};
    // Tests and benches: runs at the very end of each process cycle, on the process thread (the
    // function must neither allocate nor wait); with tracedForTests's Cycle, what lies between
    // is the cycle's own work.
    static inline std::atomic<void (*)(const JackMidiClient *client)> cycleEndedForTests{nullptr};
    // Tests: runs on the notice thread each time it wakes, before it takes what the process cycle
    // queued (a test holds it there, as a busy machine can).
    static inline std::atomic<void (*)()> beforeTakingForTests{nullptr};
    // Tests: how many times the process cycle woke another thread (never, by design: what it left
    // is looked for by the notice thread once a period).
    std::uint64_t cycleWakesForTests() const { return m_cycleWakes.load(); }
    // Tests: added to the frame time the process cycle reads (a test makes a cycle that does not
    // follow the last one by moving it on).
    static inline std::atomic<std::uint32_t> frameShiftForTests{0};
    // Tests, on the notice thread only (from beforeTakingForTests): the bytes of the SysEx
    // message being joined for `port`.
    std::size_t joining(int port) const;
    // Tests: what the process cycle does with its input, as it does it, so that a test times
    // each event where it arrives. Called from the cycle (the function must neither allocate nor
    // wait): once when a cycle begins (`size` 0), then once for each event of an input port
    // and each event the cycle wrote on an output port.
    struct TraceForTests {
        enum class Kind : std::uint8_t { Cycle, Put, Repeated, Dropped, Out };
        const JackMidiClient *client;
        Kind kind; // the cycle; an input event put into the queue, dropped as a repeat, or not put; an output event
        std::uint8_t step;       // the cycle's CycleChain::Step
        std::uint32_t frameTime; // the cycle's, as the server gave it
        std::uint32_t frames;
        std::uint32_t offset; // the event's
        const unsigned char *bytes;
        std::size_t size;
    };
    static inline std::atomic<void (*)(const TraceForTests &)> tracedForTests{nullptr};
    // Tests, on the notice thread only (from Receive): the records it has taken from the input
    // queue so far, the one being handed on included (every record put is taken, in order).
    std::uint64_t recordsTaken() const { return m_taken; }

private:
    struct Port;
    struct Requests;
    class NoticeUnderWay;
    JackMidiClient() = default;
    static int process(unsigned int frames, void *self);
    JackMidiOutput *output(int port) const;
    // A pause in the server's frames.
    std::uint32_t framesOf(int ms) const;
    // Tells the paced dumps that left, and the messages that reached no one (notice thread).
    void tellPacedLeft();
    static int periodChanged(unsigned int frames, void *self);
    static int xrun(void *self);
    // The process cycle's input half for our input `port` (see the class comment).
    void takeIn(int port, void *buffer, InputWatch &watch, LastCycle &last, const TraceForTests &cycle,
                bool afterBreak, bool compare, bool &received);
    static void shutdown(int status, const char *reason, void *self); // jack_status_t
    static void portRegistered(unsigned int id, int registered, void *self);
    static void portConnected(unsigned int a, unsigned int b, int connected, void *self);
    static void portRenamed(unsigned int id, const char *oldName, const char *newName, void *self);
    static void clientRegistered(const char *name, int registered, void *self);
    // The first look at the ports there, as the client opens (the opener's thread).
    void firstLook();
    // The ports there and our connections read again into the record (the request thread, once the
    // notices have been quiet).
    void readGraphAgain();
    // A disconnect of ours (`asked`: JackGraphRecord::ownRequestAsked) left unsure by its answer:
    // whether our `port` is connected to the port at `at` now, into the record (request thread).
    void lookAfterRefusedDisconnect(int port, std::uint64_t asked, JackGraphRecord::PortId at);
    // A connect of ours (`asked`) answered made or there already: the id of the port `theirs` is
    // at now, the port it reached, into the record (request thread, once the answer is told).
    void lookUpReached(std::uint64_t asked, const std::string &theirs);
    // The record's word for our output `port` (under the record's lock): its gate is told, a peer
    // taken as connected anew is handed to the peer watch (peerSettled), and the watch's wait ends
    // as the record leaves Connected.
    void gateTold(int port, const std::string &peer, PeerState state, int connections);
    // The peer watch thread (see the class comment): each output's peer taken as connected anew,
    // looked for on the graph the cycles run on until found or no longer Connected.
    void peerWatchLoop();
    // One look for `peer`, the taking `want` our output `port` waits for: found, `seen` says so
    // and the notice thread is woken.
    void lookForPeer(int port, const std::string &peer, std::uint32_t want);
    // A notice of the graph: the owner is told (notice thread), and a look is due.
    void graphNoticed();
    void wake();
    // The notice thread waits for a wake from another thread, or one period of the server (1 to
    // kNoticeLookMaxMs) for what the process cycle left; true when woken.
    bool waitForNews();
    void noticeLoop();
    void deliver(int port, const unsigned char *bytes, std::size_t size);
    // Events of `port` were lost just before what comes next: nothing joined or continued across
    // the gap is handed on.
    void inputGap(int port);
    // Says a new loss of input once per episode (notice thread).
    void sayInputLost();
    // Runs `work` on the request thread, kAnswerWaitMs at most (see the class comment); the looks
    // it leaves run there once its answer is told, not waited for.
    using Looks = std::vector<std::function<void()>>;
    bool request(std::function<void(Looks &)> work, QString &error);

    void *m_client = nullptr; // jack_client_t
    std::unique_ptr<Port> m_ports[kMaxPorts];
    std::atomic<int> m_portCount{0};
    std::unique_ptr<EventQueue> m_inQueue; // every input port's events
    CycleChain m_cycles;                   // the process cycle's own
    // The process cycle's own: cycles since the last break (kCompareCycles + 1: long enough).
    int m_sinceBreak = kCompareCycles + 1;
    std::atomic<bool> m_periodChanged{false}; // the server said so since the last cycle
    std::size_t m_largestSysex = MidiBytes::MaxSysexSize;
    std::atomic<bool> m_gone{false};
    std::atomic<bool> m_changed{false};
    // The process cycle's news for the notice thread (input taken, a loss, a dump's fate): a flag
    // the notice thread looks at once a period, never a wake from the cycle.
    std::atomic<bool> m_cycleNews{false};
    std::atomic<std::uint32_t> m_cycleFrames{0}; // the last cycle's length, for that look's pace
    std::atomic<std::uint64_t> m_cycleWakes{0};   // tests: wakes made from the process cycle
    std::atomic<pthread_t> m_cycleThread{};        // the process cycle's thread (for that count)
    std::atomic<std::uint64_t> m_graphChanges{0};
    std::atomic<std::uint64_t> m_readsAgain{0};
    // The record of the graph (see the class comment).
    std::unique_ptr<JackGraphRecord> m_graph;
    std::string m_ownPrefix; // "<our client's name>:", which begins our ports' names
    std::uint32_t m_rate = 0; // the server's frames a second
    std::atomic<std::uint64_t> m_lateCycles{0};
    std::atomic<std::uint64_t> m_xrunsTold{0}; // by the server's xrun callback: those that count
    std::atomic<std::uint64_t> m_waitsTold{0}; // by the same: those that began a wait for a late client
    std::atomic<std::uint64_t> m_clientWaitsTold{0}; // by the same: those of them a client's late cycle
    std::atomic<std::uint64_t> m_clientXruns{0}; // by the same: a client's late cycles
    std::atomic<std::uint64_t> m_serverLate{0}; // by the same: the server's own late cycles
    XrunKind m_xrunKind;                         // the xrun callback's own
    JackServerSettings m_server;                 // read as the client opened
    // The longest period seen since the client opened (the period callback's), and the wait for a
    // late client it gives, in frames, which the process cycle takes.
    std::atomic<std::uint32_t> m_longestPeriod{0};
    std::atomic<std::uint32_t> m_clientWaitFrames{0};
    std::atomic<std::uint32_t> m_caughtUpFrames{0};
    // The server tells a receiver still late again (lateClientToldAgain), at the period the client
    // opened with (m_openPeriod, set before the client is active): taken away at another.
    std::atomic<bool> m_toldAgain{false};
    std::uint32_t m_openPeriod = 0;
    // The process cycle's own: the server's xruns taken into m_lateCycles (or let go), the last
    // cycle's length, the cycles since the period last changed and a wait for a late client.
    LateCount m_lateCount;
    std::atomic<bool> m_stop{false};
    // The close has begun: a notice of the graph that comes from now on does nothing; and the
    // notices of the graph under way on the JACK library's notice thread (see NoticeUnderWay).
    std::atomic<bool> m_closing{false};
    std::atomic<int> m_noticesUnderWay{0};
    std::atomic<std::int64_t> m_lastNoticeEndNs{0}; // when the last one ended, on the steady clock
    // The JACK library's notice thread of this client, as its first notice of the graph found it
    // (waited for at the close once the server has gone).
    void noticeThreadIsThis();
    std::mutex m_noticeThreadLock;
    std::shared_ptr<JackLibraryThread> m_noticeThread;
    Receive m_receive;
    Notice m_notice;
    InputLost m_inputLost;
    PacedLeft m_pacedLeft;
    PacedLate m_pacedLate;
    PacedWaiting m_pacedWaiting;
    OutputUnreached m_outputUnreached;
    struct Wake;
    std::unique_ptr<Wake> m_wake;
    // The notice thread's own, per port: a SysEx message still arriving; whether what comes
    // continues a message whose start was lost or cut (dropped up to the next status byte); and
    // the loss episodes said.
    std::vector<QByteArray> m_partial;
    bool m_skipping[kMaxPorts]{};
    std::uint32_t m_episodesSaid[kMaxPorts]{};
    std::uint64_t m_taken = 0; // records taken from m_inQueue
    struct Thread;
    std::unique_ptr<Thread> m_thread;
    std::shared_ptr<Requests> m_requests;
    // Cycles begun since the client opened (the peer watch looks again once one more has begun).
    std::atomic<std::uint64_t> m_cyclesBegun{0};
    struct PeerWatch;
    std::unique_ptr<PeerWatch> m_peerWatch;
};
