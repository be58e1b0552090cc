// How a section canvas finds the control under the mouse and what the special controls do with
// a click: alternates that follow the program, LED strips and rows, the arpeggiator knobs, the
// routing selector, label fields with their value pop-up, and the exclusive key-split switches.
#include "PanelTestRig.h"
#include "SectionTestKit.h"

#include "editor/SectionMenu.h"
#include "editor/Section_Class.h"
#include "widgets/PopupMenu.h"
#include "support/PaintSpy.h"
#include "support/QtTestMain.h"

#include <QPaintEvent>
#include <QTest>

using namespace PanelTestRig;
using namespace SectionTestKit;

namespace {

// A point at (dx, dy) inside a control.
QPoint inside(qint64 parameter, int dx, int dy)
{
    // The offsets are added as plain pixels with no zoom factor, so a caller that needs a scaled
    // offset multiplies it first.
    return QPoint(int(par(parameter).Left) + dx, int(par(parameter).Top) + dy);
}

} // namespace

// Drives single section canvases with simulated mouse events and direct hit tests, then compares
// the edit program's bytes and the MIDI messages recorded by the loopback port. The tests share
// the control catalogue, the edit program and the port, which init() puts back to a known state
// before each one. Starting values go in through receive(), which sends nothing, so what sent()
// returns afterwards comes from the click alone. Tests with several steps clear the port in
// between when they compare messages again.
class SectionRouting : public QObject
{
    Q_OBJECT
private slots:
    void init() { reset(1.0f); }
    // Runs after a failed test too. A runner may capture a test's local variables by reference, so
    // it must not outlive that test.
    void cleanup() { PopupMenu::setRunner(nullptr); }

    void auxDestinationFollowsTheRoutingWithoutAPaint()
    {
        auto section = showSection(6);
        // Parameters 89 and 90 overlap at this point, so the value of 89 alone decides which one
        // is hit. No events are processed between receive() and FindControl(), so the answer can't
        // wait for a repaint.
        const QPoint aux = centreOf(90);
        receive(89, 0);
        QCOMPARE(section->FindControl(aux.x(), aux.y()), qint64(89));
        receive(89, 1);
        QCOMPARE(section->FindControl(aux.x(), aux.y()), qint64(90));
        receive(89, 0);
        QCOMPARE(section->FindControl(aux.x(), aux.y()), qint64(89));
    }

    void lfoRateKnobFollowsTheSyncSwitchWithoutAPaint()
    {
        auto section = showSection(12);
        const QPoint rate = centreOf(58);
        // With the switch on, 58 is hidden and 68 answers at the same place; with it off, 58 is
        // back.
        receive(64, 1);
        QVERIFY(!par(58).Visible);
        QCOMPARE(section->FindControl(rate.x(), rate.y()), qint64(68));
        receive(64, 0);
        QCOMPARE(section->FindControl(rate.x(), rate.y()), qint64(58));
        // A whole program shown at once is followed too.
        Declaration_Module::EVL_EDIT.setByte(65, 1);
        // Byte 65 was written directly, so this call has to bring the visible controls in line. It
        // swaps 59 for 69 as 64 swaps 58 for 68.
        Declaration_Module::EVL_EDIT.Display_Sound();
        QVERIFY(par(69).Visible);
        QVERIFY(!par(59).Visible);
    }

    void pressReachesTheControlInItsOwnCoordinates()
    {
        auto section = showSection(5);
        const QPoint at = inside(95, 10, 14);
        QTest::mousePress(section.get(), Qt::LeftButton, {}, at);
        // The control gets the section point less its own Left and Top, so (Left + 10, Top + 14)
        // arrives as (10, 14).
        QCOMPARE(par(95).X_onMouseDown, qint64(10));
        QCOMPARE(par(95).Y_onMouseDown, qint64(14));
        QCOMPARE(section->CurControl, qint64(95));
        QTest::mouseRelease(section.get(), Qt::LeftButton, {}, at);
    }

    void borderAndEmptySpaceHitNothing()
    {
        auto section = showSection(5);
        // Set by hand to show that a press on empty space leaves the current control as it was.
        section->CurControl = 95;
        const QvLVirCont &c = par(95);
        // The left edge itself is outside the hit area, and so is the row at Top + Height below. A
        // miss is reported as -1.
        QCOMPARE(section->FindControl(c.Left, c.Top + 5), qint64(-1));
        QCOMPARE(section->FindControl(c.Left + 5, c.Top + c.Height), qint64(-1));
        QVERIFY(!section->Event_MouseDown(2, 2, false));
        QCOMPARE(section->CurControl, qint64(95));
    }

