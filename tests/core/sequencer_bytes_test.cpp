// Sequencer and arpeggiator bytes: step addressing, flag bits, index checks, the clamped
// last-step index, and the exclusive switches.
#include "CoreFixture.h"

using CoreSeqBytes = CoreTest;

// Byte 189 holds a step count, one more than the index the accessors take and return: index 63 is
// stored as 64, index 0 as 1. SetSQ_Len clamps before it stores, so 500 also ends as 64.
TEST_F(CoreSeqBytes, LengthIsTheClampedIndexOfTheLastStep)
{
    QVL_PROGRAM p = blank();
    p.SetSQ_Len(63);
    EXPECT_EQ(p.byteAt(189), 64);
    EXPECT_EQ(p.SequencerLen(), 63);
    p.SetSQ_Len(0);
    EXPECT_EQ(p.byteAt(189), 1);
    p.SetSQ_Len(500);
    EXPECT_EQ(p.byteAt(189), 64);
    // Whatever a dump stored, every loop over the steps gets an index inside 0..63.
    for (int stored : {0, 1, 64, 65, 255}) {
        // setByte bypasses the clamp in SetSQ_Len, so SequencerLen has to clamp on reading as
        // well: subtracting one from a stored 0 would give -1, and from 255 would give 254.
        p.setByte(189, stored);
        EXPECT_GE(p.SequencerLen(), 0) << stored;
        EXPECT_LE(p.SequencerLen(), 63) << stored;
    }
}

TEST_F(CoreSeqBytes, StepNotesAndVelocitiesLandOnTheirBytes)
{
    // Notes start at byte 270 and velocities at 590, with 64 bytes a track. Track 2, step 17 is
    // offset 2 * 64 + 17 = 145, hence 415 and 735.
    struct Case { int track, step, noteByte, velByte; };
    //                    track step  note  vel
    const Case cases[] = {{0,    0,   270,  590},
                          {1,    0,   334,  654},
                          {4,    63,  589,  909},
                          {2,    17,  415,  735}};
    for (const Case &c : cases) {
        QVL_PROGRAM p = blank();
        p.setSeq_NOTE(c.track, c.step, 72);
        p.setSeq_VEL(c.track, c.step, 101);
        EXPECT_EQ(p.byteAt(c.noteByte), 72);
        EXPECT_EQ(p.byteAt(c.velByte), 101);
        EXPECT_EQ(p.seqNote(c.track, c.step), 72);
        EXPECT_EQ(p.seqVel(c.track, c.step), 101);
    }
}

TEST_F(CoreSeqBytes, FlagsSetOneBitAndKeepTheOthers)
{
    QVL_PROGRAM p = blank();
    p.setByte(191, 0);
    // Flags pack eight steps to a byte, lowest bit first, eight bytes a track, with rests from
    // byte 190. Step 9 of track 0 is byte 191, bit 1, value 2.
    p.setSeq_REST(0, 9, 1);
    EXPECT_EQ(p.byteAt(191), 2);
    p.setByte(191, 0xF0 | 2);
    p.setSeq_REST(0, 9, 0);
    EXPECT_EQ(p.byteAt(191), 0xF0);

    p.setByte(269, 0);
    // Ties start at byte 230, so the last step of the last track is 230 + 4 * 8 + 7 = 269, bit 7.
    p.setSeq_TIE(4, 63, 1);
    EXPECT_EQ(p.byteAt(269), 128);
    EXPECT_TRUE(p.seqTie(4, 63));

    // Any non-zero value sets the flag, never a neighbour.
    p.setByte(230, 0);
    // The value must be reduced to one bit before it is shifted: a raw 5 would set bits 0 and 2,
    // marking step 2 as tied too.
    p.setSeq_TIE(0, 0, 5);
    EXPECT_EQ(p.byteAt(230), 1);
    p.setSeq_REST(1, 3, -1);
    EXPECT_TRUE(p.seqRest(1, 3));
    EXPECT_EQ(p.byteAt(198), 8);
}

TEST_F(CoreSeqBytes, TrackBlocksSetEveryStep)
{
    QVL_PROGRAM p = blank();
    QByteArray rests(64, '\0');
    rests[0] = 1;
    rests[7] = 1;
    // Track 2 starts at 190 + 2 * 8 = 206; steps 0 and 7 give 1 + 128 = 129.
    p.SetSq_TrackRests(2, rests);
    EXPECT_EQ(p.byteAt(206), 129);
    for (int b = 207; b <= 213; ++b)
        EXPECT_EQ(p.byteAt(b), 0) << b;

    QByteArray notes(64, '\0');
    for (int s = 0; s < 64; ++s)
        notes[s] = char(40 + s);
    p.SetSq_TrackNotes(3, notes);
    EXPECT_EQ(p.seqNote(3, 0), 40);
    EXPECT_EQ(p.seqNote(3, 63), 103);

    // A short block sets only the steps it holds.
    const QVL_PROGRAM before = p;
    p.SetSq_TrackVels(0, QByteArray(3, char(9)));
    EXPECT_EQ(p.seqVel(0, 2), 9);
    EXPECT_EQ(p.seqVel(0, 3), before.seqVel(0, 3));
}

TEST_F(CoreSeqBytes, IndexesOutsideTheGridAreIgnored)
{
    QVL_PROGRAM p = patterned(2);
    const QByteArray before = p.Data();
    // Unchecked, some of these would hit real bytes of a neighbouring table: note (5, 0) works out
    // as 590, the first velocity of track 0, and note (0, 64) as 334, the first note of track 1.
    const std::pair<int, int> outside[] = {{-1, 0}, {5, 0}, {0, -1}, {0, 64}, {100, 1000}};
    for (const auto &[t, s] : outside) {
        p.setSeq_NOTE(t, s, 1);
        p.setSeq_VEL(t, s, 1);
        p.setSeq_REST(t, s, 1);
        p.setSeq_TIE(t, s, 1);
        EXPECT_EQ(p.seqNote(t, s), 0);
        EXPECT_FALSE(p.seqRest(t, s));
    }
    p.SetSq_TrackNotes(5, QByteArray(64, char(1)));
    p.SetSq_TrackTies(-1, QByteArray(64, char(1)));
    EXPECT_EQ(p.Data(), before);
}

TEST_F(CoreSeqBytes, SequencerAndArpeggiatorExcludeEachOther)
{
    QVL_PROGRAM p = blank();
    p.TurnOn_Seq();
    p.TurnOn_Arp();
    // Byte 183 is the arpeggiator's switch and byte 188 the sequencer's; turning either on has to
    // clear the other, so both orders are tried.
    EXPECT_EQ(p.byteAt(183), 1);
    EXPECT_EQ(p.byteAt(188), 0);
    EXPECT_TRUE(p.Arp_ON());
    p.TurnOn_Seq();
    EXPECT_EQ(p.byteAt(188), 1);
    EXPECT_EQ(p.byteAt(183), 0);
    EXPECT_FALSE(p.Arp_ON());
}
