// The program grid in a host window with real mouse, key and wheel events: the scroll model and
// its bar, selection, the wheel over rows and bar, low grids that leave the thumb no travel,
// missing pictures, the fills, and the exchange drag between a style-1 and a style-0 grid.
#include "banks/Bank_ModuleExchange.h"
#include "banks/ui/Bank_ModuleFills.h"
#include "banks/ui/QvlGridCont.h"
#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "support/TestSupport.h"
#include "sysex/SysexHooks.h"
#include "widgets/DarkPanelStyle.h"
#include "widgets/PopupMenu.h"
#include "widgets/WidgetPictures.h"
#include "support/QtTestMain.h"

#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

// Sends real input to QvlGridCont and checks selection, scroll position, signals and pixels of the
// painted face. init builds a fresh host, bank memory and a style-1 grid for each test, because
// the hooks, the programs and the exchange numbers are shared static state; cleanup takes host and
// hooks down again. The fills are called directly and judged by the slots they leave in BN and PR.
// In the drag test a runner catches the drag that a style-1 grid starts, and hand-made enter, move
// and drop events finish it on a style-0 grid.
class ProgramGridTest : public QObject
{
    Q_OBJECT

    QWidget *host = nullptr;
    QvlGridCont *grid = nullptr;

    // The host owns the grid, so cleanup frees it with the window. Rows is set after Populate_Bank
    // because the fill sets it to 16 itself and would undo a smaller count such as 3. Every grid
    // made here lies at the same place, on top of earlier ones.
    QvlGridCont *makeGrid(int height, int rows)
    {
        auto *g = new QvlGridCont(host);
        g->Style = 1;
        g->setGeometry(6, 6, 216, height);
        // Bank and program are looked up at each call, so the captions follow whatever slots the
        // last fill put into the grid.
        g->GetCaption = [g](int row, int column) {
            const int bank = g->BN.value(row), prog = g->PR.value(row);
            return column == 0 ? Declaration_Module::FormatPrg(bank, prog)
                               : QString::fromLatin1(Declaration_Module::RA5_PROG(bank, prog).Name());
        };
        g->show();
        g->open();
        Bank_Module::Populate_Bank(0, *g);
        g->Rows = rows;
        g->ResetTopIndex();
        return g;
    }
    // x alone decides what is hit: 60 lies over the rows, 205 on the scroll bar. The pointer is
    // moved there before the turn is sent.
    void wheel(QvlGridCont *g, int x, bool towardUser)
    {
        const QPointF at(x, 40);
        QTest::mouseMove(g, at.toPoint());
        QWheelEvent e(at, g->mapToGlobal(at), QPoint(), QPoint(0, towardUser ? -120 : 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(g, &e);
    }

private slots:
    void init()
    {
        Services::resetToDefaults();
        SysexHooks::resetAll();
        Declaration_Module::InitBankMemory();
        for (int b = 0; b < 32; ++b)
            for (int p = 0; p < 16; ++p) {
                QVL_PROGRAM &program = Declaration_Module::RA5_PROG(b, p);
                // With both bytes cleared in all 512 slots, a fill finds just what a test sets:
                // one slot for the arpeggiator, every slot for category 0.
                program.setByte(179, 0);   // category 0
                program.setByte(183, 0);   // arpeggiator off
                program.SetNameA(QByteArray("Pad ") + QByteArray::number(p + 1));
            }
        // The drag numbers are static, so a drag left half done by one test would reach the next.
        Bank_Module::resetExchange();
        host = new QWidget;
        host->resize(520, 360);
        DarkPanelStyle::apply(*host);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host));
        grid = makeGrid(133, 16);
    }
    // Runs even when a check fails and leaves the test early. The runners and sendSysex may refer
    // to locals of the finished test, so they must not survive it.
    void cleanup()
    {
        delete host;
        WidgetPictures::setProvider({});
        PopupMenu::setRunner({});
        QvlGridCont::setDragRunner({});
        Services::resetToDefaults();
    }

