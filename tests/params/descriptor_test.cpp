// The descriptor's model helpers: clamping, storing with and without sending, range changes,
// scaling and the hit test; the panel function controls; the effect section's type rules.
#include "params/ParamHooks.h"
#include "params/QvLOtherCont.h"
#include "params/QvLVirCont.h"
#include "params/RIR_5_Module.h"
#include "params/Ror_2_Module.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Checks parameter descriptors, panel function controls and the effect section by comparing what a
// call stores with what it sends out. The first fixture swaps the two global outgoing hooks for
// recorders, so a test can assert that nothing left as well as what did. The second loads the
// shared catalogue and looks at how the effect type relabels, shows and hides parameters 44 to 48.
// Hooks and catalogue are both global, so whatever a test replaces there has to be put back before
// the next one runs.
struct Sent {
    qint64 callType, parameter, kind, nrpn, value;
};

// Records what leaves through the dispatch hook for the life of a test.
class DescriptorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The originals must be copied before the next two assignments overwrite them, because
        // TearDown has no other source for them.
        savedSend = ParamHooks::sendParamChange;
        savedAct = ParamHooks::otherControlAct;
        // The lambda captures this, so it is valid only while the fixture lives. The hook's last
        // bool is not recorded.
        ParamHooks::sendParamChange = [this](qint64 c, qint64 p, qint64 k, qint64 n, qint64 v, bool) {
            sent.push_back({c, p, k, n, v});
        };
        ParamHooks::otherControlAct = [this](qint64 code, qint64 v) { acted.push_back({code, v}); };
    }
    // Without this the global hooks would keep lambdas pointing at a destroyed fixture, and a
    // later send would write into freed memory.
    void TearDown() override
    {
        ParamHooks::sendParamChange = savedSend;
        ParamHooks::otherControlAct = savedAct;
    }
    // Only the bounds vary between tests. The leading 44 is the number that comes back both as
    // parameter and as NRPN in a recorded send.
    static QvLVirCont knob(qint64 min, qint64 max)
    {
        QvLVirCont d;
        d.InitializeMe(44, 10, QStringLiteral("DEPTH/MIX"), 300, 46, 82, 64, min, max, 3, 0, 16);
        return d;
    }
    std::vector<Sent> sent;
    std::vector<std::pair<qint64, qint64>> acted;
    decltype(ParamHooks::sendParamChange) savedSend;
    decltype(ParamHooks::otherControlAct) savedAct;
};

TEST_F(DescriptorTest, NewDescriptorDefaults)
{
    const QvLVirCont d;
    EXPECT_EQ(d.CntType, -1);
    EXPECT_EQ(d.NRPN, -1);
    EXPECT_FALSE(d.Visible);
    EXPECT_FALSE(d.hasLab);
    EXPECT_FLOAT_EQ(d.ScaleP, 1.0f);
    EXPECT_EQ(d.Group, 0);
    EXPECT_FALSE(d.isDrawn());
}

TEST_F(DescriptorTest, SetValueClampsAndSendsOnlyWhenAsked)
{
    QvLVirCont d = knob(0, 127);
    // The limit is applied before sending: 200 is cut to 127, and 127 is also what the hook
    // receives.
    d.setValue(200, true);
    EXPECT_EQ(d.xValue, 127);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].callType, 1);
    EXPECT_EQ(sent[0].parameter, 44);
    EXPECT_EQ(sent[0].nrpn, 44);
    EXPECT_EQ(sent[0].value, 127);
    // With false the value is still clamped and stored, here -5 to 0, but the count of sent
    // messages stays at one.
    d.setValue(-5, false);
    EXPECT_EQ(d.xValue, 0);
    EXPECT_EQ(sent.size(), 1u);

    QvLVirCont reserved;
    // The last two arguments are the bounds, so 300 ends at 126. Clamping works the same without
    // an NRPN.
    reserved.Reserved(165, 100, QStringLiteral("Name Char 7"), 32, 126);
    reserved.setValue(300, true);
    EXPECT_EQ(reserved.xValue, 126);
    EXPECT_EQ(sent.size(), 1u); // a descriptor without NRPN never sends

    QvLVirCont inverted = knob(10, 5);
    EXPECT_EQ(inverted.clampToRange(7), 10); // the lower bound wins when Min > Max
}

TEST_F(DescriptorTest, ToggleAndIncrementWrap)
{
    QvLVirCont sw;
    sw.InitializeMe(42, 10, QStringLiteral("ON"), 24, 61, 34, 34, 0, 1, 101, 12);
    // No send flag is passed here, yet both toggles send: first 1, then back to 0.
    sw.ToggleValue();
    sw.ToggleValue();
    QvLVirCont d = knob(0, 3);
    // Starts at the upper bound without sending, so the first Increment has to wrap and the four
    // messages expected below come from the toggles and increments alone.
    d.setValue(3, false);
    d.Increment();
    d.Increment();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].value, 1);
    EXPECT_EQ(sent[1].value, 0);
    EXPECT_EQ(sent[2].value, 0); // Increment at Max sends Min
    EXPECT_EQ(sent[3].value, 1);
}

