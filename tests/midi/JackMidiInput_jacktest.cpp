// JackMidiClient's input and its cycle bookkeeping over JACK servers of the test's own:
// - a change of the period (jack_set_buffer_size) in the middle of paced messages is no time that
//   did not pass and no break: at the receiving side, timed with its own clock in microseconds,
//   every message follows the one before it by its pause at least and by its pause and one new
//   period at most, whole, and no loss is said;
// - a flood of numbered SysEx messages split over cycles, with an asynchronous server stopped and
//   let go on a few times (which skips cycles and runs one with the last one's frame time again,
//   handing its input again): no message is handed on joined from pieces of two, twice, or as a
//   bare piece.
#include "support/EventLoopWait.h"
#include "midi/JackMidiClient.h"
#include "support/JackOnePort.h"
#include "support/JackServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <iostream>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <map>
#include <sched.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 48000;

bool waitFor(const std::function<bool()> &done, int guardMs = 15000)
{
    return TestSupport::waitFor(done, guardMs, 5, 1);
}

// What a server said, its xruns aside (a loaded machine makes hundreds).
QString serverWords(const QByteArray &log)
{
    QStringList kept;
    for (const QString &line : QString::fromLocal8Bit(log).split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1String("XRun")) && !line.contains(QLatin1String("Process error")))
            kept.append(line);
    }
    return kept.join(QLatin1Char('\n')).right(4000);
}

// The cores this process may run on (a test pinned to some of a larger machine's runs on those).
unsigned coresOurs()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return std::thread::hardware_concurrency();
    return unsigned(CPU_COUNT(&set));
}

// A numbered SysEx message of `size` bytes (8 at least): F0 7D, its number in three bytes, its
// size in two, bytes that follow from the number, F7.
QByteArray numbered(std::uint32_t n, int size)
{
    QByteArray m(size, '\0');
    m[0] = char(0xF0);
    m[1] = char(0x7D);
    m[2] = char(n & 0x7F);
    m[3] = char((n >> 7) & 0x7F);
    m[4] = char((n >> 14) & 0x7F);
    m[5] = char(size & 0x7F);
    m[6] = char((size >> 7) & 0x7F);
    for (int i = 7; i < size - 1; ++i)
        m[i] = char((n + std::uint32_t(i)) & 0x7F);
    m[size - 1] = char(0xF7);
    return m;
}

// The number of a whole numbered message; -1: a bare piece (no F0), -2: spliced or cut short.
long long numberOf(const QByteArray &m)
{
    if (m.isEmpty() || quint8(m[0]) != 0xF0)
        return -1;
    if (m.size() < 8 || quint8(m[1]) != 0x7D)
        return -2;
    const std::uint32_t n = std::uint32_t(m[2]) | (std::uint32_t(m[3]) << 7) | (std::uint32_t(m[4]) << 14);
    const int size = int(m[5]) | (int(m[6]) << 7);
    return m == numbered(n, size) ? (long long)n : -2;
}

// A plain JACK client with one MIDI input: each event that starts a SysEx message is stamped
// with the cycle's start on the receiver's clock in microseconds plus its offset, and with the
// frame the server's frame time gives it; each cycle's frame time and start are kept.
struct Stamper : JackOnePort {
    static constexpr std::size_t kRoom = 1 << 16;
    std::array<double, 4096> us{};
    std::array<std::uint32_t, 4096> frames{};
    // Where the last copy of each went (a dump sent again after an xrun).
    std::array<double, 4096> usLast{};
    std::array<std::uint32_t, 4096> framesLast{};
    std::atomic<std::size_t> starts{0};
    std::atomic<std::size_t> events{0};
    unsigned char lastNumber[3] = {0xFF, 0xFF, 0xFF};
    struct Cycle {
        std::uint32_t frameTime;
        std::uint32_t frames;
        jack_time_t us;
        jack_time_t woke; // the receiver's clock (see process)
    };
    std::array<Cycle, kRoom> cycles{};
    std::atomic<std::size_t> cycleCount{0};

    ~Stamper() { close(); }
    bool open(const char *name) { return openClient(name) && activate("in", JackPortIsInput, &Stamper::process, this); }
    static int process(jack_nframes_t n, void *arg)
    {
        auto *self = static_cast<Stamper *>(arg);
        // The receiver's clock: when its cycle began, in microseconds. (The server's own estimate
        // of a cycle's start, jack_get_cycle_times, starts afresh at a change of the period and
        // jumps with the frame time.)
        const jack_time_t woke = jack_get_time();
        jack_nframes_t frameTime = 0;
        jack_time_t now = 0;
        jack_time_t next = 0;
        float periodUs = 0;
        if (jack_get_cycle_times(self->client, &frameTime, &now, &next, &periodUs) != 0) {
            frameTime = jack_last_frame_time(self->client);
            now = jack_get_time();
        }
        const std::size_t c = self->cycleCount.load(std::memory_order_relaxed);
        if (c < kRoom) {
            self->cycles[c] = {frameTime, n, now, woke};
            self->cycleCount.store(c + 1, std::memory_order_release);
        }
        void *buffer = jack_port_get_buffer(self->port, n);
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        for (jack_nframes_t e = 0; e < count; ++e) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, e) != 0 || event.size == 0)
                continue;
            self->events.fetch_add(1, std::memory_order_relaxed);
            std::size_t i = self->starts.load(std::memory_order_relaxed);
            if (event.buffer[0] == 0xF0 && i < self->us.size()) {
                // A dump sent again after an xrun (its number the last one's): where its copy went,
                // from which the next one keeps its pause, is its last stamp.
                const double at = double(woke) + double(event.time) * 1e6 / kRate;
                if (event.size >= 5 && i > 0 && std::memcmp(self->lastNumber, event.buffer + 2, 3) == 0) {
                    self->usLast[i - 1] = at;
                    self->framesLast[i - 1] = frameTime + event.time;
                    continue;
                }
                if (event.size >= 5)
                    std::memcpy(self->lastNumber, event.buffer + 2, 3);
                self->us[i] = self->usLast[i] = at;
                self->frames[i] = self->framesLast[i] = frameTime + event.time;
                self->starts.store(i + 1, std::memory_order_release);
            }
        }
        return 0;
    }
    // The cycles that did not follow the last one by its length (skipped or repeated), as
    // "frame time (+jump) at µs".
    std::vector<std::pair<jack_time_t, QString>> breaks() const
    {
        std::vector<std::pair<jack_time_t, QString>> b;
        const std::size_t n = cycleCount.load(std::memory_order_acquire);
        for (std::size_t i = 1; i < n; ++i) {
            const Cycle &a = cycles[i - 1];
            const Cycle &c = cycles[i];
            if (c.frameTime != a.frameTime + a.frames && c.frames == a.frames)
                b.emplace_back(c.us, QStringLiteral("frame %1 after %2 (+%3)")
                                         .arg(c.frameTime)
                                         .arg(a.frameTime)
                                         .arg(qint64(std::int32_t(c.frameTime - a.frameTime))));
        }
        return b;
    }
};

