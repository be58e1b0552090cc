// The JACK client without a server: its output half (what each cycle writes, paced dumps and
// plain messages side by side), its input queue, which carries every event from the process
// cycle to the notice thread (a record is seen whole or not at all, whatever the moment the
// reader comes; an event that finds no room is counted and marks its port's next record), and
// the JACK library's own output, which never reaches stderr line by line and whose hook, called
// on the library's own threads, never waits for anything of ours.
#include "midi/JackMidiClient.h"
#include "midi/JackMidiOutput.h"
#include "midi/LossEpisodes.h"
#include "midi/MidiBytes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Record = std::pair<int, std::vector<unsigned char>>;

JackMidiClient::EventQueue *g_queue = nullptr;
std::vector<Record> g_readBetween;

// The reader (the notice thread) taking what it finds, at the moment the writer (the process
// thread) is between a record's header and its bytes.
void readerComesBetween()
{
    int port = -1;
    std::vector<unsigned char> bytes;
    while (g_queue->take(port, bytes))
        g_readBetween.emplace_back(port, bytes);
}

// This test program run again in a process of its own (the JACK library's output and our state of
// it are the process's own), with no server to reach, for the tests `filter` names.
void runChild(QProcess &child, const QString &filter)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RIR5_JACK_OUTPUT_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), QStringLiteral("rir5-no-such-server"));
    env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
}

std::vector<unsigned char> sysex(std::size_t size, unsigned char fill)
{
    std::vector<unsigned char> m(size, fill);
    m.front() = 0xF0;
    m.back() = 0xF7;
    return m;
}

} // namespace

TEST(JackEventQueue, ARecordIsSeenWholeOrNotAtAll)
{
    // Small enough that the records wrap around the queue's end again and again.
    JackMidiClient::EventQueue queue(4096);
    g_queue = &queue;
    g_readBetween.clear();
    JackMidiClient::EventQueue::betweenPartsForTests = &readerComesBetween;
    struct Unset {
        ~Unset() { JackMidiClient::EventQueue::betweenPartsForTests = nullptr; }
    } unset;
    const std::vector<unsigned char> events[] = {{0x90, 0x3C, 0x40}, sysex(301, 0x11), {0xF8}, sysex(1000, 0x22)};
    std::vector<Record> put;
    std::vector<Record> taken;
    for (int round = 0; round < 25; ++round) {
        for (std::size_t k = 0; k < std::size(events); ++k) {
            const int port = static_cast<int>(k % JackMidiClient::kMaxPorts);
            ASSERT_TRUE(queue.put(port, events[k].data(), events[k].size())) << round << " " << k;
            // Nothing of it was there while it was half written (what a torn record leaves behind
            // would be read as headers of any size: the test stops here).
            ASSERT_TRUE(g_readBetween.empty())
                << "round " << round << ", event " << k << ": a record taken half written, "
                << g_readBetween.front().second.size() << " bytes long, of port " << g_readBetween.front().first;
            put.emplace_back(port, events[k]);
            int takenPort = -1;
            std::vector<unsigned char> bytes;
            while (queue.take(takenPort, bytes))
                taken.emplace_back(takenPort, bytes);
        }
    }
    ASSERT_EQ(taken.size(), put.size());
    for (std::size_t i = 0; i < put.size(); ++i)
        EXPECT_EQ(taken[i], put[i]) << "record " << i;
}

// A record that cannot be one of the process cycle's (its port beyond the client's ports) is not
// trusted, nor is anything after it; the queue serves on.
TEST(JackEventQueue, ARecordThatCannotBeOursIsNeverTaken)
{
    JackMidiClient::EventQueue queue(4096);
    const std::vector<unsigned char> note = {0x90, 0x3C, 0x40};
    ASSERT_TRUE(queue.put(JackMidiClient::kMaxPorts, note.data(), note.size()));
    ASSERT_TRUE(queue.put(0, note.data(), note.size()));
    int port = -1;
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(queue.take(port, bytes));
    EXPECT_FALSE(queue.take(port, bytes));
    ASSERT_TRUE(queue.put(1, note.data(), note.size()));
    ASSERT_TRUE(queue.take(port, bytes));
    EXPECT_EQ(port, 1);
    EXPECT_EQ(bytes, note);
    // No room for a record larger than the queue: refused, nothing of it seen.
    const std::vector<unsigned char> huge = sysex(queue.largestEvent() + 1, 0x33);
    EXPECT_FALSE(queue.put(0, huge.data(), huge.size()));
    EXPECT_FALSE(queue.take(port, bytes));
}

// A flood the notice thread cannot keep up with: the events that find no room are counted for
// their port, and the port's next record that fits says that events were lost just before it
// (which the notice thread takes as the end of whatever message it was joining); another port's
// records are not marked.
TEST(JackEventQueue, AnEventThatFindsNoRoomIsCountedAndMarksItsPortsNextRecord)
{
    JackMidiClient::EventQueue queue(4096);
    const std::vector<unsigned char> filler = sysex(1000, 0x44);
    int fillers = 0;
    while (queue.put(0, filler.data(), filler.size()))
        ++fillers;
    ASSERT_GE(fillers, 3);
    EXPECT_EQ(queue.lost(0), 1u);
    // A second big one lost; a small one of port 1 fits, then a small one of port 0.
    EXPECT_FALSE(queue.put(0, filler.data(), filler.size()));
    const std::vector<unsigned char> tail = {0x12, 0x34, 0xF7};
    const std::vector<unsigned char> note = {0x90, 0x3C, 0x40};
    ASSERT_TRUE(queue.put(1, note.data(), note.size()));
    ASSERT_TRUE(queue.put(0, tail.data(), tail.size()));
    EXPECT_EQ(queue.lost(0), 2u);
    EXPECT_EQ(queue.lost(1), 0u);
    std::vector<std::pair<int, bool>> taken;
    int port = -1;
    bool lostBefore = false;
    std::vector<unsigned char> bytes;
    while (queue.take(port, bytes, &lostBefore))
        taken.emplace_back(port, lostBefore);
    ASSERT_EQ(taken.size(), std::size_t(fillers + 2));
    for (int i = 0; i < fillers; ++i)
        EXPECT_EQ(taken[std::size_t(i)], std::make_pair(0, false)) << "filler " << i;
    EXPECT_EQ(taken[std::size_t(fillers)], std::make_pair(1, false));
    EXPECT_EQ(taken[std::size_t(fillers + 1)], std::make_pair(0, true));
    // Marked once: the next record of the port is not.
    ASSERT_TRUE(queue.put(0, note.data(), note.size()));
    ASSERT_TRUE(queue.take(port, bytes, &lostBefore));
    EXPECT_FALSE(lostBefore);
}

// Every kind of loss marks the port's next record, and losses are timed when they happen: while
// they keep coming within an episode's length of each other they are one episode, however long
// it lasts and whenever the reader looks; the cause said is the episode's first.
TEST(JackEventQueue, LossesMakeOneEpisodeWhileTheyKeepComing)
{
    static std::atomic<std::int64_t> now{500000};
    LossEpisodes::clockForTests = [] { return now.load(); };
    struct Unset {
        ~Unset() { LossEpisodes::clockForTests = nullptr; }
    } unset;
    using Loss = JackMidiClient::Loss;
    JackMidiClient::EventQueue queue(4096);
    const std::vector<unsigned char> note = {0x90, 0x3C, 0x40};
    const struct {
        std::int64_t atMs;
        int port;
        Loss why;
        std::uint32_t episodes; // of the port, after it
    } losses[] = {
        {500000, 0, Loss::TooLong, 1},
        {504000, 0, Loss::QueueFull, 1}, // 4 s later: the same episode
        {512000, 0, Loss::CycleSkipped, 1},
        {521999, 0, Loss::QueueFull, 1}, // 30 s after the first: still the same
        {523000, 1, Loss::CycleSkipped, 1}, // another port's episodes are its own
        {531999, 0, Loss::CycleSkipped, 2}, // 10 s after the last one: a new episode
    };
    for (const auto &l : losses) {
        now = l.atMs;
        queue.lose(l.port, l.why);
        EXPECT_EQ(queue.episodes(l.port), l.episodes) << l.atMs;
        // The next record of the port carries the mark; the one after does not.
        ASSERT_TRUE(queue.put(l.port, note.data(), note.size()));
        ASSERT_TRUE(queue.put(l.port, note.data(), note.size()));
        int port = -1;
        bool lostBefore = false;
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(queue.take(port, bytes, &lostBefore));
        EXPECT_TRUE(lostBefore) << l.atMs;
        ASSERT_TRUE(queue.take(port, bytes, &lostBefore));
        EXPECT_FALSE(lostBefore) << l.atMs;
    }
    EXPECT_EQ(queue.episodeCause(0), Loss::CycleSkipped);
    EXPECT_EQ(queue.episodeCause(1), Loss::CycleSkipped);
    EXPECT_EQ(queue.lost(0), 0u); // only events that found no room are counted as such
}

// Where a process cycle stands to the last one, from the frame time it begins at, its length and
// whether the server said the period changed; and where it begins on the pacing clock, which
// counts real frames: the server moves the frame time on by the NEW period at a change, and runs
// a cycle with the last one's frame time again after a stall.
TEST(JackCycleChain, EachCycleFollowsIsSkippedOrRepeatsAndStartsWhereRealFramesSay)
{
    using Step = JackMidiClient::CycleChain::Step;
    constexpr Step F = Step::Follows, S = Step::Skipped, R = Step::Repeats;
    struct Cycle {
        std::uint32_t frameTime;
        std::uint32_t frames;
        bool periodSaid; // the server said the period changed
        Step step;
        std::uint32_t start; // on the pacing clock
    };
    const struct {
        const char *what;
        std::vector<Cycle> cycles;
    } cases[] = {
        {"one after the other", {{1000, 256, false, F, 1000}, {1256, 256, false, F, 1256}, {1512, 256, false, F, 1512}}},
        {"two cycles skipped",
         {{0, 256, false, F, 0}, {256, 256, false, F, 256}, {1024, 256, false, S, 1024}, {1280, 256, false, F, 1280}}},
        {"a cycle skipped, then its frame time again",
         {{0, 64, false, F, 0}, {64, 64, false, F, 64}, {192, 64, false, S, 192}, {192, 64, false, R, 192},
          {192, 64, false, R, 192}, {256, 64, false, F, 256}}},
        {"the period changed: the frame time moves on by the new one",
         {{0, 256, false, F, 0}, {1024, 1024, false, F, 256}, {2048, 1024, false, F, 1280}, {2112, 64, false, F, 2304},
          {2176, 64, false, F, 2368}}},
        {"the period changed, as the server said, and back before a cycle ran",
         {{0, 256, false, F, 0}, {512, 256, true, F, 256}, {768, 256, false, F, 512}}},
        {"over the end of the frame count",
         {{0xFFFFFF00u, 256, false, F, 0xFFFFFF00u}, {0, 256, false, F, 0}, {256, 256, false, F, 256}}},
        {"back in time", {{4096, 256, false, F, 4096}, {4352, 256, false, F, 4352}, {1024, 256, false, S, 4608}}},
    };
    for (const auto &c : cases) {
        JackMidiClient::CycleChain chain;
        for (std::size_t k = 0; k < c.cycles.size(); ++k) {
            const Cycle &e = c.cycles[k];
            const JackMidiClient::CycleChain::Cycle got = chain.next(e.frameTime, e.frames, e.periodSaid);
            EXPECT_EQ(int(got.step), int(e.step)) << c.what << ", cycle " << k << " (0 follows, 1 skipped, 2 repeats)";
            EXPECT_EQ(got.start, e.start) << c.what << ", cycle " << k;
        }
    }
}

