// The speech engine against a stand-in voice that behaves as the platform's does (it begins a
// moment after it is asked, goes quiet at the end of the text or soon after a stop, which drops
// a text not yet begun, and can fail, hang or be unheard) and counts every misuse: a text asked
// for while it is still busy, a stop while it is quiet. What is heard: each text's beginning and
// end, and whether it was spoken whole.
#include "speech/SpeechEngine.h"
#include "support/EventLoopWait.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int kStopMs = 5;    // from stop() to quiet
constexpr int kPerCharMs = 3; // a text's length

struct VoiceLog
{
    QStringList asked;
    QStringList begun;
    int stops = 0;
    int misuses = 0;
    QStringList misuseWhat;
    bool destroyed = false;
    // The sound output is gone: every text asked for is told unheard.
    bool outputGone = false;
    // From say() to speaking (a voice whose output keeps some sound ahead begins later).
    int beginMs = 10;
};

class FakeVoice : public SpeechVoice
{
public:
    explicit FakeVoice(VoiceLog &log)
        : m_log(log)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
    }
    ~FakeVoice() override { m_log.destroyed = true; }

    void say(const QString &text) override
    {
        m_log.asked << text;
        if (m_phase != Phase::Quiet)
            misuse(QStringLiteral("asked for \"%1\" while busy").arg(text));
        m_text = text;
        m_phase = Phase::Asked;
        m_timer.start(m_log.beginMs);
    }
    void stop() override
    {
        ++m_log.stops;
        if (m_phase != Phase::Speaking && m_phase != Phase::Asked) {
            misuse(QStringLiteral("told to stop while quiet"));
            return;
        }
        m_phase = Phase::Stopping;
        m_timer.start(kStopMs);
    }

private:
    enum class Phase { Quiet, Asked, Speaking, Stopping };

    bool unheard() const { return m_log.outputGone; }

    void misuse(const QString &what)
    {
        ++m_log.misuses;
        m_log.misuseWhat << what;
    }
    void step()
    {
        switch (m_phase) {
        case Phase::Asked:
            if (m_text.startsWith(QStringLiteral("never begins")))
                return;
            if (unheard()) {
                m_phase = Phase::Quiet;
                emit stateChanged(State::Unheard, QStringLiteral("the sound output could not be opened"));
                return;
            }
            m_phase = Phase::Speaking;
            m_log.begun << m_text;
            emit stateChanged(State::Speaking, QString());
            if (!m_text.startsWith(QStringLiteral("hangs")))
                m_timer.start(kPerCharMs * int(m_text.size()));
            break;
        case Phase::Speaking:
            m_phase = Phase::Quiet;
            if (m_text.startsWith(QStringLiteral("fails"))) {
                // As the platform's voice does: the failure, then quiet.
                emit stateChanged(State::Failed, QStringLiteral("Audio streaming error."));
                emit stateChanged(State::Quiet, QString());
            } else {
                emit stateChanged(State::Quiet, QString());
            }
            break;
        case Phase::Stopping:
            m_phase = Phase::Quiet;
            emit stateChanged(State::Quiet, QString());
            break;
        case Phase::Quiet:
            break;
        }
    }

    VoiceLog &m_log;
    QTimer m_timer;
    QString m_text;
    Phase m_phase = Phase::Quiet;
};

struct Heard
{
    QString text;
    bool whole;
    bool operator==(const Heard &o) const { return text == o.text && whole == o.whole; }
};

void PrintTo(const Heard &h, std::ostream *os)
{
    *os << '"' << h.text.toStdString() << '"' << (h.whole ? "" : " (cut)");
}

class SpeechEngineTest : public ::testing::Test
{
protected:
    VoiceLog log;
    SpeechEngine engine{[this] { return std::make_unique<FakeVoice>(log); }};
    QList<Heard> heard;
    QElapsedTimer clock;
    QHash<QString, qint64> startedAt;

    void SetUp() override
    {
        clock.start();
        QObject::connect(&engine, &SpeechEngine::started, [this](const QString &text) {
            startedAt.insert(text, clock.elapsed());
        });
        QObject::connect(&engine, &SpeechEngine::ended,
                         [this](const QString &text, bool whole) { heard.append({text, whole}); });
    }

