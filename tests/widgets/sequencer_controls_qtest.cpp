// The step sequencer's PLAY / REC canvases and its position line.
#include "WidgetTestKit.h"
#include "widgets/BarIndicClass.h"
#include "widgets/OtherContainerClass.h"
#include "widgets/WidgetHooks.h"
#include "support/QtTestMain.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace WidgetTestKit;

namespace {

// A hosted control that records what the canvas hands it: a 49 x 29 switch drawn as a filled
// box, lit when its value is 1; a press asks for the other value through `act`.
struct Probe : OtherHostedControl
{
    int code = 0, value = 0, width = 0, height = 0;
    float scale = 0;
    QList<QPoint> presses;
    std::function<void(int code, int value)> act;

    void InitializeMe(int c, int, const QString &, int, int, int w, int h, int, int, int, int) override
    {
        code = c;
        width = w;
        height = h;
    }
    void Scale_Me(float s) override
    {
        scale = s;
        width = int(s * float(width));
        height = int(s * float(height));
    }
    void setValue(int v, bool) override { value = v; }
    bool MouseDown(int x, int y) override
    {
        presses << QPoint(x, y);
        if (act)
            act(code, value == 0 ? 1 : 0);
        return false;
    }
    void GetImage(QPainter &g) override { g.fillRect(0, 0, width, height, value ? Qt::yellow : Qt::darkGray); }
    int Width() const override { return width; }
    int Height() const override { return height; }
    int xValue() const override { return value; }
};

} // namespace

class SequencerControlsTest : public QObject
{
    Q_OBJECT

private:
    int play = 0;
    int rec = 0;
    int divider = 6;
    int lastStep = 15;
    // The host's timing: the tests' divider and last step.
    void timed(BarIndicClass &bar)
    {
        bar.ClockDivider = [this] { return divider; };
        bar.SequencerLen = [this] { return lastStep; };
    }

private slots:
    void initTestCase()
    {
        useStandInPictures();
    }
    void init()
    {
        play = rec = 0;
        divider = 6;
        lastStep = 15;
        WidgetHooks::SeqPlayState = [this] { return play; };
        WidgetHooks::SeqRecState = [this] { return rec; };
    }
    void cleanup()
    {
        WidgetHooks::SeqPlayState = [] { return 0; };
        WidgetHooks::SeqRecState = [] { return 0; };
        OtherContainerClass::setFactory({});
    }

    // The canvas makes its switch from the factory, sizes itself to it, starts it from the
    // sequencer's state, and hands it every press and paint; the switch changes only when
    // its owner sets it back.
    void canvasCarriesTheSuppliedSwitch()
    {
        QList<QPair<int, int>> asked;
        Probe *last = nullptr;
        OtherContainerClass::setFactory([&] {
            auto p = std::make_unique<Probe>();
            p->act = [&asked](int code, int value) { asked << qMakePair(code, value); };
            last = p.get();
            return p;
        });
        QWidget host;
        auto *playCanvas = new OtherContainerClass(&host);
        playCanvas->move(44, 3);
        QTest::mouseClick(playCanvas, Qt::LeftButton, {}, QPoint(5, 5)); // nothing made yet
        QVERIFY(asked.isEmpty());

        play = 1;
        playCanvas->Make_Play_Cnt();
        Probe *playSwitch = last;
        QCOMPARE(playCanvas->oControl(), playSwitch);
        QCOMPARE(playSwitch->code, 7777);
        QCOMPARE(playSwitch->scale, 0.6f);
        QCOMPARE(playCanvas->size(), QSize(29, 17));
        QCOMPARE(playSwitch->value, 1);
        QCOMPARE(grab(playCanvas).pixelColor(10, 8), QColor(Qt::yellow));

        auto *recCanvas = new OtherContainerClass(&host);
        recCanvas->Make_Rec_Cnt();
        QCOMPARE(last->code, 8888);
        QCOMPARE(last->value, 0);
        QTest::mouseClick(recCanvas, Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(asked, (QList<QPair<int, int>>{{8888, 1}}));
        QCOMPARE(last->presses, QList<QPoint>{QPoint(20, 10)});
        QCOMPARE(recCanvas->oControl()->xValue(), 0); // not until the owner sets it

        // A second set-up replaces the switch.
        playCanvas->Make_Play_Cnt();
        QVERIFY(playCanvas->oControl() != playSwitch);
    }

    void withoutAFactoryTheCanvasCarriesNothing()
    {
        OtherContainerClass canvas;
        canvas.resize(29, 14);
        canvas.Make_Play_Cnt();
        QVERIFY(!canvas.oControl());
        QCOMPARE(canvas.size(), QSize(0, 0));
    }

    void positionLineFollowsTheClock()
    {
        BarIndicClass bar;
        timed(bar);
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
        timed(bar);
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
        timed(*bar);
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
        timed(bar);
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

RIR5_QTEST(SequencerControlsTest)
#include "sequencer_controls_qtest.moc"
