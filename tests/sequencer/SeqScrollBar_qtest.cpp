// The sequencer editor's scroll bars with real mouse and wheel events: the press zones of the
// 453-pixel length bar, the thumb's place and drag, the caption, the events a press raises in
// their order, the repeat timer, and a bar with nothing to scroll.
#include "core/Resources.h"
#include "sequencer/ui/SQ_ScrollClass.h"
#include "sequencer/ui/Scroll_Timer.h"
#include "support/QtTestMain.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The events of a bar in the order they were raised.
struct EventLog {
    QStringList seen;
    // The lambdas hold this log's address and the connections last as long as the bar, so a log
    // must not be copied and has to be alive whenever the bar raises an event. Value is read
    // during the event, so "Changed 29" also shows that the new value was already in place.
    explicit EventLog(SQ_ScrollClass *bar)
    {
        QObject::connect(bar, &SQ_ScrollClass::Changed, bar, [this, bar] { seen << QString("Changed %1").arg(bar->Value); });
        QObject::connect(bar, &SQ_ScrollClass::Arrow_Start, bar, [this](int d) { seen << QString("Arrow_Start %1").arg(d); });
        QObject::connect(bar, &SQ_ScrollClass::Arrow_Stop, bar, [this] { seen << "Arrow_Stop"; });
        QObject::connect(bar, &SQ_ScrollClass::On_mouseDown, bar, [this] { seen << "On_mouseDown"; });
        QObject::connect(bar, &SQ_ScrollClass::On_mouseUp, bar, [this] { seen << "On_mouseUp"; });
        QObject::connect(bar, &SQ_ScrollClass::On_mouseWheel, bar, [this] { seen << "On_mouseWheel"; });
        QObject::connect(bar, &SQ_ScrollClass::Pop_up, bar, [this](int x, int y) { seen << QString("Pop_up %1,%2").arg(x).arg(y); });
    }
};

// Counts the pixels of the colour in a rectangle of a picture.
int countColour(const QImage &img, const QRect &r, const QColor &c)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += img.pixelColor(x, y).rgb() == c.rgb();
    return n;
}

} // namespace

// Puts a bar in a window of its own, works it with mouse and wheel events, and checks Value, the
// events raised and the pixels of PIC, the bar's drawn face. host owns the bar: calling
// lengthBar() again destroys the old window and the old bar with it, along with the connections
// made to that bar.
class SeqScrollBarTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> host;
    SQ_ScrollClass *bar = nullptr;

    // The editor's length bar: horizontal, 453 × 18, Max 63, LargeChange 2, caption Value + 1.
    SQ_ScrollClass *lengthBar(int value = 0)
    {
        host = std::make_unique<QWidget>();
        host->resize(700, 400);
        bar = new SQ_ScrollClass(host.get());
        bar->Orient = 1;
        bar->Max = 63;
        bar->LargeChange = 2;
        bar->Value = value;
        bar->setGeometry(220, 2, 453, 18);
        bar->GetCaption = [this] { return QString::number(bar->Value + 1); };
        host->show();
        bar->open();
        return bar;
    }

    void drag(const QPoint &from, const QList<int> &xs)
    {
        // Qt describes a drag as a move caused by no button with the left button held, which is
        // how the moves are built here. xs must not be empty, because the release is placed at its
        // last entry.
        QTest::mousePress(bar, Qt::LeftButton, {}, from);
        for (int x : xs) {
            const QPoint p(x, 9);
            QMouseEvent move(QEvent::MouseMove, p, bar->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(bar, &move);
        }
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(xs.last(), 9));
    }

