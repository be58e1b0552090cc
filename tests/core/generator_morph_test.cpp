// The 101 morph steps and the morph graph's columns.
#include "GeneratorFixture.h"

namespace {

constexpr int MorphPulseWidth1 = 5; // range 0..127
// Low byte of a two-byte value whose high byte follows at 35; MorphFilterState at 38 is laid out
// the same way with 39.
constexpr int MorphCutOff = 34;
constexpr int MorphFilterState = 38;

} // namespace

// Both inputs start as the same blank program, so whatever differs between the steps comes from
// the bytes a test sets itself.
class MorphTest : public GeneratorTest
{
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        engine->MOM_P12 = blank();
        engine->DAD_P12 = blank();
    }
    // Sets one byte in each program and refills the step table. The other bytes keep what earlier
    // calls left in them, so repeated calls with the same parameter do not disturb each other.
    void morph(int a, int b, int parameter = MorphPulseWidth1)
    {
        engine->MOM_P12.setByte(parameter, a);
        engine->DAD_P12.setByte(parameter, b);
        engine->Morph_Function();
    }
};

// A span of 100 over 100 steps would give whole numbers in exact arithmetic. In double arithmetic
// some products land just below the whole number, and cutting off the fraction then gives one
// less: from 0 to 100, step 29 is 28. Rounding, or blending in integers, would fail here.
TEST_F(MorphTest, StepsTruncateTheDoubleBlend)
{
    // Each pair in odd is a step and its value, for the steps that end one below the exact result.
    struct Case { int a, b; std::vector<std::pair<int, int>> odd; };
    const Case cases[] = {
        {0, 100, {{29, 28}, {57, 56}, {58, 57}}},
        {100, 0, {{55, 44}, {56, 43}}},
    };
    for (const Case &c : cases) {
        morph(c.a, c.b);
        for (int i = 0; i <= 100; ++i) {
            // Rising, the value equals the step number; falling, it is 100 minus the step. The odd
            // list then overrides single steps, such as step 55 of the falling case, 44 instead of
            // 45.
            int expected = c.a < c.b ? i : 100 - i;
            for (const auto &[s, value] : c.odd)
                if (s == i)
                    expected = value;
            EXPECT_EQ(step(i, MorphPulseWidth1), expected) << c.a << " -> " << c.b << ", step " << i;
        }
    }
}

// The two bytes must be joined before blending. Halfway from 0 to 1023 is 511.5, cut to 511, which
// is stored as 255 and 1. Blending each byte alone would give 127 and 1, which is 383.
TEST_F(MorphTest, TwoByteValuesMorphWhole)
{
    engine->MOM_P12.set_CutOff(0);
    engine->DAD_P12.set_CutOff(1023);
    engine->MOM_P12.set_FilterState(100);
    engine->DAD_P12.set_FilterState(400);
    engine->Morph_Function();
    EXPECT_EQ(step(50, MorphCutOff), 255);
    EXPECT_EQ(step(50, MorphCutOff + 1), 1);
    EXPECT_EQ(step(100, MorphCutOff), 255);
    EXPECT_EQ(step(100, MorphCutOff + 1), 3);
    // 400 is 256 + 144, so the low byte is 144 and the high byte 1.
    EXPECT_EQ(step(100, MorphFilterState), 144);
    EXPECT_EQ(step(100, MorphFilterState + 1), 1);

    // Excluding the entry of the low byte has to hold back the high byte too. The getters read the
    // joined value, so a high byte that still morphed would show.
    engine->set_ParFilter(entryOf(MorphCutOff), true);
    engine->set_ParFilter(entryOf(MorphFilterState), true);
    engine->Morph_Function();
    for (int i = 0; i <= 100; ++i) {
        EXPECT_EQ(MorpherModule::Morphers[size_t(i)].get_CutOff(), 0) << i;
        EXPECT_EQ(MorpherModule::Morphers[size_t(i)].get_FilterState(), 100) << i;
    }
}

TEST_F(MorphTest, ExcludedUnlistedAndEqualValuesStayProgramAs)
{
    engine->MOM_P12 = patterned(8);
    engine->MOM_P12.setSeq_NOTE(4, 63, 77);
    engine->DAD_P12 = patterned(60);
    engine->set_ParFilter(entryOf(MorphPulseWidth1), true);
    engine->Morph_Function();
    for (int i = 0; i <= 100; ++i) {
        EXPECT_EQ(step(i, MorphPulseWidth1), engine->MOM_P12.byteAt(MorphPulseWidth1)) << i;
        // These bytes have no entry in the parameter list, so no exclusion is needed to keep them
        // at the first program's value.
        for (int byte : UnlistedBytes)
            EXPECT_EQ(step(i, byte), engine->MOM_P12.byteAt(byte)) << "step " << i << " byte " << byte;
    }

    engine->MOM_P12 = blank();
    engine->DAD_P12 = blank();
    // Clears the exclusion made above. With equal inputs and nothing excluded, the whole program
    // must come through the blend unchanged, which would fail if a blend or limit altered an equal
    // value.
    engine->GF_FILTER.fill('\0');
    engine->Morph_Function();
    for (int i = 0; i <= 100; ++i)
        ASSERT_EQ(MorpherModule::Morphers[size_t(i)].Data(), engine->MOM_P12.Data()) << i;
}

