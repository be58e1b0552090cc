// The three LED check boxes: a press anywhere flips the state and raises Clicked (no capture,
// nothing on the release), SetValue is silent, the sizes taken on open, the LED's place.
#include "WidgetTestKit.h"
#include "widgets/LedCheckClass.h"
#include "widgets/LedCheckClassLb.h"
#include "widgets/msCheckClass.h"
#include "support/QtTestMain.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace WidgetTestKit;

// The three controls are driven partly through their common base LedCheckBase, and separately
// where their sizes and painting differ.
class LedCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useStandInPictures(); }
    // Runs the same sequence on each control through the base class, with press points chosen away
    // from the LED's middle.
    void pressFlipsAndRaisesClicked()
    {
        QWidget host;
        auto *lb = new LedCheckClassLb(&host);
        lb->setGeometry(0, 0, 140, 16);
        lb->Caption = QStringLiteral("Play Notes");
        auto *bare = new LedCheckClass(&host);
        bare->open();
        bare->resize(146, 12); // widened by its host
        auto *ms = new msCheckClass(&host);
        ms->open();
        const QList<QPair<LedCheckBase *, QPoint>> presses{
            {lb, QPoint(100, 8)},    // on the caption
            {bare, QPoint(120, 6)},  // right of the LED
            {ms, QPoint(1, 1)}};
        for (const auto &p : presses) {
            LedCheckBase *c = p.first;
            QSignalSpy clicked(c, &LedCheckBase::Clicked);
            bool stateInHandler = false;
            // Records the value at the moment of the signal, which shows whether the flip came
            // first.
            auto conn = connect(c, &LedCheckBase::Clicked, this, [&] { stateInHandler = c->Value; });
            QTest::mousePress(c, Qt::LeftButton, {}, p.second);
            QVERIFY(c->Value);
            QVERIFY(stateInHandler); // flipped before Clicked
            QCOMPARE(clicked.count(), 1);
            QTest::mouseRelease(c, Qt::LeftButton, {}, p.second);
            QCOMPARE(clicked.count(), 1);
            // A double click (the platform delivers press, release, double-click, release) is
            // two presses.
            QTest::mouseClick(c, Qt::LeftButton, {}, p.second);
            // The click before supplies the first press of the pair and this call counts as one
            // more, so the count goes from 1 to 3 and Value ends where it was, at true.
            QTest::mouseDClick(c, Qt::LeftButton, {}, p.second);
            QCOMPARE(clicked.count(), 3);
            QVERIFY(c->Value);
            // Any button.
            QTest::mouseClick(c, Qt::RightButton, {}, p.second);
            QVERIFY(!c->Value);
            // The handler holds references to variables of this loop pass, so the connection must
            // end with it.
            disconnect(conn);
            // Value is false after the right click, so both calls really change it, yet the count
            // stays at the 4 presses.
            c->SetValue(true);
            c->SetValue(false);
            QCOMPARE(clicked.count(), 4);
            QVERIFY(!c->Value);
        }
        QVERIFY(!ms->mValue);
    }

    // The controls treat the host's size differently: LedCheckClass replaces 76 x 13 by 30 x 12,
    // msCheckClass replaces 22 x 16 by 20 x 20, and LedCheckClassLb keeps what it was given.
    void sizesOnOpen()
    {
        QWidget host;
        auto *bare = new LedCheckClass(&host);
        bare->setGeometry(0, 0, 76, 13);
        QSignalSpy opened(bare, &LedCheckClass::OpenMe);
        bare->open();
        QCOMPARE(bare->size(), QSize(30, 12));
        QCOMPARE(opened.count(), 1);
        auto *widened = new LedCheckClass(&host);
        // The handler's size survives only if OpenMe is raised after the control has set its own
        // 30 x 12.
        connect(widened, &LedCheckClass::OpenMe, this, [widened] { widened->resize(146, 12); });
        widened->open();
        QCOMPARE(widened->size(), QSize(146, 12));
        auto *ms = new msCheckClass(&host);
        ms->setGeometry(0, 0, 22, 16);
        QSignalSpy msOpened(ms, &msCheckClass::OpenMe);
        ms->open();
        QCOMPARE(ms->size(), QSize(20, 20));
        // Unlike the other two, msCheckClass opens without raising OpenMe.
        QCOMPARE(msOpened.count(), 0);
        auto *lb = new LedCheckClassLb(&host);
        lb->setGeometry(0, 0, 150, 14);
        QSignalSpy lbOpened(lb, &LedCheckClassLb::OpenMe);
        lb->open();
        QCOMPARE(lb->size(), QSize(150, 14));
        QCOMPARE(lbOpened.count(), 1);
    }

    void ledTopBesideACaption()
    {
        QWidget host;
        auto *lb = new LedCheckClassLb(&host);
        // Pairs of control height and expected top, matching (height - 12) / 2 in integer division
        // that truncates toward zero: 13 and 11 both give 0, and 10 gives -1, a LED that starts
        // above the control.
        const QList<QPair<int, int>> rows{{16, 2}, {14, 1}, {13, 0}, {11, 0}, {10, -1}};
        for (const auto &r : rows) {
            lb->resize(120, r.first);
            QCOMPARE(lb->ledTop(), r.second);
        }
    }

    void paintedLooks()
    {
        QWidget host;
        const QImage off = WidgetPictures::LED_Ch0();
        const QImage on = WidgetPictures::LED_Ch1();
        auto *lb = new LedCheckClassLb(&host);
        lb->setGeometry(0, 0, 120, 20);
        // Without a caption the LED stands at the top-left corner on the filled background.
        QImage img = grab(lb);
        // (10, 6) is the middle of the 20 x 12 picture, so equal pixels mean it was drawn
        // unshifted. The point (60, 10) below lies right of the LED and shows the background
        // alone.
        QCOMPARE(img.pixel(10, 6), off.pixel(10, 6));
        QCOMPARE(rgbAt(img, 60, 10), QRgb(0x282828));
        lb->hasOwnColor = true;
        lb->meColor = QColor(QRgb(0x123456));
        lb->SetValue(true);
        img = grab(lb);
        QCOMPARE(rgbAt(img, 60, 10), QRgb(0x123456));
        QCOMPARE(img.pixel(10, 6), on.pixel(10, 6));
        // With a caption: LED at (0, (20 - 12) / 2) = (0, 4).
        lb->Caption = QStringLiteral("Auto Audition");
        img = grab(lb);
        // The LED now starts 4 pixels lower, so row 10 of the control shows row 6 of the picture.
        QCOMPARE(img.pixel(10, 10), on.pixel(10, 6));

        auto *ms = new msCheckClass(&host);
        ms->open();
        QImage msImg(20, 20, QImage::Format_ARGB32_Premultiplied);
        msImg.fill(Qt::transparent);
        // Passing DrawChildren alone leaves out the window background, so pixels the control does
        // not paint keep their alpha of 0.
        ms->render(&msImg, QPoint(), QRegion(), QWidget::DrawChildren);
        // The control is 20 high and the LED 12, which again puts the picture 4 pixels down.
        // Converting the picture first makes both sides go through the same premultiplied format.
        QCOMPARE(msImg.pixel(10, 10), off.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(10, 6));
        QCOMPARE(qAlpha(msImg.pixel(10, 1)), 0); // nothing drawn outside the LED
    }

    void missingPictureLeavesTheBackground()
    {
        // Its destructor puts the full set of pictures back, so the tests that follow are not
        // affected.
        MissingPictures missing({QStringLiteral("LED_Ch0"), QStringLiteral("LED_Ch1")});
        QWidget host;
        auto *lb = new LedCheckClassLb(&host);
        lb->setGeometry(0, 0, 120, 16);
        lb->Caption = QStringLiteral("Use Loaded Data");
        const QImage img = grab(lb);
        // The LED would cover this point, so the background colour shows that nothing was drawn in
        // its place.
        QCOMPARE(rgbAt(img, 5, 8), QRgb(0x282828));
        QSignalSpy clicked(lb, &LedCheckClassLb::Clicked);
        QTest::mouseClick(lb, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
    }
};

RIR5_QTEST(LedCheckTest)
#include "ledcheck_qtest.moc"
