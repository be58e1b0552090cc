// Track functions of the sequence model over the step range, and the step patterns that the
// functions window hands to them.
#include "SequencerFixture.h"

#include "sequencer/PolySeq_Functions_Module.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace SequencerFixture;
using PanelTestRig::sent;

namespace {

// Every step starts as an untied note of 30 plus its index, so notes within a track differ and a
// moved or skipped one can be recognised by value.
class TrackFunctions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reset();
        setLength(64);
        for (int t = 0; t < 5; ++t)
            for (int s = 0; s < 64; ++s)
                putNote(t, s, 30 + s, 90);
        PanelTestRig::port()->clearSent();
    }

    // Sets the inclusive range directly, without the clamping of the range setters, so a test can
    // pass an end beyond the sequence length. The track functions take their steps from these two
    // fields, so this comes before the call.
    static void range(qint64 first, qint64 last)
    {
        seq().SeqFunStart = first;
        seq().SeqFunEnd = last;
    }

    static std::vector<qint64> notes(int track, int first, int last)
    {
        std::vector<qint64> v;
        for (int s = first; s <= last; ++s)
            v.push_back(seq().get_NOTE(track, s));
        return v;
    }
};

} // namespace

TEST_F(TrackFunctions, TransposeFoldsOnceAndSkipsTiedEmptyAndLaterSteps)
{
    struct Case { int note; qint64 by; int expected; };
    // A result outside the note range is moved back by one octave: 121 becomes 109, 127 becomes
    // 115, -7 becomes 5 and -1 becomes 11.
    const Case cases[] = {{120, 1, 109}, {115, 12, 115}, {5, -12, 5}, {0, -1, 11}, {60, 12, 72}};
    for (const Case &c : cases) {
        putNote(1, 4, c.note);
        range(4, 4);
        seq().PS_ApplyTranspose(1, c.by);
        EXPECT_EQ(seq().get_NOTE(1, 4), c.expected) << c.note << " by " << c.by;
    }
    // The range is set wider than the 16 steps, so the sequence length has to stop the transpose
    // before step 20. Within it, step 1 moves, step 2 has velocity 0 and step 3 is tied.
    setLength(16);
    putNote(2, 1, 50);
    putNote(2, 2, 51, 0);
    putNote(2, 3, 52);
    seq().set_TIE(2, 3, 1);
    putNote(2, 20, 53);
    range(0, 63);
    seq().PS_ApplyTranspose(2, 1);
    EXPECT_EQ(notes(2, 1, 3), (std::vector<qint64>{51, 51, 52}));
    EXPECT_EQ(seq().get_NOTE(2, 20), 53) << "past the sequence's last step";
}

TEST_F(TrackFunctions, PatternsRepeatOverTheRangeAndSkipTiedNotes)
{
    putNote(0, 0, 60);
    range(0, 5);
    // The note on the first step of the range is the base, and the pattern elements are offsets
    // from it, not from the notes they replace.
    seq().PS_ApplyRiffSeqence(0, {0, 4});
    EXPECT_EQ(notes(0, 0, 5), (std::vector<qint64>{60, 64, 60, 64, 60, 64}));

    putNote(1, 10, 60);
    seq().set_TIE(1, 12, 1);
    const qint64 tied = seq().get_NOTE(1, 12);
    range(10, 13);
    seq().PS_ApplySteps(1, {0, 4});
    // The tied step keeps its note and uses up no pattern element: steps 10 and 11 take 0 and 4,
    // step 12 is passed over, and step 13 starts the pattern again with 0.
    EXPECT_EQ(notes(1, 10, 13), (std::vector<qint64>{60, 64, tied, 60}));

    putNote(2, 0, 118);
    range(0, 2);
    // Patterns do not fold by octaves as the transpose does: 118 + 5 = 123 falls back to the base
    // 118, and 118 - 200 is held at 0.
    seq().PS_ApplyRiffSeqence(2, {0, 5, -200});
    EXPECT_EQ(notes(2, 0, 2), (std::vector<qint64>{118, 118, 0})) << "above 120: the base; below 0: 0";
}

