// Speech with the real voice: the offline voice ("flite") playing through Qt Multimedia into a
// PulseAudio null sink that the test starts, driven as the editor drives it (TalkNow, the speech
// timer, the engine). Heard: when each text begins and ends, and whether the voice got to its
// end.
#include "PulseNullSink.h"
#include "speech/Module_V_I_M.h"
#include "speech/SpeechEngine.h"
#include "support/EventLoopWait.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <iostream>

namespace {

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
    static void SetUpTestSuite()
    {
        static PulseNullSink sink;
        static QString why;
        static const bool started = sink.start(&why);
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

    void SetUp() override
    {
#ifndef RIR5_HAVE_FLITE
        FAIL() << "built without the offline voice (scripts/packages.sh installs flite1-dev and qt6-multimedia-dev)";
#endif
        ASSERT_TRUE(sinkFailure().isEmpty()) << sinkFailure().toStdString();
        clock.start();
        engine = std::make_unique<SpeechEngine>();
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
        // The sound server's null sink takes up to two seconds to begin playing a new stream;
        // a first text opens the output, so that what follows measures the speech alone.
        engine->say(QStringLiteral("Ready"), true);
        ASSERT_TRUE(TestSupport::waitFor([&] { return !heard.isEmpty() && heard.back().ended >= 0; })) << said();
        runFor(2 * SpeechEngine::kQuietMs);
        heard.clear();
        Module_V_I_M::reset();
        Module_V_I_M::hooks().speak = [this](const QString &text, bool interrupt, const void *control) {
            engine->say(text, interrupt, control);
        };
        Module_V_I_M::hooks().silence = [this] { engine->silence(); };
        Module_V_I_M::SpeechON = true;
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

} // namespace
