// The parser of received packets, driven with byte tables.
#include "MidiTestSupport.h"
#include "midi/ColClass.h"
#include "midi/MidiBytes.h"
#include "midi/MidiInParser.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using MidiTest::bytes;

namespace {

// Records what the parser hands on.
struct Recorder {
    QStringList events;
    QList<QByteArray> sysex;
    int lamps = 0;
    bool gonotDuringApply = false;
    int channel = 0;
    bool piano = true;
    bool sequencer = false;

    MidiInParser make()
    {
        MidiInParser::Hooks h;
        h.seqStartStop = [this](int v) { events << QStringLiteral("play %1").arg(v); };
        h.seqRecord = [this](int v) { events << QStringLiteral("rec %1").arg(v); };
        h.resetSequencer = [this] { events << QStringLiteral("reset"); };
        h.mainParameter = [this](int n, int v) {
            gonotDuringApply = Declarations::GONOT;
            events << QStringLiteral("global %1=%2").arg(n).arg(v);
        };
        h.slotOfNrpn = [](int n) { return n == 999 ? -1 : n; };
        h.clampToRange = [](int slot, int v) { return slot == 20 ? std::min(v, 3) : v; };
        h.voiceChange = [this](int s, int v) {
            gonotDuringApply = Declarations::GONOT;
            events << QStringLiteral("voice %1=%2").arg(s).arg(v);
        };
        h.seqChange = [this](int s, int v) { events << QStringLiteral("seq %1=%2").arg(s).arg(v); };
        h.selectProgram = [this](int b, int p) { events << QStringLiteral("select %1/%2").arg(b).arg(p); };
        h.volumeQueued = [this] { events << QStringLiteral("volume queued"); };
        h.showVolume = [this](int v) { events << QStringLiteral("volume %1").arg(v); };
        h.noteOn = [this](int n) { events << QStringLiteral("on %1").arg(n); };
        h.noteOff = [this](int n) { events << QStringLiteral("off %1").arg(n); };
        h.clock = [this] { events << QStringLiteral("clock"); };
        h.sysex = [this](const QByteArray &m) { sysex << m; };
        h.inputLamp = [this] { ++lamps; };
        h.channel = [this] { return channel; };
        h.pianoShown = [this] { return piano; };
        h.sequencerShown = [this] { return sequencer; };
        return MidiInParser(h);
    }
};

class Parser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loop = MidiTest::freshMidi();
        parser = rec.make();
    }
    void feed(std::initializer_list<const char *> packets)
    {
        for (const char *p : packets)
            parser.SysexFilter(bytes(p));
    }
    std::unique_ptr<LoopbackTransport> loop;
    Recorder rec;
    MidiInParser parser;
};

} // namespace

TEST(ColClassTest, KeepsPairsInArrivalOrderAndGrowsWithoutLimit)
{
    ColClass q;
    q.Remove();
    EXPECT_EQ(q.Count(), 0);
    q.Add(1, 2);
    q.Add(3, 4);
    q.Add(5, 6);
    q.Remove();
    ASSERT_EQ(q.Count(), 2);
    EXPECT_EQ(q.A(0), 3);
    EXPECT_EQ(q.B(0), 4);
    EXPECT_EQ(q.A(1), 5);
    for (int i = 0; i < 5000; ++i)
        q.Add(i, -i);
    EXPECT_EQ(q.Count(), 5002);
    EXPECT_EQ(q.B(5001), -4999);
}

TEST_F(Parser, NrpnIsJoinedAndAppliedWithTheEchoGuardRaised)
{
    struct Case {
        std::vector<const char *> packets;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        // Global 4101 = 64 on any channel.
        {{"B56320", "B56205", "B50600", "B52640"}, {QStringLiteral("global 4101=64")}},
        // Program parameter 188 is a voice slot, 189 a sequencer slot.
        {{"B06301", "B0623C", "B00600", "B02605"}, {QStringLiteral("voice 188=5")}},
        {{"B06301", "B0623D", "B00601", "B02600"}, {QStringLiteral("seq 189=128")}},
        // No parameter behind the number: nothing.
        {{"B06307", "B06267", "B00600", "B02601"}, {}},
        // Values are clamped to the parameter's range.
        {{"B06300", "B06214", "B00600", "B0267F"}, {QStringLiteral("voice 20=3")}},
        // Sequencer switches: any non-zero value means on.
        {{"B06320", "B06266", "B00600", "B02605"}, {QStringLiteral("play 1")}},
        {{"B06320", "B06267", "B00600", "B02600"}, {QStringLiteral("rec 0")}},
        // A lone CC 38 repeats the last number with the last value MSB.
        {{"B02602"}, {QStringLiteral("rec 1")}},
    };
    for (const Case &c : cases) {
        rec.events.clear();
        for (const char *p : c.packets)
            parser.SysexFilter(bytes(p));
        EXPECT_EQ(rec.events, c.expected) << c.packets.front();
        EXPECT_FALSE(Declarations::GONOT);
    }
    EXPECT_TRUE(rec.gonotDuringApply);
    EXPECT_EQ(parser.PRMC.Count(), 0);
}