// The late cycles each process cycle counts (a paced dump met by one is written again): a cycle
// skipped or run again, and the xruns the server told since the last cycle; but not the xrun the
// server tells as it changes the period (no cycle was late), in the cycle of the change or the
// kQuietAfterPeriod after it, whether the server said the change or only the length shows it.
TEST(JackLateCount, AnXrunToldAsThePeriodChangesIsNoLateCycle)
{
    using Step = JackMidiClient::CycleChain::Step;
    constexpr Step F = Step::Follows, S = Step::Skipped;
    constexpr int quiet = JackMidiClient::kQuietAfterPeriod;
    struct Cycle {
        std::uint32_t frames;
        bool periodSaid;
        Step step;
        std::uint64_t xrunsTold; // so far
        std::uint64_t late;      // what the cycle adds
    };
    std::vector<Cycle> afterAChange = {{1024, false, F, 1, 0}};
    for (int k = 0; k < quiet; ++k)
        afterAChange.push_back({1024, false, F, std::uint64_t(2 + k), 0});
    afterAChange.push_back({1024, false, F, std::uint64_t(2 + quiet), 1}); // past the quiet: counted
    const struct {
        const char *what;
        std::vector<Cycle> cycles;
    } cases[] = {
        {"xruns and skipped cycles", {{256, false, F, 2, 2}, {256, false, S, 2, 1}, {256, false, S, 3, 2}}},
        {"an xrun told as the server said the period changed", {{256, true, F, 1, 0}, {256, false, F, 1, 0}}},
        {"xruns told in the quiet after a change of the length", afterAChange},
        {"a skipped cycle right after a change", {{512, false, S, 0, 1}}},
    };
    for (const auto &c : cases) {
        JackMidiClient::LateCount count;
        // The client's first cycles are as quiet as those after a change.
        for (int k = 0; k <= quiet; ++k)
            ASSERT_EQ(count.next(256, false, F, 0), 0u);
        for (std::size_t k = 0; k < c.cycles.size(); ++k) {
            const Cycle &e = c.cycles[k];
            EXPECT_EQ(count.next(e.frames, e.periodSaid, e.step, e.xrunsTold), e.late) << c.what << ", cycle " << k;
        }
    }
}

// An xrun that brings a delay of its own is the server's cycle begun late, and loses nothing; one
// that leaves the last delay there (a client that had not finished its cycle), or brings none,
// counts. However the notices of the two kinds interleave, at least as many count as clients fell
// late: each delay is taken as the server's own once.
TEST(JackXrunKind, OnlyAnXrunWithADelayOfItsOwnIsTheServersOwnLateness)
{
    struct Told {
        float delayed; // as read when the notice is handled
        bool counts;
    };
    const struct {
        const char *what;
        std::vector<Told> xruns;
        float atOpen = 0;
    } cases[] = {
        {"a client not finished first, the delay there from before the client opened", {{512, true}, {40, false}}, 512},
        {"the server's cycles begun late, each with its delay", {{14507, false}, {3409, false}, {43, false}}},
        {"a client not finished before any delay was set", {{0, true}, {0, true}}},
        {"a client not finished after the server ran late: the delay left there",
         {{43, false}, {43, true}, {43, true}, {30, false}, {30, true}}},
        // The server ran late again before the client's notice was handled: the client's notice
        // takes the new delay, the server's own finds it read and counts in its place.
        {"notices handled after the next delay was set", {{43, false}, {30, false}, {30, true}}},
        {"two late cycles of the server with the same delay: the second counts", {{20, false}, {20, true}}},
    };
    for (const auto &c : cases) {
        JackMidiClient::XrunKind kind(c.atOpen);
        for (std::size_t k = 0; k < c.xruns.size(); ++k)
            EXPECT_EQ(kind.counts(c.xruns[k].delayed), c.xruns[k].counts) << c.what << ", xrun " << k;
    }
}

// Which xruns count as late cycles, and which begin a wait for a late client (a receiver may miss
// what comes until the server's client time-out has passed). A server that goes on without a late
// client tells one xrun as a client falls late and nothing more while it waits for it, and skips its
// look at the clients in a cycle that began late: every xrun of its counts and begins a wait. One
// known to wait for a late client loses nothing by it: its own cycles begun late count only while
// such a wait lasts, or when the delay shows it stood as long as it waits for a late client (ten
// time-outs: then it goes on without it).
TEST(JackXrunKind, AnXrunOfAServerThatGoesOnWithoutALateClientBeginsAWaitForIt)
{
    constexpr std::int64_t timeout = 500000;
    constexpr std::int64_t wait = 560000;
    struct Told {
        float delayed;
        std::int64_t at; // us
        bool counts;
        bool waits;
    };
    const struct {
        const char *what;
        bool synchronous;
        std::vector<Told> xruns;
    } cases[] = {
        {"not known to wait: a client late, the server's own late cycles",
         false, {{0, 0, true, true}, {43, 100000, true, true}, {30, 2000000, true, true}}},
        {"waits: its own late cycles", true, {{43, 0, false, false}, {30, 100000, false, false}}},
        {"waits: a client late counts, begins no wait", true, {{0, 0, true, false}, {12, 1000, false, false}}},
        {"waits: it stood as long as it waits for a late client, and its own late cycles in the wait after",
         true, {{5000300, 0, true, true}, {43, 300000, true, true}, {30, 850000, true, true}, {20, 1500000, false, false}}},
        {"waits: it stood longer than its time-out, less than its wait", true, {{600000, 0, false, false}}},
    };
    for (const auto &c : cases) {
        JackMidiClient::XrunKind kind(0.0f, c.synchronous, timeout);
        for (std::size_t k = 0; k < c.xruns.size(); ++k) {
            const Told &x = c.xruns[k];
            const JackMidiClient::XrunKind::Told t = kind.told(x.delayed, x.at, wait);
            EXPECT_EQ(t.counts, x.counts) << c.what << ", xrun " << k;
            EXPECT_EQ(t.waits, x.waits) << c.what << ", xrun " << k;
        }
    }
}

// A wait for a late client lasts from the cycle that takes the xrun that began it until its length
// and kClientWaitCycles cycles have passed, renewed by the next such xrun; one told as the period
// changes begins none, as it counts as no late cycle.
TEST(JackLateCount, AWaitForALateClientLastsItsLengthFromTheCycleThatTookItsXrun)
{
    using Step = JackMidiClient::CycleChain::Step;
    // 2000 frames and 3 cycles of 256 after the cycle that took it: that cycle and the 10 after it.
    constexpr std::uint32_t length = 2000;
    static_assert(JackMidiClient::kClientWaitCycles == 3);
    const auto cyclesFrom = [](std::size_t first, std::size_t last) {
        std::vector<std::size_t> in;
        for (std::size_t k = first; k <= last; ++k)
            in.push_back(k);
        return in;
    };
    const struct {
        const char *what;
        std::vector<std::size_t> toldIn; // the cycles that take such an xrun
        std::size_t periodSaidIn;
        std::vector<std::size_t> waiting;
    } cases[] = {
        {"one xrun", {2}, 100, cyclesFrom(2, 12)},
        {"a second renews it", {2, 8}, 100, cyclesFrom(2, 18)},
        {"one told as the period changed", {2}, 2, {}},
    };
    for (const auto &c : cases) {
        JackMidiClient::LateCount count(length);
        // The client's first cycles are as quiet as those after a change.
        for (int k = 0; k <= JackMidiClient::kQuietAfterPeriod; ++k)
            count.next(256, false, Step::Follows, 0);
        std::uint64_t told = 0;
        std::vector<std::size_t> waiting;
        for (std::size_t k = 0; k < 30; ++k) {
            told += std::uint64_t(std::count(c.toldIn.begin(), c.toldIn.end(), k));
            count.next(256, k == c.periodSaidIn, Step::Follows, told, told, std::uint32_t(k * 256));
            if (count.clientMayBeLate())
                waiting.push_back(k);
        }
        EXPECT_EQ(waiting, c.waiting) << c.what;
    }
}

// A cycle that repeats the last one hands that one's events again: what repeats them (the same
// offset and bytes, in their order) is dropped, what is new is kept; a cycle that follows is
// never compared.
TEST(JackLastCycle, ARepeatedCycleDropsWhatTheLastOneHandedAndKeepsWhatIsNew)
{
    using Bytes = std::vector<unsigned char>;
    struct Event {
        std::uint32_t offset;
        Bytes bytes;
        bool dropped;
    };
    struct Cycle {
        bool repeats;
        std::vector<Event> events;
    };
    const Bytes noteOn = {0x90, 0x3C, 0x40};
    const Bytes noteOff = {0x80, 0x3C, 0x00};
    const Bytes piece = {0xF0, 0x7D, 0x01, 0x02, 0x03};
    const Bytes rest = {0x04, 0x05, 0xF7};
    const struct {
        const char *what;
        std::size_t room; // the port buffer's bytes
        std::vector<Cycle> cycles;
    } cases[] = {
        {"the last cycle's events again", 4096,
         {{false, {{0, piece, false}, {10, noteOn, false}}}, {true, {{0, piece, true}, {10, noteOn, true}}}}},
        {"a new note-off after the last cycle's note-on", 4096,
         {{false, {{5, noteOn, false}}}, {true, {{5, noteOn, true}, {20, noteOff, false}}}}},
        {"new events before and between repeated ones", 4096,
         {{false, {{5, noteOn, false}, {9, rest, false}}},
          {true, {{1, noteOff, false}, {5, noteOn, true}, {7, noteOff, false}, {9, rest, true}}}}},
        {"the same bytes at another offset", 4096, {{false, {{5, noteOn, false}}}, {true, {{6, noteOn, false}}}}},
        {"the same bytes in a cycle that follows", 4096,
         {{false, {{5, noteOn, false}}}, {false, {{5, noteOn, false}}}, {false, {{5, noteOn, false}}}}},
        {"a repeat of a repeat", 4096,
         {{false, {{5, noteOn, false}}},
          {true, {{5, noteOn, true}, {9, noteOff, false}}},
          {true, {{5, noteOn, true}, {9, noteOff, true}}},
          {false, {{5, noteOn, false}}}}},
        {"a repeat after an empty cycle", 4096, {{false, {}}, {true, {{5, noteOn, false}}}}},
        // The last cycle had more than the room keeps: what is not among what was kept cannot be
        // told from a repeat.
        {"the last cycle past the room", 12,
         {{false, {{0, piece, false}, {8, noteOn, false}, {9, noteOff, false}, {10, rest, false}}},
          {true, {{0, piece, true}, {8, noteOn, true}, {9, noteOff, true}, {11, noteOff, true}}}}},
    };
    for (const auto &c : cases) {
        JackMidiClient::LastCycle last(c.room);
        for (std::size_t k = 0; k < c.cycles.size(); ++k) {
            last.begin(c.cycles[k].repeats);
            for (std::size_t e = 0; e < c.cycles[k].events.size(); ++e) {
                const Event &ev = c.cycles[k].events[e];
                EXPECT_EQ(last.repeated(ev.offset, ev.bytes.data(), ev.bytes.size()), ev.dropped)
                    << c.what << ", cycle " << k << ", event " << e;
            }
        }
    }
}

