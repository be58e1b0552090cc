// The 4096-byte program record: validity, copying, byte access, name, category, SysEx
// loading, the Duro 5 import and the offset repair.
#include "CoreFixture.h"

#include "core/ZUV_Zip.h"

using CoreRecord = CoreTest;

// A missing program is one with empty data. Reading it gives 0, the same as a stored zero, so
// callers need OK() to tell the two apart.
TEST_F(CoreRecord, NewProgramIsMissingUntilFilled)
{
    QVL_PROGRAM p;
    EXPECT_FALSE(p.OK());
    EXPECT_TRUE(p.Data().isEmpty());
    EXPECT_EQ(p.byteAt(0), 0);
    EXPECT_FALSE(p.setByte(0, 5)); // nothing to write into

    p.Initialize_Zero();
    // Validity depends on the record being whole, not on its content: 4096 zero bytes already
    // count as a program.
    EXPECT_TRUE(p.OK());
    EXPECT_EQ(p.Data(), QByteArray(4096, '\0'));
    p.INITIALIZE();
    EXPECT_TRUE(p.OK());
    EXPECT_EQ(p.trimName(), QStringLiteral("Basic Program"));
}

TEST_F(CoreRecord, SetDataRefusesAnyLengthButFull)
{
    QVL_PROGRAM p = blank();
    const QByteArray before = p.Data();
    // The lengths include both neighbours of 4096 and its double. A refused block must leave the
    // old record whole, not cut, padded or emptied.
    for (int size : {0, 1, 4000, 4095, 4097, 8192}) {
        EXPECT_FALSE(p.SetData(QByteArray(size, 'x'))) << size;
        EXPECT_EQ(p.Data(), before) << size;
    }
    EXPECT_TRUE(p.SetData(QByteArray(4096, 'x')));
    EXPECT_EQ(p.byteAt(4095), 'x');

    QVL_PROGRAM missing;
    // Copying from a missing program is refused as well, so a valid target cannot become missing
    // this way.
    EXPECT_FALSE(p.CopyFrom(missing));
    EXPECT_TRUE(p.OK());
}

// The inequality checks rely on the pattern not already holding 99 at byte 10, 77 at byte 20 or 1
// at byte 30. Choose other values if the pattern changes.
TEST_F(CoreRecord, CopiesAreIndependent)
{
    QVL_PROGRAM a = patterned(1);
    QVL_PROGRAM b;
    ASSERT_TRUE(b.CopyFrom(a));
    b.setByte(10, 99);
    EXPECT_NE(a.byteAt(10), 99);

    QByteArray block = a.GetData();
    QVL_PROGRAM c;
    c.SetData(block);
    // QByteArray shares its storage until one side writes. This write comes after the block was
    // handed over, and must detach it rather than reach into the program.
    block[20] = char(77);
    EXPECT_NE(c.byteAt(20), 77);

    QVL_PROGRAM d = a; // value copy
    d.setByte(30, 1);
    EXPECT_NE(a.byteAt(30), 1);
}

TEST_F(CoreRecord, ByteAccessIsBoundsChecked)
{
    QVL_PROGRAM p = blank();
    EXPECT_EQ(p.byteAt(-1), 0);
    EXPECT_EQ(p.byteAt(4096), 0);
    EXPECT_FALSE(p.setByte(-1, 1));
    EXPECT_FALSE(p.setByte(4096, 1));
    // An oversized value is not refused, only an index outside the record is: 0x1FF & 0xFF leaves
    // 0xFF.
    EXPECT_TRUE(p.setByte(4095, 0x1FF)); // low 8 bits kept
    EXPECT_EQ(p.byteAt(4095), 0xFF);
    // A write just past the end must not lengthen the record, because SetData and the dumps accept
    // 4096 bytes and nothing else.
    EXPECT_EQ(p.Data().size(), 4096);
}

