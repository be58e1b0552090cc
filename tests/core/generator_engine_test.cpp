// The engine's parameter list, its settings blocks and the breeding of children.
#include "GeneratorFixture.h"

#include <set>

namespace {

constexpr int PulseWidth1 = 5; // a one-byte parameter of range 0..127
// Low byte at 34, high byte at 35; FilterState below is laid out the same way at 38 and 39.
constexpr int CutOff = 34;
constexpr int FilterState = 38;
constexpr int Tempo = 157;

} // namespace

TEST_F(GeneratorTest, ListHoldsTheBredParametersInGroupOrderThenTheName)
{
    const struct { int entry; int parameter; } table[] = {
        {0, 13}, {32, 34}, {35, 38}, {71, 62}, {79, 63}, {150, 152}, {151, 159}, {170, 178},
    };
    for (const auto &row : table)
        EXPECT_EQ(engine->GenPar_Inx.at(size_t(row.entry)), row.parameter) << "entry " << row.entry;
    // Both counts are the index of the last entry, not a length: entries 0..150 are usable and
    // 151..170 hold the 20 name characters (parameters 159..178), which makes 171 in all.
    EXPECT_EQ(engine->GenPar_Count, 170);
    EXPECT_EQ(engine->GenUsablePar_Count, 150);
    ASSERT_EQ(engine->GenPar_Inx.size(), 171u);

    const std::set<int> unique(engine->GenPar_Inx.begin(), engine->GenPar_Inx.end());
    EXPECT_EQ(unique.size(), 171u) << "a parameter stands twice";
    // 35 and 39 are the high bytes of CutOff and FilterState. They are bred together with their
    // low bytes, so listing them would breed part of the same value twice.
    for (int absent : {0, 35, 39, 179, 188, 189})
        EXPECT_EQ(unique.count(absent), 0u) << absent;

    // The catalogue agrees: the usable entries run through the groups 1..20 without going
    // back, and the name characters carry no group.
    qint64 previous = 1;
    for (int k = 0; k <= engine->GenPar_Count; ++k) {
        const QvLVirCont *d = Ror_2_Module::Par(engine->GenPar_Inx[size_t(k)]);
        ASSERT_NE(d, nullptr);
        if (k <= engine->GenUsablePar_Count) {
            EXPECT_GE(d->Group, previous) << "entry " << k;
            EXPECT_LE(d->Group, 20) << "entry " << k;
            previous = d->Group;
        } else {
            EXPECT_EQ(d->Group, 0) << "entry " << k;
            EXPECT_EQ(d->Min, 32);
            EXPECT_EQ(d->Max, 126);
        }
    }
}

TEST_F(GeneratorTest, NewEnginesStartCleanAndKeepTheirOwnExclusions)
{
    // This second engine must stay at zero while the first one is changed, which holds only if
    // each object owns its blocks instead of sharing static ones.
    GeneratParClass morpher;
    EXPECT_EQ(engine->GF_FILTER, QByteArray(1000, '\0'));
    EXPECT_EQ(engine->GF_BUTSET, QByteArray(1000, '\0'));
    EXPECT_EQ(engine->GF_PADSET, QByteArray(100, '\0'));
    EXPECT_EQ(engine->GF_MOMDAD, QByteArray(100, '\0'));

    engine->set_ParFilter(12, true);
    engine->set_ButFilter(7, true);
    EXPECT_EQ(morpher.GF_FILTER, QByteArray(1000, '\0'));
    EXPECT_EQ(morpher.GF_BUTSET, QByteArray(1000, '\0'));

    // Switching off stores 0, not the previous value; indexes outside the blocks are ignored.
    engine->set_ParFilter(12, false);
    engine->set_ButFilter(7, false);
    engine->set_ParFilter(-1, true);
    engine->set_ParFilter(1000, true);
    engine->set_ButFilter(5000, true);
    EXPECT_EQ(engine->GF_FILTER, QByteArray(1000, '\0'));
    EXPECT_EQ(engine->GF_BUTSET, QByteArray(1000, '\0'));
}