    void contextualClickOpensTheGroupMenuOverAKnob()
    {
        QList<PopupEntry> shown;
        // Takes the place of the real menu: it keeps the entries for the checks and answers that
        // nothing was chosen, so the value must stay 64 and no message may go out.
        PopupMenu::setRunner([&](const QList<PopupEntry> &entries, const QPoint &) {
            shown = entries;
            return PopupMenu::NoChoice;
        });
        receive(95, 64);
        auto section = showSection(5);
        QTest::mouseClick(section.get(), Qt::RightButton, {}, centreOf(95));
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown.at(0).text, QStringLiteral("Copy MASTER"));
        QCOMPARE(shown.at(3).text, QStringLiteral("Reset MASTER"));
        QCOMPARE(editByte(95), 64);
        QVERIFY(sent().isEmpty());
    }

    void moduleStripPicksTheClickedLed()
    {
        // Replaces the zoom set by init(), and has to run before the section is built.
        reset(0.75f);
        auto section = showSection(12);
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, inside(62, 5, 30)); // 30 / 14 = 2
        QCOMPARE(editByte(62), 2);
        // One click sends one NRPN of four messages: 62 splits into 0 and 62, and the value 2 into
        // 0 and 2.
        QCOMPARE(sent(), nrpn(62, 2));
    }

    void octaveRowPicksTheClickedLed()
    {
        auto section = showSection(16);
        // The row divides the x offset, where the strip in the test above divides y.
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, inside(156, 95, 8)); // 95 / 30 = 3
        QCOMPARE(editByte(156), 3);
    }

    void routingButtonStepsAndWraps()
    {
        receive(89, 1);
        auto section = showSection(6);
        // Only the low part of the control acts as the button. From 1 a click gives 2, the next
        // wraps to 0, and a click at height 20 changes nothing.
        const QPoint button = inside(89, 15, 190);
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, button);
        QCOMPARE(editByte(89), 2);
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, button);
        QCOMPARE(editByte(89), 0);
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, inside(89, 15, 20)); // above the button
        QCOMPARE(editByte(89), 0);
    }

    void arpeggiatorOctaveKnob()
    {
        receive(185, 0);
        par(185).chValue = 0;
        auto section = showSection(15);
        // The LED column lies at the left with the highest value on top: height 5 gives 2 and
        // height 45 gives 0. Height 62 is below the LEDs and must send nothing.
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, inside(185, 10, 5));
        QCOMPARE(editByte(185), 2);
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, inside(185, 10, 45));
        QCOMPARE(editByte(185), 0);
        port()->clearSent();
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, inside(185, 10, 62));
        QVERIFY(sent().isEmpty());
        // Clicks on the knob itself step 0 -> 1 -> 2 -> 0.
        for (int expected : {1, 2, 0}) {
            // At x = 40 the click is right of the LED column, so it steps the value instead of
            // picking one.
            QTest::mouseClick(section.get(), Qt::LeftButton, {}, inside(185, 40, 20));
            QCOMPARE(editByte(185), expected);
        }
    }

    void repeatKnobLedsAreOneTwoThree()
    {
        receive(186, 0);
        auto section = showSection(15);
        // Pairs of click height and expected value. The lowest LED stands for 1, not 0 as on the
        // octave knob.
        const QList<QPair<int, int>> clicks{{5, 3}, {25, 2}, {45, 1}};
        for (const auto &[y, value] : clicks) {
            QTest::mouseClick(section.get(), Qt::LeftButton, {}, inside(186, 10, y));
            QCOMPARE(editByte(186), value);
        }
    }

    void synchronisedRateLabelOpensThePopupAndClamps()
    {
        // The switch must be on first, otherwise 58 and not 68 answers at this place.
        receive(64, 1);
        receive(68, 3);
        qint64 askedKind = -1;
        ModuleNew::setValuePopup([&](qint64 kind, qint64, qint64) {
            askedKind = kind;
            return qint64(99); // beyond the range 0..15
        });
        auto section = showSection(12);
        const float s = Group_Module::ScaleEdit;
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, inside(68, 20, int(50 * s)));
        QCOMPARE(askedKind, par(68).Param);
        // The pop-up's answer of 99 is cut to the maximum of 15 before it is stored and sent.
        QCOMPARE(editByte(68), 15);
        QCOMPARE(sent(), nrpn(68, 15));
        // Higher up the same knob turns instead.
        ModuleNew::setValuePopup([](qint64, qint64, qint64) { return qint64(-1); });
        const QPoint dial = inside(68, 30, 10);
        QTest::mousePress(section.get(), Qt::LeftButton, {}, dial);
        // Upward movement raises the value, which is already 15, so 30 pixels more must leave it
        // there.
        QTest::mouseMove(section.get(), dial - QPoint(0, 30));
        QTest::mouseRelease(section.get(), Qt::LeftButton, {}, dial - QPoint(0, 30));
        QCOMPARE(editByte(68), 15);
        receive(68, 3);
        QTest::mousePress(section.get(), Qt::LeftButton, {}, dial);
        // Two pixels down from 3 gives 1.
        QTest::mouseMove(section.get(), dial + QPoint(0, 2)); // a maximum of 15 moves a step a pixel
        QTest::mouseRelease(section.get(), Qt::LeftButton, {}, dial + QPoint(0, 2));
        QCOMPARE(editByte(68), 1);
    }

    void keySplitSwitchesExcludeEachOther()
    {
        receive(181, 1);
        auto section = showSection(20);
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, centreOf(180));
        QCOMPARE(editByte(181), 0);
        QCOMPARE(editByte(180), 1);
        // The order counts: the other switch is sent as off before this one is sent as on, so a
        // receiver never has both on.
        QCOMPARE(sent(), nrpn(181, 0) + nrpn(180, 1));
        port()->clearSent();
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, centreOf(180));
        // A second click only switches 180 off; 181 is not turned back on.
        QCOMPARE(sent(), nrpn(180, 0));
    }

    void aChangeRepaintsItsControlOrTheWholeSection()
    {
        auto lfo = showSection(12);
        // Lets the first paint finish before the spy is attached, so that it records only what the
        // changes below cause.
        QCoreApplication::processEvents();
        TestSupport::PaintSpy spy(lfo.get());
        receive(58, 40);
        QCoreApplication::processEvents();
        const QvLVirCont &rate = par(58);
        QCOMPARE(spy.painted.boundingRect(), QRect(int(rate.Left), int(rate.Top), int(rate.Width), int(rate.Height)));
        // Emptied so that the next check does not include the knob's rectangle from before.
        spy.painted = QRegion();
        // This switch changes which controls are visible, so the whole section is repainted and
        // not one rectangle.
        receive(64, 1);
        QCoreApplication::processEvents();
        QCOMPARE(spy.painted.boundingRect(), lfo->rect());
        auto sequencer = showSection(18);
        QCoreApplication::processEvents();
        TestSupport::PaintSpy quiet(sequencer.get());
        // Parameter 58 belongs to section 12, so section 18 must ignore it and not paint at all.
        sequencer->Param_SetValue(58, 1);
        QCoreApplication::processEvents();
        QCOMPARE(quiet.paints, 0);
    }

    void valueLabelOfTwoStatesTogglesAtTheRelease()
    {
        // Find any value label of range 0..1 in the catalogue.
        qint64 found = -1;
        // Stops at the first match among parameters 1 to 188. The visibility, section and Top
        // conditions keep out labels that could not be clicked.
        for (qint64 n = 1; n < 189 && found < 0; ++n) {
            const QvLVirCont &c = par(n);
            if (c.CntType == QvLVirCont::KindLabel && c.Min == 0 && c.Max == 1 && c.Visible
                && c.Section >= 1 && c.Section <= 20 && c.Top >= 0)
                found = n;
        }
        // Without a match the test is reported as skipped, and par() is not called with -1.
        if (found < 0)
            QSKIP("the catalogue has no two-state value label");
        receive(int(found), 0);
        auto section = showSection(int(par(found).Section));
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, centreOf(found));
        QCOMPARE(editByte(int(found)), 1);
    }
};

RIR5_QTEST(SectionRouting)
#include "SectionRouting_qtest.moc"
