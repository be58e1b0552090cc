// Program list rows and drag pictures: what each row kind shows and where, the drag picture's
// row kind by height, and the tempo, clock and arpeggiator texts.
#include "CoreFixture.h"

#include "core/App.h"
#include "core/Resources.h"

#include <QPainter>

using CoreRows = CoreTest;
using Kind = QVL_PROGRAM::RowKind;

namespace {

// Returns the first entry whose text matches exactly, or null when the row does not show it. The
// pointer leads into the vector, so the vector must outlive it.
const QVL_PROGRAM::RowText *find(const std::vector<QVL_PROGRAM::RowText> &texts, const QString &text)
{
    for (const auto &t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

} // namespace

TEST_F(CoreRows, ExpandedRowPlacesMarksFromTheRightEdge)
{
    QVL_PROGRAM p = blank();
    p.setByte(183, 1);  // arpeggiator on
    p.setByte(97, 0);   // unison off
    p.setByte(157, 120);
    p.SetCat(2);
    const auto texts = p.rowTexts(Kind::Expanded, true, 0, 0, 300, 24);
    const auto *arp = find(texts, QStringLiteral("ARP"));
    const auto *tempo = find(texts, QStringLiteral("BPM 120"));
    ASSERT_TRUE(arp && tempo);
    // Marks are placed back from the width of 300: ARP at 300 - 118 = 182 and the tempo at 300 -
    // 74 = 226.
    EXPECT_EQ(arp->x, 182);
    EXPECT_EQ(arp->y, 42);
    EXPECT_EQ(tempo->x, 226);
    EXPECT_EQ(tempo->colour, 0xC4ECFFu);
    // A switched-off mark is left out of the list altogether, not listed in a dimmer colour.
    EXPECT_EQ(find(texts, QStringLiteral("UNI")), nullptr);
    // Bank and slot count from 0 but are shown from 1, the slot with two digits. Bank 9, slot 15
    // in the next test reads U-A 16.
    const auto *label = find(texts, QStringLiteral("U-1 01"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->bold);
    EXPECT_EQ(label->colour, 0xF0C646u);
    const auto *category = find(texts, QStringLiteral("Lead"));
    ASSERT_TRUE(category);
    EXPECT_FALSE(category->bold);
    EXPECT_EQ(category->x, 50);
    EXPECT_EQ(category->y, 30);
}

TEST_F(CoreRows, RowKindsShowTheirTexts)
{
    QVL_PROGRAM p = blank();
    p.setByte(97, 1);
    p.SetNameA(QByteArray());
    const auto ncat = p.rowTexts(Kind::NamesAndCategories, false, 9, 15, 240, 0);
    const auto *category = find(ncat, QStringLiteral("- Not Assigned -"));
    ASSERT_TRUE(category);
    EXPECT_EQ(category->x, 100);
    EXPECT_EQ(category->y, 28);
    EXPECT_TRUE(find(ncat, QStringLiteral("U-A 16")));
    EXPECT_TRUE(find(ncat, QString(20, QLatin1Char(' '))));    // a blank name still stands
    // Unison is on in this program, but this row kind does not show the mark; the expanded row
    // below does.
    EXPECT_EQ(find(ncat, QStringLiteral("UNI")), nullptr);

    const auto nn = p.rowTexts(Kind::NamesOnly, false, -1, -1, 240, 0);
    // Bank and slot of -1 mean the program has no place in a bank, so the label is omitted rather
    // than shown with odd numbers.
    ASSERT_EQ(nn.size(), 1u); // no label without a bank, only the name
    EXPECT_EQ(nn[0].y, 13);

    const auto exp = p.rowTexts(Kind::Expanded, false, 3, 0, 300, 0);
    const auto *uni = find(exp, QStringLiteral("UNI"));
    ASSERT_TRUE(uni);
    EXPECT_EQ(uni->x, 228);
    EXPECT_EQ(uni->colour, 0xCA9AF5u);
}

TEST_F(CoreRows, DragPictureIsARowOfTheHeightsKind)
{
    QVL_PROGRAM p = blank();
    // The height alone picks the row kind, as no kind is passed in. The grey line must sit on the
    // last pixel row at each height.
    for (int h : {20, 32, 48}) {
        const QImage picture = p.Drag_Program(-1, -1, 240, h);
        ASSERT_EQ(picture.size(), QSize(240, h));
        EXPECT_EQ(picture.depth(), 32);
        EXPECT_EQ(picture.pixel(0, h - 1), qRgb(0x8F, 0x8F, 0x8F)); // the bottom line
    }
    // A width of zero gives a null image instead of an empty picture.
    EXPECT_TRUE(p.Drag_Program(0, 0, 0, 20).isNull());
    p.Drag_Program(3, 4, 300, 48).save(TestSupport::outputDir() + QStringLiteral("/core_drag_row.png"));
}

TEST_F(CoreRows, ClockAndArpeggiatorTexts)
{
    QVL_PROGRAM p = blank();
    // Dividers 0 to 9 have their own tick counts. The last two entries stand for values past the
    // table, which fall back to 6.
    const int ticks[] = {48, 24, 18, 12, 12, 8, 6, 6, 4, 3, 6, 6};
    for (int divider = 0; divider < 12; ++divider) {
        // The last pass stores 255 instead of 11, to cover the largest value a byte can hold.
        p.setByte(158, divider == 11 ? 255 : divider);
        EXPECT_EQ(p.getClockDivider(), ticks[divider]) << divider;
    }
    p.setByte(158, 2);
    EXPECT_EQ(p.Arp_ClockDiv(), QStringLiteral(" : 8th"));
    p.setByte(158, 9);
    // Divider 9 has a tick count but no note name, so only the separator remains. An unknown
    // arpeggiator mode likewise leaves just its prefix.
    EXPECT_EQ(p.Arp_ClockDiv(), QStringLiteral(" : "));
    p.setByte(184, 2);
    EXPECT_EQ(p.Arp_Mode(), QStringLiteral("Mode: UP+DOWN"));
    p.setByte(184, 7);
    EXPECT_EQ(p.Arp_Mode(), QStringLiteral("Mode: "));
    p.setByte(157, 99);
    EXPECT_EQ(p.Arp_Tempo(), QStringLiteral("99 BPM"));
    EXPECT_EQ(p.is_BPM(), QStringLiteral("BPM 99"));
}
