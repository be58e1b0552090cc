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
#include "params/Ror_2_Module.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <jack/jack.h>
#include <memory>
#include <string>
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

    Rig(int period, int busy)
        : server(period)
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

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
