// The pacing of a bank transmission over JACK: 16 program dumps sent into one bank at the
// default interval of 250 ms, through the editor's whole send path (the transmit run, the program
// dump, the JACK transport and its process cycle, which places each dump at its frame), to a JACK
// client standing for the instrument, which stamps each dump with the frame it arrived at.
// Reported, from those frames: the smallest, the mean and the largest gap between two dumps, and
// the whole bank (first dump to last) over what the protocol asks for (15 intervals), as
// counters; the bank's time as the benchmark's time. Meanwhile a keyboard of the bench's own (a
// JACK client) plays a note on or off every 45 ms into the editor's keyboard input, which the
// editor passes through to its output: how late the latest note reached the instrument
// (note_late_max_ms, from the frame the keyboard played it to the frame it arrived) and how many
// were lost. The window's hold: the longest gap between two ticks of a 1 ms timer on the main
// thread during the send (window_hold_ms; the window's event loop, which a send must never hold).
// The first argument is the server's period in frames at 48 kHz (a dummy server of the bench's
// own, started for each argument): none of it must follow the period. With the second argument 1,
// the server stands 400 ms after the fifth dump arrived (stopped, as a wedged driver stands): the
// window must not wait for it either.
// The single sends (BM_SingleSendOverJack), each through the editor's own call over the same
// server and transport: Ctrl+T (the edit program to the instrument's edit buffer), a program
// written into a slot, and a bank request (the bank-receive run's first request). Each is made
// from the event loop with the server running or paused 2 s (SIGSTOP, from just before the send);
// reported: how long the window's call took (call_ms) and the window's hold (window_hold_ms) from
// the send until its notice has had its time (the paused server's give-up included), and when the
// longest hold ended (window_hold_end_ms, from the send). A run with no send (send:3) shows what
// the machine itself holds the window for meanwhile.
// The graph changing under the window (BM_WindowHoldThroughGraphChanges, -p 4096 and 1024): a
// program of the bench's own changes the JACK graph from a thread of its own while the window's
// event loop runs: another program's audio connection made and cut (capture_1 → playback_1,
// nothing of the editor's), a patchbay cutting the editor's output from the instrument and making
// it again, or Ctrl+T pressed from the event loop 1 ms after an unrelated connect. Reported: the
// window's longest hold (window_hold_ms; JACK2 makes a question about the graph wait up to a
// period while a change is pending, so a window that asks holds for about one), and for Ctrl+T how
// long after the key the edit buffer reached the instrument (key_to_instrument_ms, and in cycles
// of the period, key_to_instrument_cycles).
// Late cycles and bank sends (BM_BankSendOverALateReceiver, BM_BankSendsUnderLoad, -p 256): the
// instrument's client held up once in its process cycle (16 or 22 ms, from 1 to 3 cycles before
// slot 3's dump is due; an asynchronous server goes on without it and tells an xrun, a synchronous
// one waits for it), or the
// machine loaded by busy processes (one per core given) while banks go out over a server as
// scripts/run.sh starts it (synchronous, no realtime), at -p 256 and 128, meant to be pinned to 4
// cores (taskset -c 4-7) with 4 or 12 busy loops on them, and over a realtime one (-S -R).
// Reported: the banks sent, those the run stopped ("the JACK server ran late as it left; send
// again"), the slots the editor told left (and so stored) that never reached the instrument (must
// be 0), the dumps written more than once, the editor's late cycles and the server's own cycles
// begun late it did not count, and the time a bank sent whole takes (bank_s, the benchmark's time; over the 15 intervals the
// protocol asks for, bank_over_15_intervals). RIR5_BENCH_BANKS sets the banks a row sends (50).
// A receiver that falls behind and stays behind (BM_BankSendOverAStalledReceiver, -p 256 and 128):
// on a server that goes on without a late client, the instrument's client is held up once per bank
// for 100 to 600 ms at a random moment (a fixed seed), past what the server tells of it (one xrun
// as it falls late, then nothing for the server's client time-out). Reported: the banks sent, those
// stopped, the slots stored that never arrived (must be 0), the dumps written more than once, the
// late cycles, and a whole bank's time (bank_s; RIR5_BENCH_BANKS banks a row, 20 unless set).
// With `server` 1, the server is given its time-out as `--time 5000` (a spelling jackd takes) and
// the receiver is held up 700 to 2,000 ms; with 2, it is a realtime synchronous server given no
// time-out (`-S -R`: it waits twenty periods for a late client, then goes on without it), the
// receiver held up 150 to 1,500 ms; with 3 and 4, the server goes on without it after 10 and
// 40 ms (`-t 10`, `-t 40`: it tells the receiver late again every few cycles while it stays so),
// the receiver held up 100 to 600 ms.
// An instrument that misses one cycle in ten (BM_BankSendWhileTheInstrumentMissesCycles, -p 256):
// banks to an instrument whose client sleeps a period and a half in every tenth cycle, and the same
// banks to one that misses none (its quiet time), over a server that waits for a late client, one
// that goes on without it, one the editor cannot read, and two of short time-outs. Reported: the banks sent whole and
// stopped, the slots stored that never arrived whole (must be 0), the dumps written again, the
// late cycles and a whole bank's time (bank_s; RIR5_BENCH_BANKS banks a row, 5 unless set).
// A graph that churns under the window (BM_WindowThroughPortChurn, -p 1024): another client
// registers and unregisters 4,000 MIDI ports of distinct names as fast as it can, connecting each
// to one of the editor's ports and cutting it, renaming every seventh (every fortieth stays), while
// the window's event loop runs. Reported: the window's longest hold during the churn and after it
// (window_hold_ms, window_hold_after_ms), the CPU of the window's thread during the churn and in
// the second that begins one second after its end (window_cpu_pct, window_cpu_after_pct), the
// ports the editor lists once the churn is over against the MIDI ports the server has then
// (listed_ports, server_ports: the editor's own left out), and the churn's own time.
//   build/bin/transmit_bench [--benchmark_filter=...]
#include "BenchMain.h"
#include "support/JackBankSend.h"
#include "core/Declaration_Module.h"
#include "core/ZZZZZ.h"
#include "midi/MidiTransport.h"
#include "sysex/BankReceiveRun.h"
#include "transfer/TransmitRun.h"

