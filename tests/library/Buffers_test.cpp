// The copy buffer (the editor's program clipboard) and the store's own drag buffer.
#include "LibraryFixture.h"

#include "core/Services.h"
#include "library/LibraryServices.h"

using Buffers = LibraryFixture;

namespace {

// INITIALIZE makes this a real record. A QVL_PROGRAM that is only constructed counts as no record,
// and the buffers skip it.
QVL_PROGRAM named(const QByteArray &name, int category = 0)
{
    QVL_PROGRAM p;
    p.INITIALIZE();
    p.SetNameA(name);
    p.SetCat(category);
    return p;
}

} // namespace

// The text depends on how many programs are buffered: none gives an empty string, two are joined
// by "and", and three or more show only the ends. Names are trimmed, yet two blank names still
// count as two programs and leave the bare " and ".
TEST_F(Buffers, RangeStringNamesFirstAndLast)
{
    struct Case { QList<QByteArray> names; bool full; QString text; };
    const Case cases[] = {
        {{}, true, ""},
        {{"  One "}, true, "One"},
        {{"One", "Two"}, true, "One and Two"},
        {{"One", "Two", "Three"}, true, "One ... Three"},
        {{"One", "Two", "Three"}, false, "One"},
        {{"", ""}, true, " and "},
    };
    for (const Case &c : cases) {
        QList<QVL_PROGRAM> programs;
        for (const QByteArray &n : c.names)
            programs << named(n);
        // Passing true replaces the buffer, so programs from the previous case don't add to this
        // one's count.
        lib().copy_Add_Programs(programs, true);
        EXPECT_EQ(lib().Copy_RangeString(c.full), c.text);
    }
}

// Buffered programs are whole records of their own: no empty record, no link to the source.
TEST_F(Buffers, CopiesAreWholeAndIndependent)
{
    add("A", 4, 1);
    add("B", 4, 2);
    add("C", 4, 3);
    // The order of the index list is kept, not the order in the category: 2 comes first, so C
    // lands ahead of A.
    lib().copy_Add_ProgramsFromLib({2, 7, 0, -1}, 4, true); // 7 and -1 lie past the ends
    ASSERT_EQ(lib().COPY_COUNT(), 2);
    EXPECT_EQ(lib().COPY().at(0).trimName(), QStringLiteral("C"));
    EXPECT_EQ(lib().COPY().at(1).trimName(), QStringLiteral("A"));
    // Item 2 of category 4 is the source of the buffered C. Renaming it must not reach the buffer.
    lib().set_Name(4, 2, QStringLiteral("Changed"));
    EXPECT_EQ(lib().COPY().at(0).trimName(), QStringLiteral("C"));

    QVL_PROGRAM missing; // no record: skipped
    // Passing false appends: the two programs already held plus D make 3, as the missing one adds
    // nothing.
    lib().copy_Add_Programs({missing, named("D")}, false);
    EXPECT_EQ(lib().COPY_COUNT(), 3);

    // EVL_EDIT is one shared record that changes with every edit, so the buffer has to hold its
    // state at the time of the call.
    Declaration_Module::EVL_EDIT.SetNameA(QByteArray("Edited"));
    lib().copy_Add_OneProgram(Declaration_Module::EVL_EDIT, true);
    Declaration_Module::EVL_EDIT.SetNameA(QByteArray("Later"));
    EXPECT_EQ(lib().Copy_RangeString(true), QStringLiteral("Edited"));
}

TEST_F(Buffers, TheEditBufferReplyFillsTheBuffer)
{
    LibraryServices::install();
    lib().copy_Add_OneProgram(named("Old"), true);
    // This only sends a request. The buffer keeps its old content until the synth's dump arrives.
    lib().copy_Add_EditProgram();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first(), QByteArray::fromHex("F0105A06F7"));
    EXPECT_EQ(lib().Copy_RangeString(true), QStringLiteral("Old")); // not until the reply
    // The reply is fed in by hand. It replaces the content instead of appending, so the count
    // stays 1.
    Program_Module::MIDIExclRec(ZZZZZ::Format_T5_PROGRAM_Edit(named("From synth")));
    EXPECT_EQ(lib().COPY_COUNT(), 1);
    EXPECT_EQ(lib().Copy_RangeString(true), QStringLiteral("From synth"));
}

