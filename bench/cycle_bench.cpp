// The JACK process cycle's own cost with 2,000 MIDI ports of another client on the server, through
// connect-then-cut races: the editor's client (JackMidiClient, one output whose peer is a unit's
// input) connects its output to the unit, as a MIDI setup click does, and a patchbay cuts that
// connection at once, often before any cycle ran on a graph that carried it; 300 such races, a
// few cycles apart, then the unit's client closed (its port gone) and the cycles of one more
// second. Before the races, 20 connects kept until the client says the cycles' graph carries them
// (peerSettled): how long that took after the connect's answer, in cycles of the period
// (settle_p50_cycles, settle_max_cycles). Each cycle of the editor's client is timed from its first line to its last, on the
// wall clock and on its thread's CPU clock (JackMidiClient::tracedForTests and cycleEndedForTests).
// Reported, for the races and for the second after the unit left: the cycles timed, the median,
// the 99th percentile and the longest (wall, and CPU for the 99th percentile and the longest), in
// microseconds; and the lines the JACK library logged meanwhile (library_lines: a cycle that asks
// the library for a port by a name it no longer has logs one each time). The first argument is
// the server's period in frames at 48 kHz (a dummy server of the bench's own, synchronous as the
// tests start theirs, able to hold 4,096 ports, realtime as a studio runs one: its clients'
// process threads are not preempted by the machine's other work where the system allows realtime
// threads). The machine may be shared: pin it with taskset and say the load.
//   build/bin/cycle_bench [--benchmark_filter=...]
#include "BenchMain.h"
#include "midi/JackMidiClient.h"
#include "support/JackServer.h"

#include <QCoreApplication>
#include <QString>
#include <benchmark/benchmark.h>
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

namespace {

constexpr int kFillerPorts = 2000;
constexpr int kRaces = 300;
constexpr int kSettles = 20;

std::int64_t nanos(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Each cycle of the client `client`, as its process thread runs it: wall and CPU nanoseconds,
// kept in room made before the run (the cycle allocates nothing).
struct CycleTimes {
    static inline std::atomic<const JackMidiClient *> client{nullptr};
    static inline std::int64_t wallAt = 0; // the process thread's own
    static inline std::int64_t cpuAt = 0;
    static inline std::vector<std::int64_t> wall = std::vector<std::int64_t>(std::size_t(1) << 20);
    static inline std::vector<std::int64_t> cpu = std::vector<std::int64_t>(std::size_t(1) << 20);
    static inline std::atomic<std::size_t> count{0};
    static void began(const JackMidiClient::TraceForTests &t)
    {
        if (t.kind != JackMidiClient::TraceForTests::Kind::Cycle || t.client != client.load())
            return;
        wallAt = nanos(CLOCK_MONOTONIC);
        cpuAt = nanos(CLOCK_THREAD_CPUTIME_ID);
    }
    static void ended(const JackMidiClient *c)
    {
        if (c != client.load() || wallAt == 0)
            return;
        const std::int64_t w = nanos(CLOCK_MONOTONIC) - wallAt;
        const std::int64_t u = nanos(CLOCK_THREAD_CPUTIME_ID) - cpuAt;
        const std::size_t n = count.load(std::memory_order_relaxed);
        if (n < wall.size()) {
            wall[n] = w;
            cpu[n] = u;
            count.store(n + 1, std::memory_order_release);
        }
    }
};

// The JACK library's lines, counted, then handed on to whoever took them before.
struct LibraryLines {
    static inline std::atomic<int> count{0};
    static inline void (*before)(const char *) = nullptr;
    static void said(const char *line)
    {
        count.fetch_add(1);
        if (before != nullptr)
            before(line);
    }
};

struct Figures {
    double cycles = 0, p50 = 0, p99 = 0, max = 0, cpuP99 = 0, cpuMax = 0;
};

double percentile(std::vector<std::int64_t> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t k = std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5));
    return double(v[k]) / 1000.0;
}

Figures figures(std::size_t from, std::size_t to)
{
    const std::vector<std::int64_t> w(CycleTimes::wall.begin() + std::ptrdiff_t(from), CycleTimes::wall.begin() + std::ptrdiff_t(to));
    const std::vector<std::int64_t> c(CycleTimes::cpu.begin() + std::ptrdiff_t(from), CycleTimes::cpu.begin() + std::ptrdiff_t(to));
    return {double(to - from), percentile(w, 0.5), percentile(w, 0.99), percentile(w, 1.0), percentile(c, 0.99),
            percentile(c, 1.0)};
}

jack_client_t *plainClient(const char *name)
{
    jack_status_t status{};
    jack_client_t *c = jack_client_open(name, JackNoStartServer, &status);
    if (c != nullptr && jack_activate(c) != 0) {
        jack_client_close(c);
        return nullptr;
    }
    return c;
}

