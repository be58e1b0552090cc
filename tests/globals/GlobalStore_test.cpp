// The global settings without the pane: value texts, the dump, received NRPNs, the channel
// picked in the MIDI setup window, and what the drawn controls do with the mouse and the wheel,
// checked at the bytes that leave for the instrument.
#include "core/Declarations.h"
#include "globals/GlobalStore.h"
#include "globals/GlobalsHooks.h"
#include "globals/VirMainContGesture.h"
#include "midi/MidiTestSupport.h"
#include "params/Global_Module.h"
#include "params/Ror_2_Module.h"
#include "prefs/Preferences_Module.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Global_Module;
namespace G = VirMainContGesture;

namespace {

class GlobalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static bool loaded = false;
        if (!loaded) {
            Ror_2_Module::Load_P12_Parameters();
            loaded = true;
        }
        loop = MidiTest::freshMidi({}, {QStringLiteral("RIR-5 In")});
        MidiTest::openOutput(*loop);
        GlobalsHooks::resetAll();
        resetStore();
        for (auto &c : MprV) {
            if (c && c->Group == GlobalGroup) {
                G::setValue(*c, 0, false);
                c->chValue = 0;
            }
        }
        Preferences_Module::Pref_Control[Preferences_Module::WheelStepIndex] = 1;
        Preferences_Module::Pref_Control[Preferences_Module::KnobMotionIndex] = 0;
    }

    VirMainCont &g(int n) { return *MprV[size_t(n)]; }
    QString sent() const { return TestSupport::hex(loop->sentBytes()); }

    std::unique_ptr<LoopbackTransport> loop;
};

QByteArray dump(const QByteArray &values, bool closed = true)
{
    QByteArray m = MidiTest::bytes("F0105A0F00") + values;
    if (closed)
        m.append(char(0xF7));
    return m;
}

} // namespace

TEST_F(GlobalsTest, ValueTextsOfEveryKindOfSetting)
{
    struct Case { qint64 global, value; const char *text; };
    const Case cases[] = {
        {0, 0, "-12"}, {0, 12, "0"}, {0, 24, "12"}, {1, 0, "-50"}, {1, 100, "50"},
        {2, 0, "All Channels"}, {2, 16, "Channel 16"}, {2, 17, ""},
        {24, 0, "1. Equal Temperam."}, {24, 42, "43. Euler MOnochord"}, {24, 64, "65. Young-T WellTmp"},
        {24, 65, "66. "},
        {26, 7, "Curve 8"}, {26, 8, ""}, {27, 6, "Curve 7"}, {27, 7, ""},
        {29, 0, "Off"}, {9, 0, "OFF"}, {3, 5, "In No S/S"}, {3, 6, ""}, {20, 4, "LPF Half"},
        {22, 3, "Seq Start/Stop"}, {17, 1, "Key/Wh Off"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MainValDes(c.global, c.value), QString::fromLatin1(c.text)) << c.global << "," << c.value;
    EXPECT_EQ(MasterScale(65), QString());
    EXPECT_EQ(MasterScale(-1), QString());
    // Every value field has exactly one text per value of its range, so its pop-up covers it.
    for (const auto &c : MprV) {
        if (!c || c->Group != GlobalGroup)
            continue;
        for (qint64 v = c->Min; v <= c->Max; ++v)
            EXPECT_FALSE(MainValDes(c->xIndex, v).isEmpty()) << c->xIndex << "," << v;
        if (c->CntType == VirMainCont::KindValue && c->xIndex != 24) {
            EXPECT_TRUE(MainValDes(c->xIndex, c->Max + 1).isEmpty()) << c->xIndex;
        }
    }
}

TEST_F(GlobalsTest, DumpStoresDataBytesWithinRangesAndFollowsTheChannel)
{
    QByteArray values(30, '\0');
    values[2] = 5;
    values[7] = 0x7F;   // no control: kept as received
    values[18] = 0x7F;  // Mono/Stereo 0..1: kept at 1
    int shown = 0;
    GlobalsHooks::displayMain = [&] { ++shown; };
    QList<int> windowChannel;
    GlobalsHooks::showMidiWindowChannel = [&](int v) { windowChannel << v; };
    Main_Dump(dump(values));
    EXPECT_EQ(MAIN_PAR[2], 5);
    EXPECT_EQ(MAIN_PAR[7], 0x7F);
    EXPECT_EQ(MAIN_PAR[18], 1);
    EXPECT_EQ(MAIN_PAR[30], 0) << "the closing F7 is not a setting";
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 4);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(windowChannel, QList<int>{5});
    EXPECT_EQ(sent(), QString()) << "a dump is never echoed";

    // Channel 16 and "All Channels"; a short dump replaces only what it carries.
    Main_Dump(dump(MidiTest::bytes("0C3210")));
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 15);
    EXPECT_EQ(MAIN_PAR[3], 0) << "F7 after three values lands nowhere";
    EXPECT_EQ(MAIN_PAR[18], 1);
    Main_Dump(dump(MidiTest::bytes("0C3200")));
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 0);
}

