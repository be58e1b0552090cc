// One OS update run on a hand-driven clock against the loopback port: when each byte goes out,
// in which packets, how long the port is held, what waits meanwhile, and how a run ends whose
// output is missing or refuses a packet.
#include "ManualClock.h"
#include "midi/MidiTestSupport.h"
#include "osupdate/OsUpdateImage.h"
#include "osupdate/OsUpdateRun.h"
#include "support/SlowPacingClock.h"
#include "support/TestSupport.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A well-formed message of `length` bytes (F0, data, F7).
QByteArray message(int length, int seed)
{
    QByteArray m(1, char(0xF0));
    for (int i = 1; i < length - 1; ++i)
        m.append(char((i * 7 + seed) & 0x7F));
    m.append(char(0xF7));
    return m;
}

class Run : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loop = MidiTest::freshMidi({QStringLiteral("RIR5:KBD/KNOB")}, {QStringLiteral("RIR5:SOUND")});
        MidiTest::openOutput(*loop);
        loop->sources();
        loop->openInputAt(MidiTransport::Input::Instrument, 0);
        MIDI_Module::MIDI_OUT_STRING = QStringLiteral("RIR5:SOUND");
        MidiHooks::mainParameter = [this](int n, int v) { received.append({n, v}); };
    }
    std::unique_ptr<LoopbackTransport> loop;
    ManualClock clock;
    QList<std::pair<int, int>> received;
};

} // namespace

TEST_F(Run, HundredBytesGoOutAfterHalfASecondAndTheRunEndsAtFortyPointFiveSecondsPlusTheSend)
{
    const QByteArray file = message(100, 3);
    OsUpdateRun run(OsUpdateImage::split(file).messages, clock);
    run.start();
    EXPECT_EQ(run.state(), OsUpdateRun::State::Armed);
    clock.advance(499);
    EXPECT_TRUE(loop->sent().isEmpty());
    clock.advance(1);
    EXPECT_EQ(loop->sent(), QList<QByteArray>{file.left(3)});
    EXPECT_EQ(run.bytesSent(), 3);
    EXPECT_TRUE(MIDI_Module::portHeld());
    // 100 bytes in 34 pieces of 3, 1 ms after each; then 30 s for the instrument.
    clock.advance(33);
    EXPECT_EQ(loop->sentBytes(), file);
    EXPECT_EQ(loop->sent().size(), 34);
    EXPECT_EQ(run.bytesSent(), 100);
    clock.advance(1 + 30000 - 1);
    EXPECT_EQ(run.state(), OsUpdateRun::State::Pausing);
    EXPECT_TRUE(MIDI_Module::portHeld());
    clock.advance(1);
    EXPECT_EQ(run.state(), OsUpdateRun::State::FollowUp);
    EXPECT_FALSE(MIDI_Module::portHeld());
    clock.advance(10000 - 1);
    EXPECT_EQ(run.state(), OsUpdateRun::State::FollowUp);
    clock.advance(1);
    EXPECT_EQ(run.state(), OsUpdateRun::State::Finished);
    EXPECT_EQ(clock.now(), 40534);
    EXPECT_EQ(loop->sent().size(), 34);
}

// Each message of the file goes out on its own, so that no packet runs across a message's end:
// one under 50 bytes whole, a longer one in 12-byte pieces when the output's name begins with
// "pr", its last piece ending at its F7; after each packet the time of its pieces, 1 ms each.
TEST_F(Run, EachMessageGoesOutInPiecesOneMillisecondApart)
{
    MIDI_Module::MIDI_OUT_STRING = QStringLiteral("PreSonus");
    const QList<QByteArray> messages = {message(25, 1), message(4, 2), message(60, 3)};
    const QByteArray file = messages.join();
    OsUpdateRun run(messages, clock);
    run.start();
    clock.advance(500);
    EXPECT_EQ(loop->sent(), QList<QByteArray>{messages[0]});
    clock.advance(2);
    EXPECT_EQ(loop->sent().size(), 1) << "25 bytes take three 12-byte pieces' time";
    clock.advance(1);
    ASSERT_EQ(loop->sent().size(), 2);
    EXPECT_EQ(loop->sent().back(), messages[1]);
    for (int piece = 0; piece < 5; ++piece) {
        clock.advance(1);
        ASSERT_EQ(loop->sent().size(), piece + 3);
        EXPECT_EQ(loop->sent().back(), messages[2].mid(piece * 12, 12)) << piece;
    }
    EXPECT_EQ(loop->sentBytes(), file);
    EXPECT_EQ(run.bytesSent(), 89);
    EXPECT_EQ(run.state(), OsUpdateRun::State::Sending);
    clock.advance(1);
    EXPECT_EQ(run.state(), OsUpdateRun::State::Pausing);
}