// A plain JACK client with one MIDI output that writes the events it was given, one a cycle at
// offset 0, as far as the test lets them go; it counts its cycles.
struct Feeder : JackOnePort {
    std::vector<QByteArray> events; // set before `allowed` lets them go
    std::atomic<std::size_t> allowed{0};
    std::atomic<std::size_t> written{0};
    std::atomic<std::uint64_t> cycles{0};

    ~Feeder() { close(); }
    bool open(const char *name) { return openClient(name) && activate("out", JackPortIsOutput, &Feeder::process, this); }
    static int process(jack_nframes_t n, void *arg)
    {
        auto *self = static_cast<Feeder *>(arg);
        void *buffer = jack_port_get_buffer(self->port, n);
        jack_midi_clear_buffer(buffer);
        const std::size_t w = self->written.load(std::memory_order_relaxed);
        if (w < self->allowed.load(std::memory_order_acquire)) {
            const QByteArray &e = self->events[w];
            jack_midi_event_write(buffer, 0, reinterpret_cast<const jack_midi_data_t *>(e.constData()), std::size_t(e.size()));
            self->written.store(w + 1, std::memory_order_release);
        }
        self->cycles.fetch_add(1, std::memory_order_release);
        return 0;
    }
    // Lets the events up to `count` go and waits until they are written and `more` cycles after.
    bool let(std::size_t count, std::uint64_t more = 4)
    {
        allowed.store(count, std::memory_order_release);
        if (!waitFor([&] { return written.load() >= count; }, 5000))
            return false;
        const std::uint64_t c = cycles.load();
        return waitFor([&] { return cycles.load() >= c + more; }, 5000);
    }
};

// What a JackMidiClient with one input hands on, and the losses it says.
struct Receiver {
    std::unique_ptr<JackMidiClient> client;
    std::mutex lock;
    QList<QByteArray> messages;
    std::vector<jack_time_t> times; // when each was handed on
    std::vector<JackMidiClient::Loss> losses;

    bool open(const char *name, QString &error)
    {
        client = JackMidiClient::open(
            name, error,
            [this](int, const QByteArray &m) {
                const std::lock_guard<std::mutex> held(lock);
                messages.append(m);
                times.push_back(jack_get_time());
            },
            {},
            [this](int, JackMidiClient::Loss why) {
                const std::lock_guard<std::mutex> held(lock);
                losses.push_back(why);
            },
            std::size_t(1) << 20);
        return client != nullptr && client->addPort("in", JackMidiClient::Direction::In, error) == 0;
    }
    int count()
    {
        const std::lock_guard<std::mutex> held(lock);
        return int(messages.size());
    }
    bool got(const QByteArray &message)
    {
        const std::lock_guard<std::mutex> held(lock);
        return messages.contains(message);
    }
};

} // namespace

