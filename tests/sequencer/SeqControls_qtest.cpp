// The small drawn controls of the functions window: the label (cached and centred when opaque,
// drawn at the left over its background when transparent) and the LED box without background.
#include "sequencer/ui/GF_CheckClass.h"
#include "sequencer/ui/SimpleLabel.h"
#include "support/QtTestMain.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The columns of a picture that hold any pixel of the colour (within a small tolerance).
QPair<int, int> inkColumns(const QImage &img, const QColor &ink)
{
    // Stays -1 when no pixel matches, which the callers use as the sign for "no text".
    int first = -1;
    int last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y) {
            const QColor c = img.pixelColor(x, y);
            // Blue is not compared. For the grey 243 used below, red and green must both be above
            // 203, which the green background (0, 64, 0) fails.
            if (qAbs(c.red() - ink.red()) < 40 && qAbs(c.green() - ink.green()) < 40 && c.alpha() > 200) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

// DrawChildren alone leaves out the window background, so the fill colour remains wherever the
// widget itself paints nothing.
QImage render(QWidget *w, const QColor &behind)
{
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(behind);
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

} // namespace

class SeqControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void labelCentresOverItsColourOrStandsLeftWhenTransparent()
    {
        const QColor grey(0xF3, 0xF3, 0xF3);
        const QColor behind(0x00, 0x40, 0x00);
        SimpleLabel opaque;
        opaque.setBounds(0, 0, 120, 16);
        opaque.InitializeMe(QStringLiteral("16"), QStringLiteral("System"), 12, true, 1, Qt::black, grey, false);
        QImage img = render(&opaque, behind);
        QCOMPARE(img.pixelColor(1, 1), QColor(Qt::black));
        const auto centred = inkColumns(img, grey);
        QVERIFY(centred.first > 0);
        // The middle of 120 pixels is 60; the mean of the first and last ink column may miss it by
        // 3.
        QVERIFY(qAbs((centred.first + centred.second) / 2 - 60) <= 3);

        SimpleLabel clear;
        clear.setBounds(0, 0, 120, 16);
        clear.InitializeMe(QStringLiteral("16"), QStringLiteral("System"), 12, true, 1, Qt::black, grey, true);
        img = render(&clear, behind);
        // Far right of the left-aligned text, so the background must show through unchanged.
        QCOMPARE(img.pixelColor(100, 2), behind);
        const auto left = inkColumns(img, grey);
        QVERIFY(left.first >= 2 && left.first <= 4);

        // New bounds give a blank picture: no text until the next caption.
        opaque.setBounds(0, 0, 80, 16);
        img = render(&opaque, behind);
        QCOMPARE(inkColumns(img, grey).first, -1);
        opaque.Caption(QStringLiteral("5"));
        // The middle is now 40, so a single digit has to begin to the right of column 30.
        QVERIFY(inkColumns(render(&opaque, behind), grey).first > 30);
    }

    void checkBoxTogglesOnAnyPressAndSetValueIsSilent()
    {
        GF_CheckClass box;
        box.resize(79, 13);
        QSignalSpy clicked(&box, &GF_CheckClass::Clicked);
        bool seen = false;
        // Reads Value while the signal is being delivered, which proves that the box toggles
        // before it emits.
        connect(&box, &GF_CheckClass::Clicked, this, [&] { seen = box.Value; });
        // Far from the LED at the left: the whole area of the box takes the press.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(70, 10));
        QVERIFY(box.Value);
        QVERIFY(seen);
        QCOMPARE(clicked.count(), 1);
        box.SetValue(false);
        // Leaves the box on after two real changes without a signal, so the right click below has
        // to switch it off.
        box.SetValue(true);
        QCOMPARE(clicked.count(), 1);
        QTest::mouseClick(&box, Qt::RightButton, {}, QPoint(2, 2));
        QVERIFY(!box.Value);
        QCOMPARE(clicked.count(), 2);
    }

    void checkBoxPaintsNoBackgroundAndPlacesItsCaption()
    {
        const QColor behind(0x20, 0x30, 0x40);
        GF_CheckClass box;
        box.resize(79, 13);
        QImage img = render(&box, behind);
        // No caption is set yet, so the place right of the LED must still have the fill colour.
        QCOMPARE(img.pixelColor(60, 6), behind);
        QVERIFY(img.pixelColor(4, 4) != behind); // the LED at (0, 0)

        box.fcolor = Qt::white;
        box.SetCaption(QStringLiteral("Track"));
        img = render(&box, behind);
        QCOMPARE(box.ledTop(), 0);
        const auto text = inkColumns(img, Qt::white);
        // The caption begins to the right of the LED, at about column 24; two pixels are left for
        // the shape of the first letter.
        QVERIFY(text.first >= 24 && text.first <= 26);
        box.resize(79, 10);
        // A box of 10 instead of 13 pixels puts the LED one pixel above the top edge, so the
        // offset may be negative.
        QCOMPARE(box.ledTop(), -1);
    }
};

RIR5_QTEST(SeqControlsTest)
#include "SeqControls_qtest.moc"
