// The arrow button: pressed greys between press and release, Action only on a release
// strictly inside, the arrow placed as if it were 28 x 31 pixels.
#include "WidgetTestKit.h"
#include "widgets/ArrowButton.h"
#include "support/QtTestMain.h"

#include <QSignalSpy>
#include <QtTest>

using namespace WidgetTestKit;

// Each test puts its button on a local host widget, which deletes it at the end of the test. The
// host is not shown; grab renders the button anyway.
class ArrowButtonTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useStandInPictures(); }
    // The rows probe the borders of the 34 x 141 button set up below: a release acts for 0 < x <
    // 34 and 0 < y < 141, so (33, 140) still counts while 0, 34 and 141 do not.
    void releaseDecidesTheAction_data()
    {
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<bool>("acts");
        QTest::newRow("inside") << QPoint(17, 70) << true;
        QTest::newRow("x = 0") << QPoint(0, 70) << false;
        QTest::newRow("y = 0") << QPoint(17, 0) << false;
        QTest::newRow("W - 1, H - 1") << QPoint(33, 140) << true;
        QTest::newRow("x = W") << QPoint(34, 70) << false;
        QTest::newRow("y = H") << QPoint(17, 141) << false;
        QTest::newRow("dragged far out") << QPoint(300, -40) << false;
    }
    void releaseDecidesTheAction()
    {
        QFETCH(QPoint, release);
        QFETCH(bool, acts);
        QWidget host;
        auto *b = new ArrowButton(&host);
        b->setGeometry(0, 0, 34, 141);
        b->Facing = ArrowButton::FacingRight;
        QSignalSpy action(b, &ArrowButton::Action);
        // Starts as true, so only a handler that ran with the button already up can turn it false.
        bool downInHandler = true;
        connect(b, &ArrowButton::Action, this, [&] { downInHandler = b->Arbdowm; });
        const QImage up = grab(b);
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(17, 70));
        QVERIFY(b->Arbdowm);
        const QImage down = grab(b);
        // (2, 2) samples the fill and (0, 0) the frame; both lie clear of the arrow, which starts
        // at (3, 55) at this size.
        QCOMPARE(rgbAt(up, 2, 2), QRgb(0x383838));
        QCOMPARE(rgbAt(up, 0, 0), QRgb(0x6A6A6A));
        QCOMPARE(rgbAt(down, 2, 2), QRgb(0x494949));
        QCOMPARE(rgbAt(down, 0, 0), QRgb(0x888888));
        QTest::mouseMove(b, release);
        QVERIFY(b->Arbdowm); // moving out keeps the pressed look
        QTest::mouseRelease(b, Qt::LeftButton, {}, release);
        QVERIFY(!b->Arbdowm);
        QCOMPARE(action.count(), acts ? 1 : 0);
        if (acts)
            QVERIFY(!downInHandler);
        QCOMPARE(grab(b), up);
    }

    void arrowPlacement()
    {
        QWidget host;
        auto *b = new ArrowButton(&host);
        b->resize(28, 84);
        // The origin is ((W - 28) / 2, (H - 31) / 2), here (84 - 31) / 2 = 26.5. It is neither
        // rounded nor clamped: 20 x 20 gives (-4, -5.5).
        QCOMPARE(b->arrowOrigin(), QPointF(0, 26.5));
        b->resize(34, 141);
        QCOMPARE(b->arrowOrigin(), QPointF(3, 55));
        b->resize(20, 20);
        QCOMPARE(b->arrowOrigin(), QPointF(-4, -5.5));

        // Facing 2 or -1: only the rectangle and its frame.
        b->resize(34, 141);
        // Facing has not been set yet, so the comparison further down also proves that left is the
        // default.
        const QImage left = grab(b);
        for (qint64 facing : {2, -1}) {
            b->Facing = facing;
            const QImage img = grab(b);
            // The middle of the button would be covered by the arrow's shaft, so the plain fill
            // colour there shows that no arrow was drawn.
            QCOMPARE(rgbAt(img, 17, 70), QRgb(0x383838));
            QVERIFY(img != left);
        }
        b->Facing = ArrowButton::FacingLeft;
        QCOMPARE(grab(b), left);
        QVERIFY(rgbAt(left, 17, 70) != QRgb(0x383838));
    }
};

RIR5_QTEST(ArrowButtonTest)
#include "arrowbutton_qtest.moc"
