// The senders: exact bytes, channel and data limits, and the SysEx chunk plan.
#include "MidiTestSupport.h"
#include "midi/MidiSender.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <numeric>

using MidiTest::bytes;

namespace {

// Each test gets a new object of this fixture, so the lamp count starts at 0 and the shown volume
// at -1, a value that means the hook has not run. The loopback transport records the outgoing
// messages, which the tests compare byte for byte.
class Sender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loop = MidiTest::freshMidi({}, {QStringLiteral("RIR5:SOUND")});
        MidiTest::openOutput(*loop);
        // Both hooks capture this fixture object, so they are valid only while its test runs.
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
    // Number and value are each split into two 7-bit halves, high half first. 4101 is 32 * 128 +
    // 5, sent as 20 and 05 on controllers 63 and 62; 300 is 2 * 128 + 44, sent as 02 and 2C on
    // controllers 06 and 26. The lamp hook runs once for each of the four messages.
    MIDI_Module::Send_NRPN(4101, 300);
    EXPECT_EQ(loop->sent(), (QList<QByteArray>{bytes("B06320"), bytes("B06205"), bytes("B00602"), bytes("B0262C")}));
    EXPECT_EQ(lamps, 4);
    loop->clearSent();
    MIDI_Module::set_MIDI_cH(15);
    // The upper limits: channel 15 makes the status byte BF, and 16383 fills both value halves
    // with 7F.
    MIDI_Module::Send_NRPN(0, 16383);
    EXPECT_EQ(TestSupport::hex(loop->sentBytes()), QStringLiteral("BF 63 00 BF 62 00 BF 06 7F BF 26 7F"));
}

TEST_F(Sender, NrpnOutsideFourteenBitsIsNotSent)
{
    // Each pair puts one argument just outside 0 to 16383 and keeps the other valid. The check
    // comes before the first byte, so no half of an NRPN goes out.
    for (auto [n, v] : {std::pair{-1, 5}, std::pair{16384, 5}, std::pair{5, 16384}, std::pair{5, -1}})
        EXPECT_FALSE(MIDI_Module::Send_NRPN(n, v)) << n << " " << v;
    EXPECT_TRUE(loop->sent().isEmpty());
}

TEST_F(Sender, ChannelIsAlwaysWithinOneToSixteen)
{
    // The stored channel counts from 0, ready to be the low half of a status byte. A number
    // outside 0 to 15 becomes 0 and is not wrapped or clamped to 15.
    const std::pair<int, int> cases[] = {{16, 0}, {15, 15}, {-1, 0}, {200, 0}, {0, 0}, {7, 7}};
    for (auto [in, out] : cases) {
        MIDI_Module::set_MIDI_cH(in);
        EXPECT_EQ(Key_Piano_Module::MIDI_CH, out) << in;
    }
}

TEST_F(Sender, DataBytesAreMaskedToSevenBits)
{
    // The status byte keeps its channel, while the data bytes lose their top bit: 87 becomes 07,
    // FF becomes 7F and 90 becomes 10.
    MIDI_Module::Send_CC(0xB2, 0x87, 0xFF);
    MIDI_Module::Send_PR(0xC1, 0x90);
    // 30 has no top bit, so it is no status byte: the call is refused and adds nothing to the sent
    // list.
    EXPECT_FALSE(MIDI_Module::Send_CC(0x30, 1, 2));
    EXPECT_EQ(loop->sent(), (QList<QByteArray>{bytes("B2077F"), bytes("C110")}));
}

TEST_F(Sender, VolumeIsSentAndShownOnlyOnTheEditorsChannel)
{
    MIDI_Module::set_MIDI_cH(2);
    // The last argument decides about sending alone: with false the volume is still shown, as the
    // channel is the editor's.
    MIDI_Module::Send_Volume(2, 100, false);
    EXPECT_TRUE(loop->sent().isEmpty());
    EXPECT_EQ(shownVolume, 100);
    // Another channel's volume goes out as controller 7 with 5A, which is 90, but the shown value
    // stays at 100.
    MIDI_Module::Send_Volume(3, 90, true);
    EXPECT_EQ(loop->sent(), QList<QByteArray>{bytes("B3075A")});
    EXPECT_EQ(shownVolume, 100);
}

TEST_F(Sender, SysexLeavesWhole)
{
    QByteArray dump = bytes("F0105A03");
    // 4 header bytes, 4688 data bytes and the closing F7 make the 4693 expected below, in one
    // message and not in pieces.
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
    // The two refused sends do not light the lamp; the update's message does.
    EXPECT_EQ(lamps, 1);
    // These four messages form one NRPN: 20 and 04 give 32 * 128 + 4 = 4100, and 00 and 05 give
    // the value 5.
    for (const char *cc : {"B06320", "B06204", "B00600", "B02605"})
        loop->inject(MidiTransport::Input::Instrument, bytes(cc));
    EXPECT_TRUE(globals.isEmpty());

    // The waiting input is handled before this call returns, as the next line checks it without
    // running an event loop.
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
    // The pause is the length divided by the piece size, rounded up: 100 bytes take 34 ms in
    // threes and 9 ms in twelves. "pRo" shows that the case of the prefix does not matter, and
    // zero bytes need no pause.
    const Case cases[] = {{"RIR5:SOUND", 1, 1}, {"RIR5:SOUND", 3, 1}, {"RIR5:SOUND", 4, 2},
                          {"RIR5:SOUND", 100, 34}, {"PreSonus", 100, 9}, {"pRo", 12, 1},
                          {"pr", 13, 2}, {"", 0, 0}};
    for (const Case &c : cases) {
        MIDI_Module::MIDI_OUT_STRING = QString::fromLatin1(c.port);
        EXPECT_EQ(MIDI_Module::sender().osPauseMs(c.length), c.ms) << c.port << " " << c.length;
    }
}

