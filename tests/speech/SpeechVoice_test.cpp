// Speech with the real voice: the offline voice ("flite") playing through its own sound output into a
// PulseAudio null sink that the test starts, driven as the editor drives it (TalkNow, the speech
// timer, the engine). Heard: when each text begins and ends, and whether the voice got to its
// end, as the engine tells it, and the sound itself, recorded from the null sink's monitor.
#include "PulseNullSink.h"
#include "SinkRecording.h"
#include "speech/Module_V_I_M.h"
#include "speech/SpeechEngine.h"
#include "support/EventLoopWait.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <pthread.h>
#include <sched.h>

#ifdef RIR5_HAVE_FLITE
extern "C" {
#include <flite/flite.h>
cst_voice *register_cmu_us_kal16(const char *voxdir);
}
#endif

namespace {

// Two cores of the test's own (the last two it may run on): the voice's thread is started on
// them (it takes the cores of the thread that starts it), and busy loops keep them busy.
cpu_set_t voiceCores()
{
    cpu_set_t all, two;
    CPU_ZERO(&two);
    if (sched_getaffinity(0, sizeof all, &all) != 0)
        return two;
    int taken = 0;
    for (int c = CPU_SETSIZE - 1; c >= 0 && taken < 2; --c) {
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &two);
            ++taken;
        }
    }
    return two;
}

// While it lives, the calling thread runs on `cores` only (threads it starts meanwhile keep them).
class PinnedTo
{
public:
    explicit PinnedTo(const cpu_set_t &cores)
    {
        pthread_getaffinity_np(pthread_self(), sizeof m_was, &m_was);
        pthread_setaffinity_np(pthread_self(), sizeof cores, &cores);
    }
    ~PinnedTo() { pthread_setaffinity_np(pthread_self(), sizeof m_was, &m_was); }

private:
    cpu_set_t m_was;
};