// An output that takes whole messages only (the ALSA sequencer) gets each message whole, each
// followed by the time its pieces would have taken.
TEST_F(Run, AnOutputOfWholeMessagesGetsEachMessageWholeAfterThePiecesTimeOfTheOneBefore)
{
    loop->setWholeMessagesOnly(true);
    const QList<QByteArray> messages = {message(25, 1), message(4, 2), message(60, 3)};
    OsUpdateRun run(messages, clock);
    run.start();
    clock.advance(500);
    EXPECT_EQ(loop->sent(), QList<QByteArray>{messages[0]});
    // 25 bytes in pieces of 3: 9 ms.
    clock.advance(8);
    EXPECT_EQ(loop->sent().size(), 1);
    clock.advance(1);
    EXPECT_EQ(loop->sent().size(), 2);
    clock.advance(2);
    EXPECT_EQ(loop->sent(), messages);
    EXPECT_EQ(run.bytesSent(), 89);
}

// A packet the output does not take stops the run on the spot: nothing after it goes out, the
// count says how far it came, and the run never reaches the pause ("Sent").
TEST_F(Run, APacketTheOutputRefusesStopsTheRunThere)
{
    const QByteArray file = message(100, 4);
    QObject::connect(loop.get(), &LoopbackTransport::transmitted, [this] {
        if (loop->sent().size() == 4)
            loop->setSendFails(true);
    });
    OsUpdateRun run({file}, clock);
    QList<OsUpdateRun::State> states;
    QObject::connect(&run, &OsUpdateRun::stateChanged, [&](OsUpdateRun::State s) { states.append(s); });
    run.start();
    clock.advance(500 + 4);
    EXPECT_EQ(run.state(), OsUpdateRun::State::Failed);
    EXPECT_EQ(run.bytesSent(), 12);
    EXPECT_EQ(loop->sentBytes(), file.left(12));
    EXPECT_FALSE(MIDI_Module::portHeld());
    EXPECT_FALSE(clock.pending());
    clock.advance(60000);
    EXPECT_EQ(loop->sent().size(), 4);
    EXPECT_EQ(states, (QList<OsUpdateRun::State>{OsUpdateRun::State::Armed, OsUpdateRun::State::Sending,
                                                 OsUpdateRun::State::Failed}));
}

TEST_F(Run, NothingElseGoesOutAndReceivedMidiWaitsUntilThePauseEnds)
{
    OsUpdateRun run({message(10, 0)}, clock);
    run.start();
    clock.advance(500 + 4 + 15000);
    ASSERT_EQ(run.state(), OsUpdateRun::State::Pausing);
    loop->clearSent();
    EXPECT_FALSE(MIDI_Module::Send_NRPN(34, 700));
    for (const char *cc : {"B06320", "B06205", "B00601", "B02602"})
        loop->inject(MidiTransport::Input::Instrument, MidiTest::bytes(cc));
    EXPECT_TRUE(received.isEmpty());
    clock.advance(15000);
    EXPECT_EQ(received, (QList<std::pair<int, int>>{{4101, 130}}));
    EXPECT_TRUE(loop->sent().isEmpty());
    EXPECT_TRUE(MIDI_Module::Send_NRPN(34, 700));
}

TEST_F(Run, AnAbortBeforeTheSendSendsNothingAndLeavesNoStep)
{
    OsUpdateRun run({message(10, 0)}, clock);
    run.start();
    clock.advance(499);
    run.abort();
    clock.advance(60000);
    EXPECT_TRUE(loop->sent().isEmpty());
    EXPECT_FALSE(clock.pending());
    EXPECT_FALSE(MIDI_Module::portHeld());
}

