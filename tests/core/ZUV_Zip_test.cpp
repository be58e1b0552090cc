// Packing and unpacking of programs: the shared vectors, the fixed single-bit cases, lengths,
// damaged input and round trips through both dump types.
#include "core/ZUV_Zip.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QByteArray dumpAround(const QByteArray &packed, const QByteArray &head)
{
    return head + packed + QByteArray(1, char(0xF7));
}

const QByteArray kEditHead = QByteArray::fromHex("F0105A03");
const QByteArray kProgHead = QByteArray::fromHex("F0105A020703");

} // namespace

TEST(ZUV_Zip, MatchesEverySharedVector)
{
    const QStringList files = TestSupport::vectorFiles(QStringLiteral("packing"));
    ASSERT_FALSE(files.isEmpty()) << "no packing vectors in " << TestSupport::vectorsDir().toStdString();
    int checked = 0;
    for (const QString &name : files) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        int line = 0;
        while (!f.atEnd()) {
            const QByteArray text = f.readLine();
            ++line;
            if (text.trimmed().isEmpty())
                continue;
            const auto fields = TestSupport::readHexLine(text);
            ASSERT_EQ(fields.size(), 2u) << name.toStdString() << ":" << line;
            const QByteArray &program = fields[0];
            const QByteArray &packed = fields[1];
            ASSERT_EQ(program.size(), ZUV_Zip::kProgramSize);
            ASSERT_EQ(packed.size(), ZUV_Zip::kPackedSize);
            EXPECT_EQ(ZUV_Zip::PackData(program), packed) << name.toStdString() << ":" << line;
            EXPECT_EQ(ZUV_Zip::UnPackData(dumpAround(packed, kEditHead)), program) << line;
            EXPECT_EQ(ZUV_Zip::UnPackData(dumpAround(packed, kProgHead)), program) << line;
            ++checked;
        }
    }
    EXPECT_GE(checked, 4);
}

TEST(ZUV_Zip, SingleHighBitCases)
{
    struct Case { int index; char value; int highByte; int highValue; int dataByte; };
    const Case cases[] = {
        {0, char(0xFF), 0, 0x01, 1},     // bit 0 of group 0, data byte 7F
        {6, char(0x80), 0, 0x40, 7},     // bit 6 of group 0, data byte 00
        {4095, char(0x80), 4680, 0x01, 4681},
    };
    for (const Case &c : cases) {
        QByteArray program(ZUV_Zip::kProgramSize, '\0');
        program[c.index] = c.value;
        const QByteArray packed = ZUV_Zip::PackData(program);
        ASSERT_EQ(packed.size(), ZUV_Zip::kPackedSize);
        QByteArray expected(ZUV_Zip::kPackedSize, '\0');
        expected[c.highByte] = char(c.highValue);
        expected[c.dataByte] = char(c.value & 0x7F);
        EXPECT_EQ(packed, expected) << "byte " << c.index;
    }
    // Byte 4095 = 80 gives exactly 01 00 00 00 00 00 00 00 at the end.
    QByteArray program(ZUV_Zip::kProgramSize, '\0');
    program[4095] = char(0x80);
    EXPECT_EQ(ZUV_Zip::PackData(program).mid(4680), QByteArray::fromHex("0100000000000000"));
}

TEST(ZUV_Zip, LengthsDecide)
{
    for (int n : {0, 4095, 4097})
        EXPECT_TRUE(ZUV_Zip::PackData(QByteArray(n, '\x01')).isEmpty()) << n;
    for (int n : {0, 5, 4692, 4694, 4696})
        EXPECT_TRUE(ZUV_Zip::UnPackData(QByteArray(n, '\0')).isEmpty()) << n;
    // Types and headers are not looked at: a 4693-byte message of another type still unpacks
    // from position 4, a 4695-byte one from position 6.
    QByteArray program(ZUV_Zip::kProgramSize, '\0');
    for (int i = 0; i < program.size(); ++i)
        program[i] = char(i * 7);
    const QByteArray packed = ZUV_Zip::PackData(program);
    EXPECT_EQ(ZUV_Zip::UnPackData(dumpAround(packed, QByteArray::fromHex("F07E7F09"))), program);
    EXPECT_EQ(ZUV_Zip::UnPackData(dumpAround(packed, QByteArray::fromHex("F0105A03FFFF"))), program);
}

TEST(ZUV_Zip, DamagedBytesNeverExceedOneByteAndFillerIsIgnored)
{
    QByteArray program(ZUV_Zip::kProgramSize, '\0');
    program[4095] = char(0x85);
    QByteArray message = dumpAround(ZUV_Zip::PackData(program), kEditHead);
    for (int i = 4 + 4682; i < 4 + 4688; ++i)
        message[i] = char(0x55); // filler of the last group
    EXPECT_EQ(ZUV_Zip::UnPackData(message), program);

    // Every packed byte at FF (a damaged file): high bits masked to 7F, data masked to 7F.
    QByteArray damaged = kEditHead + QByteArray(ZUV_Zip::kPackedSize, char(0xFF)) + QByteArray(1, char(0xF7));
    const QByteArray out = ZUV_Zip::UnPackData(damaged);
    ASSERT_EQ(out.size(), ZUV_Zip::kProgramSize);
    EXPECT_EQ(out, QByteArray(ZUV_Zip::kProgramSize, char(0xFF)));
    // Data bytes of 80 with no high bit: bit 7 masked away, value 0.
    QByteArray masked = kEditHead + QByteArray(ZUV_Zip::kPackedSize, char(0x80)) + QByteArray(1, char(0xF7));
    EXPECT_EQ(ZUV_Zip::UnPackData(masked), QByteArray(ZUV_Zip::kProgramSize, '\0'));
}

TEST(ZUV_Zip, RandomProgramsRoundTripThroughBothDumps)
{
    QRandomGenerator rng(20261213);
    for (int round = 0; round < 50; ++round) {
        QByteArray program(ZUV_Zip::kProgramSize, '\0');
        for (int i = 0; i < program.size(); ++i)
            program[i] = char(rng.bounded(256));
        const QByteArray packed = ZUV_Zip::PackData(program);
        for (char b : packed)
            ASSERT_LT(static_cast<unsigned char>(b), 0x80u);
        EXPECT_EQ(ZUV_Zip::UnPackData(dumpAround(packed, kEditHead)), program);
        EXPECT_EQ(ZUV_Zip::UnPackData(dumpAround(packed, kProgHead)), program);
    }
}