// `count` threads spinning on `cores` (a machine busy for a moment, there for the whole time),
// until the test ends them, and 90 s at most.
class BusyLoops
{
public:
    BusyLoops(const cpu_set_t &cores, int count)
    {
        for (int i = 0; i < count; ++i) {
            m_threads.emplace_back([this, cores] {
                pthread_setaffinity_np(pthread_self(), sizeof cores, &cores);
                const QDeadlineTimer bound(90000);
                volatile unsigned spin = 0;
                while (!m_end.load(std::memory_order_relaxed) && !bound.hasExpired()) {
                    for (int k = 0; k < 100000; ++k)
                        spin = spin + 1;
                }
            });
        }
    }
    ~BusyLoops()
    {
        m_end = true;
        for (std::thread &t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_end{false};
    std::vector<std::thread> m_threads;
};

// The voice's own rendition of a text (the samples the offline voice makes of it), as sound.
SinkRecording::Sound renditionOf(const QString &text)
{
#ifdef RIR5_HAVE_FLITE
    static cst_voice *voice = [] {
        flite_init();
        return register_cmu_us_kal16(nullptr);
    }();
    cst_wave *wave = voice ? flite_text_to_wave(text.toUtf8().constData(), voice) : nullptr;
    if (!wave)
        return {};
    const SinkRecording::Sound s = SinkRecording::soundOf(wave->samples, wave->num_samples);
    delete_wave(wave);
    return s;
#else
    Q_UNUSED(text);
    return {};
#endif
}

struct Spoken
{
    QString text;
    qint64 began;
    qint64 ended = -1;
    bool whole = false;
    qint64 length() const { return ended - began; }
};

class RealVoice : public ::testing::Test
{
protected:
    static PulseNullSink &sink()
    {
        static PulseNullSink s;
        return s;
    }
    static void SetUpTestSuite()
    {
        static QString why;
        static const bool started = sink().start(&why);
        sinkFailure() = started ? QString() : why;
    }
    static QString &sinkFailure()
    {
        static QString failure;
        return failure;
    }

    std::unique_ptr<SpeechEngine> engine;
    QList<Spoken> heard;
    QElapsedTimer clock;
    SinkRecording sound{clock};
    int voiceLost = 0;

    void SetUp() override
    {
#ifndef RIR5_HAVE_FLITE
        FAIL() << "built without the offline voice (scripts/packages.sh installs flite1-dev and libpulse-dev)";
#endif
        ASSERT_TRUE(sinkFailure().isEmpty()) << sinkFailure().toStdString();
        clock.start();
        QString why;
        ASSERT_TRUE(sound.start(PulseNullSink::sinkName(), &why)) << why.toStdString();
        makeEngine(true);
        if (HasFatalFailure())
            return;
        Module_V_I_M::reset();
        Module_V_I_M::hooks().speak = [this](const QString &text, bool interrupt, const void *control) {
            engine->say(text, interrupt, control);
        };
        Module_V_I_M::hooks().silence = [this] { engine->silence(); };
        Module_V_I_M::SpeechON = true;
    }
    // A new engine (its voice made anew); `ready`: a first text opens the sound output and is
    // heard before the test goes on.
    void makeEngine(bool ready)
    {
        engine = std::make_unique<SpeechEngine>();
        QObject::connect(engine.get(), &SpeechEngine::voiceLost, [this] { ++voiceLost; });
        ASSERT_TRUE(engine->available()) << "no text-to-speech engine (scripts/packages.sh installs it)";
        QObject::connect(engine.get(), &SpeechEngine::started, [this](const QString &text) {
            heard.append({text, clock.elapsed(), -1, false});
        });
        QObject::connect(engine.get(), &SpeechEngine::ended, [this](const QString &text, bool whole) {
            for (qsizetype i = heard.size() - 1; i >= 0; --i) {
                if (heard[i].text == text && heard[i].ended < 0) {
                    heard[i].ended = clock.elapsed();
                    heard[i].whole = whole;
                    return;
                }
            }
        });
        if (!ready)
            return;
        // The sound server's null sink takes up to two seconds to begin playing a new stream;
        // a first text opens the output, so that what follows measures the speech alone.
        engine->say(QStringLiteral("Ready"), true);
        ASSERT_TRUE(TestSupport::waitFor([&] { return !heard.isEmpty() && heard.back().ended >= 0; })) << said();
        runFor(2 * SpeechEngine::kQuietMs);
        heard.clear();
    }
    void TearDown() override
    {
        Module_V_I_M::reset();
        // As at the quit: the voice is let go, even while it speaks.
        engine.reset();
    }

    const Spoken *find(const QString &text) const
    {
        for (const Spoken &h : heard) {
            if (h.text == text)
                return &h;
        }
        return nullptr;
    }
    bool hasEnded(const QString &text) const
    {
        const Spoken *h = find(text);
        return h && h->ended >= 0;
    }
    // A new engine whose sound output the server gives a two-second buffer, once that output has
    // started: the server plays only once it holds its buffer, which then drains.
    void remakeWithATwoSecondServerBuffer() { remakeOn(nullptr, 2000); }
    // A new engine whose voice's thread runs on `cores` (null: wherever), its sound output opened
    // with the client's latency setting `latencyMs` (PULSE_LATENCY_MSEC; 0: the server's own).
    void remakeOn(const cpu_set_t *cores, int latencyMs)
    {
        engine.reset();
        if (latencyMs > 0)
            qputenv("PULSE_LATENCY_MSEC", QByteArray::number(latencyMs));
        {
            std::optional<PinnedTo> pinned;
            if (cores)
                pinned.emplace(*cores);
            makeEngine(true);
        }
        qunsetenv("PULSE_LATENCY_MSEC");
        if (HasFatalFailure())
            return;
        // A long buffer plays once full, then drains.
        runFor(latencyMs > 1000 ? latencyMs + 500 : 300);
    }

    void runFor(int ms)
    {
        QElapsedTimer t;
        t.start();
        TestSupport::waitFor([&] { return t.elapsed() >= ms; }, ms + 1000, 1, 0);
    }
    std::string said() const
    {
        std::string s;
        for (const Spoken &h : heard) {
            s += "\n  " + h.text.toStdString() + ": " + std::to_string(h.began) + " to " + std::to_string(h.ended)
                 + (h.whole ? "" : " (not whole)");
        }
        return s;
    }
};


// The window's longest hold while it runs: a 5 ms timer on the main thread, and the largest
// lateness of its firings.
class HoldProbe
{
public:
    explicit HoldProbe(const QElapsedTimer &clock)
        : m_clock(clock)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kPeriodMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            if (m_last >= 0)
                m_longest = qMax(m_longest, now - m_last - kPeriodMs);
            m_last = now;
        });
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }
    // The test's own wait just before (starting or stopping the server) is not the window's.
    void skip() { m_last = -1; }

private:
    static constexpr int kPeriodMs = 5;
    const QElapsedTimer &m_clock;
    QTimer m_timer;
    qint64 m_last = -1;
    qint64 m_longest = 0;
};