TEST_F(GlobalsTest, DumpOfOddLengthsNeverWritesPastTheStore)
{
    Main_Dump(MidiTest::bytes("F0105A0F"));         // nothing from offset 5 on
    EXPECT_EQ(MAIN_PAR[0], 0);
    QByteArray longOne(150, char(0x11));
    Main_Dump(dump(longOne, false));                // cut by the dispatcher: no F7 at the end
    EXPECT_EQ(MAIN_PAR[100], 0x11);
    EXPECT_EQ(MAIN_PAR[0], 0x11);
    EXPECT_EQ(MAIN_PAR[1], 0x11);
}

TEST_F(GlobalsTest, ReceivedNrpnIsStoredWithinRangeAndOnlyForKnownNumbers)
{
    EXPECT_EQ(storeReceived(4095, 3), -1);
    EXPECT_EQ(storeReceived(4123, 3), -1);
    EXPECT_EQ(storeReceived(4112, 9), 18);
    EXPECT_EQ(MAIN_PAR[18], 1) << "Mono/Stereo is 0..1";
    EXPECT_EQ(storeReceived(4098, 5), 2);
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 4);
    EXPECT_EQ(storeReceived(4098, 0), 2);
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 0);
    EXPECT_EQ(sent(), QString());
}

TEST_F(GlobalsTest, ChannelFromTheSetupWindowGoesOutOnTheOldChannel)
{
    MAIN_PAR[2] = 3;
    SetMidiChan(16);
    EXPECT_EQ(sent(), QStringLiteral("B0 63 20 B0 62 02 B0 06 00 B0 26 10"));
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 15);
    loop->clearSent();
    SetMidiChan(0);
    EXPECT_EQ(sent(), QStringLiteral("BF 63 20 BF 62 02 BF 06 00 BF 26 00"));
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 0);
    EXPECT_EQ(MAIN_PAR[2], 3);
}

TEST_F(GlobalsTest, KnobFramesAndCircularAngles)
{
    EXPECT_EQ(G::GetValueK(g(1), 0), 0);
    EXPECT_EQ(G::GetValueK(g(1), 50), 27);
    EXPECT_EQ(G::GetValueK(g(1), 100), 54);
    EXPECT_EQ(G::GetValueK(g(0), 12), 27);
    // "Fine" is 64 wide: centre (32, 32); above, left, below, right.
    struct Case { qint64 x, y, value; };
    const Case cases[] = {{32, 0, 50}, {0, 32, 18}, {32, 63, 0}, {63, 32, 81}};
    for (const Case &c : cases)
        EXPECT_EQ(G::KnobImg_Turn(g(1), c.x, c.y, 32).value_or(-1), c.value) << c.x << "," << c.y;
    EXPECT_FALSE(G::KnobImg_Turn(g(1), 32, 32, 32).has_value());
}