TEST_F(Buffers, PasteToBankAsksForTheSlotsThatFit)
{
    struct Asked { qint64 bank, first, last; QString title, text; };
    QList<Asked> asked;
    LibraryHooks::pasteToProgramBank = [&](qint64 b, qint64 f, qint64 l, const QString &t, const QString &x) {
        asked.append({b, f, l, t, x});
    };
    QList<int> redrawn;
    Services::updateProgramBanks = [&](int bank) { redrawn << bank; };
    Declaration_Module::RA5_PROG(2, 6).SetNameA(QByteArray("  Slot six  "));

    // An empty buffer and a negative slot both end the paste before the hook is called.
    lib().copy_PasteToBank(2, 3); // empty buffer
    lib().copy_Add_Programs({named("1"), named("2"), named("3"), named("4")}, true);
    lib().copy_PasteToBank(2, -1);
    EXPECT_TRUE(asked.isEmpty());

    // Four programs from slot 14 would end at 17, so the range is cut to 15, the bank's last slot.
    // The text counts from one: bank 2 is U-3, and slots 14 and 15 read as 15 and 16.
    lib().copy_PasteToBank(2, 14);
    lib().copy_Add_OneProgram(named("Only"), true);
    lib().copy_PasteToBank(2, 6);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].last, 15);
    EXPECT_EQ(asked[0].title, QStringLiteral("Write/Replace Programs: "));
    EXPECT_EQ(asked[0].text, QStringLiteral("U-3 Prog 15  . . . U-3 Prog 16 in the Bank?"));
    EXPECT_EQ(asked[1].title, QStringLiteral("Write/Replace Program: "));
    EXPECT_EQ(asked[1].text, QStringLiteral("U-3 Prog 7 Slot six in the Bank?"));
    EXPECT_EQ(asked[1].bank, 2);
    // One redraw for each paste that got as far as asking; the two rejected ones cause none.
    EXPECT_EQ(redrawn, (QList<int>{2, 2}));
}

TEST_F(Buffers, PastesToEditAndSnapshots)
{
    QList<QByteArray> snaps;
    SysexHooks::addSnapshot = [&](const QByteArray &r) { snaps << r; };
    lib().copy_PasteToEdit();
    lib().copy_PasteToSnaps();
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(snaps.isEmpty());

    lib().copy_Add_Programs({named("First"), named("Second"), named("Third")}, true);
    lib().copy_PasteToSnaps();
    ASSERT_EQ(snaps.size(), 3);
    // The snapshots took all three programs, but the edit buffer takes only the first. Neither
    // paste empties the copy buffer.
    lib().copy_PasteToEdit();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().size(), 4693);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.trimName(), QStringLiteral("First"));
    EXPECT_EQ(lib().COPY_COUNT(), 3);

    LibraryHooks::snapSelection = [] { return QList<QVL_PROGRAM>(); };
    lib().copy_Add_ProgramsFromSnap(); // nothing selected: the earlier content is gone
    EXPECT_EQ(lib().COPY_COUNT(), 0);
}

TEST_F(Buffers, DragBufferIntoTheLibrary)
{
    lib().drag_Add_Programs({named("A", 3), named("B", 3)}, true);
    lib().drag_Add_Program(named("C", 20), false);
    // With -1 each program goes to the category in its own record. C names 20, which the library
    // lacks, so it lands in 0 and its record is rewritten to match.
    lib().drag_ToLib(-1);
    EXPECT_EQ(names(3), (QStringList{"A", "B"}));
    EXPECT_EQ(names(0), QStringList{"C"});
    EXPECT_EQ(lib().get_Cat(0, 0), 0);
    EXPECT_EQ(lib().DRAG_COUNT(), 0);

    lib().drag_Add_Programs({named("D", 1), named("E", 2)}, true);
    // A real category overrides the programs' own, so D (1) and E (2) both end up in 7.
    lib().drag_ToLib(7);
    EXPECT_EQ(names(7), (QStringList{"D", "E"}));
    EXPECT_EQ(lib().get_Cat(7, 1), 7);
}