// Lets a held sound server go on after `ms` whatever the test does meanwhile (a window held by
// it would never get there), or as soon as release() is called.
class HoldGuard
{
public:
    HoldGuard(PulseNullSink &sink, int ms)
        : m_thread([this, &sink, ms] {
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_released; });
            sink.hold(false);
        })
    {
    }
    ~HoldGuard() { release(); }
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
    std::thread m_thread;
};

const QString kCause = QStringLiteral("Stopped at U-1 04: the MIDI port RIR5:SOUND has gone");
const QString kCount = QStringLiteral("Written: 3 of 10 programs. The rest were not sent.");
const QString kGroup = QStringLiteral("Group Oscillators");
const QString kStatus = QStringLiteral("Status VEV 5 Connected");

// A send's stop says its cause and its count in one moment: the cause is heard to its end, then
// the count; a later moment cuts the count off and is heard at once.
TEST_F(RealVoice, EveryTextOfAMomentIsHeardWholeAndALaterMomentCutsIn)
{
    Module_V_I_M::TalkNow(kCause);
    Module_V_I_M::TalkNow(kCount);
    ASSERT_TRUE(TestSupport::waitFor([&] { return find(kCount) != nullptr; })) << said();
    runFor(500);
    const qint64 cutAt = clock.elapsed();
    Module_V_I_M::TalkNow(kGroup);
    ASSERT_TRUE(TestSupport::waitFor([&] { return hasEnded(kGroup); })) << said();

    ASSERT_EQ(heard.size(), 3) << said();
    const Spoken &cause = heard[0], &count = heard[1], &group = heard[2];
    EXPECT_EQ(cause.text, kCause);
    EXPECT_TRUE(cause.whole) << said();
    // The cause takes about 4 s with this voice; cut off, it would end within a fraction of one.
    EXPECT_GE(cause.length(), 2500) << said();
    EXPECT_GE(count.began, cause.ended) << said();
    EXPECT_FALSE(count.whole) << said();
    EXPECT_LT(count.ended - cutAt, 500) << said();
    EXPECT_LT(group.began - cutAt, 500) << said();
    EXPECT_TRUE(group.whole) << said();
    EXPECT_GE(group.length(), 800) << said();
}

// Quick value changes say only the latest value, at once, whatever is being read; the status
// texts waiting are still read after it.
TEST_F(RealVoice, TheLatestValueStartsWithinHalfASecondAndNoStatusTextIsDropped)
{
    const int control = 0, other = 0;
    Module_V_I_M::TalkNow(kCause);
    Module_V_I_M::TalkNow(kStatus);
    ASSERT_TRUE(TestSupport::waitFor([&] { return find(kCause) != nullptr; })) << said();
    runFor(300);

    // Ten changes handled in one moment.
    for (int v = 50; v < 60; ++v)
        Module_V_I_M::TalkNow(QStringLiteral("Cutoff Equal %1").arg(v), &control);
    const qint64 tenAt = clock.elapsed();
    const QString tenth = QStringLiteral("Cutoff Equal 59");
    ASSERT_TRUE(TestSupport::waitFor([&] { return find(tenth) != nullptr; }, 3000)) << said();
    EXPECT_LT(find(tenth)->began - tenAt, 500) << said();
    std::cout << "the tenth value began " << find(tenth)->began - tenAt << " ms after the keys\n";

    // A hundred, 8 ms apart (a key held down).
    qint64 lastAt = 0;
    for (int v = 1; v <= 100; ++v) {
        Module_V_I_M::TalkNow(QStringLiteral("Resonance Equal %1").arg(v), &other);
        lastAt = clock.elapsed();
        runFor(8);
    }
    const QString hundredth = QStringLiteral("Resonance Equal 100");
    ASSERT_TRUE(TestSupport::waitFor([&] { return find(hundredth) != nullptr; }, 3000)) << said();
    EXPECT_LT(find(hundredth)->began - lastAt, 500) << said();
    std::cout << "the hundredth value began " << find(hundredth)->began - lastAt << " ms after its key\n";

    // The status text waiting is read after the values: none is dropped.
    ASSERT_TRUE(TestSupport::waitFor([&] { return hasEnded(kStatus); })) << said();
    EXPECT_GT(find(kStatus)->began, find(hundredth)->began) << said();
    // Of the ten only the latest was said, and no older value followed the latest.
    for (const Spoken &h : heard) {
        if (h.text.startsWith(QStringLiteral("Cutoff"))) {
            EXPECT_EQ(h.text, tenth) << said();
        }
        if (h.text.startsWith(QStringLiteral("Resonance"))) {
            EXPECT_LE(h.began, find(hundredth)->began) << said();
        }
    }
}

