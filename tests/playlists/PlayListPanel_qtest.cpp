// The play-list panel in a small host, as the bank browser holds it: dumps through the SysEx
// dispatcher, the list buttons, Up, Down, "Insert Current" and a dragged row with real mouse
// events, the cell colours, the layout at the browser's height, the wheel, and a screenshot.
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Program_Module.h"
#include "core/QVL_PROGRAM.h"
#include "core/Services.h"
#include "playlists/PlayList_Class.h"
#include "playlists/ui/PlayListBox.h"
#include "playlists/ui/PlayListCont.h"
#include "playlists/ui/PlayListDumps.h"
#include "support/TestSupport.h"
#include "sysex/Program_Module_Receive.h"
#include "sysex/SysexHooks.h"
#include "widgets/LscrollClass.h"
#include "widgets/QvLBut.h"
#include "widgets/WindowKit.h"
#include "support/QtTestMain.h"

#include <QLabel>
#include <QtTest>

namespace {

// A play-list dump of `length` bytes; list j, entry i names bank (j + i) % 32, program i % 16.
QByteArray dump(int length)
{
    // A length of 325 gives exactly 4 header bytes, 4 * 40 * 2 = 320 payload bytes and the closing
    // F7.
    QByteArray m = QByteArray::fromHex("F0105A5C");
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 40; ++i)
            m.append(char((j + i) % 32)).append(char(i % 16));
    // The spare zeros allow lengths up to 329; the cut below leaves one byte free for F7.
    m.append(QByteArray(4, '\0'));
    m = m.left(length - 1);
    m.append(char(0xF7));
    return m;
}

QStringList column(const PlayListBox *list, int c)
{
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r)
        out << list->Cell(r, c);
    return out;
}

// The point is in viewport coordinates and follows the scroll position, so the row must be in view
// for a mouse event to reach it.
QPoint rowCentre(const PlayListBox *list, int row)
{
    return QPoint(40, list->rowViewportPosition(row) + PlayListBox::RowHeight / 2);
}

} // namespace

// Each test gets a new host and panel, but the bank memory and the four play lists are global:
// initTestCase fills the first once, and init empties the lists so that no test sees the entries
// of the one before.
class PlayListPanelTest : public QObject
{
    Q_OBJECT

    QWidget *host = nullptr;
    PlayListCont *panel = nullptr;

    PlayListBox *play() const { return panel->Play(); }
    void click(QvLBut *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5)); }

