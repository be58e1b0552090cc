// The senders: exact bytes, channel and data limits, and the SysEx chunk plan.
#include "MidiTestSupport.h"
#include "midi/MidiSender.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <numeric>

using MidiTest::bytes;

namespace {

class Sender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loop = MidiTest::freshMidi({}, {QStringLiteral("RIR5:SOUND")});
        MidiTest::openOutput(*loop);
        MidiHooks::outputLamp = [this] { ++lamps; };
        MidiHooks::panelVolume = [this](int v) { shownVolume = v; };
    }
    std::unique_ptr<LoopbackTransport> loop;
    int lamps = 0;
    int shownVolume = -1;
};

} // namespace

TEST_F(Sender, NrpnGoesOutAsFourControlChanges)
{
    MIDI_Module::Send_NRPN(4101, 300);
    EXPECT_EQ(loop->sent(), (QList<QByteArray>{bytes("B06320"), bytes("B06205"), bytes("B00602"), bytes("B0262C")}));
    EXPECT_EQ(lamps, 4);
    loop->clearSent();
    MIDI_Module::set_MIDI_cH(15);
    MIDI_Module::Send_NRPN(0, 16383);
    EXPECT_EQ(TestSupport::hex(loop->sentBytes()), QStringLiteral("BF 63 00 BF 62 00 BF 06 7F BF 26 7F"));
}

TEST_F(Sender, NrpnOutsideFourteenBitsIsNotSent)
{
    for (auto [n, v] : {std::pair{-1, 5}, std::pair{16384, 5}, std::pair{5, 16384}, std::pair{5, -1}})
        EXPECT_FALSE(MIDI_Module::Send_NRPN(n, v)) << n << " " << v;
    EXPECT_TRUE(loop->sent().isEmpty());
}

TEST_F(Sender, ChannelIsAlwaysWithinOneToSixteen)
{
    const std::pair<int, int> cases[] = {{16, 0}, {15, 15}, {-1, 0}, {200, 0}, {0, 0}, {7, 7}};
    for (auto [in, out] : cases) {
        MIDI_Module::set_MIDI_cH(in);
        EXPECT_EQ(Key_Piano_Module::MIDI_CH, out) << in;
    }
}

TEST_F(Sender, DataBytesAreMaskedToSevenBits)
{
    MIDI_Module::Send_CC(0xB2, 0x87, 0xFF);
    MIDI_Module::Send_PR(0xC1, 0x90);
    EXPECT_FALSE(MIDI_Module::Send_CC(0x30, 1, 2));
    EXPECT_EQ(loop->sent(), (QList<QByteArray>{bytes("B2077F"), bytes("C110")}));
}

TEST_F(Sender, VolumeIsSentAndShownOnlyOnTheEditorsChannel)
{
    MIDI_Module::set_MIDI_cH(2);
    MIDI_Module::Send_Volume(2, 100, false);
    EXPECT_TRUE(loop->sent().isEmpty());
    EXPECT_EQ(shownVolume, 100);
    MIDI_Module::Send_Volume(3, 90, true);
    EXPECT_EQ(loop->sent(), QList<QByteArray>{bytes("B3075A")});
    EXPECT_EQ(shownVolume, 100);
}

TEST_F(Sender, SysexLeavesWhole)
{
    QByteArray dump = bytes("F0105A03");
    dump.append(QByteArray(4688, '\x11')).append(char(0xF7));
    EXPECT_TRUE(MIDI_Module::Send_sysex(dump));
    ASSERT_EQ(loop->sent().size(), 1);
    EXPECT_EQ(loop->sent()[0].size(), 4693);
    loop->setSendFails(true);
    EXPECT_FALSE(MIDI_Module::Send_sysex(dump));
}

// While the OS update holds the port only its messages go out, and what arrives waits for the
// release, in order.
TEST_F(Sender, HeldPortSendsOnlyTheUpdateAndKeepsInputWaiting)
{
    loop->setSources({QStringLiteral("RIR5:KBD/KNOB")});
    loop->sources();
    ASSERT_TRUE(loop->openInputAt(MidiTransport::Input::Instrument, 0));
    QList<std::pair<int, int>> globals;
    MidiHooks::mainParameter = [&](int n, int v) { globals.append({n, v}); };

    MIDI_Module::holdPort();
    EXPECT_FALSE(MIDI_Module::Send_NRPN(5, 6));
    EXPECT_FALSE(MIDI_Module::Send_sysex(bytes("F0105A06F7")));
    EXPECT_TRUE(MIDI_Module::Send_sysex_os(bytes("F07F01F7")));
    EXPECT_EQ(loop->sent(), QList<QByteArray>{bytes("F07F01F7")});
    EXPECT_EQ(lamps, 1);
    for (const char *cc : {"B06320", "B06204", "B00600", "B02605"})
        loop->inject(MidiTransport::Input::Instrument, bytes(cc));
    EXPECT_TRUE(globals.isEmpty());

    MIDI_Module::releasePort();
    EXPECT_EQ(globals, (QList<std::pair<int, int>>{{4100, 5}}));
    EXPECT_TRUE(MIDI_Module::Send_NRPN(5, 6));
}

