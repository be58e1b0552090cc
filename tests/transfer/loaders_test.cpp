// The two loaders that fill the 32 staging banks from file data.
#include "TransferFixture.h"

#include "core/ZUV_Zip.h"

using Loaders = TransferFixture;

namespace {

QByteArray dump(int bank, int slot, int tag)
{
    // The tag sets the content and has no bearing on where the dump lands: dump(0, 3, 777) goes to
    // slot 3 yet differs from dump(0, 3, 3).
    return ZZZZZ::Format_T5_PROGRAM_Data(taggedProgram(tag).Data(), bank, slot);
}

QList<int> counts()
{
    QList<int> r;
    for (int b = 0; b < 32; ++b)
        r.append(int(Transmit_Support::P5_Bank[b]->NumberOfProg));
    return r;
}

// Banks not listed count as 0, so only({}) expects every bank to be empty.
QList<int> only(std::initializer_list<std::pair<int, int>> entries)
{
    QList<int> r(32, 0);
    for (auto [b, n] : entries)
        r[b] = n;
    return r;
}

} // namespace

TEST_F(Loaders, RawBankDataFillsWholeBanksFromZero)
{
    // A bank takes 65536 bytes, 16 programs of 4096. So 1048576 bytes fill banks 0 to 15, 65636
    // fill one with 100 bytes left over that load nothing, and 60000 fall short of a single bank.
    const struct { qint64 size; QList<int> expected; } cases[] = {
        {1048576, [] { QList<int> r(32, 0); for (int b = 0; b < 16; ++b) r[b] = 16; return r; }()},
        {65636, only({{0, 16}})},
        {60000, only({})},
        {34 * 65536, QList<int>(32, 16)},   // banks after the 32nd have nowhere to go
    };
    for (const auto &c : cases) {
        QByteArray data(c.size, '\0');
        for (qint64 i = 0; i < c.size; i += 4096)
            data[i] = char(i / 4096);
        // Each load has to replace the previous case's banks: the 60000 bytes come after a case
        // that filled bank 0 and must leave it empty.
        Transmit_Support::LoadBankColection(data);
        EXPECT_EQ(counts(), c.expected) << c.size;
        for (int b = 0; b < 32; ++b)
            EXPECT_EQ(Transmit_Support::P5_Bank[b]->Bank_OK, c.expected[b] > 0) << c.size << " bank " << b;
        if (c.expected[0]) {
            EXPECT_EQ(uchar(Transmit_Support::P5_Bank[0]->PRG[5].Data()[0]), 5);
            EXPECT_TRUE(Transmit_Support::P5_Bank[0]->PRG[15].OK());
        }
        EXPECT_FALSE(Transmit_Support::P5_Bank[31]->PRG[0].OK() && c.expected[31] == 0);
    }
}

TEST_F(Loaders, DumpsLandWhereTheirBytesSay)
{
    QList<QByteArray> file;
    for (int p = 0; p < 16; ++p)
        file.append(dump(0, p, p));
    file.append(dump(0, 3, 777));                      // a later dump for slot 3 wins
    Transmit_Support::LoadSysexColection(file);
    // NumberOfProg counts dumps, not distinct slots: 16 plus the repeat for slot 3 gives 17.
    EXPECT_EQ(counts(), only({{0, 17}}));
    EXPECT_EQ(Transmit_Support::P5_Bank[0]->PRG[3].Data(), taggedProgram(777).Data());

    // Bank byte 28 hex and slot byte 16 name no staging slot: skipped, the others load.
    QByteArray foreignHeader = dump(5, 2, 50);
    foreignHeader[1] = 0x7D;                           // any header: placed by its bytes
    Transmit_Support::LoadSysexColection({dump(0x28, 0, 1), dump(4, 1, 2), foreignHeader, QByteArray()});
    QByteArray slot16 = dump(4, 1, 9);
    // Byte 5 carries the slot, and 16 is one past the last; if it were taken, bank 4 would count 2
    // instead of 1.
    slot16[5] = 16;
    Transmit_Support::LoadSysexColection({dump(0x28, 0, 1), slot16, dump(4, 1, 2), foreignHeader});
    EXPECT_EQ(counts(), only({{4, 1}, {5, 1}}));
    EXPECT_EQ(Transmit_Support::P5_Bank[5]->PRG[2].Data(), taggedProgram(50).Data());
    EXPECT_FALSE(Transmit_Support::P5_Bank[0]->Bank_OK);   // the first file's banks are gone
    // The entry after the last bank is null, so a loop over the banks has to stop at 31.
    EXPECT_TRUE(Transmit_Support::P5_Bank[32] == nullptr);
}

TEST_F(Loaders, EditBufferDumpsAloneLoadNothing)
{
    const QByteArray edit = ZZZZZ::Format_T5_PROGRAM_Edit_Data(taggedProgram(1).Data());
    ASSERT_EQ(edit.size(), 4693);
    Transmit_Support::LoadSysexColection({edit, edit, QByteArray::fromHex("F07EF7")});
    EXPECT_EQ(counts(), only({}));
    for (int b = 0; b < 32; ++b)
        EXPECT_FALSE(Transmit_Support::P5_Bank[b]->PRG[0].OK());
}
