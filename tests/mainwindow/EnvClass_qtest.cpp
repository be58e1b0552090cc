// The envelope graph on its own: its geometry, what it shows for parameter values, and what a
// drag on its handles sends through the change dispatch.
#include "editor/EnvClass.h"
#include "support/TestSupport.h"
#include "support/QtTestMain.h"

#include <QtTest>
#include <vector>

namespace {

// One call of the change dispatch, with the fields in the order of its arguments; the brace list
// in the fixture depends on that order.
struct Sent
{
    int kind, parameter, control, nrpn, value;
    bool flag;
};

// The dispatch echoes every change back into the graph, as the program model does.
class EnvFixture
{
public:
    EnvFixture()
    {
        // Stages 0 to 4 get the numbers 79, 81, 83, 85 and 87 both as parameters and as NRPNs, so
        // a test can read the stage from either field.
        graph.InitializePar(79, 81, 83, 85, 87);
        graph.InitializeNR(79, 81, 83, 85, 87);
        graph.setBounds(0, 0, 274, 80);
        // The dispatch is shared by the whole class of graphs, and this lambda keeps a pointer to
        // the fixture. The fixture must therefore stay where it was built, and only one can be in
        // use at a time.
        EnvClass::sendParamChange() = [this](int kind, int p, int c, int n, int v, bool f) {
            sent.push_back({kind, p, c, n, v, f});
            static const int stageOf[] = {0, 1, 2, 3, 4};
            // The parameters are two apart, so 85 gives (85 - 79) / 2 = 3, the sustain stage.
            const int stage = stageOf[(p - 79) / 2];
            graph.set_eValue(stage, v);
        };
    }
    // Puts a dispatch that does nothing in place of the one holding this object. The body runs
    // before the members are destroyed, so a late change from the graph cannot reach the vector.
    ~EnvFixture() { EnvClass::sendParamChange() = [](int, int, int, int, int, bool) {}; }

    EnvClass graph;
    std::vector<Sent> sent;
};

} // namespace

class EnvClassTest : public QObject
{
    Q_OBJECT
private slots:
    void opensWithTheDefaultShape()
    {
        EnvClass g;
        // The scale is 52 / 127: a duration of 127 is drawn 52 pixels wide.
        QCOMPARE(g.scale(), 0.40944883f);
        for (int i = 0; i <= 3; ++i)
            QCOMPARE(g.xx(i), 0);
        // With zero durations points 0 to 3 share x = 0. The plateau between points 3 and 4 is 40
        // pixels wide all the same, and a zero release puts point 5 on point 4.
        QCOMPARE(g.xx(4), 40);
        QCOMPARE(g.xx(5), 40);
        QCOMPARE(g.yy(2), 2);
        QCOMPARE(g.yy(0), 55);
        QCOMPARE(g.yy(3), 55);
        QCOMPARE(g.rendered().size(), QSize(256, 58));
    }

    void parameterValuesMoveThePoints_data()
    {
        // A segment is the stage that is set, a point the place where its effect is read. Delay,
        // attack and decay show at the point one higher, sustain as the level of point 3, release
        // at point 5.
        QTest::addColumn<int>("segment");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("point");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("level");
        QTest::newRow("delay is not halved") << 0 << 127 << 1 << 127 << 0;
        QTest::newRow("attack 255 halves to 127") << 1 << 255 << 2 << 127 << 127;
        QTest::newRow("attack 1 halves to 0") << 1 << 1 << 2 << 0 << 127;
        QTest::newRow("decay halves") << 2 << 100 << 3 << 50 << 0;
        QTest::newRow("sustain is a level") << 3 << 64 << 3 << 0 << 64;
        QTest::newRow("release halves") << 4 << 255 << 5 << 127 << 0;
        QTest::newRow("sustain 128 is refused") << 3 << 128 << 3 << 0 << 0;
        QTest::newRow("negative sustain is refused") << 3 << -1 << 3 << 0 << 0;
        QTest::newRow("unknown segment changes nothing") << 7 << 50 << 1 << 0 << 0;
    }
    void parameterValuesMoveThePoints()
    {
        QFETCH(int, segment);
        QFETCH(int, value);
        QFETCH(int, point);
        QFETCH(int, duration);
        QFETCH(int, level);
        // A new graph for each row, so a refused value must leave the default of 0 and not
        // something set by an earlier row.
        EnvClass g;
        g.set_eValue(segment, value);
        QCOMPARE(g.valueX(point), duration);
        QCOMPARE(g.valueY(point), level);
        // The plateau's end always runs at the decay point's level.
        QCOMPARE(g.valueY(4), g.valueY(3));
    }