// The OS update file goes out message by message: an output that takes pieces gets each message
// cut on its own (3-byte pieces, 12 when the output's name begins with "pr", a message under 50
// bytes whole), so that no packet holds the end of one message and the start of the next ("F7 F0"
// in one packet, which a receiver joining SysEx by its packets reads as one malformed message);
// an output that takes whole messages only gets each message whole. After each packet, the time
// its pieces take (1 ms a piece).
TEST_F(Sender, OsUpdatePlanCutsEachMessageOnItsOwn)
{
    struct Case {
        const char *port;
        bool wholeOnly;
        QList<int> messages;
        int packets;
        int piece;
    };
    // Rounding up for each message is what tells this plan from one cut across the joined file:
    // ten messages of 4000 bytes need 1334 pieces each, 13340 in all, where 40000 bytes cut in one
    // run would need 13334.
    const Case cases[] = {
        {"RIR5:SOUND", false, {20003}, 6668, 3},
        {"RIR5:SOUND", false, QList<int>(10, 4000), 10 * 1334, 3},
        {"PreSonus", false, {16000, 17000, 100}, 1334 + 1417 + 9, 12},
        {"pRo", false, {25, 4, 60}, 1 + 1 + 5, 12},
        {"RIR5:SOUND", false, {10, 20}, 2, 3},
        {"RIR5:SOUND", true, {16000, 17000, 100}, 3, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.port << ", " << c.messages.size() << " messages"
                                        << (c.wholeOnly ? ", whole only" : ""));
        MIDI_Module::MIDI_OUT_STRING = QString::fromLatin1(c.port);
        loop->setWholeMessagesOnly(c.wholeOnly);
        QList<QByteArray> messages;
        QList<int> ends; // of each message in the file
        for (int length : c.messages) {
            QByteArray m(length, char(0x11));
            m[0] = char(0xF0);
            m[length - 1] = char(0xF7);
            messages.append(m);
            ends.append((ends.isEmpty() ? 0 : ends.back()) + length);
        }
        const QByteArray file = messages.join();
        const QList<MidiSender::Chunk> plan = MIDI_Module::sender().osPlan(messages);
        ASSERT_EQ(plan.size(), c.packets);
        int next = 0;
        qsizetype message = 0;
        for (const MidiSender::Chunk &packet : plan) {
            ASSERT_EQ(packet.offset, next);
            // An end is the offset just past its message, so a packet that starts there belongs to
            // the next message. The index only moves forward, which relies on the packets being in
            // file order.
            while (ends.at(message) <= packet.offset)
                ++message;
            const int begins = message == 0 ? 0 : ends.at(message - 1);
            const int length = ends.at(message) - begins;
            // The last piece of a message takes what is left: 100 bytes in twelves end with a
            // piece of 4.
            const int expected = c.wholeOnly || length < MidiSender::WholeBelow ? length
                                                                                 : qMin(c.piece, ends.at(message) - packet.offset);
            ASSERT_EQ(packet.length, expected) << "packet at " << packet.offset;
            ASSERT_FALSE(file.mid(packet.offset, packet.length).contains("\xF7\xF0")) << "packet at " << packet.offset;
            // A message sent whole still gets the pause of the pieces it would fill: 25 bytes at
            // 12 a piece wait 3 ms.
            ASSERT_EQ(packet.pauseAfterMs, (packet.length + c.piece - 1) / c.piece) << "packet at " << packet.offset;
            next += packet.length;
        }
        EXPECT_EQ(next, file.size());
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
    // 49 bytes stay whole and 50 are cut: 16 pieces of 3 and one of 2. Outside the OS update the 1
    // ms pause appears at 5001 bytes but not at 5000; with the update flag even 60 bytes get it.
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
        // Stops the test on a wrong count, so the first and last chunk read below exist: each case
        // expects at least one.
        ASSERT_EQ(plan.size(), c.chunks) << c.length << " " << c.port;
        EXPECT_EQ(plan.back().length, c.lastLength) << c.length;
        EXPECT_EQ(plan.back().offset + plan.back().length, c.length);
        EXPECT_EQ(plan.front().pauseAfterMs, c.pause) << c.length;
    }
    EXPECT_TRUE(MidiSender::chunkPlan(0, QString(), false).isEmpty());
}
