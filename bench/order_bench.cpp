// The order the musician made, counted where the instrument hears it: the editor (its whole MIDI
// layer, over a JACK server of the bench's own) sends to the simulated instrument, in-process on
// ports of its own, which lists what arrived in order.
// BM_OrderMade: bursts of knob steps (NRPN), Ctrl+T (the edit buffer, a paced dump) and Ctrl+W
// writes made a millisecond or so apart ("k T k W k T k"), one burst an iteration. Counted:
// runs, runs whose order arrived as made (order_kept), runs where a Ctrl+T or a write made after a
// knob step arrived before it (dump_before_earlier_knob), knob steps that never arrived
// (knobs_missing), and what the window said meanwhile (said).
// BM_OrderAfterReconnect: before each burst the editor's output is cut from outside and connected
// again (a patchbay); the burst, a knob step, Ctrl+T and a knob step, is made in the event loop's
// turn that takes the output back, right after the reconnect's device inquiry. Counted: runs, order_kept (the inquiry, then the burst as made), dump_before_inquiry_or_knob
// (Ctrl+T arrived before the reconnect's inquiry or before the knob made before it),
// knobs_missing, knobs_missing_unsaid (missing in a run where the window said nothing) and said.
// BM_BurstsAcrossCuts: the same burst as the editor takes the output back, and the next cut 0 to
// 30 ms after it, whatever of it is still on its way: knob steps that never arrived, and those of
// them the window said nothing of (knobs_missing_unsaid), against Ctrl+Ts made, arrived and told
// not sent, and Ctrl+Ts told sent that never arrived (ctrl_t_told_sent_not_arrived: each round's
// edit buffer its own, so a slot would have been stored for a program the instrument never got).
// BM_KnobsDuringBank: the time from a knob step or a note made to its arrival at the instrument,
// with no send running (idle_ms_max), during a bank send (16 programs, 250 ms apart: bank_ms_max)
// and right after a Ctrl+T or a Ctrl+W write (after_dump_ms_max); steps_over
// counts those that took longer than one period + 10 ms more than the longest with no send. The
// rows `late` run on a server that goes on without a late client, with a client of the bench
// beside that stalls 1.5 periods every 1.5 s or so: the server tells late cycles, and dumps are
// written again after them (late_cycles). Knob values are checked at the end: the instrument's
// last NRPN value is the last one made (last_value_kept).
// BM_KnobsAcrossCuts and BM_KnobsAcrossAPause: knob steps made as the instrument's connection is
// cut and made again, or as the server is paused: whether the instrument ends on the value the
// screen shows (or the window says it may not), and NRPNs torn on the way.
// `busy` busy loops run beside (pin the whole bench to a few cores with taskset for a loaded
// machine). RIR5_BENCH_RUNS sets the runs a row makes (24).
//   build/bin/order_bench [--benchmark_filter=...]
#include "support/EventLoopWait.h"
#include "BenchMain.h"
#include "support/JackServer.h"
#include "support/ArrivedKinds.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"

#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "core/ZZZZZ.h"
#include "midi/JackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_RT_Module.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"
#include "midi/PacedDump.h"
#include "params/Ror_2_Module.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <jack/jack.h>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kKnobNrpn = 20;

bool waitFor(const std::function<bool()> &done, int guardMs)
{
    return TestSupport::waitFor(done, guardMs, 5, 1);
}

