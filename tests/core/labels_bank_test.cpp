// Bank memory, bank and program labels, and the small text helpers.
#include "CoreFixture.h"

#include "core/Migration_Module.h"
#include "core/Resources.h"

#include <QFile>

using CoreLabels = CoreTest;

// Banks and programs count from 0 but are shown from 1. Each half has sixteen banks, labelled 1 to
// 9 and then A to G: bank 25 is the tenth of the factory half, so it reads A.
TEST_F(CoreLabels, ProgramAndBankLabels)
{
    struct Case { qint64 bank, program; const char *label; };
    //                    bank program label
    const Case cases[] = {{0,   0,     "U-1 01"},
                          {9,   15,    "U-A 16"},
                          {31,  15,    "F-G 16"},
                          {16,  4,     "F-1 05"},
                          {8,   9,     "U-9 10"}};
    for (const Case &c : cases)
        EXPECT_EQ(Declaration_Module::FormatPrg(c.bank, c.program), QLatin1String(c.label));

    struct BankCase { qint64 bank; const char *longLabel; const char *shortLabel; };
    // The two ends differ: a bank past the last gives empty text, while -1 is still formatted and
    // reads 0.
    const BankCase banks[] = {{0,  "USER 1",    "U-1"},
                              {15, "USER G",    "U-G"},
                              {25, "FACTORY A", "F-A"},
                              {24, "FACTORY 9", "F-9"},
                              {32, "",          ""},
                              {-1, "USER 0",    "U-0"}};
    for (const BankCase &b : banks) {
        EXPECT_EQ(Declaration_Module::FormatBank(b.bank), QLatin1String(b.longLabel)) << b.bank;
        EXPECT_EQ(Declaration_Module::FormatBankSmall(b.bank), QLatin1String(b.shortLabel)) << b.bank;
    }
}

// Text is brought to exactly the given length, padded with spaces or cut at the end.
TEST_F(CoreLabels, TextFittingAndClamping)
{
    EXPECT_EQ(Declaration_Module::AssertString("abc", 5), QByteArray("abc  "));
    EXPECT_EQ(Declaration_Module::AssertString("abc", 2), QByteArray("ab"));
    EXPECT_EQ(Declaration_Module::AssertString("abc", 3), QByteArray("abc"));
    EXPECT_EQ(Declaration_Module::AssertSize(5, 0, 3), 3);
    EXPECT_EQ(Declaration_Module::AssertSize(-4, 0, 3), 0);
    // Here the lower bound is above the upper one. Just one bound is applied to a value: -4 is
    // raised to 5 and not lowered again, and 9 is lowered to 3 and not raised again.
    EXPECT_EQ(Declaration_Module::AssertSize(-4, 5, 3), 5);
    EXPECT_EQ(Declaration_Module::AssertSize(9, 5, 3), 3);
}

TEST_F(CoreLabels, EverySlotReadIsSafe)
{
    // Before anything loaded the banks, and outside the table, a slot holds a valid program.
    EXPECT_TRUE(Declaration_Module::RA5_PROG(0, 0).OK());
    EXPECT_TRUE(Declaration_Module::RA5_PROG(32, 15).OK());
    // Covers each way out of the table: bank too high, slot too high, negative bank, and both
    // wrong. Slots end at 15, so 16 is already outside.
    for (const auto &[b, s] : {std::pair{33, 0}, std::pair{0, 16}, std::pair{-1, 0}, std::pair{1000, -7}}) {
        EXPECT_FALSE(Declaration_Module::isValidSlot(b, s));
        EXPECT_TRUE(Declaration_Module::RA5_PROG(b, s).OK());
    }
    // A write outside the table is lost, never lands in a real slot.
    Declaration_Module::RA5_PROG(33, 0).SetNameA(QByteArray("Lost"));
    // The slot is handed out by reference even outside the table, so the write itself goes
    // through. A second read must not bring the name back.
    EXPECT_NE(Declaration_Module::RA5_PROG(33, 0).trimName(), QStringLiteral("Lost"));
}

// The block is 512 programs of 4096 bytes, bank by bank. Each program is named after its own
// label, so one stored in the wrong slot gives itself away.
TEST_F(CoreLabels, AllDataFillsEveryBankAndRefusesOtherSizes)
{
    QByteArray all(int(Declaration_Module::ProgAllCount), '\0');
    for (int bank = 0; bank < 32; ++bank)
        for (int slot = 0; slot < 16; ++slot) {
            QVL_PROGRAM p = blank();
            p.SetNameA(Declaration_Module::FormatPrg(bank, slot).toLatin1());
            // Bank 9, slot 15 is program 159 and starts at byte 651264. Replacing 4096 bytes with
            // as many keeps the later offsets right.
            all.replace((bank * 16 + slot) * 4096, 4096, p.Data());
        }
    // One byte short is enough for a refusal; the size must match exactly.
    EXPECT_FALSE(Declaration_Module::FillFromAllData(all.left(all.size() - 1)));
    ASSERT_TRUE(Declaration_Module::FillFromAllData(all));
    EXPECT_EQ(Declaration_Module::RA5_PROG(9, 15).trimName(), QStringLiteral("U-A 16"));
    EXPECT_EQ(Declaration_Module::RA5_PROG(31, 15).trimName(), QStringLiteral("F-G 16"));
    EXPECT_EQ(Declaration_Module::AllBankBytes(), all);

    // The factory payload fills both halves.
    ASSERT_TRUE(Declaration_Module::FillFromFactory(Resources::FactoryPayload()));
    // The factory payload is half the memory and is laid down twice, so a slot and the one sixteen
    // banks higher hold the same program.
    EXPECT_EQ(Declaration_Module::RA5_PROG(3, 7).Data(), Declaration_Module::RA5_PROG(19, 7).Data());
    EXPECT_EQ(Declaration_Module::AllBankBytes(), Resources::FactoryPayload() + Resources::FactoryPayload());
    // The halves are filled alike but stay apart: a change in one slot shows in no other.
    const QByteArray factory = Declaration_Module::RA5_PROG(19, 7).Data();
    // Exclusive or with a nonzero value is sure to change the byte, whatever the factory program
    // holds there.
    Declaration_Module::RA5_PROG(3, 7).setByte(200, factory.at(200) ^ 0x55);
    // The second change goes the other way, from the factory half towards bank 4, so sharing is
    // looked for in both directions.
    Declaration_Module::RA5_PROG(20, 1).SetNameA(QByteArray("CHANGED"));
    EXPECT_EQ(Declaration_Module::RA5_PROG(19, 7).Data(), factory);
    EXPECT_NE(Declaration_Module::RA5_PROG(3, 7).Data(), factory);
    EXPECT_NE(Declaration_Module::RA5_PROG(4, 1).trimName(), QStringLiteral("CHANGED"));
    EXPECT_FALSE(Declaration_Module::FillFromFactory(QByteArray(1000, 'x')));
}

// The second content is shorter on purpose: writing over the old file without cutting it would
// leave 95 of the first bytes behind. An empty path is answered with false.
TEST_F(CoreLabels, SaveFileReplacesAWholeFile)
{
    const QString path = TestSupport::makeTempDir(QStringLiteral("save")) + QStringLiteral("/file.bin");
    EXPECT_TRUE(Migration_Module::Save_File(path, QByteArray(100, 'a')));
    EXPECT_TRUE(Migration_Module::Save_File(path, QByteArray("short")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("short"));
    EXPECT_FALSE(Migration_Module::Save_File(QString(), QByteArray("x")));
}
