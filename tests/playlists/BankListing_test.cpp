// The bank-names listing and the user banks regrouped by category: the row layout, the repairs
// a listing writes back, and the exported file's dumps, order and bytes.
#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"
#include "core/Services.h"
#include "playlists/BankListing.h"
#include "core/ZUV_Zip.h"

#include <gtest/gtest.h>

namespace {

// Checks the text listing of bank names and the SysEx export of the user banks sorted by category,
// both working on the shared bank memory. SetUp() gives each program a name that tells its bank
// and slot, and category 0, so a test changes only the programs it is about. Listing and export
// may also repair bytes in that memory, so the tests look at the returned text or file and at the
// stored programs afterwards.
class BankListingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Services::resetToDefaults();
        // Category 3 has a name of its own; other numbers would show as "cat1" and the like, so a
        // wrong category is easy to spot in a listing.
        Services::categoryName = [](int c) { return c == 3 ? QStringLiteral("Bass") : QStringLiteral("cat%1").arg(c); };
        Declaration_Module::InitBankMemory();
        // Every user program in category 0, each with a name of its own.
        for (int b = 0; b < 32; ++b)
            for (int p = 0; p < 16; ++p) {
                QVL_PROGRAM &program = Declaration_Module::RA5_PROG(b, p);
                program.SetNameA(QStringLiteral("B%1P%2").arg(b).arg(p));
                program.SetCat(0);
            }
    }
    static QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
};

TEST_F(BankListingTest, RowsKeepTheTwentyNameBytesAndTheOptionalColumns)
{
    QVL_PROGRAM &first = Declaration_Module::RA5_PROG(0, 0);
    first.SetNameA(QByteArray("ABC"));
    first.SetCat(3);
    const QString header = QStringLiteral("Bank U-1\n\n");
    // Three letters and 17 blanks make up the full 20-byte name field, so the category column
    // starts at the same place in each row.
    const QString row0 = QStringLiteral("ABC") + blanks(17);
    const struct { bool numbers, categories; QString firstRow; } cases[] = {
        {true, true, QStringLiteral("01 ") + row0 + QStringLiteral("    Bass\n")},
        {true, false, QStringLiteral("01 ") + row0 + QStringLiteral("\n")},
        {false, true, row0 + QStringLiteral("    Bass\n")},
        {false, false, row0 + QStringLiteral("\n")},
    };
    for (const auto &c : cases) {
        const QString text = BankListing::PrintBank(0, c.numbers, c.categories);
        EXPECT_TRUE(text.startsWith(header + c.firstRow)) << c.numbers << c.categories << qPrintable(text.left(60));
        // Two line ends belong to the heading and one to each of the 16 rows.
        EXPECT_EQ(text.count(QLatin1Char('\n')), 2 + 16);
    }
    // Slot 16 of a factory bank, category 0: no category column even when asked for.
    EXPECT_TRUE(BankListing::PrintBank(31, true, true).endsWith(QStringLiteral("16 B31P15") + blanks(14) + QStringLiteral("\n")));
    // Factory banks follow the 16 user banks, so index 16 is F-1.
    EXPECT_TRUE(BankListing::PrintBank(16, false, false).startsWith(QStringLiteral("Bank F-1\n\n")));
}

TEST_F(BankListingTest, AllBanksWithDefaultsAndTheRepairsWrittenBack)
{
    const QString all = BankListing::PrintBanks(0, true, false);
    // Each of the 16 banks takes 396 characters: 10 for the heading, 16 rows of 24 (number 3, name
    // 20, line end 1) and 2 more line ends. 16 * 396 = 6336.
    EXPECT_EQ(all.size(), 6336);
    EXPECT_TRUE(all.endsWith(QStringLiteral("\n\n\n")));
    EXPECT_TRUE(BankListing::PrintBanks(16, true, false).startsWith(QStringLiteral("Bank F-1\n\n01 B16P0")));

    // A name byte below 20 lists as a blank and is written back; a category above 15 shows
    // nothing and becomes 0 in the bank memory.
    QVL_PROGRAM &p = Declaration_Module::RA5_PROG(2, 5);
    // Names start at byte 159, so byte 160 is the "2" of "B2P5". Byte 179, right after the name,
    // is the category.
    p.setByte(160, 7);
    p.setByte(179, 40);
    const QString text = BankListing::PrintBank(2, false, true);
    EXPECT_TRUE(text.contains(QStringLiteral("\nB P5") + blanks(16) + QStringLiteral("\n"))) << qPrintable(text);
    EXPECT_EQ(p.byteAt(160), 32);
    EXPECT_EQ(p.byteAt(179), 0);
}

