// The library store: items in 31 categories, names, item operations and their bounds.
#include "LibraryFixture.h"

using Store = LibraryFixture;

// The loops run to Library_Class::Categories, so a category added later is checked too. Labels 16
// and up must start empty, not merely unused.
TEST_F(Store, NewStoreIsEmptyWithTheFixedNames)
{
    for (int n = 0; n < Library_Class::Categories; ++n)
        EXPECT_EQ(lib().getCatSize(n), 0) << n;
    EXPECT_FALSE(lib().hasData());
    EXPECT_EQ(lib().get_CategoryName(0), QStringLiteral("- Not Assigned -"));
    EXPECT_EQ(lib().Cat_Label[15], QStringLiteral("SFX"));
    for (int n = 16; n < Library_Class::Categories; ++n)
        EXPECT_TRUE(lib().Cat_Label[n].isEmpty()) << n;
}

// AddItem takes the block by reference and stamps the category into byte 179. The record is made
// with category 3 and added to 5, so that byte turns from 3 to 5, and the stored item equals the
// caller's block only because both carry the stamp.
TEST_F(Store, AddItemWritesTheCategoryIntoTheCallersBlock)
{
    QByteArray r = record("First", 3);
    ASSERT_TRUE(lib().AddItem(r, 5));
    EXPECT_EQ(r.at(179), 5);
    EXPECT_EQ(lib().getItem(0, 5), r);
    EXPECT_EQ(lib().get_Cat(5, 0), 5);
    add("Second", 5, 2);
    EXPECT_EQ(names(5), (QStringList{"First", "Second"}));
}

// Anything but a category 0..30 and a 4096-byte block is refused and changes nothing.
TEST_F(Store, BadCategoryIndexOrBlockChangesNothing)
{
    add("Keep", 4);
    // The whole category is kept as bytes, so one comparison at the end catches a change made by
    // any of the refused calls.
    const QByteArray before = lib().DATAS(4);
    QByteArray r = record("X", 1);
    QByteArray shortBlock(4095, 'a');
    QByteArray longBlock(4097, 'a');
    EXPECT_FALSE(lib().AddItem(r, 31));
    EXPECT_FALSE(lib().AddItem(r, -1));
    EXPECT_FALSE(lib().AddItem(shortBlock, 4));
    EXPECT_FALSE(lib().AddItem(longBlock, 4));
    EXPECT_EQ(r.at(179), 1); // a refused block is not touched either
    lib().ReplaceItem(4, 1, r);       // index past the end
    lib().ReplaceItem(4, -1, r);
    lib().ReplaceItem(4, 0, shortBlock);
    lib().set_Name(4, 1, QStringLiteral("Nope"));
    lib().set_Name(31, 0, QStringLiteral("Nope"));
    lib().DeleteItem(1, 4);
    lib().DeleteItem(-1, 4);
    // Category 4 holds one item, so index 0 is the only valid one and each entry of this list has
    // to be skipped.
    lib().DeleteItemS({-1, 1, 7}, 4);
    lib().ClearCat(31);
    EXPECT_EQ(lib().DATAS(4), before);

    struct Read { qint64 cat, index; };
    // One place past the last item, a negative index, one category past the top and a negative
    // category. Mind the argument order: getItem takes the index first, while the other getters
    // here take the category first.
    for (const Read &q : {Read{4, 1}, Read{4, -1}, Read{31, 0}, Read{-1, 0}}) {
        EXPECT_TRUE(lib().getItem(q.index, q.cat).isEmpty());
        EXPECT_TRUE(lib().get_Name(q.cat, q.index).isEmpty());
        EXPECT_TRUE(lib().get_BPM(q.cat, q.index).isEmpty());
        EXPECT_EQ(lib().get_Cat(q.cat, q.index), 0);
        EXPECT_FALSE(lib().getPar_Arp(q.cat, q.index));
        EXPECT_FALSE(lib().getPar_Uni(q.cat, q.index));
    }
    EXPECT_EQ(lib().getCatSize(31), 0);
    EXPECT_EQ(lib().getCatSize(-1), 0);
}

TEST_F(Store, DeletingKeepsTheOrderOfTheRest)
{
    struct Case { QList<qint64> indexes; QStringList left; };
    // Indexes mean positions before the call. {2, 0} removes C and A. The repeated 2 removes C
    // once; a second removal at 2 would take D as well. Indexes outside the list are ignored.
    const Case cases[] = {
        {{2, 0}, {"B", "D"}},
        {{2, 2}, {"A", "B", "D"}},
        {{}, {"A", "B", "C", "D"}},
        {{9, -3}, {"A", "B", "C", "D"}},
    };
    for (const Case &c : cases) {
        lib().ClearCat(2);
        for (const char *n : {"A", "B", "C", "D"})
            add(n, 2);
        lib().DeleteItemS(c.indexes, 2);
        EXPECT_EQ(names(2), c.left);
    }
    // The last case removed nothing, so all four items are still there for the single delete.
    lib().DeleteItem(0, 2);
    EXPECT_EQ(names(2), (QStringList{"B", "C", "D"}));
}