// What the process cycle lets through of an input port's events: every message, a SysEx message
// up to MidiBytes::MaxSysexSize bytes and no further (the rest dropped up to the next status
// byte, the piece past the bound said once), and nothing that continues a message cut by a
// skipped cycle.
TEST(JackInputWatch, ASysexPastItsBoundOrCutIsLetThroughNoFurther)
{
    using Step = JackMidiClient::InputWatch::Step;
    const std::size_t bound = MidiBytes::MaxSysexSize;
    const auto head = [](std::size_t size) {
        std::vector<unsigned char> e(size, 0x11);
        e.front() = 0xF0;
        return e;
    };
    const auto data = [](std::size_t size) { return std::vector<unsigned char>(size, 0x22); };
    const auto tail = [](std::size_t size) {
        std::vector<unsigned char> e(size, 0x33);
        e.back() = 0xF7;
        return e;
    };
    const std::vector<unsigned char> note = {0x90, 0x3C, 0x40};
    const std::vector<unsigned char> clock = {0xF8};
    const std::vector<unsigned char> cut; // the input cut here (a skipped cycle)
    const struct {
        const char *what;
        std::vector<std::vector<unsigned char>> events;
        std::vector<Step> steps; // for a cut: Put when a message was under way, else Drop
    } cases[] = {
        {"a program dump in pieces, a note", {head(1000), data(3000), tail(695), note},
         {Step::Put, Step::Put, Step::Put, Step::Put}},
        {"a message of the bound exactly", {head(bound - 1000), data(999), tail(1), note},
         {Step::Put, Step::Put, Step::Put, Step::Put}},
        {"a message one byte longer", {head(bound - 1000), data(1000), tail(1), clock, data(5), note},
         {Step::Put, Step::Put, Step::TooLong, Step::Put, Step::Drop, Step::Put}},
        {"a message without end, then a new one",
         {head(40000), data(20000), data(20000), data(20000), clock, data(20000), tail(3), head(10), tail(10)},
         {Step::Put, Step::Put, Step::TooLong, Step::Drop, Step::Put, Step::Drop, Step::Drop, Step::Put, Step::Put}},
        {"whole messages in one event", {sysex(bound, 0x44), sysex(bound + 1, 0x44), data(5), note},
         {Step::Put, Step::TooLong, Step::Drop, Step::Put}},
        {"cut under way", {head(100), cut, data(100), tail(3), clock, note}, {Step::Put, Step::Put, Step::Drop, Step::Drop,
                                                                             Step::Put, Step::Put}},
        {"cut between messages", {note, cut, tail(3), head(5), tail(2)},
         {Step::Put, Step::Drop, Step::Drop, Step::Put, Step::Put}},
        // A piece handed again after its message was taken whole continues nothing; nor does data
        // after a channel message (a JACK MIDI event is a whole message: no running status).
        {"data after a whole SysEx, after a note", {head(5), tail(3), data(40), tail(3), note, data(2), clock, data(2)},
         {Step::Put, Step::Put, Step::Drop, Step::Drop, Step::Put, Step::Drop, Step::Put, Step::Drop}},
        {"data before any status, after a system message", {data(40), {0xF2, 0x01, 0x02}, data(2)},
         {Step::Drop, Step::Put, Step::Drop}},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(c.events.size(), c.steps.size()) << c.what;
        JackMidiClient::InputWatch watch;
        for (std::size_t k = 0; k < c.events.size(); ++k) {
            const auto &e = c.events[k];
            if (e.empty())
                EXPECT_EQ(watch.cut() ? Step::Put : Step::Drop, c.steps[k]) << c.what << ", the cut at " << k;
            else
                EXPECT_EQ(watch.see(e.data(), e.size()), c.steps[k]) << c.what << ", event " << k;
        }
    }
}

// What the child below does, in a process of its own: the state the one line follows is the
// process's own, so it starts from the start.
TEST(JackLibraryOutput, AClientTriedAgainAndAgainWithoutAServerSaysSoInOneLine)
{
    QProcess child;
    runChild(child, QStringLiteral("JackLibraryOutput.Child*"));
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().constData();
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    const QStringList lines = errors.split(u'\n', Qt::SkipEmptyParts);
    const QStringList ours = lines.filter(QRegularExpression(QStringLiteral("^JACK: ")));
    ASSERT_EQ(ours.size(), 1) << qPrintable(errors);
    EXPECT_TRUE(ours.first().startsWith(QStringLiteral("JACK: No JACK server is running."))) << qPrintable(errors);
    // The library's own lines (five at each attempt) only within ours.
    static const QRegularExpression library(QStringLiteral("Cannot connect|jack server is not running|JackShm"));
    EXPECT_EQ(lines.filter(library).size(), 1) << qPrintable(errors);
}

TEST(JackLibraryOutput, ChildOpensFiveClientsWithoutAServer)
{
    if (qEnvironmentVariableIsEmpty("RIR5_JACK_OUTPUT_CHILD"))
        GTEST_SKIP() << "run by AClientTriedAgainAndAgainWithoutAServerSaysSoInOneLine";
    for (int attempt = 0; attempt < 5; ++attempt) {
        QString error;
        EXPECT_EQ(JackMidiClient::open("Rir5OutputTest", error), nullptr);
        EXPECT_EQ(error, QStringLiteral("No JACK server is running."));
    }
}

// The JACK library calls its error hook on whatever thread it is on, its own threads among them:
// the hook must never wait for the editor, least of all for our own line on stderr, which can
// block (a full pipe, a terminal on hold). In a process of its own, as above.
TEST(JackLibraryHook, TheLibrarysHookNeverWaitsForOurLine)
{
    QProcess child;
    runChild(child, QStringLiteral("JackLibraryHook.Child*"));
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().constData()
                                   << child.readAllStandardError().constData();
}

namespace {
std::atomic<bool> g_inOurLine{false};
std::atomic<bool> g_letOurLineGo{false};
} // namespace

TEST(JackLibraryHook, ChildCallsTheHookWhileOurLineIsHeld)
{
    if (qEnvironmentVariableIsEmpty("RIR5_JACK_OUTPUT_CHILD"))
        GTEST_SKIP() << "run by TheLibrarysHookNeverWaitsForOurLine";
    // Our line "JACK: ..." held where stderr would block it.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        if (!text.startsWith(QStringLiteral("JACK: ")))
            return;
        g_inOurLine = true;
        while (!g_letOurLineGo)
            QThread::msleep(1);
    });
    std::thread attempt([] {
        QString error;
        JackMidiClient::open("Rir5HookTest", error);
    });
    struct Release {
        std::thread &attempt;
        ~Release()
        {
            g_letOurLineGo = true;
            attempt.join();
            qInstallMessageHandler(nullptr);
        }
    } release{attempt};
    QDeadlineTimer guard(20000);
    while (!g_inOurLine && !guard.hasExpired())
        QThread::msleep(1);
    ASSERT_TRUE(g_inOurLine) << "no line of ours about the missing server";
    // A thread of the library writing a line of its own meanwhile.
    ASSERT_NE(jack_error_callback, nullptr);
    std::atomic<bool> returned{false};
    std::thread library([&returned] {
        jack_error_callback("a line of the JACK library's own thread");
        returned = true;
    });
    QDeadlineTimer bound(5000);
    while (!returned && !bound.hasExpired())
        QThread::msleep(1);
    const bool returnedInTime = returned;
    g_letOurLineGo = true;
    library.join();
    EXPECT_TRUE(returnedInTime) << "the JACK library's hook waited until our own line was written";
}

// ---- the output half, without a server ------------------------------------------------------
// The process cycle's output half writes into a recorder standing for the port's buffer: each
// event is kept with the frame it went at (the cycle's start plus its offset), and a cycle's room
// is a number of bytes, so a dump larger than it goes over several cycles.

namespace {

class CycleRecorder final : public JackMidiOutput::Sink
{
public:
    struct Event {
        std::uint32_t frame;
        QByteArray bytes;
    };
    explicit CycleRecorder(std::size_t roomPerCycle = 100000, std::uint32_t frames = 256)
        : m_roomPerCycle(roomPerCycle)
        , m_frames(frames)
    {
    }
    // One process cycle, the next one after the last; the late cycles told so far are those of
    // `lateAt` at or before its start.
    void cycle(JackMidiOutput &out)
    {
        m_room = m_roomPerCycle;
        m_lastOffset = 0;
        const auto late = std::count_if(lateAt.begin(), lateAt.end(), [this](std::uint32_t f) { return f <= m_start; });
        const bool clientMayBeLate = std::any_of(clientLate.begin(), clientLate.end(), [this](const auto &w) {
            return w.first <= m_start && m_start < w.second;
        });
        news = out.carry(*this, m_start, m_frames, std::uint64_t(late), connections, peerFound, clientMayBeLate)
            || news;
        m_start += m_frames;
    }
    // Cycles until the cycle's start has reached `frame`.
    void cyclesUntil(JackMidiOutput &out, std::uint32_t frame)
    {
        while (m_start < frame)
            cycle(out);
    }
    std::size_t room() override { return m_room; }
    unsigned char *reserve(std::uint32_t offset, std::size_t size) override
    {
        // The JACK buffer takes events in increasing offsets within the cycle only.
        EXPECT_GE(offset, m_lastOffset) << "an event before the last one of its cycle, at " << m_start;
        EXPECT_LT(offset, m_frames);
        if (size > m_room || offset >= m_frames)
            return nullptr;
        m_room -= size;
        m_lastOffset = offset;
        events.push_back({m_start + offset, QByteArray(int(size), char(0))});
        unsigned char *bytes = reinterpret_cast<unsigned char *>(events.back().bytes.data());
        if (afterEvent)
            afterEvent(events.size());
        return bytes;
    }
    // The frame of the first event whose bytes begin with `head`; -1 when none has.
    std::int64_t frameOf(const QByteArray &head) const
    {
        for (const Event &e : events) {
            if (e.bytes.startsWith(head))
                return e.frame;
        }
        return -1;
    }
    // Every byte written, in order.
    QByteArray stream() const
    {
        QByteArray all;
        for (const Event &e : events)
            all += e.bytes;
        return all;
    }
    std::uint32_t start() const { return m_start; }

    // Every event whose bytes begin with `head`, by frame.
    std::vector<std::int64_t> framesOf(const QByteArray &head) const
    {
        std::vector<std::int64_t> frames;
        for (const Event &e : events) {
            if (e.bytes.startsWith(head))
                frames.push_back(e.frame);
        }
        return frames;
    }