    void levelsAndDurationsInPixels()
    {
        EnvClass g;
        g.set_eValue(3, 63);
        QCOMPARE(g.yy(3), 29);
        QCOMPARE(g.yy(4), 29);
        g.set_ValueY(4, 10); // point 4 follows point 3 whatever it is given
        QCOMPARE(g.valueY(4), 63);
        g.set_eValue(0, 127);
        g.set_eValue(1, 255);
        g.set_eValue(2, 255);
        g.set_eValue(4, 255);
        // The delay of 127 alone gives 127 * 52 / 127 = 52 pixels.
        QCOMPARE(g.xx(1), 52);
        // Positions add up along the graph: delay, attack, decay and release take 52 pixels each
        // and the plateau 40, so 4 * 52 + 40 = 248.
        QCOMPARE(g.xx(5), 248);
    }

    void draggingTheAttackFullyRightSends254()
    {
        EnvFixture f;
        f.graph.show();
        // The attack point can be grabbed although its x is 0 like that of its neighbours: it sits
        // at level 127, they sit at level 0.
        const QPoint start = f.graph.handleCentre(2);
        QTest::mousePress(&f.graph, Qt::LeftButton, {}, start);
        QVERIFY(f.graph.isDragging());
        QTest::mouseMove(&f.graph, start + QPoint(200, 0));
        QTest::mouseRelease(&f.graph, Qt::LeftButton, {}, start + QPoint(200, 0));
        QVERIFY(!f.sent.empty());
        const Sent &last = f.sent.back();
        QCOMPARE(last.kind, 1);
        QCOMPARE(last.parameter, 81);
        QCOMPARE(last.control, -1);
        QCOMPARE(last.nrpn, 81);
        // The 200 pixels are cut to the largest duration, 127, and sent doubled as 254, not 255.
        // The echo halves 254 again, so the point stays at 127.
        QCOMPARE(last.value, 254);
        QVERIFY(last.flag);
        QCOMPARE(f.graph.valueX(2), 127);
        QVERIFY(!f.graph.isDown());
    }

    void draggingTheDelaySendsItsDurationUnhalved()
    {
        EnvFixture f;
        f.graph.show();
        const QPoint start = f.graph.handleCentre(1);
        QTest::mousePress(&f.graph, Qt::LeftButton, {}, start);
        QTest::mouseMove(&f.graph, start + QPoint(30, 0));
        QTest::mouseRelease(&f.graph, Qt::LeftButton, {}, start + QPoint(30, 0));
        // Points 1, 2 and 3 coincide at the start: the lowest index is taken.
        QCOMPARE(f.sent.back().parameter, 79);
        // One pixel of drag is one unit of duration, whatever the drawing scale: 30 pixels give
        // 30. The delay goes out as it is, where the attack would be doubled.
        QCOMPARE(f.sent.back().value, 30);
    }

    void levelDragStopsAtItsBoundsAndOnlyForTheDecayPoint()
    {
        EnvFixture f;
        f.graph.set_eValue(0, 40); // separate the points
        f.graph.set_eValue(1, 80);
        f.graph.set_eValue(2, 60);
        f.graph.show();
        const QPoint decay = f.graph.handleCentre(3);
        QTest::mousePress(&f.graph, Qt::LeftButton, {}, decay);
        QCOMPARE(f.graph.downIndex(), 3);
        // 300 pixels are far more than the level range, so the value has to stop at 127. The move
        // is purely vertical and leaves the decay time alone.
        QTest::mouseMove(&f.graph, decay - QPoint(0, 300));
        QTest::mouseRelease(&f.graph, Qt::LeftButton, {}, decay - QPoint(0, 300));
        QCOMPARE(f.sent.back().parameter, 85);
        QCOMPARE(f.sent.back().value, 127);
        QCOMPARE(f.graph.valueY(4), 127);

        f.sent.clear();
        // Asked for only now, after the first drag, so the press lands where the handle is at this
        // moment.
        const QPoint attack = f.graph.handleCentre(2);
        QTest::mousePress(&f.graph, Qt::LeftButton, {}, attack);
        QCOMPARE(f.graph.downIndex(), 2);
        QTest::mouseMove(&f.graph, attack + QPoint(0, 20));
        QTest::mouseRelease(&f.graph, Qt::LeftButton, {}, attack + QPoint(0, 20));
        QVERIFY(f.sent.empty()); // the attack point's level is fixed
    }

    void diagonalDragBeyondTheDurationBoundStillMovesTheLevel()
    {
        EnvFixture f;
        f.graph.set_eValue(0, 20);
        f.graph.set_eValue(1, 40);
        f.graph.set_eValue(2, 254); // decay at its largest: 127
        f.graph.set_eValue(3, 30);
        f.graph.show();
        const QPoint decay = f.graph.handleCentre(3);
        QTest::mousePress(&f.graph, Qt::LeftButton, {}, decay);
        QCOMPARE(f.graph.downIndex(), 3);
        // Both offsets count from the press, not from the previous move. The level ends at 30 + 20
        // = 50; adding the two steps up would give 60.
        QTest::mouseMove(&f.graph, decay + QPoint(5, -10));
        QTest::mouseMove(&f.graph, decay + QPoint(9, -20));
        QTest::mouseRelease(&f.graph, Qt::LeftButton, {}, decay + QPoint(9, -20));
        QCOMPARE(f.graph.valueX(3), 127);
        QCOMPARE(f.graph.valueY(3), 50);
        QVERIFY(!f.sent.empty());
        QCOMPARE(f.sent.back().nrpn, 85); // the level went out as the sustain
        QCOMPARE(f.sent.back().value, 50);
        for (const Sent &s : f.sent)
            QCOMPARE(s.parameter, 85); // the clamped duration sent nothing
    }

