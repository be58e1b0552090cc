// The XY pad's presets and their 100-byte record: the factory table, the record written and read
// byte for byte, and records that are short, strange or point past the parameter list.
#include "performance/PadPresetClass.h"
#include "performance/PadRecord.h"

#include <gtest/gtest.h>

namespace {

// at() throws on a position outside the list, so a wrong expectation fails the test instead of
// reading stray memory.
qint64 listed(const PadPresetClass &p, int position)
{
    return p.GPC.GenPar_Inx.at(size_t(position));
}

} // namespace

TEST(PadPresets, FactoryPresetsAndTranslation)
{
    PadPresetClass p;
    // Size() is the index of the last preset, not a count: 6 for the seven names below.
    EXPECT_EQ(p.Size(), 6);
    EXPECT_EQ(p.PST_Factory_Size, 6);
    const QList<QByteArray> names{"Effect", "Reverb", "Mixer", "Arp", "Oscillators", "Filter", "Envelope"};
    EXPECT_EQ(p.names(), names);
    EXPECT_EQ(p.get_Pad_Name(), QByteArray("Effect"));
    EXPECT_EQ(p.get_Pad_XA(), 34);
    // get_Pad_XA gives the position in the parameter list, Par_Pad_XA the entry found there.
    EXPECT_EQ(p.Par_Pad_XA(), listed(p, 34));
    p.set_CurPad(3);
    EXPECT_EQ(p.Par_Pad_YB(), listed(p, 120));
    // A changed assignment of a factory preset lasts for the instance.
    p.set_Pad_XB(99);
    // Going to another preset and back proves that 99 was stored in preset 3 and not just in the
    // current selection.
    p.set_CurPad(0);
    p.set_CurPad(3);
    EXPECT_EQ(p.get_Pad_XB(), 99);
    // An index outside the presets keeps the selection.
    p.set_CurPad(7);
    p.set_CurPad(-1);
    EXPECT_EQ(p.curPad(), 3);
}

TEST(PadPresets, MixerRecordByteForByteAndBack)
{
    PadPresetClass p;
    p.set_CurPad(2);
    const QByteArray r = p.Pad_Collect();
    // The record's order is A-X, A-Y, B-X, B-Y, so 000A, 000C, 0001 and FFFF come back below as XA
    // 10, YA 12, XB 1 and YB -1.
    EXPECT_EQ(r, padRecord("Mixer", "000A", "000C", "0001", "FFFF"));

    PadPresetClass q;
    q.Pad_Add(r);
    EXPECT_EQ(q.Size(), 7);
    EXPECT_EQ(q.curPad(), 7);
    EXPECT_EQ(q.get_Pad_Name(), QByteArray("Mixer"));
    EXPECT_EQ(q.get_Pad_XA(), 10);
    EXPECT_EQ(q.get_Pad_XB(), 1);
    EXPECT_EQ(q.get_Pad_YA(), 12);
    EXPECT_EQ(q.get_Pad_YB(), -1);
    EXPECT_EQ(q.Par_Pad_YB(), -1);
    // Every record adds a preset, equal ones too.
    q.Pad_Add(r);
    EXPECT_EQ(q.curPad(), 8);
}