#include "midi/JackTransport.h"
#include "midi/JackServerSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QProcess>
#include <QTimer>
#include <jack/jack.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <benchmark/benchmark.h>
#include <memory>
#include <numeric>
#include <random>
#include <atomic>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kInterval = TransmitRun::IntervalDefault;
constexpr int kNoteEveryMs = 45;
constexpr int kPausedMs = 2000; // how long the single sends' server stands

// The longest gap between two ticks of a 1 ms timer on the main thread while it runs.
class WindowHold
{
public:
    WindowHold()
    {
        m_tick.setInterval(1);
        m_tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (now - m_lastNs > m_longestNs) {
                m_longestNs = now - m_lastNs;
                m_longestEndNs = now;
            }
            m_lastNs = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_lastNs = 0;
        m_tick.start();
    }
    void stop() { m_tick.stop(); }
    double longestMs() const { return double(m_longestNs) / 1e6; }
    // When the longest gap ended, from start().
    double longestEndMs() const { return double(m_longestEndNs) / 1e6; }

private:
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestEndNs = 0;
};

// Runs the event loop for `ms`.
void settle(int ms)
{
    QElapsedTimer since;
    since.start();
    while (since.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_BankSendPacingOverJack(benchmark::State &state)
{
    const int period = int(state.range(0));
    const bool stands = state.range(1) != 0;
    JackBankSend bank(period);
    if (!bank.start() || !bank.addKeyboard(kNoteEveryMs)) {
        state.SkipWithError(qPrintable(bank.failure()));
        return;
    }
    // The editor takes in the keyboard's connection first (its look at the server's graph, which
    // may wait for a change under way, belongs to the connecting, not to the send).
    settle(300);
    WindowHold hold;
    std::vector<std::uint32_t> late;
    std::size_t notesLost = 0;
    std::vector<std::uint32_t> gaps;
    std::uint64_t spanned = 0; // frames from each bank's first dump to its last, all banks
    int banks = 0;
    for (auto _ : state) {
        const auto stand = [&bank] { bank.standAfterTheFifthDump(); };
        hold.start();
        const bool sent = bank.send(kInterval, stands ? std::function<void()>(stand) : nullptr);
        hold.stop();
        if (!sent) {
            state.SkipWithError(qPrintable(bank.failure()));
            break;
        }
        const std::vector<std::uint32_t> l = bank.noteLateness();
        late.insert(late.end(), l.begin(), l.end());
        notesLost += bank.notesLost();
        const std::vector<std::uint32_t> g = bank.gaps();
        gaps.insert(gaps.end(), g.begin(), g.end());
        spanned += std::accumulate(g.begin(), g.end(), std::uint64_t(0));
        ++banks;
        const double seconds = std::accumulate(g.begin(), g.end(), 0.0) / JackBankSend::kRate;
        state.SetIterationTime(seconds);
    }
    if (gaps.empty())
        return;
    const double protocol = double(JackBankSend::kPrograms - 1) * kInterval;
    const double bankMs = JackBankSend::framesToMs(double(spanned)) / banks;
    state.counters["interval_ms"] = kInterval;
    state.counters["period_ms"] = JackBankSend::framesToMs(period);
    state.counters["gap_min_ms"] = JackBankSend::framesToMs(*std::min_element(gaps.begin(), gaps.end()));
    state.counters["gap_mean_ms"] = JackBankSend::framesToMs(double(spanned) / double(gaps.size()));
    state.counters["gap_max_ms"] = JackBankSend::framesToMs(*std::max_element(gaps.begin(), gaps.end()));
    state.counters["bank_over_protocol"] = bankMs / protocol;
    state.counters["window_hold_ms"] = hold.longestMs();
    if (!late.empty())
        state.counters["note_late_max_ms"] = JackBankSend::framesToMs(*std::max_element(late.begin(), late.end()));
    state.counters["notes_played"] = double(late.size() + notesLost);
    state.counters["notes_lost"] = double(notesLost);
}
BENCHMARK(BM_BankSendPacingOverJack)
    ->ArgNames({"period", "stands"})
    ->Args({64, 0})
    ->Args({256, 0})
    ->Args({1024, 0})
    ->Args({4096, 0})
    ->Args({256, 1})
    ->Args({1024, 1})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Nothing: no send at all, the same event loop and server run or paused: what the machine holds
// the window for by itself, the yardstick of the others.
enum SingleSend { CtrlT, ProgramWrite, BankRequest, Nothing };

void BM_SingleSendOverJack(benchmark::State &state)
{
    const int period = int(state.range(0));
    const auto kind = SingleSend(state.range(1));
    const bool paused = state.range(2) != 0;
    JackBankSend bank(period);
    if (!bank.start()) {
        state.SkipWithError(qPrintable(bank.failure()));
        return;
    }
    Declaration_Module::EVL_EDIT.Initialize_Zero();
    Declaration_Module::RA5_PROG(0, 1).Initialize_Zero();
    settle(300);
    double callMsMax = 0;
    double holdMsMax = 0;
    double holdEndMs = 0; // when the longest hold ended, from the send's start
    for (auto _ : state) {
        WindowHold hold;
        BankReceiveRun run;
        std::thread side;
        if (paused) {
            bank.server().pause(true); // returns once the server stands
            side = std::thread([&bank] {
                std::this_thread::sleep_for(std::chrono::milliseconds(kPausedMs));
                bank.server().pause(false);
            });
        }
        double callMs = 0;
        hold.start();
        QTimer::singleShot(0, [&] {
            QElapsedTimer call;
            call.start();
            switch (kind) {
            case CtrlT:
                ZZZZZ::Send_Edit_Program(Declaration_Module::EVL_EDIT, true);
                break;
            case ProgramWrite:
                ZZZZZ::Write_Program(Declaration_Module::RA5_PROG(0, 1), 0, 1, true);
                break;
            case BankRequest:
                run.ShowREC(0);
                break;
            case Nothing:
                break;
            }
            callMs = double(call.nsecsElapsed()) / 1e6;
        });
        // Its notice, or the paused server's give-up, has had its time.
        settle(paused ? kPausedMs + MidiTransport::PacedGiveUpMs / 2 : 400);
        hold.stop();
        if (side.joinable())
            side.join();
        run.Event_Close();
        settle(200);
        callMsMax = std::max(callMsMax, callMs);
        if (hold.longestMs() > holdMsMax) {
            holdMsMax = hold.longestMs();
            holdEndMs = hold.longestEndMs();
        }
        state.SetIterationTime(callMs / 1000.0);
    }
    state.counters["period_ms"] = JackBankSend::framesToMs(period);
    state.counters["call_ms"] = callMsMax;
    state.counters["window_hold_ms"] = holdMsMax;
    state.counters["window_hold_end_ms"] = holdEndMs;
}
BENCHMARK(BM_SingleSendOverJack)
    ->ArgNames({"period", "send", "paused"})
    ->ArgsProduct({{4096}, {CtrlT, ProgramWrite, BankRequest, Nothing}, {0, 1}})
    ->Args({256, CtrlT, 0})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What changes the graph while the window runs.
enum GraphChange { Elsewhere, OutputCutAndRemade, CtrlTAfterAConnect };

void BM_WindowHoldThroughGraphChanges(benchmark::State &state)
{
    const int period = int(state.range(0));
    const auto change = GraphChange(state.range(1));
    JackBankSend bank(period);
    if (!bank.start()) {
        state.SkipWithError(qPrintable(bank.failure()));
        return;
    }
    jack_status_t status{};
    jack_client_t *patchbay = jack_client_open("Rir5BenchPatchbay", JackNoStartServer, &status);
    if (patchbay == nullptr || jack_activate(patchbay) != 0) {
        state.SkipWithError("the patchbay's client was not made");
        return;
    }
    Declaration_Module::EVL_EDIT.Initialize_Zero();
    const QByteArray out = bank.editorOutput().toUtf8();
    const QByteArray instrument = bank.instrumentInput().toUtf8();
    settle(300);
    double holdMax = 0;
    double keyMsMax = 0;
    double keyCyclesMax = 0;
    constexpr int kRounds = 4;
    for (auto _ : state) {
        WindowHold hold;
        hold.start();
        std::atomic<std::uint32_t> keyFrame{0};
        std::atomic<std::size_t> before{0};
        std::atomic<bool> done{false};
        std::thread side([&] {
            for (int round = 0; round < kRounds; ++round) {
                switch (change) {
                case Elsewhere:
                    jack_connect(patchbay, "system:capture_1", "system:playback_1");
                    std::this_thread::sleep_for(std::chrono::milliseconds(150));
                    jack_disconnect(patchbay, "system:capture_1", "system:playback_1");
                    break;
                case OutputCutAndRemade:
                    jack_disconnect(patchbay, out.constData(), instrument.constData());
                    std::this_thread::sleep_for(std::chrono::milliseconds(150));
                    jack_connect(patchbay, out.constData(), instrument.constData());
                    break;
                case CtrlTAfterAConnect:
                    jack_connect(patchbay, "system:capture_1", "system:playback_1");
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    before = bank.sysexSoFar();
                    keyFrame = bank.frameNow();
                    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
                        ZZZZZ::Send_Edit_Program(Declaration_Module::EVL_EDIT, true);
                    }, Qt::QueuedConnection);
                    std::this_thread::sleep_for(std::chrono::milliseconds(150));
                    jack_disconnect(patchbay, "system:capture_1", "system:playback_1");
                    if (bank.sysexSoFar() > before) {
                        const double frames = double(std::uint32_t(bank.sysexFrame(before) - keyFrame));
                        keyMsMax = std::max(keyMsMax, JackBankSend::framesToMs(frames));
                        keyCyclesMax = std::max(keyCyclesMax, frames / period);
                    } else {
                        keyMsMax = std::max(keyMsMax, 1e9); // never arrived in time
                    }
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            }
            done = true;
        });
        while (!done.load())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        side.join();
        settle(200);
        hold.stop();
        holdMax = std::max(holdMax, hold.longestMs());
        state.SetIterationTime(hold.longestMs() / 1000.0);
    }
    jack_client_close(patchbay);
    state.counters["period_ms"] = JackBankSend::framesToMs(period);
    state.counters["window_hold_ms"] = holdMax;
    if (change == CtrlTAfterAConnect) {
        state.counters["key_to_instrument_ms"] = keyMsMax;
        state.counters["key_to_instrument_cycles"] = keyCyclesMax;
    }
}
BENCHMARK(BM_WindowHoldThroughGraphChanges)
    ->ArgNames({"period", "change"})
    ->ArgsProduct({{4096, 1024}, {Elsewhere, OutputCutAndRemade, CtrlTAfterAConnect}})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The CPU time of the calling thread, in seconds.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The MIDI ports the server has, but those of the client `leftOut`.
std::size_t midiPortsBut(jack_client_t *probe, const std::string &leftOut)
{
    std::size_t n = 0;
    if (const char **all = jack_get_ports(probe, nullptr, JACK_DEFAULT_MIDI_TYPE, 0)) {
        for (const char **p = all; *p != nullptr; ++p)
            n += std::string(*p).rfind(leftOut + ":", 0) == 0 ? 0 : 1;
        jack_free(all);
    }
    return n;
}

// Runs the event loop as the window does (waiting for events, not polling) for `ms` at most, or
// until `done` holds (looked at every 5 ms).
void runEventLoop(int ms, const std::function<bool()> &done = {})
{
    QEventLoop loop;
    QTimer look;
    if (done) {
        look.setInterval(5);
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        look.start();
    }
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_WindowThroughPortChurn(benchmark::State &state)
{
    const int period = int(state.range(0));
    constexpr int kPorts = 4000;
    OwnJackServer server(period);
    if (!server.start()) {
        state.SkipWithError(qPrintable(server.failure()));
        return;
    }
    JackTransport editor(QStringLiteral("Rir5ChurnBench"));
    jack_status_t status{};
    jack_client_t *probe = jack_client_open("Rir5BenchProbe", JackNoStartServer, &status);
    jack_client_t *churn = jack_client_open("Rir5BenchChurn", JackNoStartServer, &status);
    if (!editor.hasClient() || probe == nullptr || churn == nullptr || jack_activate(churn) != 0) {
        state.SkipWithError("the clients were not made");
        return;
    }
    const std::string ours = editor.jackClientName().toStdString();
    const std::string in = ours + ":inport";
    const std::string out = ours + ":outport";
    settle(300);
    double holdMax = 0, holdAfterMax = 0, cpuMax = 0, cpuAfterMax = 0, churnMs = 0;
    std::size_t listed = 0, there = 0;
    for (auto _ : state) {
        std::vector<jack_port_t *> kept;
        std::atomic<bool> done{false};
        WindowHold hold;
        hold.start();
        const double cpu0 = threadCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        std::thread side([&] {
            for (int k = 0; k < kPorts; ++k) {
                const bool source = k % 2 == 0;
                const std::string name = "p" + std::to_string(k);
                jack_port_t *p = jack_port_register(churn, name.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                                    source ? JackPortIsOutput : JackPortIsInput, 0);
                if (p == nullptr)
                    continue;
                const auto from = [&] { return std::string(source ? jack_port_name(p) : out); };
                const auto to = [&] { return std::string(source ? in : jack_port_name(p)); };
                jack_connect(churn, from().c_str(), to().c_str());
                if (k % 7 == 0)
                    jack_port_rename(churn, p, (name + "r").c_str());
                jack_disconnect(churn, from().c_str(), to().c_str());
                if (k % 40 == 0)
                    kept.push_back(p);
                else
                    jack_port_unregister(churn, p);
            }
            done = true;
        });
        runEventLoop(600000, [&] { return done.load(); });
        side.join();
        const double during = double(wall.nsecsElapsed()) / 1e9;
        churnMs = std::max(churnMs, during * 1000);
        cpuMax = std::max(cpuMax, 100 * (threadCpuSeconds() - cpu0) / during);
        holdMax = std::max(holdMax, hold.longestMs());
        hold.stop();
        // The second after the churn: the window's longest hold; the second after that: its CPU
        // (no timer of the bench's own running then).
        WindowHold after;
        after.start();
        runEventLoop(1000);
        after.stop();
        holdAfterMax = std::max(holdAfterMax, after.longestMs());
        const double cpu1 = threadCpuSeconds();
        QElapsedTimer second;
        second.start();
        runEventLoop(1000);
        cpuAfterMax = std::max(cpuAfterMax, 100 * (threadCpuSeconds() - cpu1) / (double(second.nsecsElapsed()) / 1e9));
        listed = std::max<std::size_t>(listed, std::size_t(editor.sources().size() + editor.destinations().size()));
        there = midiPortsBut(probe, ours);
        state.SetIterationTime(during);
        for (jack_port_t *p : kept)
            jack_port_unregister(churn, p);
        settle(500);
    }
    jack_client_close(churn);
    jack_client_close(probe);
    state.counters["window_hold_ms"] = holdMax;
    state.counters["window_hold_after_ms"] = holdAfterMax;
    state.counters["window_cpu_pct"] = cpuMax;
    state.counters["window_cpu_after_pct"] = cpuAfterMax;
    state.counters["listed_ports"] = double(listed);
    state.counters["server_ports"] = double(there);
    state.counters["churn_ms"] = churnMs;
}
BENCHMARK(BM_WindowThroughPortChurn)
    ->ArgNames({"period"})
    ->Arg(1024)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One bank's outcome: stopped by the run, slots told left that never arrived, dumps written again.
struct BankOutcome {
    bool stopped = false;
    int storedNotArrived = 0;
    int writtenAgain = 0;
};

BankOutcome sendOneBank(JackBankSend &bank)
{
    BankOutcome o;
    const bool sent = bank.send(kInterval);
    o.stopped = !sent && bank.failure().startsWith(QStringLiteral("the bank send stopped"));
    const std::vector<int> arrivedAt = bank.arrivedSlots();
    std::vector<int> seen(JackBankSend::kPrograms, 0);
    for (int slot : arrivedAt) {
        if (slot >= 0 && slot < JackBankSend::kPrograms)
            ++seen[std::size_t(slot)];
    }
    for (std::size_t p = 0; p < bank.toldLeft() && p < seen.size(); ++p) {
        if (seen[p] == 0)
            ++o.storedNotArrived;
    }
    for (int n : seen)
        o.writtenAgain += std::max(0, n - 1);
    return o;
}

// The banks of a row: each one's outcome and time, then the row's counters.
struct BankTally {
    int banks = 0, stopped = 0, storedNotArrived = 0, writtenAgain = 0, whole = 0;
    double wholeSeconds = 0, longest = 0;

    void add(const BankOutcome &o, double seconds)
    {
        ++banks;
        stopped += o.stopped ? 1 : 0;
        storedNotArrived += o.storedNotArrived;
        writtenAgain += o.writtenAgain;
        if (!o.stopped) {
            ++whole;
            wholeSeconds += seconds;
            longest = std::max(longest, seconds);
        }
    }
    // One bank sent and timed, as the row's iteration.
    void sendOne(JackBankSend &bank, benchmark::State &state)
    {
        QElapsedTimer took;
        took.start();
        const BankOutcome o = sendOneBank(bank);
        const double seconds = double(took.nsecsElapsed()) / 1e9;
        add(o, seconds);
        state.SetIterationTime(seconds);
    }
    double meanSeconds() const { return whole > 0 ? wholeSeconds / whole : 0; }
    void report(benchmark::State &state) const
    {
        state.counters["banks"] = banks;
        state.counters["stopped"] = stopped;
        state.counters["stored_not_arrived"] = storedNotArrived;
        state.counters["written_again"] = writtenAgain;
        state.counters["bank_s"] = meanSeconds();
        state.counters["bank_s_max"] = longest;
    }
};

void BM_BankSendOverALateReceiver(benchmark::State &state)
{
    const int sleepMs = int(state.range(0));
    const int cyclesBefore = int(state.range(1));
    const bool synchronous = state.range(2) != 0;
    JackBankSend bank(256, synchronous);
    if (!bank.start()) {
        state.SkipWithError(qPrintable(bank.failure()));
        return;
    }
    settle(300);
    int banks = 0, stopped = 0, storedNotArrived = 0, writtenAgain = 0, slot3Missing = 0;
    for (auto _ : state) {
        bank.lateBeforeSlot(2, cyclesBefore, sleepMs); // slot 3 (U-1 03)
        const BankOutcome o = sendOneBank(bank);
        ++banks;
        stopped += o.stopped ? 1 : 0;
        storedNotArrived += o.storedNotArrived;
        writtenAgain += o.writtenAgain;
        const std::vector<int> arrivedAt = bank.arrivedSlots();
        slot3Missing += std::find(arrivedAt.begin(), arrivedAt.end(), 2) == arrivedAt.end() ? 1 : 0;
        state.SetIterationTime(1);
        settle(300);
    }
    state.counters["banks"] = banks;
    state.counters["stopped"] = stopped;
    state.counters["stored_not_arrived"] = storedNotArrived;
    state.counters["slot3_missing"] = slot3Missing;
    state.counters["written_again"] = writtenAgain;
}
BENCHMARK(BM_BankSendOverALateReceiver)
    ->ArgNames({"sleep_ms", "cycles_before", "sync"})
    ->ArgsProduct({{16, 22}, {3, 2, 1}, {0, 1}})
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The instrument's client falls behind and stays behind once per bank, on a server that goes on
// without a late client (no -S): held up 100 to 600 ms at a moment drawn at random (within the
// interval before a slot drawn from U-1 02 to U-1 16; a fixed seed, the same draws each run).
void BM_BankSendOverAStalledReceiver(benchmark::State &state)
{
    const int period = int(state.range(0));
    const int server = int(state.range(1));
    const QStringList options = server == 1   ? QStringList{QStringLiteral("--time"), QStringLiteral("5000")}
                                : server == 2 ? QStringList{QStringLiteral("-R")}
                                : server == 3 ? QStringList{QStringLiteral("-t"), QStringLiteral("10")}
                                : server == 4 ? QStringList{QStringLiteral("-t"), QStringLiteral("40")}
                                              : QStringList{};
    const int leastLateMs = server == 1 ? 700 : server == 2 ? 150 : 100;
    const int mostLateMs = server == 1 ? 2000 : server == 2 ? 1500 : 600;
    JackBankSend bank(period, server == 2, options);
    if (!bank.start()) {
        state.SkipWithError(qPrintable(bank.failure()));
        return;
    }
    settle(300);
    std::mt19937 draw(std::uint32_t(4711 + period));
    const int intervalCycles = kInterval * JackBankSend::kRate / 1000 / period;
    BankTally tally;
    const quint64 lateBefore = bank.editor()->lateCycles();
    for (auto _ : state) {
        const int slot = std::uniform_int_distribution<int>(1, JackBankSend::kPrograms - 1)(draw);
        const int cyclesBefore = std::uniform_int_distribution<int>(0, intervalCycles)(draw);
        const int lateMs = std::uniform_int_distribution<int>(leastLateMs, mostLateMs)(draw);
        bank.lateBeforeSlot(slot, cyclesBefore, lateMs);
        tally.sendOne(bank, state);
        settle(300);
    }
    tally.report(state);
    state.counters["late_cycles"] = double(bank.editor()->lateCycles() - lateBefore);
}
// 20 banks a row (RIR5_BENCH_BANKS sets another number): 40 stalled sends over both periods.
BENCHMARK(BM_BankSendOverAStalledReceiver)
    ->ArgNames({"period", "server"})
    ->Args({256, 0})
    ->Args({128, 0})
    ->Args({256, 1})
    ->Args({256, 2})
    ->Args({256, 3})
    ->Args({256, 4})
    ->Iterations(qEnvironmentVariableIntValue("RIR5_BENCH_BANKS") > 0 ? qEnvironmentVariableIntValue("RIR5_BENCH_BANKS") : 20)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// An instrument that misses one process cycle in ten (BM_BankSendWhileTheInstrumentMissesCycles,
// -p 256): its client sleeps a period and a half in every tenth cycle, as a receiver now and then
// held up by its machine, while banks go out at the default interval; `miss` 0 is the same bank to
// the same instrument missing none (the quiet time). Over a server that waits for a late client
// (`server` 0: -S, as scripts/run.sh starts it), one that goes on without it (1: no -S, its
// time-out read, 500 ms) and one the editor cannot read (2: no -S, no entry in the registry it
// reads: a time-out of 5 s taken), and one that goes on without it after a time-out of two periods
// (3: -t 10, as a realtime jackd given none waits), and after 40 ms (4: -t 40, a time-out short
// enough that the server tells a receiver still late again, longer than two periods). Reported: the banks sent whole and stopped, the slots told left
// (and so stored) that never arrived whole (must be 0), the dumps written more than once, the
// editor's late cycles, and a whole bank's time (bank_s).
void BM_BankSendWhileTheInstrumentMissesCycles(benchmark::State &state)
{
    const int server = int(state.range(0));
    const int missEvery = int(state.range(1));
    struct Registry {
        QByteArray path;
        explicit Registry(bool unread)
        {
            if (!unread)
                return;
            path = QByteArray("/tmp/rir5-bench-no-registry-") + QByteArray::number(qint64(::getpid()));
            ::mkdir(path.constData(), 0700);
            JackServerSettings::registryDirForTests = path.constData();
        }
        ~Registry()
        {
            if (path.isEmpty())
                return;
            JackServerSettings::registryDirForTests = nullptr;
            ::rmdir(path.constData());
        }
    } registry(server == 2);
    JackBankSend bank(256, server == 0,
                      server == 3   ? QStringList{QStringLiteral("-t"), QStringLiteral("10")}
                      : server == 4 ? QStringList{QStringLiteral("-t"), QStringLiteral("40")}
                                    : QStringList{});
    if (!bank.start()) {
        state.SkipWithError(qPrintable(bank.failure()));
        return;
    }
    settle(300);
    bank.missOneCycleIn(missEvery, 256 * 1500000 / JackBankSend::kRate);
    settle(200);
    BankTally tally;
    int wholeMissing = 0;
    const quint64 lateBefore = bank.editor()->lateCycles();
    for (auto _ : state) {
        tally.sendOne(bank, state);
        wholeMissing += int(bank.storedNotArrived(bank.wholeSlots()).size());
        settle(300);
    }
    bank.missOneCycleIn(0, 0);
    tally.report(state);
    state.counters["stored_not_whole"] = wholeMissing;
    state.counters["late_cycles"] = double(bank.editor()->lateCycles() - lateBefore);
}
BENCHMARK(BM_BankSendWhileTheInstrumentMissesCycles)
    ->ArgNames({"server", "miss"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 10}})
    ->Iterations(qEnvironmentVariableIntValue("RIR5_BENCH_BANKS") > 0 ? qEnvironmentVariableIntValue("RIR5_BENCH_BANKS") : 5)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_BankSendsUnderLoad(benchmark::State &state)
{
    const int busy = int(state.range(0));
    const int period = int(state.range(1));
    const bool realtime = state.range(2) != 0;
    JackBankSend bank(period, true, realtime ? QStringList{QStringLiteral("-R")} : QStringList{});
    if (!bank.start()) {
        state.SkipWithError(qPrintable(bank.failure()));
        return;
    }
    std::vector<std::unique_ptr<QProcess>> load;
    for (int k = 0; k < busy; ++k) {
        load.push_back(std::make_unique<QProcess>());
        load.back()->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
    }
    settle(300);
    BankTally tally;
    const quint64 lateBefore = bank.editor()->lateCycles();
    const quint64 serverLateBefore = bank.editor()->serverLateCycles();
    for (auto _ : state) {
        tally.sendOne(bank, state);
        settle(100);
    }
    for (auto &p : load) {
        p->kill();
        p->waitForFinished(2000);
    }
    tally.report(state);
    // The editor's late cycles (a client late, a cycle of its own skipped) and the server's own
    // cycles begun late, which lose nothing and are not counted.
    state.counters["late_cycles"] = double(bank.editor()->lateCycles() - lateBefore);
    state.counters["server_late"] = double(bank.editor()->serverLateCycles() - serverLateBefore);
    // A bank sent whole, start to end of the run, against the 15 intervals the protocol asks for.
    const double protocol = (JackBankSend::kPrograms - 1) * kInterval / 1000.0;
    state.counters["bank_over_15_intervals"] = tally.meanSeconds() / protocol;
}
// The banks each row sends: 50, or RIR5_BENCH_BANKS (a shorter trial).
int banksPerRow()
{
    const int asked = qEnvironmentVariableIntValue("RIR5_BENCH_BANKS");
    return asked > 0 ? asked : 50;
}
// Meant to run pinned to 4 cores (taskset -c 4-7), the busy loops with it: 4 and 12 busy loops on
// them (one and three a core, as a build running beside), at -p 256 and -p 128; with `realtime` 1,
// the server runs realtime (-S -R, as jackd runs unless told -r: it waits twenty periods for a
// late client, and a stand that long begins a wait for one).
BENCHMARK(BM_BankSendsUnderLoad)
    ->ArgNames({"busy", "period", "realtime"})
    ->Args({0, 256, 0})
    ->Args({4, 256, 0})
    ->Args({12, 256, 0})
    ->Args({4, 128, 0})
    ->Args({12, 128, 0})
    ->Args({12, 256, 1})
    ->Args({12, 128, 1})
    ->Iterations(banksPerRow())
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