// The bursts that broke the voice: a send's stop, quick keys (each cutting the one before),
// speech turned off and on while it speaks, and the quit while it speaks. Afterwards the voice
// still reads a text to its end.
TEST_F(RealVoice, BurstsLeaveTheVoiceWorking)
{
    const int control = 0;
    for (int round = 0; round < 3; ++round) {
        Module_V_I_M::TalkNow(kCause);
        Module_V_I_M::TalkNow(kCount);
        Module_V_I_M::TalkNow(QStringLiteral("Status Off line"));
        runFor(40 + 30 * round);
        for (int k = 0; k < 20; ++k) {
            Module_V_I_M::TalkNow(QStringLiteral("Cutoff Equal %1").arg(round * 20 + k), &control);
            if (k % 5 == 4)
                Module_V_I_M::TalkNow(QStringLiteral("Group %1").arg(k));
            runFor(8);
        }
        for (int k = 0; k < 4; ++k) {
            Module_V_I_M::TalkNow(QStringLiteral("Parameter List Cutoff %1").arg(k));
            runFor(k * 15);
            Module_V_I_M::Speech_Enable();
            runFor(10);
            Module_V_I_M::Speech_Enable();
        }
    }
    runFor(1000);
    Module_V_I_M::TalkNow(kGroup);
    ASSERT_TRUE(TestSupport::waitFor([&] { return hasEnded(kGroup); }, 30000)) << said();
    EXPECT_TRUE(find(kGroup)->whole) << said();

    Module_V_I_M::TalkNow(kCause);
    ASSERT_TRUE(TestSupport::waitFor([&] { return find(kCause) && heard.back().text == kCause; })) << said();
    runFor(200);
    engine.reset();
    runFor(300);
}

// A send stopped while its rows are still being told: a row cut off by the next one, or by the
// stop, is never heard, whether it sounded already or was still being made, and the stop's cause
// begins at once, with the server's own buffer and with a two-second one (which would hold a
// whole row written into it). Judged from the sound: after the stop only the cause and its count
// are heard, as long as they take alone.
TEST_F(RealVoice, ATextCutOffIsNeverHeard)
{
    for (const bool longBuffer : {false, true}) {
        SCOPED_TRACE(longBuffer ? "a 2 s server buffer" : "the server's own buffer");
        if (longBuffer) {
            remakeWithATwoSecondServerBuffer();
            ASSERT_FALSE(HasFatalFailure());
        }
        qint64 from = clock.elapsed();
        Module_V_I_M::TalkNow(kCause);
        Module_V_I_M::TalkNow(kCount);
        ASSERT_TRUE(TestSupport::waitFor([&] { return hasEnded(kCount); })) << said();
        runFor(400);
        const QList<SinkRecording::Span> alone = sound.spans(from);
        ASSERT_FALSE(alone.isEmpty()) << sound.describe(from);
        const qint64 aloneMs = alone.back().end - alone.front().begin;
        heard.clear();

        from = clock.elapsed();
        const QString row2 = QStringLiteral("To: U-1 02 Transmitting"), row3 = QStringLiteral("To: U-1 03 Transmitting");
        Module_V_I_M::TalkNow(row2);
        runFor(150);
        Module_V_I_M::TalkNow(row3);
        runFor(150);
        const qint64 stopAt = clock.elapsed();
        Module_V_I_M::TalkNow(kCause);
        Module_V_I_M::TalkNow(kCount);
        ASSERT_TRUE(TestSupport::waitFor([&] { return hasEnded(kCount); })) << said();
        runFor(400);
        const QList<SinkRecording::Span> after = sound.spans(stopAt);
        ASSERT_FALSE(after.isEmpty()) << sound.describe(from);
        std::cout << (longBuffer ? "a 2 s server buffer" : "the server's own buffer") << ": the cause and count alone "
                  << aloneMs << " ms; the sound ended " << after.back().end - stopAt << " ms after the stop\n";

        for (const QString &row : {row2, row3}) {
            const Spoken *h = find(row);
            EXPECT_TRUE(!h || !h->whole) << row.toStdString() << said();
        }
        ASSERT_NE(find(kCause), nullptr) << said();
        EXPECT_LT(find(kCause)->began - stopAt, 500) << said();
        // What sounded of the rows is at most the little written ahead of the sound.
        EXPECT_LE(sound.soundMs(from, stopAt + 100), 300) << sound.describe(from);
        // Nothing of the rows after the stop: the sound ends as the cause and count alone would.
        EXPECT_LE(after.back().end - stopAt, aloneMs + 600) << sound.describe(from) << said();
        heard.clear();
    }
}

