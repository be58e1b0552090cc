// The sequence surface's view of the tracks: which steps start a note, how long it is, and the
// highest note in use that the editor scrolls into view.
#include "SequencerFixture.h"

#include "sequencer/SeqSurf_Class.h"

#include <gtest/gtest.h>

using namespace SequencerFixture;

namespace {

class SequenceSurface : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reset();
        for (int b = 190; b < 910; ++b)
            poke(b, 0);
        setLength(64);
    }
    SeqSurf_Class &surf() { return seq().Seq_S; }
};

} // namespace

TEST_F(SequenceSurface, HighestNoteStartingWithAVelocity)
{
    EXPECT_EQ(surf().Center_it(seq().SequencerLen()), 1) << "no note: the editor scrolls to 126";
    putNote(3, 10, 0, 90);
    EXPECT_EQ(surf().Center_it(63), 1);
    putNote(2, 20, 72, 90);
    putNote(4, 21, 100, 0);   // velocity 0: not counted
    putNote(1, 30, 110, 90);
    seq().set_TIE(1, 30, 1);  // continues step 29: not a start of its own
    putNote(0, 40, 96, 80);
    seq().set_REST(0, 40, 1); // rests make no difference
    EXPECT_EQ(surf().Center_it(63), 96);
    EXPECT_EQ(surf().Center_it(39), 72) << "only steps up to the last step count";
    putNote(0, 5, 127, 1);
    EXPECT_EQ(surf().Center_it(63), 127);
    setLength(0);
    EXPECT_EQ(surf().Center_it(seq().SequencerLen()), 1) << "a length byte of 0 reads as one step";
}

TEST_F(SequenceSurface, NoteObjectsKnowTheirLength)
{
    putNote(2, 62, 60, 90);
    seq().set_TIE(2, 63, 1);
    putNote(2, 10, 50, 90);
    seq().set_TIE(2, 11, 1);
    seq().set_TIE(2, 12, 1);
    surf().SETNOTES(63);
    EXPECT_EQ(surf().NOTE[2][62].uWIDTH, 2);
    EXPECT_FALSE(surf().NOTE[2][63].ON);
    EXPECT_EQ(surf().NOTE[2][10].uWIDTH, 3);
    EXPECT_TRUE(surf().NOTE[2][10].isMe(300 + 89, 770 + 10));
    EXPECT_FALSE(surf().NOTE[2][10].isMe(300 + 91, 775));
}
