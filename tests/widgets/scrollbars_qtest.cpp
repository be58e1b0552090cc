// The three picture-drawn scroll bars: single-precision geometry, press zones, thumb drag,
// stepping, SetPosition's order of storing and notifying, the wheel, the bound list, and the
// guarded cases (Max <= 0, a track shorter than its thumb, a 32-pixel list bar).
#include "WidgetTestKit.h"
#include "widgets/HorScrollClass.h"
#include "widgets/Hor_ScrollClass.h"
#include "widgets/LscrollClass.h"
#include "widgets/WidgetPictures.h"
#include "support/QtTestMain.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace WidgetTestKit;

namespace {
// The colour of bare track, written without alpha for comparison with what rgbAt gives. A pixel
// equal to it counts as track and a different one as thumb, so the drawing tests rest on sampling
// points where the thumb picture has another colour.
const QRgb TrackGray = 0x808080;

// Builds a bar at the host's origin, with the host as parent, so a test never deletes it. Orient 1
// is horizontal and 0 is vertical. Range and page are written straight into the fields, which
// raises no Changed and moves no position. The thumb length of a Hor_ScrollClass is not set here;
// a test that depends on it sets slidSize before asking for geometry.
template <typename Bar>
Bar *makeBar(QWidget *host, int w, int h, int orient, int max, int largeChange = 10)
{
    auto *bar = new Bar(host);
    bar->setGeometry(0, 0, w, h);
    bar->Orient = orient;
    bar->Max = max;
    bar->LargeChange = largeChange;
    return bar;
}

// Makes a list whose view height divides evenly: 400 pixels at 20 a row is 20 rows, the number
// behind the expected ranges of the bound-list tests.
QTableWidget *makeTable(QWidget *host, int rows)
{
    auto *list = new QTableWidget(rows, 1, host);
    list->setGeometry(0, 0, 200, 400);
    // The style's own minimum row height could be larger than the sizes wanted here, so the floor
    // is lowered before the row height is chosen.
    list->verticalHeader()->setMinimumSectionSize(1);
    list->verticalHeader()->setDefaultSectionSize(20);
    // Scrolling per item makes the list's own scroll bar count rows, not pixels. Only then can its
    // value be compared directly with the position of the bar under test.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The list's own bar is kept out of sight but still holds the scroll value, which the tests
    // read back.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}
} // namespace

// Qt Test runs the private slots in the order of declaration and feeds a slot from its _data
// partner, once for each row. The tests that use bars build their own host, so no position, range
// or signal count carries over from one test to the next.
class ScrollBarsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots, so the pictures are in place before a bar is
    // measured or painted. The fixed thumb lengths, 42 down and 60 across, enter the expected
    // numbers.
    void initTestCase() { useStandInPictures(); }
    void singlePrecisionGeometry()
    {
        QWidget host;
        // Section bar: 149 / 13 in single precision lies just below 11.4615385.
        auto *sec = makeBar<Hor_ScrollClass>(&host, 301, 15, 1, 13, 1);
        // The way the thumb can travel is the bar less two ends of 16 and the thumb: 301 - 32 -
        // 120 = 149. Thirteen steps of 149 / 13 should reach 16 + 149 = 165, but the
        // single-precision step falls a hair short and truncation gives 164. Double precision or
        // rounding in the geometry would break this value.
        sec->slidSize = 120;
        sec->SetPosition(13, false);
        QCOMPARE(sec->CalculateTop(), 164);
        // The track image leaves out both ends, 301 - 32 = 269 wide, and its x = 0 is x = 16 of
        // the bar. The thumb's top of 164 is therefore column 148 here.
        const QImage track = sec->f_Scroll_Hor();
        QCOMPARE(track.size(), QSize(269, 16));
        QCOMPARE(rgbAt(track, 148, 5), TrackGray);   // the thumb's left edge line
        QVERIFY(rgbAt(track, 149, 5) != TrackGray);  // its silver body
        // Zoom bar at 125 gives 99, not 100.
        auto *zoom = makeBar<Hor_ScrollClass>(&host, 156, 15, 1, 125, 1);
        // Travel is 156 - 32 - 40 = 84 and the step 84 / 125 = 0.672. The last position would be
        // 16 + 84 = 100 in exact arithmetic.
        zoom->slidSize = 40;
        zoom->SetPosition(125, false);
        QCOMPARE(zoom->CalculateTop(), 99);

        // Fixed-thumb bar, vertical, 100 high at Max 100: its thumb is the 42-pixel picture, so
        // 0.26 in single precision puts position 50 at 28, drawn at 12 in the track.
        auto *fixed = makeBar<HorScrollClass>(&host, 16, 100, 0, 100);
        fixed->SetPosition(50, false);
        QCOMPARE(fixed->CalculateTop(), 28);
        const QImage vtrack = fixed->f_Scroll_Ver();
        QCOMPARE(rgbAt(vtrack, 8, 11), TrackGray);
        QVERIFY(rgbAt(vtrack, 8, 12) != TrackGray);

        // List bar: 0.26 held in single precision puts the thumb at 28, not 29.
        auto *list = makeBar<LscrollClass>(&host, 16, 100, 0, 100);
        // Same lengths as the fixed-thumb bar above: 100 - 32 - 42 = 26 pixels of travel over 100
        // positions, so exact arithmetic would give 13 + 16 = 29.
        list->SetPosition(50);
        QCOMPARE(list->CalculateTop(), 28);
        auto *tall = makeBar<LscrollClass>(&host, 16, 288, 0, 100);
        QCOMPARE(tall->CalculateTop(), 16);
        // Truncation does not always lose a pixel: 288 - 32 - 42 = 214 gives a step of 2.14, and
        // position 100 lands on 16 + 214 = 230.
        tall->SetPosition(100);
        QCOMPARE(tall->CalculateTop(), 230);
    }