    std::vector<Event> events;
    // Where the server tells a late cycle (an xrun), as frames of the cycles' starts.
    std::vector<std::uint32_t> lateAt;
    // The port's connections on the graph the cycles run on (-1: not known).
    int connections = -1;
    // That graph carries the connection to the port the owner took as connected anew.
    bool peerFound = true;
    // Where the owner says a receiver may be late (a wait for a late client), from and until the
    // frames of the cycles' starts.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> clientLate;
    // A cycle said it left news for the owner's notice thread (carry's answer); the test clears it.
    bool news = false;
    // Called as each event is reserved, with the count of events so far: what another thread (the
    // owner's) does while a cycle writes.
    std::function<void(std::size_t)> afterEvent;

private:
    std::size_t m_roomPerCycle;
    std::uint32_t m_frames;
    std::uint32_t m_start = 0;
    std::size_t m_room = 0;
    std::uint32_t m_lastOffset = 0;
};

// A program dump standing out by its second byte.
QByteArray dump(char tag, int size = 40)
{
    QByteArray m(size, char(0x10));
    m[0] = char(0xF0);
    m[1] = tag;
    m[size - 1] = char(0xF7);
    return m;
}

const QByteArray kNote = QByteArray::fromHex("903C40");

std::uint64_t handPaced(JackMidiOutput &out, const QByteArray &message, std::uint32_t pauseFrames)
{
    std::uint64_t id = 0;
    QString error;
    EXPECT_TRUE(out.sendPaced(message, pauseFrames, id, error, 0)) << qPrintable(error);
    return id;
}

void handPlain(JackMidiOutput &out, const QByteArray &message)
{
    QString error;
    EXPECT_TRUE(out.send(message, error, 0)) << qPrintable(error);
}

std::vector<std::uint64_t> told(JackMidiOutput &out)
{
    std::vector<std::uint64_t> ids;
    out.takeLeft([&ids](std::uint64_t id) { ids.push_back(id); });
    return ids;
}

} // namespace

// A dump handed over late (its moment long gone by) leaves first thing in the next cycle; the one
// handed over right behind it keeps its whole pause after the frame the first one LEFT at, not
// after the first one's due moment.
TEST(JackOutput, APacedDumpKeepsItsPauseAfterTheFrameThePreviousDumpLeftAt)
{
    JackMidiOutput out;
    CycleRecorder cycles;
    constexpr std::uint32_t pause = 1000;
    handPaced(out, dump('A'), pause);
    cycles.cycle(out);
    ASSERT_EQ(cycles.frameOf(dump('A')), 0);
    // Handed over long after A's pause was over.
    cycles.cyclesUntil(out, 10000);
    const std::uint32_t late = cycles.start();
    handPaced(out, dump('B'), pause);
    handPaced(out, dump('C'), pause);
    cycles.cyclesUntil(out, late + 3 * pause);
    EXPECT_EQ(cycles.frameOf(dump('B')), std::int64_t(late)) << "B: first thing in the next cycle";
    EXPECT_EQ(cycles.frameOf(dump('C')) - cycles.frameOf(dump('B')), std::int64_t(pause))
        << "C's pause after B left";
    EXPECT_EQ(told(out), (std::vector<std::uint64_t>{1, 2, 3}));
}

// Plain messages (notes played through) are never held behind a dump waiting for its moment and
// never count for the pause; one handed over after a dump of pause 0 (Ctrl+T) leaves once that dump
// is written whole (never for its settling); a dump under way over several cycles is never split by
// them.
TEST(JackOutput, APlainMessageLeavesInTheNextCycleUnlessADumpHandedOverBeforeItHoldsIt)
{
    {
        JackMidiOutput out;
        CycleRecorder cycles; // 256 frames a cycle
        handPaced(out, dump('A'), 0);
        cycles.cycle(out); // A at 0
        handPlain(out, QByteArray::fromHex("903D40"));
        cycles.cycle(out); // A settles: the first note goes on at 256
        handPaced(out, dump('B'), 2000);
        cycles.cycle(out); // B held for its moment
        handPlain(out, QByteArray::fromHex("903E40"));
        cycles.cyclesUntil(out, 4096);
        EXPECT_EQ(cycles.frameOf(QByteArray::fromHex("903D40")), 256) << "the note handed over after A, once A was written whole";
        EXPECT_EQ(cycles.frameOf(QByteArray::fromHex("903E40")), 768) << "the note handed over while B was held for its moment";
        EXPECT_EQ(cycles.frameOf(dump('B')), 2000) << "B's pause counts from A, not from the notes";
    }
    {
        JackMidiOutput out;
        CycleRecorder cycles(100); // room for 100 bytes a cycle: a dump of 250 goes in three
        const QByteArray big = dump('D', 250);
        handPaced(out, big, 0);
        cycles.cycle(out);
        handPlain(out, kNote);
        cycles.cyclesUntil(out, 2048);
        EXPECT_TRUE(cycles.stream() == big + kNote)
            << "the note went inside the dump, at byte " << cycles.stream().indexOf(kNote) << " of " << big.size();
        EXPECT_EQ(cycles.frameOf(kNote), 512) << "the note right after the dump's last piece, at 512";
    }
}

namespace {

// Runs a hand-over order through an output's cycles (256 frames each, no room limit) and lists
// what the cycles wrote, in order, each by its name ("name@frame" where `withFrames`):
//   k1, k2 …    a knob step (a control change)   n1 …   a note        p1 …   a program change
//   q           the device inquiry (free)
//   T1, W1 …    Ctrl+T, a Ctrl+W write (dumps of pause 0)
//   r1          a request (pause 0, a few bytes: never written again)
//   B1:2048     a bank's dump, its pause in frames
//   c, c8       one cycle, eight cycles       late     the server tells a late cycle (the next counts it)
//   lost, connected   the record says the output's port is cut, connected again (the gate)
QString writtenInOrder(const QString &script, bool withFrames)
{
    JackMidiOutput out;
    CycleRecorder cycles;
    QHash<QByteArray, QString> names;
    int tag = 0x20;
    for (const QString &t : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QChar c = t.front();
        if (t == QLatin1String("late")) {
            cycles.lateAt.push_back(cycles.start());
        } else if (t == QLatin1String("lost")) {
            out.watch(JackMidiOutput::Peer::Lost, 0);
        } else if (t == QLatin1String("connected")) {
            out.watch(JackMidiOutput::Peer::Connected, 1);
        } else if (c == QLatin1Char('c')) {
            const int n = t.size() > 1 ? t.mid(1).toInt() : 1;
            for (int i = 0; i < n; ++i)
                cycles.cycle(out);
        } else if (t == QLatin1String("q")) {
            const QByteArray inquiry = QByteArray::fromHex("F07E7F0601F7");
            names.insert(inquiry, t);
            QString error;
            EXPECT_TRUE(out.send(inquiry, error, 0, true)) << qPrintable(error);
        } else if (c == QLatin1Char('k') || c == QLatin1Char('n') || c == QLatin1Char('p')) {
            // A knob step each on a controller of its own (so each is told apart when written again).
            const QByteArray m = c == QLatin1Char('k')   ? QByteArray::fromHex("B0") + char(tag++ & 0x3F) + char(0x40)
                                 : c == QLatin1Char('n') ? QByteArray::fromHex("90") + char(tag++) + char(0x40)
                                                         : QByteArray::fromHex("C0") + char(tag++);
            names.insert(m, t);
            handPlain(out, m);
        } else {
            const QStringList parts = t.split(QLatin1Char(':'));
            const QByteArray m = dump(char(tag++), c == QLatin1Char('r') ? 6 : 40);
            names.insert(m, parts.at(0));
            handPaced(out, m, parts.size() > 1 ? parts.at(1).toUInt() : 0);
        }
    }
    QStringList written;
    for (const CycleRecorder::Event &e : cycles.events) {
        const QString name = names.value(e.bytes, QStringLiteral("?"));
        written << (withFrames ? QStringLiteral("%1@%2").arg(name).arg(e.frame) : name);
    }
    return written.join(QLatin1Char(' '));
}

} // namespace

