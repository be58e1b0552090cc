// The Step Sequencer Templates window and its row grid, offscreen with real clicks and wheel
// turns: the grid's scrolling and selection, the commands of the menu bar, the store file at
// quit, and a template applied to the edit program and sent to the loopback port.
#include "editor/PanelTestRig.h"
#include "QuitReport.h"

#include "core/Miscellenous.h"
#include "core/Services.h"
#include "core/Seqen_Module.h"
#include "menus/ui/Menus.h"
#include "sysex/NewRejModule.h"
#include "sysex/SysexHooks.h"
#include "templates/Seq_Module.h"
#include "templates/TemplateStoreFile.h"
#include "templates/ui/SeqGridCont.h"
#include "templates/ui/Seq_Lib_Win.h"
#include "templates/ui/TemplateGridBar.h"
#include "widgets/QvLBut.h"
#include "support/QtTestMain.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using PanelTestRig::bytes;
using PanelTestRig::nrpn;

namespace {

// Only byte 600 takes the fill, so two records made with different values differ in that one place
// and otherwise hold what INITIALIZE() sets.
QByteArray seqRecord(int fill)
{
    QVL_PROGRAM p;
    p.INITIALIZE();
    QByteArray r = p.Data();
    r[600] = char(fill);
    return r;
}

// Folder and file name are joined with no separator between them, so PREFER_FOLDER() has to bring
// its own.
QString seqStorePath()
{
    return NewRejModule::PREFER_FOLDER() + QString::fromLatin1(TemplateStoreFile::SequencerStoreName);
}

// Qt counts 120 as one wheel notch, and a negative angle turns the wheel towards the user.
// sendEvent() delivers at once and does not take ownership, so the event may live on the stack and
// the caller can check the result on the next line.
void wheel(QWidget *w, const QPoint &at, int angleY)
{
    QWheelEvent e(QPointF(at), w->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, angleY), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// A negative index looks the entry up by name alone, otherwise by name and zero-based index. The
// result is false when no such item is found or Menus::choose() refuses it; true does not say that
// the command changed anything, so the callers check its effect themselves.
bool choose(QWidget *window, const char *name, int index = -1)
{
    MenuItem *item = index < 0 ? Menus::item(window, QString::fromLatin1(name))
                               : Menus::item(window, QString::fromLatin1(name), index);
    return item && Menus::choose(window, *item);
}

} // namespace

class SeqTemplatesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> host;

    // A grid alone, 321 wide, holding n templates.
    SeqGridCont *grid(int n, int height)
    {
        // The old host goes with this assignment and takes its child grid and bar along, so
        // pointers from an earlier grid() call must not be used after the next one.
        host = std::make_unique<QWidget>();
        host->resize(400, 400);
        auto *g = new SeqGridCont(host.get());
        g->setGeometry(0, 0, 321, height);
        g->open();
        // The store is shared by the whole program, so it is emptied before the n records go in;
        // otherwise a second grid() in the same test would also show the first one's templates.
        Seq_Module::sequencerStore().clear();
        for (int i = 0; i < n; ++i)
            g->SeqTemp_Add(seqRecord(i));
        // A child counts as visible only when its parents are shown, so without this the
        // isVisible() check on the bar would fail.
        host->show();
        g->showStore();
        g->PaintMe();
        g->SetMax();
        return g;
    }

private slots:
    void init()
    {
        // Qt Test calls init() before each test slot. The hooks are set after the reset, so that
        // these are the ones in force during the test.
        PanelTestRig::reset();
        Seq_Module::sequencerStore().clear();
        SysexHooks::sequencerTemplates = [] { return Seq_Module::sequencerStore().records(); };
        SysexHooks::addSequencerTemplate = [](const QByteArray &r) { Seq_Lib_Win::addLoadedTemplate(r); };
        Services::saveSequencerTemplates = [] { return Seq_Lib_Win::saveStoreAtQuit(); };
        // With the old file gone, a size read after a quit can only come from that test's own
        // write.
        QFile::remove(seqStorePath());
    }

