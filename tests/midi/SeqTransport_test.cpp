// The sequencer's play and record switches and the menu toggles.
#include "MidiTestSupport.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using MidiTest::bytes;
using namespace MIDI_Module;

namespace {

QByteArray nrpn(int n, int v)
{
    QByteArray m;
    for (auto [cc, d] : {std::pair{99, n / 128}, std::pair{98, n % 128}, std::pair{6, v / 128}, std::pair{38, v % 128}})
        m.append(char(0xB0)).append(char(cc)).append(char(d));
    return m;
}

class SeqTransport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loop = MidiTest::freshMidi({QStringLiteral("RIR5:KBD/KNOB")}, {QStringLiteral("RIR5:SOUND")});
        MidiTest::openOutput(*loop);
        Module_MIDI::ConnectServices();
        MidiHooks::panelSeqPlay = [this](int v) { shown << QStringLiteral("PLAY %1").arg(v); };
        MidiHooks::panelSeqRec = [this](int v) { shown << QStringLiteral("REC %1").arg(v); };
        MidiHooks::seqBarStart = [this] { shown << QStringLiteral("bar start"); };
    }
    // The edit-buffer request is handed over as every SysEx the editor asks with and goes out
    // from the event loop; the switches sent after it wait behind it.
    static void drain()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 50)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::unique_ptr<LoopbackTransport> loop;
    QStringList shown;
};

} // namespace

TEST_F(SeqTransport, TogglePlayWithTheWindowClosedSendsOnlyPlay)
{
    Toggle_SeqPlay();
    EXPECT_EQ(loop->sentBytes(), nrpn(4198, 1));
    EXPECT_EQ(shown, QStringList{QStringLiteral("PLAY 1")});
}

TEST_F(SeqTransport, PlayWithTheWindowOpenEndsRecordingFirst)
{
    Seqen_Module::SeqWin_ON = true;
    Value_SeqRec = 1;
    Toggle_SeqPlay();
    drain();
    EXPECT_EQ(loop->sentBytes(), nrpn(4199, 0) + bytes("F0105A06F7") + nrpn(4198, 1));
    EXPECT_EQ(Value_SeqRec, 0);
    EXPECT_EQ(Value_SeqPlay, 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("bar start")));
}

// With the sequencer window open every start switches recording off on the instrument, also when
// the editor saw none running; the start from MIDI does so too, though its play is not echoed.
TEST_F(SeqTransport, PlayWithTheWindowOpenAlwaysSendsRecordOff)
{
    Seqen_Module::SeqWin_ON = true;
    Toggle_SeqPlay();
    EXPECT_EQ(loop->sentBytes(), nrpn(4199, 0) + nrpn(4198, 1));
    EXPECT_EQ(shown, (QStringList{"bar start", "REC 0", "PLAY 1"}));
    loop->clearSent();
    Toggle_SeqPlay();
    EXPECT_EQ(loop->sentBytes(), nrpn(4198, 0)); // stopping leaves recording alone
    loop->clearSent();
    SysexFilter(bytes("FA"));
    EXPECT_EQ(loop->sentBytes(), nrpn(4199, 0));
    Seqen_Module::SeqWin_ON = false;
}

TEST_F(SeqTransport, RecordStopsPlaybackAndItsEndAsksForTheEditBuffer)
{
    Value_SeqPlay = 1;
    Toggle_Record();
    EXPECT_EQ(loop->sentBytes(), nrpn(4198, 0) + nrpn(4199, 1));
    loop->clearSent();
    Toggle_Record();
    drain();
    EXPECT_EQ(loop->sentBytes(), nrpn(4199, 0) + bytes("F0105A06F7"));
}

TEST_F(SeqTransport, ReceivedSwitchesAreNotEchoed)
{
    loop->inject(MidiTransport::Input::Instrument, bytes("B06320"));
    SysexFilter(nrpn(4199, 1));
    // Record on still stops playback, which is sent; the record switch itself is not.
    EXPECT_EQ(loop->sentBytes(), nrpn(4198, 0));
    EXPECT_EQ(Value_SeqRec, 1);
    loop->clearSent();
    SysexFilter(bytes("FA"));
    EXPECT_EQ(Value_SeqPlay, 1);
    EXPECT_TRUE(loop->sent().isEmpty());
}

TEST_F(SeqTransport, ProgramChangeEndsPlayAndRecordBeforeSelecting)
{
    QStringList selected;
    MidiHooks::selectBankProgram = [&](int b, int p) { selected << QStringLiteral("%1/%2").arg(b).arg(p); };
    Value_SeqPlay = 1;
    Value_SeqRec = 1;
    SysexFilter(bytes("C003"));
    drain();
    EXPECT_EQ(loop->sentBytes(), nrpn(4199, 0) + bytes("F0105A06F7") + nrpn(4198, 0));
    EXPECT_EQ(selected, QStringList{QStringLiteral("0/3")});
    loop->clearSent();
    SysexFilter(bytes("C004"));
    drain();
    EXPECT_TRUE(loop->sent().isEmpty());
}

TEST_F(SeqTransport, MenuTogglesStepTheirParameters)
{
    Ror_2_Module::Load_P12_Parameters();
    struct Case {
        void (*toggle)();
        int parameter;
        int start;
        int expected;
    };
    const Case cases[] = {
        {&Toggle_V_Portam, 31, 0, 1},
        {&Toggle_V_Osc1, 13, 1, 0},
        {&Toggle_V_ClockDivide, 158, 7, 0},
        {&Toggle_V_Arp_Octave, 185, 2, 0},
        {&Toggle_V_Arp_mode, 184, 1, 2},
    };
    for (const Case &c : cases) {
        QvLVirCont *d = Ror_2_Module::Par(c.parameter);
        ASSERT_NE(d, nullptr);
        d->xValue = c.start;
        c.toggle();
        EXPECT_EQ(d->xValue, c.expected) << c.parameter;
    }
}
