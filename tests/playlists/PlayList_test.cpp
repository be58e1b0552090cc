// The play-list model: where each entry sits in a dump, the captions it shows, empty entries
// (before the first dump and for numbers outside the bank memory), and the edits.
#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"
#include "core/Services.h"
#include "playlists/PlayList_Class.h"

#include <gtest/gtest.h>

namespace {

// A payload whose entry (j, i) holds bank 8j + (i % 8) and program i % 16.
QByteArray numberedPayload()
{
    QByteArray p(PlayList_Class::PayloadBytes, '\0');
    for (int j = 0; j < PlayList_Class::Lists; ++j)
        for (int i = 0; i < PlayList_Class::Entries; ++i) {
            p[80 * j + 2 * i] = char(8 * j + i % 8);
            p[80 * j + 2 * i + 1] = char(i % 16);
        }
    return p;
}

class PlayListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Services::resetToDefaults();
        Services::categoryName = [](int c) { return QStringLiteral("cat%1").arg(c); };
        Declaration_Module::InitBankMemory();
        QVL_PROGRAM &p = Declaration_Module::RA5_PROG(0, 4);
        p.SetNameA(QByteArray("Warm Pad"));
        p.SetCat(1);
    }
};

TEST_F(PlayListTest, EntriesComeFromTheirPlaceInThePayload)
{
    const QByteArray payload = numberedPayload();
    for (int j = 0; j < PlayList_Class::Lists; ++j)
        for (int i : {0, 1, 7, 39}) {
            const PlayList_Class::Entry e = PlayList_Class::entryFromPayload(payload, j, i);
            EXPECT_EQ(e.EntryBank, 8 * j + i % 8) << j << " " << i;
            EXPECT_EQ(e.EntryProg, i % 16) << j << " " << i;
        }
    // Outside the lists, the entries, or a short payload: an empty entry, never a read past the end.
    const struct { int list, index, size; } empty[] = {{4, 0, 320}, {-1, 0, 320}, {0, 40, 320}, {0, -1, 320}, {3, 39, 319}, {0, 0, 1}};
    for (const auto &c : empty) {
        const PlayList_Class::Entry e = PlayList_Class::entryFromPayload(payload.left(c.size), c.list, c.index);
        EXPECT_FALSE(PlayList_Class::isProgram(e.EntryBank, e.EntryProg)) << c.list << " " << c.index << " " << c.size;
    }
}

TEST_F(PlayListTest, CaptionsNameTheProgramAndEmptyEntriesShowNothing)
{
    PlayList_Class list;
    EXPECT_EQ(list.get_Text1(0), QString()) << "empty before the first dump";
    list.set_Entry(0, 0, 4);
    list.set_Entry(1, 31, 15);
    EXPECT_EQ(list.get_Text1(0), QStringLiteral("U-1 05"));
    EXPECT_EQ(list.get_Text2(0), QStringLiteral("Warm Pad"));
    EXPECT_EQ(list.get_Text3(0), QStringLiteral("cat1"));
    EXPECT_EQ(list.get_Text1(1), QStringLiteral("F-G 16"));

    // Numbers outside the bank memory: three empty captions, and the throw-away slot of the
    // bank memory is never asked for.
    const struct { int bank, program; } outside[] = {{32, 0}, {0, 16}, {127, 127}, {-1, 3}, {200, -5}};
    for (const auto &c : outside) {
        list.set_Entry(2, c.bank, c.program);
        EXPECT_EQ(list.get_Text1(2) + list.get_Text2(2) + list.get_Text3(2), QString()) << c.bank << " " << c.program;
    }
}

TEST_F(PlayListTest, CaptionsDoNotRepairTheBankMemory)
{
    QVL_PROGRAM &p = Declaration_Module::RA5_PROG(2, 3);
    p.setByte(179, 40);
    PlayList_Class list;
    list.set_Entry(0, 2, 3);
    EXPECT_EQ(list.get_Text3(0), QStringLiteral("cat0"));
    EXPECT_EQ(p.byteAt(179), 40);
}

TEST_F(PlayListTest, LoadDumpReplacesAllEntriesAndEditsKeepForty)
{
    PlayList_Class list;
    list.Load_Dump(2, numberedPayload());
    EXPECT_EQ(list.EntryBank(5), 21);
    EXPECT_EQ(list.EntryProg(5), 5);
    list.Swap_Entries(4, 5);
    EXPECT_EQ(list.EntryBank(4), 21);
    EXPECT_EQ(list.EntryBank(5), 20);
    list.set_Entry(39, 1, 2);
    list.set_Entry(40, 1, 2); // outside: ignored
    list.Swap_Entries(0, 40);
    EXPECT_EQ(list.EntryBank(0), 16);
    EXPECT_EQ(list.EntryBank(39), 1);
    EXPECT_FALSE(PlayList_Class::isProgram(list.EntryBank(40), list.EntryProg(40)));

    list.Load_Dump(0, QByteArray(10, '\0')); // a short payload empties what it does not hold
    EXPECT_EQ(list.EntryBank(4), 0);
    EXPECT_FALSE(PlayList_Class::isProgram(list.EntryBank(5), list.EntryProg(5)));
}

} // namespace
