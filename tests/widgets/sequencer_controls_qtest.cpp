// The step sequencer's PLAY / REC canvases and its position line.
#include "WidgetTestKit.h"
#include "widgets/BarIndicClass.h"
#include "widgets/OtherContainerClass.h"
#include "widgets/SeqLedButton.h"
#include "widgets/WidgetHooks.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace WidgetTestKit;

class SequencerControlsTest : public QObject
{
    Q_OBJECT

private:
    int play = 0;
    int rec = 0;
    QList<QPair<int, bool>> playCalls, recCalls;
    OtherContainerClass *playCanvas = nullptr;
    OtherContainerClass *recCanvas = nullptr;
    int divider = 6;
    int lastStep = 15;
    std::function<int()> programDivider, programLastStep;

private slots:
    void initTestCase()
    {
        useStandInPictures();
        programDivider = WidgetHooks::ClockDivider;
        programLastStep = WidgetHooks::SequencerLen;
    }
    void init()
    {
        play = rec = 0;
        playCalls.clear();
        recCalls.clear();
        playCanvas = recCanvas = nullptr;
        divider = 6;
        lastStep = 15;
        WidgetHooks::SeqPlayState = [this] { return play; };
        WidgetHooks::SeqRecState = [this] { return rec; };
        // What the MIDI side does: store the state and set the canvases back.
        WidgetHooks::Seq_Start_Stop = [this](int state, bool send) {
            playCalls << qMakePair(state, send);
            play = state;
            if (state == 1 && recCanvas)
                WidgetHooks::Seq_Record(0, true);
            if (playCanvas) {
                playCanvas->oControl()->setValue(play, false);
                playCanvas->reDraw(true);
            }
        };
        WidgetHooks::Seq_Record = [this](int state, bool send) {
            recCalls << qMakePair(state, send);
            if (state == 1)
                WidgetHooks::Seq_Start_Stop(0, true);
            rec = state;
            if (recCanvas)
                recCanvas->oControl()->setValue(rec, false);
        };
        WidgetHooks::ClockDivider = [this] { return divider; };
        WidgetHooks::SequencerLen = [this] { return lastStep; };
    }
    void cleanup()
    {
        WidgetHooks::SeqPlayState = [] { return 0; };
        WidgetHooks::SeqRecState = [] { return 0; };
        WidgetHooks::Seq_Start_Stop = [](int, bool) {};
        WidgetHooks::Seq_Record = [](int, bool) {};
        WidgetHooks::ClockDivider = programDivider;
        WidgetHooks::SequencerLen = programLastStep;
        OtherContainerClass::setFactory({});
    }