    // Runs the event loop until `count` texts have ended, then a while longer (nothing else
    // should follow).
    void waitHeard(qsizetype count, int guardMs = 15000)
    {
        TestSupport::waitFor([&] { return heard.size() >= count; }, guardMs);
        runFor(2 * SpeechEngine::kQuietMs);
    }
    void runFor(int ms)
    {
        QElapsedTimer t;
        t.start();
        TestSupport::waitFor([&] { return t.elapsed() >= ms; }, ms + 1000, 1, 0);
    }
};

// A step of a case: at `atMs` the engine is handed `text` (a control's value when `control`
// is set; `interrupt`: the first text of a moment).
struct Step
{
    int atMs;
    const char *text;
    bool interrupt;
    int control;
};

struct SequenceCase
{
    const char *name;
    QList<Step> steps;
    QList<Heard> expected;
};

const int kCutAt = 40; // the first text has begun by then, and speaks for longer

// What is read, and how, for a table of arrivals.
TEST_F(SpeechEngineTest, EachTextBeginsAfterTheOneBeforeAndTheRightOnesAreCut)
{
    const QList<SequenceCase> cases = {
        {"a moment's texts are each read whole, in order",
         {{0, "Stopped at U-1 04: the MIDI port RIR5:SOUND has gone", true, 0},
          {0, "Written: 3 of 10 programs. The rest were not sent.", false, 0},
          {0, "Status Off line", false, 0}},
         {{"Stopped at U-1 04: the MIDI port RIR5:SOUND has gone", true},
          {"Written: 3 of 10 programs. The rest were not sent.", true},
          {"Status Off line", true}}},
        {"a new moment cuts off the text being read; waiting texts stay in order",
         {{0, "Update stopped: the MIDI output did not take the data.", true, 0},
          {0, "Stopped after 0 of 10025 bytes", false, 0},
          {kCutAt, "Global Settings received", true, 0}},
         {{"Update stopped: the MIDI output did not take the data.", false},
          {"Stopped after 0 of 10025 bytes", true},
          {"Global Settings received", true}}},
        {"a value goes ahead of the waiting texts, and only a control's latest is said",
         {{0, "Stopped at U-1 04: the MIDI port RIR5:SOUND has gone", true, 0},
          {0, "Written: 3 of 10 programs. The rest were not sent.", false, 0},
          {kCutAt, "Cutoff Equal 61", true, 1},
          {kCutAt + 1, "Cutoff Equal 62", false, 1},
          {kCutAt + 2, "Resonance Equal 5", false, 2},
          {kCutAt + 3, "Cutoff Equal 63", true, 1}},
         {{"Stopped at U-1 04: the MIDI port RIR5:SOUND has gone", false},
          {"Cutoff Equal 63", true},
          {"Resonance Equal 5", true},
          {"Written: 3 of 10 programs. The rest were not sent.", true}}},
        {"a text cut off before it has begun is dropped",
         {{0, "Received Init Program program", true, 0}, {1, "Group Oscillators", true, 0}},
         {{"Received Init Program program", false}, {"Group Oscillators", true}}},
        {"a text the voice fails on lets the next one go",
         {{0, "fails: Hello", true, 0}, {0, "Status VEV 5 Connected", false, 0}},
         {{"fails: Hello", false}, {"Status VEV 5 Connected", true}}},
    };
    for (const SequenceCase &c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        log = VoiceLog();
        const qint64 start = clock.elapsed();
        for (const Step &s : c.steps) {
            while (clock.elapsed() - start < s.atMs)
                runFor(1);
            engine.say(QString::fromUtf8(s.text), s.interrupt,
                       s.control ? reinterpret_cast<const void *>(quintptr(s.control)) : nullptr);
        }
        waitHeard(c.expected.size());
        EXPECT_EQ(heard, c.expected);
        EXPECT_EQ(log.misuses, 0) << log.misuseWhat.join(QStringLiteral("; ")).toStdString();
    }
}

// A text cut off while the voice is still making it (asked for, not yet sounding) is dropped
// there: it never begins, and the next begins at once.
TEST_F(SpeechEngineTest, ATextCutOffBeforeItSoundsNeverBegins)
{
    const QString row2 = QStringLiteral("To: U-1 02 Transmitting"), row3 = QStringLiteral("To: U-1 03 Transmitting");
    const QString cause = QStringLiteral("Stopped at U-1 04: the MIDI port RIR5:SOUND has gone");
    engine.say(row2, true);
    runFor(1);
    engine.say(row3, true);
    runFor(1);
    engine.say(cause, true);
    TestSupport::waitFor([&] { return !heard.isEmpty() && heard.back().text == cause; });
    runFor(2 * SpeechEngine::kQuietMs);
    // The rows end cut off (the one still waiting when the cause came, without having been in
    // hand at all); only the cause begins.
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard.back(), (Heard{cause, true}));
    for (qsizetype i = 0; i + 1 < heard.size(); ++i) {
        EXPECT_FALSE(heard[i].whole) << heard[i].text.toStdString();
    }
    EXPECT_EQ(log.begun, QStringList{cause});
    EXPECT_FALSE(startedAt.contains(row2) || startedAt.contains(row3));
    EXPECT_EQ(log.misuses, 0) << log.misuseWhat.join(QStringLiteral("; ")).toStdString();
}

