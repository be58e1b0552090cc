// The speech queue, the switch, the key tests and the spoken texts of a parameter, against a
// recorder in place of the engine.
#include "SpeechRecorder.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Lets the speech timer fire: runs the event loop for ms milliseconds.
void runFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

class SpeechQueue : public ::testing::Test
{
protected:
    void SetUp() override { SpeechRecorder::install(true); }
    void TearDown() override { Module_V_I_M::reset(); }
};

// Every request of one handler is spoken about 10 ms later, in order: the first cutting off the
// speech in progress, the next after it (a stop's cause and then its count are both heard).
TEST_F(SpeechQueue, EveryRequestOfOneHandlerIsSpokenInOrderAboutTenMillisecondsLater)
{
    QElapsedTimer clock;
    clock.start();
    qint64 spokenAt = -1;
    Module_V_I_M::hooks().speak = [&](const QString &text, bool interrupt, const void *control) {
        SpeechRecorder::said().append({text, interrupt, control});
        spokenAt = clock.elapsed();
    };
    Module_V_I_M::TalkNow(QStringLiteral("A"));
    Module_V_I_M::TalkNow(QStringLiteral("B"));
    EXPECT_TRUE(SpeechRecorder::said().isEmpty()) << "nothing is spoken inside the handler";
    runFor(60);
    ASSERT_EQ(SpeechRecorder::texts(), (QStringList{"A", "B"}));
    EXPECT_TRUE(SpeechRecorder::said().front().interrupt);
    EXPECT_FALSE(SpeechRecorder::said().back().interrupt);
    EXPECT_GE(spokenAt, Module_V_I_M::kSpeakDelayMs - 1);
}

// Within a moment a control's new value takes the place of its value still pending; other texts
// and other controls' values keep theirs.
TEST_F(SpeechQueue, AControlsLatestValueReplacesItsPendingOne)
{
    const int cutoff = 0, resonance = 0;
    Module_V_I_M::TalkNow(QStringLiteral("Cutoff Equal 1"), &cutoff);
    Module_V_I_M::TalkNow(QStringLiteral("Stopped after 0 of 10025 bytes"));
    Module_V_I_M::TalkNow(QStringLiteral("Resonance Equal 4"), &resonance);
    Module_V_I_M::TalkNow(QStringLiteral("Cutoff Equal 2"), &cutoff);
    Module_V_I_M::TalkNow(QStringLiteral("Cutoff Equal 3"), &cutoff);
    runFor(60);
    EXPECT_EQ(SpeechRecorder::texts(),
              (QStringList{"Cutoff Equal 3", "Stopped after 0 of 10025 bytes", "Resonance Equal 4"}));
    ASSERT_EQ(SpeechRecorder::said().size(), 3);
    EXPECT_EQ(SpeechRecorder::said()[0].control, &cutoff);
    EXPECT_EQ(SpeechRecorder::said()[1].control, nullptr);
}

// The speech timer is armed once a moment: a steady run of texts quicker than its period (a key
// held down) is spoken as it goes, not only once it ends.
TEST_F(SpeechQueue, ASteadyRunIsSpokenAsItGoes)
{
    qsizetype spokenDuringTheRun = 0;
    for (int i = 1; i <= 40; ++i) {
        Module_V_I_M::TalkNow(QStringLiteral("Cutoff Equal %1").arg(i));
        runFor(3);
        spokenDuringTheRun = SpeechRecorder::said().size();
    }
    EXPECT_GE(spokenDuringTheRun, 2);
    runFor(40);
    EXPECT_EQ(SpeechRecorder::texts().last(), QStringLiteral("Cutoff Equal 40"));
}

TEST_F(SpeechQueue, SilentCases)
{
    // An empty request says nothing, and never silences the one before it (a status line's
    // second line cleared as its first says the next row).
    Module_V_I_M::TalkNow(QString());
    runFor(40);
    EXPECT_TRUE(SpeechRecorder::said().isEmpty());
    Module_V_I_M::TalkNow(QStringLiteral("A"));
    Module_V_I_M::TalkNow(QString());
    runFor(40);
    EXPECT_EQ(SpeechRecorder::texts(), QStringList{QStringLiteral("A")});

    // A repeat of the utterance just before is dropped, however late; after another text it
    // is spoken again.
    Module_V_I_M::TalkNow(QStringLiteral("A"));
    runFor(40);
    Module_V_I_M::TalkNow(QStringLiteral("B"));
    runFor(40);
    Module_V_I_M::TalkNow(QStringLiteral("A"));
    runFor(40);
    EXPECT_EQ(SpeechRecorder::texts(), (QStringList{"A", "B", "A"}));

    // TalkCont speaks after the speech in progress and counts as the last utterance.
    SpeechRecorder::said().clear();
    Module_V_I_M::TalkCont(QStringLiteral("Status Off line"));
    Module_V_I_M::TalkNow(QStringLiteral("Status Off line"));
    runFor(40);
    ASSERT_EQ(SpeechRecorder::said().size(), 1);
    EXPECT_FALSE(SpeechRecorder::said().front().interrupt);
}