TEST_F(TrackFunctions, PatternsFillEmptyStepsAndKeepVelocities)
{
    putNote(3, 0, 60, 90);
    // Deleting leaves velocity 0 and the rest flag set, so step 1 shows what filling an empty step
    // does: it gets velocity 100 and loses its rest, while step 0 keeps its own 90.
    seq().Note_xDelete(3, 1);
    range(0, 1);
    seq().PS_ApplyRiffSeqence(3, {0, 7});
    EXPECT_EQ(seq().get_VEL(3, 0), 90);
    EXPECT_EQ(seq().get_NOTE(3, 1), 67);
    EXPECT_EQ(seq().get_VEL(3, 1), 100);
    EXPECT_EQ(seq().get_REST(3, 1), 0);

    // A random pattern one element longer than the range: the last element is never reached.
    putNote(4, 0, 60);
    // Offsets for a span of 12 stay within 6 either way, so notes lie between 54 and 66 and no
    // limit alters the plain sum checked below.
    range(0, 63);
    const auto pattern = PolySeq_Functions_Module::RandomizeSteps(63, 12);
    seq().PS_ApplySteps(4, pattern);
    for (int s = 0; s < 64; ++s)
        EXPECT_EQ(seq().get_NOTE(4, s), 60 + pattern[s]) << s;
}