// Texts that arrive faster than they are read wait, at most 16 of them; the voice says how many
// were let go, then reads the rest in order.
TEST_F(SpeechEngineTest, AFloodIsBoundedAndItsLossSaid)
{
    engine.say(QStringLiteral("Receiving"), true);
    for (int i = 1; i <= 40; ++i)
        engine.say(QStringLiteral("Receiving Program U-1 %1").arg(i), false);
    waitHeard(2 + 16, 30000);
    QStringList texts;
    for (const Heard &h : heard)
        texts << h.text;
    QStringList expected{QStringLiteral("Receiving"), QStringLiteral("24 earlier messages were not read")};
    for (int i = 25; i <= 40; ++i)
        expected << QStringLiteral("Receiving Program U-1 %1").arg(i);
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(log.misuses, 0);
}

// A voice that never begins, or never ends, does not hold up what waits.
TEST_F(SpeechEngineTest, AVoiceThatHangsIsPassedOver)
{
    engine.say(QStringLiteral("hangs: Cutoff Equal 64"), true);
    engine.say(QStringLiteral("Group Oscillators"), false);
    engine.say(QStringLiteral("never begins: Cutoff Equal 65"), true, this);
    engine.say(QStringLiteral("Status VEV 5 Connected"), false);
    waitHeard(4, SpeechEngine::kBeginBoundMs + 3000);
    // The first is cut off by the value before it ends (it would never), the value never
    // begins and is passed over, the other two are read.
    EXPECT_EQ(heard, (QList<Heard>{{"hangs: Cutoff Equal 64", false},
                                   {"never begins: Cutoff Equal 65", false},
                                   {"Group Oscillators", true},
                                   {"Status VEV 5 Connected", true}}));
}

TEST_F(SpeechEngineTest, AHungTextIsStoppedInItsTime)
{
    const QString text = QStringLiteral("hangs");
    engine.say(text, true);
    engine.say(QStringLiteral("Done"), false);
    waitHeard(2, SpeechEngine::speakBoundMs(text) + 3000);
    EXPECT_EQ(heard, (QList<Heard>{{text, false}, {"Done", true}}));
    EXPECT_EQ(log.stops, 1);
}

// Speech turned off: what is read is cut off and nothing waiting is read; turned on again, the
// next text is read. After the quit nothing is read and the voice is gone.
TEST_F(SpeechEngineTest, SilenceAndClose)
{
    engine.say(QStringLiteral("Stopped at U-1 04: the MIDI port RIR5:SOUND has gone"), true);
    engine.say(QStringLiteral("Written: 3 of 10 programs. The rest were not sent."), false);
    runFor(kCutAt);
    engine.silence();
    engine.say(QStringLiteral("Group Oscillators"), true);
    waitHeard(2);
    EXPECT_EQ(heard, (QList<Heard>{{"Stopped at U-1 04: the MIDI port RIR5:SOUND has gone", false},
                                   {"Group Oscillators", true}}));
    EXPECT_EQ(log.misuses, 0);

    engine.say(QStringLiteral("Status VEV 5 Connected"), true);
    runFor(kCutAt);
    engine.close();
    EXPECT_TRUE(log.destroyed);
    engine.say(QStringLiteral("Status Off line"), true);
    runFor(3 * SpeechEngine::kQuietMs);
    EXPECT_EQ(log.asked.last(), QStringLiteral("Status VEV 5 Connected"));
}