TEST_F(Buffers, DragBufferOntoBankSlots)
{
    QStringList questions;
    bool yes = false;
    // The answer is captured by reference, so setting yes later changes the reply without a new
    // hook.
    Services::askYesNo = [&](const QString &q) {
        questions << q;
        return yes;
    };
    Declaration_Module::RA5_PROG(1, 4).SetNameA(QByteArray("Four"));
    Declaration_Module::RA5_PROG(1, 15).SetNameA(QByteArray("Last"));
    lib().drag_Add_Program(named("In"), true);
    // A drop with this tag is ignored: no question, and the program stays buffered for the next
    // drop.
    lib().drag_ToBankProgram(QStringLiteral("Obj_Bank"), 1, 4);
    EXPECT_TRUE(questions.isEmpty());
    lib().drag_ToBankProgram(QStringLiteral("Obj_Program"), 1, 4);
    EXPECT_EQ(questions, QStringList{"Replace: 05 Four?"});
    EXPECT_EQ(lib().DRAG_COUNT(), 1); // No keeps everything
    EXPECT_TRUE(sent.isEmpty());

    yes = true;
    lib().drag_Add_Programs({named("1"), named("2"), named("3"), named("4"), named("5")}, true);
    // From slot 13 only 13, 14 and 15 are left, so three of the five programs are written. The
    // other two are discarded with the buffer.
    lib().drag_ToBankProgram(QStringLiteral("Obj_Library"), 1, 13);
    EXPECT_EQ(questions.last(), QStringLiteral("Replace: 14 Basic Program...  ...16 Last?"));
    ASSERT_EQ(sent.size(), 3);
    // Bytes 4 and 5 of a program dump hold bank and slot, both from zero: 01 0D is bank 1, slot
    // 13.
    EXPECT_EQ(sent[0].mid(4, 2), QByteArray::fromHex("010D"));
    EXPECT_EQ(sent[2].mid(4, 2), QByteArray::fromHex("010F"));
    EXPECT_EQ(Declaration_Module::RA5_PROG(1, 15).trimName(), QStringLiteral("3"));
    EXPECT_EQ(lib().DRAG_COUNT(), 0);
}

TEST_F(Buffers, DragBufferOntoBankSlotsStoresOnlyWhatWasWritten)
{
    // Three programs onto U-2 14..16: off line none goes out; an output that refuses the second
    // dump leaves slots 15 and 16 as they were. One message either way.
    const struct { const char *name; bool onLine; int takes; QStringList names; } cases[] = {
        {"off line", false, 3, {"Old 14", "Old 15", "Old 16"}},
        {"second refused", true, 1, {"1", "Old 15", "Old 16"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        box.clear();
        sent.clear();
        for (int s = 13; s < 16; ++s)
            Declaration_Module::RA5_PROG(1, s).SetNameA(QByteArray("Old ") + QByteArray::number(s + 1));
        onLine = c.onLine;
        // A refused dump is recorded too. With takes at 1 the second call makes the size 2 and
        // returns false, and the third dump is never tried, hence takes + 1 below.
        Services::sendSysex = [&](const QByteArray &m) {
            sent.append(m);
            return sent.size() <= c.takes;
        };
        lib().drag_Add_Programs({named("1"), named("2"), named("3")}, true);
        lib().drag_ToBankProgram(QStringLiteral("Obj_Library"), 1, 13);
        QStringList now;
        for (int s = 13; s < 16; ++s)
            now << Declaration_Module::RA5_PROG(1, s).trimName();
        EXPECT_EQ(now, c.names);
        EXPECT_EQ(sent.size(), c.onLine ? c.takes + 1 : 0);
        EXPECT_EQ(box.notices().size(), 1);
    }
}