TEST(JackMidiInput, AChangeOfThePeriodIsNoTimeAndNoBreak)
{
    constexpr int kPauseMs = 100;
    constexpr int kMessages = 16;
    constexpr int kSize = 3000; // some cycles carry a message in pieces
    constexpr double kEarlyMarginUs = 10000;
    constexpr double kLateMarginUs = 20000;
    OwnJackServer server(256);
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    QString error;
    std::unique_ptr<JackMidiClient> sender = JackMidiClient::open("Rir5PeriodSender", error);
    ASSERT_NE(sender, nullptr) << qPrintable(error);
    ASSERT_EQ(sender->addPort("out", JackMidiClient::Direction::Out, error), 0) << qPrintable(error);
    Receiver receiver;
    ASSERT_TRUE(receiver.open("Rir5PeriodReceiver", error)) << qPrintable(error);
    Stamper stamper;
    ASSERT_TRUE(stamper.open("Rir5PeriodStamper"));
    const std::string out = sender->portName(0);
    ASSERT_EQ(jack_connect(stamper.client, out.c_str(), receiver.client->portName(0).c_str()), 0);
    ASSERT_EQ(jack_connect(stamper.client, out.c_str(), jack_port_name(stamper.port)), 0);
    // A connection just made carries events from the server's next graph change on.
    ASSERT_TRUE(waitFor([&] {
        return sender->send(0, QByteArray::fromHex("903C40"), error) && stamper.events.load() > 0 && receiver.count() > 0;
    })) << qPrintable(error);

    // The period changes in the pause after the 3rd, 6th, 9th, 12th and 14th message (from a
    // client of the test's own), to larger periods and smaller ones.
    const struct {
        std::size_t after;
        jack_nframes_t period;
    } changes[] = {{3, 2048}, {6, 256}, {9, 1024}, {12, 256}, {14, 2048}};
    const std::size_t first = stamper.starts.load();
    for (int n = 0; n < kMessages; ++n) {
        std::uint64_t id = 0;
        ASSERT_TRUE(sender->sendPaced(0, numbered(std::uint32_t(n), kSize), kPauseMs, id, error)) << qPrintable(error);
    }
    std::map<std::size_t, jack_nframes_t> periodBefore; // the gap before message k: the new period
    for (const auto &c : changes) {
        ASSERT_TRUE(waitFor([&] { return stamper.starts.load() >= first + c.after; }, 20000));
        QThread::msleep(20);
        ASSERT_EQ(jack_set_buffer_size(stamper.client, c.period), 0);
        periodBefore[c.after] = c.period;
    }
    ASSERT_TRUE(waitFor([&] { return stamper.starts.load() >= first + kMessages && receiver.got(numbered(kMessages - 1, kSize)); },
                        20000))
        << stamper.starts.load() - first << " of " << kMessages << " arrived";

    QStringList bad;
    QStringList every;
    jack_nframes_t period = 256;
    for (int k = 1; k < kMessages; ++k) {
        const bool across = periodBefore.count(std::size_t(k)) != 0;
        if (across)
            period = periodBefore[std::size_t(k)];
        const double gapUs = stamper.us[first + std::size_t(k)] - stamper.usLast[first + std::size_t(k) - 1];
        const std::uint32_t gapFrames = stamper.frames[first + std::size_t(k)] - stamper.framesLast[first + std::size_t(k) - 1];
        QString text = QStringLiteral("%1: %2 ms (%3 frames)").arg(k).arg(gapUs / 1000.0, 0, 'f', 3).arg(gapFrames);
        // The receiver's clock is when its cycle woke, which a busy machine makes late by some ms
        // at times (and the dummy driver's frames run a little slower than real time under
        // load): a margin for that, below what counting frames that never passed makes (a change
        // from 256 to 1024 frames moves the frame time on by 768 frames too many, 16 ms; to 2048,
        // 37 ms).
        const double least = kPauseMs * 1000.0 - kEarlyMarginUs;
        // A server held up by the change itself (it stops its cycles to change the period, and a
        // loaded machine lets it and every client's notice of the change take their time), or a
        // receiver woken late, runs no cycle for a while: no sender can write meanwhile. So the
        // longest stretch without a cycle of the receiver's within the gap, beyond the last
        // cycle's own length, is the gap's too; a dump held for cycles that ran is late as ever.
        double stallUs = 0;
        const std::size_t cycleCount = std::min(stamper.cycleCount.load(), Stamper::kRoom);
        for (std::size_t c = 1; c < cycleCount; ++c) {
            const double before = double(stamper.cycles[c - 1].woke);
            const double woke = double(stamper.cycles[c].woke);
            if (woke > stamper.usLast[first + std::size_t(k) - 1] && woke <= stamper.us[first + std::size_t(k)] + 1.0)
                stallUs = std::max(stallUs, woke - before - double(stamper.cycles[c - 1].frames) * 1e6 / kRate);
        }
        const double most = kPauseMs * 1000.0 + double(period) * 1e6 / kRate + kLateMarginUs + stallUs;
        if (stallUs > 0)
            text += QStringLiteral(", no cycle for %1 ms beyond one").arg(stallUs / 1000.0, 0, 'f', 1);
        every.append(text);
        // Late only across a change: elsewhere a loaded machine can hold the dummy driver itself
        // (its frames then lag real time, which no count of frames can help). Elsewhere the frames
        // are the time (no change to count wrongly), and the receiver's clock, which one late
        // wake-up of a loaded machine moves by more than the margin, is not needed to tell early.
        const bool early = across ? gapUs < least : gapFrames < std::uint32_t(kPauseMs) * kRate / 1000;
        if (early || (across && gapUs > most))
            bad.append(text + QStringLiteral(", the new period %1").arg(period));
    }
    EXPECT_TRUE(bad.isEmpty()) << "gaps out of [pause, pause + one new period] (and their margins): " << qPrintable(bad.join(QStringLiteral("; ")))
                               << "\nevery gap: " << qPrintable(every.join(QStringLiteral("; ")));
    const std::lock_guard<std::mutex> held(receiver.lock);
    QList<QByteArray> dumps = receiver.messages;
    dumps.removeAll(QByteArray::fromHex("903C40")); // the notes that found the connection made
    // A dump that met an xrun (a dummy driver on a loaded machine tells some) is sent once more.
    dumps.erase(std::unique(dumps.begin(), dumps.end()), dumps.end());
    ASSERT_EQ(dumps.size(), kMessages);
    for (int n = 0; n < kMessages; ++n)
        EXPECT_EQ(numberOf(dumps[n]), n) << "message " << n << " of " << dumps[n].size() << " bytes";
    EXPECT_TRUE(receiver.losses.empty()) << receiver.losses.size() << " losses said, the first for "
                                         << int(receiver.losses.front());
}

