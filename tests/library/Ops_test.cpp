// What the library list does to the library: adding, moving, deleting, a new library, the
// context-menu captions, auditioning and writing into a bank.
#include "LibraryFixture.h"

#include "library/LibraryOps.h"
#include "support/TestSupport.h"

// Runs the LibraryOps functions against the library in memory and checks the result through
// category sizes, names and Current_Cat. A test fills categories, makes one current where the
// operation works on the current category, calls the operation and compares. The counter shared by
// the tests goes up with each libraryChanged call, which shows that refused or empty requests stay
// silent. Answers to questions and file dialogs are queued, so they have to be pushed before the
// call that asks.
class Ops : public LibraryFixture
{
protected:
    void SetUp() override
    {
        // The fixture goes first, so nothing it sets up can replace the counting hook installed
        // after it.
        LibraryFixture::SetUp();
        LibraryHooks::libraryChanged = [this] { ++changes; };
    }
    void fill(int category, const QStringList &list)
    {
        // The seed starts at 1 again on each call, so programs differ in seed within one fill but
        // not between two.
        quint32 seed = 1;
        for (const QString &n : list)
            add(n.toLatin1(), category, seed++);
    }
    int changes = 0;
};

TEST_F(Ops, AddingSetsTheCurrentCategoryOnlyWhereItShould)
{
    // A record of 4095 bytes is turned down without a notification.
    LibraryOps::fun_Add_Program(QByteArray(4095, 'x'), 3);
    EXPECT_EQ(changes, 0);
    LibraryOps::fun_Add_Program(record("Added", 9), 3);
    EXPECT_EQ(names(3), QStringList{"Added"});
    EXPECT_EQ(lib().Current_Cat, 3);
    EXPECT_EQ(changes, 1);

    Declaration_Module::RA5_PROG(4, 1).SetCat(12);
    Declaration_Module::RA5_PROG(4, 2).setByte(179, 40);
    // Target -1 files each program by its own category byte: slot 1 goes to 12, slot 2 with byte
    // 40 to 0. Current_Cat stays at 3, since no single target was named.
    LibraryOps::fun_Add_ProgramsFromBankToLIB({1, 2}, 4, -1);
    EXPECT_EQ(lib().getCatSize(12), 1);
    EXPECT_EQ(lib().getCatSize(0), 1); // a byte above 15 counts as 0
    EXPECT_EQ(lib().Current_Cat, 3);
    LibraryOps::fun_Add_ProgramsFromBankToLIB({1}, 4, 7);
    EXPECT_EQ(lib().Current_Cat, 7);
    EXPECT_EQ(Declaration_Module::RA5_PROG(4, 1).Cat(), 12); // the bank keeps its byte
    // One notification per accepted call, not per program: the single add, the two-slot add and
    // the add to 7 make 3.
    EXPECT_EQ(changes, 3);
}

TEST_F(Ops, AddingTheCurrentBankFollowsTheSortAnswer)
{
    Program_Module::Cur_SBn = 3;
    for (int s = 0; s < 16; ++s)
        Declaration_Module::RA5_PROG(3, s).SetCat(s % 4);
    // By s % 4 slot 5 would belong to category 1; byte 22 is out of range, so sorting puts it in
    // 0.
    Declaration_Module::RA5_PROG(3, 5).setByte(179, 22);
    // No means unsorted: all 16 programs land in category 0 whatever their bytes say.
    box.push(QuestionBox::No);
    EXPECT_TRUE(LibraryOps::fun_Add_BankToLib());
    EXPECT_EQ(lib().getCatSize(0), 16);
    EXPECT_EQ(Declaration_Module::RA5_PROG(3, 1).Cat(), 1);
    lib().ClearAll();
    box.push(QuestionBox::Ok);
    EXPECT_TRUE(LibraryOps::fun_Add_BankToLib());
    EXPECT_EQ(lib().getCatSize(0), 5); // 0, 4, 8, 12 and the repaired 5
    EXPECT_EQ(lib().getCatSize(1), 3); // 1, 9, 13
    box.push(QuestionBox::Cancel);
    EXPECT_FALSE(LibraryOps::fun_Add_BankToLib());
    EXPECT_EQ(changes, 2);
}

