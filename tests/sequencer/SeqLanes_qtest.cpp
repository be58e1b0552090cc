// The step-sequencer grid controls in a small host that answers their events as the editor
// does: the shared step frame, the note bars and lanes drawn from the edit program, the tie,
// rest and caption rows edited with real clicks (bytes, MIDI, undo entries), the rulers.
#include "LaneHost.h"
#include "SequencerFixture.h"

#include "support/TestSupport.h"
#include "support/QtTestMain.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using namespace SequencerFixture;
using PanelTestRig::nrpn;
using PanelTestRig::sent;

namespace {

// rgb() gives an opaque value, so a difference in alpha alone does not count.
bool sameColour(const QImage &img, int x, int y, const QColor &c)
{
    return img.pixelColor(x, y).rgb() == c.rgb();
}

// grab() paints the widget without a window on screen, so the hosts in these tests are not shown
// first.
QImage shot(QWidget *w)
{
    return w->grab().toImage();
}

} // namespace

// The host paints in its constructor, so the tests fill the program and choose the track before
// creating it, and call refreshAll() after later changes made directly in the program.
class SeqLanesTest : public QObject
{
    Q_OBJECT

    static void clear()
    {
        // Five tracks of 64 steps: notes from byte 270, velocities from 590. Track 4, step 63 has
        // its note at 270 + 256 + 63 = 589, just before the first velocity.
        for (int t = 0; t < 5; ++t)
            for (int s = 0; s < 64; ++s) {
                poke(270 + 64 * t + s, 0);
                poke(590 + 64 * t + s, 0);
            }
        // The flag bits, eight steps to a byte and eight bytes to a track: rests from 190, ties
        // from 230.
        for (int b = 190; b < 270; ++b)
            poke(b, 0);
    }

private slots:
    // The sent list is emptied last, so that messages from the setup cannot count in a test.
    void init()
    {
        reset();
        clear();
        setLength(64);
        Sequen_Module::Cur_Track = 0;
        PanelTestRig::port()->clearSent();
    }

    void frameClampsAndMapsColumnsAndRows()
    {
        LaneHost host(600, 400);
        SqS_Surface_Control *grid = host.grid;
        QCOMPARE(grid->size(), QSize(600, 400));
        // 600 pixels hold 20 columns of 30, so the last possible left step is 64 - 20 = 44.
        QCOMPARE(host.vel->Max_HOR(), 44);
        struct Case { qint64 asked, lane; };
        for (const Case &c : {Case{-5, 0}, Case{100, 44}, Case{44, 44}, Case{12, 12}}) {
            host.vel->setLeft(c.asked);
            QCOMPARE(host.vel->pLeft, c.lane);
        }
        QSignalSpy moved(grid, &SqS_Surface_Control::PositionChanged);
        grid->SetPosition(2, 100, -3, true);
        QCOMPARE(grid->pLeft, 44);
        QCOMPARE(grid->pTop, 0);
        // The signal carries the values asked for, 100 and -3, while the grid and its followers
        // hold the limited ones.
        QCOMPARE(moved.first().at(1).toLongLong(), 100);
        QCOMPARE(moved.first().at(2).toLongLong(), -3);
        QCOMPARE(host.capT->pLeft, 44);
        QCOMPARE(host.shc->pLeft, 44);
        QCOMPARE(host.svc->pTop, 0);

        grid->SetPosition(0, 0, 0, true);
        host.capV->SetPosition(0, 0);
        // 1950 / 30 is column 65. The grid limits it to 63, but the caption row returns it as it
        // is, and also -1 on the left, so users of its getCol must check the range themselves.
        QCOMPARE(grid->getCol(1950), 63);
        QCOMPARE(host.capV->getCol(1950), 65);
        QCOMPARE(grid->getCol(-15), 0);
        QCOMPARE(host.capV->getCol(-30), -1);
        // Rows are 10 pixels high and count downwards from note 127, so y 1279 is note 0 and
        // anything lower stays there.
        QCOMPARE(grid->getRow(0), 127);
        QCOMPARE(grid->getRow(1279), 0);
        QCOMPARE(grid->getRow(5000), 0);
        // Only whole columns and rows count: 20 of 30 pixels and 40 of 10.
        grid->ResizeSurf(625, 405);
        QCOMPARE(grid->size(), QSize(600, 400));
        // Less than one column wide: the request is refused as a whole, and the height of 300 is
        // not taken either.
        grid->ResizeSurf(25, 300);
        QCOMPARE(grid->size(), QSize(600, 400));
    }