TEST_F(Store, NamesAreBlankedWrittenPaddedAndCut)
{
    QByteArray r = record("Odd", 1);
    // The name field is bytes 159 to 178, just before the category byte 179. "Odd" fills the first
    // three, and these control values follow it.
    r[159 + 3] = 0;
    r[159 + 4] = 13;
    r[159 + 5] = 25;
    ASSERT_TRUE(lib().AddItem(r, 1));
    const QString name = lib().get_Name(1, 0);
    EXPECT_EQ(name.size(), 20);
    // On reading, 0 and 13 become spaces while 25 comes through unchanged, so blanking does not
    // cover every control character.
    EXPECT_EQ(name.mid(3, 3), QString::fromLatin1("  \x19"));
    EXPECT_EQ(lib().DATAS(1).at(159 + 3), 0); // a read leaves the stored item as it is
    EXPECT_EQ(lib().DATAS(1).at(159 + 4), 13);
    EXPECT_EQ(lib().DATAS(1).at(159 + 5), 25);

    lib().set_Name(1, 0, QStringLiteral("Sixsix"));
    EXPECT_EQ(lib().get_Name(1, 0), QStringLiteral("Sixsix              "));
    // 25 letters for a field of 20: the name is cut after T. Writing on would put U into byte 179
    // and change the item's category, which the last check rules out.
    lib().set_Name(1, 0, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    EXPECT_EQ(lib().get_Name(1, 0), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(lib().DATAS(1).at(179), 1);
}

TEST_F(Store, FlagsTempoAndCategoryCounts)
{
    QByteArray r = record("Flags", 0);
    r[97] = 1;
    r[183] = 0;
    r[157] = char(120);
    ASSERT_TRUE(lib().AddItem(r, 0));
    EXPECT_TRUE(lib().getPar_Uni(0, 0));
    EXPECT_FALSE(lib().getPar_Arp(0, 0));
    EXPECT_EQ(lib().get_BPM(0, 0), QStringLiteral("BPM 120"));
    EXPECT_TRUE(lib().get_BPM(0, 1).isEmpty());

    // The item in category 0 has to go first, because it would make hasData() true by itself.
    lib().ClearAll();
    add("Hidden", 28);
    EXPECT_FALSE(lib().hasData());   // 26..30 are not counted …
    EXPECT_TRUE(lib().hasAnyItem()); // … but they are items all the same
    add("Seen", 25);
    EXPECT_TRUE(lib().hasData());
}

TEST_F(Store, ClearAllLeavesNamesCurrentCategoryAndBuffers)
{
    // Sets up everything ClearAll must spare: a label, the current category, and one entry in each
    // of the copy and drag buffers. The copy count stays 1 although the item it came from is gone.
    add("A", 3);
    lib().Cat_Label[20] = QStringLiteral("Mine");
    lib().Current_Cat = 3;
    lib().copy_Add_ProgramsFromLib({0}, 3, true);
    lib().drag_Add_Program(program(4), true);
    lib().ClearAll();
    EXPECT_EQ(lib().getCatSize(3), 0);
    EXPECT_EQ(lib().Cat_Label[20], QStringLiteral("Mine"));
    EXPECT_EQ(lib().Current_Cat, 3);
    EXPECT_EQ(lib().COPY_COUNT(), 1);
    EXPECT_EQ(lib().DRAG_COUNT(), 1);
}

TEST_F(Store, SendItemAuditionsOnlyAnItemThatExists)
{
    add("Audition", 6);
    Declaration_Module::LIVEEDIT = true;
    // Index 1 is one past the only item, so nothing may be sent. The valid send that follows
    // proves the silence came from the index and not from a dead connection.
    lib().SEND_Item(1, 6);
    EXPECT_TRUE(sent.isEmpty());
    lib().SEND_Item(0, 6);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().size(), 4693);
    EXPECT_EQ(sent.first().left(4), QByteArray::fromHex("F0105A03"));
    // Besides going out, the item becomes the edit program. trimName drops the padding that fills
    // the name to 20 characters.
    EXPECT_EQ(Declaration_Module::EVL_EDIT.trimName(), QStringLiteral("Audition"));
}