TEST_F(CoreRecord, NameIsTwentyBytesPaddedAndCut)
{
    QVL_PROGRAM p = blank();
    p.SetNameA(QByteArray());
    EXPECT_EQ(p.Name(), QByteArray(20, ' '));
    EXPECT_TRUE(p.trimName().isEmpty());

    // Twenty-five letters go in and the cut falls after the twentieth, T. Shorter names are filled
    // up with spaces, so the field keeps its width.
    p.SetNameA(QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    EXPECT_EQ(p.Name(), QByteArray("ABCDEFGHIJKLMNOPQRST"));

    p.SetNameA(QByteArray("  Warm  "));
    EXPECT_EQ(p.Name().size(), 20);
    EXPECT_TRUE(p.Name().endsWith("  "));
    EXPECT_EQ(p.trimName(), QStringLiteral("Warm"));

    // Typed names keep only printable ASCII.
    p.SetNameA(QStringLiteral("Pad\u00e9\tOne"));
    // The accented letter and the tab are dropped, not replaced by spaces, so the two halves of
    // the name close up.
    EXPECT_EQ(p.trimName(), QStringLiteral("PadOne"));
    // The name occupies bytes 159 to 178. Byte 179 directly after it is the category, so writing
    // one byte too many would change that.
    for (int i = 159; i <= 178; ++i)
        EXPECT_TRUE(p.byteAt(i) >= 32 && p.byteAt(i) <= 126);
    EXPECT_EQ(p.byteAt(179), 0); // the category is not touched
}

TEST_F(CoreRecord, NameIsShownByteForByte)
{
    QVL_PROGRAM p = blank();
    QByteArray raw("Caf");
    raw.append(char(0xE9)); // a Latin-1 byte received from the instrument
    // The QByteArray overload stores the byte as it came, unlike the QString overload, which
    // filters typed text. nameText then shows 0xE9 as the character with the same code.
    p.SetNameA(raw);
    EXPECT_EQ(p.nameText().left(4), QStringLiteral("Caf\u00e9"));
}

TEST_F(CoreRecord, NameCLCleansOnlyBytesBelowTwenty)
{
    QVL_PROGRAM p = blank();
    p.setByte(159, 0);
    p.setByte(160, 19);
    p.setByte(161, 20);
    p.setByte(162, 31);
    // NameCL repairs the record itself as well as returning the name. The limit is 20, not 32: 0
    // and 19 become spaces, while 20 and 31 stay although they are not printable.
    const QByteArray name = p.NameCL();
    EXPECT_EQ(p.byteAt(159), 32);
    EXPECT_EQ(p.byteAt(160), 32);
    EXPECT_EQ(p.byteAt(161), 20);
    EXPECT_EQ(p.byteAt(162), 31);
    EXPECT_EQ(name, p.Name());
}

TEST_F(CoreRecord, CategoryAboveFifteenIsRepairedToZero)
{
    QVL_PROGRAM p = blank();
    p.SetCat(5);
    EXPECT_EQ(p.Cat(), 5);
    EXPECT_EQ(p.Category(), QStringLiteral("Keys"));
    p.SetCat(16);
    // Valid categories are 0 to 15. The byte is read only after Cat() or Category() has run, so
    // these checks do not show whether the setter or the getter writes the zero.
    EXPECT_EQ(p.Cat(), 0);
    EXPECT_EQ(p.byteAt(179), 0);
    p.SetCat(200);
    EXPECT_EQ(p.Category(), QStringLiteral("- Not Assigned -"));
    EXPECT_EQ(p.byteAt(179), 0);
}

TEST_F(CoreRecord, SysexDumpsOfTheTwoLengthsLoadOthersChangeNothing)
{
    const QVL_PROGRAM source = patterned(3);
    const QByteArray packed = ZUV_Zip::PackData(source.Data());
    ASSERT_EQ(packed.size(), 4688);
    const QByteArray edit = QByteArray::fromHex("F0105A03") + packed + QByteArray::fromHex("F7");
    const QByteArray prog = QByteArray::fromHex("F0105A020105") + packed + QByteArray::fromHex("F7");

    QVL_PROGRAM p = blank();
    const QByteArray before = p.Data();
    // Dropping the final F7 and adding two gives 4692 + 2 = 4694 bytes, between the two accepted
    // lengths. Header and end byte are still right, so the length alone causes the refusal.
    EXPECT_FALSE(p.setSysexDat(edit.left(4692) + QByteArray::fromHex("F7F7")));  // 4694 bytes
    EXPECT_EQ(p.Data(), before);
    EXPECT_FALSE(p.setSysexDat(QByteArray()));
    EXPECT_EQ(p.Data(), before);

    EXPECT_TRUE(p.setSysexDat(edit));
    EXPECT_EQ(p.Data(), source.Data());
    // Resetting first makes sure the second load is what brings the source bytes back, not a
    // leftover of the first.
    p.INITIALIZE();
    EXPECT_TRUE(p.setSysexDat(prog));
    EXPECT_EQ(p.Data(), source.Data());
}

TEST_F(CoreRecord, InitializeVoiceAndSeqKeepTheirOtherParts)
{
    const QVL_PROGRAM init = blank();
    QVL_PROGRAM p = patterned(9);
    const QVL_PROGRAM original = p;
    p.Initialize_Voice();
    EXPECT_EQ(p.Data().left(188), init.Data().left(188));
    // Byte 188 belongs to neither reset: the voice part ends at 187 and the sequencer part starts
    // at 189, so the switch survives both calls.
    EXPECT_EQ(p.Data().mid(188), original.Data().mid(188)); // sequencer-on byte included

    p = original;
    p.Initialize_Seq();
    EXPECT_EQ(p.Data().left(189), original.Data().left(189));
    EXPECT_EQ(p.Data().mid(189), init.Data().mid(189));
}

TEST_F(CoreRecord, Duro5ImportNeedsEnoughSourceBytes)
{
    QByteArray duro(4096, '\0');
    for (int i = 0; i < duro.size(); ++i)
        duro[i] = char((i * 3) & 0x7F);
    // The name is padded to exactly 20 characters, so the replacement does not shift the bytes
    // behind it.
    duro.replace(195, 20, QByteArray("Duro Sequence       "));
    duro[231] = char(32);

    QVL_PROGRAM p = blank();
    const QVL_PROGRAM before = p;
    // The last source byte needed is index 3233, so 3233 bytes are one too few and the target must
    // stay untouched.
    EXPECT_FALSE(p.Import_TK5(duro.left(3233)));
    EXPECT_EQ(p.Data(), before.Data());

    EXPECT_TRUE(p.Import_TK5(duro.left(3234)));
    EXPECT_EQ(p.trimName(), QStringLiteral("Duro Sequence"));
    EXPECT_EQ(p.byteAt(189), 32);
    // The length moves from 231 to 189, a distance of 42, but the bytes from 233 on move by 43.
    // The block therefore ends at 3233 - 43 = 3190, and byte 3191 keeps its old value.
    EXPECT_EQ(p.byteAt(190), quint8(duro.at(233)));
    EXPECT_EQ(p.byteAt(3190), quint8(duro.at(3233)));
    EXPECT_EQ(p.byteAt(3191), before.byteAt(3191));
    EXPECT_EQ(p.Data().left(159), before.Data().left(159));
}

TEST_F(CoreRecord, OffsetRepairMovesBytesOnlyForImplausibleTempo)
{
    QVL_PROGRAM p = patterned(5);
    // Byte 157 is the tempo, and its value alone decides between the two runs: 20 passes as
    // plausible, 7 triggers the repair.
    p.setByte(157, 20);
    const QVL_PROGRAM good = p;
    EXPECT_FALSE(p.fixOffset());
    EXPECT_EQ(p.Data(), good.Data());
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first(), QStringLiteral("Looking good! No need for a fix. "));

    p.setByte(157, 7);
    const QVL_PROGRAM shifted = p;
    EXPECT_TRUE(p.fixOffset());
    // The repair puts a zero in at byte 39 and moves everything from there up by one. The record
    // keeps its size, so the old last byte is lost, and the tempo becomes what stood at 156.
    EXPECT_EQ(p.byteAt(39), 0);
    EXPECT_EQ(p.byteAt(40), shifted.byteAt(39));
    EXPECT_EQ(p.byteAt(157), shifted.byteAt(156));
    EXPECT_EQ(p.byteAt(4095), shifted.byteAt(4094));
    EXPECT_EQ(p.Data().left(39), shifted.Data().left(39));
}