// A text sounds without a break of its own, on a busy machine and whatever the server buffers:
// with two busy loops on the voice's cores, at the server's own latency and at the client
// settings' 20 ms and 300 ms, each text's sound is as long as the voice's own rendition of it
// (any break where the output ran dry would add to it), and its longest silence is the
// rendition's own. Judged from the sink's samples, recorded with a long latency so that the
// sink plays with the latency the voice's output asks for (as when nothing records).
TEST_F(RealVoice, ATextSoundsWithoutBreaksOnABusyMachine)
{
    QString why;
    ASSERT_TRUE(sound.start(PulseNullSink::sinkName(), &why, 2000)) << why.toStdString();
    const QString help = QStringLiteral(
        "Use left arrow to go back to group selector. Use up and down Arrows to select parameter. "
        "Use right arrow to select parameter values");
    const cpu_set_t cores = voiceCores();
    for (const int latencyMs : {0, 20, 300}) {
        const std::string row = latencyMs ? "a " + std::to_string(latencyMs) + " ms server latency" : "the server's own latency";
        SCOPED_TRACE(row);
        remakeOn(&cores, latencyMs);
        ASSERT_FALSE(HasFatalFailure());
        BusyLoops busy(cores, 2);
        for (const QString &text : {kCause, help}) {
            const SinkRecording::Sound own = renditionOf(text);
            ASSERT_GE(own.first, 0);
            heard.clear();
            // Judged from a mark in silence (whatever sounded before recorded already) to the
            // silence after the text.
            ASSERT_TRUE(TestSupport::waitFor([&] { return sound.silentFor(500); })) << sound.describe();
            const qint64 from = clock.elapsed(), mark = sound.samplesRecorded();
            Module_V_I_M::TalkNow(text);
            ASSERT_TRUE(TestSupport::waitFor([&] { return hasEnded(text); }, 30000)) << said();
            ASSERT_TRUE(TestSupport::waitFor([&] { return sound.silentFor(500); })) << sound.describe(from);
            const SinkRecording::Sound got = sound.soundSince(mark);
            std::cout << row << ", 2 busy loops: \"" << text.left(20).toStdString() << "...\" sounded " << got.ms()
                      << " ms (its rendition " << own.ms() << " ms), longest silence " << got.longestSilenceMs
                      << " ms (" << own.longestSilenceMs << " ms)\n";
            EXPECT_TRUE(find(text)->whole) << said();
            ASSERT_GE(got.first, 0) << sound.describe(from);
            EXPECT_LE(got.ms() - own.ms(), 30) << sound.describe(from);
            EXPECT_GE(got.ms() - own.ms(), -30) << sound.describe(from);
            EXPECT_LE(got.longestSilenceMs, own.longestSilenceMs + 30) << sound.describe(from);
        }
    }
}

// Whatever the sound server buffers (its own, or two seconds asked by its client settings), and
// with two busy loops on the voice's cores too, a value is heard within half a second of its
// key: a text begins at once however far the output writes ahead.
TEST_F(RealVoice, TheLatestValueIsHeardWithinHalfASecondWithATwoSecondServerBuffer)
{
    const int control = 0;
    int value = 60;
    // Keys pressed while the voice is quiet; the longest from a key to its value's sound.
    const auto worstOfKeys = [&](const std::string &what) {
        qint64 worst = 0;
        for (int key = 0; key < 4; ++key) {
            const qint64 keyAt = clock.elapsed();
            const QString text = QStringLiteral("Cutoff Equal %1").arg(value++);
            Module_V_I_M::TalkNow(text, &control);
            if (!TestSupport::waitFor([&] { return hasEnded(text) && sound.firstSound(keyAt) >= 0; }, 8000)) {
                ADD_FAILURE() << what << ": not heard " << sound.describe(keyAt) << said();
                return qint64(-1);
            }
            worst = qMax(worst, sound.firstSound(keyAt) - keyAt);
            runFor(600);
        }
        std::cout << what << ": a value was heard at most " << worst << " ms after its key\n";
        return worst;
    };
    const cpu_set_t cores = voiceCores();
    for (const bool busyCores : {false, true}) {
        for (const int latencyMs : {0, 2000}) {
            const std::string row = std::string(latencyMs ? "a 2 s server buffer" : "the server's own buffer")
                                    + (busyCores ? ", 2 busy loops" : "");
            SCOPED_TRACE(row);
            remakeOn(&cores, latencyMs);
            ASSERT_FALSE(HasFatalFailure());
            std::optional<BusyLoops> busy;
            if (busyCores)
                busy.emplace(cores, 2);
            const qint64 worst = worstOfKeys(row);
            EXPECT_GE(worst, 0);
            EXPECT_LT(worst, 500) << sound.describe();
        }
    }
}

