// The pacing of a bank transmission over JACK: 16 program dumps sent into one bank at the
// default interval of 250 ms, through the editor's whole send path (the transmit run, the program
// dump, the JACK transport and its process cycle, each dump waited for until a cycle took it), to
// a JACK client standing for the instrument. Reported per bank: the spacing of the dumps as they
// arrive there (mean, least and most) against the interval, and the whole bank's time as the
// benchmark's time. The argument is the server's period in frames at 48 kHz (a dummy server of
// the bench's own, started for each argument): the wait for a cycle grows with it, and the
// spacing must not.
//   build/bin/transmit_bench [--benchmark_filter=...]
#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "midi/JackMidiClient.h"
#include "midi/JackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/Module_MIDI.h"
#include "support/JackServer.h"
#include "transfer/BankClass.h"
#include "transfer/TransmitRun.h"
#include "transfer/Transmit_Support.h"
#include "transfer/WinPrgSend_supportModule.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int kProgramDumpBytes = 4695;
constexpr int kInterval = TransmitRun::IntervalDefault;

bool waitFor(const std::function<bool()> &done, int guardMs)
{
    QDeadlineTimer guard(guardMs);
    while (!done() && !guard.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}

// The instrument's side: when each program dump arrived (on the client's notice thread, as soon
// as a process cycle handed it over).
struct Arrivals {
    std::mutex lock;
    std::vector<std::chrono::steady_clock::time_point> at;

    std::size_t count()
    {
        const std::lock_guard<std::mutex> held(lock);
        return at.size();
    }
};

// A whole program record (its contents do not matter to the pacing).
QVL_PROGRAM benchProgram()
{
    QVL_PROGRAM p;
    p.Initialize_Zero();
    p.SetNameA(QByteArray("Bench"));
    return p;
}

void BM_BankSendPacingOverJack(benchmark::State &state)
{
    const int period = int(state.range(0));
    OwnJackServer server(period);
    if (!server.start()) {
        state.SkipWithError(qPrintable(QStringLiteral("no JACK dummy server of the bench's own: ") + server.failure()));
        return;
    }
    auto arrivals = std::make_shared<Arrivals>();
    QString error;
    std::unique_ptr<JackMidiClient> instrument =
        JackMidiClient::open("Rir5BenchInstrument", error, [arrivals](int, const QByteArray &message) {
            if (message.size() != kProgramDumpBytes)
                return;
            const std::lock_guard<std::mutex> held(arrivals->lock);
            arrivals->at.push_back(std::chrono::steady_clock::now());
        });
    if (!instrument || instrument->addPort("in", JackMidiClient::Direction::In, error) < 0) {
        state.SkipWithError(qPrintable(QStringLiteral("no instrument client: ") + error));
        return;
    }
    const QString instrumentIn = QString::fromStdString(instrument->name()) + QStringLiteral(":in");

    JackTransport editor(QStringLiteral("Rir5BenchEditor"));
    MIDI_Module::setTransport(&editor);
    Module_MIDI::ConnectServices();
    Services::instrumentOnLine = [] { return true; }; // the instrument stand-in answers nothing
    if (!editor.hasClient() || !waitFor([&] { return editor.openOutput(instrumentIn); }, 15000)) {
        state.SkipWithError(qPrintable(QStringLiteral("the editor's output did not open: ") + editor.lastError()));
        MIDI_Module::setTransport(nullptr);
        return;
    }
    Declaration_Module::InitBankMemory();
    WinPrgSend_supportModule::TimerSpoolPeriod = kInterval;
    bool stopped = false;
    TransmitRun::presenter() = [&stopped](TransmitRun &run) {
        run.StartCom_Action();
        waitFor([&run] { return run.isClosed() || run.failed(); }, 60000);
        stopped = run.failed();
    };

    std::vector<double> gaps;
    for (auto _ : state) {
        {
            const std::lock_guard<std::mutex> held(arrivals->lock);
            arrivals->at.clear();
        }
        BankClass &bank = Transmit_Support::stage(0);
        for (int p = 0; p < BankClass::Programs; ++p)
            bank.PRG[p] = benchProgram();
        bank.Send_Bank(0, false);
        if (stopped || !waitFor([&] { return arrivals->count() >= std::size_t(BankClass::Programs); }, 10000)) {
            state.SkipWithError("the bank send stopped or did not arrive whole");
            break;
        }
        const std::lock_guard<std::mutex> held(arrivals->lock);
        for (std::size_t i = 1; i < arrivals->at.size(); ++i)
            gaps.push_back(std::chrono::duration<double, std::milli>(arrivals->at[i] - arrivals->at[i - 1]).count());
        state.SetIterationTime(std::chrono::duration<double>(arrivals->at.back() - arrivals->at.front()).count());
    }
    TransmitRun::presenter() = nullptr;
    Transmit_Support::clearAll();
    MIDI_Module::setTransport(nullptr);
    Services::resetToDefaults();
    if (gaps.empty())
        return;
    double sum = 0;
    for (double g : gaps)
        sum += g;
    state.counters["interval_ms"] = kInterval;
    state.counters["gap_mean_ms"] = sum / double(gaps.size());
    state.counters["gap_min_ms"] = *std::min_element(gaps.begin(), gaps.end());
    state.counters["gap_max_ms"] = *std::max_element(gaps.begin(), gaps.end());
    state.counters["period_ms"] = period * 1000.0 / 48000.0;
}
BENCHMARK(BM_BankSendPacingOverJack)->Arg(256)->Arg(1024)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