// Name characters blend as numbers: halfway between A (65) and C (67) is B (66), and the padding
// spaces stay spaces because both sides hold them.
TEST_F(MorphTest, NameMorphsCharacterByCharacterAndDamagedValuesAreClamped)
{
    engine->MOM_P12.SetNameA(QByteArray("AAAA"));
    engine->DAD_P12.SetNameA(QByteArray("CCCC"));
    engine->MOM_P12.setByte(1, 200); // above the frequency's maximum 60
    engine->Morph_Function();
    EXPECT_EQ(MorpherModule::Morphers[50].Name(), QByteArray("BBBB                "));
    // Step 0 is purely the first program, yet its 200 arrives as 60, so the limit applies even
    // where nothing is mixed in.
    EXPECT_EQ(step(0, 1), 60);
}

TEST_F(MorphTest, FillsOnlySteps0To100AndNeedsBothPrograms)
{
    // A marker just past the last step: a loop running one too far would overwrite it.
    MorpherModule::Morphers[101] = patterned(1);
    // A default-constructed program holds no valid data, so the morph must leave the steps
    // unfilled.
    engine->DAD_P12 = QVL_PROGRAM();
    engine->Morph_Function();
    EXPECT_FALSE(MorpherModule::Morphers[0].OK());

    engine->DAD_P12 = blank();
    engine->Morph_Function();
    for (int i = 0; i <= 100; ++i)
        EXPECT_TRUE(MorpherModule::Morphers[size_t(i)].OK()) << i;
    EXPECT_EQ(MorpherModule::Morphers[101].Data(), patterned(1).Data());
    EXPECT_FALSE(MorpherModule::Morphers[127].OK());
}

TEST_F(MorphTest, GraphColumnsFollowTheIncludedEntries)
{
    // The third argument, 607, is the width that the column spacing below is worked out from.
    engine->mh_InitializeMe(10, 10, 607, 130);
    EXPECT_FALSE(engine->mh_CollectGraph(40)) << "no step before the first morph";
    EXPECT_EQ(engine->mh_Par_End, -1);

    engine->MOM_P12.setByte(MorphPulseWidth1, 0);
    engine->DAD_P12.setByte(MorphPulseWidth1, 127);
    engine->MOM_P12.set_CutOff(256);
    engine->DAD_P12.set_CutOff(0);
    engine->Morph_Function();
    ASSERT_TRUE(engine->mh_CollectGraph(40));
    // mh_Par_End is the last column's index, not a count: 171 included entries end at 170, and the
    // spacing is 607 / 170, about 3.57.
    EXPECT_EQ(engine->mh_Par_End, 170);
    EXPECT_EQ(engine->mh_Spacer, 3.5705883f);
    EXPECT_NEAR(169 * double(engine->mh_Spacer), 603.43, 0.01);

    const size_t pw = size_t(entryOf(MorphPulseWidth1));
    EXPECT_EQ(engine->mh_Par_MA[pw], 0);
    EXPECT_EQ(engine->mh_Par_DA[pw], 127);
    // Step 40 of 0 to 127 is 50.8, cut to 50; at step 80 it is 101.6, cut to 101.
    EXPECT_EQ(engine->mh_Par_RA[pw], 50);
    // Wide ranges are halved and shown by their low byte: cutoffs 256 and 0 both sit at 0.
    const size_t co = size_t(entryOf(MorphCutOff));
    EXPECT_EQ(engine->mh_Par_MA[co], 0);
    EXPECT_EQ(engine->mh_Par_DA[co], 0);
    EXPECT_EQ(engine->mh_Par_G.back(), 100);

    // Moving the position changes only the step's marks.
    const auto ma = engine->mh_Par_MA, da = engine->mh_Par_DA;
    engine->mh_CollectGraph(80);
    EXPECT_EQ(engine->mh_Par_MA, ma);
    EXPECT_EQ(engine->mh_Par_DA, da);
    EXPECT_EQ(engine->mh_Par_RA[pw], 101);

    // Exclusions are read when the graph is collected, so no new morph is needed. Entries 0 and 1
    // remain, the last index is 1, and one gap takes the full 607.
    excludeAll();
    engine->set_ParFilter(0, false);
    engine->set_ParFilter(1, false);
    engine->mh_CollectGraph(80);
    EXPECT_EQ(engine->mh_Par_End, 1);
    EXPECT_EQ(engine->mh_Spacer, 607.0f);
}

// Sections outside the table give black. 256 is included because a number cut to one byte would
// turn into 0 and come back white.
TEST_F(MorphTest, ColourPerSection)
{
    const struct { int section; quint32 colour; } table[] = {
        {0, 0xFFFFFF}, {1, 0x11EEE9}, {12, 0x35FF35}, {31, 0xFFA54A}, {32, 0x4040C0},
        {100, 0xC8C838}, {127, 0xFEFE02}, {128, 0x000000}, {256, 0x000000}, {-1, 0x000000},
    };
    for (const auto &row : table)
        EXPECT_EQ(GeneratParClass::mh_Kolory(row.section), row.colour) << row.section;
}