// The sound server stuck (stopped) as speech begins: the window is never held, the voice's
// loss is told once, the quit waits a bounded time; once the server goes on, the voice speaks.
TEST_F(RealVoice, AStuckSoundServerNeverHoldsTheWindow)
{
    engine.reset();
    HoldProbe probe(clock);
    ASSERT_TRUE(sink().hold(true));
    HoldGuard guard(sink(), 12000);
    makeEngine(false);
    const int control = 0;
    for (int step = 0; step < 120; ++step) {
        Module_V_I_M::TalkNow(QStringLiteral("Cutoff Equal %1").arg(step), &control);
        if (step % 20 == 0)
            Module_V_I_M::TalkNow(QStringLiteral("Status Off line %1").arg(step));
        runFor(50);
    }
    runFor(100);
    const qint64 held = probe.longestMs();
    // The quit while the server is stuck.
    QElapsedTimer quit;
    quit.start();
    engine.reset();
    const qint64 quitMs = quit.elapsed();
    guard.release();
    std::cout << "server stuck: the window's longest hold " << held << " ms, the quit " << quitMs << " ms\n";
    EXPECT_LT(held, 250);
    EXPECT_LT(quitMs, 2500);
    EXPECT_EQ(voiceLost, 1);

    // The server goes on: a voice made now speaks (the one before has ended meanwhile).
    runFor(1000);
    makeEngine(true);
    ASSERT_FALSE(HasFatalFailure());
    const qint64 from = clock.elapsed();
    Module_V_I_M::TalkNow(kGroup);
    ASSERT_TRUE(TestSupport::waitFor([&] { return hasEnded(kGroup); }, 10000)) << said();
    EXPECT_GE(sound.soundMs(from, clock.elapsed()), 500) << sound.describe(from);
}

// The sound server killed and started again, after 2 s and after 6 s away (longer than a sound
// system that connects again by itself gives it): the texts given while it was gone are heard a
// few seconds after it is back, with no new text; each loss was told once; the window never held.
TEST_F(RealVoice, TheVoiceComesBackWithItsSoundServer)
{
    HoldProbe probe(clock);
    int round = 0;
    for (const int awayMs : {2000, 6000}) {
        SCOPED_TRACE(awayMs);
        ++round;
        if (round > 1)
            heard.clear();
        sink().stop();
        probe.skip();
        // One moment's two texts: both wait, in order.
        Module_V_I_M::TalkNow(kStatus);
        Module_V_I_M::TalkNow(kGroup);
        runFor(awayMs);
        EXPECT_EQ(voiceLost, round);
        EXPECT_EQ(find(kStatus), nullptr) << said();

        QString why;
        ASSERT_TRUE(sink().start(&why)) << why.toStdString();
        ASSERT_TRUE(sound.start(PulseNullSink::sinkName(), &why)) << why.toStdString();
        probe.skip();
        const qint64 backAt = clock.elapsed();
        ASSERT_TRUE(TestSupport::waitFor([&] { return hasEnded(kStatus) && hasEnded(kGroup); }, 20000)) << said();
        runFor(300);
        const qint64 heardAt = sound.firstSound(backAt);
        std::cout << "away " << awayMs << " ms: the voice was heard " << heardAt - backAt
                  << " ms after its server came back; the window's longest hold " << probe.longestMs() << " ms\n";
        ASSERT_GE(heardAt, 0) << sound.describe(backAt);
        EXPECT_LT(heardAt - backAt, 8000) << sound.describe(backAt);
        EXPECT_GE(sound.soundMs(backAt, clock.elapsed()), 1500) << sound.describe(backAt);
        EXPECT_TRUE(find(kStatus)->whole && find(kGroup)->whole) << said();
        EXPECT_EQ(voiceLost, round);
    }
    EXPECT_LT(probe.longestMs(), 250);
}

} // namespace