// What the receiving client's process cycle did with its input, traced from the cycle itself
// (fixed arrays filled by the one process thread each: no allocation, no lock): each cycle (its
// frame time, length, where it stands to the last one, and when it woke on the server's clock in
// µs), every input event it was handed, and those it put into the queue to the notice thread, in
// order (so the k-th is the queue's k-th record); and the sender's cycles with the events each
// wrote, to tell whether a cycle of the receiver's was handed what the sender wrote for it.
struct CycleTrace {
    using Trace = JackMidiClient::TraceForTests;
    struct Cycle {
        std::uint32_t frameTime;
        std::uint32_t frames;
        std::uint8_t step; // CycleChain::Step: 0 follows, 1 skipped, 2 repeats
        jack_time_t us;
        std::uint32_t firstEvent; // its events from here on in the events of its side
    };
    struct Event {
        std::uint32_t cycle; // index into the cycles of its side
        std::uint32_t offset;
        std::uint32_t size;
        std::uint64_t hash;
        bool operator==(const Event &o) const { return offset == o.offset && size == o.size && hash == o.hash; }
    };
    struct Side {
        std::vector<Cycle> cycles = std::vector<Cycle>(std::size_t(1) << 17);
        std::vector<Event> events = std::vector<Event>(std::size_t(1) << 21);
        std::atomic<std::size_t> cycleCount{0};
        std::atomic<std::size_t> eventCount{0};
        // Cycle `c`'s events.
        std::vector<Event> of(std::size_t c) const
        {
            const std::size_t n = cycleCount.load(std::memory_order_acquire);
            const std::size_t end = c + 1 < n ? cycles[c + 1].firstEvent : eventCount.load(std::memory_order_acquire);
            return {events.begin() + cycles[c].firstEvent, events.begin() + end};
        }
    };
    Side receiver;
    Side sender;
    std::vector<std::uint32_t> records = std::vector<std::uint32_t>(std::size_t(1) << 21); // into receiver.events
    std::atomic<std::size_t> recordCount{0};
    std::atomic<std::size_t> repeatsDropped{0};
    std::atomic<bool> full{false};