TEST_F(DescriptorTest, ChangeMinMaxLowersTheValueWithoutSending)
{
    QvLVirCont d = knob(0, 127);
    d.setValue(20, false);
    // Range becomes 8 - 1 = 7, and the stored 20 is pulled down to the new upper bound 8.
    d.changeMinMax(1, 8, 0);
    EXPECT_EQ(d.Range, 7);
    EXPECT_EQ(d.xValue, 8);
    // The value is also raised when it falls below the new lower bound, from 8 to 50. The third
    // argument replaces Param.
    d.changeMinMax(50, 60, 12);
    EXPECT_EQ(d.xValue, 50);
    EXPECT_EQ(d.Param, 12);
    EXPECT_TRUE(sent.empty());
}

TEST_F(DescriptorTest, CaptionsAndLabels)
{
    QvLVirCont d = knob(0, 12);
    // Param selects the text list used for the caption, and 400 is the list of effect types, where
    // 9 reads DISTORTION.
    d.Param = 400;
    d.setValue(9, false);
    EXPECT_EQ(d.get_Caption(), QStringLiteral("DISTORTION"));
    // A raw stored value above the range reads as the range's last value, never past the table.
    EXPECT_EQ(d.captionFor(300), QStringLiteral("LO-FI"));
    EXPECT_EQ(d.get_Label(), QStringLiteral("DEPTH/MIX"));
    // A filled altLabel takes precedence over the label given at initialisation.
    d.altLabel = QStringLiteral("FX DEPTH/MIX");
    EXPECT_EQ(d.get_Label(), QStringLiteral("FX DEPTH/MIX"));
}

TEST_F(DescriptorTest, ScaleAndHitTest)
{
    QvLVirCont d;
    d.InitializeMe(15, 4, QStringLiteral("OSC 1 LEVEL"), 5, 255, 82, 64, 0, 127, 3, 0);
    // Results are cut, not rounded: 5 * 1.5 = 7.5 gives 7 and 255 * 1.5 = 382.5 gives 382.
    d.ScaleMe(1.5f);
    EXPECT_EQ(d.Left, 7);
    EXPECT_EQ(d.Top, 382);
    EXPECT_EQ(d.Width, 123);
    EXPECT_EQ(d.Height, 96);
    // The left edge itself is outside, and so is the line at Top + Height. One pixel in from the
    // top left corner is the first hit.
    EXPECT_FALSE(d.is_Me(d.Left, d.Top + 10));
    EXPECT_FALSE(d.is_Me(d.Left + 10, d.Top + d.Height));
    EXPECT_TRUE(d.is_Me(d.Left + 1, d.Top + 1));
    // Scaling starts from the original geometry each time. Working back from the cut value would
    // give 7 / 1.5 = 4.67, so 4 instead of 5.
    d.ScaleMe(1.0f);
    EXPECT_EQ(d.Left, 5);
    EXPECT_EQ(d.Width, 82);
}

TEST_F(DescriptorTest, PanelControlShowsAndActs)
{
    QvLOtherCont vol;
    vol.InitializeMe(9998, 5, QStringLiteral("VOLUME"), 40, 46, 82, 64, 0, 127, 3, 0);
    EXPECT_FLOAT_EQ(vol.ScaleP, 0.75f);
    EXPECT_EQ(vol.Range, 127);
    // Storing without the flag still refreshes the caption but leaves the action hook alone.
    vol.setValue(300, false);
    EXPECT_EQ(vol.xValue, 127);
    EXPECT_EQ(vol.xCaption, QStringLiteral("127"));
    EXPECT_TRUE(acted.empty());
    vol.setValue(64, true);
    ASSERT_EQ(acted.size(), 1u);
    EXPECT_EQ(acted[0], std::make_pair(qint64(9998), qint64(64)));

    QvLOtherCont bank;
    bank.InitializeMe(9999, 20, QStringLiteral("BANK"), 750, 7, 49, 29, 0, 1, 102, 12);
    bank.setValue(1, true); // bank and program actions run only from the editor's gesture
    EXPECT_EQ(bank.xCaption, QStringLiteral("ON"));
    EXPECT_EQ(acted.size(), 1u);
    // The bank's top 7 and height 29 double to 14 and 58, so y = 15 lies inside and only x decides
    // the two hit tests below.
    bank.Scale_Me(2.0f);
    EXPECT_EQ(bank.Left, 1500);
    EXPECT_TRUE(bank.is_Me(1501, 15));
    EXPECT_FALSE(bank.is_Me(1500, 15));
}

class EffectSectionTest : public ::testing::Test
{
protected:
    void SetUp() override { Ror_2_Module::Load_P12_Parameters(); }
    // The slot is dereferenced unchecked, so a test that empties one must refill it before calling
    // par on it.
    static QvLVirCont &par(qint64 n) { return *Ror_2_Module::ParV[size_t(n)]; }
};

