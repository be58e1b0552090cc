// The window's hold while texts start: how long the main thread is held per text handed to the
// speech engine (a control's value, cutting off the one before, as quick keys do), with the real
// voice playing into a PulseAudio null sink of the bench's own — the server working, and the
// server stuck (stopped).
#include "BenchMain.h"
#include "speech/PulseNullSink.h"
#include "speech/SpeechEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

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

// Per text: the main thread's time in handing it over and in handling what follows in the next
// 20 ms (the voice's answers, the text's start), the event loop's idle waits left out; the
// counter is the longest single hold (one call, or one pass of the event loop).
void handOver(benchmark::State &state, SpeechEngine &engine)
{
    using Clock = std::chrono::steady_clock;
    const int control = 0;
    int value = 0;
    double longest = 0;
    for (auto _ : state) {
        double busy = 0;
        const auto held = [&](Clock::time_point from) {
            const double s = std::chrono::duration<double>(Clock::now() - from).count();
            busy += s;
            longest = std::max(longest, s);
        };
        const auto begin = Clock::now();
        engine.say(QStringLiteral("Cutoff Equal %1").arg(value++ % 1024), true, &control);
        held(begin);
        const auto window = Clock::now();
        while (Clock::now() - window < std::chrono::milliseconds(20)) {
            const auto pass = Clock::now();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            held(pass);
            QThread::msleep(1);
        }
        state.SetIterationTime(busy);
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
    // Let go after 10 s whatever happens meanwhile (a main thread held by the server would
    // otherwise never get there).
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread guard([&] {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, std::chrono::seconds(10), [&] { return done; });
        sink().hold(false);
    });
    auto engine = std::make_unique<SpeechEngine>();
    handOver(state, *engine);
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    wake.notify_all();
    guard.join();
    engine.reset();
}
BENCHMARK(BM_TextHandedOver_ServerStuck)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