TEST_F(Ops, MovingFollowsASingleProgram)
{
    fill(1, {"A", "B", "C", "D"});
    lib().Current_Cat = 1;
    // A move into the category the programs are already in does nothing and notifies nobody.
    LibraryOps::fun_MoveFromCurCatToOtherCat({0}, 1);
    EXPECT_EQ(changes, 0);
    // Rows may come in any order; B and D arrive in list order. With two programs moved,
    // Current_Cat stays at 1.
    LibraryOps::fun_MoveFromCurCatToOtherCat({3, 1}, 6);
    EXPECT_EQ(names(1), (QStringList{"A", "C"}));
    EXPECT_EQ(names(6), (QStringList{"B", "D"}));
    EXPECT_EQ(lib().get_Cat(6, 1), 6);
    EXPECT_EQ(lib().Current_Cat, 1);
    // Category 1 now holds A and C, so row 1 is C. A single moved program takes Current_Cat along
    // to 4.
    LibraryOps::fun_MoveFromCurCatToOtherCat({1}, 4);
    EXPECT_EQ(names(4), QStringList{"C"});
    EXPECT_EQ(lib().Current_Cat, 4);
    EXPECT_EQ(changes, 2);
}

TEST_F(Ops, DeletingAndPastingTheCopyBuffer)
{
    fill(2, {"A", "B", "C"});
    lib().Current_Cat = 2;
    LibraryOps::fun_DeleteSelected({});
    EXPECT_EQ(changes, 0);
    LibraryOps::fun_CopyProgramsFromLib({2, 0});
    // Deleting A after the copy shows that the buffer holds its own programs: A is still pasted
    // below.
    LibraryOps::fun_DeleteSelected({0});
    EXPECT_EQ(names(2), (QStringList{"B", "C"}));
    LibraryOps::fun_Add_FromCopyToLib(8);
    EXPECT_EQ(lib().COPY().at(1).Cat(), 8); // the buffer's programs keep the category pasted into
    LibraryOps::fun_Add_FromCopyToLib(9);
    EXPECT_EQ(names(8), (QStringList{"A", "C"}));
    EXPECT_EQ(names(9), (QStringList{"A", "C"}));
    EXPECT_EQ(lib().get_Cat(8, 0), 8);
    QList<QByteArray> snaps;
    SysexHooks::addSnapshot = [&](const QByteArray &r) { snaps << r; };
    lib().copy_PasteToSnaps(); // a later paste elsewhere carries the last category
    ASSERT_EQ(snaps.size(), 2);
    EXPECT_EQ(snaps[0].at(179), 9);
    EXPECT_EQ(snaps[1].at(179), 9);
    // The pastes into 8 and 9 left Current_Cat at 2, so this empties category 2.
    LibraryOps::fun_DeleteCurrentCat();
    EXPECT_EQ(lib().getCatSize(2), 0);
    LibraryOps::fun_Delete_All();
    EXPECT_FALSE(lib().hasAnyItem());
    EXPECT_EQ(lib().Current_Cat, 0);
    EXPECT_EQ(LibraryOps::fun_getCatSizeString(8), QStringLiteral("-"));
    fill(8, {"X", "Y"});
    EXPECT_EQ(LibraryOps::fun_getCatSizeString(8), QStringLiteral("(2)"));
}

// The library is emptied only once it was really saved, or on "&NO"; any item asks.
TEST_F(Ops, NewLibraryEmptiesOnlyAfterASave)
{
    // Category 28 has no place among categories 0 to 15, yet its program still counts as an item
    // and brings up the question.
    fill(28, {"Hidden"});
    box.push(QuestionBox::Ok);
    dialogs.push(QString()); // the save dialog is cancelled
    LibraryOps::fun_New_Library();
    EXPECT_EQ(box.questions(), QStringList{"Would you like to save changes to the library?"});
    EXPECT_TRUE(lib().hasAnyItem());

    box.push(QuestionBox::Cancel);
    LibraryOps::fun_New_Library();
    EXPECT_TRUE(lib().hasAnyItem());

    box.push(QuestionBox::Ok);
    dialogs.push(TestSupport::makeTempDir(QStringLiteral("newlib")) + QStringLiteral("/old.rir5_lib"));
    LibraryOps::fun_New_Library();
    EXPECT_FALSE(lib().hasAnyItem());

    fill(3, {"Again"});
    box.push(QuestionBox::No);
    LibraryOps::fun_New_Library();
    EXPECT_FALSE(lib().hasAnyItem());
    LibraryOps::fun_New_Library(); // nothing held: no question
    EXPECT_EQ(box.questions().size(), 4);
}