    void styleOneLaysOutRowsAndScrollBar()
    {
        QCOMPARE(grid->RowHeight, 22);
        QCOMPARE(grid->Cols, 1);
        QCOMPARE(grid->TextLefts[1], 64);
        QCOMPARE(grid->Max, 11);   // 16 rows, 6 fit: one row further than the last
        QVERIFY(grid->scrollVisible);
        grid->Value = 5;
        // Fits a bar of 133 pixels less two arrows of 16 and a thumb of 42: 59 pixels of travel,
        // and 5 * 59 / 11 cut to a whole number is 26.
        QCOMPARE(grid->CalculateTop(), 26);
        // Back to the top, or the thumb would cover the track pixel at y 80 that is read below.
        grid->Value = 0;

        const QImage face = grid->face();
        face.save(TestSupport::outputDir() + QStringLiteral("/program_grid.png"));
        QCOMPARE(face.pixelColor(100, 21), QColor(124, 124, 124));   // the line under row 0
        QCOMPARE(face.pixelColor(198, 60), QColor(36, 36, 36));      // the strip before the bar
        QCOMPARE(face.pixelColor(201, 80), QColor(69, 69, 69));      // the track below the thumb

        // Three rows fit: not scrollable, but the bar is still drawn; below them plain black.
        QvlGridCont *few = makeGrid(133, 3);
        QCOMPARE(few->Max, 2);
        QVERIFY(!few->scrollVisible);
        const QImage fewFace = few->face();
        // Three rows of 22 end at y 66, so y 100 is below them and y 30 beside them.
        QCOMPARE(fewFace.pixelColor(100, 100), QColor(0, 0, 0));
        QCOMPARE(fewFace.pixelColor(0, 100), QColor(0, 0, 0));       // no frame below the rows
        QCOMPARE(fewFace.pixelColor(0, 30), QColor(124, 124, 124)); // the frame beside them
        QCOMPARE(fewFace.pixelColor(201, 80), QColor(69, 69, 69));
    }