// The cycle keeps the order handed over, to the frame: a knob or a note passes a dump while it waits
// for its pause, and once it is written whole; one handed over after Ctrl+T or a Ctrl+W write comes
// after it, and a knob step is written again after a late cycle's copy of it, so that the earlier
// edit buffer never undoes the knob at the instrument. A program change waits for the copies.
TEST(JackOutput, WhatIsHandedOverIsWrittenInItsOrderAndKnobsPassADumpsPauseAndADumpWritten)
{
    const struct {
        const char *what;
        const char *script;
        const char *written;
        bool withFrames = false;
    } rows[] = {
        {"a knob after Ctrl+T comes after the edit buffer", "T1 k1 c8", "T1 k1"},
        {"a knob before Ctrl+T, handed over in the same cycle, comes before it", "k1 T1 c8", "k1 T1"},
        {"Ctrl+T, a knob, a Ctrl+W write: the knob between them", "T1 k1 W1 c12", "T1 k1 W1"},
        {"a knob made after Ctrl+T's first copy goes on, and again after a late cycle's copy", "T1 c late c k1 c12",
         "T1 k1 T1 k1"},
        {"a note made after Ctrl+T's first copy goes on, once", "T1 c late c n1 c12", "T1 n1 T1"},
        {"a program change made after Ctrl+T's first copy waits for its copies", "T1 c late c p1 c12", "T1 T1 p1"},
        {"a knob made as a bank's dump settles goes in the next cycle", "B1:1 c4 B2:2048 c5 k1 c12",
         "B1@0 B2@2048 k1@2304", true},
        {"a knob during a bank's pause goes before the next dump", "B1:1 c4 B2:2048 k1 c12", "B1 k1 B2"},
        {"Ctrl+T made during a bank's pause waits for that dump, a knob after it for both",
         "B1:1 c4 B2:2048 T1 k1 c16", "B1 B2 T1 k1"},
        {"a knob waits behind Ctrl+T held for its port, and follows it", "lost T1 k1 c4 connected c8", "T1 k1"},
        {"a request is out of a knob's way once written whole", "r1 k1 c4", "r1@0 k1@0", true},
        {"the inquiry passes Ctrl+T", "T1 q c8", "q T1"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(writtenInOrder(QString::fromLatin1(r.script), r.withFrames).toStdString(), std::string(r.written))
            << r.script;
    }
}

// A withdrawal before a cycle takes the dump keeps it from ever leaving (nothing is told, and the
// next dump's pause counts from the last one that left); one after its first piece finds it taken:
// it leaves whole and is told.
TEST(JackOutput, AWithdrawnDumpNeverLeavesUnlessItHadBegunAndThenLeavesWhole)
{
    {
        JackMidiOutput out;
        CycleRecorder cycles;
        handPaced(out, dump('A'), 0);
        cycles.cycle(out);
        const std::uint64_t b = handPaced(out, dump('B'), 1000);
        cycles.cycle(out);
        EXPECT_FALSE(out.withdrawPaced(b)) << "B was taken before its moment";
        EXPECT_FALSE(out.withdrawPaced(b)) << "a second withdrawal";
        handPaced(out, dump('C'), 1500);
        cycles.cyclesUntil(out, 4096);
        EXPECT_EQ(cycles.frameOf(dump('B')), -1) << "B left after it was withdrawn";
        EXPECT_EQ(cycles.frameOf(dump('C')), 1500) << "C's pause counts from A, the last dump that left";
        EXPECT_EQ(told(out), (std::vector<std::uint64_t>{1, 3}));
        EXPECT_EQ(out.queued(), 0u);
    }
    {
        JackMidiOutput out;
        CycleRecorder cycles(100);
        const QByteArray big = dump('D', 250);
        const std::uint64_t d = handPaced(out, big, 0);
        cycles.cycle(out); // its first piece
        ASSERT_EQ(cycles.events.size(), 1u);
        EXPECT_TRUE(out.withdrawPaced(d)) << "D was under way";
        EXPECT_TRUE(told(out).empty()) << "told before its last piece";
        cycles.cyclesUntil(out, 2048);
        EXPECT_TRUE(cycles.stream() == big) << "D was cut: " << cycles.stream().size() << " of " << big.size()
                                            << " bytes left";
        EXPECT_EQ(told(out), std::vector<std::uint64_t>{d});
    }
}

// Whether a dump left is what the cycle recorded, never a guess from its having been taken: held
// or withdrawn, it did not; under way (its first piece written), not yet, and a wait gives it the
// cycles it needs, its bound at most; once its last piece is written, it did.
TEST(JackOutput, WhetherADumpLeftIsTheCyclesRecordOfItsLastPiece)
{
    JackMidiOutput out;
    CycleRecorder cycles(100);
    const QByteArray big = dump('E', 250);
    const std::uint64_t held = handPaced(out, dump('H'), 100000);
    EXPECT_FALSE(out.waitPacedLeft(held, 0)) << "held for its moment";
    EXPECT_FALSE(out.withdrawPaced(held));
    EXPECT_FALSE(out.waitPacedLeft(held, 0)) << "withdrawn";

    const std::uint64_t e = handPaced(out, big, 0);
    cycles.cycle(out); // its first piece
    ASSERT_EQ(cycles.events.size(), 1u);
    EXPECT_TRUE(out.withdrawPaced(e)) << "under way";
    EXPECT_FALSE(out.waitPacedLeft(e, 0)) << "told left with two pieces still to go";
    // The cycles go on beside the wait, as the server's do.
    std::atomic<bool> waiting{false};
    std::thread server([&] {
        while (!waiting.load())
            std::this_thread::yield();
        cycles.cyclesUntil(out, 2048);
    });
    waiting = true;
    const bool left = out.waitPacedLeft(e, 15000); // a guard against a hang only
    server.join();
    EXPECT_TRUE(left) << "not told left once its last piece was written";
    EXPECT_TRUE(cycles.stream() == big);
    EXPECT_TRUE(out.waitPacedLeft(e, 0));

    // Written whole and still settling (the quit comes in the very cycle after its last piece): it
    // left, whatever a late cycle may yet make of it.
    const std::uint64_t f = handPaced(out, dump('F'), 0);
    cycles.cycle(out);
    ASSERT_EQ(cycles.frameOf(dump('F')), std::int64_t(cycles.start() - 256));
    EXPECT_EQ(out.pacedStage(f), JackMidiOutput::Stage::UnderWay) << "settled in the cycle of its last piece";
    EXPECT_TRUE(out.waitPacedLeft(f, 0)) << "written whole, told not left";
}

// No copy of a paced dump is begun while its owner's record says the port it is for is cut or
// gone: it waits past its frame while plain messages handed over before it go on (those handed over
// after it wait behind it: it no longer waits for its pause), a dump under way is never cut, and it
// goes first thing once the record says the port is connected again (or is withdrawn: it never
// leaves). Nor while the graph the cycles run on has another number of connections than the record
// counts (a change one of them has not heard of yet), kSyncFrames at most. An output nobody
// watches is never held.
TEST(JackOutput, APacedDumpIsBegunOnlyWhileTheRecordSaysItsPortIsConnectedAndTheGraphAgrees)
{
    using Peer = JackMidiOutput::Peer;
    {
        SCOPED_TRACE("the record's word");
        JackMidiOutput out;
        CycleRecorder cycles(100); // a dump of 250 bytes goes in three cycles
        out.watch(Peer::Connected, 1);
        handPaced(out, dump('A'), 0);
        handPaced(out, dump('U', 250), 0);
        // A at 0, settled by the cycle at 512, where U's first piece goes.
        cycles.cyclesUntil(out, 768);
        ASSERT_EQ(cycles.frameOf(dump('U').left(2)), 512);
        out.watch(Peer::Lost, 0);
        handPlain(out, kNote + "\x01");
        const std::uint64_t b = handPaced(out, dump('B'), 512);
        handPlain(out, kNote + "\x02");
        cycles.cyclesUntil(out, 3072);
        EXPECT_EQ(cycles.stream().left(290), dump('A') + dump('U', 250)) << "the dump under way was cut";
        EXPECT_EQ(cycles.frameOf(dump('B')), -1) << "written into a port the record says lost";
        EXPECT_EQ(cycles.frameOf(kNote + "\x01"), 1536) << "the note handed over before B was held (once U settled)";
        EXPECT_EQ(cycles.frameOf(kNote + "\x02"), -1) << "the note handed over after B went before it";
        EXPECT_EQ(out.pacedStage(b), JackMidiOutput::Stage::Held);
        out.watch(Peer::Connected, 1);
        cycles.cycle(out);
        EXPECT_EQ(cycles.frameOf(dump('B')), 3072) << "first thing once connected again";
        cycles.cyclesUntil(out, 4096); // B settles
        EXPECT_EQ(told(out), (std::vector<std::uint64_t>{1, 2, b}));
    }
    {
        SCOPED_TRACE("withdrawn while its port is lost");
        JackMidiOutput out;
        CycleRecorder cycles;
        out.watch(Peer::Lost, 0);
        const std::uint64_t a = handPaced(out, dump('A'), 0);
        cycles.cyclesUntil(out, 1024);
        EXPECT_FALSE(out.withdrawPaced(a)) << "begun while its port was lost";
        out.watch(Peer::Connected, 1);
        cycles.cyclesUntil(out, 2048);
        EXPECT_TRUE(cycles.events.empty()) << "the dump withdrawn left";
        EXPECT_TRUE(told(out).empty());
        EXPECT_EQ(out.queued(), 0u);
    }
    {
        SCOPED_TRACE("the graph and the record disagree");
        JackMidiOutput out;
        CycleRecorder cycles;
        out.watch(Peer::Connected, 2); // the record has heard of a connection the graph has not made yet
        cycles.connections = 1;
        handPaced(out, dump('A'), 0);
        cycles.cyclesUntil(out, 1024);
        EXPECT_EQ(cycles.frameOf(dump('A')), -1) << "begun on a graph the record does not describe";
        cycles.connections = 2;
        cycles.cycle(out);
        EXPECT_EQ(cycles.frameOf(dump('A')), 1024) << "first thing once they agree";
        // A graph that never agrees (a notice the server never sent): the record alone decides at
        // last.
        cycles.connections = 3;
        handPaced(out, dump('B'), 0);
        cycles.cyclesUntil(out, 1280 + JackMidiOutput::kSyncFrames + 512);
        EXPECT_GE(cycles.frameOf(dump('B')), std::int64_t(1280 + JackMidiOutput::kSyncFrames));
    }
    {
        SCOPED_TRACE("nobody watches");
        JackMidiOutput out;
        CycleRecorder cycles;
        cycles.connections = 5;
        handPaced(out, dump('A'), 0);
        cycles.cycle(out);
        EXPECT_EQ(cycles.frameOf(dump('A')), 0) << "held with nobody to decide it";
    }
}

// The graph the cycles run on has no connection of the port at all while the record says its port
// is connected: a connect the graph never carried, cut again before it did, or a cut the record has
// not heard of yet (its notice held up on a busy machine). Whatever is written there reaches no
// one, so no copy of a dump is begun, however long that lasts (the kSyncFrames bound is for a
// graph that carries some connection): it goes first thing once the graph carries one, unless its
// owner decides it first (the record hears of the cut, or its give-up bound). And the bound of a
// disagreement counts from the one the dump at the front meets: one that a dump withdrawn while
// the port was lost met long ago does not let the next dump go at once into a graph that does not
// carry the port's connection yet.
TEST(JackOutput, NoCopyIsBegunIntoAPortTheCyclesGraphHasNoConnectionOf)
{
    using Peer = JackMidiOutput::Peer;
    const struct {
        const char *what;
        bool peerFound;
    } cases[] = {
        {"a connect cut again before the graph carried it", false},
        {"a cut the record has not heard of", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        JackMidiOutput out;
        CycleRecorder cycles;
        out.watch(Peer::Connected, 1);
        cycles.peerFound = c.peerFound;
        cycles.connections = 0;
        const std::uint64_t a = handPaced(out, dump('A'), 0);
        cycles.cyclesUntil(out, 3 * JackMidiOutput::kSyncFrames);
        EXPECT_EQ(cycles.frameOf(dump('A')), -1) << "written into a port with no connection";
        EXPECT_TRUE(told(out).empty()) << "told left";
        EXPECT_EQ(out.pacedStage(a), JackMidiOutput::Stage::Held);
        cycles.peerFound = true;
        cycles.connections = 1;
        const std::uint32_t carried = cycles.start();
        cycles.cycle(out);
        EXPECT_EQ(cycles.frameOf(dump('A')), std::int64_t(carried)) << "not first thing once the graph carries it";
    }
    {
        SCOPED_TRACE("a disagreement a dump withdrawn long ago met");
        JackMidiOutput out;
        CycleRecorder cycles;
        // The output beside a listener; the instrument's port cut, the record not told yet.
        out.watch(Peer::Connected, 2);
        cycles.connections = 1;
        const std::uint64_t a = handPaced(out, dump('A'), 0);
        cycles.cyclesUntil(out, 1024);
        ASSERT_EQ(cycles.frameOf(dump('A')), -1);
        // Told: the owner withdraws it.
        out.watch(Peer::Lost, 1);
        cycles.cycle(out);
        EXPECT_FALSE(out.withdrawPaced(a));
        cycles.cyclesUntil(out, 2 * JackMidiOutput::kSyncFrames);
        // Connected again: the record has it, the graph the cycles run on not yet.
        out.watch(Peer::Connected, 2);
        const std::uint32_t handed = cycles.start();
        handPaced(out, dump('B'), 0);
        cycles.cyclesUntil(out, handed + 1024);
        EXPECT_EQ(cycles.frameOf(dump('B')), -1) << "begun at once on a graph without the instrument's connection";
        cycles.connections = 2;
        cycles.cycle(out);
        EXPECT_EQ(cycles.frameOf(dump('B')), std::int64_t(handed + 1024)) << "not first thing once they agree";
    }
}

// Two ways the graph the cycles run on can still lead elsewhere while the record's count agrees
// with it, or seems to have waited long enough:
// - the output moved from one unit to another of the same name (a click in MIDI setup): the record
//   counts one connection before and after, and so does the cycles' graph while it still connects
//   the unit left. A dump handed over right then waits until that graph carries the very
//   connection to the unit chosen (`peerFound`), kSyncFrames at most, and goes first thing then;
//   plain messages go on meanwhile.
// - a dump that met a disagreement and waited most of its bound, then a short loss of the port
//   (cut and connected again within the cut's grace, the dump held through it): connected again,
//   the record has the connection and the graph not yet. The bound counts afresh from there: the
//   wait before the loss is no part of it, so the dump is not begun at once into a graph without
//   the instrument's connection.
TEST(JackOutput, ADumpWaitsForTheCyclesGraphToCarryTheVeryConnectionTakenAnew)
{
    using Peer = JackMidiOutput::Peer;
    {
        SCOPED_TRACE("a switch to another unit, one connection before and after");
        JackMidiOutput out;
        CycleRecorder cycles;
        out.watch(Peer::Connected, 1);
        cycles.connections = 1;
        cycles.peerFound = false; // the graph still connects the unit left
        handPlain(out, kNote + "\x01");
        handPaced(out, dump('A'), 0);
        handPlain(out, kNote + "\x02");
        cycles.cyclesUntil(out, 2048);
        EXPECT_EQ(cycles.frameOf(kNote + "\x01"), 0) << "the note handed over before the dump was held";
        EXPECT_EQ(cycles.frameOf(dump('A')), -1) << "begun into the unit left";
        EXPECT_EQ(cycles.frameOf(kNote + "\x02"), -1) << "the note handed over after the dump passed it";
        EXPECT_TRUE(told(out).empty());
        cycles.peerFound = true;
        cycles.cycle(out);
        EXPECT_EQ(cycles.frameOf(dump('A')), 2048) << "not first thing once the graph carries the unit chosen";
        cycles.cyclesUntil(out, 4096);
        EXPECT_GT(cycles.frameOf(kNote + "\x02"), 2048);
    }
    {
        SCOPED_TRACE("a switch whose connection the graph never shows");
        JackMidiOutput out;
        CycleRecorder cycles;
        out.watch(Peer::Connected, 1);
        cycles.connections = 1;
        cycles.peerFound = false;
        handPaced(out, dump('A'), 0);
        cycles.cyclesUntil(out, JackMidiOutput::kSyncFrames - 256);
        EXPECT_EQ(cycles.frameOf(dump('A')), -1) << "begun before its bound";
        cycles.cyclesUntil(out, JackMidiOutput::kSyncFrames + 512);
        // The first cycle (of 256 frames) that begins at its bound or after.
        const std::uint32_t bound = (JackMidiOutput::kSyncFrames + 255) / 256 * 256;
        EXPECT_EQ(cycles.frameOf(dump('A')), std::int64_t(bound)) << "held past its bound";
    }
    {
        SCOPED_TRACE("a dump held across a short loss");
        JackMidiOutput out;
        CycleRecorder cycles;
        out.watch(Peer::Connected, 2); // the record has a connection the graph does not carry yet
        cycles.connections = 1;
        const std::uint64_t a = handPaced(out, dump('A'), 0);
        const std::uint32_t lost = JackMidiOutput::kSyncFrames - 1024;
        cycles.cyclesUntil(out, lost);
        ASSERT_EQ(cycles.frameOf(dump('A')), -1);
        // Cut, and connected again 2048 frames later (the dump held meanwhile, never withdrawn);
        // the graph the cycles run on does not carry the connection made again yet.
        out.watch(Peer::Lost, 1);
        cycles.cyclesUntil(out, lost + 2048);
        out.watch(Peer::Connected, 2);
        const std::uint32_t back = cycles.start();
        cycles.cyclesUntil(out, back + 4096);
        EXPECT_EQ(cycles.frameOf(dump('A')), -1) << "begun at once on a graph the record does not describe";
        EXPECT_EQ(out.pacedStage(a), JackMidiOutput::Stage::Held);
        cycles.connections = 2;
        cycles.cycle(out);
        EXPECT_EQ(cycles.frameOf(dump('A')), std::int64_t(back + 4096)) << "not first thing once they agree";
        // Should they never agree, the bound counts from the return.
        out.watch(Peer::Connected, 3);
        handPaced(out, dump('B'), 0);
        const std::uint32_t handed = cycles.start();
        cycles.cyclesUntil(out, handed + JackMidiOutput::kSyncFrames + 2048);
        EXPECT_GE(cycles.frameOf(dump('B')), std::int64_t(handed + JackMidiOutput::kSyncFrames));
    }
}

// A dump whose copy met a late cycle waits between two copies for its next one: its port cut or
// gone then (as the record says), that copy is never begun; withdrawn then, it counts as not sent
// (the copies before may have been lost) and nothing is told of it; the quit's wait answers "not
// left" at once rather than at its bound. Its port connected, the wait gives the next copy its
// time.
TEST(JackOutput, ADumpBetweenTwoCopiesIsNeverWrittenAgainIntoAPortLost)
{
    using Peer = JackMidiOutput::Peer;
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "the quit's wait" : "a withdrawal");
        JackMidiOutput out;
        CycleRecorder cycles;
        out.watch(Peer::Connected, 1);
        cycles.lateAt = {256};
        const std::uint64_t a = handPaced(out, dump('A'), 2000);
        cycles.cyclesUntil(out, 1024); // written at 0, met the late cycle, its next copy due at 2000
        ASSERT_EQ(cycles.framesOf(dump('A')), std::vector<std::int64_t>{0});
        ASSERT_EQ(out.pacedStage(a), JackMidiOutput::Stage::Between);
        out.watch(Peer::Lost, 0);
        cycles.cyclesUntil(out, 3072);
        EXPECT_EQ(cycles.framesOf(dump('A')), std::vector<std::int64_t>{0}) << "written again into a port lost";
        if (quit) {
            EXPECT_FALSE(out.waitPacedLeft(a, 60000)) << "told left"; // at once: the test does not hang
        } else {
            EXPECT_FALSE(out.withdrawPaced(a)) << "told under way";
        }
        out.watch(Peer::Connected, 1);
        cycles.cyclesUntil(out, 5120);
        EXPECT_EQ(cycles.framesOf(dump('A')), std::vector<std::int64_t>{0}) << "written after it was withdrawn";
        EXPECT_TRUE(told(out).empty());
        EXPECT_EQ(out.queued(), 0u);
    }
    // Its port connected: the quit's wait sees the next copy written and settled.
    JackMidiOutput out;
    CycleRecorder cycles;
    out.watch(Peer::Connected, 1);
    cycles.lateAt = {256};
    const std::uint64_t a = handPaced(out, dump('A'), 2000);
    cycles.cyclesUntil(out, 1024);
    ASSERT_EQ(out.pacedStage(a), JackMidiOutput::Stage::Between);
    std::atomic<bool> waiting{false};
    std::thread server([&] {
        while (!waiting.load())
            std::this_thread::yield();
        cycles.cyclesUntil(out, 4096);
    });
    waiting = true;
    const bool left = out.waitPacedLeft(a, 15000); // a guard against a hang only
    server.join();
    EXPECT_TRUE(left);
    EXPECT_EQ(cycles.framesOf(dump('A')), (std::vector<std::int64_t>{0, 2000}));
}