TEST_F(SpeechQueue, SpeechOffKeepsThePendingTextAndSaysNothing)
{
    Module_V_I_M::TalkNow(QStringLiteral("pending"));
    Module_V_I_M::SpeechON = false;
    Module_V_I_M::TalkNow(QStringLiteral("other"));
    EXPECT_EQ(Module_V_I_M::Speaktext, QStringLiteral("pending"));
    Module_V_I_M::SpeakNow(QStringLiteral("x"));
    Module_V_I_M::TalkCont(QStringLiteral("y"));
    runFor(40);
    EXPECT_TRUE(SpeechRecorder::said().isEmpty()) << "a request pending when speech went off is dropped";
}

// Speech turned off and on again within the speech timer's period: what was pending when it went
// off (a value among it) is never spoken, and the speech service was silenced.
TEST_F(SpeechQueue, SpeechOffAndOnDropsWhatWasPending)
{
    const int cutoff = 0;
    Module_V_I_M::TalkNow(QStringLiteral("Cutoff Equal 61"), &cutoff);
    Module_V_I_M::TalkNow(QStringLiteral("Status Off line"));
    Module_V_I_M::Speech_Enable();
    Module_V_I_M::Speech_Enable();
    ASSERT_TRUE(Module_V_I_M::SpeechON);
    runFor(40);
    EXPECT_TRUE(SpeechRecorder::said().isEmpty()) << SpeechRecorder::texts().join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(SpeechRecorder::silenced(), 1);
    Module_V_I_M::TalkNow(QStringLiteral("Group Oscillators"));
    runFor(40);
    EXPECT_EQ(SpeechRecorder::texts(), QStringList{QStringLiteral("Group Oscillators")});
}

TEST_F(SpeechQueue, ToggleStartsOffAndFlips)
{
    Module_V_I_M::reset();
    EXPECT_FALSE(Module_V_I_M::SpeechON);
    Module_V_I_M::Speech_Enable();
    EXPECT_TRUE(Module_V_I_M::SpeechON);
    Module_V_I_M::Speech_Enable();
    EXPECT_FALSE(Module_V_I_M::SpeechON);
}

TEST(SpeechKeyTests, LastByteDecides)
{
    using namespace Module_V_I_M;
    const QString tab(QChar(9)), ret(QChar(13)), enter(QChar(3)), left(QChar(28)), right(QChar(29));
    struct Case
    {
        bool got, want;
        const char *what;
    } cases[] = {
        {is_TAB(tab), true, "tab"},
        {is_TAB(QStringLiteral("ab") + tab), true, "tab after other bytes"},
        {is_TAB(QStringLiteral("t")), false, "letter is no tab"},
        {is_ENTER(ret), true, "return"},
        {is_ENTER(enter), true, "keypad enter"},
        {is_ENTER(tab), false, "tab is no enter"},
        {is_ARR_Left(left), true, "left"},
        {is_ARR_Left(right), false, "right is no left"},
        {is_ARR_Right(right), true, "right"},
        {is_LETTER(QStringLiteral("h"), QStringLiteral("h")), true, "h"},
        {is_LETTER(QStringLiteral("H"), QStringLiteral("h")), false, "upper-case H"},
        {is_TAB(QString()), false, "empty key"},
        {is_LETTER(QString(), QString()), false, "empty key and letter"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(SpeechParameterTexts, OtherLabelAndDisplayText)
{
    static bool loaded = (Ror_2_Module::Load_P12_Parameters(), true);
    (void)loaded;
    QvLVirCont &d = *Ror_2_Module::ParV[13];
    const QString plain = d.get_Label();
    EXPECT_EQ(Module_V_I_M::get_Param_LV(13), plain + " " + d.get_Caption());
    EXPECT_EQ(Module_V_I_M::get_Param_EQ(13), plain + " Equal " + d.get_Caption());
    const QString saved = d.altLabel;
    d.altLabel = QStringLiteral("Long Name");
    EXPECT_TRUE(Module_V_I_M::get_Param_EQ(13).startsWith(QStringLiteral("Long Name Equal ")));
    d.altLabel = saved;
    EXPECT_TRUE(Module_V_I_M::get_Param_LV(-1).isEmpty());
    EXPECT_TRUE(Module_V_I_M::get_Param_LV(5000).isEmpty());
}

} // namespace