TEST_F(EffectSectionTest, CaptionsAndVisibilityFollowTheType)
{
    // The names follow the positions of the knobs, not their numbers: left is 45, middle is 44 and
    // right is 46.
    struct FxCase {
        qint64 type, sync;
        const char *left, *middle, *right;
        bool syncShown, rateShown, leftShown;
    };
    // For types 1 and 4 the sync switch swaps the time knob 45 for the rate 48. The other types
    // here hide both 47 and 48 and keep 45 even when sync is 1.
    const FxCase cases[] = {
        // type sync  45            44           46            47     48     45
        {1, 0, "DELAY TIME", "MIX", "FEEDBACK", true, false, true},
        {1, 1, "DELAY TIME", "MIX", "FEEDBACK", true, true, false},
        {4, 1, "TIME", "MIX", "FEEDBACK", true, true, false},
        {5, 1, "DEPTH", "RATE", "LPF CUTOFF", false, false, true},
        {11, 0, "DRIVE", "SPEED", "MIC DISTAN", false, false, true},
        {12, 0, "WOW AMT", "WOW FREQ", "TAPE DRIVE", false, false, true},
        {0, 1, "TIME", "DEPTH/MIX", "FBACK/MISC", false, false, true},
    };
    for (const FxCase &c : cases) {
        SCOPED_TRACE(c.type);
        // Adapting twice must end in the same state, since the same type can be applied again at
        // any time.
        for (int twice = 0; twice < 2; ++twice)
            ASSERT_TRUE(RIR_5_Module::AdaptEffectSection(c.type, c.sync));
        EXPECT_EQ(par(45).Label, QString::fromLatin1(c.left));
        EXPECT_EQ(par(44).Label, QString::fromLatin1(c.middle));
        EXPECT_EQ(par(46).Label, QString::fromLatin1(c.right));
        EXPECT_EQ(par(47).Visible, c.syncShown);
        EXPECT_EQ(par(48).Visible, c.rateShown);
        EXPECT_EQ(par(45).Visible, c.leftShown);
        EXPECT_EQ(par(44).Max, 127);
        EXPECT_EQ(par(45).Max, 255);
        EXPECT_EQ(par(46).Max, 255);
        EXPECT_EQ(par(45).Param, 0);
    }
    EXPECT_EQ(par(48).Label, QStringLiteral("RATE"));
}

TEST_F(EffectSectionTest, ForeignTypeChangesNothing)
{
    ASSERT_TRUE(RIR_5_Module::AdaptEffectSection(9, 0));
    // An accepted type sets this maximum to 255, as the cases above show. The odd 100 is therefore
    // a marker that survives only if the refused types touch nothing.
    par(45).changeMinMax(0, 100, 0);
    EXPECT_FALSE(RIR_5_Module::AdaptEffectSection(13, 0));
    EXPECT_FALSE(RIR_5_Module::AdaptEffectSection(-1, 0));
    EXPECT_EQ(par(45).Label, QStringLiteral("LEVEL"));
    EXPECT_EQ(par(45).Max, 100);
}

TEST_F(EffectSectionTest, DumpBeforeTheCatalogueIsBuiltIsHarmless)
{
    // An edit-buffer dump may arrive before the descriptors exist.
    std::unique_ptr<QvLVirCont> kept = std::move(Ror_2_Module::ParV[45]);
    // With slot 45 empty the call has to report false instead of dereferencing a null pointer.
    EXPECT_FALSE(RIR_5_Module::AdaptEffectSection(5, 0));
    // The catalogue is shared, so the descriptor goes back before anything else uses slot 45.
    Ror_2_Module::ParV[45] = std::move(kept);
    EXPECT_TRUE(RIR_5_Module::AdaptEffectSection(5, 0));
}

} // namespace

namespace {

TEST_F(EffectSectionTest, StoringTheTypeAdaptsTheSection)
{
    // Neither store sends, yet the section follows both: type 1 with sync 1 shows the rate 48 and
    // hides the time 45.
    par(43).setValue(1, false);
    par(47).setValue(1, false);
    EXPECT_EQ(par(45).Label, QStringLiteral("DELAY TIME"));
    EXPECT_TRUE(par(48).Visible);
    EXPECT_FALSE(par(45).Visible);
    // Sync is still stored as 1 here, but type 5 has no use for it, so 47 and 48 disappear and 45
    // returns.
    par(43).setValue(5, false);
    EXPECT_EQ(par(45).Label, QStringLiteral("DEPTH"));
    EXPECT_FALSE(par(47).Visible);
    EXPECT_FALSE(par(48).Visible);
    EXPECT_TRUE(par(45).Visible);
    // A descriptor outside the catalogue with the same number leaves the catalogue alone.
    QvLVirCont copy = par(43);
    // Had the copy triggered the adaptation, type 0 would have turned the label of 45 into TIME.
    // Being the catalogue's own object counts, not carrying its number.
    copy.setValue(0, false);
    EXPECT_EQ(par(45).Label, QStringLiteral("DEPTH"));
}

} // namespace
