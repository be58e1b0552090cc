// The undo store: snapshots of the edit program pushed with their descriptions, trimmed,
// coalesced, undone and redone, and the captions reported after each change.
#include "SequencerFixture.h"

#include <gtest/gtest.h>

using namespace SequencerFixture;

namespace {

// The undo store is a shared static that reset() replaces with a new one, so counts and captions
// start afresh in each test.
class UndoStore : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }

    static UndoClass &undo() { return newUpdateModule::UNDO_PARAM; }

    // Marks the edit program with a number so a snapshot can be recognised.
    static void mark(int n)
    {
        // The number is split into a low seven-bit part and the rest, which marked() and
        // markedIn() join again: 300 would be stored as 44 and 2. Being poked, it sends nothing.
        poke(300, n & 0x7F);
        poke(301, n >> 7);
    }
    static int marked() { return byteAt(300) + 128 * byteAt(301); }
    static int markedIn(const QByteArray &store, int i)
    {
        // Snapshots lie back to back, oldest first, 4096 bytes each, so byte 300 of snapshot i is
        // at 4096 * i + 300. The cast keeps bytes above 127 from reading as negative.
        return quint8(store.at(4096 * i + 300)) + 128 * quint8(store.at(4096 * i + 301));
    }
};

} // namespace

TEST_F(UndoStore, HistoryKeepsAtMost101AndDropsTheTenOldest)
{
    for (int i = 0; i < 101; ++i) {
        // A push stores the program as it is at that moment, so the mark has to be set first.
        mark(i);
        undo().Add_Data(QStringLiteral("step %1").arg(i));
    }
    EXPECT_EQ(undo().undoCount(), 101);
    mark(101);
    undo().Add_Data(QStringLiteral("step 101"));
    // The push that finds 101 entries drops ten before adding its own: 101 - 10 + 1 = 92.
    // Descriptions must be trimmed along with the snapshots, or the two would no longer match by
    // index.
    ASSERT_EQ(undo().undoCount(), 92);
    EXPECT_EQ(markedIn(undo().DATA_U, 0), 10) << "the former 11th is now the oldest";
    EXPECT_EQ(undo().Description[0], QStringLiteral("step 10"));
    EXPECT_EQ(undo().Description[91], QStringLiteral("step 101"));
    EXPECT_EQ(recorded().captions.last(), QStringLiteral("U:Undo step 101"));
}

TEST_F(UndoStore, ParameterAndTagPushesCoalesce)
{
    undo().Add_Param(5);
    recorded().captions.clear();
    undo().Add_Param(5);
    EXPECT_EQ(undo().undoCount(), 1);
    EXPECT_TRUE(recorded().captions.isEmpty()) << "a coalesced push reports nothing";
    undo().Add_mParams(0, QStringLiteral("Note Tie"));
    undo().Add_Param(5);
    EXPECT_EQ(undo().undoCount(), 2) << "unconditional pushes do not break a parameter run";
    // Another parameter does end the run, so 6 and the following 5 each add an entry: 2 + 2 = 4.
    undo().Add_Param(6);
    undo().Add_Param(5);
    EXPECT_EQ(undo().undoCount(), 4);
    EXPECT_EQ(undo().Description[3], Ror_2_Module::Par(5)->get_Label());

    // Add_Once coalesces by its tag in the same way, so the second call adds nothing.
    undo().Add_Once(7, QStringLiteral("drag"));
    undo().Add_Once(7, QStringLiteral("drag"));
    EXPECT_EQ(undo().undoCount(), 5);
}

TEST_F(UndoStore, UndoAndRedoRestoreSnapshotsWithTheirCaptions)
{
    struct Case { int pushes; QStringList captions; };
    // The undo caption names the entry that is now newest and the redo caption the one just
    // undone. With a single push no entry is left, so no description follows "Undo ".
    const Case cases[] = {
        {1, {"U:Undo ", "R:Redo d0"}},
        {2, {"U:Undo d0", "R:Redo d1"}},
        {3, {"U:Undo d1", "R:Redo d2"}},
    };
    for (const Case &c : cases) {
        reset();
        for (int i = 0; i < c.pushes; ++i) {
            mark(i);
            undo().Add_Data(QStringLiteral("d%1").arg(i));
        }
        // The program now differs from every snapshot, so the check of marked() can only pass if
        // the undo really restored one.
        mark(99);
        recorded().captions.clear();
        PanelTestRig::port()->clearSent();
        undo().Function_Undo();
        EXPECT_EQ(recorded().captions, c.captions) << c.pushes;
        EXPECT_EQ(marked(), c.pushes - 1) << "the newest snapshot is the edit program again";
        EXPECT_EQ(undo().undoCount(), c.pushes - 1);
        ASSERT_EQ(PanelTestRig::sent().size(), 1);
        EXPECT_EQ(PanelTestRig::sent().first().size(), 4693) << "the restored program goes out";
    }
}

TEST_F(UndoStore, UndoRedoUndoEndsWhereTheFirstUndoLeft)
{
    mark(1);
    undo().Add_Data(QStringLiteral("a"));
    mark(2);
    // The undo keeps the current state 2 for redo before it restores 1. The redo swaps them back,
    // which is why a second undo finds 1 again.
    undo().Function_Undo();
    EXPECT_EQ(marked(), 1);
    undo().Function_Redo();
    EXPECT_EQ(marked(), 2);
    // Earlier calls have reported captions too, so just the last two, those of the redo, are
    // compared.
    EXPECT_EQ(recorded().captions.mid(recorded().captions.size() - 2),
              (QStringList{"U:Undo a", "R:Can't Redo"}));
    undo().Function_Undo();
    EXPECT_EQ(marked(), 1);
    EXPECT_EQ(undo().redoCount(), 1);

    recorded().captions.clear();
    // The redo store still holds one entry here, so the push reports its loss before its own
    // caption. The next push finds it empty and reports the undo caption alone.
    undo().Add_Data(QStringLiteral("b"));
    EXPECT_EQ(undo().redoCount(), 0) << "a new push empties the redo store";
    EXPECT_EQ(recorded().captions, (QStringList{"R:Can't Redo", "U:Undo b"}));
    recorded().captions.clear();
    undo().Add_Data(QStringLiteral("c"));
    EXPECT_EQ(recorded().captions, QStringList{"U:Undo c"});

    undo().Function_Redo();
    EXPECT_EQ(marked(), 1) << "redo with an empty redo store changes nothing";
}

TEST_F(UndoStore, TotalResetReportsOnceAndKeepsTheHistory)
{
    mark(3);
    undo().Add_Data(QStringLiteral("x"));
    recorded().captions.clear();
    // The total reset changes the captions but leaves the snapshots, so the undo further down can
    // still restore 3.
    undo().ResetTotal();
    undo().ResetTotal();
    EXPECT_EQ(recorded().captions, (QStringList{"U:Can't Undo ", "R:Can't Redo "}));
    undo().Reset();
    EXPECT_EQ(undo().undoCount(), 1) << "a reset right after a total reset does nothing";
    mark(4);
    undo().Function_Undo();
    EXPECT_EQ(marked(), 3);

    // The new push ends the state left by the total reset, so this time Reset() does empty the
    // store and report.
    undo().Add_Data(QStringLiteral("y"));
    recorded().captions.clear();
    undo().Reset();
    EXPECT_EQ(undo().undoCount(), 0);
    EXPECT_EQ(recorded().captions, (QStringList{"R:Redo", "U:Undo"}));
}