TEST_F(Parser, DataEntryBeforeBothNumberRegistersIsIgnored)
{
    parser.resetNrpn();
    feed({"B02640"});
    feed({"B06320", "B02640"});
    EXPECT_TRUE(rec.events.isEmpty());
    feed({"B06205", "B02640"});
    EXPECT_EQ(rec.events, QStringList{QStringLiteral("global 4101=64")});
}

TEST_F(Parser, IncompleteAndMalformedMessagesAreIgnored)
{
    feed({"B063", "B0", "C0", "90", "903C", "803C", "B06380", "B08001", "C080", "903C80"});
    EXPECT_TRUE(rec.events.isEmpty()) << qPrintable(rec.events.join(QLatin1Char(',')));
    EXPECT_EQ(parser.PAR_MSB, 255);
}

TEST_F(Parser, RunsOfControlChangesAreReadGroupByGroup)
{
    // Loads the registers, applies nothing and leaves the lamp dark.
    feed({"B06301B06202B00600"});
    EXPECT_EQ(parser.PAR_MSB, 1);
    EXPECT_EQ(parser.PAR_LSB, 2);
    EXPECT_EQ(parser.VAL_MSB, 0);
    EXPECT_TRUE(rec.events.isEmpty());
    EXPECT_EQ(rec.lamps, 0);
    // CC 38 then bank select 3 in one packet; a trailing half group and a program change inside
    // a run are left alone.
    Program_Module::Cur_SPr = 4;
    feed({"B02605B02003C005B063"});
    EXPECT_EQ(rec.events, (QStringList{QStringLiteral("voice 130=5"), QStringLiteral("select 3/4")}));
    EXPECT_EQ(Program_Module::Cur_SBn, 3);
    EXPECT_EQ(parser.PAR_MSB, 1);
}

TEST_F(Parser, EveryGroupOfARunIsAControlChangeWhateverItsStatusByte)
{
    const struct {
        const char *run;
        int msb, lsb;
    } cases[] = {
        {"B06301C06205", 1, 5},       // a program-change status byte in the second group
        {"B0630490620AB00600", 4, 10}, // a note-on status byte
        {"B06307B16208", 7, 8},       // another channel
    };
    for (const auto &c : cases) {
        parser.resetNrpn();
        feed({c.run});
        EXPECT_EQ(parser.PAR_MSB, c.msb) << c.run;
        EXPECT_EQ(parser.PAR_LSB, c.lsb) << c.run;
    }
    EXPECT_EQ(rec.lamps, 0);
}

TEST_F(Parser, BankAndProgramOutsideTheInstrumentChangeNothing)
{
    Program_Module::Cur_SBn = 2;
    Program_Module::Cur_SPr = 5;
    feed({"B02028", "C07F", "C010", "B02020"});
    EXPECT_TRUE(rec.events.isEmpty()) << qPrintable(rec.events.join(QLatin1Char(',')));
    EXPECT_EQ(Program_Module::Cur_SBn, 2);
    EXPECT_EQ(Program_Module::Cur_SPr, 5);
    feed({"B0201F", "C00F"});
    EXPECT_EQ(rec.events, (QStringList{QStringLiteral("select 31/5"), QStringLiteral("reset"),
                                       QStringLiteral("select 31/15")}));
}

TEST_F(Parser, VolumeIsQueuedAndShownInOrder)
{
    feed({"B00710", "B10720", "B00730"});
    EXPECT_EQ(parser.CC_MESS.Count(), 3);
    rec.events.clear();
    parser.set_CC();
    EXPECT_EQ(rec.events, (QStringList{QStringLiteral("volume 16"), QStringLiteral("volume 32"),
                                       QStringLiteral("volume 48")}));
    EXPECT_EQ(parser.CC_MESS.Count(), 0);
}

TEST_F(Parser, NotesReachTheKeyboardOnTheEditorsChannelOnly)
{
    rec.channel = 3;
    feed({"933C64", "833C00", "933D00", "903C64"});
    EXPECT_EQ(rec.events, (QStringList{QStringLiteral("on 60"), QStringLiteral("off 60"), QStringLiteral("off 61")}));
    EXPECT_EQ(rec.lamps, 4);
    rec.piano = false;
    rec.events.clear();
    feed({"933C64"});
    EXPECT_TRUE(rec.events.isEmpty());
}