TEST_F(BankListingTest, CategoryFileWithEveryProgramInCategoryZeroKeepsTheBanks)
{
    const QByteArray file = BankListing::SaveAllBanksasSysexFile_A(BankListing::SortedUserPrograms());
    // 256 dumps of 4695 bytes. This is an ASSERT because the offsets used below rely on the size.
    ASSERT_EQ(file.size(), 1201920);
    for (int n = 0; n < 256; ++n) {
        const qint64 at = qint64(n) * 4695;
        // Bank and program bytes follow the position in the file: dump 147 carries 09 03.
        ASSERT_EQ(file.mid(int(at), 6), QByteArray::fromHex("F0105A02") + char(n / 16) + char(n % 16)) << n;
        ASSERT_EQ(uchar(file.at(int(at + 4694))), 0xF7) << n;
    }
    // With a single category the sort must keep bank order, so program 3 of bank 9 is still dump 9
    // * 16 + 3 = 147.
    const QVL_PROGRAM &source = Declaration_Module::RA5_PROG(9, 3);
    EXPECT_EQ(ZUV_Zip::UnPackData(file.mid((9 * 16 + 3) * 4695, 4695)), source.Data());
    EXPECT_EQ(BankListing::SaveAllBanksasSysexFile_A(BankListing::SortedUserPrograms()), file) << "two presses, one file";
}

TEST_F(BankListingTest, CategoryZeroProgramsComeFirstInBankOrder)
{
    // The formula gives 1 to 15 and no 0, so only the three programs picked below belong to
    // category 0.
    for (int b = 0; b < 16; ++b)
        for (int p = 0; p < 16; ++p)
            Declaration_Module::RA5_PROG(b, p).SetCat(1 + (b + p) % 15);
    const struct { int bank, program; } zero[] = {{1, 4}, {6, 0}, {15, 15}};
    for (const auto &z : zero)
        Declaration_Module::RA5_PROG(z.bank, z.program).SetCat(0);
    Declaration_Module::RA5_PROG(15, 15).setByte(179, 40); // sorts as 0, written back as 0

    const std::vector<QVL_PROGRAM> sorted = BankListing::SortedUserPrograms();
    ASSERT_EQ(sorted.size(), 256u);
    const QByteArray file = BankListing::SaveAllBanksasSysexFile_A(sorted);
    for (int n = 0; n < 3; ++n) {
        const QByteArray dump = file.mid(n * 4695, 4695);
        // The dumps are numbered anew by their place in the file: program 0 of bank 6 comes second
        // and gets 00 01.
        EXPECT_EQ(dump.mid(4, 2), QByteArray::fromHex("00") + char(n));
        const QByteArray data = ZUV_Zip::UnPackData(dump);
        EXPECT_EQ(data, Declaration_Module::RA5_PROG(zero[n].bank, zero[n].program).Data()) << n;
        EXPECT_EQ(uchar(data.at(179)), 0);
    }
    EXPECT_EQ(Declaration_Module::RA5_PROG(15, 15).byteAt(179), 0);
    // Category 1 follows, in bank order; no factory program and no bank byte above 15.
    EXPECT_EQ(ZUV_Zip::UnPackData(file.mid(3 * 4695, 4695)), Declaration_Module::RA5_PROG(0, 0).Data());
    // Offset 4 in a dump is its bank byte; 15 is the last user bank.
    for (int n = 0; n < 256; ++n)
        ASSERT_LE(uchar(file.at(n * 4695 + 4)), 15);
    // A list that does not hold the full 256 programs gives an empty file, not a shorter one.
    EXPECT_TRUE(BankListing::SaveAllBanksasSysexFile_A(std::vector<QVL_PROGRAM>(255)).isEmpty());
}

} // namespace