    void notesAreBarsInTheirTrackColour()
    {
        putNote(0, 4, 60, 100);
        LaneHost host;
        const QColor current(228, 14, 55);
        host.grid->SetPosition(0, 0, 60, true); // rows from 60 on: note 60 is row 67
        // Row 67 less the 60 scrolled away is row 7, so y is 72. Step 4 begins at x 120; the bar
        // reaches from 122 to 148 and from y 72 to 78, leaving a gap to the next cell.
        const int y = (127 - 60 - 60) * 10 + 2;
        QVERIFY(sameColour(host.grid->BSURF, 122, y, current));
        QVERIFY(sameColour(host.grid->BSURF, 148, y + 6, current));
        QVERIFY(!sameColour(host.grid->BSURF, 149, y, current));
        QVERIFY(!sameColour(host.grid->BSURF, 122, y + 7, current));
        Sequen_Module::Cur_Track = 1;
        host.refreshAll();
        // The note still belongs to track 0; its colour changes because another track is current.
        QVERIFY(sameColour(host.grid->BSURF, 122, y, QColor(14, 14, 228)));

        Sequen_Module::Cur_Track = 0;
        seq().set_TIE(0, 5, 1);
        seq().set_TIE(0, 6, 1);
        host.refreshAll();
        // Steps 4 to 6 form one note that ends before 7 * 30 = 210. Testing every x shows that no
        // gap is left at the step borders 150 and 180.
        for (int x = 122; x <= 208; ++x)
            QVERIFY2(sameColour(host.grid->BSURF, x, y, current), qPrintable(QString::number(x)));
        QVERIFY(!sameColour(host.grid->BSURF, 209, y, current));
    }

    void barsStandWhereTheFrameSaysWithoutScrolling()
    {
        putNote(0, 4, 60, 100);
        LaneHost host(600, 1280);
        // 1280 pixels show all 128 rows, so note 60 lies at 67 * 10 + 2 = 672 with no call of
        // SetPosition.
        QVERIFY(sameColour(host.grid->BSURF, 122, 672, QColor(228, 14, 55)));
        QVERIFY(sameColour(host.grid->BSURF, 148, 678, QColor(228, 14, 55)));
    }

    void aChainTiedThroughStepZeroIsNoNote()
    {
        // Received data: track 1's steps 0..3 tied, so the chain has no first step.
        Declarations::GonotGuard guard;
        for (int s = 0; s < 4; ++s) {
            putNote(1, s, 64, 90);
            seq().set_TIE(1, s, 1);
        }
        Sequen_Module::Cur_Track = 1;
        LaneHost host(600, 1280);
        const QImage before = host.grid->BSURF;
        for (int x = 0; x < 120; ++x)
            QVERIFY(!sameColour(before, x, (127 - 64) * 10 + 5, SqS_Surface_Control::Track_Color(1, 90)));
        const QImage lane = shot(host.vel);
        // A velocity bar of 90 would cover y 120, so only the lane's background or a separator may
        // be found in the four steps.
        for (int x = 0; x < 120; ++x)
            QVERIFY(sameColour(lane, x, 120, QColor(12, 12, 12)) || sameColour(lane, x, 120, QColor(78, 78, 78)));
        // Both clicks fall on step 1 (45 / 30), inside the chain, and must neither change it nor
        // take an undo entry.
        QTest::mouseClick(host.vel, Qt::LeftButton, {}, QPoint(45, 20));
        QTest::mouseClick(host.capV, Qt::LeftButton, {}, QPoint(45, 10));
        QCOMPARE(newUpdateModule::UNDO_PARAM.undoCount(), 0);
        QCOMPARE(seq().get_VEL(1, 1), 90);
    }