TEST_F(GeneratorTest, StepwiseBreedingFloorsTheDoubleProduct)
{
    struct Case { int a, b; std::vector<std::pair<int, int>> odd; };
    // Child i gets i when rising and 99 - i when falling, except for the children listed in odd.
    // There the double product lands just under the whole number and flooring drops one: rising
    // child 27 gets 26, falling child 13 gets 85 instead of 86. Rounding would break these pairs.
    const Case cases[] = {
        {0, 99, {{27, 26}, {54, 53}, {59, 58}}},
        {99, 0, {{13, 85}, {26, 72}, {52, 46}, {57, 41}}},
    };
    for (const Case &c : cases) {
        parentA() = blank();
        parentB() = blank();
        parentA().setByte(PulseWidth1, c.a);
        parentB().setByte(PulseWidth1, c.b);
        breed(GeneratParClass::ModeMorph);
        for (int i = 0; i < 100; ++i) {
            int expected = c.a < c.b ? i : 99 - i;
            for (const auto &[child, value] : c.odd)
                if (child == i)
                    expected = value;
            EXPECT_EQ(kid(i, PulseWidth1), expected) << c.a << " -> " << c.b << ", child " << i;
        }
    }
    parentB().setByte(PulseWidth1, 127);
    parentA().setByte(PulseWidth1, 0);
    breed(GeneratParClass::ModeMorph);
    // 50 * 127 / 99 is about 64.14, floored to 64. Child 0 meets parent A exactly and child 99
    // parent B.
    EXPECT_EQ(kid(50, PulseWidth1), 64);
    EXPECT_EQ(kid(0, PulseWidth1), 0);
    EXPECT_EQ(kid(99, PulseWidth1), 127);
}

TEST_F(GeneratorTest, TwoByteValuesAreBredWholeAndSplitAgain)
{
    parentA() = blank();
    parentB() = blank();
    parentA().set_CutOff(1000);
    parentB().set_CutOff(20);
    parentA().set_FilterState(300);
    parentB().set_FilterState(100);

    std::set<std::pair<int, int>> cutoffs;
    breed(GeneratParClass::ModeMix);
    for (int i = 0; i < 100; ++i)
        cutoffs.insert({kid(i, CutOff), kid(i, CutOff + 1)});
    // 1000 is 3 * 256 + 232. Picking the two bytes separately could also pair 20 with 3, which is
    // 788, a value neither parent has. The set further requires that both parents are picked among
    // the 100 children.
    EXPECT_EQ(cutoffs, (std::set<std::pair<int, int>>{{232, 3}, {20, 0}}));

    breed(GeneratParClass::ModeMorph);
    EXPECT_EQ(kid(0, FilterState), 44);
    EXPECT_EQ(kid(0, FilterState + 1), 1);
    EXPECT_EQ(kid(99, FilterState), 100);
    EXPECT_EQ(kid(99, FilterState + 1), 0);

    // Excluded, the whole value stays parent A's in every child, not only in the first.
    engine->set_ParFilter(entryOf(CutOff), true);
    // The filter is indexed by list entry, not by parameter number, so entryOf() has to convert:
    // parameter 38 stands at entry 35.
    engine->set_ParFilter(entryOf(FilterState), true);
    for (int mode = 0; mode < 4; ++mode) {
        breed(mode);
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(Declaration_Module::MW_Kid[size_t(i)].get_CutOff(), 1000) << mode << "/" << i;
            EXPECT_EQ(Declaration_Module::MW_Kid[size_t(i)].get_FilterState(), 300) << mode << "/" << i;
        }
    }
}

TEST_F(GeneratorTest, ExcludedAndUnlistedBytesAreParentAsInEveryMode)
{
    parentA() = patterned(3);
    parentA().set_CutOff(777);
    parentA().setSeq_NOTE(2, 5, 99);
    excludeAll();
    for (int mode = 0; mode < 4; ++mode) {
        breed(mode);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(Declaration_Module::MW_Kid[size_t(i)].Data(), parentA().Data()) << "mode " << mode << " child " << i;
    }

    // Clears all exclusions at once. From here on only the bytes missing from the list are
    // expected to stay parent A's.
    engine->GF_FILTER.fill('\0');
    for (int mode = 0; mode < 4; ++mode) {
        breed(mode);
        // Samples children 0, 33, 66 and 99, so both ends of the morph are covered.
        for (int i = 0; i < 100; i += 33)
            for (int byte : UnlistedBytes)
                EXPECT_EQ(kid(i, byte), parentA().byteAt(byte)) << "mode " << mode << " byte " << byte;
    }
}