private slots:
    void pressZonesAlongTheLengthBar_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("x");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("after");
        // An arrow press raises Arrow_Start before the Changed of its first step, and the release
        // answers with On_mouseUp and then Arrow_Stop. A page, two steps by LargeChange, ends
        // without either.
        const QStringList dec{"On_mouseDown", "Arrow_Start -1", "Changed 29", "On_mouseUp", "Arrow_Stop"};
        QTest::newRow("x 17 is the decrement arrow") << 30 << 17 << dec << 29;
        // The arrow's picture begins at 453 - 18 = 435, but a press on 435 still pages; the arrow
        // answers from 436.
        QTest::newRow("x 435 pages forward") << 30 << 435 << QStringList{"On_mouseDown", "Changed 32"} << 32;
        QTest::newRow("x 436 is the increment arrow")
            << 30 << 436 << QStringList{"On_mouseDown", "Arrow_Start 1", "Changed 31", "On_mouseUp", "Arrow_Stop"} << 31;
        // T = trunc(10 × 5.6666665 + 18) = 74: the thumb spans 74..134.
        QTest::newRow("x 73 pages back") << 10 << 73 << QStringList{"On_mouseDown", "Changed 8"} << 8;
        QTest::newRow("x 74 holds the thumb") << 10 << 74 << QStringList{"On_mouseDown"} << 10;
        QTest::newRow("x 134 holds the thumb") << 10 << 134 << QStringList{"On_mouseDown"} << 10;
        QTest::newRow("x 135 pages forward") << 10 << 135 << QStringList{"On_mouseDown", "Changed 12"} << 12;
        QTest::newRow("a page at 1 lands on 0") << 1 << 19 << QStringList{"On_mouseDown", "Changed 0"} << 0;
        QTest::newRow("the arrow at 0 moves nothing") << 0 << 17 << QStringList{"On_mouseDown", "Arrow_Start -1", "On_mouseUp", "Arrow_Stop"} << 0;
    }

    void pressZonesAlongTheLengthBar()
    {
        QFETCH(int, value);
        QFETCH(int, x);
        QFETCH(QStringList, events);
        QFETCH(int, after);
        lengthBar(value);
        EventLog log(bar);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, 9));
        QCOMPARE(log.seen, events);
        QCOMPARE(bar->Value, after);
        QCOMPARE(bar->Down_DEC + bar->Down_INC, 0);
    }

    void thumbPlaceFollowsTheSinglePrecisionRatio()
    {
        lengthBar();
        // The travel is 453 - 2 × 18 - 60 = 357 pixels for 63 steps. Value 62 gives 351.33, cut to
        // 351, plus 18 is 369. Value 63 would give 357 exactly, but in single precision 357 / 63
        // is 5.6666665 and 63 times that falls just short, so the thumb stands at 374 and not 375.
        const QList<QPair<int, int>> cases{{0, 18}, {1, 23}, {62, 369}, {63, 374}};
        for (const auto &c : cases) {
            bar->Value = c.first;
            QCOMPARE(bar->CalculateTop(), c.second);
        }
        // The face: the thumb picture lies at the strip's x = CalculateTop() - 18 + 18 in the bar.
        bar->SetPosition(62, false);
        bar->SetPosition(63, false);
        const QImage thumb = Resources::Thumb_Hor_60();
        QVERIFY(!thumb.isNull());
        QCOMPARE(bar->PIC.pixelColor(374 + 2, 16), thumb.pixelColor(2, 16));
        QCOMPARE(bar->PIC.pixelColor(373, 16), QColor(128, 128, 128));
    }

    void thumbDragHoldsTheThumbsMiddle()
    {
        lengthBar();
        EventLog log(bar);
        // The thumb's middle goes under the pointer wherever it was gripped: 54 - 30 - 18 = 6
        // pixels of travel, which over 5.67 is 1. Keeping the grip at 40, 22 pixels into the
        // thumb, would give 14 pixels and Value 2.
        drag(QPoint(40, 9), {54});
        QCOMPARE(bar->Value, 1);
        drag(QPoint(bar->CalculateTop() + 5, 9), {405});
        QCOMPARE(bar->Value, 63);
        drag(QPoint(bar->CalculateTop() + 5, 9), {500, 20});
        QCOMPARE(bar->Value, 0);
        // Presses and drags of the thumb raise no arrow events and no On_mouseUp.
        QVERIFY(!log.seen.contains("On_mouseUp"));
        QVERIFY(!log.seen.contains("Arrow_Stop"));
        QCOMPARE(log.seen.count("On_mouseDown"), 3);
    }

    void captionOnTheThumb()
    {
        lengthBar();
        const QColor box(87, 87, 87);
        const QColor text(255, 255, 255);
        // Value 0: the thumb at x 18, its caption box at 33..62, y 2..12.
        const QRect captionAt0(18 + 15, 2, 30, 11);
        // The box covers 30 × 11 = 330 pixels less those of the text. Two digits cover more of it,
        // so the limit for "64" is 80 and not 100.
        QVERIFY(countColour(bar->PIC, captionAt0, box) > 100);
        QVERIFY(countColour(bar->PIC, captionAt0, text) > 3);
        const int oneInk = countColour(bar->PIC, captionAt0, text);
        bar->SetPosition(63, false);
        const QRect captionAt63(374 + 15, 2, 30, 11);
        QVERIFY(countColour(bar->PIC, captionAt63, box) > 80);
        QVERIFY(countColour(bar->PIC, captionAt63, text) > oneInk); // "64" has more ink than "1"
        QCOMPARE(countColour(bar->PIC, captionAt0, box), 0);
        // No answer, no caption.
        bar->GetCaption = [] { return QString(); };
        bar->Paint_Me();
        QCOMPARE(countColour(bar->PIC, captionAt63, box), 0);
    }

    void nothingToScrollDrawsNoThumbAndTakesNoDrag()
    {
        lengthBar();
        bar->SetMax(0);
        bar->Paint_Me();
        EventLog log(bar);
        const QImage face = bar->PIC;
        // The strip between the arrows is 453 - 36 = 417 wide. Without its one-pixel edges 415 ×
        // 16 remain, and each of those pixels must be grey, so no part of a thumb or caption is
        // left.
        QCOMPARE(countColour(face, QRect(19, 1, 415, 16), QColor(128, 128, 128)), 415 * 16);
        drag(QPoint(40, 9), {300});
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(300, 9));
        QCOMPARE(bar->Value, 0);
        QCOMPARE(log.seen, QStringList({"On_mouseDown", "On_mouseDown"}));
        QVERIFY(!bar->DragON);
        // The same for a bar too short for the thumb to travel.
        lengthBar();
        // 96 is 18 + 60 + 18: the thumb fills the space between the arrows, so a press cannot move
        // Value although Max is 63. The log above belonged to the first bar, which lengthBar() has
        // destroyed.
        bar->setSize(96);
        QVERIFY(!bar->hasTravel());
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(50, 9));
        QCOMPARE(bar->Value, 0);
    }

    void heldArrowShowsPressedAndRepeatsThroughTheTimer()
    {
        lengthBar(61);
        Scroll_Timer timer;
        QCOMPARE(timer.interval(), 1000);
        QVERIFY(!timer.isActive());
        connect(bar, &SQ_ScrollClass::Arrow_Start, bar, [&](int d) { timer.Start(bar, 250, d); });
        connect(bar, &SQ_ScrollClass::Arrow_Stop, bar, [&] { timer.Stop(); });
        QSignalSpy changed(bar, &SQ_ScrollClass::Changed);
        const QImage released = bar->PIC.copy(435, 0, 18, 18);
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(440, 9));
        QCOMPARE(bar->Value, 62);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), 250);
        // The pressed look is the second 18 × 18 tile of the arrow picture. It is converted first
        // because QImage's == is false for images of different formats, even with the same
        // colours.
        QCOMPARE(bar->PIC.copy(435, 0, 18, 18), Resources::Scroll_Slv_HR().copy(18, 0, 18, 18).convertToFormat(bar->PIC.format()));
        // Action() is called by hand in place of waiting out 250 ms. The press made 61 into 62,
        // this makes it 63 and the next call finds the end, which gives the two Changed events
        // counted below.
        timer.Action();
        QCOMPARE(bar->Value, 63);
        timer.Action(); // held at the end: no change, no event
        QCOMPARE(bar->Value, 63);
        QCOMPARE(changed.count(), 2);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(440, 9));
        QVERIFY(!timer.isActive());
        QCOMPARE(bar->PIC.copy(435, 0, 18, 18), released);
        QCOMPARE(timer.Scroll.data(), bar); // kept after Stop
        // A firing without a bar does nothing.
        Scroll_Timer idle;
        idle.Action();
    }

    void wheelAndContextualClick()
    {
        lengthBar(10);
        EventLog log(bar);
        // One notch away from the user: the project's deltaY is negative, the bar steps up.
        QWheelEvent away(QPointF(200, 9), bar->mapToGlobal(QPointF(200, 9)), QPoint(), QPoint(0, 120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &away);
        QCOMPARE(bar->Value, 11);
        QWheelEvent toward(QPointF(200, 9), bar->mapToGlobal(QPointF(200, 9)), QPoint(), QPoint(0, -120),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &toward);
        QCOMPARE(bar->Value, 10);
        // For the left button x 17 is the decrement arrow; the right button raises Pop_up alone
        // there, with the click's place in the bar, and leaves Value as it is.
        QTest::mouseClick(bar, Qt::RightButton, {}, QPoint(17, 9));
        QCOMPARE(bar->Value, 10);
        QCOMPARE(log.seen, QStringList({"On_mouseWheel", "Changed 11", "On_mouseWheel", "Changed 10", "Pop_up 17,9"}));
    }

    void setPositionClampsAndRaisesOnlyWhenAsked()
    {
        lengthBar(10);
        QSignalSpy changed(bar, &SQ_ScrollClass::Changed);
        bar->SetPosition(12, false);
        QCOMPARE(bar->Value, 12);
        QCOMPARE(changed.count(), 0);
        // 70 is cut to Max, 63, and raises one event. Further down, -5 is cut to 0, which the bar
        // already holds, so there is no event even though one is asked for.
        bar->SetPosition(70, true);
        QCOMPARE(bar->Value, 63);
        QCOMPARE(changed.count(), 1);
        bar->SetPosition(0, false);
        bar->SetPosition(-5, true);
        QCOMPARE(bar->Value, 0);
        QCOMPARE(changed.count(), 1);
    }

    void verticalBarAlongItsHeight()
    {
        host = std::make_unique<QWidget>();
        host->resize(100, 400);
        bar = new SQ_ScrollClass(host.get());
        // Orient is left as constructed, which gives a vertical bar; setSize() then sets its
        // height, where it set the width of the horizontal one.
        bar->Max = 63;
        bar->LargeChange = 2;
        bar->setGeometry(0, 0, 18, 325);
        host->show();
        bar->open();
        bar->setSize(356);
        QCOMPARE(bar->height(), 356);
        QCOMPARE(bar->PIC.height(), 356);
        bar->SetPosition(63, false);
        // 260/63 stored as a float is a hair below the quotient: 63 × ratio truncates to 259, one
        // pixel short of the strip's end.
        QCOMPARE(bar->CalculateTop(), 277);
        const QImage thumb = Resources::Thumb_Ver_60();
        QCOMPARE(thumb.size(), QSize(18, 60));
        QCOMPARE(bar->PIC.pixelColor(9, 277 + 30), thumb.pixelColor(9, 30));
        // y 100 lies above the thumb at 277 and pages back by two; y 5 is on the upper arrow and
        // steps back by one.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(9, 100));
        QCOMPARE(bar->Value, 61);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(9, 5));
        QCOMPARE(bar->Value, 60);
    }
};

RIR5_QTEST(SeqScrollBarTest)
#include "SeqScrollBar_qtest.moc"