TEST_F(TrackFunctions, CyclesAndShiftsMoveNotesAndVelocitiesOnly)
{
    // Steps hold A..E as notes 1..5 with velocities 11..15, starting at `first`.
    struct Case { const char *what; qint64 start, end; int first; std::vector<qint64> expected; };
    // The cycles rotate the range and leave the step after it alone. The right shift also writes
    // the range's last note one step past the end, if there is such a step. Its first step keeps
    // its note when the range starts at 0; in the other cases it receives the last note.
    const std::vector<Case> cases = {
        {"cycle left",  2, 5, 2, {2, 3, 4, 1, 5}},
        {"cycle right", 2, 5, 2, {4, 1, 2, 3, 5}},
        {"cycle right", 0, 3, 0, {4, 1, 2, 3, 5}},
        {"shift right", 0, 3, 0, {1, 1, 2, 3, 4}},
        {"shift right", 2, 5, 2, {4, 1, 2, 3, 4}},
        {"cycle left",  7, 7, 7, {1, 2, 3, 4, 5}},
        {"cycle right", 59, 63, 59, {5, 1, 2, 3, 4}},
        {"shift right", 59, 63, 59, {5, 1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        // The cases reuse the same track, so each needs a blank program again, and the length must
        // follow because the reset discards it.
        reset();
        setLength(64);
        for (int i = 0; i < 5; ++i) {
            putNote(1, c.first + i, 1 + i, 11 + i);
            seq().set_TIE(1, c.first + i, i == 1 ? 1 : 0);
        }
        seq().set_REST(1, c.first + 3, 1);
        range(c.start, c.end);
        // A std::string makes the comparisons below compare text; comparing the const char
        // pointers would compare addresses.
        const std::string what = c.what;
        if (what == "cycle left")
            seq().PS_ApplyCycle_Left(1);
        else if (what == "cycle right")
            seq().PS_ApplyCycle_Right(1);
        else
            seq().PS_ApplyShift_Right(1);
        for (int i = 0; i < int(c.expected.size()) && c.first + i < 64; ++i) {
            EXPECT_EQ(seq().get_NOTE(1, c.first + i), c.expected[i]) << c.what << " " << c.start << " step " << i;
            // Velocities were set to note + 10, so this shows that a velocity travels with its
            // note.
            EXPECT_EQ(seq().get_VEL(1, c.first + i), c.expected[i] + 10) << c.what << " " << c.start;
            EXPECT_EQ(seq().get_TIE(1, c.first + i), i == 1 ? 1 : 0) << "flags stay in place";
            EXPECT_EQ(seq().get_REST(1, c.first + i), i == 3 ? 1 : 0) << "flags stay in place";
        }
    }
}

TEST_F(TrackFunctions, RightMovesFromTheLastStepChangeNothing)
{
    range(63, 63);
    const QByteArray before = Declaration_Module::EVL_EDIT.Data();
    seq().PS_ApplyCycle_Right(0);
    seq().PS_ApplyShift_Right(0);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), before);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(TrackFunctions, RangeSettersClampToTheSequenceAndMarkTheOpenGrid)
{
    setLength(16);
    // The setters clamp to the last step, here 15, and keep start and end in order: a start above
    // the end pulls the end up, and an end below the start pulls the start down.
    seq().Fun_set_Range_L(70);
    EXPECT_EQ(seq().SeqFunStart, 15);
    EXPECT_EQ(seq().SeqFunEnd, 15);
    seq().Fun_set_Range_R(-3);
    EXPECT_EQ(seq().SeqFunStart, 0);
    EXPECT_EQ(seq().SeqFunEnd, 0);
    seq().Fun_set_Range_R(9);
    seq().Fun_set_Range_L(4);
    EXPECT_EQ(seq().SeqFunEnd, 9) << "a start below the end leaves the end";
    EXPECT_EQ(recorded().marks + recorded().redraws, 0) << "no sequencer window: no grid";

    Seqen_Module::SeqWin_ON = true;
    seq().Fun_set_Range_L(2);
    EXPECT_EQ(recorded().marks, 1);
    EXPECT_EQ(recorded().redraws, 1);
}

TEST_F(TrackFunctions, ResetClearsTheGivenStepsWithinTheTrack)
{
    // The end of 70 is cut at step 63, leaving four steps. The loop starts at 58 to see that the
    // two steps before the range are untouched.
    seq().fun_ResetTrack(2, 60, 70);
    for (int s = 58; s < 64; ++s) {
        const bool reset = s >= 60;
        EXPECT_EQ(seq().get_NOTE(2, s), reset ? 0 : 30 + s) << s;
        EXPECT_EQ(seq().get_VEL(2, s), reset ? 0 : 90) << s;
        EXPECT_EQ(seq().get_REST(2, s), reset ? 1 : 0) << s;
    }
    // Four steps times four parameters times four MIDI messages per NRPN gives 64. The flag bytes
    // are sent again for every step, although these steps share them.
    EXPECT_EQ(sent().size(), 4 * 4 * 4) << "note, velocity, tie byte and rest byte per step";
}

TEST_F(TrackFunctions, CopyAndPasteOfATrackCarryNotesAndVelocitiesOnly)
{
    seq().set_TIE(4, 5, 1);
    seq().set_REST(3, 6, 1);
    // The block holds 64 notes followed by 64 velocities, so step 6 is found at 6 and 70. Changing
    // track 3 afterwards shows that the block is a copy, not a view of the program.
    const QByteArray block = seq().PS_CopyFromTrack(3);
    ASSERT_EQ(block.size(), 128);
    EXPECT_EQ(quint8(block.at(6)), 36);
    EXPECT_EQ(quint8(block.at(64 + 6)), 90);
    putNote(3, 6, 99, 1);
    seq().PS_PasteToTrack(4, block);
    EXPECT_EQ(seq().get_NOTE(4, 6), 36);
    EXPECT_EQ(seq().get_TIE(4, 5), 1);
    EXPECT_EQ(seq().get_REST(4, 6), 0);
}

TEST(StepPatterns, NamedChordsAndRiffs)
{
    using PolySeq_Functions_Module::MakeChord;
    using P = PolySeq_Functions_Module::Pattern;
    EXPECT_EQ(MakeChord("Basic"), (P{0, 4}));
    EXPECT_EQ(MakeChord("Major"), (P{0, 4, 7}));
    EXPECT_EQ(MakeChord("Minor 7 (2)"), (P{0, 7, 10, 12, 15, 19}));
    EXPECT_EQ(MakeChord("Roll Down"), (P{0, -1, -2, -3, -4}));
    EXPECT_EQ(MakeChord(""), (P{0}));
    // Names are matched with their case; one that is not known gives the single offset 0, which
    // leaves a riff on its base note.
    EXPECT_EQ(MakeChord("major"), (P{0}));
    for (const QString &name : PolySeq_Functions_Module::ChordNames())
        EXPECT_GT(MakeChord(name).size(), 1u) << name.toStdString();
}

TEST(StepPatterns, RandomPatternsStartAtZeroWithinHalfTheRange)
{
    using PolySeq_Functions_Module::RandomizeSteps;
    EXPECT_EQ(RandomizeSteps(-1, 12), (PolySeq_Functions_Module::Pattern{0}));
    // The result has two elements more than the first argument, which is a last step index: 0
    // gives 2, 5 gives 7 and 63 gives 65. A negative index gives just the leading 0.
    EXPECT_EQ(RandomizeSteps(0, 12).size(), 2u);
    EXPECT_EQ(RandomizeSteps(5, 1), (PolySeq_Functions_Module::Pattern(7, 0)));
    const auto p = RandomizeSteps(63, 12);
    ASSERT_EQ(p.size(), 65u);
    EXPECT_EQ(p[0], 0);
    bool varied = false;
    for (qint64 v : p) {
        EXPECT_GE(v, -6);
        EXPECT_LE(v, 6);
        varied = varied || v != p[1];
    }
    EXPECT_TRUE(varied);
    const auto narrow = RandomizeSteps(200, 5);
    EXPECT_LE(*std::max_element(narrow.begin(), narrow.end()), 2) << "5 / 2 is 2";
    EXPECT_GE(*std::min_element(narrow.begin(), narrow.end()), -2);
}