    void pressesKeysAndDoubleClicksSelectRows()
    {
        QSignalSpy changed(grid, &QvlGridCont::ValueChanged);
        QSignalSpy doubled(grid, &QvlGridCont::mouse_DoubleClick);
        // The fill left no row selected (-1), so the first Down lands on row 0.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->Row, 0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.last().at(0).toInt(), 0);

        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(50, 2 * 22 + 5));
        QCOMPARE(grid->Row, 2);
        QTest::qWait(600);   // beyond the double-click time
        QTest::mouseClick(grid, Qt::RightButton, {}, QPoint(50, 2 * 22 + 5));   // style 1: a press like any
        // One signal each for the key, the left press and the right press, though the last chose
        // the row already selected.
        QCOMPARE(changed.size(), 3);
        // Follows the right click without a pause, so it counts as a double click and raises no
        // further ValueChanged.
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(50, 2 * 22 + 5));
        QCOMPARE(doubled.size(), 1);
        QCOMPARE(changed.size(), 3);

        // Below the last row: the last row. Down past the view scrolls, stopping at Max - 1.
        QTest::qWait(600);
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(60, 130));
        QCOMPARE(grid->Row, 5);
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
        // 20 steps from row 5 would reach 25; the selection stops at the last row, and rows 10 to
        // 15 fill the view. The empty row at TopIndex 11 is not reached by key.
        QCOMPARE(grid->Row, 15);
        QCOMPARE(grid->TopIndex, 10);
        const int before = int(changed.size());
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(int(changed.size()), before);
    }

    void wheelAndBarMoveTheView()
    {
        wheel(grid, 60, true);   // over the rows, toward the user: the view moves down
        QCOMPARE(grid->TopIndex, 1);
        wheel(grid, 205, true);  // over the bar the same turn moves it up
        QCOMPARE(grid->TopIndex, 0);
        // 30 turns are far more than Max, so this checks the stop and not just the step.
        for (int i = 0; i < 30; ++i)
            wheel(grid, 60, true);
        QCOMPARE(grid->TopIndex, 11);   // one empty row below the last

        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(205, 8));   // up arrow: LargeChange 10
        QCOMPARE(grid->TopIndex, 1);
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(205, 125)); // down arrow
        QCOMPARE(grid->TopIndex, 11);

        // With the view at the top the thumb starts at offset 0 and its middle is at y 37. The
        // drag ends at y 107, 70 pixels on, which is more than the 59 of travel, so view and Value
        // must both stop at Max.
        grid->ResetTopIndex();
        const int thumbMiddle = 16 + grid->CalculateTop() + 21;
        QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(205, thumbMiddle));
        QTest::mouseMove(grid, QPoint(205, 16 + 21 + 70));   // beyond the end of the travel
        QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(205, 16 + 21 + 70));
        QCOMPARE(grid->TopIndex, 11);
        QCOMPARE(grid->Value, 11);
    }

    void lowGridsLeaveTheThumbNoTravel_data()
    {
        QTest::addColumn<int>("height");
        // Arrows and thumb take 74 pixels together: height 74 leaves a travel of exactly 0, and 60
        // a negative one. Turning pixels into rows must not divide by that.
        QTest::newRow("60") << 60;
        QTest::newRow("74") << 74;
    }
    void lowGridsLeaveTheThumbNoTravel()
    {
        QFETCH(int, height);
        QvlGridCont *low = makeGrid(height, 16);
        QVERIFY(low->scrollVisible);
        // A value other than 0, since 0 would put the thumb at the top on a grid of any height.
        low->Value = 3;
        QCOMPARE(low->CalculateTop(), 0);
        low->Value = 0;
        QTest::mousePress(low, Qt::LeftButton, {}, QPoint(205, 30));
        QTest::mouseMove(low, QPoint(205, 50));
        QTest::mouseRelease(low, Qt::LeftButton, {}, QPoint(205, 50));
        QVERIFY(!low->drag_On);
        wheel(low, 60, true);
        wheel(low, 205, false);
        QVERIFY(!low->face().isNull());
    }

    void missingPicturesAreSkipped()
    {
        WidgetPictures::setProvider([](const QString &) { return QImage(); });
        // Row 1 covers y 22 to 43, so the pixel at y 30 belongs to the selected row and the one at
        // y 5 to unselected row 0.
        grid->ListIndex(1);
        const QImage face = grid->face();
        QCOMPARE(face.pixelColor(180, 30), QColor(78, 78, 78));   // the selected row's fill
        QCOMPARE(face.pixelColor(180, 5), QColor(0, 0, 0));       // no row picture: plain
    }

    void fillsListSlotsAndClearTheSelection()
    {
        // Selected first, so that the -1 after the fill shows the selection was cleared.
        grid->ListIndex(4);
        Declaration_Module::RA5_PROG(5, 9).setByte(183, 1);
        Bank_Module::Populate_Arp(*grid);
        QCOMPARE(grid->Rows, 1);
        QCOMPARE(grid->BN.value(0), 5);
        QCOMPARE(grid->PR.value(0), 9);
        QCOMPARE(grid->Row, -1);

        // Only a menu of 16 entries is dismissed. With any other count the answer 0 would pick
        // category 0 and the grid would show 512 rows instead of 1.
        PopupMenu::setRunner([](const QList<PopupEntry> &entries, const QPoint &) {
            return entries.size() == 16 ? PopupMenu::NoChoice : 0;
        });
        grid->ListIndex(0);
        Bank_Module::Populate_Cat_Menu(*grid);   // dismissed
        QCOMPARE(grid->Rows, 1);
        QCOMPARE(grid->Row, 0);
        PopupMenu::setRunner([](const QList<PopupEntry> &, const QPoint &) { return 0; });
        Bank_Module::Populate_Cat_Menu(*grid);
        QCOMPARE(grid->Rows, 512);

        // Default-built programs count as not generated, so the fill from them must leave the 512
        // rows alone.
        for (auto &k : Declaration_Module::MW_Kid)
            k = QVL_PROGRAM();
        Bank_Module::Populate_FromKids(*grid);   // nothing generated: unchanged
        QCOMPARE(grid->Rows, 512);
        Bank_Module::Populate_Bank(7, *grid);
        QCOMPARE(grid->Rows, 16);
        QCOMPARE(grid->BN.value(15), 7);
        QCOMPARE(grid->PR.value(15), 15);
    }

    void aShiftDragStartsAnExchangeThatAStyleZeroGridCompletes()
    {
        QList<QByteArray> sent;
        // Both hooks have to say yes: off line or after a refused dump the exchange stops before
        // both slots are written.
        Services::sendSysex = [&](const QByteArray &m) { sent.append(m); return true; };
        Services::instrumentOnLine = [] { return true; };
        std::optional<Bank_Module::DragItem> started;
        // Keeps the item in place of running a drag, so the mouse events below return and the test
        // plays the drop itself.
        QvlGridCont::setDragRunner([&](QvlGridCont &, const Bank_Module::DragItem &item) { started = item; });

        // A standalone style-1 grid: its source reads as bank -1.
        QTest::mousePress(grid, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 27));
        QTest::mouseMove(grid, QPoint(60, 40));
        QTest::mouseRelease(grid, Qt::LeftButton, Qt::ShiftModifier, QPoint(60, 40));
        QVERIFY(started.has_value());
        QCOMPARE(started->text, QStringLiteral("Obj_Bank"));
        // The picture leaves out the 20 pixels on the right that hold the scroll bar.
        QCOMPARE(started->image.width(), 216 - 20);
        QCOMPARE(Bank_Module::Exch_Bn_A, -1);
        QVERIFY(Bank_Module::dragprg_OBJ);

        // Grids of a control array indexed by bank, the target of style 0.
        auto *source = makeGrid(133, 16);
        // The index serves as the bank number of the exchange: 0 for this grid, 16 for the target,
        // where the grid without an index gave -1.
        source->setIndex(0);
        auto *target = new QvlGridCont(host);
        target->Style = 0;
        target->setIndex(16);
        target->setGeometry(260, 6, 216, 300);
        target->show();
        target->open();
        QVERIFY(target->acceptDrops());
        // Alt starts the drag just as Shift did. y 71 divided by the row height 22 gives row 3,
        // the source program.
        QTest::mousePress(source, Qt::LeftButton, Qt::AltModifier, QPoint(50, 3 * 22 + 5));
        QTest::mouseMove(source, QPoint(60, 3 * 22 + 9));
        QTest::mouseRelease(source, Qt::LeftButton, Qt::AltModifier, QPoint(60, 3 * 22 + 9));
        QCOMPARE(Bank_Module::Exch_Bn_A, 0);
        QCOMPARE(Bank_Module::Exch_Pr_A, 3);

        QMimeData mime;
        // The same text as the started item carries; the enter event must be accepted with it.
        mime.setText(QStringLiteral("Obj_Bank"));
        QDragEnterEvent enter(QPoint(40, 10), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        // Style 0 has rows of 46 pixels here, so y 240 is row 5. The move already sets the B
        // numbers, before anything is dropped.
        QDragMoveEvent over(QPoint(40, 5 * 46 + 10), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &over);
        QCOMPARE(Bank_Module::Exch_Bn_B, 16);
        QCOMPARE(Bank_Module::Exch_Pr_B, 5);
        QDropEvent drop(QPointF(40, 5 * 46 + 10), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCOMPARE(sent.size(), 2);
        // The bytes after F0105A02 are bank and program: 10 05 is bank 16, program 5, the target,
        // which goes out before the source 00 03.
        QCOMPARE(sent[0].left(6), QByteArray::fromHex("F0105A021005"));
        QCOMPARE(sent[1].left(6), QByteArray::fromHex("F0105A020003"));
        // A finished drop forgets the drag item and the source, so nothing is left for a later
        // drop to exchange.
        QVERIFY(!Bank_Module::DPR.has_value());
        QCOMPARE(Bank_Module::Exch_Bn_A, -1);
    }
};

RIR5_QTEST(ProgramGridTest)
#include "program_grid_qtest.moc"
