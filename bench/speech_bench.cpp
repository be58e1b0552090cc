// The window's hold while texts start: how long the main thread is held by handing the speech
// engine one text (a control's value, cutting off the one before, as quick keys do), with the
// real voice playing into a PulseAudio null sink of the bench's own — the server working, and
// the server stuck (stopped). Between texts the event loop runs a while (not timed), so that the
// voice's answers are handled and each text starts. Counter: the longest single hold.
#include "BenchMain.h"
#include "speech/PulseNullSink.h"
#include "speech/SpeechEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <memory>

namespace {

PulseNullSink &sink()
{
    static PulseNullSink s;
    return s;
}

// The bench's sound server, started once for every benchmark.
bool serverUp(benchmark::State &state)
{
    static QString why;
    static const bool up = sink().start(&why);
    if (!up)
        state.SkipWithError(qPrintable(why));
    return up;
}

void runLoop(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::msleep(1);
    }
}

// An engine whose voice has opened its sound output (a first text heard to its end).
std::unique_ptr<SpeechEngine> readyEngine()
{
    auto engine = std::make_unique<SpeechEngine>();
    bool ended = false;
    QObject::connect(engine.get(), &SpeechEngine::ended, [&ended] { ended = true; });
    engine->say(QStringLiteral("Ready"), true);
    QElapsedTimer t;
    t.start();
    while (!ended && t.elapsed() < 10000)
        runLoop(10);
    engine->disconnect();
    return engine;
}

void handOver(benchmark::State &state, SpeechEngine &engine)
{
    const int control = 0;
    int value = 0;
    double longest = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        engine.say(QStringLiteral("Cutoff Equal %1").arg(value++ % 1024), true, &control);
        const std::chrono::duration<double> held = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(held.count());
        longest = std::max(longest, held.count());
        runLoop(20);
    }
    state.counters["longest_ms"] = longest * 1000;
}

void BM_TextHandedOver_ServerWorking(benchmark::State &state)
{
    if (!serverUp(state))
        return;
    auto engine = readyEngine();
    handOver(state, *engine);
}
BENCHMARK(BM_TextHandedOver_ServerWorking)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

// Speech switched on while the server is stuck: the voice is made, opens its output and is
// handed every text while the server answers nothing.
void BM_TextHandedOver_ServerStuck(benchmark::State &state)
{
    if (!serverUp(state))
        return;
    readyEngine().reset();
    sink().hold(true);
    auto engine = std::make_unique<SpeechEngine>();
    handOver(state, *engine);
    sink().hold(false);
    engine.reset();
}
BENCHMARK(BM_TextHandedOver_ServerStuck)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