TEST_F(Ops, ContextMenuTexts)
{
    fill(0, {"n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9"});
    const QString n2 = lib().get_Name(0, 2), n9 = lib().get_Name(0, 9);
    // The caption runs from the lowest to the highest row, whatever the order given, and counts
    // from 1: rows 2 and 9 read 3 and 10.
    const QStringList texts = LibraryOps::popUpTexts({9, 5, 2});
    EXPECT_EQ(texts.first(), "Copy: 3  " + n2 + " ... 10  " + n9);
    EXPECT_TRUE(texts.at(LibraryOps::PopPaste).isEmpty());
    EXPECT_EQ(texts.at(LibraryOps::PopSeparator), QStringLiteral("-"));
    EXPECT_EQ(texts.last(), QStringLiteral("Select All"));
    EXPECT_EQ(LibraryOps::selectionLabel({4}), "5  " + lib().get_Name(0, 4));
    LibraryOps::fun_CopyProgramsFromLib({1, 3});
    EXPECT_EQ(LibraryOps::popUpTexts({0}).at(LibraryOps::PopPaste), QStringLiteral("Paste: n1 and n3"));
}

TEST_F(Ops, AuditionAndWriteIntoTheBank)
{
    fill(5, {"One", "Two", "Three", "Four", "Five"});
    lib().Current_Cat = 5;
    Declarations::GONOT = false;
    Declaration_Module::LIVEEDIT = true;
    bool guardedWhileSent = false;
    // GONOT is read during the send itself, because it is already cleared again when audition
    // returns.
    Services::sendSysex = [&](const QByteArray &m) {
        sent << m;
        guardedWhileSent = Declarations::GONOT;
        return true;
    };
    LibraryOps::audition(1);
    // Five programs fill rows 0 to 4, so row 5 is past the end and sends nothing.
    LibraryOps::audition(5);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(guardedWhileSent);
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.trimName(), QStringLiteral("Two"));

    struct Write { qint64 first, last, cat; QString title, text; QList<qint64> rows; };
    QList<Write> writes;
    LibraryHooks::writeProgramsFromLib = [&](qint64 f, qint64 l, qint64 c, const QString &t, const QString &x,
                                             const QList<qint64> &r) { writes.append({f, l, c, t, x, r}); };
    Program_Module::Cur_SBn = 0;
    Declaration_Module::RA5_PROG(0, 15).SetNameA(QByteArray("Fifteen"));
    LibraryOps::fun_WriteProgramsFromLib(-1, {0});
    LibraryOps::fun_WriteProgramsFromLib(3, {});
    // From slot 13 only slots 13, 14 and 15 remain, so last is 15, but all five rows are handed
    // over, sorted.
    LibraryOps::fun_WriteProgramsFromLib(13, {4, 0, 1, 2, 3});
    // Only slot 15 is left for three programs, so the question takes its single form and names the
    // program that would be replaced.
    LibraryOps::fun_WriteProgramsFromLib(15, {2, 3, 4});
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(writes[0].last, 15);
    EXPECT_EQ(writes[0].text, QStringLiteral("U-1 Prog 14  . . . U-1 Prog 16 in the Bank?"));
    EXPECT_EQ(writes[0].rows, (QList<qint64>{0, 1, 2, 3, 4}));
    EXPECT_EQ(writes[1].title, QStringLiteral("Write/Replace Program: "));
    EXPECT_EQ(writes[1].text, QStringLiteral("U-1 Prog 16 Fifteen in the Bank?"));
}