private slots:
    void initTestCase()
    {
        Services::resetToDefaults();
        SysexHooks::resetAll();
        Declarations::QHEAD = Declarations::defaultHeader();
        Services::categoryName = [](int c) { return c == 3 ? QStringLiteral("Bass") : QStringLiteral("Pad"); };
        Declaration_Module::InitBankMemory();
        // The name carries the bank and program numbers, counted from 0, so a cell text such as
        // "Prog 2-0" tells which program it was taken from.
        for (int b = 0; b < 32; ++b)
            for (int p = 0; p < 16; ++p)
                Declaration_Module::RA5_PROG(b, p).SetNameA(QStringLiteral("Prog %1-%2").arg(b).arg(p));
        Declaration_Module::RA5_PROG(2, 1).SetCat(3);
    }

    void init()
    {
        host = new QWidget;
        host->resize(400, 534);
        WindowKit::paintBackground(host); // the browser's dark panel behind it
        panel = new PlayListCont(host);
        panel->setGeometry(0, 0, 378, 534);
        // The callback reads the panel member at the time of the call, so it hands out the panel
        // of the test that is running.
        PlayListDumps::install([this] { return panel; });
        // An empty payload leaves all 40 entries of the list empty, which undoes the dumps of
        // earlier tests.
        for (int j = 0; j < 4; ++j)
            Ror_2_Module::PLAY_LIST(j).Load_Dump(j, QByteArray());
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host));
    }

    void cleanup()
    {
        // The hooks go before the host, because the callback given to PlayListDumps would
        // otherwise still hand out a panel that has been destroyed.
        SysexHooks::resetAll();
        delete host;
    }

    void beforeAnyListTheListIsEmpty()
    {
        // Until a list button is clicked or a dump arrives the table has no rows at all; an empty
        // list that has been chosen shows 40 blank ones.
        QCOMPARE(play()->rowCount(), 0);
        QCOMPARE(panel->Stat()->text(), QStringLiteral("Play List"));
        QCOMPARE(panel->BUT_list(2)->Caption, QStringLiteral("List 3"));
        QCOMPARE(panel->BUT_insert()->Caption, QStringLiteral("Insert Current"));
    }

    void dumpRedrawsTheChosenListAndShortMessagesChangeNothing()
    {
        click(panel->BUT_list(2));
        QCOMPARE(panel->Cur_Play, 2);
        QCOMPARE(column(play(), 1), QStringList(40, QString())); // all empty before a dump

        Program_Module::MIDIExclRec(dump(325));
        QStringList positions;
        for (int i = 1; i <= 40; ++i)
            positions << QString::number(i);
        QCOMPARE(column(play(), 0), positions);
        QCOMPARE(panel->Stat()->text(), QStringLiteral("Play List 3. (40)"));
        QCOMPARE(panel->Cur_Play, 2); // the dump keeps the list the user chose
        // List 2, entry 0 names bank 2, program 0; entry 1 bank 3, program 1.
        QCOMPARE(play()->Cell(0, 1), QStringLiteral("U-3 01"));
        QCOMPARE(play()->Cell(0, 2), QStringLiteral("Prog 2-0"));
        // Captions count bank and program from 1, the hidden columns 4 and 5 from 0: bank 3,
        // program 1 reads "U-4 02" but is stored as "3" and "1".
        QCOMPARE(play()->Cell(1, 1), QStringLiteral("U-4 02"));
        QCOMPARE(play()->Cell(1, 4), QStringLiteral("3"));
        QCOMPARE(play()->Cell(1, 5), QStringLiteral("1"));

        // A 5C message too short to be a play list: nothing changes, model or rows.
        play()->setCell(0, 1, QStringLiteral("marker"));
        // A redraw would have put "U-3 01" back over the marker, so its survival shows that the
        // rows were not touched; the model is checked apart.
        Program_Module::MIDIExclRec(dump(100));
        QCOMPARE(play()->Cell(0, 1), QStringLiteral("marker"));
        QCOMPARE(Ror_2_Module::PLAY_LIST(2).EntryBank(0), 2);

        // Another list, then back: the second choice shows the list again, with no row selected.
        click(panel->BUT_list(0));
        QCOMPARE(play()->Cell(0, 1), QStringLiteral("U-1 01"));
        QCOMPARE(panel->Stat()->text(), QStringLiteral("Play List 1. (40)"));
        QCOMPARE(play()->ListIndex(), -1);
    }

    void upAndDownSwapRowsAndModel()
    {
        Program_Module::MIDIExclRec(dump(325));
        PlayList_Class &list = Ror_2_Module::PLAY_LIST(0);
        QTest::mouseClick(play()->viewport(), Qt::LeftButton, {}, rowCentre(play(), 4));
        QCOMPARE(play()->ListIndex(), 4);
        // List 0 holds bank 3, program 3 in row 3 and bank 4, program 4 in row 4, so the two
        // captions differ and a swap shows.
        const QString fourth = play()->Cell(3, 1), fifth = play()->Cell(4, 1);
        click(panel->BUT_UP());
        QCOMPARE(play()->Cell(3, 1), fifth);
        QCOMPARE(play()->Cell(4, 1), fourth);
        QCOMPARE(list.get_Text1(3), fifth);
        QCOMPARE(list.get_Text1(4), fourth);
        QCOMPARE(play()->Cell(3, 4).toInt(), list.EntryBank(3));
        QCOMPARE(play()->ListIndex(), 3);
        // Positions belong to the row, not to the entry, and stay 4 and 5 after the swap.
        QCOMPARE(play()->Cell(3, 0), QStringLiteral("4"));
        QCOMPARE(play()->Cell(4, 0), QStringLiteral("5"));

        click(panel->BUT_DN());
        QCOMPARE(play()->Cell(3, 1), fourth);
        QCOMPARE(play()->ListIndex(), 4);

        // The moves that cannot happen change nothing: first row up, last row down, no selection.
        const QStringList before = column(play(), 1);
        const struct { int row; QvLBut *button; } still[] = {{0, panel->BUT_UP()}, {39, panel->BUT_DN()}, {-1, panel->BUT_UP()}, {-1, panel->BUT_DN()}};
        for (const auto &c : still) {
            play()->setListIndex(c.row);
            click(c.button);
            QCOMPARE(column(play(), 1), before);
            QCOMPARE(play()->ListIndex(), c.row);
        }
    }

    void insertCurrentReplacesTheSelectedEntryOrTheFirst()
    {
        Program_Module::MIDIExclRec(dump(325));
        // Both count from 0: bank 2, program 1 is the program that initTestCase gave category 3,
        // hence "U-3 02" and "Bass".
        Program_Module::Cur_SBn = 2;
        Program_Module::Cur_SPr = 1;
        click(panel->BUT_insert()); // nothing selected: position 1
        QCOMPARE(play()->Cell(0, 1), QStringLiteral("U-3 02"));
        QCOMPARE(play()->Cell(0, 3), QStringLiteral("Bass"));
        play()->setListIndex(11);
        click(panel->BUT_insert());
        QCOMPARE(play()->Cell(11, 1), QStringLiteral("U-3 02"));
        QCOMPARE(play()->ListIndex(), 11);
        QCOMPARE(play()->rowCount(), 40);
        QCOMPARE(Ror_2_Module::PLAY_LIST(0).EntryProg(11), 1);
    }

    void draggedRowIsTakenIntoTheListAndSendDoesNothing()
    {
        Program_Module::MIDIExclRec(dump(325));
        click(panel->BUT_list(1));
        const QString third = play()->Cell(2, 1);
        QTest::mousePress(play()->viewport(), Qt::LeftButton, {}, rowCentre(play(), 2));
        QTest::mouseMove(play()->viewport(), rowCentre(play(), 4));
        QTest::mouseMove(play()->viewport(), rowCentre(play(), 7));
        QTest::mouseRelease(play()->viewport(), Qt::LeftButton, {}, rowCentre(play(), 7));
        QCOMPARE(play()->Cell(7, 1), third);
        QStringList positions;
        // The numbers in column 0 must run from 1 to 40 again, although a row was taken out at 2
        // and put in at 7.
        for (int i = 1; i <= 40; ++i)
            positions << QString::number(i);
        QCOMPARE(column(play(), 0), positions);
        const QStringList dragged = column(play(), 1);

        click(panel->BUT_send());
        // Choosing another list and coming back fills the rows from the model again, so the order
        // seen on screen is lost unless the model has it too.
        click(panel->BUT_list(0));
        click(panel->BUT_list(1));
        QCOMPARE(column(play(), 1), dragged); // the model took the dragged order
    }

    void cellsLayoutAndWheel()
    {
        Program_Module::MIDIExclRec(dump(325));
        // Row 1 is selected and its cells turn black; row 0 is not and shows a colour of its own
        // for each column.
        play()->setListIndex(1);
        const struct { int row, col; QColor colour; } cells[] = {
            {0, 0, QColor(0xD3, 0xA4, 0x12)}, {0, 1, QColor(0xEB, 0xBD, 0x54)}, {0, 2, QColor(0xFF, 0xFF, 0xFF)},
            {0, 3, QColor(0x60, 0x98, 0xD7)}, {1, 0, Qt::black}, {1, 3, Qt::black}};
        for (const auto &c : cells)
            QCOMPARE(play()->cellTextColor(c.row, c.col), c.colour);
        const QImage shot = play()->viewport()->grab().toImage();
        QCOMPARE(shot.pixelColor(30, 5 * PlayListBox::RowHeight + 2), PlayListBox::Fill);
        QVERIFY(play()->isColumnHidden(4) && play()->isColumnHidden(5));

        // Layout at the browser's height, then at the design height.
        const struct { int h, list, buttons; } sizes[] = {{534, 446, 503}, {520, 432, 489}};
        for (const auto &s : sizes) {
            panel->resize(378, s.h);
            QCOMPARE(play()->height(), s.list);
            for (QvLBut *b : {panel->BUT_insert(), panel->BUT_UP(), panel->BUT_DN(), panel->BUT_send()})
                QCOMPARE(b->y(), s.buttons);
            QCOMPARE(panel->BUT_list(0)->y(), 22);
            QCOMPARE(panel->LS()->y(), 50);
        }

        panel->resize(378, 534);
        for (int step = 0; step < 3; ++step) {
            QWheelEvent wheel(QPointF(40, 40), play()->viewport()->mapToGlobal(QPointF(40, 40)), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // sendEvent returns after the event has been handled, so both positions can be
            // compared at once.
            QApplication::sendEvent(play()->viewport(), &wheel);
            QCOMPARE(panel->LS()->Value, play()->topRow());
        }
        // Without this the comparison in the loop would also pass if the wheel moved nothing and
        // both stayed at 0.
        QVERIFY(play()->topRow() > 0);
        QVERIFY(host->grab().save(TestSupport::outputDir() + QStringLiteral("/playlist-panel.png")));
    }
};

RIR5_QTEST(PlayListPanelTest)
#include "PlayListPanel_qtest.moc"