// A dump whose cycles meet a late cycle (an xrun the server tells, or a cycle of ours skipped),
// told from the cycle before its first piece (the receiver may still be late in the dump's own
// cycle) until it settled (the cycle after the next), may have been lost on the way: it is written
// again, its pause after the copy before and once the server has run on time for the quiet wait,
// and told left once a copy met none, however many copies that takes; when the server has not run
// on time for the give-up wait since its first copy met one, it is told ran late, never written
// again, and the next dump keeps its pause after the last copy. A late cycle told earlier, or
// after it settled, is not its own.
TEST(JackOutput, ADumpThatMeetsALateCycleIsWrittenAgainOnceTheServerRunsOnTimeUntilACopyMeetsNone)
{
    constexpr std::uint32_t pause = 1500;
    const struct {
        const char *what;
        std::vector<std::uint32_t> lateAt; // cycle starts (256 frames each)
        std::vector<std::int64_t> a;       // the frames A went at
        std::int64_t b;
        std::vector<std::uint64_t> left;
        std::vector<std::uint64_t> ranLate;
        std::uint32_t lookBack = 0; // frames
        std::uint32_t quiet = 0;
        std::uint32_t giveUp = JackMidiOutput::kGiveUpFramesDefault;
    } cases[] = {
        {"no late cycle", {}, {1500}, 3000, {1, 2, 3}, {}},
        {"one as A went", {1536}, {1500, 3000}, 4500, {1, 2, 3}, {}},
        {"one told in the cycle before A's", {1280}, {1500, 3000}, 4500, {1, 2, 3}, {}},
        {"one as A went, one as its copy went", {1536, 3072}, {1500, 3000, 4500}, 6000, {1, 2, 3}, {}},
        {"one as each of three copies went", {1536, 3072, 4608}, {1500, 3000, 4500, 6000}, 7500, {1, 2, 3}, {}},
        // A met at 1536, between two copies from 1792: its next copy waits past its pause (3000)
        // for 1000 frames with no late cycle after the one at 3072.
        {"late cycles until its next copy's moment: that copy waits for the server to run on time",
         {1536, 2560, 3072}, {1500, 4096}, 5596, {1, 2, 3}, {}, 0, 1000},
        {"late cycles past the give-up wait: ran late, the next dump goes", {1536, 2048, 2560, 3072, 3584, 4096, 4608, 5120, 5632},
         {1500}, 5888, {1, 3}, {2}, 0, 1000, 4000},
        {"one told two cycles before A's", {1024}, {1500}, 3000, {1, 2, 3}, {}},
        {"one told two cycles before A's, within the look back", {1024}, {1500, 3000}, 4500, {1, 2, 3}, {}, 300},
        {"one told before the look back", {768}, {1500}, 3000, {1, 2, 3}, {}, 300},
        {"one after A settled", {2048}, {1500}, 3000, {1, 2, 3}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        JackMidiOutput out(nullptr, 1, c.lookBack, c.quiet, c.giveUp);
        CycleRecorder cycles;
        cycles.lateAt = c.lateAt;
        handPaced(out, dump('Z'), 0);
        handPaced(out, dump('A'), pause);
        handPaced(out, dump('B'), pause);
        std::vector<std::uint64_t> left;
        std::vector<std::uint64_t> ranLate;
        const auto take = [&] {
            out.takeLeft([&](std::uint64_t id) { left.push_back(id); }, [&](std::uint64_t id) { ranLate.push_back(id); });
        };
        cycles.cyclesUntil(out, c.a.back() + 256);
        take();
        EXPECT_EQ(left, std::vector<std::uint64_t>{1}) << "A told before its last copy settled";
        cycles.cyclesUntil(out, 8192);
        take();
        EXPECT_EQ(cycles.framesOf(dump('Z')), std::vector<std::int64_t>{0});
        EXPECT_EQ(cycles.framesOf(dump('A')), c.a);
        EXPECT_EQ(cycles.framesOf(dump('B')), std::vector<std::int64_t>{c.b});
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(ranLate, c.ranLate);
        EXPECT_EQ(out.queued(), 0u);
    }
    // The server stops while a dump written whole settles: no late cycle can be told any more and
    // no cycle decides it; it left, told once.
    std::atomic<bool> gone{false};
    JackMidiOutput out(&gone);
    CycleRecorder cycles;
    handPaced(out, dump('A'), 0);
    cycles.cycle(out);
    EXPECT_TRUE(told(out).empty()) << "told before it settled";
    gone = true;
    EXPECT_EQ(told(out), std::vector<std::uint64_t>{1});
    EXPECT_TRUE(told(out).empty()) << "told twice";
}

// A receiver that fell late misses what comes until it is back, and the server says nothing more of
// it meanwhile: a copy whose first piece goes while the owner says a receiver may still be late
// (the late cycle that began the wait long before its look back) is written again, once that wait
// has ended and its pause after the copy before has passed, and told left then; a copy begun after
// the wait ended is told left at once.
TEST(JackOutput, ADumpBegunWhileAReceiverMayBeLateIsWrittenAgainOnceThatWaitHasEnded)
{
    constexpr std::uint32_t pause = 1500;
    using Wait = std::pair<std::uint32_t, std::uint32_t>;
    const struct {
        const char *what;
        std::vector<std::uint32_t> lateAt;
        std::vector<Wait> waits;
        std::vector<std::int64_t> a; // the frames A went at
        std::int64_t b;
    } cases[] = {
        {"a wait from a late cycle long before A, lasting past A's first piece", {768}, {{768, 2816}}, {1500, 3000}, 4500},
        {"the wait outlasts A's pause after its first copy", {768}, {{768, 4000}}, {1500, 4096}, 5596},
        {"the wait ended before A", {768}, {{768, 1024}}, {1500}, 3000},
        {"a wait begun as A settles: its copy waits for its end", {1536}, {{1536, 3500}}, {1500, 3584}, 5084},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        JackMidiOutput out(nullptr, 1);
        CycleRecorder cycles;
        cycles.lateAt = c.lateAt;
        cycles.clientLate = c.waits;
        handPaced(out, dump('Z'), 0);
        handPaced(out, dump('A'), pause);
        handPaced(out, dump('B'), pause);
        std::vector<std::uint64_t> left;
        cycles.cyclesUntil(out, c.a.back());
        out.takeLeft([&](std::uint64_t id) { left.push_back(id); });
        EXPECT_EQ(left, std::vector<std::uint64_t>{1}) << "A told before its last copy";
        cycles.cyclesUntil(out, 8192);
        out.takeLeft([&](std::uint64_t id) { left.push_back(id); });
        EXPECT_EQ(cycles.framesOf(dump('A')), c.a);
        EXPECT_EQ(cycles.framesOf(dump('B')), std::vector<std::int64_t>{c.b});
        EXPECT_EQ(left, (std::vector<std::uint64_t>{1, 2, 3}));
    }
}

// A late cycle counts for one copy only: the copy written again for it keeps the look back after
// the one before and after the late cycle (a receiver held up has come back by then), however
// short the dump's pause, and the late cycle it was written for is not its own (it is told left,
// not written a third time), though it lies within that copy's look back.
TEST(JackOutput, ALateCycleCountsForOneCopyAndTheNextKeepsTheLookBackAfterIt)
{
    constexpr std::uint32_t lookBack = 1000;
    const struct {
        const char *what;
        std::uint32_t lateAt;
        std::int64_t copy; // the frame of A's second copy
    } cases[] = {
        // The first cycle that begins a look back after the late cycle.
        {"told in A's own cycle", 0, 1024},
        {"told as A's first copy settles", 256, 1280},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        JackMidiOutput out(nullptr, 1, lookBack);
        CycleRecorder cycles;
        cycles.lateAt = {c.lateAt};
        const std::uint64_t a = handPaced(out, dump('A'), 0);
        cycles.cyclesUntil(out, 4096);
        EXPECT_EQ(cycles.framesOf(dump('A')), (std::vector<std::int64_t>{0, c.copy}));
        EXPECT_EQ(told(out), std::vector<std::uint64_t>{a});
    }
}

// A request (a few bytes) whose cycle met a late one is never written again: the instrument would
// answer it twice. It is told left; its sender's time-out asks again should it have been lost.
TEST(JackOutput, ARequestThatMeetsALateCycleIsNotAskedTwice)
{
    JackMidiOutput out;
    CycleRecorder cycles;
    cycles.lateAt = {256};
    const QByteArray request = QByteArray::fromHex("F0105A0E01F7");
    ASSERT_LT(std::size_t(request.size()), JackMidiOutput::kSentAgainFromBytes);
    const std::uint64_t r = handPaced(out, request, 0);
    cycles.cyclesUntil(out, 4096);
    EXPECT_EQ(cycles.framesOf(request), std::vector<std::int64_t>{0});
    EXPECT_EQ(told(out), std::vector<std::uint64_t>{r});
}

namespace {

// An NRPN as the editor hands it over: four control changes, each a message of its own.
void handNrpn(JackMidiOutput &out, int number, int value)
{
    for (const auto &[cc, v] : {std::pair{99, number / 128}, {98, number % 128}, {6, value / 128}, {38, value % 128}})
        handPlain(out, QByteArray::fromHex("B0") + char(cc) + char(v));
}

// What the cycles wrote, each event by what it is and its frame: "N20=5@512" an NRPN whose four
// control changes went in one cycle (256 frames), "cc7=100@0" a control change, "n60@0" a note,
// "T@0" a dump by its tag.
QStringList rendered(const CycleRecorder &cycles)
{
    QStringList out;
    const std::vector<CycleRecorder::Event> &ev = cycles.events;
    const auto cc = [&ev](std::size_t i, int number) {
        const QByteArray &b = ev[i].bytes;
        return b.size() == 3 && (quint8(b[0]) & 0xF0) == 0xB0 && b[1] == char(number);
    };
    for (std::size_t i = 0; i < ev.size(); ++i) {
        const QByteArray &b = ev[i].bytes;
        const qint64 frame = ev[i].frame;
        if (cc(i, 99) && i + 3 < ev.size() && cc(i + 1, 98) && cc(i + 2, 6) && cc(i + 3, 38)
            && ev[i].frame / 256 == ev[i + 3].frame / 256) {
            out << QStringLiteral("N%1=%2@%3")
                       .arg(int(b[2]) * 128 + int(ev[i + 1].bytes[2]))
                       .arg(int(ev[i + 2].bytes[2]) * 128 + int(ev[i + 3].bytes[2]))
                       .arg(frame);
            i += 3;
        } else if (b.size() == 3 && (quint8(b[0]) & 0xF0) == 0xB0) {
            out << QStringLiteral("cc%1=%2@%3").arg(int(b[1])).arg(int(b[2])).arg(frame);
        } else if (b.size() == 3 && (quint8(b[0]) & 0xF0) == 0x90) {
            out << QStringLiteral("n%1@%2").arg(int(b[1])).arg(frame);
        } else if (b.size() > 2 && quint8(b[0]) == 0xF0) {
            out << QStringLiteral("%1@%2").arg(QChar::fromLatin1(b[1])).arg(frame);
        } else {
            out << QStringLiteral("?@%1").arg(frame);
        }
    }
    return out;
}

} // namespace

// A knob step or a note handed over after a dump waits only while that dump's bytes are written:
// once it is written whole it goes on, whether the dump settles or waits for a copy a late cycle
// asks for. The knob's latest value is written again after each later copy of the dump (so the
// earlier edit buffer never undoes it); a note is not. A knob made while a copy's pieces are being
// written waits for its last piece.
TEST(JackOutput, AKnobStepMadeAfterADumpWrittenGoesOnAndIsWrittenAgainAfterEachLaterCopy)
{
    {
        JackMidiOutput out;
        CycleRecorder cycles;
        cycles.lateAt = {256};
        const std::uint64_t t = handPaced(out, dump('T'), 0);
        cycles.cycle(out);
        cycles.cycle(out); // the late cycle told: T is written again once it settles
        handNrpn(out, 20, 5);
        handNrpn(out, 20, 6);
        handPlain(out, QByteArray::fromHex("B00764"));
        handPlain(out, QByteArray::fromHex("903C40"));
        cycles.cyclesUntil(out, 4096);
        QStringList written = rendered(cycles);
        ASSERT_EQ(written.size(), 8) << qPrintable(written.join(u' '));
        EXPECT_EQ(written.mid(0, 6).join(u' ').toStdString(), "T@0 N20=5@512 N20=6@512 cc7=100@512 n60@512 T@512")
            << qPrintable(written.join(u' '));
        QStringList again = written.mid(6);
        again.sort();
        EXPECT_EQ(again.join(u' ').toStdString(), "N20=6@512 cc7=100@512")
            << "after T's copy: the latest value of each knob once, no note";
        EXPECT_EQ(told(out), std::vector<std::uint64_t>{t});
    }
    {
        JackMidiOutput out;
        CycleRecorder cycles(100); // a dump of 250 bytes goes in three pieces
        cycles.lateAt = {256};
        const QByteArray big = dump('D', 250);
        handPaced(out, big, 0);
        cycles.cyclesUntil(out, 1280); // the first copy at 0 to 512, the second begun at 1024
        handPlain(out, QByteArray::fromHex("B00764"));
        cycles.cyclesUntil(out, 4096);
        EXPECT_TRUE(cycles.stream() == big + big + QByteArray::fromHex("B00764"))
            << "the knob went inside a copy, at byte " << cycles.stream().indexOf(QByteArray::fromHex("B00764"));
        EXPECT_EQ(cycles.frameOf(QByteArray::fromHex("B00764")), 1536) << "right after the second copy's last piece";
    }
}

// Dumps handed over behind one whose copy a late cycle met have not begun and would wait for its
// next copy: a knob step and a note made after them go on at once, the knob step written again
// after each copy of each dump it passed (the last value written is the musician's). A request
// among them keeps what follows waiting: its answer tells the instrument as it was asked.
TEST(JackOutput, AKnobStepPassesTheDumpsWaitingBehindOneToBeCopiedButNeverARequest)
{
    const struct {
        const char *what;
        QByteArray behind; // handed over behind A, before the knob and the note
        const char *written;
    } cases[] = {
        {"Ctrl+T behind a dump to be copied", dump('T'), "A@0 N20=5@512 n60@512 A@512 N20=5@512 T@1024 N20=5@1024"},
        {"a request behind it", QByteArray::fromHex("F0520102F7"), "A@0 A@512 R@1024 N20=5@1024 n60@1024"},
    };
    const struct {
        const char *what;
        std::vector<std::uint32_t> lateAt;
        std::uint32_t handAt;
        const char *written;
    } settling[] = {
        // T handed over as the copy written at 512 settles: it met no late cycle, but the dump
        // was written again after one.
        {"a copy written again settles", {256}, 768, "A@0 A@512 N20=5@768 n60@768 T@1024 N20=5@1024"},
        // T handed over as A settles, no late cycle met: the order made is the order heard.
        {"no late cycle", {}, 256, "A@0 T@512 N20=5@512 n60@512"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        JackMidiOutput out;
        CycleRecorder cycles;
        cycles.lateAt = {256};
        handPaced(out, dump('A'), 0);
        cycles.cycle(out);
        cycles.cycle(out); // the late cycle told: A goes between two copies as it settles
        handPaced(out, c.behind, 0);
        handNrpn(out, 20, 5);
        handPlain(out, QByteArray::fromHex("903C40"));
        cycles.cyclesUntil(out, 4096);
        EXPECT_EQ(rendered(cycles).join(u' ').toStdString(), std::string(c.written));
    }
    for (const auto &c : settling) {
        SCOPED_TRACE(c.what);
        JackMidiOutput out;
        CycleRecorder cycles;
        cycles.lateAt = c.lateAt;
        handPaced(out, dump('A'), 0);
        cycles.cyclesUntil(out, c.handAt);
        handPaced(out, dump('T'), 0);
        handNrpn(out, 20, 5);
        handPlain(out, QByteArray::fromHex("903C40"));
        cycles.cyclesUntil(out, 4096);
        EXPECT_EQ(rendered(cycles).join(u' ').toStdString(), std::string(c.written));
    }
}

// A parameter written into a port that reaches no one (the graph the cycle runs on gives it no
// connection, or the owner's record says the port is lost while a listener stays) is written again,
// its latest value once, as soon as the port reaches its peer again; a note so lost is counted, not
// written again, and marked as heard by the listener where one had it.
TEST(JackOutput, AParameterWrittenWhereItReachesNoOneIsWrittenAgainOnceThePortReachesItsPeer)
{
    const struct {
        const char *what;
        int connectionsWhileLost;
        bool recordSaysLost;
    } cases[] = {
        {"no connection on the cycle's graph", 0, false},
        {"the record says the port is cut, a listener stays connected", 1, true},
        {"the record says the port is cut, nothing connected", 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        JackMidiOutput out;
        CycleRecorder cycles;
        out.watch(JackMidiOutput::Peer::Connected, 1);
        cycles.connections = 1;
        cycles.cycle(out);
        cycles.connections = c.connectionsWhileLost;
        if (c.recordSaysLost)
            out.watch(JackMidiOutput::Peer::Lost, 1);
        handNrpn(out, 20, 5);
        handNrpn(out, 20, 6);
        handPlain(out, QByteArray::fromHex("B00764"));
        handPlain(out, QByteArray::fromHex("903C40"));
        cycles.cyclesUntil(out, 1024);
        const JackMidiOutput::Unreached lost = out.takeUnreached();
        EXPECT_EQ(lost.notes, 1u) << "the note";
        EXPECT_EQ(lost.heardElsewhere, c.connectionsWhileLost > 0) << "the listener had it";
        out.watch(JackMidiOutput::Peer::Connected, 1);
        cycles.connections = 1;
        cycles.cyclesUntil(out, 4096);
        QStringList written = rendered(cycles);
        ASSERT_EQ(written.size(), 6) << qPrintable(written.join(u' '));
        EXPECT_EQ(written.mid(0, 4).join(u' ').toStdString(), "N20=5@256 N20=6@256 cc7=100@256 n60@256");
        QStringList again = written.mid(4);
        again.sort();
        EXPECT_EQ(again.join(u' ').toStdString(), "N20=6@1024 cc7=100@1024");
        EXPECT_FALSE(out.takeUnreached().any());
    }
}

// What is never written again and went where it reached no one is counted for the owner to say,
// each message once: the notes played, the releases of notes the port carried before (they may
// still sound), the other messages apart; the release of a note that reached no one itself, a
// clock tick and a knob step (written again instead) not at all. The cycle that counted one tells
// the owner's notice thread to look; where the port reaches its peer nothing is counted.
TEST(JackOutput, WhatReachedNoOneIsCountedOnceNotesApart)
{
    const struct {
        const char *what;
        const char *carried; // handed over while the port reaches its peer
        const char *lost;    // then handed over while it reaches no one
        std::uint32_t notes, released, others;
    } cases[] = {
        {"notes played", "", "903C40 903E40", 2, 0, 0},
        {"a note played and released", "", "903C40 803C40", 1, 0, 0},
        {"a note carried, then released", "903C40", "803C40", 0, 1, 0},
        {"a note carried, then released as a note of velocity 0", "903C40", "903C00", 0, 1, 0},
        {"a note carried, then released twice", "903C40", "803C40 803C40", 0, 1, 0},
        {"a note carried and all notes off carried, then released", "903C40 B07B00", "803C40", 0, 0, 0},
        {"a note carried and released, then released again", "903C40 803C40", "803C40", 0, 0, 0},
        {"a note of another channel carried", "913C40", "903C00", 0, 0, 0},
        {"clock ticks", "", "F8 F8", 0, 0, 0},
        {"a pitch bend", "", "E00040", 0, 0, 1},
        {"all notes off", "", "B07B00", 0, 0, 1},
        {"a program change", "", "C005", 0, 0, 1},
        {"a SysEx message (the editor's own question)", "", "F07E7F0601F7", 0, 0, 0},
        {"a knob step", "", "B00764", 0, 0, 0},
    };
    for (const bool reachesNoOne : {true, false}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (reachesNoOne ? "" : ", the port reaching its peer throughout"));
            JackMidiOutput out;
            CycleRecorder cycles;
            out.watch(JackMidiOutput::Peer::Connected, 1);
            cycles.connections = 1;
            for (const QByteArray &m : QByteArray(c.carried).split(' '))
                if (!m.isEmpty())
                    handPlain(out, QByteArray::fromHex(m));
            cycles.cyclesUntil(out, 512);
            EXPECT_FALSE(out.unreachedWaiting());
            cycles.connections = reachesNoOne ? 0 : 1;
            cycles.news = false;
            for (const QByteArray &m : QByteArray(c.lost).split(' '))
                handPlain(out, QByteArray::fromHex(m));
            cycles.cyclesUntil(out, 1024);
            const bool counted = reachesNoOne && c.notes + c.released + c.others > 0;
            EXPECT_EQ(cycles.news, counted) << "the owner's notice thread told to look";
            EXPECT_EQ(out.unreachedWaiting(), counted);
            const JackMidiOutput::Unreached first = out.takeUnreached();
            EXPECT_EQ(first.notes, reachesNoOne ? c.notes : 0u);
            EXPECT_EQ(first.released, reachesNoOne ? c.released : 0u);
            EXPECT_EQ(first.others, reachesNoOne ? c.others : 0u);
            EXPECT_FALSE(out.takeUnreached().any()) << "taken twice";
            cycles.cyclesUntil(out, 2048);
            EXPECT_FALSE(out.takeUnreached().any()) << "counted again in a later cycle";
        }
    }
}

// A receiver takes what a cycle wrote in a cycle of its own, which may run on the graph after a cut:
// a parameter written in the cycle before the port stopped reaching its peer is written again once
// it reaches it again (a note is not); one written long before the cut is not.
TEST(JackOutput, AParameterWrittenRightBeforeACutIsWrittenAgainOnceThePortReachesItsPeer)
{
    const struct {
        const char *what;
        std::uint32_t cutAt;
        const char *written;
    } cases[] = {
        {"cut in the cycle after", 256, "N20=5@0 n60@0 N20=5@1024"},
        {"cut long after", 2048, "N20=5@0 n60@0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        JackMidiOutput out;
        CycleRecorder cycles;
        out.watch(JackMidiOutput::Peer::Connected, 1);
        cycles.connections = 1;
        handNrpn(out, 20, 5);
        handPlain(out, QByteArray::fromHex("903C40"));
        cycles.cyclesUntil(out, c.cutAt);
        cycles.connections = 0;
        cycles.cyclesUntil(out, c.cutAt + 768);
        cycles.connections = 1;
        cycles.cyclesUntil(out, c.cutAt + 4096);
        EXPECT_EQ(rendered(cycles).join(u' ').toStdString(), std::string(c.written));
    }
}

// A parameter written in a cycle a late cycle counted for may have been lost with it: it is written
// again (a note is not), and one written while a receiver may be late, once that wait has ended.
// One written before a dump that follows it is never written after that dump, which carries every
// parameter: the dump's copy comes alone.
TEST(JackOutput, AParameterWrittenJustBeforeALateCycleIsWrittenAgainButNeverAfterADumpThatFollowedIt)
{
    using Wait = std::pair<std::uint32_t, std::uint32_t>;
    const struct {
        const char *what;
        bool dumpAfter;
        std::vector<std::uint32_t> lateAt;
        std::vector<Wait> waits;
        const char *written;
    } cases[] = {
        {"alone", false, {256}, {}, "N20=5@0 n60@0 N20=5@256"},
        {"a dump right after it", true, {256}, {}, "N20=5@0 n60@0 T@0 T@512"},
        {"while a receiver may be late", false, {}, {{0, 1024}}, "N20=5@0 n60@0 N20=5@1024"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        JackMidiOutput out;
        CycleRecorder cycles;
        cycles.lateAt = c.lateAt;
        cycles.clientLate = c.waits;
        handNrpn(out, 20, 5);
        handPlain(out, QByteArray::fromHex("903C40"));
        if (c.dumpAfter)
            handPaced(out, dump('T'), 0);
        cycles.cyclesUntil(out, 4096);
        EXPECT_EQ(rendered(cycles).join(u' ').toStdString(), std::string(c.written));
    }
}

// The four control changes of an NRPN go in one cycle, so that a cycle lost never tears one: the
// first waits for a cycle with room for all, and one cycle at most for the others to be handed over.
TEST(JackOutput, AnNrpnsFourControlChangesGoInOneCycle)
{
    {
        JackMidiOutput out;
        CycleRecorder cycles(70); // room for 70 bytes a cycle
        QByteArray sysex(60, char(0x11));
        sysex[0] = char(0xF0);
        sysex[59] = char(0xF7);
        handPlain(out, sysex);
        handNrpn(out, 20, 5);
        cycles.cyclesUntil(out, 1024);
        EXPECT_EQ(rendered(cycles).join(u' ').toStdString(), "\x11@0 N20=5@256") << "room for all of it";
    }
    {
        JackMidiOutput out;
        CycleRecorder cycles;
        handPlain(out, QByteArray::fromHex("B06300"));
        handPlain(out, QByteArray::fromHex("B06214"));
        cycles.cycle(out);
        handPlain(out, QByteArray::fromHex("B00600"));
        handPlain(out, QByteArray::fromHex("B02605"));
        cycles.cyclesUntil(out, 1024);
        EXPECT_EQ(rendered(cycles).join(u' ').toStdString(), "N20=5@256") << "handed over across a cycle";
    }
    {
        JackMidiOutput out;
        CycleRecorder cycles;
        handPlain(out, QByteArray::fromHex("B06300"));
        cycles.cyclesUntil(out, 1024);
        EXPECT_EQ(rendered(cycles).join(u' ').toStdString(), "cc99=0@256") << "a number's first part alone";
    }
}

// A knob step made while the dump at the front waits between two copies (a late cycle met its
// copy; the next one waits for its pause, or for the server to run on time) goes in the next
// cycle, before that copy, and its latest value is written again right after the copy.
TEST(JackOutput, AKnobStepMadeWhileTheFrontDumpIsBetweenTwoCopiesGoesBeforeTheNextCopy)
{
    const struct {
        const char *what;
        std::uint32_t pause, quiet, knobAt;
        const char *written;
    } cases[] = {
        {"a bank's dump, its next copy due after its pause", 2000, 0, 1024, "A@0 N20=5@1024 A@2000 N20=5@2000"},
        {"Ctrl+T, its next copy due once the server runs on time", 0, 1000, 768, "A@0 N20=5@768 A@1280 N20=5@1280"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        JackMidiOutput out(nullptr, 1, 0, c.quiet);
        CycleRecorder cycles;
        cycles.lateAt = {256};
        const std::uint64_t a = handPaced(out, dump('A'), c.pause);
        cycles.cyclesUntil(out, c.knobAt);
        ASSERT_EQ(out.pacedStage(a), JackMidiOutput::Stage::Between);
        handNrpn(out, 20, 5);
        cycles.cyclesUntil(out, 4096);
        EXPECT_EQ(rendered(cycles).join(u' ').toStdString(), std::string(c.written));
        EXPECT_EQ(told(out), std::vector<std::uint64_t>{a});
    }
}

// A parameter due again is never written inside an NRPN whose first control change is written,
// even when it becomes due in that very cycle (the owner's record says the port reaches its peer
// again while the cycle writes): it follows the NRPN's four control changes.
TEST(JackOutput, AParameterDueAgainIsNeverWrittenInsideAnNrpn)
{
    JackMidiOutput out;
    CycleRecorder cycles;
    out.watch(JackMidiOutput::Peer::Lost, 1);
    cycles.connections = 1; // a listener stays connected
    handNrpn(out, 20, 5);
    cycles.cycle(out); // written where the peer is lost: due again once it is back
    handNrpn(out, 21, 7);
    cycles.afterEvent = [&out](std::size_t events) {
        if (events == 5) // the first control change of the second NRPN
            out.watch(JackMidiOutput::Peer::Connected, 1);
    };
    cycles.cyclesUntil(out, 1024);
    EXPECT_EQ(rendered(cycles).join(u' ').toStdString(), "N20=5@0 N21=7@256 N20=5@256");
}