TEST_F(GlobalsTest, CircularDragSendsAndRefusesTheJumpAcrossTheGap)
{
    VirMainCont &fine = g(1);
    ASSERT_TRUE(G::MouseDown(fine, 32, 0));
    G::MouseDrag(fine, 32, 32);               // the centre: no angle, nothing
    G::MouseDrag(fine, 32, 0);                // top: 50, not above the midpoint
    EXPECT_EQ(fine.xValue, 50);
    EXPECT_EQ(sent(), QStringLiteral("B0 63 20 B0 62 01 B0 06 00 B0 26 32"));
    G::MouseDrag(fine, 60, 60);               // far right, near the end of the travel
    G::MouseDrag(fine, 46, 63);
    EXPECT_EQ(fine.xValue, 100);
    loop->clearSent();
    G::MouseDrag(fine, 20, 63);               // across the gap to near the start: refused
    EXPECT_EQ(fine.xValue, 100);
    EXPECT_EQ(sent(), QString());
    G::MouseUp(fine, 20, 63);
    EXPECT_FALSE(fine.DragOn);
}

TEST_F(GlobalsTest, VerticalDragsStepByTheKnobsMaximum)
{
    Preferences_Module::Pref_Control[Preferences_Module::KnobMotionIndex] = 1;
    VirMainCont &coarse = g(0);
    G::setValue(coarse, 12, false);
    G::MouseDown(coarse, 30, 40);
    G::MouseDrag(coarse, 30, 35);             // five pixels up: five values
    EXPECT_EQ(coarse.xValue, 17);
    G::MouseUp(coarse, 30, 35);
    Preferences_Module::Pref_Control[Preferences_Module::KnobMotionIndex] = 2;
    G::MouseDown(coarse, 30, 40);
    G::MouseDrag(coarse, 20, 30);             // ten up and ten left cancel out
    EXPECT_EQ(coarse.xValue, 17);
    G::MouseDrag(coarse, 40, 40);             // ten right
    EXPECT_EQ(coarse.xValue, 24) << "27 asked, kept at the maximum";
}

TEST_F(GlobalsTest, LedSwitchValueFieldAndWheel)
{
    VirMainCont &arp = g(16);
    EXPECT_FALSE(G::MouseDown(arp, 25, 10));
    EXPECT_EQ(arp.xValue, 0);
    EXPECT_FALSE(G::MouseDown(arp, 24, 10));
    EXPECT_EQ(arp.xValue, 1);
    EXPECT_EQ(sent(), QStringLiteral("B0 63 20 B0 62 0E B0 06 00 B0 26 01"));
    loop->clearSent();
    G::MouseWheel(arp, 1);                    // asks for 2, clamps to 1: nothing
    EXPECT_EQ(sent(), QString());
    G::MouseWheel(arp, 0);
    EXPECT_EQ(sent(), QString());
    G::MouseWheel(arp, -1);
    EXPECT_EQ(arp.xValue, 0);

    // A value field opens its pop-up only for a press and a release in its strip.
    VirMainCont &clock = g(3);
    int menus = 0;
    GlobalsHooks::valueMenu = [&](int global) { ++menus; EXPECT_EQ(global, 3); return qint64(4); };
    EXPECT_FALSE(G::MouseDown(clock, 10, 18));
    EXPECT_TRUE(G::MouseDown(clock, 10, 17));
    G::MouseUp(clock, 10, 18);
    EXPECT_EQ(menus, 0);
    loop->clearSent();
    G::MouseDown(clock, 10, 2);
    G::MouseUp(clock, 10, 2);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(clock.xValue, 4);
    EXPECT_EQ(sent(), QStringLiteral("B0 63 20 B0 62 03 B0 06 00 B0 26 04"));
    GlobalsHooks::valueMenu = [](int) { return qint64(-1); };
    loop->clearSent();
    G::MouseDown(clock, 10, 2);
    G::MouseUp(clock, 10, 2);
    EXPECT_EQ(clock.xValue, 4);
    EXPECT_EQ(sent(), QString());
}

TEST_F(GlobalsTest, EditsShowButNeverSendWhileIncomingDataIsApplied)
{
    {
        Declarations::GonotGuard guard;
        G::MouseWheel(g(12), 1);
    }
    EXPECT_EQ(g(12).xValue, 1);
    EXPECT_EQ(sent(), QString());
    // The channel setting also moves the editor's channel; "All Channels" means channel 1.
    G::setValue(g(2), 20, true);
    EXPECT_EQ(g(2).xValue, 16);
    EXPECT_EQ(sent(), QStringLiteral("B0 63 20 B0 62 02 B0 06 00 B0 26 10"));
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 15);
    G::setValue(g(2), 0, true);
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 0);
}