TEST_F(Run, WithoutAnOpenOutputTheRunFailsAndReleasesThePort)
{
    loop->closeOutput();
    OsUpdateRun run({message(10, 0), message(10, 1)}, clock);
    run.start();
    clock.advance(500);
    EXPECT_EQ(run.state(), OsUpdateRun::State::Failed);
    EXPECT_EQ(run.bytesSent(), 0);
    EXPECT_FALSE(MIDI_Module::portHeld());
    EXPECT_FALSE(clock.pending());
}

// On the real timer, read on a clock that runs slow (so that every wake-up is early on it), no
// packet leaves before its pause has passed since the one before, nor the first before the half
// second: in 3-byte pieces 1 ms apart, and as whole messages each followed by its pieces' time.
TEST_F(Run, NoPacketLeavesBeforeItsPauseHasPassedOnTheRealTimer)
{
    for (const bool wholeOnly : {false, true}) {
        SCOPED_TRACE(wholeOnly ? "whole messages" : "pieces");
        SlowPacingClock slow;
        loop->clearSent();
        loop->setWholeMessagesOnly(wholeOnly);
        const QList<QByteArray> messages = {message(25, 1), message(4, 2), message(60, 3)};
        const QList<MidiSender::Chunk> plan = MIDI_Module::sender().osPlan(messages);
        QList<qint64> at;
        QObject stamps;
        QObject::connect(loop.get(), &LoopbackTransport::transmitted, &stamps, [&] { at.append(slow.now()); });
        TimerClock real;
        OsUpdateRun run(messages, real);
        const qint64 started = slow.now();
        run.start();
        QEventLoop wait;
        QObject::connect(&run, &OsUpdateRun::stateChanged, &wait, [&](OsUpdateRun::State s) {
            if (s == OsUpdateRun::State::Pausing || s == OsUpdateRun::State::Failed)
                wait.quit();
        });
        QTimer::singleShot(10000, &wait, &QEventLoop::quit);
        wait.exec();
        run.abort();
        ASSERT_EQ(at.size(), plan.size());
        EXPECT_GE(at.first() - started, OsUpdateRun::StartDelayMs);
        for (qsizetype i = 1; i < at.size(); ++i)
            EXPECT_GE(at[i] - at[i - 1], plan[i - 1].pauseAfterMs) << "before packet " << i;
        EXPECT_EQ(loop->sentBytes(), messages.join());
    }
}

// The service running late while the packets go (a JACK xrun) may have cut a piece: the run says
// so from the pause's first second on, sends nothing again and goes on to its end; a late cycle
// before the first packet or after that second is not the update's.
TEST_F(Run, AServiceThatRanLateWhileThePacketsWentIsSaidAndNothingIsSentAgain)
{
    const QByteArray file = message(100, 5);
    const struct {
        const char *what;
        int lateAtMs; // on the run's clock; -1: never
        bool ranLate;
    } cases[] = {
        {"none", -1, false},
        {"before the first packet", 200, false},
        {"while the packets go", 510, true},
        {"right after the last packet", 540, true},
        {"in the pause, after its first second", 2000, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        loop->clearSent();
        OsUpdateRun run({file}, clock);
        int seen = 0;
        QObject::connect(&run, &OsUpdateRun::ranLateSeen, [&] { ++seen; });
        run.start();
        int at = 0;
        const auto until = [&](int ms) {
            if (c.lateAtMs >= at && c.lateAtMs < ms) {
                clock.advance(c.lateAtMs - at);
                loop->runLate();
                at = c.lateAtMs;
            }
            clock.advance(ms - at);
            at = ms;
        };
        until(500 + 34 + 1000);
        EXPECT_EQ(run.state(), OsUpdateRun::State::Pausing);
        until(500 + 34 + 45000);
        EXPECT_EQ(run.state(), OsUpdateRun::State::Finished);
        EXPECT_EQ(run.ranLate(), c.ranLate);
        EXPECT_EQ(seen, c.ranLate ? 1 : 0);
        EXPECT_EQ(loop->sentBytes(), file) << "sent again, or not whole";
        EXPECT_FALSE(MIDI_Module::portHeld());
    }
}
