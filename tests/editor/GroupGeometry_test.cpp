// The section geometry, the scroll stops and the captions of the section scroll bars.
#include "editor/GroupGeometryTable.h"
#include "editor/Group_Module.h"
#include "editor/SectionTables.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// One row of expected geometry. The rows of kExpected are filled by position, so the member order
// here has to match the table's columns.
struct Geometry
{
    // section is the index into GR_L, GR_T, GR_W and GR_H, not the row's place in the table.
    int section, left, top, width, height;
};

// The panel as laid out at start (unscaled panel pixels).
//                                          section   left    top  width  height
constexpr Geometry kExpected[] = {
    /* oscillators          */              {  1,     582,   247,   534,   378 },
    /* cross-modulation     */              {  2,    1116,   247,    96,   378 },
    /* miscellaneous        */              {  3,     825,     0,   357,   247 },
    /* mixer and filter     */              {  4,    1212,   247,   476,   378 },
    /* volume and overdrive */              {  5,       0,     0,   142,   625 },
    /* envelope routing     */              {  6,    1688,   247,   150,   378 },
    /* envelopes            */              {  7,    1838,   247,   700,   378 },
    /* spare 8              */              {  8,    1838, -3000,   700,    20 },
    /* spare 9              */              {  9,   -1000, -1000,   100,   378 },
    /* effect               */              { 10,    1810,     0,   730,   138 },
    /* reverb               */              { 11,    1810,   138,   730,   109 },
    /* LFO                  */              { 12,     142,     0,   683,   247 },
    /* modulation matrix    */              { 13,    2538,     0,  1092,   625 },
    /* clock                */              { 14,    1182,     0,   206,   247 },
    /* arpeggiator          */              { 15,    1388,     0,   316,   247 },
    /* glide and pitch bend */              { 16,     142,   247,   220,   378 },
    /* unison               */              { 17,     362,   247,   220,   378 },
    /* sequencer            */              { 18,    1704,     0,   106,   247 },
    /* spare 19             */              { 19,    -100,   625,    10,   110 },
    /* key split and banks  */              { 20,       0,   625,  2120,   110 },
};

// The index is the scroll position, 0 to 12, and each value is the left edge of at least one
// section. The edge 142, shared by sections 12 and 16, appears once; 1838, the left edge of
// section 7, is no stop.
constexpr int kStops[] = {0, 142, 362, 582, 825, 1116, 1182, 1212, 1388, 1688, 1704, 1810, 2538};

} // namespace

TEST(GroupGeometry, SectionsAreWhereThePlacersPutThem)
{
    Group_Module::set_Group_LTWH();
    // The trace adds the section number to a failure, since the four comparisons read alike for
    // every row.
    for (const Geometry &g : kExpected) {
        SCOPED_TRACE(g.section);
        EXPECT_EQ(Group_Module::GR_L[g.section], g.left);
        EXPECT_EQ(Group_Module::GR_T[g.section], g.top);
        EXPECT_EQ(Group_Module::GR_W[g.section], g.width);
        EXPECT_EQ(Group_Module::GR_H[g.section], g.height);
    }
    // Indices outside 1 to 20 keep a zero left edge and width, so the arrays must reach at least
    // index 30.
    for (int n : {0, 21, 25, 30}) {
        EXPECT_EQ(Group_Module::GR_L[n], 0);
        EXPECT_EQ(Group_Module::GR_W[n], 0);
    }
    // The modulation matrix overlaps the effect and reverb sections by 2 pixels.
    EXPECT_EQ(Group_Module::GR_L[10] + Group_Module::GR_W[10] - Group_Module::GR_L[13], 2);
}

// The geometry lives in static members, so a rebuild has to replace the stops and their count
// rather than append to them.
TEST(GroupGeometry, BuildingTwiceChangesNothing)
{
    Group_Module::set_Group_LTWH();
    // This is a copy, taken before the second build overwrites the member.
    const auto before = Group_Module::eLeft;
    const int incA = Group_Module::IncA;
    Group_Module::set_Group_LTWH();
    EXPECT_EQ(Group_Module::eLeft, before);
    EXPECT_EQ(Group_Module::IncA, incA);
}