TEST_F(GeneratorTest, EqualParentsBreedCopiesAndRandomStaysInRange)
{
    parentA() = blank();
    parentA().SetNameA(QByteArray("Twin"));
    parentB() = parentA();
    for (int mode : {0, 1, 2}) {
        breed(mode);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(Declaration_Module::MW_Kid[size_t(i)].Data(), parentA().Data()) << mode << "/" << i;
    }

    breed(GeneratParClass::ModeRandom);
    int differing = 0;
    for (int i = 0; i < 100; ++i) {
        const QVL_PROGRAM &kidProgram = Declaration_Module::MW_Kid[size_t(i)];
        differing += kidProgram.Data() != parentA().Data();
        EXPECT_GE(kid(i, Tempo), 30);
        EXPECT_LE(kid(i, Tempo), 250);
        for (int m : engine->GenPar_Inx) {
            const QvLVirCont *d = Ror_2_Module::Par(m);
            // kid() reads a single byte, so the two-byte parameters go through their getters. The
            // low byte alone, such as 232 for 1000, would test the wrong number against the range.
            const int v = m == CutOff ? kidProgram.get_CutOff() : m == FilterState ? kidProgram.get_FilterState() : kid(i, m);
            ASSERT_TRUE(d->inRange(v)) << "child " << i << " parameter " << m << " = " << v;
        }
    }
    EXPECT_EQ(differing, 100);
}

TEST_F(GeneratorTest, RandomDrawsFollowTheListAndASeedRepeatsTheChildren)
{
    // One draw per included entry and child in the picking modes, none when stepping.
    engine->set_ParFilter(0, true);
    script({});
    breed(GeneratParClass::ModeMix);
    // 171 entries less the excluded one leave 170 draws per child, 17000 in all. An extra or
    // missing draw would shift the later picks and change what a seed produces.
    EXPECT_EQ(draws, 100 * 170);
    script({});
    breed(GeneratParClass::ModeMorph);
    EXPECT_EQ(draws, 0);

    // Answer 1 picks parent B: the first included entry of child 0 comes from B.
    script({1});
    breed(GeneratParClass::ModeMutate);
    // Entry 0 is excluded and takes no draw, so the scripted 1 reaches entry 1. The picked value
    // is clamped on its way into the child, hence the clamp in the expectation.
    EXPECT_EQ(kid(0, engine->GenPar_Inx[1]),
              int(Ror_2_Module::Par(engine->GenPar_Inx[1])->clampToRange(parentB().byteAt(engine->GenPar_Inx[1]))));

    seed(99);
    breed(GeneratParClass::ModeRandom);
    // Copied out because the next breed overwrites these children. The seed is not set again in
    // between, so each run has to start from it afresh.
    const std::vector<QVL_PROGRAM> first(Declaration_Module::MW_Kid.begin(), Declaration_Module::MW_Kid.begin() + 100);
    breed(GeneratParClass::ModeRandom);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Declaration_Module::MW_Kid[size_t(i)].Data(), first[size_t(i)].Data()) << i;
}

TEST_F(GeneratorTest, OutOfRangeParentValuesAreClampedUnlessExcluded)
{
    parentA() = blank();
    parentB() = blank();
    parentA().setByte(1, 200); // OSC 1 FREQUENCY, range 0..60: a damaged record
    script(std::vector<int>(100 * 171, 0)); // always parent A
    breed(GeneratParClass::ModeMix);
    EXPECT_EQ(kid(0, 1), 60);
    EXPECT_EQ(kid(99, 1), 60);

    // Exclusion copies parent A's byte raw, so 200 survives where breeding cut it to 60. An
    // excluded entry takes no draw, so the script need not be renewed.
    engine->set_ParFilter(entryOf(1), true);
    breed(GeneratParClass::ModeMix);
    EXPECT_EQ(kid(0, 1), 200);
    EXPECT_EQ(kid(99, 1), 200);
}

TEST_F(GeneratorTest, BreedingReplacesOnlyTheFirstHundredChildren)
{
    auto &kids = Declaration_Module::MW_Kid;
    // Every child starts without a record, so OK() afterwards proves that breeding filled it.
    kids.assign(129, QVL_PROGRAM());
    kids[100] = patterned(5);
    kids[128] = patterned(6);
    // This copy must stay empty after breeding: a child is replaced, not written through data
    // shared with earlier copies.
    const QVL_PROGRAM taken = kids[0];
    breed(GeneratParClass::ModeMix);
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(kids[size_t(i)].OK()) << i;
    EXPECT_EQ(kids[100].Data(), patterned(5).Data());
    EXPECT_EQ(kids[128].Data(), patterned(6).Data());
    EXPECT_FALSE(taken.OK());
    EXPECT_EQ(parentA().Data(), patterned(11).Data());
    EXPECT_EQ(parentB().Data(), patterned(42).Data());
}
