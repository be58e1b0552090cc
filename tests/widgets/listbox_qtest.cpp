// The owner-drawn list box: the open step imposes row height, font and grid lines; the
// selected row (the lowest selected one) is a flat fill with near-white text; ordinary rows
// lie on the picture band with text coloured by column; black below the last row.
#include "WidgetTestKit.h"
#include "widgets/LscrollClass.h"
#include "widgets/List_BoxClass.h"
#include "support/QtTestMain.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace WidgetTestKit;

namespace {
// Builds a list with numbered rows, so that row r reads r + 1 in the first column and "Program r +
// 1" in the second. The host owns the list, which therefore lives only as long as the host does.
List_BoxClass *makeList(QWidget *host, int rows, int columns = 3)
{
    auto *list = new List_BoxClass(host);
    list->setGeometry(0, 0, 400, 300);
    list->setColumnCount(columns);
    list->setHeadings({QStringLiteral("No."), QStringLiteral("Program"), QStringLiteral("Category")});
    list->setColumnWidths(QStringLiteral("70,160,150"));
    for (int r = 0; r < rows; ++r)
        list->AddRow({QString::number(r + 1), QStringLiteral("Program %1").arg(r + 1), QStringLiteral("Bass")});
    return list;
}

// Grabs the viewport rather than the whole list, which leaves out the header: row r starts at y =
// 22 * r in the image.
QImage viewportImage(List_BoxClass *list)
{
    return list->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}
} // namespace