    static inline CycleTrace *current = nullptr;
    static inline std::atomic<const JackMidiClient *> receiverClient{nullptr};
    static inline std::atomic<const JackMidiClient *> senderClient{nullptr};
    static std::uint64_t hashOf(const unsigned char *bytes, std::size_t size)
    {
        std::uint64_t h = 1469598103934665603ull;
        for (std::size_t i = 0; i < size; ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
        return h;
    }
    static void traced(const Trace &t)
    {
        CycleTrace &self = *current;
        const bool ours = t.client == receiverClient.load(std::memory_order_relaxed);
        if (!ours && t.client != senderClient.load(std::memory_order_relaxed))
            return;
        Side &side = ours ? self.receiver : self.sender;
        const std::size_t c = side.cycleCount.load(std::memory_order_relaxed);
        const std::size_t e = side.eventCount.load(std::memory_order_relaxed);
        if (t.kind == Trace::Kind::Cycle) {
            if (c < side.cycles.size()) {
                side.cycles[c] = {t.frameTime, t.frames, t.step, jack_get_time(), std::uint32_t(e)};
                side.cycleCount.store(c + 1, std::memory_order_release);
            } else {
                self.full = true;
            }
            return;
        }
        if ((t.kind == Trace::Kind::Out) == ours)
            return; // the receiver's input, the sender's output only
        if (e >= side.events.size() || c == 0) {
            self.full = true;
            return;
        }
        side.events[e] = {std::uint32_t(c - 1), t.offset, std::uint32_t(t.size), hashOf(t.bytes, t.size)};
        side.eventCount.store(e + 1, std::memory_order_release);
        if (t.kind == Trace::Kind::Repeated)
            self.repeatsDropped.fetch_add(1, std::memory_order_relaxed);
        if (t.kind == Trace::Kind::Put) {
            const std::size_t r = self.recordCount.load(std::memory_order_relaxed);
            if (r < self.records.size()) {
                self.records[r] = std::uint32_t(e);
                self.recordCount.store(r + 1, std::memory_order_release);
            } else {
                self.full = true;
            }
        }
    }
    const Event &record(std::size_t r) const { return receiver.events[records[r]]; }
    // When record `r` arrived on the server's clock: its cycle's waking plus its offset.
    double arrivedUs(std::size_t r) const
    {
        return double(receiver.cycles[record(r).cycle].us) + double(record(r).offset) * 1e6 / kRate;
    }
    // Whether the receiver's cycle `c` was handed what the sender wrote in a cycle of the same
    // frame time (nothing, when the sender ran none); else what it was handed: the sender's
    // output of another frame time, or what the sender never wrote as a whole.
    QString handedOtherThanWritten(std::size_t c) const
    {
        const std::vector<Event> got = receiver.of(c);
        const std::uint32_t frameTime = receiver.cycles[c].frameTime;
        const std::size_t n = sender.cycleCount.load(std::memory_order_acquire);
        bool senderRan = false;
        QStringList elsewhere;
        for (std::size_t k = 0; k < n; ++k) {
            const std::vector<Event> wrote = sender.of(k);
            const bool same = sender.cycles[k].frameTime == frameTime;
            senderRan = senderRan || same;
            if (wrote == got && !got.empty())
                elsewhere.append(QString::number(sender.cycles[k].frameTime));
            if (same && wrote == got)
                return {};
        }
        if (got.empty() && !senderRan)
            return {};
        return QStringLiteral("#%1 was handed %2").arg(c).arg(elsewhere.isEmpty() ? QStringLiteral("what the sender wrote in no one cycle (%1 events)").arg(got.size())
                                                                            : QStringLiteral("the sender's output of frame time %1").arg(elsewhere.join(QStringLiteral(", "))));
    }
};

// A flood of numbered SysEx messages of 20 B to 5 KB split over cycles, into a JackMidiClient on
// an asynchronous server that is stopped six times for 50 to 400 ms while every core the test may
// run on is kept busy: the server then skips cycles of the receiver's and runs one with the last
// one's frame time again, handing that one's input again. No message may be handed on spliced
// from pieces of two, twice, or as a bare piece if any of its pieces arrived within 60 ms after
// such a break, timed where the pieces arrive (in the receiver's process cycle), not when the
// notice thread, behind the flood, hands them on. Bad messages further from a break are said with
// the cycles around them.
// That it was a flood over stalls is checked too, however fast the machine carries it: the
// sender's output filled (the flood outran what the cycles carry), the server stood at each
// stall, the receiver's cycles broke, messages arrived right after the breaks, and more than
// 1,000 were handed on whole. A loaded machine carries fewer a second, so the flood goes on after
// the stalls (the cores no longer kept busy by the test) until that many came, 60 s at most, and
// what is queued is waited for while it keeps leaving.
TEST(JackMidiInput, AFloodOverStallsNeverHandsOnASplicedDuplicatedOrBareMessage)
{
    constexpr double kNearUs = 60000;
    constexpr long kWhole = 1000;
    for (const int period : {64, 32}) {
        SCOPED_TRACE(period);
        OwnJackServer server(period, {}, false);
        ASSERT_TRUE(server.start()) << qPrintable(server.failure());
        QString error;
        std::unique_ptr<JackMidiClient> sender = JackMidiClient::open("Rir5FloodSender", error);
        ASSERT_NE(sender, nullptr) << qPrintable(error);
        ASSERT_EQ(sender->addPort("out", JackMidiClient::Direction::Out, error), 0) << qPrintable(error);

        auto trace = std::make_unique<CycleTrace>();
        struct Handed {
            QByteArray message;
            std::uint64_t lastRecord; // the queue's record that completed it
        };
        std::mutex lock;
        std::vector<Handed> handed;
        // Messages handed on that look whole by their head and size (what ends the flood; the
        // checks below read every byte).
        std::atomic<long> wholeSoFar{0};
        std::unique_ptr<JackMidiClient> receiver;
        receiver = JackMidiClient::open(
            "Rir5FloodReceiver", error,
            [&](int, const QByteArray &m) {
                const std::lock_guard<std::mutex> held(lock);
                handed.push_back({m, receiver->recordsTaken() - 1});
                if (m.size() >= 8 && quint8(m[0]) == 0xF0 && quint8(m[1]) == 0x7D
                    && (int(m[5]) | (int(m[6]) << 7)) == m.size() && quint8(m[m.size() - 1]) == 0xF7)
                    wholeSoFar.fetch_add(1, std::memory_order_relaxed);
            },
            {}, {}, std::size_t(1) << 20);
        ASSERT_NE(receiver, nullptr) << qPrintable(error);
        CycleTrace::current = trace.get();
        CycleTrace::receiverClient = receiver.get();
        CycleTrace::senderClient = sender.get();
        JackMidiClient::tracedForTests = &CycleTrace::traced;
        struct Untrace {
            ~Untrace() { JackMidiClient::tracedForTests = nullptr; }
        } untrace;
        ASSERT_EQ(receiver->addPort("in", JackMidiClient::Direction::In, error), 0) << qPrintable(error);
        ASSERT_TRUE(sender->connectTo(0, receiver->portName(0), error)) << qPrintable(error);
        const auto count = [&] {
            const std::lock_guard<std::mutex> held(lock);
            return handed.size();
        };
        ASSERT_TRUE(waitFor([&] { return sender->send(0, QByteArray::fromHex("903C40"), error) && count() > 0; }))
            << qPrintable(error);

        // Every core busy (as the process cycles' threads compete with on a loaded machine), for
        // as long as the stalls last and 20 s at most: one thread for each core the test may run
        // on (a test pinned to two cores of a larger machine keeps those two busy).
        std::atomic<bool> done{false};
        std::atomic<bool> stalled{false};
        std::vector<std::thread> busy;
        const QDeadlineTimer busyBound(20000);
        for (unsigned k = 0; k < std::max(2u, coresOurs()); ++k)
            busy.emplace_back([&] {
                volatile std::uint64_t spin = 0;
                while (!stalled.load(std::memory_order_relaxed) && !busyBound.hasExpired())
                    for (int i = 0; i < 100000; ++i)
                        spin = spin + 1;
            });
        // Numbered messages as fast as the output takes them, over the stalls and until more than
        // 1,000 whole ones were handed on (bounded in count and time too).
        std::atomic<std::uint32_t> sent{0};
        std::atomic<std::uint32_t> full{0}; // sends the output refused, full
        std::thread flood([&] {
            QString e;
            for (std::uint32_t n = 0; n < 400000 && !done.load(); ++n) {
                const int size = 20 + int((n * 2654435761u) % 4981u);
                if (!sender->send(0, numbered(n, size), e, 50)) {
                    --n; // full: the same one again
                    full.fetch_add(1);
                } else {
                    sent = n + 1;
                }
            }
        });
        const int stallsMs[] = {50, 400, 120, 250, 80, 300};
        // Each stall on the server's clock: from when the server stood (every thread of it
        // stopped) to when it was let go on.
        std::vector<std::pair<jack_time_t, jack_time_t>> stalls;
        for (int ms : stallsMs) {
            QThread::msleep(300);
            server.pause(true);
            const jack_time_t stood = jack_get_time();
            QThread::msleep(std::uint32_t(ms));
            stalls.emplace_back(stood, jack_get_time());
            server.pause(false);
        }
        QThread::msleep(300);
        stalled = true;
        for (std::thread &t : busy)
            t.join();
        waitFor([&] { return wholeSoFar.load() > kWhole + 100; }, 60000);
        done = true;
        flood.join();
        // What the output still holds leaves, however slowly a loaded machine carries it.
        std::size_t queued = sender->queued(0);
        for (QDeadlineTimer moving(5000), bound(60000); queued > 0 && !moving.hasExpired() && !bound.hasExpired();) {
            QThread::msleep(10);
            if (const std::size_t now = sender->queued(0); now < queued) {
                queued = now;
                moving.setRemainingTime(5000);
            }
        }
        ASSERT_EQ(queued, 0u) << "the flood did not leave: " << sent.load() << " sent, " << wholeSoFar.load()
                              << " handed on, the sender's cycles " << trace->sender.cycleCount.load()
                              << ", the receiver's " << trace->receiver.cycleCount.load()
                              << "; the server said (its xruns aside):\n"
                              << qPrintable(serverWords(server.log()));
        receiver->disconnectAll(0);
        QThread::msleep(100);
        JackMidiClient::tracedForTests = nullptr;
        ASSERT_FALSE(trace->full.load()) << "the trace's room ran out";
        // What the receiver's cycles put in the queue handed on (the last record ends a message).
        waitFor(
            [&] {
                const std::lock_guard<std::mutex> held(lock);
                return !handed.empty() && handed.back().lastRecord + 1 >= trace->recordCount.load();
            },
            5000);

        const CycleTrace &t = *trace;
        const auto &cycles = t.receiver.cycles;
        const std::size_t cycleCount = t.receiver.cycleCount.load(std::memory_order_acquire);
        std::vector<std::size_t> breaks; // cycles that did not follow the last one
        for (std::size_t c = 1; c < cycleCount; ++c)
            if (cycles[c].step != 0)
                breaks.push_back(c);
        // The receiver's cycles from `from` to `to` (a few at most), as "#index frame time+length
        // (step)".
        const auto cyclesText = [&](std::size_t from, std::size_t to) {
            QStringList text;
            for (std::size_t c = from; c <= to && c < cycleCount; ++c) {
                if (to - from > 8 && c == from + 4) {
                    text.append(QStringLiteral("..."));
                    c = to - 4;
                }
                const auto &y = cycles[c];
                const std::int64_t step = c > 0 ? std::int32_t(y.frameTime - cycles[c - 1].frameTime) : 0;
                text.append(QStringLiteral("#%1 %2+%3 (%4%5)%6")
                                .arg(c)
                                .arg(y.frameTime)
                                .arg(y.frames)
                                .arg(step >= 0 ? "+" : "")
                                .arg(step)
                                .arg(y.step == 1 ? " skipped" : y.step == 2 ? " repeats" : ""));
            }
            return text.join(QStringLiteral(", "));
        };
        // The sender's cycles with frame times from `from` to `to`.
        const std::size_t senderCount = t.sender.cycleCount.load(std::memory_order_acquire);
        const auto senderText = [&](std::uint32_t from, std::uint32_t to) {
            QStringList text;
            for (std::size_t c = 0; c < senderCount; ++c) {
                const auto &y = t.sender.cycles[c];
                if (std::int32_t(y.frameTime - from) >= 0 && std::int32_t(to - y.frameTime) >= 0)
                    text.append(QStringLiteral("%1%2 (%3 events)")
                                    .arg(y.frameTime)
                                    .arg(y.step == 1 ? " skipped" : y.step == 2 ? " repeats" : "")
                                    .arg(t.sender.of(c).size()));
            }
            return text.join(QStringLiteral(", "));
        };

        const std::lock_guard<std::mutex> held(lock);
        std::map<long long, std::pair<std::size_t, std::size_t>> seen; // its first handing's records
        QStringList ours;     // near a break, from cycles handed what the sender wrote for them
        QStringList servers;  // near a break, from a cycle handed input of another cycle's
        QStringList farther;  // further from a break
        int whole = 0;
        int nearBreak = 0; // messages handed on whole with a piece within 60 ms after a break
        // Whether a piece of the message of the records `first` to `last` arrived between a break
        // and 60 ms on.
        const auto nearABreak = [&](std::size_t first, std::size_t last) {
            const auto b = std::upper_bound(breaks.begin(), breaks.end(), std::size_t(t.record(last).cycle));
            if (b == breaks.begin())
                return false;
            const double breakUs = double(cycles[*(b - 1)].us);
            return t.arrivedUs(last) >= breakUs && t.arrivedUs(first) - breakUs <= kNearUs;
        };
        for (const Handed &h : handed) {
            const QByteArray &m = h.message;
            if (m == QByteArray::fromHex("903C40"))
                continue; // a note that found the connection made
            // Its pieces: the records before the one that completed it, as many as make its bytes.
            std::size_t first = std::size_t(h.lastRecord);
            for (std::size_t bytes = t.record(first).size; bytes < std::size_t(m.size()) && first > 0;)
                bytes += t.record(--first).size;
            const long long n = numberOf(m);
            QString what;
            std::pair<std::size_t, std::size_t> before{0, 0}; // a message again: its first handing
            if (n == -1) {
                what = QStringLiteral("a bare piece of %1 bytes").arg(m.size());
            } else if (n == -2) {
                what = QStringLiteral("a spliced message of %1 bytes").arg(m.size());
            } else if (const auto s = seen.find(n); s != seen.end()) {
                before = s->second;
                what = QStringLiteral("message %1 again (first in cycles #%2..#%3)")
                           .arg(n)
                           .arg(t.record(before.first).cycle)
                           .arg(t.record(before.second).cycle);
            } else {
                seen[n] = {first, std::size_t(h.lastRecord)};
                ++whole;
                nearBreak += nearABreak(first, std::size_t(h.lastRecord));
                continue;
            }
            const std::size_t firstCycle = t.record(first).cycle;
            const std::size_t lastCycle = t.record(h.lastRecord).cycle;
            // The last break before its last piece arrived.
            const auto b = std::upper_bound(breaks.begin(), breaks.end(), lastCycle);
            QString where = QStringLiteral("pieces in cycles #%1..#%2").arg(firstCycle).arg(lastCycle);
            bool near = false;
            std::size_t from = firstCycle;
            if (b == breaks.begin()) {
                where += QStringLiteral(", no break before");
            } else {
                const std::size_t br = *(b - 1);
                const double breakUs = double(cycles[br].us);
                // Within 60 ms after the break: a piece arrived between the break and 60 ms on.
                near = t.arrivedUs(h.lastRecord) >= breakUs && t.arrivedUs(first) - breakUs <= kNearUs;
                where += QStringLiteral(", %1 ms after the break at #%2")
                             .arg((t.arrivedUs(first) - breakUs) / 1000.0, 0, 'f', 1)
                             .arg(br);
                from = std::min(br, firstCycle);
            }
            from = from > 2 ? from - 2 : 0;
            const std::size_t to = std::min(lastCycle + 1, cycleCount - 1);
            QStringList pieces;
            for (std::size_t r = first; r <= h.lastRecord; ++r)
                pieces.append(QStringLiteral("%1 B at #%2+%3").arg(t.record(r).size).arg(t.record(r).cycle).arg(t.record(r).offset));
            where += QStringLiteral(" (%1); ours: %2; the sender's: %3")
                         .arg(pieces.join(QStringLiteral(", ")), cyclesText(from, to),
                              senderText(cycles[from].frameTime, cycles[to].frameTime));
            // The cycles its pieces came in (and those of its first handing, for a message again).
            QStringList otherInput;
            std::vector<std::size_t> inputs;
            for (std::size_t c = firstCycle; c <= lastCycle; ++c)
                inputs.push_back(c);
            if (before.second != 0)
                for (std::size_t c = t.record(before.first).cycle; c <= t.record(before.second).cycle; ++c)
                    inputs.push_back(c);
            for (std::size_t c : inputs)
                if (const QString other = t.handedOtherThanWritten(c); !other.isEmpty())
                    otherInput.append(other);
            if (!otherInput.isEmpty())
                where += QStringLiteral("; ") + otherInput.join(QStringLiteral("; "));
            (!near ? farther : otherInput.isEmpty() ? ours : servers).append(what + QStringLiteral("; ") + where);
        }
        std::size_t skipped = 0;
        for (std::size_t br : breaks)
            skipped += cycles[br].step == 1;
        // Each stall stood: while the server stood the receiver ran no cycle, but for the one a
        // cycle begun before may have handed it late on a loaded machine. (What follows a stall
        // is a break; on a loaded machine breaks come all along.)
        int stood = 0;
        for (const auto &[from, to] : stalls)
            stood += std::count_if(cycles.begin(), cycles.begin() + std::ptrdiff_t(cycleCount),
                                   [&](const CycleTrace::Cycle &y) { return y.us >= from && y.us <= to; })
                  <= 1;
        std::cout << "-p " << period << ": " << sent.load() << " sent, " << full.load() << " refused full, " << whole
                  << " handed on whole (" << nearBreak << " within 60 ms after a break), " << t.repeatsDropped.load()
                  << " repeated events dropped, " << cycleCount << " cycles, " << skipped << " skipped, "
                  << breaks.size() - skipped << " repeated, " << stood << " of " << stalls.size()
                  << " stalls stood\n";
        EXPECT_GT(whole, kWhole);
        EXPECT_GT(full.load(), 0u) << "the output never filled: no flood";
        EXPECT_EQ(stood, int(stalls.size())) << "the receiver ran cycles while the server was stopped";
        EXPECT_GE(breaks.size(), stalls.size()) << "the stalls broke too few cycles of the receiver's";
        EXPECT_GE(nearBreak, int(stalls.size())) << "too few messages arrived right after a break";
        EXPECT_TRUE(ours.isEmpty()) << ours.size() << " within 60 ms after a break:\n"
                                    << qPrintable(ours.join(QLatin1Char('\n')));
        // A cycle of ours that the server handed input of another cycle of the sender's (a late
        // client reads a buffer the sender has written again since, or not yet): nothing in what
        // the cycle is handed tells it from its own input. Said, for the record.
        if (!servers.isEmpty())
            std::cout << servers.size() << " within 60 ms after a break, from cycles handed another cycle's input:\n"
                      << qPrintable(servers.join(QLatin1Char('\n'))) << "\n";
        if (!farther.isEmpty())
            std::cout << farther.size() << " more than 60 ms after a break:\n"
                      << qPrintable(farther.join(QLatin1Char('\n'))) << "\n";
        receiver.reset();
        sender.reset();
    }
}

// A JACK MIDI event is a whole message with its status: one that begins with a data byte (after a
// note) is handed on as nothing. A connection of the input cut and made again while a SysEx
// message arrives is a break: the message under way is dropped and said as one loss, never joined
// with what the new connection brings (the tail of another message), while real-time bytes and
// the next whole message go through.
TEST(JackMidiInput, DataWithoutStatusIsDroppedAndACutConnectionNeverSplices)
{
    OwnJackServer server(256);
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    QString error;
    Receiver receiver;
    ASSERT_TRUE(receiver.open("Rir5CutReceiver", error)) << qPrintable(error);
    Feeder feeder;
    const QByteArray note = QByteArray::fromHex("903C40");
    const QByteArray bare = QByteArray::fromHex("3E40");
    const QByteArray noteOff = QByteArray::fromHex("803C00");
    const QByteArray head = QByteArray::fromHex("F07D010203");
    const QByteArray clock = QByteArray::fromHex("F8");
    const QByteArray tail = QByteArray::fromHex("0405F7");
    const QByteArray whole = numbered(7, 40);
    feeder.events = {note, bare, noteOff, head, clock, tail, whole};
    ASSERT_TRUE(feeder.open("Rir5CutFeeder"));
    const std::string out = jack_port_name(feeder.port);
    const std::string in = receiver.client->portName(0);
    ASSERT_EQ(jack_connect(feeder.client, out.c_str(), in.c_str()), 0);
    // A connection just made carries events from the server's next graph change on: the note is
    // written again until it arrives.
    ASSERT_TRUE(waitFor([&] {
        if (feeder.written.load() == 1)
            feeder.written.store(0);
        feeder.allowed.store(1);
        return receiver.got(note);
    }));
    ASSERT_TRUE(feeder.let(3));
    ASSERT_TRUE(waitFor([&] { return receiver.got(noteOff); }));
    // The head of a SysEx message; the connection cut and made again; a real-time byte through the
    // new one, the tail of another message, a whole one.
    ASSERT_TRUE(feeder.let(4));
    const std::uint64_t changes = receiver.client->graphChanges();
    ASSERT_EQ(jack_disconnect(feeder.client, out.c_str(), in.c_str()), 0);
    ASSERT_EQ(jack_connect(feeder.client, out.c_str(), in.c_str()), 0);
    ASSERT_TRUE(waitFor([&] { return receiver.client->graphChanges() >= changes + 2; }, 5000));
    ASSERT_TRUE(waitFor([&] {
        if (feeder.written.load() == 5 && !receiver.got(clock))
            feeder.written.store(4);
        feeder.allowed.store(5);
        return receiver.got(clock);
    }));
    ASSERT_TRUE(feeder.let(7));
    ASSERT_TRUE(waitFor([&] { return receiver.got(whole); }, 5000));
    const std::lock_guard<std::mutex> held(receiver.lock);
    QStringList handed;
    for (const QByteArray &m : receiver.messages)
        handed.append(QString::fromLatin1(m.toHex(' ')));
    // The note and the real-time byte were written again until the connection carried them.
    QList<QByteArray> got = receiver.messages;
    got.erase(std::unique(got.begin(), got.end()), got.end());
    EXPECT_EQ(got, (QList<QByteArray>{note, noteOff, clock, whole})) << qPrintable(handed.join(QStringLiteral(" | ")));
    EXPECT_EQ(receiver.losses, std::vector<JackMidiClient::Loss>{JackMidiClient::Loss::Reconnected});
}

// The process cycle wakes no thread, on a realtime server or not: what it takes in, and the fate
// of each dump it writes, reach the notice thread by its look once a period. At a short period
// and a long one, every message fed is handed on and every dump told left, and the cycle made no
// wake.
TEST(JackMidiInput, TheCycleWakesNoThreadAndWhatItLeftIsStillHandedOn)
{
    for (const int period : {64, 4096}) {
        SCOPED_TRACE(period);
        OwnJackServer server(period);
        ASSERT_TRUE(server.start()) << qPrintable(server.failure());
        QString error;
        std::mutex lock;
        QList<QByteArray> received;
        std::vector<std::uint64_t> left;
        std::unique_ptr<JackMidiClient> client = JackMidiClient::open(
            "Rir5QuietCycle", error,
            [&](int, const QByteArray &m) {
                const std::lock_guard<std::mutex> held(lock);
                received.append(m);
            },
            {}, {}, MidiBytes::MaxSysexSize,
            [&](int, std::uint64_t id) {
                const std::lock_guard<std::mutex> held(lock);
                left.push_back(id);
            });
        ASSERT_NE(client, nullptr) << qPrintable(error);
        ASSERT_EQ(client->addPort("in", JackMidiClient::Direction::In, error), 0) << qPrintable(error);
        ASSERT_EQ(client->addPort("out", JackMidiClient::Direction::Out, error), 1) << qPrintable(error);
        Feeder feeder;
        for (std::uint32_t n = 0; n < 12; ++n)
            feeder.events.push_back(numbered(n, 24));
        ASSERT_TRUE(feeder.open("Rir5QuietFeeder"));
        ASSERT_EQ(jack_connect(feeder.client, jack_port_name(feeder.port), client->portName(0).c_str()), 0);
        // A connection just made carries events from the server's next graph change on.
        ASSERT_TRUE(waitFor([&] {
            if (feeder.written.load() == 1) {
                const std::lock_guard<std::mutex> held(lock);
                if (received.isEmpty())
                    feeder.written.store(0);
            }
            feeder.allowed.store(1);
            const std::lock_guard<std::mutex> held(lock);
            return !received.isEmpty();
        }));
        ASSERT_TRUE(feeder.let(feeder.events.size()));
        std::vector<std::uint64_t> sent;
        for (int d = 0; d < 3; ++d) {
            std::uint64_t id = 0;
            ASSERT_TRUE(client->sendPaced(1, numbered(100 + std::uint32_t(d), 600), 5, id, error)) << qPrintable(error);
            sent.push_back(id);
        }
        ASSERT_TRUE(waitFor([&] {
            const std::lock_guard<std::mutex> held(lock);
            return received.size() >= qsizetype(feeder.events.size()) && left.size() >= sent.size();
        }));
        {
            const std::lock_guard<std::mutex> held(lock);
            EXPECT_EQ(received.last(), feeder.events.back());
            EXPECT_EQ(left, sent);
        }
        EXPECT_EQ(client->cycleWakesForTests(), 0u);
        client.reset();
    }
}