    void playAndRecordCanvases()
    {
        QWidget host;
        play = 1;
        playCanvas = new OtherContainerClass(&host);
        playCanvas->setGeometry(44, 3, 29, 14);
        recCanvas = new OtherContainerClass(&host);
        recCanvas->setGeometry(105, 3, 29, 14);
        QVERIFY(!grab(playCanvas).isNull()); // nothing to draw before set-up
        QTest::mouseClick(playCanvas, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(playCalls.isEmpty());

        playCanvas->Make_Play_Cnt();
        recCanvas->Make_Rec_Cnt();
        QCOMPARE(playCanvas->size(), QSize(29, 17));
        QCOMPARE(playCanvas->oControl()->Width(), 29);
        QCOMPARE(playCanvas->oControl()->Height(), 17);
        QCOMPARE(playCanvas->oControl()->xValue(), 1); // set up while playing
        QCOMPARE(recCanvas->oControl()->xValue(), 0);
        const QImage playOn = grab(playCanvas);
        const QImage recOff = grab(recCanvas);
        QVERIFY(playOn != recOff);

        // REC while not recording: the record call (which stops playing), and REC shows on.
        QTest::mouseClick(recCanvas, Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(recCalls.first(), qMakePair(1, true));
        QCOMPARE(playCalls.last(), qMakePair(0, true));
        QCOMPARE(recCanvas->oControl()->xValue(), 1);
        QCOMPARE(playCanvas->oControl()->xValue(), 0);
        QCOMPARE(grab(recCanvas), playOn);
        QCOMPARE(grab(playCanvas), recOff);

        // PLAY while stopped starts playing (and ends recording).
        QTest::mouseClick(playCanvas, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(playCalls.last(), qMakePair(1, true));
        QCOMPARE(recCalls.last(), qMakePair(0, true));
        QCOMPARE(playCanvas->oControl()->xValue(), 1);
        QCOMPARE(recCanvas->oControl()->xValue(), 0);

        // A MIDI Stop turns PLAY off without a press.
        WidgetHooks::Seq_Start_Stop(0, false);
        QCOMPARE(playCanvas->oControl()->xValue(), 0);

        // The hosted control alone never changes its value on a press.
        SeqLedButton lone;
        lone.InitializeMe(SeqLedButton::CodePlay, 18, QStringLiteral("PLAY"), 0, 0, 49, 29, 0, 1, 102, 12);
        WidgetHooks::Seq_Start_Stop = [](int, bool) {};
        QVERIFY(!lone.MouseDown(3, 3));
        QCOMPARE(lone.xValue(), 0);
    }

    void factorySuppliesThePanelControl()
    {
        struct Probe : SeqLedButton
        {
            int *made;
            explicit Probe(int *m) : made(m) { ++*made; }
        };
        int made = 0;
        OtherContainerClass::setFactory([&made] { return std::make_unique<Probe>(&made); });
        OtherContainerClass canvas;
        canvas.Make_Play_Cnt();
        canvas.Make_Play_Cnt(); // a second set-up replaces the control
        QCOMPARE(made, 2);
        QCOMPARE(canvas.size(), QSize(29, 17));
    }

    void positionLineFollowsTheClock()
    {
        BarIndicClass bar;
        QSignalSpy inval(&bar, &BarIndicClass::invalidate_ME);
        // Ticks while stopped change nothing and raise nothing.
        bar.Runner_RUN();
        QCOMPARE(bar.running_POS, 0);
        QCOMPARE(inval.count(), 0);

        bar.Runner_START();
        QCOMPARE(inval.count(), 0);
        QList<qint64> xs;
        for (int tick = 1; tick <= 97; ++tick) {
            bar.Runner_RUN();
            xs << bar.cur_position;
        }
        QCOMPARE(inval.count(), 97);
        for (int tick = 1; tick <= 5; ++tick)
            QCOMPARE(xs[tick - 1], 0);
        QCOMPARE(xs[6 - 1], 30);
        QCOMPARE(xs[90 - 1], 450);
        QCOMPARE(xs[95 - 1], 450);
        QCOMPARE(xs[96 - 1], 0); // the tick completing the pass shows step 0, not x = 480
        QCOMPARE(xs[97 - 1], 0);
        QCOMPARE(bar.running_POS, 1);

        bar.Runner_STOP();
        QCOMPARE(inval.count(), 98);
        QVERIFY(!bar.is_Running);
        QImage grid(200, 100, QImage::Format_ARGB32);
        grid.fill(Qt::black);
        {
            QPainter p(&grid);
            bar.Draw_PosB(p);
        }
        for (int x = 0; x < 200; ++x)
            QCOMPARE(rgbAt(grid, x, 50), QRgb(0));
        bar.Runner_STOP(); // stopping again raises again
        QCOMPARE(inval.count(), 99);
    }

    void lineIsDrawnAtItsColumn()
    {
        BarIndicClass bar;
        bar.Runner_START();
        for (int i = 0; i < 12; ++i)
            bar.Runner_RUN();
        QCOMPARE(bar.cur_position, 60);
        QImage grid(200, 100, QImage::Format_ARGB32);
        grid.fill(Qt::black);
        {
            QPainter p(&grid);
            bar.Draw_PosB(p);
        }
        QCOMPARE(rgbAt(grid, 60, 1), QRgb(0xF0D746));
        QCOMPARE(rgbAt(grid, 60, 99), QRgb(0xF0D746));
        QCOMPARE(rgbAt(grid, 60, 0), QRgb(0));
        QCOMPARE(rgbAt(grid, 59, 50), QRgb(0));
        QCOMPARE(rgbAt(grid, 61, 50), QRgb(0));
    }

    void scrolledRulerAndRealignment()
    {
        QWidget host;
        auto *bar = new BarIndicClass(&host);
        bar->setGeometry(0, -22, 29, 14);
        int rulerLeft = 359;
        bar->RulerLeft = [&] { return rulerLeft; };
        bar->RulerPLeft = [] { return 4; };
        bar->Runner_RUN(); // realigns even while stopped
        QCOMPARE(bar->x(), 359);
        QCOMPARE(bar->y(), -22);
        divider = 3;
        bar->Runner_START();
        for (int i = 0; i < 15; ++i)
            bar->Runner_RUN();
        QCOMPARE(bar->cur_position, 30); // step 5 with step 4 first visible
        bar->Runner_START();
        for (int i = 0; i < 6; ++i)
            bar->Runner_RUN();
        QCOMPARE(bar->cur_position, -60); // step 2, left of the grid
        bar->Runner_STOP();
        QCOMPARE(bar->cur_position, -120);
    }

    void programChangesTakeEffectAtOnce()
    {
        BarIndicClass bar;
        lastStep = 31;
        bar.Runner_START();
        for (int i = 0; i < 150; ++i)
            bar.Runner_RUN();
        QCOMPARE(bar.cur_position, 30 * 25);
        lastStep = 15; // shortened to 16 steps: the count starts again
        bar.Runner_RUN();
        QCOMPARE(bar.running_POS, 1);
        QCOMPARE(bar.cur_position, 0);

        lastStep = -1; // a length byte of 0
        for (int i = 0; i < 5; ++i) {
            bar.Runner_RUN();
            QCOMPARE(bar.running_POS, 1);
            QCOMPARE(bar.cur_position, 0);
        }
        lastStep = 15;
        divider = 48;
        bar.Runner_START();
        for (int i = 0; i < 47; ++i)
            bar.Runner_RUN();
        QCOMPARE(bar.cur_position, 0);
        bar.Runner_RUN();
        QCOMPARE(bar.cur_position, 30);
        divider = 0; // a broken divider never divides by zero
        bar.Runner_RUN();
        QVERIFY(bar.cur_position >= 0);
    }
};

QTEST_MAIN(SequencerControlsTest)
#include "sequencer_controls_qtest.moc"
