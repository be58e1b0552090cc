// The MIDI setup window's push button and channel selector.
#include "WidgetTestKit.h"
#include "widgets/MChannelClass.h"
#include "widgets/MSButton.h"
#include "support/QtTestMain.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace WidgetTestKit;

// Drives the push button and the channel selector with synthetic mouse events and checks their
// signals, public state and painted pixels. The button tests press inside the control and vary the
// release point, or paint it into images and compare pixels. The selector tests replace the real
// pop-up with a scripted one that answers with a preset entry, then follow that choice through
// Changed to the caption. initTestCase installs the pictures once, before any test paints.
class MidiSetupControlsTest : public QObject
{
    Q_OBJECT

private:
    MSButton *makeButton(QWidget *host)
    {
        auto *b = new MSButton(host);
        b->setGeometry(5, 24, 198, 16);
        b->Style = MSButton::StylePictures;
        b->Caption = QStringLiteral("MIDI PORTS");
        b->open();
        return b;
    }

private slots:
    void initTestCase() { useStandInPictures(); }
    // The accepted range is lopsided: x has to be above 0, while x = W and y = H still count,
    // although the last pixel of a 198 by 16 widget is (197, 15).
    void buttonHitRules_data()
    {
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<bool>("clicks");
        QTest::newRow("inside") << QPoint(99, 8) << true;
        QTest::newRow("x = 0") << QPoint(0, 8) << false;
        QTest::newRow("x = W") << QPoint(198, 8) << true;
        QTest::newRow("y = H") << QPoint(99, 16) << true;
        QTest::newRow("x = W, y = H") << QPoint(198, 16) << true;
        QTest::newRow("y = -1") << QPoint(99, -1) << false;
        QTest::newRow("far out") << QPoint(400, 90) << false;
    }
    void buttonHitRules()
    {
        QFETCH(QPoint, release);
        QFETCH(bool, clicks);
        QWidget host;
        MSButton *b = makeButton(&host);
        QSignalSpy changed(b, &MSButton::Changed);
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 8));
        QVERIFY(b->Down);
        QTest::mouseMove(b, release);
        QTest::mouseRelease(b, Qt::LeftButton, {}, release);
        QVERIFY(!b->Down);
        QCOMPARE(changed.count(), clicks ? 1 : 0);
    }

    void buttonOpenAndLooks()
    {
        QWidget host;
        auto *b = new MSButton(&host);
        b->setGeometry(0, 0, 198, 16);
        b->ForeColor = QColor(Qt::red);
        // open() overwrites what was set earlier: the top offset goes from 2 to 0 and the red text
        // colour becomes black.
        QCOMPARE(b->topOffset, 2);
        QSignalSpy opened(b, &MSButton::OpenMe);
        b->open();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(b->topOffset, 0);
        QCOMPARE(b->ForeColor, QColor(Qt::black));
        QCOMPARE(b->FontSize, 12);

        // Any style but 16 draws nothing, yet presses and clicks.
        QImage img(b->size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            b->PaintMe(p);
        }
        QCOMPARE(qAlpha(img.pixel(50, 8)), 0);
        QSignalSpy changed(b, &MSButton::Changed);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(50, 8));
        QCOMPARE(changed.count(), 1);

        b->Style = MSButton::StylePictures;
        // An empty caption keeps text off the sampled pixel, so the comparison sees the face
        // alone.
        b->SetCaption(QString());
        const QImage up = grab(b);
        QVERIFY(qAlpha(up.pixel(50, 8)) > 0);
        b->Down = true;
        const QImage down = grab(b);
        QVERIFY(qGray(down.pixel(50, 8)) < qGray(up.pixel(50, 8)));

        // A caption wider than the button starts left of 0, truncated toward zero.
        const QFontMetrics fm(b->systemFont(11));
        QString wide = QStringLiteral("MIDI IN - KEYBOARD CONTROLLER");
        // Growing the text until it passes 198 pixels makes the case hold for whatever font is
        // installed.
        while (fm.horizontalAdvance(wide) <= 198)
            wide += QLatin1Char('W');
        b->Caption = wide;
        QCOMPARE(b->captionX(), (198 - fm.horizontalAdvance(wide)) / 2);
        // An advance of 199 gives -1 / 2 = 0, which is why 0 is accepted here; 201 would give -3 /
        // 2 = -1.
        QVERIFY(b->captionX() <= 0);
    }

    void channelListAndChoice()
    {
        QWidget host;
        auto *sel = new MChannelClass(&host);
        sel->setGeometry(152, 180, 100, 16);
        // Stays -1 unless the OpenMe handler runs; 100 afterwards proves that the signal comes
        // before open() forces 110 by 18.
        int sizeAtOpenMe = -1;
        connect(sel, &MChannelClass::OpenMe, this, [&] {
            sizeAtOpenMe = sel->width();
            sel->resize(300, 40); // replaced by the fixed size
        });
        sel->open();
        QCOMPARE(sizeAtOpenMe, 100);
        QCOMPARE(sel->size(), QSize(110, 18));
        QVERIFY(sel->Cap.isEmpty());

        // Picks the entry at position 16. All Channels sits at position 0, so position and channel
        // number agree, and the first and last tags are 100 plus that number.
        ScriptedMenu menu(16);
        QList<int> channels;
        QString capDuringChanged;
        connect(sel, &MChannelClass::Changed, this, [&](int ch) {
            channels << ch;
            capDuringChanged = sel->Cap;
        });
        QTest::mousePress(sel, Qt::LeftButton, {}, QPoint(100, 9)); // on the arrow
        QTest::mouseRelease(sel, Qt::LeftButton, {}, QPoint(100, 9));
        QCOMPARE(menu.shown.size(), 1);
        const QList<PopupEntry> &e = menu.shown[0];
        QStringList texts;
        for (const PopupEntry &entry : e) {
            texts << entry.text;
            QVERIFY(!entry.checked);
        }
        QStringList expected{QStringLiteral("All Channels")};
        for (int n = 1; n <= 16; ++n)
            expected << QStringLiteral("Channel %1").arg(n);
        QCOMPARE(texts, expected);
        QCOMPARE(e.first().tag, 100);
        QCOMPARE(e.last().tag, 116);
        QCOMPARE(channels, QList<int>{16});
        QVERIFY(capDuringChanged.isEmpty()); // raised before the text changes
        QCOMPARE(sel->Cap, QStringLiteral("Channel 16"));

        menu.choose = 0;
        QTest::mouseClick(sel, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(channels.last(), 0);
        QCOMPARE(sel->Cap, QStringLiteral("All Channels"));
        // Picking the current entry again still raises Changed, which brings the count to 3; the
        // dismissed menu after it leaves count and caption alone.
        QTest::mouseClick(sel, Qt::LeftButton, {}, QPoint(5, 5)); // the shown entry again
        QCOMPARE(channels.size(), 3);
        menu.choose = PopupMenu::NoChoice;
        QTest::mouseClick(sel, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(channels.size(), 3);
        QCOMPARE(sel->Cap, QStringLiteral("All Channels"));
    }

    // SetChannel rewrites the caption without raising Changed. It neither clamps nor refuses a
    // number outside 0 to 16: 17 and -1 go into the text as given.
    void setChannelIsSilentAndUnchecked()
    {
        MChannelClass sel;
        QSignalSpy changed(&sel, &MChannelClass::Changed);
        const QList<QPair<int, QString>> rows{{1, "Channel 1"}, {17, "Channel 17"}, {-1, "Channel -1"}, {0, "All Channels"}};
        for (const auto &r : rows) {
            sel.SetChannel(r.first);
            QCOMPARE(sel.Cap, r.second);
        }
        QCOMPARE(changed.count(), 0);
    }

    // The arrow points down: nine pixels wide on row 7, from x = 96 to 104, narrowing to a tip at
    // x = 100 on row 11. The black neighbours at 105 and 99 pin its outline, and the last two
    // samples pin the frame at the left edge and the bottom-right corner of the 110 by 18 control.
    void channelArrowPixels()
    {
        QWidget host;
        auto *sel = new MChannelClass(&host);
        sel->open();
        const QImage img = grab(sel);
        QCOMPARE(rgbAt(img, 96, 7), QRgb(0xC0C0C0));
        QCOMPARE(rgbAt(img, 104, 7), QRgb(0xC0C0C0));
        QCOMPARE(rgbAt(img, 100, 11), QRgb(0xC0C0C0));
        QCOMPARE(rgbAt(img, 99, 11), QRgb(0x000000));
        QCOMPARE(rgbAt(img, 105, 7), QRgb(0x000000));
        QCOMPARE(rgbAt(img, 0, 5), QRgb(0xB6B6B6));
        QCOMPARE(rgbAt(img, 109, 17), QRgb(0xB6B6B6));
    }
};

RIR5_QTEST(MidiSetupControlsTest)
#include "midisetup_controls_qtest.moc"