// Speech turned off lets go of everything waiting: a control's value, the other texts and the
// count of those not read. Turned on again, the first words are the new text's.
TEST_F(SpeechEngineTest, SpeechOffLetsGoOfWaitingValuesAndTheLossCount)
{
    struct Case
    {
        const char *name;
        int statusTexts; // waiting beside the value; more than 16 lose some
    };
    const QList<Case> cases = {{"a value waiting", 0}, {"a value and a count of texts not read", 25}};
    const int cutoff = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        const QString first = QStringLiteral("Stopped at U-1 04: the MIDI port RIR5:SOUND has gone");
        engine.say(first, true);
        engine.say(QStringLiteral("Cutoff Equal 61"), false, &cutoff);
        for (int i = 1; i <= c.statusTexts; ++i)
            engine.say(QStringLiteral("Receiving Program U-1 %1").arg(i), false);
        runFor(kCutAt);
        engine.silence();
        runFor(kCutAt);
        engine.say(QStringLiteral("Group Oscillators"), true);
        waitHeard(2);
        EXPECT_EQ(heard, (QList<Heard>{{first, false}, {"Group Oscillators", true}}));
    }
}

// A voice that cannot be heard (its sound output gone) keeps what waits and is asked again until
// it is heard: then the latest value and the status texts are read. The loss is told once while
// it lasts, and again only after the voice was heard and lost anew.
TEST_F(SpeechEngineTest, AnUnheardVoiceIsToldOnceAndSpeaksAgainWhenHeard)
{
    int told = 0;
    QString words;
    QObject::connect(&engine, &SpeechEngine::voiceLost, [&](const QString &w) {
        ++told;
        words = w;
    });
    const int cutoff = 0;
    log.outputGone = true;
    engine.say(QStringLiteral("Stopped at U-1 04: the MIDI port RIR5:SOUND has gone"), true);
    engine.say(QStringLiteral("Written: 3 of 10 programs. The rest were not sent."), false);
    engine.say(QStringLiteral("Cutoff Equal 61"), false, &cutoff);
    runFor(SpeechEngine::kRetryFirstMs);
    engine.say(QStringLiteral("Cutoff Equal 62"), false, &cutoff);
    runFor(2 * SpeechEngine::kRetryLastMs + 500);
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_TRUE(log.begun.isEmpty());
    EXPECT_GE(log.asked.size(), 3) << "asked again while unheard";
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(words.contains(QStringLiteral("the sound output could not be opened"))) << words.toStdString();

    log.outputGone = false;
    QElapsedTimer back;
    back.start();
    waitHeard(3, 3 * SpeechEngine::kRetryLastMs);
    EXPECT_EQ(heard, (QList<Heard>{{"Cutoff Equal 62", true},
                                   {"Stopped at U-1 04: the MIDI port RIR5:SOUND has gone", true},
                                   {"Written: 3 of 10 programs. The rest were not sent.", true}}));
    EXPECT_LE(startedAt.value(QStringLiteral("Cutoff Equal 62")) - (clock.elapsed() - back.elapsed()),
              SpeechEngine::kRetryLastMs + 500);
    EXPECT_EQ(told, 1);

    log.outputGone = true;
    engine.say(QStringLiteral("Group Oscillators"), true);
    runFor(3 * SpeechEngine::kRetryFirstMs);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(log.misuses, 0) << log.misuseWhat.join(QStringLiteral("; ")).toStdString();
}

// Keys held down: each row's text cuts off the one before every 50 ms, before a working voice
// that begins 150 ms after it is asked has begun it. For longer than the begin bound no text
// sounds, and that is not the voice's loss: nothing is told, and the last text is read once the
// keys stop. A voice that never begins is still told lost when texts that each had their chance
// to begin (cut off 1.2 s after they were asked) go unheard that long in a row.
TEST_F(SpeechEngineTest, TextsCutOffBeforeTheyCouldBeginAreNoLossOfTheVoice)
{
    int told = 0;
    QObject::connect(&engine, &SpeechEngine::voiceLost, [&] { ++told; });
    log.beginMs = 150;
    const int steps = (SpeechEngine::kBeginBoundMs + 1000) / 50;
    for (int step = 0; step < steps; ++step) {
        engine.say(QStringLiteral("Cutoff Equal %1").arg(step), true);
        runFor(50);
    }
    const QString last = QStringLiteral("Cutoff Equal %1").arg(steps - 1);
    waitHeard(1);
    EXPECT_EQ(told, 0);
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard.last(), (Heard{last, true}));
    EXPECT_EQ(log.begun, QStringList{last});

    heard.clear();
    for (int step = 0; step < 4; ++step) {
        engine.say(QStringLiteral("never begins: Cutoff Equal %1").arg(step), true);
        runFor(1200);
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(log.misuses, 0) << log.misuseWhat.join(QStringLiteral("; ")).toStdString();
}

} // namespace