void spin(int ms)
{
    QDeadlineTimer until(ms);
    while (!until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Ctrl+Ts and writes told not sent (as the window tells them: the musician hears of each).
int g_dumpsFailed = 0;
// The edit buffers of the Ctrl+Ts told sent, as they were sent.
QList<QByteArray> g_editsLeft;

QString make(char step, int &value)
{
    switch (step) {
    case 'k': {
        const int v = (value++ % 120) + 1;
        MIDI_Module::Send_NRPN(kKnobNrpn, v);
        return QStringLiteral("k%1").arg(v);
    }
    case 'T': {
        const QByteArray sent = ZZZZZ::Format_T5_PROGRAM_Edit(Declaration_Module::EVL_EDIT);
        ZZZZZ::Send_Edit_Program(Declaration_Module::EVL_EDIT, false, [sent](bool left, const QString &) {
            g_dumpsFailed += left ? 0 : 1;
            if (left)
                g_editsLeft << sent;
        });
        return QStringLiteral("T");
    }
    default: {
        QVL_PROGRAM p;
        p.Initialize_Zero();
        p.SetNameA(QByteArray("Ordered"));
        ZZZZZ::Write_Program(p, 0, 0, false, [](bool written) { g_dumpsFailed += written ? 0 : 1; });
        return QStringLiteral("W");
    }
    }
}

// A dump (T or W) that arrived before a knob step made before it; the knob steps made that never
// arrived.
struct Outcome {
    bool kept = false;
    bool dumpBeforeEarlierKnob = false;
    bool dumpBeforeInquiry = false;
    int knobsMissing = 0;
};

Outcome judge(const QStringList &made, const QStringList &got)
{
    Outcome o;
    o.kept = made == got;
    if (made.isEmpty())
        return o;
    // The n-th of a name made is the n-th of that name arrived (dumps repeat their names).
    const auto arrivedAt = [&got](const QStringList &list, qsizetype i) {
        const qsizetype nth = list.mid(0, i).count(list.at(i));
        qsizetype at = -1;
        for (qsizetype k = 0; k <= nth; ++k) {
            at = got.indexOf(list.at(i), at + 1);
            if (at < 0)
                break;
        }
        return at;
    };
    for (qsizetype i = 0; i < made.size(); ++i) {
        const QString &m = made.at(i);
        if (m.startsWith(u'k') && !got.contains(m))
            ++o.knobsMissing;
        if (m != QLatin1String("T") && m != QLatin1String("W"))
            continue;
        const qsizetype at = arrivedAt(made, i);
        for (qsizetype j = 0; j < i && at >= 0; ++j) {
            const qsizetype earlier = arrivedAt(made, j);
            if (made.at(j).startsWith(u'k') && earlier > at)
                o.dumpBeforeEarlierKnob = true;
            if (made.at(j) == QLatin1String("q") && earlier > at)
                o.dumpBeforeInquiry = true;
        }
    }
    return o;
}

// The server, the instrument, the editor on line with it, and busy loops beside.
struct Rig {
    OwnJackServer server;
    SimInstrument instrument;
    std::unique_ptr<SimMidiPorts> ports;
    JackTransport *editor = nullptr;
    std::vector<std::unique_ptr<QProcess>> load;
    QStringList said;
    QString failure;

    Rig(int period, int busy, bool synchronous = true)
        : server(period, {}, synchronous)
    {
        if (!server.start()) {
            failure = QStringLiteral("no JACK server of its own: ") + server.failure();
            return;
        }
        ports = std::make_unique<SimMidiPorts>(&instrument);
        if (!ports->isOpen()) {
            failure = QStringLiteral("the instrument's ports: ") + ports->error();
            return;
        }
        Ror_2_Module::Load_P12_Parameters();
        Declaration_Module::EVL_EDIT.SetData(QByteArray(4096, '\0'));
        Module_MIDI::ConnectServices();
        Module_MIDI::readSettings = [] {};
        Module_MIDI::writeSettings = [] { return true; };
        Module_MIDI::makeTransport = [] { return new JackTransport(QStringLiteral("Rir5OrderBench")); };
        Services::tellUser = [this](const QString &text) { said << text; };
        MIDI_Module::setTransport(nullptr);
        N_o_t_e_s::reset();
        Module_MIDI::MIDI_INITIALIZE();
        editor = qobject_cast<JackTransport *>(MIDI_Module::transport());
        if (editor == nullptr || !waitFor([] { return N_o_t_e_s::ON_LINE; }, 20000)) {
            failure = QStringLiteral("the instrument never answered");
            return;
        }
        for (int k = 0; k < busy; ++k) {
            load.push_back(std::make_unique<QProcess>());
            load.back()->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
        }
        spin(300);
    }
    ~Rig()
    {
        for (auto &p : load) {
            p->kill();
            p->waitForFinished(2000);
        }
        MIDI_RT_Module::KillMIDI();
        Services::resetToDefaults();
        N_o_t_e_s::reset();
    }
};

// A patchbay of the bench's own beside the rig, and the name of the editor's output it cuts and
// connects again.
struct Patchbay {
    jack_client_t *client = nullptr;
    std::string ours;
    explicit Patchbay(const Rig &rig)
    {
        jack_status_t status{};
        client = jack_client_open("Rir5OrderBenchPatchbay", JackNoStartServer, &status);
        ours = (rig.editor->jackClientName() + QStringLiteral(":outport")).toStdString();
    }
    ~Patchbay()
    {
        if (client != nullptr)
            jack_client_close(client);
    }
    Patchbay(const Patchbay &) = delete;
    Patchbay &operator=(const Patchbay &) = delete;
};

int runsPerRow()
{
    const int asked = qEnvironmentVariableIntValue("RIR5_BENCH_RUNS");
    return asked > 0 ? asked : 24;
}

void BM_OrderMade(benchmark::State &state)
{
    Rig rig(int(state.range(0)), int(state.range(1)));
    if (!rig.failure.isEmpty()) {
        state.SkipWithError(qPrintable(rig.failure));
        return;
    }
    int runs = 0, kept = 0, dumpFirst = 0, missing = 0, value = 1;
    for (auto _ : state) {
        rig.instrument.clearReceived();
        QStringList made;
        for (const char c : std::string("kTkWkTk")) {
            made << make(c, value);
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        waitFor([&] { return arrivedKinds(rig.instrument).size() >= made.size(); }, 10000);
        spin(150);
        const Outcome o = judge(made, arrivedKinds(rig.instrument));
        ++runs;
        kept += o.kept ? 1 : 0;
        dumpFirst += o.dumpBeforeEarlierKnob ? 1 : 0;
        missing += o.knobsMissing;
    }
    state.counters["runs"] = runs;
    state.counters["order_kept"] = kept;
    state.counters["dump_before_earlier_knob"] = dumpFirst;
    state.counters["knobs_missing"] = missing;
    state.counters["said"] = rig.said.size();
}
BENCHMARK(BM_OrderMade)
    ->ArgNames({"period", "busy"})
    ->Args({256, 0})
    ->Args({4096, 0})
    ->Iterations(runsPerRow())
    ->Unit(benchmark::kSecond);

void BM_OrderAfterReconnect(benchmark::State &state)
{
    Rig rig(int(state.range(0)), int(state.range(1)));
    if (!rig.failure.isEmpty()) {
        state.SkipWithError(qPrintable(rig.failure));
        return;
    }
    const Patchbay bay(rig);
    if (bay.client == nullptr) {
        state.SkipWithError("no patchbay client");
        return;
    }
    jack_client_t *const patchbay = bay.client;
    const std::string &ours = bay.ours;
    int runs = 0, kept = 0, dumpFirst = 0, missing = 0, missingUnsaid = 0, value = 1;
    QStringList made;
    // In the event loop's turn that takes the output back, right after its device inquiry.
    const QMetaObject::Connection back = QObject::connect(rig.editor, &MidiTransport::reconnected, rig.editor, [&] {
        made << QStringLiteral("q");
        made << make('k', value);
        QCoreApplication::processEvents();
        made << make('T', value);
        QCoreApplication::processEvents();
        made << make('k', value);
    });
    for (auto _ : state) {
        spin(200);
        rig.instrument.clearReceived();
        made.clear();
        const qsizetype saidBefore = rig.said.size();
        jack_disconnect(patchbay, ours.c_str(), "RIR5:SOUND");
        waitFor([&] { return rig.editor->isLost(); }, 5000);
        jack_connect(patchbay, ours.c_str(), "RIR5:SOUND");
        waitFor([&] { return !made.isEmpty() && arrivedKinds(rig.instrument).size() >= made.size(); }, 10000);
        waitFor([] { return N_o_t_e_s::ON_LINE; }, 5000);
        spin(150);
        const Outcome o = judge(made, arrivedKinds(rig.instrument));
        ++runs;
        kept += o.kept ? 1 : 0;
        dumpFirst += (o.dumpBeforeEarlierKnob || o.dumpBeforeInquiry) ? 1 : 0;
        missing += o.knobsMissing;
        if (o.knobsMissing > 0 && rig.said.size() == saidBefore)
            missingUnsaid += o.knobsMissing;
    }
    QObject::disconnect(back);
    state.counters["runs"] = runs;
    state.counters["order_kept"] = kept;
    state.counters["dump_before_inquiry_or_knob"] = dumpFirst;
    state.counters["knobs_missing"] = missing;
    state.counters["knobs_missing_unsaid"] = missingUnsaid;
    state.counters["said"] = rig.said.size();
}
// Unloaded at three periods; loaded (`busy` loops: pin the bench, e.g. taskset -c 6-7) at -p 1024
// and 4096.
BENCHMARK(BM_OrderAfterReconnect)
    ->ArgNames({"period", "busy"})
    ->Args({256, 0})
    ->Args({1024, 0})
    ->Args({4096, 0})
    ->Args({1024, 4})
    ->Args({4096, 4})
    ->Iterations(runsPerRow())
    ->Unit(benchmark::kSecond);

// Bursts across cuts: the output cut and connected again, a burst made as the editor takes it
// back (a knob step, Ctrl+T, a knob step), and the next cut 0 to 30 ms later, whatever of the burst
// is still on its way. Counted over the row, once everything had its time: knob steps made, those
// that never arrived (knobs_missing), and those missing in a round where the window said nothing
// then or in the round after (knobs_missing_unsaid); Ctrl+Ts made, arrived, and told not sent
// (a Ctrl+T waits behind those before it, each settling a couple of cycles: one not taken
// PacedGiveUpMs after it was handed over is given up, and told), and those told sent whose edit
// buffer never arrived (ctrl_t_told_sent_not_arrived: never, by the trust rule).
void BM_BurstsAcrossCuts(benchmark::State &state)
{
    Rig rig(int(state.range(0)), int(state.range(1)));
    if (!rig.failure.isEmpty()) {
        state.SkipWithError(qPrintable(rig.failure));
        return;
    }
    const Patchbay bay(rig);
    if (bay.client == nullptr) {
        state.SkipWithError("no patchbay client");
        return;
    }
    jack_client_t *const patchbay = bay.client;
    const std::string &ours = bay.ours;
    int value = 1, round = 0, dumps = 0;
    g_dumpsFailed = 0;
    g_editsLeft.clear();
    std::vector<std::pair<QString, int>> knobs; // made, in which round
    bool made = false;
    const QMetaObject::Connection back = QObject::connect(rig.editor, &MidiTransport::reconnected, rig.editor, [&] {
        knobs.emplace_back(make('k', value), round);
        QCoreApplication::processEvents();
        // Each round's edit buffer its own (named for the round): one told sent is looked for.
        Declaration_Module::EVL_EDIT.SetNameA(QStringLiteral("Cut %1").arg(round).toLatin1());
        make('T', value);
        ++dumps;
        QCoreApplication::processEvents();
        knobs.emplace_back(make('k', value), round);
        made = true;
    });
    std::vector<int> saidIn; // the round each word was said in
    rig.instrument.clearReceived();
    spin(200);
    for (auto _ : state) {
        made = false;
        const qsizetype saidBefore = rig.said.size();
        jack_disconnect(patchbay, ours.c_str(), "RIR5:SOUND");
        waitFor([&] { return rig.editor->isLost(); }, 5000);
        jack_connect(patchbay, ours.c_str(), "RIR5:SOUND");
        waitFor([&] { return made; }, 5000);
        spin(int(QRandomGenerator::global()->bounded(31)));
        for (qsizetype k = saidBefore; k < rig.said.size(); ++k)
            saidIn.push_back(round);
        ++round;
    }
    // Everything made has had its time: what has not arrived by then, nor been told failed, is lost.
    const auto allIn = [&] {
        const QStringList got = arrivedKinds(rig.instrument);
        if (got.count(QStringLiteral("T")) + g_dumpsFailed < dumps)
            return false;
        return std::all_of(knobs.begin(), knobs.end(), [&got](const auto &k) { return got.contains(k.first); });
    };
    waitFor(allIn, 20000);
    spin(500);
    for (qsizetype k = qsizetype(saidIn.size()); k < rig.said.size(); ++k)
        saidIn.push_back(round);
    QObject::disconnect(back);
    const QStringList got = arrivedKinds(rig.instrument);
    if (qEnvironmentVariableIsSet("RIR5_BENCH_TRACE")) {
        QStringList madeText;
        for (const auto &[knob, r] : knobs)
            madeText << QStringLiteral("%1/%2").arg(knob).arg(r);
        qInfo("made: %s\narrived: %s", qPrintable(madeText.join(u' ')), qPrintable(got.join(u' ')));
    }
    int missing = 0, unsaid = 0;
    for (const auto &[knob, r] : knobs) {
        if (got.contains(knob))
            continue;
        ++missing;
        if (std::none_of(saidIn.begin(), saidIn.end(), [r](int s) { return s == r || s == r + 1; }))
            ++unsaid;
    }
    state.counters["knobs_made"] = double(knobs.size());
    state.counters["knobs_missing"] = missing;
    state.counters["knobs_missing_unsaid"] = unsaid;
    state.counters["ctrl_t_made"] = dumps;
    state.counters["ctrl_t_arrived"] = double(got.count(QStringLiteral("T")));
    state.counters["ctrl_t_told_failed"] = g_dumpsFailed;
    const QList<QByteArray> &heard = rig.instrument.received();
    state.counters["ctrl_t_told_sent_not_arrived"] = double(
        std::count_if(g_editsLeft.begin(), g_editsLeft.end(), [&heard](const QByteArray &m) { return !heard.contains(m); }));
    state.counters["said"] = rig.said.size();
}
BENCHMARK(BM_BurstsAcrossCuts)
    ->ArgNames({"period", "busy"})
    ->Args({1024, 0})
    ->Args({4096, 0})
    ->Args({1024, 4})
    ->Args({4096, 4})
    ->Iterations(runsPerRow())
    ->Unit(benchmark::kSecond);

// A client of the bench's own whose process cycle stalls `stallUs` every `everyMs` or so: on a
// server that goes on without a late client, the server tells late cycles.
struct Staller {
    jack_client_t *client = nullptr;
    std::atomic<bool> on{false};
    int stallUs = 0;
    jack_nframes_t every = 0;
    jack_nframes_t counted = 0;
    Staller(int period, int everyMs)
        : stallUs(period * 1500000 / 48000)
        , every(jack_nframes_t(everyMs) * 48)
    {
        jack_status_t status{};
        client = jack_client_open("Rir5OrderBenchStaller", JackNoStartServer, &status);
        if (client == nullptr)
            return;
        jack_set_process_callback(
            client,
            [](jack_nframes_t frames, void *arg) {
                auto *self = static_cast<Staller *>(arg);
                self->counted += frames;
                if (self->on.load(std::memory_order_relaxed) && self->counted >= self->every) {
                    self->counted = 0;
                    usleep(useconds_t(self->stallUs));
                }
                return 0;
            },
            this);
        jack_activate(client);
    }
    ~Staller()
    {
        if (client != nullptr)
            jack_client_close(client);
    }
    Staller(const Staller &) = delete;
    Staller &operator=(const Staller &) = delete;
};

// When each knob step (by its NRPN's value) and each note (by key) arrived.
struct Arrivals {
    QElapsedTimer clock;
    QHash<int, qint64> knobAt, noteAt;
    int lastKnob = -1;
    int dataMsb = 0;
    void take(const QByteArray &m)
    {
        if (m.size() != 3)
            return;
        const int status = quint8(m.at(0)) & 0xF0;
        if (status == 0xB0 && m.at(1) == 0x06) {
            dataMsb = int(m.at(2));
        } else if (status == 0xB0 && m.at(1) == 0x26) {
            const int value = dataMsb * 128 + int(m.at(2));
            if (!knobAt.contains(value))
                knobAt.insert(value, clock.nsecsElapsed());
            lastKnob = value;
        } else if (status == 0x90 && m.at(2) != 0) {
            if (!noteAt.contains(int(m.at(1))))
                noteAt.insert(int(m.at(1)), clock.nsecsElapsed());
        }
    }
};

// Steps made in one phase: knob values (each its own, from `first`) and note keys (20 to 119),
// each with when it was made; the arrival of each, less when it was made, in ms (-1: never arrived).
struct Steps {
    std::vector<std::pair<int, qint64>> knobs, notes;
    std::vector<bool> afterDump, noteAfterDump; // by knob, by note
    int next;
    int nextKey = 20;
    explicit Steps(int first) : next(first) {}
    void knob(Arrivals &a, bool rightAfterDump = false)
    {
        const int v = next++;
        knobs.emplace_back(v, a.clock.nsecsElapsed());
        afterDump.push_back(rightAfterDump);
        MIDI_Module::Send_NRPN(kKnobNrpn, v);
    }
    void note(Arrivals &a, bool rightAfterDump = false)
    {
        noteAfterDump.push_back(rightAfterDump);
        const int key = nextKey;
        nextKey = nextKey == 119 ? 20 : nextKey + 1;
        notes.emplace_back(key, a.clock.nsecsElapsed());
        MIDI_Module::Send_CC(0x90, key, 100);
        MIDI_Module::Send_CC(0x80, key, 0);
    }
    static double ms(qint64 ns) { return double(ns) / 1e6; }
    // Each step's time to arrive, in ms; -1 for one that never did.
    std::vector<double> took(const Arrivals &a, std::vector<bool> *afterDumpOut = nullptr) const
    {
        std::vector<double> t;
        for (std::size_t i = 0; i < knobs.size(); ++i) {
            const auto &[v, at] = knobs[i];
            t.push_back(a.knobAt.contains(v) ? ms(a.knobAt.value(v) - at) : -1);
            if (afterDumpOut)
                afterDumpOut->push_back(afterDump[i]);
        }
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const auto &[k, at] = notes[i];
            t.push_back(a.noteAt.contains(k) ? ms(a.noteAt.value(k) - at) : -1);
            if (afterDumpOut)
                afterDumpOut->push_back(noteAfterDump[i]);
        }
        return t;
    }
};

void BM_KnobsDuringBank(benchmark::State &state)
{
    const int period = int(state.range(0));
    const bool late = state.range(1) != 0;
    Rig rig(period, 0, !late);
    if (!rig.failure.isEmpty()) {
        state.SkipWithError(qPrintable(rig.failure));
        return;
    }
    std::unique_ptr<Staller> staller;
    if (late) {
        staller = std::make_unique<Staller>(period, 1500);
        if (staller->client == nullptr) {
            state.SkipWithError("no staller client");
            return;
        }
    }
    Arrivals arrivals;
    arrivals.clock.start();
    const QMetaObject::Connection heard =
        QObject::connect(&rig.instrument, &SimInstrument::arrived, [&arrivals](const QByteArray &m) { arrivals.take(m); });
    const std::uint64_t lateBefore = rig.editor->lateCycles();
    const double periodMs = period * 1000.0 / 48000;
    QRandomGenerator *random = QRandomGenerator::global();
    double idleMax = 0, bankMax = 0, afterDumpMax = 0;
    int steps = 0, missing = 0, over = 0, lastKept = 0, banks = 0, programsFailed = 0;
    std::vector<double> bankTook;
    std::vector<bool> bankAfterDump;
    QVL_PROGRAM program;
    program.Initialize_Zero();
    program.SetNameA(QByteArray("Bank"));
    const QByteArray dump = ZZZZZ::Format_T5_PROGRAM(program, 1, 0);
    for (auto _ : state) {
        if (staller)
            staller->on = true;
        // With no send running: 12 knob steps and 4 notes, 20 to 50 ms apart.
        arrivals.knobAt.clear();
        arrivals.noteAt.clear();
        Steps idle(1000 + 1000 * (banks % 8));
        for (int i = 0; i < 16; ++i) {
            if (i % 4 == 3)
                idle.note(arrivals);
            else
                idle.knob(arrivals);
            spin(20 + int(random->bounded(31)));
        }
        spin(int(periodMs * 3) + 300);
        for (double t : idle.took(arrivals)) {
            ++steps;
            if (t < 0)
                ++missing;
            else
                idleMax = std::max(idleMax, t);
        }
        // During a bank: the programs handed over one after the other, 250 ms apart, as the bank
        // transmission does; knob steps and notes 20 to 50 ms apart.
        arrivals.knobAt.clear();
        arrivals.noteAt.clear();
        Steps during(9000 + 1000 * (banks % 7));
        PacedDump sender;
        int sent = 0;
        bool bankDone = false;
        const std::function<void()> sendNext = [&] {
            if (sent == 16) {
                bankDone = true;
                return;
            }
            ++sent;
            if (!sender.send(dump, 250))
                bankDone = true;
        };
        QObject::connect(&sender, &PacedDump::left, &sender, [&] { sendNext(); });
        QObject::connect(&sender, &PacedDump::failed, &sender, [&](const QString &) {
            ++programsFailed;
            sendNext();
        });
        sendNext();
        int made = 0;
        while (!bankDone) {
            ++made;
            if (made % 4 == 3) {
                during.note(arrivals);
            } else {
                during.knob(arrivals);
            }
            spin(20 + int(random->bounded(31)));
            if (during.notes.size() >= 90)
                break;
        }
        waitFor([&] { return bankDone; }, 20000);
        // With no bank: a Ctrl+T or a Ctrl+W write, a knob step right after it, and a note and a
        // knob step 20 to 50 ms later, eight times, 300 ms apart.
        for (int i = 0; i < 8; ++i) {
            int v = 0;
            make(i % 2 == 0 ? 'T' : 'W', v);
            during.knob(arrivals, true);
            spin(20 + int(random->bounded(31)));
            during.note(arrivals, true);
            during.knob(arrivals, true);
            spin(300);
        }
        spin(int(periodMs * 3) + 500);
        ++banks;
        const int lastMade = during.knobs.empty() ? -1 : during.knobs.back().first;
        lastKept += arrivals.lastKnob == lastMade ? 1 : 0;
        std::vector<bool> afterDump;
        const std::vector<double> took = during.took(arrivals, &afterDump);
        for (std::size_t i = 0; i < took.size(); ++i) {
            ++steps;
            if (took[i] < 0) {
                ++missing;
                continue;
            }
            bankTook.push_back(took[i]);
            bankAfterDump.push_back(afterDump[i]);
            if (afterDump[i])
                afterDumpMax = std::max(afterDumpMax, took[i]);
            else
                bankMax = std::max(bankMax, took[i]);
        }
        if (staller)
            staller->on = false;
        spin(300);
    }
    QObject::disconnect(heard);
    for (double t : bankTook)
        over += t > idleMax + periodMs + 10 ? 1 : 0;
    state.counters["banks"] = banks;
    state.counters["steps"] = steps;
    state.counters["missing"] = missing;
    state.counters["idle_ms_max"] = idleMax;
    state.counters["bank_ms_max"] = bankMax;
    state.counters["after_dump_ms_max"] = afterDumpMax;
    state.counters["steps_over"] = over;
    state.counters["last_value_kept"] = lastKept;
    state.counters["programs_failed"] = programsFailed;
    state.counters["late_cycles"] = double(rig.editor->lateCycles() - lateBefore);
    state.counters["said"] = rig.said.size();
}
// RIR5_BENCH_BANKS sets the banks a row sends (4).
int banksPerRow()
{
    const int asked = qEnvironmentVariableIntValue("RIR5_BENCH_BANKS");
    return asked > 0 ? asked : 4;
}
BENCHMARK(BM_KnobsDuringBank)
    ->ArgNames({"period", "late"})
    ->Args({256, 0})
    ->Args({1024, 0})
    ->Args({4096, 0})
    ->Args({256, 1})
    ->Args({1024, 1})
    ->Args({4096, 1})
    ->Iterations(banksPerRow())
    ->Unit(benchmark::kSecond);

// What the instrument ends on for the knob's NRPN (the value of its last whole NRPN, -1: none),
// and how many NRPNs arrived torn (a parameter number's first control change not followed by the
// other three of the same message).
struct NrpnHeard {
    int last = -1;
    int torn = 0;
};
NrpnHeard nrpnHeard(const QList<QByteArray> &received)
{
    NrpnHeard h;
    QList<int> ccs; // the control numbers in order, and their values after each
    QList<int> values;
    for (const QByteArray &m : received) {
        if (m.size() == 3 && (quint8(m.at(0)) & 0xF0) == 0xB0) {
            ccs << int(m.at(1));
            values << int(m.at(2));
        }
    }
    for (qsizetype i = 0; i < ccs.size(); ++i) {
        if (ccs.at(i) != 99)
            continue;
        const bool whole = i + 3 < ccs.size() && ccs.at(i + 1) == 98 && ccs.at(i + 2) == 6 && ccs.at(i + 3) == 38;
        if (!whole) {
            ++h.torn;
            continue;
        }
        if (values.at(i) * 128 + values.at(i + 1) == kKnobNrpn)
            h.last = values.at(i + 2) * 128 + values.at(i + 3);
    }
    return h;
}

// Knob steps across cuts: four knob steps 0 to 5 ms apart, the instrument's connection cut by a
// patchbay 0 to 30 ms after them and connected again `reconnect` ms later. Counted over the rounds:
// rounds where the instrument did not end on the last value made (the screen's) once it was back
// (value_differs) and those of them the window said nothing of (value_differs_unsaid), NRPNs that
// arrived torn, and knob steps the MIDI layer refused at once (refused_at_once).
void BM_KnobsAcrossCuts(benchmark::State &state)
{
    Rig rig(int(state.range(0)), 0);
    if (!rig.failure.isEmpty()) {
        state.SkipWithError(qPrintable(rig.failure));
        return;
    }
    const Patchbay bay(rig);
    if (bay.client == nullptr) {
        state.SkipWithError("no patchbay client");
        return;
    }
    const int reconnectMs = int(state.range(1));
    QRandomGenerator *random = QRandomGenerator::global();
    int rounds = 0, differs = 0, differsUnsaid = 0, torn = 0, value = 0, refused = 0;
    for (auto _ : state) {
        spin(200);
        rig.instrument.clearReceived();
        const qsizetype saidBefore = rig.said.size();
        int last = 0;
        for (int i = 0; i < 4; ++i) {
            last = (value++ % 1000) + 1;
            refused += MIDI_Module::Send_NRPN(kKnobNrpn, last) ? 0 : 1;
            QThread::msleep(random->bounded(6));
        }
        QThread::msleep(random->bounded(31));
        jack_disconnect(bay.client, bay.ours.c_str(), "RIR5:SOUND");
        spin(reconnectMs);
        jack_connect(bay.client, bay.ours.c_str(), "RIR5:SOUND");
        waitFor([&] { return !rig.editor->isLost(); }, 5000);
        waitFor([] { return N_o_t_e_s::ON_LINE; }, 5000);
        spin(300);
        const NrpnHeard h = nrpnHeard(rig.instrument.received());
        ++rounds;
        torn += h.torn;
        if (h.last != last) {
            ++differs;
            if (rig.said.size() == saidBefore)
                ++differsUnsaid;
            if (qEnvironmentVariableIsSet("RIR5_BENCH_TRACE")) {
                QStringList got;
                for (const QByteArray &m : rig.instrument.received())
                    got << QString::fromLatin1(m.left(3).toHex());
                qInfo("made up to %d, the instrument ends on %d: %s", last, h.last, qPrintable(got.join(u' ')));
            }
        }
    }
    state.counters["rounds"] = rounds;
    state.counters["value_differs"] = differs;
    state.counters["value_differs_unsaid"] = differsUnsaid;
    state.counters["torn_nrpns"] = torn;
    state.counters["refused_at_once"] = refused;
    state.counters["said"] = rig.said.size();
}
BENCHMARK(BM_KnobsAcrossCuts)
    ->ArgNames({"period", "reconnect_ms"})
    ->Args({1024, 40})
    ->Args({4096, 40})
    ->Args({1024, 600})
    ->Args({4096, 600})
    ->Iterations(runsPerRow())
    ->Unit(benchmark::kSecond);

// Knob steps across a paused server: on a server that goes on without a late client (and one that
// waits for it), the server paused for 2 s (SIGSTOP, SIGCONT) while knob steps are made every 50 ms
// or so. Counted: rounds where the instrument did not end on the last value made (value_differs),
// those the window said nothing of, and NRPNs that arrived torn.
void BM_KnobsAcrossAPause(benchmark::State &state)
{
    Rig rig(int(state.range(0)), 0, state.range(1) != 0);
    if (!rig.failure.isEmpty()) {
        state.SkipWithError(qPrintable(rig.failure));
        return;
    }
    QRandomGenerator *random = QRandomGenerator::global();
    int rounds = 0, differs = 0, differsUnsaid = 0, torn = 0, value = 0;
    for (auto _ : state) {
        spin(300);
        rig.instrument.clearReceived();
        const qsizetype saidBefore = rig.said.size();
        int last = 0;
        rig.server.pause(true);
        QElapsedTimer paused;
        paused.start();
        while (paused.elapsed() < 2000) {
            last = (value++ % 1000) + 1;
            MIDI_Module::Send_NRPN(kKnobNrpn, last);
            spin(30 + int(random->bounded(41)));
        }
        rig.server.pause(false);
        spin(1500);
        const NrpnHeard h = nrpnHeard(rig.instrument.received());
        ++rounds;
        torn += h.torn;
        if (h.last != last) {
            ++differs;
            if (rig.said.size() == saidBefore)
                ++differsUnsaid;
        }
    }
    state.counters["rounds"] = rounds;
    state.counters["value_differs"] = differs;
    state.counters["value_differs_unsaid"] = differsUnsaid;
    state.counters["torn_nrpns"] = torn;
    state.counters["said"] = rig.said.size();
}
BENCHMARK(BM_KnobsAcrossAPause)
    ->ArgNames({"period", "synchronous"})
    ->Args({1024, 0})
    ->Args({1024, 1})
    ->Iterations(runsPerRow())
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