    void pressOutsideEveryHandleStartsNothing()
    {
        EnvFixture f;
        // A release of zero would put handle 5 exactly on point 4, and the press there would grab
        // it. A value of 100 gives a duration of 50 and moves the handle about 20 pixels to the
        // right.
        f.graph.set_eValue(4, 100); // move the release handle away from point 4
        f.graph.show();
        // Point 4 has no handle; (200, 70) is far from every point.
        for (const QPoint &p : {f.graph.handleCentre(4), QPoint(200, 70)}) {
            QTest::mousePress(&f.graph, Qt::LeftButton, {}, p);
            QVERIFY(!f.graph.isDragging());
            QTest::mouseMove(&f.graph, p + QPoint(10, -10));
            QTest::mouseRelease(&f.graph, Qt::LeftButton, {}, p + QPoint(10, -10));
        }
        QVERIFY(f.sent.empty());
    }

    void atHalfZoomTheBoxesShrinkButOnePixelIsOneUnit()
    {
        EnvFixture f;
        f.graph.ScaleMe(0.5f);
        f.graph.show();
        const QPoint start = f.graph.handleCentre(1);
        QCOMPARE(start, QPoint(5, 33)); // (0 + 10) * 0.5, (55 + 10) * 0.5 rounded
        QTest::mousePress(&f.graph, Qt::LeftButton, {}, start);
        QVERIFY(f.graph.isDragging());
        QTest::mouseMove(&f.graph, start + QPoint(7, 0));
        QTest::mouseRelease(&f.graph, Qt::LeftButton, {}, start + QPoint(7, 0));
        // Seven pixels still give seven units at half zoom: the zoom changes the drawing and the
        // boxes, not the value of a drag step.
        QCOMPARE(f.sent.back().value, 7);
        // Outside the shrunken box: 3 pixels away at half zoom is outside (6 * 0.5).
        f.sent.clear();
        QTest::mousePress(&f.graph, Qt::LeftButton, {}, f.graph.handleCentre(5) + QPoint(0, 3));
        QVERIFY(!f.graph.isDragging());
    }

    void labelIsShownWhileHeldAndGoneAfterRelease()
    {
        EnvFixture f;
        f.graph.show();
        // A copy with its own pixels, so that later drawing by the graph cannot alter the picture
        // kept for comparison.
        const QImage before = f.graph.rendered().copy();
        const QPoint start = f.graph.handleCentre(2);
        QTest::mousePress(&f.graph, Qt::LeftButton, {}, start);
        QTest::mouseMove(&f.graph, start + QPoint(1, 0));
        // Going one pixel out and back returns the attack to 0. The curve is then the same as
        // before, and the label has to account for the difference between the pictures.
        QTest::mouseMove(&f.graph, start);
        QVERIFY(f.graph.isDown());
        // The label ("0 , 127") is drawn next to the held point, no higher than baseline 15.
        const QImage held = f.graph.rendered().copy();
        QVERIFY(held != before);
        QTest::mouseRelease(&f.graph, Qt::LeftButton, {}, start);
        // Equality over the whole picture shows that the label is gone and also that the drag left
        // no other trace.
        QCOMPARE(f.graph.rendered(), before);
    }

    void pictureForReview()
    {
        EnvFixture f;
        // In stage order. As durations they become 20, 30, 60 and, for the release, 80; the fourth
        // value, 80, is the sustain level and is not halved.
        const int values[] = {20, 60, 120, 80, 160};
        for (int stage = 0; stage < 5; ++stage)
            f.graph.set_eValue(stage, values[stage]);
        f.graph.show();
        const QPoint decay = f.graph.handleCentre(3);
        QTest::mousePress(&f.graph, Qt::LeftButton, {}, decay);
        QTest::mouseMove(&f.graph, decay + QPoint(1, 0));
        QVERIFY(f.graph.isDown());
        const QImage shot = f.graph.grab().toImage();
        QVERIFY(shot.save(TestSupport::outputDir() + QStringLiteral("/envelope-graph-held.png")));
        // Released before the pixel is read, so the label of the held point is not in the picture.
        QTest::mouseRelease(&f.graph, Qt::LeftButton, {}, decay + QPoint(1, 0));
        // The filled shape is drawn in its grey under the plateau.
        const QImage img = f.graph.rendered();
        // Five pixels left of the plateau's end and five below its line: inside the filled area
        // and clear of the outline.
        QCOMPARE(img.pixelColor(f.graph.xx(4) - 5, f.graph.yy(4) + 5), QColor(0x6B, 0x6B, 0x6B));
    }
};

RIR5_QTEST(EnvClassTest)
#include "EnvClass_qtest.moc"