    void pressZonesOfAHorizontalBar_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("drags");
        // 301 x 15, slidSize 120, Max 13, LargeChange 2, at position 6: C = trunc(6 * P + 16) = 84.
        QTest::newRow("left end, x 14") << 14 << 5 << false;
        // The press zones of the ends are not the 16 pixels that geometry reserves: x 0 to 14
        // steps back by one, and x 15 already pages by LargeChange, from 6 to 4.
        QTest::newRow("x 15 pages back") << 15 << 4 << false;
        QTest::newRow("C - 1 pages back") << 83 << 4 << false;
        QTest::newRow("C starts a drag") << 84 << 6 << true;
        // The thumb zone includes both of its limits, 84 and 84 + 120 = 204, so it is one pixel
        // longer than slidSize.
        QTest::newRow("C + slidSize starts a drag") << 204 << 6 << true;
        QTest::newRow("C + slidSize + 1 pages on") << 205 << 8 << false;
        QTest::newRow("W - 15 pages on") << 286 << 8 << false;
        // The right end begins at 287 and reaches 300, 14 pixels against 15 on the left. It steps
        // by one, to 7, where the pixel before it pages to 8.
        QTest::newRow("right end, W - 14") << 287 << 7 << false;
    }
    // Each row runs a press, a move and a release on a fresh bar. The value is checked after the
    // press and again after the release, which separates what the press did from what a drag did.
    void pressZonesOfAHorizontalBar()
    {
        QFETCH(int, x);
        QFETCH(int, expected);
        QFETCH(bool, drags);
        QWidget host;
        auto *bar = makeBar<Hor_ScrollClass>(&host, 301, 15, 1, 13, 2);
        bar->slidSize = 120;
        bar->SetPosition(6, false);
        QCOMPARE(bar->CalculateTop(), 84);
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(x, 7));
        QCOMPARE(bar->mValue, expected);
        // Only a press on the thumb delivers the drag that follows.
        QTest::mouseMove(bar, QPoint(16 + 60, 7));
        // A drag centres the thumb on the pointer: 76 - 60 - 16 = 0 pixels of travel, hence
        // position 0. Presses outside the thumb must leave the value they set, even though the
        // same move follows them.
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(16 + 60, 7));
        QCOMPARE(bar->mValue, drags ? 0 : expected);
    }

    // On a vertical bar the ends move by LargeChange, just as the track does, while horizontal
    // ends move by one. Positions are put back to 50 between clicks because every page shifts the
    // thumb and with it the zones measured from c.
    void verticalEndsStepByAPageAndListThumbEdgesDrag()
    {
        QWidget host;
        auto *bar = makeBar<LscrollClass>(&host, 16, 400, 0, 100, 10);
        bar->SetPosition(50);
        const int c = bar->CalculateTop();
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(8, 3));
        QCOMPARE(bar->Value, 40);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(8, 397));
        QCOMPARE(bar->Value, 50);
        QCOMPARE(bar->CalculateTop(), c);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(8, c - 1));
        QCOMPARE(bar->Value, 40);
        bar->SetPosition(50);
        // The list thumb is 42 long and its zone runs from c to c + 42 inclusive, so c + 43 is the
        // first row that pages on.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(8, c + 43));
        QCOMPARE(bar->Value, 60);
        bar->SetPosition(50);
        for (int y : {c, c + 42}) {
            QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(8, y));
            QCOMPARE(bar->Value, 50);
            // The release ends the drag begun by the press; without it the second round of the
            // loop would start with a drag still held.
            QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(8, y));
        }
        // A horizontal list bar's arrows step by one.
        auto *hor = makeBar<LscrollClass>(&host, 280, 16, 1, 100, 10);
        QTest::mouseClick(hor, Qt::LeftButton, {}, QPoint(275, 8));
        QCOMPARE(hor->Value, 1);
        QTest::mouseClick(hor, Qt::LeftButton, {}, QPoint(3, 8));
        QCOMPARE(hor->Value, 0);
        // The fixed thumb is 60 long: C + 60 drags, C + 61 pages on.
        auto *fixed = makeBar<HorScrollClass>(&host, 536, 15, 1, 63, 2);
        // At position 0 the thumb starts right after the end, at 16, so its zone ends at 76 and
        // the paging press lands on 77.
        const int fc = fixed->CalculateTop();
        QTest::mousePress(fixed, Qt::LeftButton, {}, QPoint(fc + 60, 7));
        QTest::mouseRelease(fixed, Qt::LeftButton, {}, QPoint(fc + 60, 7));
        QCOMPARE(fixed->Value, 0);
        QTest::mouseClick(fixed, Qt::LeftButton, {}, QPoint(fc + 61, 7));
        QCOMPARE(fixed->Value, 2);
    }

    // A bar shorter than its two ends gives each end half its length: a press on the first half
    // steps back, one on the second half steps on, and each half shows its own end picture.
    void aBarShorterThanItsEndsStepsBothWays_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        QTest::newRow("pane bar, 16 high") << QStringLiteral("fixed") << QSize(16, 16);
        QTest::newRow("pane bar, 31 high") << QStringLiteral("fixed") << QSize(16, 31);
        QTest::newRow("panel bar, 16 high") << QStringLiteral("wide") << QSize(16, 16);
        QTest::newRow("panel bar, 9 high") << QStringLiteral("wide") << QSize(16, 9);
        QTest::newRow("list bar, 20 high") << QStringLiteral("list") << QSize(16, 20);
        QTest::newRow("list bar, 30 wide") << QStringLiteral("list") << QSize(30, 16);
        QTest::newRow("section bar, 20 wide") << QStringLiteral("wide") << QSize(20, 15);
    }
    // Checks both edges of each half. The four clicks go back, back, on, on, so with a step of 10
    // the value runs 50, 40, 30, 40, 50 and a wrong direction at any of them shows at once.
    void aBarShorterThanItsEndsStepsBothWays()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QWidget host;
        // A square bar counts as vertical, so the 16 x 16 rows test page steps and go on to the
        // end pictures.
        const int orient = size.width() > size.height() ? 1 : 0;
        ScrollBarCore *bar = nullptr;
        if (kind == QLatin1String("fixed"))
            bar = makeBar<HorScrollClass>(&host, size.width(), size.height(), orient, 100);
        else if (kind == QLatin1String("wide"))
            bar = makeBar<Hor_ScrollClass>(&host, size.width(), size.height(), orient, 100);
        else
            bar = makeBar<LscrollClass>(&host, size.width(), size.height(), orient, 100);
        bar->Value = 50;
        const int length = bar->barLength();
        const auto at = [&](int p) { return orient ? QPoint(p, size.height() / 2) : QPoint(size.width() / 2, p); };
        const int step = orient ? 1 : bar->LargeChange;
        // The halves split by integer division: 31 pixels give 0 to 14 for stepping back and 15 to
        // 30 for stepping on. This click takes the last pixel of the first half, and the third
        // takes the first pixel of the second.
        QTest::mouseClick(bar, Qt::LeftButton, {}, at(length / 2 - 1));
        QCOMPARE(bar->Value, 50 - step);
        QTest::mouseClick(bar, Qt::LeftButton, {}, at(0));
        QCOMPARE(bar->Value, 50 - 2 * step);
        QTest::mouseClick(bar, Qt::LeftButton, {}, at(length / 2));
        QCOMPARE(bar->Value, 50 - step);
        QTest::mouseClick(bar, Qt::LeftButton, {}, at(length - 1));
        QCOMPARE(bar->Value, 50);
        if (orient)
            return; // the silver bars draw no end pictures along a horizontal bar
        const QImage top = kind == QLatin1String("wide") ? WidgetPictures::ButtSver_T() : WidgetPictures::Top_Ver();
        const QImage bottom = kind == QLatin1String("wide") ? WidgetPictures::ButtSver_B() : WidgetPictures::Bottom_Ver();
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter g(&expected);
        g.drawImage(QRect(0, 0, size.width(), length / 2), top);
        // The second half takes the odd pixel, for example 4 and 5 rows of a bar 9 high, so the
        // two pictures cover the bar without a gap.
        g.drawImage(QRect(0, length / 2, size.width(), length - length / 2), bottom);
        g.end();
        // QImage equality also compares the formats, so both images are brought to the same one.
        // RGB32 leaves alpha out of the comparison.
        QCOMPARE(grab(bar).convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }

    // A vertical bar's thumb is drawn where and as long as the thumb a press meets: a press just
    // below the drawn thumb pages on, one on its last drawn row holds it, and at the end of the
    // way the drawn thumb reaches the bottom end.
    void theThumbDrawnIsTheThumbPressed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("thumb"); // the thumb length of the wide bar (its slidSize)
        QTest::newRow("pane bar") << QStringLiteral("fixed") << 0;
        QTest::newRow("panel bar (40)") << QStringLiteral("wide") << 40;
        QTest::newRow("wide bar (50)") << QStringLiteral("wide") << 50;
        QTest::newRow("list bar") << QStringLiteral("list") << 0;
    }
    // Compares three views of one thumb: the pixels painted, the numbers from CalculateTop and
    // thumbLength, and the zone a press meets. A change to the geometry has to reach all three
    // together.
    void theThumbDrawnIsTheThumbPressed()
    {
        QFETCH(QString, kind);
        QFETCH(int, thumb);
        QWidget host;
        ScrollBarCore *bar = nullptr;
        if (kind == QLatin1String("fixed")) {
            bar = makeBar<HorScrollClass>(&host, 16, 200, 0, 100);
        } else if (kind == QLatin1String("wide")) {
            auto *wide = makeBar<Hor_ScrollClass>(&host, 16, 200, 0, 100);
            wide->slidSize = thumb;
            bar = wide;
        } else {
            bar = makeBar<LscrollClass>(&host, 16, 200, 0, 100);
        }
        // The end length is asked of the bar, since a bar too short for two full ends gives less.
        // Taking Max from the remaining travel makes the scale exactly 1: with ends of 16 and a
        // thumb of 42, 200 - 32 - 42 = 126 positions.
        const int end = bar->endLength();
        // A pixel a position: no single-precision rounding in the way.
        bar->Max = 200 - 2 * end - bar->thumbLength();
        // The rows of the track the thumb picture covers.
        const auto drawn = [&] {
            const QImage img = grab(bar);
            int first = -1, last = -1;
            // Scans column 8, the middle of the 16-pixel bar, between the ends only, as the end
            // pictures would otherwise count as thumb. It keeps the outermost rows that are not
            // track, and -1 for both if there are none.
            for (int y = end; y < 200 - end; ++y)
                if (rgbAt(img, 8, y) != TrackGray) {
                    first = first < 0 ? y : first;
                    last = y;
                }
            return std::pair{first, last};
        };
        for (int position : {0, bar->Max / 2, bar->Max}) {
            // Written directly into the field: the test needs the position in place, not a
            // notification.
            bar->Value = position;
            const auto [first, last] = drawn();
            QCOMPARE(first, bar->CalculateTop());
            QCOMPARE(last - first + 1, bar->thumbLength());
            if (position == bar->Max)
                QCOMPARE(last, 200 - end - 1);
            // On the last drawn row: the thumb (a press there moves nothing).
            QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(8, last));
            QCOMPARE(bar->Value, position);
            // Ends the drag before the next click, which must be judged as a press on the track.
            QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(8, last));
            // Just below it (the row right after the thumb is still its edge): a page on.
            if (last + 2 < 200 - end) {
                // The guard above leaves out the position Max, where the thumb touches the end and
                // no track lies below it. At 0 and at Max / 2 a full page still fits, so no
                // clamping hides a wrong step.
                QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(8, last + 2));
                QCOMPARE(bar->Value, position + bar->LargeChange);
            }
        }
    }

    // The step is (400 - 32 - 42) / 21, about 15.52, and the thumb's middle follows the pointer.
    // At y 200 that is 200 - 21 - 16 = 163 pixels, 163 / 15.52 = 10.5, truncated to 10.
    void dragFollowsThePointer()
    {
        QWidget host;
        auto *bar = makeBar<LscrollClass>(&host, 16, 400, 0, 21);
        QSignalSpy changed(bar, &LscrollClass::Changed);
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(8, 20));
        // The first four moves lie within the bar; 500 and -50 lie beyond it and must be held to
        // Max and 0. 37 is the lowest y that still gives no negative travel.
        const QList<QPair<int, int>> moves{{200, 10}, {37, 0}, {20, 0}, {363, 21}, {500, 21}, {-50, 0}};
        for (const auto &m : moves) {
            QTest::mouseMove(bar, QPoint(8, m.first));
            QCOMPARE(bar->Value, m.second);
        }
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(8, -50));
        // Six moves give four signals, since 20 after 37 and 500 after 363 end on the position
        // already held.
        QCOMPARE(changed.count(), 4); // 10, 0, 21, 0
        // After the release moves do nothing.
        QTest::mouseMove(bar, QPoint(8, 200));
        QCOMPARE(bar->Value, 0);
    }

    void dragPositionsOfTheOtherBars()
    {
        QWidget host;
        // Zoom bar: P = 84 / 125 in single precision; the thumb's middle follows the pointer.
        auto *zoom = makeBar<Hor_ScrollClass>(&host, 156, 15, 1, 125, 1);
        zoom->slidSize = 40;
        QTest::mousePress(zoom, Qt::LeftButton, {}, QPoint(30, 7));
        // Travel is the pointer less 20 and 16. At 86 it is 50, and 50 / 0.672 = 74.4 gives 74; at
        // 87 it is 51, giving 75.9 and still 75, so the position is truncated and not rounded.
        // From 120 on, the travel of 84 is used up.
        const QList<QPair<int, int>> zoomMoves{{86, 74}, {87, 75}, {120, 125}, {150, 125}, {36, 0}, {5, 0}};
        for (const auto &m : zoomMoves) {
            QTest::mouseMove(zoom, QPoint(m.first, 7));
            QCOMPARE(zoom->mValue, m.second);
        }
        QTest::mouseRelease(zoom, Qt::LeftButton, {}, QPoint(5, 7));
        // Fixed thumb of 60: A = p - 30 - 16.
        auto *fixed = makeBar<HorScrollClass>(&host, 536, 15, 1, 63, 2);
        QTest::mousePress(fixed, Qt::LeftButton, {}, QPoint(40, 7));
        // The step is (536 - 32 - 60) / 63, about 7.05. At 489 the travel of 443 gives 62.9 and so
        // 62; one pixel further it is 444 and reaches Max.
        const QList<QPair<int, int>> fixedMoves{{100, 7}, {300, 36}, {489, 62}, {490, 63}, {530, 63}, {46, 0}};
        for (const auto &m : fixedMoves) {
            QTest::mouseMove(fixed, QPoint(m.first, 7));
            QCOMPARE(fixed->Value, m.second);
        }
        QTest::mouseRelease(fixed, Qt::LeftButton, {}, QPoint(46, 7));
    }

    // The bars differ here: Hor_ScrollClass raises Changed with the new position as its argument
    // before storing it, while HorScrollClass stores first. A handler of the wide bar must
    // therefore use the argument, since reading mValue gives the old position.
    void setPositionOrderOfStoringAndNotifying()
    {
        QWidget host;
        auto *wide = makeBar<Hor_ScrollClass>(&host, 156, 15, 1, 125, 1);
        int seenDuring = -1;
        QList<int> args;
        connect(wide, &Hor_ScrollClass::Changed, this, [&](int n) {
            args << n;
            seenDuring = wide->mValue;
        });
        // The request is clamped before it is compared and sent, so listeners receive 125 and
        // never 500.
        wide->SetPosition(500, true);
        QCOMPARE(wide->mValue, 125);
        QCOMPARE(args, QList<int>{125});
        QCOMPARE(seenDuring, 0); // raised before storing
        wide->SetPosition(125, true);
        wide->SetPosition(900, true); // clamps to the current position
        QCOMPARE(args.size(), 1);
        // False as the second argument moves the bar without raising Changed. This lets an owner
        // set the position without calling itself back.
        wide->SetPosition(3, false);
        QCOMPARE(args.size(), 1);

        auto *fixed = makeBar<HorScrollClass>(&host, 301, 15, 1, 13, 2);
        int fixedSeen = -1;
        connect(fixed, &HorScrollClass::Changed, this, [&] {
            fixedSeen = fixed->Value;
            fixed->SetPosition(fixed->Value, true); // the same position changes nothing
        });
        // The handler calls SetPosition again from inside the signal. Because 7 is already stored,
        // the inner call finds nothing to change and the nesting stops there.
        fixed->SetPosition(7, true);
        QCOMPARE(fixedSeen, 7);

        auto *list = makeBar<LscrollClass>(&host, 280, 16, 1, 100);
        QSignalSpy listChanged(list, &LscrollClass::Changed);
        // -5 clamps to 0, where the bar already stands, so nothing is raised. The comparison is
        // made with the clamped position, not with the number asked for.
        list->SetPosition(-5);
        QCOMPARE(listChanged.count(), 0);
        list->SetPosition(103);
        QCOMPARE(list->Value, 100);
        QCOMPARE(listChanged.count(), 1);
        // The morpher forces a change by writing -1 first.
        list->Value = -1;
        list->SetPosition(100);
        QCOMPARE(listChanged.count(), 2);
    }

    // SetValue and SetMax with a number store what they are given without a signal and without
    // pulling the position into range. The position can therefore stand above Max until the next
    // step clamps it: 40 + 1 becomes 13.
    void setValueAndSetMaxKeepUnclampedPositions()
    {
        QWidget host;
        auto *bar = makeBar<Hor_ScrollClass>(&host, 301, 15, 1, 13, 1);
        QSignalSpy changed(bar, &Hor_ScrollClass::Changed);
        bar->SetValue(40);
        QCOMPARE(bar->mValue, 40);
        QCOMPARE(changed.count(), 0);
        bar->Increase(1); // clamps from there
        QCOMPARE(bar->mValue, 13);
        bar->SetMax(5);
        QCOMPARE(bar->Max, 5);
        QCOMPARE(bar->mValue, 13);
    }

    void wheelStepsByOneAndLeavesTheEvent()
    {
        QWidget host;
        auto *bar = makeBar<Hor_ScrollClass>(&host, 156, 15, 1, 125, 1);
        bar->SetPosition(10, false);
        // Turning away from the user (angleDelta.y > 0) gives a negative delta: position + 1.
        QVERIFY(!wheel(bar, QPoint(0, 120)));
        QCOMPARE(bar->mValue, 11);
        // One step for each 120 units of turn: -240 is two steps down, from 11 to 9.
        wheel(bar, QPoint(0, -240));
        QCOMPARE(bar->mValue, 9);
        // Partial deltas accumulate; a horizontal turn does nothing.
        wheel(bar, QPoint(0, 60));
        QCOMPARE(bar->mValue, 9);
        wheel(bar, QPoint(0, 60));
        QCOMPARE(bar->mValue, 10);
        wheel(bar, QPoint(240, 0));
        QCOMPARE(bar->mValue, 10);

        auto *vert = makeBar<LscrollClass>(&host, 16, 200, 0, 30);
        wheel(vert, QPoint(0, 120));
        QCOMPARE(vert->Value, 1);
        wheel(vert, QPoint(0, -120));
        // The second turn would lead to -1 and is held at 0.
        wheel(vert, QPoint(0, -120));
        QCOMPARE(vert->Value, 0);
    }

    // The expected range is rows - 20 + 1 for 20 rows in view: 40 rows give 21, and an empty list
    // gives -19, stored without clamping. The bar shows only while the list has more rows than
    // fit, so 20 rows hide it although Max is 1.
    void boundListGivesRangeVisibilityAndHeight_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("max");
        QTest::newRow("40 rows") << 40 << true << 21;
        QTest::newRow("21 rows") << 21 << true << 2;
        QTest::newRow("20 rows") << 20 << false << 1;
        QTest::newRow("no rows") << 0 << false << -19;
    }
    void boundListGivesRangeVisibilityAndHeight()
    {
        QFETCH(int, rows);
        QFETCH(bool, visible);
        QFETCH(int, max);
        QWidget host;
        QTableWidget *list = makeTable(&host, rows);
        auto *bar = makeBar<LscrollClass>(&host, 16, 100, 0, 100);
        bar->move(204, 0);
        bar->LSB = list;
        bar->SetMax();
        QCOMPARE(bar->Max, max);
        // The host is never shown, which would make isVisible false for all rows; isHidden tells
        // whether the bar itself was hidden.
        QCOMPARE(!bar->isHidden(), visible);
        // The bar was made 100 high and takes the list's 400, while its own x stays where it was
        // moved.
        QCOMPARE(bar->height(), 400);
        QCOMPARE(bar->x(), 204);
    }

    void boundListScrollsAndShrinks()
    {
        QWidget host;
        host.resize(300, 420);
        QTableWidget *list = makeTable(&host, 40);
        // Showing the host lets the list lay out its rows and give its own scroll bar a range.
        // With an empty range, the value 15 checked below could not be held.
        host.show();
        auto *bar = makeBar<LscrollClass>(&host, 16, 100, 0, 100);
        bar->LSB = list;
        bar->SetMax();
        QSignalSpy changed(bar, &LscrollClass::Changed);
        bar->SetPosition(15);
        QCOMPARE(list->verticalScrollBar()->value(), 15);
        QCOMPARE(changed.count(), 1);
        // The list shrinks to 25 rows: Max 6, and the position follows silently.
        list->setRowCount(25);
        // Unlike SetMax with a number on an unbound bar, this call does pull the position in: 25 -
        // 20 + 1 = 6, so 15 becomes 6.
        bar->SetMax();
        QCOMPARE(bar->Max, 6);
        QCOMPARE(bar->Value, 6);
        QCOMPARE(changed.count(), 1);
        // A press refreshes the range from the list first.
        list->setRowCount(40);
        // The bar has the list's height by now, so y 395 lies on the bottom end and asks for a
        // page of 10. Had the old Max of 6 still applied, the position could not have moved from 6
        // to 16.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(8, 395));
        QCOMPARE(bar->Max, 21);
        QCOMPARE(bar->Value, 16);
        QCOMPARE(list->verticalScrollBar()->value(), 16);

        // The wide-thumb bar bound to the same kind of list.
        QTableWidget *list2 = makeTable(&host, 20);
        list2->verticalHeader()->setDefaultSectionSize(40); // 10 rows in view
        auto *wide = makeBar<Hor_ScrollClass>(&host, 16, 100, 0, 100);
        wide->LSB = list2;
        // With a list bound, the number passed in does not become the range: 20 rows with 10 in
        // view give 20 - 10 + 1 = 11.
        wide->SetMax(0);
        QCOMPARE(wide->Max, 11);
        QVERIFY(!wide->isHidden());
        list2->setRowCount(10);
        wide->SetMax(0);
        QVERIFY(wide->isHidden());
    }

    // With Max at 0 or below, or no travel left, the scale is 0 instead of a quotient. The thumb
    // then rests at 16, and dragging, stepping and painting must still work without moving the
    // position.
    void nonPositiveMaxOrShortTrackHasNoScale()
    {
        QWidget host;
        for (int max : {0, -3}) {
            auto *bar = makeBar<Hor_ScrollClass>(&host, 301, 15, 1, max, 1);
            bar->slidSize = 120;
            QCOMPARE(bar->scale(), 0.0f);
            QCOMPARE(bar->CalculateTop(), 16);
            QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(20, 7));
            QTest::mouseMove(bar, QPoint(250, 7));
            QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(250, 7));
            QCOMPARE(bar->mValue, 0);
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(295, 7));
            QCOMPARE(bar->mValue, 0);
            QVERIFY(!bar->f_Scroll_Hor().isNull());
            QVERIFY(!grab(bar).isNull());
        }
        // A track shorter than its thumb: the thumb stays at the start.
        auto *shortBar = makeBar<Hor_ScrollClass>(&host, 100, 15, 1, 13, 1);
        shortBar->slidSize = 120;
        // The travel would be 100 - 32 - 120 = -52. Position 7 is in range, but at scale 0 it adds
        // nothing to the start of 16.
        shortBar->SetPosition(7, false);
        QCOMPARE(shortBar->scale(), 0.0f);
        QCOMPARE(shortBar->CalculateTop(), 16);
        auto *fixed = makeBar<HorScrollClass>(&host, 16, 70, 0, 63);
        // 70 - 32 - 42 = -4, so a fixed thumb meets the same guard.
        QCOMPARE(fixed->scale(), 0.0f);
        auto *one = makeBar<HorScrollClass>(&host, 536, 15, 1, 0, 2);
        QTest::mousePress(one, Qt::LeftButton, {}, QPoint(40, 7));
        QTest::mouseMove(one, QPoint(300, 7));
        QCOMPARE(one->Value, 0);
        QTest::mouseRelease(one, Qt::LeftButton, {}, QPoint(300, 7));
    }

    // The ends take the whole length of these bars: 32 - 32 leaves 0, and 20 or 30 leaves less. A
    // QImage without a positive size is null and cannot be painted on, so the track image keeps a
    // least size of 10 rows on a vertical bar and 1 column on a horizontal one.
    void shortListBarsStillPaint()
    {
        QWidget host;
        for (int h : {32, 20}) {
            auto *bar = makeBar<LscrollClass>(&host, 16, h, 0, 100);
            QCOMPARE(bar->f_Scroll_Ver().height(), 10);
            QVERIFY(!grab(bar).isNull());
        }
        auto *hor = makeBar<LscrollClass>(&host, 30, 16, 1, 100);
        QCOMPARE(hor->f_Scroll_Hor().width(), 1);
        QVERIFY(!grab(hor).isNull());
    }

    void captionIsAskedByHorizontalBarsOnly()
    {
        QWidget host;
        int asked = 0;
        auto *hor = makeBar<LscrollClass>(&host, 280, 16, 1, 100);
        hor->GetCaption = [&] { ++asked; return QStringLiteral("50 %"); };
        const QImage with = grab(hor);
        // Only that the handler was called is checked, not how often, as one grab may ask more
        // than once.
        QVERIFY(asked > 0);
        hor->GetCaption = nullptr;
        QVERIFY(grab(hor) != with); // no handler: no text
        auto *vert = makeBar<LscrollClass>(&host, 16, 280, 0, 100);
        asked = 0;
        vert->GetCaption = [&] { ++asked; return QStringLiteral("x"); };
        grab(vert);
        // The vertical bar is painted with a handler in place, so the zero shows that it was not
        // asked, not that it had none.
        QCOMPARE(asked, 0);
    }

    void missingPicturesAreSkipped()
    {
        // Held in a named local so that it lasts through all three grabs below.
        MissingPictures missing({QStringLiteral("ButtSlvL"), QStringLiteral("Thumb_Ver"),
                                 QStringLiteral("Top_Ver"), QStringLiteral("ButtSver")});
        QWidget host;
        auto *list = makeBar<LscrollClass>(&host, 16, 200, 0, 10);
        QImage img = grab(list);
        // At position 0 the 42-pixel thumb would cover rows 16 to 57, so row 100 is bare track.
        // Finding the track colour there shows that painting went on around the pictures it could
        // not get.
        QCOMPARE(rgbAt(img, 8, 100), TrackGray);
        auto *wide = makeBar<Hor_ScrollClass>(&host, 301, 15, 1, 13, 1);
        img = grab(wide);
        QCOMPARE(rgbAt(img, 150, 10), TrackGray);
        auto *vert = makeBar<Hor_ScrollClass>(&host, 16, 200, 0, 13, 1);
        img = grab(vert);
        QCOMPARE(rgbAt(img, 8, 100), TrackGray);
    }
};

RIR5_QTEST(ScrollBarsTest)
#include "scrollbars_qtest.moc"