    void gridScrollsByStripAndWheel()
    {
        SeqGridCont *g = grid(12, 230);
        // Five rows of 46 fit into 230, which leaves seven of the twelve out of sight. Max is one
        // more than that, 8, so the last position shows four rows and an empty slot.
        QCOMPARE(g->Max, 8);
        QVERIFY(g->scrollVisible);
        QVERIFY(g->bar()->isVisible());
        g->SetPosition(3);
        QCOMPARE(g->TopIndex, 3);
        QCOMPARE(g->CalculateTop(), 58); // the thumb covers y 74..116
        TemplateGridBar *bar = g->bar();
        // The top of 58 counts from 16 below the bar's upper edge, hence 74. A click at y 70 is
        // just above the thumb and pages back; from 3 the page stops at 0.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(8, 70));
        QCOMPARE(g->TopIndex, 0);
        // Back to 3, so that the thumb covers 74..116 again and y 120 lies just below it. That
        // page stops at Max.
        g->SetPosition(3);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(8, 120));
        QCOMPARE(g->TopIndex, 8);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(8, 5)); // top arrow: LargeChange
        QCOMPARE(g->TopIndex, 0);
        // A wheel notch over the rows moves the list, and the bar shows the new position.
        wheel(g, QPoint(100, 100), -120);
        QCOMPARE(g->TopIndex, 1);
        QCOMPARE(g->Value(), 1);
        QCOMPARE(bar->Value, 1);
        // Over the bar the same notch moves the other way.
        wheel(bar, QPoint(8, 100), -120);
        QCOMPARE(g->TopIndex, 0);
        // Rows that all fit: no bar, and the wheel changes nothing.
        SeqGridCont *fits = grid(5, 230);
        // Five rows of 46 fill the 230 exactly, the largest count that needs no bar.
        QVERIFY(!fits->scrollVisible);
        wheel(fits, QPoint(100, 100), -120);
        QCOMPARE(fits->TopIndex, 0);
    }

    // A bar 46 high leaves the thumb no room to travel: the scale is 0 and the thumb stays at the
    // top whatever the position, while the arrows must still move the list.
    void gridTooShortForItsThumbStillSteps()
    {
        SeqGridCont *g = grid(2, 46);
        QVERIFY(g->scrollVisible);
        // One row of the two fits, one is out of sight, and Max is again one more than that.
        QCOMPARE(g->Max, 2);
        QCOMPARE(g->bar()->scale(), 0.0f);
        QCOMPARE(g->CalculateTop(), 0);
        QTest::mouseClick(g->bar(), Qt::LeftButton, {}, QPoint(8, 40)); // bottom arrow
        QCOMPARE(g->TopIndex, 2);
        QCOMPARE(g->CalculateTop(), 0);
    }

    void gridSelectsByClickAndKeys()
    {
        SeqGridCont *g = grid(3, 230);
        QSignalSpy chosen(g, &SeqGridCont::ValueChanged);
        // y is 4 * 46 + 10 = 194, in slot 4, but there are only rows 0 to 2: a click below the
        // last template selects the last one.
        QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(100, 4 * 46 + 10)); // the fifth slot
        QCOMPARE(g->Row, 2);
        // 100 / 46 gives row 2, which is already selected.
        QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(g->Row, 2);
        QCOMPARE(chosen.count(), 2); // the same row again raises again
        QTest::mouseClick(g, Qt::RightButton, {}, QPoint(100, 10));
        QCOMPARE(g->Row, 2);
        g->Increment(1); // no row below: nothing
        QCOMPARE(chosen.count(), 2);
        // Pairs of x and expected column, mostly on both sides of an edge: the columns begin at 0,
        // 40, 180 and 320 or just before it, and from 340 on the answer is 4.
        const QList<QPair<int, int>> columns{{39, 0}, {40, 1}, {179, 1}, {180, 2}, {319, 2}, {339, 3}, {340, 4}};
        for (const auto &c : columns)
            QCOMPARE(g->find_column(c.first), c.second);

        SeqGridCont *many = grid(12, 230);
        many->SetPosition(3);
        many->Row = 4;
        many->Increment(1);
        // Rows 3 to 7 were in view, so row 5 was visible already; the list moves one on with the
        // selection all the same.
        QCOMPARE(many->Row, 5);
        QCOMPARE(many->TopIndex, 4);
        many->ResetTopIndex();
        QCOMPARE(many->Row, -1);
        QCOMPARE(many->TopIndex, 0);
        QCOMPARE(many->Value(), 0);
        // With nothing selected (-1) a step back lands on row 0 and does not go further below
        // zero.
        many->Increment(-1);
        QCOMPARE(many->Row, 0);
    }

    void rowPictureFromTheCaptions()
    {
        SeqGridCont *g = grid(2, 230);
        g->GetCaption = [](int row, int column) { return column == 1 ? QStringLiteral("Row %1").arg(row) : QString(); };
        g->Row = 1;
        const QImage plain = g->f_drawRow(0);
        const QImage selected = g->f_drawRow(1);
        QCOMPARE(plain.size(), QSize(301, 46));
        // This pixel lies clear of the caption and of the bottom line, so it shows the background
        // of a selected row alone.
        QCOMPARE(selected.pixelColor(290, 5), QColor(0x4E, 0x4E, 0x4E));
        QCOMPARE(selected.pixelColor(150, 45), QColor(0x7C, 0x7C, 0x7C));
        QCOMPARE(plain.pixelColor(150, 45), QColor(0x7C, 0x7C, 0x7C));
        // Which pixels the letters cover depends on the font, so one pure white pixel anywhere in
        // the caption's area is enough.
        bool white = false;
        for (int x = 6; x < 80 && !white; ++x)
            for (int y = 15; y < 29 && !white; ++y)
                white = selected.pixelColor(x, y) == QColor(Qt::white);
        QVERIFY(white);
    }

    void windowCommandsAndStoreAtQuit()
    {
        Seq_Lib_Win::Window *w = Seq_Lib_Win::Seq_Lib_Win();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(Seqen_Module::Seq_LibWin_ON);
        QVERIFY(w->SeqGrid()->isHidden());
        QCOMPARE(w->windowTitle(), QStringLiteral("Step Sequencer Templates"));

        // Nothing to act on yet.
        PanelTestRig::port()->clearSent();
        // The commands are found and run even with an empty store; that they did nothing shows in
        // the count and in the port.
        QVERIFY(choose(w, "SequencerSend"));
        QVERIFY(choose(w, "EditCopySequence"));
        QVERIFY(choose(w, "EditPasteSequence"));
        QCOMPARE(Seq_Module::SEQ_COL_count, 0);
        QVERIFY(PanelTestRig::sent().isEmpty());

        for (int i = 0; i < 3; ++i)
            QVERIFY(choose(w, "EditAddCurrent"));
        QCOMPARE(Seq_Module::SEQ_COL_count, 3);
        QVERIFY(!w->SeqGrid()->isHidden());
        // Column 0 numbers the templates from 1 while rows count from 0; column 1 holds the name.
        QCOMPARE(w->SeqGrid_GetCaption(0, 0), QStringLiteral("1"));
        QCOMPARE(w->SeqGrid_GetCaption(2, 1), Declaration_Module::EVL_EDIT.nameText());

        // Esc (File > Exit) hides; the quit writes the store all the same.
        QVERIFY(choose(w, "FileExit"));
        QVERIFY(w->isHidden());
        QVERIFY(Seqen_Module::Seq_LibWin_ON);
        Services::askYesNo = [](const QString &) { return true; };
        // QUITED is static and outlives the quit, so it is cleared before, for a fresh start, and
        // again after, so that later tests do not run as if the program were quitting. QuitApp()
        // returns false when the quit goes ahead.
        Miscellenous::QUITED = false;
        QVERIFY(!Miscellenous::QuitApp());
        Miscellenous::QUITED = false;
        // Two markers of 13 bytes around three records of 4096: 26 + 12288 = 12314.
        QCOMPARE(QFileInfo(seqStorePath()).size(), 12314);

        Seq_Lib_Win::ShowMe();
        QCOMPARE(Seq_Module::SEQ_COL_count, 3);
        QVERIFY(choose(w, "EditClearAll"));
        QVERIFY(w->SeqGrid()->isHidden());
        QVERIFY(Seq_Lib_Win::saveStoreAtQuit());
        QCOMPARE(QFileInfo(seqStorePath()).size(), 26);

        // "USER 3": the sixteen programs of bank U-3, in order.
        QVERIFY(choose(w, "LoadfromUSER", 2));
        // Index 2 is the third entry, "USER 3", and the same zero-based number picks the bank in
        // RA5_PROG.
        QCOMPARE(Seq_Module::SEQ_COL_count, 16);
        for (int p = 0; p < 16; ++p)
            QCOMPARE(w->SeqGrid_GetCaption(p, 1), Declaration_Module::RA5_PROG(2, p).nameText());

        // The form's height 314 gives six whole rows and the SEND button on the grid's foot.
        w->face()->resize(471, 314);
        // 6 * 46 = 276, and the button's top is 16 above that foot, at 260.
        QCOMPARE(w->SeqGrid()->height(), 276);
        QCOMPARE(w->ButSend()->y(), 260);

        const QString shot = QDir(TestSupport::outputDir()).filePath(QStringLiteral("sequencer_templates_window.png"));
        QVERIFY(w->grab().save(shot));
    }

    // A store the quit cannot write is named in the quit's list with the reason it failed.
    void aFailedWriteAtQuitIsNamedWithItsReason()
    {
        Seq_Lib_Win::ShowMe();
        QVERIFY(Seq_Lib_Win::existing());
        QVERIFY(choose(Seq_Lib_Win::existing(), "EditAddCurrent"));
        // init() has removed the store file, so a folder can be made at its path. The label must
        // match the quit's wording exactly, since the line is compared from its start.
        const QString problem = QuitReport::blockedStoreProblem(seqStorePath(), QStringLiteral("sequencer templates"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void sendingATemplateWhilePlaying()
    {
        Seq_Lib_Win::Window *w = Seq_Lib_Win::Seq_Lib_Win();
        Seq_Lib_Win::ShowMe();
        w->face()->resize(471, 314);
        QVERIFY(choose(w, "EditClearAll"));
        QVERIFY(!Seq_Lib_Win::Seq_Lib_Win()->SeqGrid()->SeqTemp_Add(QByteArray(4000, 0)));
        QByteArray t = seqRecord(0);
        t[189] = 0;     // length 0: out of range
        t[590] = char(200); // a velocity above 127
        t[700] = 77;
        // This record fills row 0, so the damaged one lands in row 1, where the click at y 46 + 20
        // falls.
        QVERIFY(w->SeqGrid()->SeqTemp_Add(seqRecord(1)));
        QVERIFY(w->SeqGrid()->SeqTemp_Add(t));
        w->SeqGrid()->showStore();
        // Kept for the end: applying a template must leave the edit program's own name alone.
        const QByteArray name = Declaration_Module::EVL_EDIT.Name();
        MIDI_Module::Value_SeqPlay = 1;
        PanelTestRig::port()->clearSent();
        QTest::mouseClick(w->SeqGrid(), Qt::LeftButton, {}, QPoint(60, 46 + 20));
        QVERIFY(PanelTestRig::sent().isEmpty()); // a selection alone sends nothing
        QTest::mouseClick(w->ButSend(), Qt::LeftButton, {}, QPoint(30, 9));
        const QList<QByteArray> out = PanelTestRig::sent();
        QVERIFY(!out.isEmpty());
        QCOMPARE(out.first().size(), 4693);
        QVERIFY(out.first().startsWith(bytes({0xF0, 0x10, 0x5A, 0x03})));
        // The dump goes first and exactly this NRPN follows it; nothing else may be sent.
        QCOMPARE(out.mid(1), nrpn(4198, 1));
        // Out-of-range bytes are brought to the nearest limit on the way into the edit program, 0
        // to 1 and 200 to 127, while the 77 passes unchanged.
        QCOMPARE(Declaration_Module::EVL_EDIT.byteAt(189), 1);
        QCOMPARE(Declaration_Module::EVL_EDIT.byteAt(590), 127);
        QCOMPARE(Declaration_Module::EVL_EDIT.byteAt(700), 77);
        QCOMPARE(Declaration_Module::EVL_EDIT.byteAt(188), 1);
        QCOMPARE(Declaration_Module::EVL_EDIT.byteAt(183), 0);
        QCOMPARE(Declaration_Module::EVL_EDIT.Name(), name);

        // Stopped, with Auto Send: every click, the same row too, sends one dump and no NRPN.
        MIDI_Module::Value_SeqPlay = 0;
        QTest::mouseClick(w->CheckAuto(), Qt::LeftButton, {}, QPoint(7, 7));
        QVERIFY(w->AutoSend);
        QVERIFY(w->ButSend()->isHidden());
        PanelTestRig::port()->clearSent();
        QTest::mouseClick(w->SeqGrid(), Qt::LeftButton, {}, QPoint(60, 20));
        QTest::mouseClick(w->SeqGrid(), Qt::LeftButton, {}, QPoint(60, 20));
        QCOMPARE(PanelTestRig::sent().size(), 2);
        QCOMPARE(PanelTestRig::sent().at(1).size(), 4693);
        // The second click turns Auto Send off again and brings the SEND button back.
        QTest::mouseClick(w->CheckAuto(), Qt::LeftButton, {}, QPoint(7, 7));
        QVERIFY(!w->ButSend()->isHidden());
    }
};

// The Q_OBJECT class sits in a .cpp file, so the moc output has to be included after it; without
// that the test would not link.
RIR5_QTEST(SeqTemplatesTest)
#include "SeqTemplates_qtest.moc"