TEST_F(Sender, OsUpdatePauseIsOneMillisecondPerPiece)
{
    struct Case {
        const char *port;
        int length;
        int ms;
    };
    const Case cases[] = {{"RIR5:SOUND", 1, 1}, {"RIR5:SOUND", 3, 1}, {"RIR5:SOUND", 4, 2},
                          {"RIR5:SOUND", 100, 34}, {"PreSonus", 100, 9}, {"pRo", 12, 1},
                          {"pr", 13, 2}, {"", 0, 0}};
    for (const Case &c : cases) {
        MIDI_Module::MIDI_OUT_STRING = QString::fromLatin1(c.port);
        EXPECT_EQ(MIDI_Module::sender().osPauseMs(c.length), c.ms) << c.port << " " << c.length;
    }
}

// The OS update file goes out whole, in pieces taken from its start whatever its message
// boundaries; an output that takes whole messages only gets each message with the pieces' time.
TEST_F(Sender, OsUpdatePlanCutsTheWholeFileIntoPiecesOneMillisecondApart)
{
    struct Case {
        const char *port;
        bool wholeOnly;
        QList<int> messages;
        QList<int> lengths; // of the first packets, then of the last
        int packets;
        int pause;          // after every packet but the plan's last
        int lastPause;
    };
    const Case cases[] = {
        {"RIR5:SOUND", false, {20003}, {3, 3, 2}, 6668, 1, 1},
        {"PreSonus", false, {16000, 17000, 100}, {12, 12, 4}, 2759, 1, 1},
        {"pRo", false, {25, 4, 60}, {12, 12, 5}, 8, 1, 1},
        {"RIR5:SOUND", false, {10, 20}, {30}, 1, 0, 0},
        {"RIR5:SOUND", true, {16000, 17000, 100}, {16000, 17000, 100}, 3, 5334, 34},
    };
    for (const Case &c : cases) {
        MIDI_Module::MIDI_OUT_STRING = QString::fromLatin1(c.port);
        loop->setWholeMessagesOnly(c.wholeOnly);
        QList<QByteArray> messages;
        for (int length : c.messages)
            messages.append(QByteArray(length, char(0x11)));
        const QList<MidiSender::Chunk> plan = MIDI_Module::sender().osPlan(messages);
        ASSERT_EQ(plan.size(), c.packets) << c.port << " " << c.messages.size();
        int next = 0;
        for (const MidiSender::Chunk &packet : plan) {
            EXPECT_EQ(packet.offset, next) << c.port;
            next += packet.length;
        }
        EXPECT_EQ(next, std::accumulate(c.messages.begin(), c.messages.end(), 0)) << c.port;
        for (int i = 0; i + 1 < c.lengths.size(); ++i)
            EXPECT_EQ(plan.at(i).length, c.lengths.at(i)) << c.port << " packet " << i;
        EXPECT_EQ(plan.back().length, c.lengths.back()) << c.port;
        EXPECT_EQ(plan.front().pauseAfterMs, c.pause) << c.port;
        EXPECT_EQ(plan.back().pauseAfterMs, c.lastPause) << c.port;
    }
}

TEST(ChunkPlan, CutsAsAPacketPortWould)
{
    struct Case {
        int length;
        const char *port;
        bool os;
        int chunks;
        int lastLength;
        int pause;
    };
    const Case cases[] = {
        {49, "RIR5:SOUND", false, 1, 49, 0},
        {50, "RIR5:SOUND", false, 17, 2, 0},
        {50, "PreSonus:Out", false, 5, 2, 0},
        {50, "pRo:x", false, 5, 2, 0},
        {50, "", false, 17, 2, 0},
        {4693, "x", false, 1565, 1, 0},
        {4693, "pr", false, 392, 1, 0},
        {5000, "x", false, 1667, 2, 0},
        {5001, "x", false, 1667, 3, 1},
        {60, "x", true, 20, 3, 1},
    };
    for (const Case &c : cases) {
        const auto plan = MidiSender::chunkPlan(c.length, QString::fromLatin1(c.port), c.os);
        ASSERT_EQ(plan.size(), c.chunks) << c.length << " " << c.port;
        EXPECT_EQ(plan.back().length, c.lastLength) << c.length;
        EXPECT_EQ(plan.back().offset + plan.back().length, c.length);
        EXPECT_EQ(plan.front().pauseAfterMs, c.pause) << c.length;
    }
    EXPECT_TRUE(MidiSender::chunkPlan(0, QString(), false).isEmpty());
}