    void velocityLaneDrawsAndEditsTheFirstStepOfANote()
    {
        putNote(0, 0, 60, 100);
        putNote(0, 10, 60, 90);
        seq().set_TIE(0, 11, 1);
        LaneHost host;
        const QImage lane = shot(host.vel);
        // A bar begins at 127 less the velocity: 100 gives y 27, and it runs down to 126, from x 8
        // to 21.
        QVERIFY(sameColour(lane, 8, 27, QColor(154, 154, 154)));
        QVERIFY(sameColour(lane, 21, 126, QColor(154, 154, 154)));
        QVERIFY(!sameColour(lane, 8, 26, QColor(154, 154, 154)));
        QVERIFY(!sameColour(lane, 22, 100, QColor(154, 154, 154)));
        QVERIFY(sameColour(lane, 29, 50, QColor(78, 78, 78)));
        QVERIFY(sameColour(lane, 300 + 29, 100, QColor(154, 154, 154))); // no separator inside a tied note
        PanelTestRig::port()->clearSent();
        // Height 57 means velocity 127 - 57 = 70. It goes to step 10, where the tied note begins,
        // so the one message is for byte 590 + 10.
        QTest::mouseClick(host.vel, Qt::LeftButton, {}, QPoint(335, 57)); // column 11, tied to 10
        QCOMPARE(seq().get_VEL(0, 10), 70);
        QCOMPARE(sent(), nrpn(600, 70));
        QCOMPARE(newUpdateModule::UNDO_PARAM.Description[0], QStringLiteral("Note Velocity"));
        setLength(8);
        host.refreshAll();
        // Step 10 now lies behind the end of the sequence, so the click is ignored and the undo
        // count stays at 1.
        QTest::mouseClick(host.vel, Qt::LeftButton, {}, QPoint(305, 57));
        QCOMPARE(newUpdateModule::UNDO_PARAM.undoCount(), 1);
    }

    void captionClickMutesAndGivesTheVelocityBack()
    {
        putNote(0, 3, 60, 77);
        LaneHost host;
        QTest::mouseClick(host.capV, Qt::LeftButton, {}, QPoint(95, 10));
        QCOMPARE(seq().get_VEL(0, 3), 0);
        QCOMPARE(host.capV->TAG[3], 77);
        QTest::mouseClick(host.capV, Qt::LeftButton, {}, QPoint(95, 10));
        QCOMPARE(seq().get_VEL(0, 3), 77);
        // One entry for each click: the one the host adds. Setting the velocity from the host adds
        // no second.
        QCOMPARE(newUpdateModule::UNDO_PARAM.undoCount(), 2);
    }

    void tieAndRestRowsToggleStoreSendAndRecord()
    {
        putNote(2, 5, 60, 90);
        Sequen_Module::Cur_Track = 2;
        LaneHost host;
        QSignalSpy changed(host.capT, &SqS_CapFlagRow::hasChanged);
        // Step 0 has no step before it to be tied to, so nothing is sent or signalled. The undo
        // entry is taken all the same and counts in the totals below.
        QTest::mouseClick(host.capT, Qt::LeftButton, {}, QPoint(10, 10)); // step 0
        QVERIFY(sent().isEmpty());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(newUpdateModule::UNDO_PARAM.Description[0], QStringLiteral("Note Tie"));
        QTest::mouseClick(host.capT, Qt::LeftButton, {}, QPoint(185, 10)); // step 6
        QCOMPARE(seq().get_TIE(2, 6), 1);
        // Track 2 has its tie bytes from 230 + 8 * 2 = 246; step 6 is bit 6 of the first one,
        // 0x40.
        QCOMPARE(sent(), nrpn(230 + 16, 0x40));
        QCOMPARE(changed.count(), 1);

        // The first and a later track show the offset of the rest bytes: 190 and 190 + 24 = 214,
        // with step 0 in bit 0.
        for (int t : {0, 3}) {
            Sequen_Module::Cur_Track = t;
            host.refreshAll();
            PanelTestRig::port()->clearSent();
            QTest::mouseClick(host.capR, Qt::LeftButton, {}, QPoint(10, 10));
            QCOMPARE(seq().get_REST(t, 0), 1);
            QCOMPARE(sent(), nrpn(190 + 8 * t, byteAt(190 + 8 * t)));
            QCOMPARE(byteAt(190 + 8 * t) & 1, 1);
        }
        QCOMPARE(newUpdateModule::UNDO_PARAM.Description[3], QStringLiteral("Note Rest"));

        setLength(4);
        host.refreshAll();
        PanelTestRig::port()->clearSent();
        QTest::mouseClick(host.capR, Qt::LeftButton, {}, QPoint(155, 10)); // step 5 > last step
        QVERIFY(sent().isEmpty());
        // Two tie clicks, two rest clicks and this one past the end, which changes nothing but
        // takes its entry.
        QCOMPARE(newUpdateModule::UNDO_PARAM.undoCount(), 5);
        host.capT->Make_Change_Tie(2, 0, 1);
        host.capR->Make_Change_REST(2, 0, 1);
        QVERIFY(sent().isEmpty());
    }