TEST(PadPresets, StrangeRecords)
{
    struct Case { const char *what; QByteArray block; qint64 size, xa, ya; QByteArray name; };
    const Case cases[] = {
        {"10000 is a position", padRecord("A", "2710", "2711", "0000", "0000"), 7, 10000, -1, "A"},
        {"all zero: position 0, not none", QByteArray(100, '\0'), 7, 0, 0, ""},
        {"zero inside the name", padRecord(QByteArray::fromHex("41420043"), "0001", "0002", "0000", "0000"), 7, 1, 2,
         QByteArray::fromHex("41420043")},
        {"longer block: first 100 bytes", padRecord("B", "0003", "0004", "0000", "0000") + "tail", 7, 3, 4, "B"},
        {"99 bytes: nothing", QByteArray(99, '\x01'), 6, 34, 36, "Effect"},
    };
    // Every case starts from a new preset list, so an accepted block gives size 7 and a refused
    // one leaves 6 with "Effect" selected. In the first case 2710 (10000) is still kept as a
    // position, while 2711 (10001) already reads as -1.
    for (const Case &c : cases) {
        PadPresetClass p;
        p.Pad_Add(c.block);
        EXPECT_EQ(p.Size(), c.size) << c.what;
        EXPECT_EQ(p.get_Pad_XA(), c.xa) << c.what;
        EXPECT_EQ(p.get_Pad_YA(), c.ya) << c.what;
        EXPECT_EQ(p.get_Pad_Name(), c.name) << c.what;
    }
    // A position past the end of the parameter list drives nothing.
    PadPresetClass p;
    const int last = int(p.GPC.GenPar_Inx.size()) - 1;
    // The first position outside the list, padded to four digits so that fromHex yields exactly
    // two bytes: 300 would become "012c".
    const QByteArray end = QByteArray::number(last + 1, 16).rightJustified(4, '0');
    p.Pad_Add(padRecord("Far", "270F", end, "0005", "0000"));
    // The stored position is kept as read; only its translation into a parameter turns negative.
    // B-X at position 5 still works beside it.
    EXPECT_EQ(p.get_Pad_XA(), 9999);
    EXPECT_LT(p.Par_Pad_XA(), 0);
    EXPECT_LT(p.Par_Pad_YA(), 0);
    EXPECT_EQ(p.Par_Pad_XB(), listed(p, 5));
}

TEST(PadPresets, LongNamesApplyAndListing)
{
    PadPresetClass p;
    // The 70 letters first run over bytes 60 to 69, then padRecord puts A-X over bytes 60 and 61.
    // Reading takes only the 60 bytes of the name field.
    p.Pad_Add(padRecord(QByteArray(70, 'n').left(100), "0001", "0002", "0003", "0004"));
    EXPECT_EQ(p.get_Pad_Name().size(), 60);
    p.AddPreset(QByteArray(70, 'm'), 1, 2, 3, 4);
    p.set_CurPad(8);
    EXPECT_EQ(p.Pad_Collect().left(60), QByteArray(60, 'm'));
    // Byte 60 is the high byte of A-X, here position 1, so it is zero unless the long name spills
    // over.
    EXPECT_EQ(p.Pad_Collect().at(60), '\0');

    // Pad_Apply overwrites the preset at the given index and leaves the selection alone. Index 9
    // is past the last preset, 8, and a 50-byte block is too short, so the next two calls change
    // nothing.
    p.Pad_Apply(padRecord("Applied", "0007", "0008", "0009", "FFFF"), 1);
    p.Pad_Apply(padRecord("Ignored", "0007", "0008", "0009", "FFFF"), 9);
    p.Pad_Apply(QByteArray(50, '\0'), 0);
    EXPECT_EQ(p.curPad(), 8);
    p.set_CurPad(1);
    EXPECT_EQ(p.get_Pad_Name(), QByteArray("Applied"));
    EXPECT_EQ(p.get_Pad_XB(), 9);
    p.set_CurPad(0);
    EXPECT_EQ(p.get_Pad_Name(), QByteArray("Effect"));

    const QByteArray listing = p.CollectXYPresets();
    // Only the two added presets are listed, 300 bytes each. The positions follow the name at
    // offset 100 as hex text in the order A-X, B-X, A-Y, B-Y, unlike the record's order.
    ASSERT_EQ(listing.size(), 600);
    EXPECT_EQ(listing.mid(100, 16), QByteArray("0001000300020004"));
    // The second block starts at 300 and holds the whole 70-letter name that Pad_Collect cuts to
    // 60.
    EXPECT_EQ(listing.mid(300, 70), QByteArray(70, 'm'));
    EXPECT_TRUE(PadPresetClass::XY_fileName().endsWith(QStringLiteral("/XY_zor5ezu.ini")));
    p.PST_Clear();
    // An empty list has last index -1, and collecting from it still gives a full record with every
    // position set to none.
    EXPECT_EQ(p.Size(), -1);
    EXPECT_EQ(p.Pad_Collect(), padRecord("", "FFFF", "FFFF", "FFFF", "FFFF"));
}