TEST(GroupGeometry, StopListsOfBothRows)
{
    Group_Module::set_Group_LTWH();
    // IncA and IncB give the number of entries in use, so only that many are compared.
    const std::vector<int> rowA(Group_Module::eLeftA.begin(), Group_Module::eLeftA.begin() + Group_Module::IncA);
    const std::vector<int> rowB(Group_Module::eLeftB.begin(), Group_Module::eLeftB.begin() + Group_Module::IncB);
    // These are right edges along the upper row: 142 + 683 = 825 for section 12, up to 2538 + 1092
    // = 3630 for section 13.
    EXPECT_EQ(rowA, (std::vector<int>{142, 825, 1182, 1388, 1704, 1810, 2540, 3630}));
    // The lower row works the same way, 142 + 220 = 362 for section 16, but 1688 + 150 = 1838 is
    // absent.
    EXPECT_EQ(rowB, (std::vector<int>{362, 582, 1116, 1212, 1688, 2538}));
}

TEST(GroupGeometry, ScrollStops)
{
    Group_Module::set_Group_LTWH();
    // A fatal check, because the loop below indexes eLeft directly.
    ASSERT_EQ(Group_Module::eLeft.size(), std::size_t(Group_Module::kPositions));
    for (int p = 0; p < int(std::size(kStops)); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(Group_Module::eLeft[std::size_t(p)], kStops[p]);
        EXPECT_EQ(Group_Module::stopForPosition(p), kStops[p]);
    }
    // Past the last real stop the editor stays at the modulation matrix.
    for (int p = 13; p < Group_Module::kPositions; ++p)
        EXPECT_EQ(Group_Module::stopForPosition(p), 2538) << p;
    // -1 means no such position; 0 could not serve, being the real stop of position 0.
    for (int p : {-1, 22, 1000})
        EXPECT_EQ(Group_Module::stopForPosition(p), -1) << p;
}

TEST(GroupGeometry, ScrollBarCaptions)
{
    const char *names[] = {"GLIDE", "LFO", "OSCLILLATORS", "PROGRAM", "OSC MOD", "FILTER",
                           "CLOCK", "ARPEGGIATOR", "ENVELOPES", "EFFECT", "MODS"};
    for (int n = 0; n < 11; ++n)
        EXPECT_EQ(Group_Module::SectionName(n), QString::fromLatin1(names[n]));
    EXPECT_TRUE(Group_Module::SectionName(11).isEmpty());
    EXPECT_TRUE(Group_Module::SectionName(-1).isEmpty());
    // GroupMap hands back its argument unchanged, even for numbers that are no section.
    for (int n : {-5, 0, 7, 13, 40})
        EXPECT_EQ(Group_Module::GroupMap(n), n);
}

TEST(GroupGeometry, BankPanelBackgroundFillsTheWholeArea)
{
    QImage image(37, 19, QImage::Format_ARGB32);
    // Starting transparent makes a missed pixel differ from the opaque expected colour.
    image.fill(Qt::transparent);
    QPainter g(&image);
    Group_Module::paint_PRX_back(g);
    // Painting has to be finished before the pixels are read.
    g.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixelColor(x, y), QColor(10, 10, 10));
}

TEST(SectionTables, ParameterListsAndMenuNames)
{
    EXPECT_EQ(SectionTables::parameterList(6), (std::vector<int>{89, 90, 91}));
    const std::vector<int> mod = SectionTables::parameterList(13);
    // Sixteen triples, each number one higher than in the triple before: 105, 121, 137 up to 120,
    // 136, 152. The size is checked fatally because the lines below read six entries and the last.
    ASSERT_EQ(mod.size(), 48u);
    EXPECT_EQ((std::vector<int>(mod.begin(), mod.begin() + 6)), (std::vector<int>{105, 121, 137, 106, 122, 138}));
    EXPECT_EQ(mod.back(), 152);
    // Section 18 has no parameters, yet it is expected below to have a menu name.
    for (int n : {0, 8, 9, 18, 19, 21, 22})
        EXPECT_TRUE(SectionTables::parameterList(n).empty()) << n;
    // Every section with controls, and the sequencer, offers its group menu.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20})
        EXPECT_GE(std::strlen(SectionTables::menuName(n)), 2u) << n;
    // Numbers without a menu give an empty string, not a null pointer, which EXPECT_STREQ would
    // tell apart.
    for (int n : {0, 8, 9, 19, 21, -1, 99})
        EXPECT_STREQ(SectionTables::menuName(n), "") << n;
}