// Covers the state queries without painting, then the painted pixels, the mouse and the attached
// scroll bar. Tests that read pixels or use the mouse show the host first.
class ListBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useStandInPictures(); }
    void openImposesItsLook()
    {
        QWidget host;
        auto *list = makeList(&host, 4);
        // The handler asks for 18-pixel rows, a 9-pixel font and a grid. The checks expect 22, 12
        // and no grid, so open must impose its look after raising OpenMe; only the column widths
        // are the handler's to set.
        connect(list, &List_BoxClass::OpenMe, this, [list] {
            list->verticalHeader()->setDefaultSectionSize(18);
            QFont f(QStringLiteral("Arial"));
            f.setPixelSize(9);
            list->setFont(f);
            list->setShowGrid(true);
            list->setColumnCount(3);
            list->setColumnWidths(QStringLiteral("70,160,150"));
        });
        QSignalSpy opened(list, &List_BoxClass::OpenMe);
        list->open();
        // A second open must not raise OpenMe again.
        list->open();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(list->verticalHeader()->defaultSectionSize(), 22);
        QCOMPARE(list->rowHeight(0), 22);
        QCOMPARE(list->font().pixelSize(), 12);
        QVERIFY(!list->showGrid());
        QCOMPARE(list->columnWidth(0), 70);
        QCOMPARE(list->columnWidth(1), 160);
        QCOMPARE(list->Cell(2, 1), QStringLiteral("Program 3"));
    }

    void listIndexIsTheLowestSelectedRow()
    {
        QWidget host;
        auto *list = makeList(&host, 6);
        QCOMPARE(list->ListIndex(), -1);
        // In this mode selectRow adds to the selection. Row 4 is picked before row 2, so the
        // result cannot depend on the order of picking.
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->selectRow(4);
        list->selectRow(2);
        QCOMPARE(list->ListIndex(), 2);
        QCOMPARE(list->cellBackground(2), List_BoxClass::Background::Selected);
        // Row 4 is selected too but is painted as an ordinary row; only the row that ListIndex
        // reports gets the selected fill. Row 6 is one past the last of the six rows and counts as
        // empty.
        QCOMPARE(list->cellBackground(4), List_BoxClass::Background::Picture);
        QCOMPARE(list->cellBackground(6), List_BoxClass::Background::Empty);
        const QColor own(Qt::magenta);
        // On the selected row the text colour ignores the column and the cell's own colour. On
        // other rows columns 0 to 2 have fixed colours, and from the sample at column 3 the own
        // colour comes through.
        QCOMPARE(list->cellTextColor(2, 3, own), QColor(QRgb(0xFFFFEE)));
        QCOMPARE(list->cellTextColor(4, 0, own), QColor(QRgb(0xD3A412)));
        QCOMPARE(list->cellTextColor(4, 1, own), QColor(QRgb(0xFFFFFF)));
        QCOMPARE(list->cellTextColor(4, 2, own), QColor(QRgb(0x6098D7)));
        QCOMPARE(list->cellTextColor(4, 3, own), own);
        list->setListIndex(-1);
        QCOMPARE(list->ListIndex(), -1);
    }

    void paintedRows()
    {
        QWidget host;
        host.resize(420, 320);
        auto *list = makeList(&host, 3);
        host.show();
        list->setListIndex(1);
        // Lets pending events run before the picture is taken.
        QTest::qWait(0);
        const QImage img = viewportImage(list);
        const int rowMid = 11;
        // Selected row: the flat fill in every column.
        for (int x : {2, 100, 300})
            QCOMPARE(rgbAt(img, x, 22 + 2), QRgb(0x0080C0));
        // Ordinary rows: the picture band.
        const QImage band = WidgetPictures::MoLCD();
        // The 240-pixel band is stretched over the 70-pixel first column, so x = 68 shows the
        // picture's column 68 * 240 / 70, rounded to 233. The sample sits near the column's right
        // edge and the row's top, away from the text.
        QCOMPARE(rgbAt(img, 68, 2), band.pixel(qRound(68 * 240.0 / 70), 2) & 0xFFFFFFu);
        QVERIFY(rgbAt(img, 68, rowMid) != QRgb(0));
        // Below the last row: black.
        for (int x : {2, 100, 300})
            QCOMPARE(rgbAt(img, x, 3 * 22 + 20), QRgb(0));
    }

    void clickSelectsAndWheelScrollsARow()
    {
        QWidget host;
        host.resize(420, 320);
        auto *list = makeList(&host, 40);
        host.show();
        QSignalSpy changed(list, &QTableWidget::itemSelectionChanged);
        // y = 49 falls into row 2, which spans 44 to 65.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, 22 * 2 + 5));
        QCOMPARE(list->ListIndex(), 2);
        QVERIFY(changed.count() >= 1);
        // One wheel step toward the user scrolls one row down; half steps accumulate.
        wheel(list->viewport(), QPoint(0, -120), QPoint(50, 50));
        QCOMPARE(list->verticalScrollBar()->value(), 1);
        // Half a step must not move the list yet, but it must be kept: the next half completes the
        // 120 that make one row.
        wheel(list->viewport(), QPoint(0, -60), QPoint(50, 50));
        QCOMPARE(list->verticalScrollBar()->value(), 1);
        wheel(list->viewport(), QPoint(0, -60), QPoint(50, 50));
        QCOMPARE(list->verticalScrollBar()->value(), 2);
        // Two full steps away from the user take the list from row 2 back to 0.
        wheel(list->viewport(), QPoint(0, 240), QPoint(50, 50));
        QCOMPARE(list->verticalScrollBar()->value(), 0);
    }

    void boundToAListScrollBar()
    {
        QWidget host;
        host.resize(460, 460);
        auto *list = makeList(&host, 40);
        list->resize(400, 400);
        // With the header hidden all 400 pixels go to the rows, which the count of 18 below
        // depends on.
        list->horizontalHeader()->hide();
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->open();
        auto *bar = new LscrollClass(&host);
        bar->setGeometry(404, 0, 16, 100);
        // The bar needs its list before SetMax, since Max is derived from the list's rows and
        // height: 40 + 1 - 18 = 23.
        bar->LSB = list;
        bar->SetMax();
        // 400 / 22 = 18 whole rows in view.
        QCOMPARE(bar->Max, 40 + 1 - 18);
        // The host is not shown, so isVisible would be false in either case; isHidden tells
        // whether the bar itself was hidden.
        QVERIFY(!bar->isHidden());
        bar->SetPosition(10);
        QCOMPARE(list->verticalScrollBar()->value(), 10);
        // Ten rows fit into the 18 in view, so there is nothing to scroll and SetMax must hide the
        // bar.
        list->setRowCount(10);
        bar->SetMax();
        QVERIFY(bar->isHidden());
    }

    void missingPictureStillPaintsSelectionAndEmptySpace()
    {
        MissingPictures missing({QStringLiteral("MoLCD")});
        QWidget host;
        host.resize(420, 320);
        auto *list = makeList(&host, 2);
        host.show();
        list->setListIndex(0);
        QTest::qWait(0);
        const QImage img = viewportImage(list);
        // The point lies in row 0, the selected one, whose fill does not need the picture. The
        // next sample, at y = 100, is below the two rows, which end at 44.
        QCOMPARE(rgbAt(img, 100, 5), QRgb(0x0080C0));
        QCOMPARE(rgbAt(img, 100, 100), QRgb(0));
    }
};

RIR5_QTEST(ListBoxTest)
#include "listbox_qtest.moc"
