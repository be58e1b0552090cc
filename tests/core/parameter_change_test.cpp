// Single parameter changes: received values clamped to the parameter's range before they are
// stored, the two-byte values, the envelope graphs, the redraw of the changed control, and
// the sequencer values that arrive as NRPN.
#include "CoreFixture.h"

using CoreParamChange = CoreTest;

namespace {

struct Redraw { int section, number, value; };

} // namespace

TEST_F(CoreParamChange, ReceivedValuesAreClampedBeforeTheyAreStored)
{
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    struct Case { int number, received, stored, shown; };
    //                    number received stored shown
    const Case cases[] = {{36,    300,     255,   255},   // resonance 0..255
                          {36,    -5,      0,     0},
                          {95,    128,     127,   127},   // overdrive 0..127
                          {43,    99,      12,    12},    // effect type 0..12
                          {165,   0,       32,    32},    // name character 32..126
                          {165,   200,     126,   126}};
    for (const Case &c : cases) {
        edit.SetParVoiceChange(c.number, c.received);
        EXPECT_EQ(edit.byteAt(c.number), c.stored) << c.number << " " << c.received;
        EXPECT_EQ(Ror_2_Module::Par(c.number)->xValue, c.shown) << c.number;
    }
}

TEST_F(CoreParamChange, TwoByteValuesAreClampedToTheirPanelRange)
{
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    edit.SetParVoiceChange(34, 2000);
    EXPECT_EQ(edit.get_CutOff(), 1023);
    EXPECT_EQ(edit.byteAt(34), 255);
    EXPECT_EQ(edit.byteAt(35), 3);
    EXPECT_EQ(Ror_2_Module::Par(34)->xValue, 1023);

    edit.SetParVoiceChange(34, 300);
    EXPECT_EQ(edit.byteAt(34), 44);
    EXPECT_EQ(edit.byteAt(35), 1);
    EXPECT_EQ(edit.get_CutOff(), 300);

    edit.SetParVoiceChange(38, 5000);
    EXPECT_EQ(edit.get_FilterState(), 511);
    EXPECT_EQ(edit.byteAt(38), 255);
    EXPECT_EQ(edit.byteAt(39), 1);

    // The raw setters store any value a record can hold, low byte first.
    edit.set_CutOff(2000);
    EXPECT_EQ(edit.byteAt(34), 208);
    EXPECT_EQ(edit.byteAt(35), 7);
}

TEST_F(CoreParamChange, NrpnZeroMapsToANameCharacterAndIsClamped)
{
    const qint64 n = Ror_2_Module::ParameterForNrpn(0);
    ASSERT_EQ(n, 173);
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    edit.SetParVoiceChange(int(n), 0);
    EXPECT_EQ(edit.byteAt(173), 32);
    EXPECT_EQ(edit.trimName(), QStringLiteral("Basic Program"));
}

TEST_F(CoreParamChange, ChangedControlIsRedrawnAndItsSectionRemembered)
{
    std::vector<Redraw> redraws;
    int lastSection = -1;
    Services::paramSetValue = [&](int s, int n, int v) { redraws.push_back({s, n, v}); };
    Services::setCurParNo = [&](int s) { lastSection = s; };
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;

    edit.SetParamChange(34, 700);
    EXPECT_EQ(lastSection, 4);
    ASSERT_EQ(redraws.size(), 1u);
    EXPECT_EQ(redraws[0].section, 4);
    EXPECT_EQ(redraws[0].value, 700);

    redraws.clear();
    edit.SetParamChange(165, 65); // a name character: stored, nothing to redraw
    edit.SetParamChange(179, 3);  // the category
    EXPECT_TRUE(redraws.empty());
    EXPECT_EQ(edit.byteAt(165), 65);
    EXPECT_EQ(edit.byteAt(179), 3);
    EXPECT_EQ(lastSection, 101);

    const QByteArray before = edit.Data();
    edit.SetParamChange(189, 10); // the panel path ends below the sequencer
    edit.SetParamChange(500, 10);
    edit.SetParamChange(-1, 10);
    EXPECT_EQ(edit.Data(), before);
}

