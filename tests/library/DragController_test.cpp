// The drag controller without windows: what a drag start takes, which drops count, and what
// each drop does to the banks, the library and the generator's list.
#include "LibraryFixture.h"

#include "library/drag_Class_Prg.h"

class DragController : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        Miscellenous::makeDragController();
        Services::askYesNo = [this](const QString &q) {
            asked << q;
            return true;
        };
    }
    static drag_Class_Prg &c() { return Miscellenous::DRAG_P(); }
    QStringList asked;
};

TEST_F(DragController, StartsTakeTheSelectionInListOrder)
{
    Declaration_Module::RA5_PROG(2, 1).SetNameA(QByteArray("One"));
    Declaration_Module::RA5_PROG(2, 5).SetNameA(QByteArray("Five"));
    EXPECT_FALSE(c().drag_row_PRG({1}, drag_Class_Prg::TagBank, 2, -1));
    EXPECT_FALSE(c().drag_row_PRG({}, drag_Class_Prg::TagBank, 2, 3));
    EXPECT_FALSE(c().isLive());
    ASSERT_TRUE(c().drag_row_PRG({1, 5}, drag_Class_Prg::TagPrx, 2, 5));
    EXPECT_TRUE(c().isLive());
    EXPECT_EQ(c().tag(), drag_Class_Prg::TagPrx);
    EXPECT_EQ(c().D_RAG().last().trimName(), QStringLiteral("Five"));
    EXPECT_EQ(c().exBn_A, 2);
    EXPECT_EQ(c().exPr_A, 5);

    Declaration_Module::TopKids.assign(3, QVL_PROGRAM());
    Declaration_Module::TopKids[1] = Declaration_Module::RA5_PROG(2, 1);
    Declaration_Module::TopKidsCount = 2;
    ASSERT_TRUE(c().drag_row_TOPKIDS({1, 2}, 1)); // row 2 lies past the count
    EXPECT_EQ(c().DRAG_COUNT(), 1);
    EXPECT_EQ(c().exPr_A, -1); // the generator's lists record no source
}

TEST_F(DragController, OnlyTheLiveDragsOwnTagIsDropped)
{
    ASSERT_TRUE(c().drag_row_PRG({3}, drag_Class_Prg::TagPrx, 0, 3));
    EXPECT_FALSE(c().drop_toBanks(drag_Class_Prg::TagBank, 1, 4, drag_Class_Prg::TagBank)); // another tag
    EXPECT_FALSE(c().drop_toBanks(drag_Class_Prg::TagPrx, 1, 16, drag_Class_Prg::TagBank)); // outside the list
    c().dragEnded();
    EXPECT_FALSE(c().drop_toBanks(drag_Class_Prg::TagPrx, 1, 4, drag_Class_Prg::TagBank)); // abandoned
    EXPECT_FALSE(c().drop_toLibList(drag_Class_Prg::TagPrx, 0, -1, drag_Class_Prg::TagLib));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(lib().getCatSize(0), 0);
}

TEST_F(DragController, BankDrops)
{
    Declaration_Module::RA5_PROG(0, 3).SetNameA(QByteArray("Three"));
    // One program replaces a slot of another kind of list at once, without a question.
    ASSERT_TRUE(c().drag_row_PRG({3}, drag_Class_Prg::TagPrx, 0, 3));
    EXPECT_TRUE(c().drop_toBanks(drag_Class_Prg::TagPrx, 4, 0, drag_Class_Prg::TagBank));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().mid(4, 2), QByteArray::fromHex("0400"));
    EXPECT_EQ(Declaration_Module::RA5_PROG(4, 0).trimName(), QStringLiteral("Three"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(c().isLive());

    // Within the same kind: on its own slot nothing is written; several programs exchange nothing.
    sent.clear();
    ASSERT_TRUE(c().drag_row_PRG({3}, drag_Class_Prg::TagBank, 0, 3));
    EXPECT_TRUE(c().drop_toBanks(drag_Class_Prg::TagBank, 0, 3, drag_Class_Prg::TagBank));
    ASSERT_TRUE(c().drag_row_PRG({3, 4}, drag_Class_Prg::TagBank, 0, 3));
    EXPECT_TRUE(c().drop_toBanks(drag_Class_Prg::TagBank, 0, 9, drag_Class_Prg::TagBank));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(c().DRAG_COUNT(), 0);
}

TEST_F(DragController, LibraryAndTopOffspringDrops)
{
    QList<QString> top;
    LibraryHooks::addToTopOffspring = [&](const QVL_PROGRAM &p) { top << p.trimName(); };
    Declaration_Module::RA5_PROG(1, 2).SetNameA(QByteArray("Bank two"));
    Declaration_Module::RA5_PROG(1, 2).SetCat(4);

    // From the bank list panel the "Top Offspring" list refuses; from a bank manager list it takes.
    ASSERT_TRUE(c().drag_row_PRG({2}, drag_Class_Prg::TagPrx, 1, 2));
    EXPECT_FALSE(c().drop_toTopKids(drag_Class_Prg::TagPrx));
    EXPECT_EQ(c().DRAG_COUNT(), 0);
    ASSERT_TRUE(c().drag_row_PRG({2}, drag_Class_Prg::TagBank, 1, 2));
    EXPECT_TRUE(c().drop_toTopKids(drag_Class_Prg::TagBank));
    EXPECT_EQ(top, QList<QString>{"Bank two"});

    // Onto a category box: appended with the box's category; the bank program keeps its own.
    ASSERT_TRUE(c().drag_row_PRG({2}, drag_Class_Prg::TagBank, 1, 2));
    EXPECT_TRUE(c().drop_toLibCat(drag_Class_Prg::TagBank, 11));
    EXPECT_EQ(lib().get_Cat(11, 0), 11);
    EXPECT_EQ(Declaration_Module::RA5_PROG(1, 2).Cat(), 4);
}