    void rulersDimAndNameWithTheGrid()
    {
        setLength(16);
        LaneHost host(900, 400);
        QImage ruler = shot(host.shc);
        // The sequence ends at 16 * 30 = 480, so 470 is still lit and 485 is dim.
        const QColor lit = ruler.pixelColor(470, 2);
        const QColor dim = ruler.pixelColor(485, 2);
        QVERIFY(lit.lightness() > dim.lightness());
        QCOMPARE(lit, QColor(66, 62, 68));
        host.grid->SetPosition(0, 10, 0, true);
        ruler = shot(host.shc);
        // Scrolled by 10 steps, the border moves to (16 - 10) * 30 = 180.
        QVERIFY(ruler.pixelColor(185, 2).lightness() < ruler.pixelColor(175, 2).lightness());

        QSignalSpy moved(host.svc, &SqS_Ver_Control::PositionChanged);
        host.svc->SetPosition(0, 100, true);
        // 400 pixels show 40 rows, so the top row can be 128 - 40 = 88 at most.
        QCOMPARE(host.svc->pTop, 88);
        QCOMPARE(moved.first().at(0).toLongLong(), 100);
        const QImage names = shot(host.svc);
        bool inked = false;
        // The shape of the letters depends on the font, so one light pixel on the line just above
        // the baseline is enough.
        for (int x = 4; x < 20; ++x)
            inked = inked || names.pixelColor(x, 396).lightness() > 180;
        QVERIFY(inked); // "C0" stands on the baseline 398
        host.svc->ResizeVerCnt(75, 455);
        QCOMPARE(host.svc->size(), QSize(60, 450));
        // The limit for 45 rows would be 83, so 0 shows that a new size scrolls back to the top
        // and does not merely limit the old position.
        QCOMPARE(host.svc->pTop, 0);
    }

    void selectorAndLegendArePlainPanels()
    {
        LaneHost host;
        QSignalSpy mode(host.smc, &SqS_Mode_Control::Draw_Mode_Change);
        QTest::mouseClick(host.smc, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(host.smc->Draw_Mode, 1);
        host.smc->Seq_SelectPenMode(3);
        // The click and the call after it give one signal together.
        QCOMPARE(mode.count(), 1);
        // The host does not connect the selector to the lanes, so the velocity lane keeps its
        // mode.
        QCOMPARE(host.vel->Draw_Mode, 0);
        const QImage legend = shot(host.nvc);
        // The marks at rows 0 and 126 begin at column 16, the shorter one at row 16 only at column
        // 23.
        QCOMPARE(legend.pixelColor(16, 0), QColor(Qt::white));
        QCOMPARE(legend.pixelColor(15, 0), QColor(66, 62, 68));
        QCOMPARE(legend.pixelColor(23, 16), QColor(Qt::white));
        QCOMPARE(legend.pixelColor(22, 16), QColor(66, 62, 68));
        QCOMPARE(legend.pixelColor(16, 126), QColor(Qt::white));
    }

    void screenshotOfTheLanes()
    {
        // Notes alternate between tracks 0 and 1; pitches stay within 60 to 71 and velocities rise
        // from 40 to 115.
        for (int s = 0; s < 16; ++s)
            putNote(s % 2, s, 60 + (s * 5) % 12, 40 + 5 * s);
        seq().set_TIE(0, 5, 1);
        setLength(16);
        LaneHost host;
        host.grid->SetPosition(0, 0, 60, true);
        const QString path = QDir(TestSupport::outputDir()).filePath(QStringLiteral("sequencer_lanes.png"));
        // Only the saving is tested; the picture is meant to be looked at.
        QVERIFY(shot(&host).save(path));
    }
};

RIR5_QTEST(SeqLanesTest)
#include "SeqLanes_qtest.moc"