TEST_F(Parser, RealTimeBytesDriveTheSequencerAndNeverLightTheLamp)
{
    feed({"F8", "FA", "FC"});
    EXPECT_EQ(rec.events, (QStringList{QStringLiteral("play 1"), QStringLiteral("play 0")}));
    rec.sequencer = true;
    rec.events.clear();
    feed({"F8"});
    EXPECT_EQ(rec.events, QStringList{QStringLiteral("clock")});
    EXPECT_EQ(rec.lamps, 0);
}

TEST_F(Parser, SysexIsJoinedDispatchedOnceAndForgotten)
{
    feed({"F0105A", "0102", "03F7"});
    ASSERT_EQ(rec.sysex.size(), 1);
    EXPECT_EQ(rec.sysex[0], bytes("F0105A010203F7"));
    EXPECT_EQ(rec.lamps, 1);   // the message's first packet only, not its continuations
    EXPECT_TRUE(parser.sMIDIMes.isEmpty());
    // A stray continuation after a complete message is ignored.
    feed({"0405F7"});
    EXPECT_EQ(rec.sysex.size(), 1);
    // Two messages in one packet go out separately; a clock inside is taken out and handled.
    rec.sequencer = true;
    feed({"F0105A06F7F07E7F06F801F7"});
    ASSERT_EQ(rec.sysex.size(), 3);
    EXPECT_EQ(rec.sysex[1], bytes("F0105A06F7"));
    EXPECT_EQ(rec.sysex[2], bytes("F07E7F0601F7"));
    EXPECT_EQ(rec.events, QStringList{QStringLiteral("clock")});
    // A channel message between the packets of a SysEx leaves the joining alone.
    feed({"F0105A", "B00740", "0EF7"});
    ASSERT_EQ(rec.sysex.size(), 4);
    EXPECT_EQ(rec.sysex[3], bytes("F0105A0EF7"));
}

TEST_F(Parser, RealTimeBytesAheadOfAMessageDoNotSwallowIt)
{
    rec.sequencer = true;
    // A clock in front of a continuation: the SysEx is still joined whole.
    feed({"F0105A", "F80102F7"});
    ASSERT_EQ(rec.sysex.size(), 1);
    EXPECT_EQ(rec.sysex[0], bytes("F0105A0102F7"));
    // Start and a clock in front of a complete message and of a control change.
    feed({"FAF8F07E7F0601F7", "F8B00740"});
    ASSERT_EQ(rec.sysex.size(), 2);
    EXPECT_EQ(rec.sysex[1], bytes("F07E7F0601F7"));
    EXPECT_EQ(rec.events, (QStringList{QStringLiteral("clock"), QStringLiteral("play 1"), QStringLiteral("clock"),
                                       QStringLiteral("clock"), QStringLiteral("volume queued")}));
    // A packet of nothing but real-time bytes, however long, is only real-time.
    rec.events.clear();
    parser.SysexFilter(QByteArray(100000, '\xFC'));
    EXPECT_EQ(rec.events.size(), 100000);
    EXPECT_EQ(parser.CC_MESS.Count(), 1);
}

TEST_F(Parser, SysexGrowingPast64KiBIsDropped)
{
    QByteArray big = bytes("F0105A02");
    big.append(QByteArray(64 * 1024, '\x01'));
    parser.SysexFilter(big);
    parser.SysexFilter(bytes("F7"));
    EXPECT_TRUE(rec.sysex.isEmpty());
    EXPECT_TRUE(parser.sMIDIMes.isEmpty());
    feed({"F0105A06F7"});
    EXPECT_EQ(rec.sysex.size(), 1);
    // One that never ends, in pieces: what is joined of it never grows past the bound.
    parser.SysexFilter(bytes("F0105A02"));
    qsizetype most = 0;
    for (int piece = 0; piece < 300; ++piece) {
        parser.SysexFilter(QByteArray(1000, '\x01'));
        most = std::max(most, parser.sMIDIMes.size());
    }
    EXPECT_LE(most, qsizetype(MidiBytes::MaxSysexSize));
    EXPECT_TRUE(parser.sMIDIMes.isEmpty());
    feed({"F0105A06F7"});
    EXPECT_EQ(rec.sysex.size(), 2);
}

TEST_F(Parser, TheEchoGuardIsRestoredWhenApplyingThrows)
{
    MidiInParser::Hooks h;
    h.slotOfNrpn = [](int n) { return n; };
    h.voiceChange = [](int, int) { throw std::runtime_error("boom"); };
    MidiInParser throwing(h);
    throwing.SysexFilter(bytes("B06300"));
    throwing.SysexFilter(bytes("B06201"));
    throwing.SysexFilter(bytes("B02601"));
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_EQ(throwing.PRMC.Count(), 0);
}
