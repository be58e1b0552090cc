// One OS update run on a hand-driven clock against the loopback port: when each byte goes out,
// how long the port is held, what waits meanwhile, and how a run without an output ends.
#include "ManualClock.h"
#include "midi/MidiTestSupport.h"
#include "osupdate/OsUpdateImage.h"
#include "osupdate/OsUpdateRun.h"
#include "support/TestSupport.h"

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
    EXPECT_EQ(loop->sentBytes(), file);
    EXPECT_EQ(run.bytesSent(), 100);
    EXPECT_TRUE(MIDI_Module::portHeld());
    // 100 bytes in pieces of 3: 34 ms of sending, then 30 s for the instrument.
    clock.advance(34 + 30000 - 1);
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
    EXPECT_EQ(loop->sent().size(), 1);
}

TEST_F(Run, MessagesGoOutWholeEachAfterTheWaitOfTheOneBefore)
{
    MIDI_Module::MIDI_OUT_STRING = QStringLiteral("PreSonus");
    const QList<QByteArray> messages = {message(25, 1), message(4, 2), message(60, 3)};
    OsUpdateRun run(messages, clock);
    run.start();
    clock.advance(500);
    EXPECT_EQ(loop->sent(), QList<QByteArray>{messages[0]});
    // 25 bytes in pieces of 12: 3 ms.
    clock.advance(2);
    EXPECT_EQ(loop->sent().size(), 1);
    clock.advance(1);
    EXPECT_EQ(loop->sent().size(), 2);
    clock.advance(1);
    EXPECT_EQ(loop->sent(), messages);
    EXPECT_EQ(run.bytesSent(), 89);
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