TEST_F(CoreParamChange, EnvelopeGraphMovesBeforeTheByteIsStored)
{
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    std::vector<std::tuple<int, int, int, int>> moves; // envelope, stage, value, byte at call
    Services::envelopeSetValue = [&](int e, int s, int v) {
        moves.emplace_back(e, s, v, Declaration_Module::EVL_EDIT.byteAt(85));
    };
    edit.setByte(85, 10);
    edit.SetParVoiceChange(85, 90);
    edit.SetParVoiceChange(80, 5);
    edit.SetParVoiceChange(88, 200);
    edit.SetParVoiceChange(89, 1);
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0], std::make_tuple(0, 3, 90, 10));
    EXPECT_EQ(std::get<0>(moves[1]), 1);
    EXPECT_EQ(std::get<1>(moves[1]), 0);
    EXPECT_EQ(std::get<0>(moves[2]), 1);
    EXPECT_EQ(std::get<1>(moves[2]), 4);
    EXPECT_EQ(edit.byteAt(85), 90);
}

TEST_F(CoreParamChange, IncomingSequencerValuesReachTheEditProgram)
{
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    int refreshes = 0;
    Services::sequencerWindowRefresh = [&] { ++refreshes; };

    edit.SetParSeqChangeNR(600, 200); // a step velocity, 0..127
    EXPECT_EQ(edit.byteAt(600), 127);
    edit.SetParSeqChangeNR(189, 0);   // length 1..64
    EXPECT_EQ(edit.byteAt(189), 1);
    EXPECT_EQ(refreshes, 0);          // the sequencer window is closed

    Seqen_Module::SeqWin_ON = true;
    edit.SetParSeqChangeNR(300, 61);
    EXPECT_EQ(edit.byteAt(300), 61);
    EXPECT_EQ(refreshes, 1);

    const QByteArray before = edit.Data();
    edit.SetParSeqChangeNR(910, 5);
    edit.SetParSeqChangeNR(188, 1); // the switch travels under its own NRPN, not here
    EXPECT_EQ(edit.Data(), before);

    // Every sequencer byte is reached by its own NRPN number; the switch by 4198.
    for (int n : {189, 190, 269, 270, 589, 590, 909})
        EXPECT_EQ(Ror_2_Module::ParameterForNrpn(n), n);
    EXPECT_EQ(Ror_2_Module::ParameterForNrpn(4198), 188);
}

TEST_F(CoreParamChange, OneByteFlagsAreOnAboveZero)
{
    QVL_PROGRAM p = blank();
    for (int value : {0, 1, 255}) {
        p.setByte(97, value);
        p.setByte(50, value);
        p.setByte(42, value);
        EXPECT_EQ(p.is_Unison(), value > 0);
        EXPECT_EQ(p.is_REVERB_ON(), value > 0);
        EXPECT_EQ(p.is_FX_ON(), value > 0);
    }
}

// The effect section follows its type and sync switch in the model: a value received from the
// instrument, a pasted section and a shown program all leave the section's descriptors matching
// the bytes, with no paint in between.
TEST_F(CoreParamChange, EffectTypeAdaptsItsSectionInTheModel)
{
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    const auto par = [](int n) { return Ror_2_Module::Par(n); };

    edit.SetParVoiceChange(43, 1); // a delay type: sync switch shown
    edit.SetParVoiceChange(47, 1); // synced: the rate knob replaces the left knob
    EXPECT_EQ(par(45)->Label, QStringLiteral("DELAY TIME"));
    EXPECT_TRUE(par(47)->Visible);
    EXPECT_TRUE(par(48)->Visible);
    EXPECT_FALSE(par(45)->Visible);

    // Pasting the effect section of a program of another type adapts it as the type arrives,
    // so the knobs after it are clamped against their own ranges.
    QVL_PROGRAM source = blank();
    source.setByte(43, 5);
    source.setByte(45, 250);
    source.setByte(46, 200);
    edit.Paste_Fun_Group(source.Data(), 10, false, false);
    EXPECT_EQ(edit.byteAt(43), 5);
    EXPECT_EQ(edit.byteAt(45), 250);
    EXPECT_EQ(edit.byteAt(46), 200);
    EXPECT_EQ(par(45)->Label, QStringLiteral("DEPTH"));
    EXPECT_FALSE(par(47)->Visible);
    EXPECT_FALSE(par(48)->Visible);
    EXPECT_TRUE(par(45)->Visible);

    // Showing a whole program adapts the section before any control draws.
    QVL_PROGRAM synced = blank();
    synced.setByte(43, 1);
    synced.setByte(47, 1);
    edit.CopyFrom(synced);
    bool rateShownAtPaint = false;
    Services::repaintEditArea = [&] { rateShownAtPaint = par(48)->Visible && !par(45)->Visible; };
    edit.Display_Sound();
    EXPECT_TRUE(rateShownAtPaint);
}