void BM_ProcessCycleThroughConnectCutRaces(benchmark::State &state)
{
    const int period = int(state.range(0));
    OwnJackServer server(period, {QStringLiteral("-p"), QStringLiteral("4096"), QStringLiteral("-R")});
    if (!server.start()) {
        state.SkipWithError(qPrintable(server.failure()));
        return;
    }
    jack_client_t *filler = plainClient("Rir5BenchFiller");
    jack_client_t *patchbay = plainClient("Rir5BenchPatchbay");
    if (filler == nullptr || patchbay == nullptr) {
        state.SkipWithError("the clients were not made");
        return;
    }
    for (int k = 0; k < kFillerPorts; ++k)
        jack_port_register(filler, ("f" + std::to_string(k)).c_str(), JACK_DEFAULT_MIDI_TYPE,
                           k % 2 == 0 ? JackPortIsOutput : JackPortIsInput, 0);
    QString error;
    std::unique_ptr<JackMidiClient> editor = JackMidiClient::open("Rir5BenchEditor", error);
    const int out = editor ? editor->addPort("outport", JackMidiClient::Direction::Out, error) : -1;
    if (out < 0) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const std::string ours = editor->portName(out);
    LibraryLines::before = jack_error_callback;
    jack_set_error_function(&LibraryLines::said);
    CycleTimes::client = editor.get();
    JackMidiClient::tracedForTests = &CycleTimes::began;
    JackMidiClient::cycleEndedForTests = &CycleTimes::ended;
    const auto cycleMs = std::chrono::microseconds(std::int64_t(period) * 1000000 / 48000);
    Figures races, gone;
    std::vector<std::int64_t> settles;
    int racesLines = 0, goneLines = 0;
    for (auto _ : state) {
        jack_client_t *unit = plainClient("Rir5BenchUnit");
        jack_port_t *in = unit != nullptr ? jack_port_register(unit, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0) : nullptr;
        if (in == nullptr) {
            state.SkipWithError("the unit's port was not made");
            break;
        }
        const std::string peer = jack_port_name(in);
        // Chosen once the client's record has it, as the editor chooses a port it lists.
        for (int k = 0; k < 2000 && !editor->portExists(peer); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        editor->setPeer(out, peer);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Connects kept: how long after the connect's answer the cycles' graph is known to carry it.
        for (int k = 0; k < kSettles; ++k) {
            QString refused;
            editor->connectTo(out, peer, refused);
            const auto answered = std::chrono::steady_clock::now();
            while (!editor->peerSettled(out) && std::chrono::steady_clock::now() - answered < std::chrono::seconds(1))
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            settles.push_back(std::int64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                               std::chrono::steady_clock::now() - answered)
                                               .count()));
            jack_disconnect(patchbay, ours.c_str(), peer.c_str());
            std::this_thread::sleep_for(3 * cycleMs);
        }
        LibraryLines::count = 0;
        const std::size_t first = CycleTimes::count.load();
        const auto began = std::chrono::steady_clock::now();
        for (int r = 0; r < kRaces; ++r) {
            QString refused;
            editor->connectTo(out, peer, refused);
            jack_disconnect(patchbay, ours.c_str(), peer.c_str());
            std::this_thread::sleep_for(3 * cycleMs);
        }
        const std::size_t raced = CycleTimes::count.load();
        racesLines = LibraryLines::count.exchange(0);
        jack_client_close(unit);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const std::size_t last = CycleTimes::count.load();
        goneLines = LibraryLines::count.exchange(0);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        races = figures(first, raced);
        gone = figures(raced, last);
        editor->setPeer(out, std::string());
    }
    JackMidiClient::tracedForTests = nullptr;
    JackMidiClient::cycleEndedForTests = nullptr;
    CycleTimes::client = nullptr;
    editor.reset();
    jack_set_error_function(LibraryLines::before);
    jack_client_close(patchbay);
    jack_client_close(filler);
    state.counters["races_cycles"] = races.cycles;
    state.counters["races_p50_us"] = races.p50;
    state.counters["races_p99_us"] = races.p99;
    state.counters["races_max_us"] = races.max;
    state.counters["races_cpu_p99_us"] = races.cpuP99;
    state.counters["races_cpu_max_us"] = races.cpuMax;
    state.counters["races_library_lines"] = racesLines;
    state.counters["gone_cycles"] = gone.cycles;
    state.counters["gone_p50_us"] = gone.p50;
    state.counters["gone_p99_us"] = gone.p99;
    state.counters["gone_max_us"] = gone.max;
    state.counters["gone_cpu_p99_us"] = gone.cpuP99;
    state.counters["gone_cpu_max_us"] = gone.cpuMax;
    state.counters["gone_library_lines"] = goneLines;
    const double periodMs = double(period) * 1000.0 / 48000.0;
    state.counters["settle_p50_cycles"] = percentile(settles, 0.5) / 1000.0 / periodMs;
    state.counters["settle_max_cycles"] = percentile(settles, 1.0) / 1000.0 / periodMs;
}
BENCHMARK(BM_ProcessCycleThroughConnectCutRaces)
    ->ArgNames({"period"})
    ->Arg(64)
    ->Arg(256)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
