// The panel's knobs turned with real mouse and wheel events: what lands in the edit program and
// what goes out to the instrument, and in which order.
#include "PanelTestRig.h"
#include "SectionTestKit.h"

#include "editor/Section_Class.h"
#include "support/QtTestMain.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

using namespace PanelTestRig;
using namespace SectionTestKit;

namespace {

// Moves the pointer onto a point (by way of a neighbour, since a move to the point the pointer
// already rests on is no move at all).
void hover(QWidget *w, const QPoint &at)
{
    QTest::mouseMove(w, at + QPoint(1, 1));
    QTest::mouseMove(w, at);
}

void wheel(QWidget *w, const QPoint &at, int angleY)
{
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, angleY), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

class PanelGestures : public QObject
{
    Q_OBJECT
private slots:
    void init() { reset(1.0f); }

    void overdriveDragUpInVerticalMode()
    {
        receive(95, 64);
        auto section = showSection(5);
        const QPoint start = centreOf(95);
        QTest::mousePress(section.get(), Qt::LeftButton, {}, start);
        QTest::mouseMove(section.get(), start - QPoint(0, 20));
        QTest::mouseRelease(section.get(), Qt::LeftButton, {}, start - QPoint(0, 20));
        QCOMPARE(editByte(95), 84);
        QCOMPARE(Ror_2_Module::Par(95)->xValue, 84);
        // Each pixel on the way sends its value; the last message set is the final value.
        QVERIFY(sent().size() >= 4);
        QCOMPARE(sent().mid(sent().size() - 4), nrpn(95, 84));
    }

    // An envelope knob: the instrument hears the value before the envelope graph is redrawn.
    void envelopeKnobSendsBeforeTheGraphRedraws()
    {
        receive(81, 10); // ENV 1 attack
        QList<int> sentAtRedraw;
        Services::envelopeSetValue = [&](int envelope, int stage, int) {
            if (envelope == 0 && stage == 1)
                sentAtRedraw << sent().size();
        };
        auto section = showSection(7);
        const QPoint start = centreOf(81);
        QTest::mousePress(section.get(), Qt::LeftButton, {}, start);
        QTest::mouseMove(section.get(), start - QPoint(0, 1));
        QTest::mouseRelease(section.get(), Qt::LeftButton, {}, start - QPoint(0, 1));
        QCOMPARE(editByte(81), 11);
        QCOMPARE(sent(), nrpn(81, 11));
        QCOMPARE(sentAtRedraw, QList<int>{4});
    }

    void dragBackToTheStartGivesTheStartValue()
    {
        receive(95, 64);
        auto section = showSection(5);
        const QPoint start = centreOf(95);
        QTest::mousePress(section.get(), Qt::LeftButton, {}, start);
        QTest::mouseMove(section.get(), start + QPoint(0, 30)); // 34
        QTest::mouseMove(section.get(), start + QPoint(0, 200)); // clamped to 0
        QCOMPARE(editByte(95), 0);
        QTest::mouseMove(section.get(), start);
        QTest::mouseRelease(section.get(), Qt::LeftButton, {}, start);
        QCOMPARE(editByte(95), 64);
        QCOMPARE(sent().mid(sent().size() - 4), nrpn(95, 64));
    }

    void cutoffOneWheelStep()
    {
        receive(34, 700);
        port()->clearSent();
        auto section = showSection(4);
        const QPoint at = centreOf(34);
        hover(section.get(), at);
        wheel(section.get(), at, -120);
        QCOMPARE(Declaration_Module::EVL_EDIT.get_CutOff(), 701);
        QCOMPARE(editByte(34), 189);
        QCOMPARE(editByte(35), 2);
        QCOMPARE(sent(), nrpn(34, 701));
    }

    void partialWheelDeltasAccumulate()
    {
        receive(34, 700);
        port()->clearSent();
        auto section = showSection(4);
        const QPoint at = centreOf(34);
        hover(section.get(), at);
        wheel(section.get(), at, -60);
        QCOMPARE(Declaration_Module::EVL_EDIT.get_CutOff(), 700);
        QVERIFY(sent().isEmpty());
        wheel(section.get(), at, -60);
        QCOMPARE(Declaration_Module::EVL_EDIT.get_CutOff(), 701);
        wheel(section.get(), at, 120); // away from the user: one step down
        QCOMPARE(Declaration_Module::EVL_EDIT.get_CutOff(), 700);
    }

    void reversedWheelStepSetting()
    {
        Preferences_Module::Pref_Control[Preferences_Module::WheelStepIndex] = -1;
        receive(34, 700);
        auto section = showSection(4);
        const QPoint at = centreOf(34);
        hover(section.get(), at);
        wheel(section.get(), at, -120);
        QCOMPARE(Declaration_Module::EVL_EDIT.get_CutOff(), 699);
    }

    void nothingGoesOutWhileReceivedDataIsApplied()
    {
        receive(95, 64);
        receive(34, 700);
        port()->clearSent();
        auto drive = showSection(5);
        auto filter = showSection(4);
        {
            Declarations::GonotGuard guard;
            const QPoint start = centreOf(95);
            QTest::mousePress(drive.get(), Qt::LeftButton, {}, start);
            QTest::mouseMove(drive.get(), start - QPoint(0, 20));
            QTest::mouseRelease(drive.get(), Qt::LeftButton, {}, start - QPoint(0, 20));
            const QPoint at = centreOf(34);
            hover(filter.get(), at);
            wheel(filter.get(), at, -120);
        }
        QCOMPARE(editByte(95), 84);
        QCOMPARE(Declaration_Module::EVL_EDIT.get_CutOff(), 701);
        QVERIFY(sent().isEmpty());
    }

    void theWheelFollowsTheLastMouseMove()
    {
        // The wheel goes to the control under the last mouse-move point, not the wheel event's.
        receive(95, 64);
        receive(96, 10);
        auto section = showSection(5);
        hover(section.get(), centreOf(96));
        wheel(section.get(), centreOf(95), -120);
        QCOMPARE(editByte(96), 11);
        QCOMPARE(editByte(95), 64);
    }

    void buttonFlipsAtThePressAndTheLastWaveSwitchStaysOn()
    {
        // Oscillator 1 with only the saw (9) on: switching it off is refused.
        receive(7, 0);
        receive(9, 1);
        receive(11, 0);
        port()->clearSent();
        auto section = showSection(1);
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, centreOf(9));
        QCOMPARE(editByte(9), 1);
        QVERIFY(sent().isEmpty());
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, centreOf(7));
        QCOMPARE(editByte(7), 1);
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, centreOf(9));
        QCOMPARE(editByte(9), 0);
        QCOMPARE(sent(), nrpn(7, 1) + nrpn(9, 0));
    }
};

RIR5_QTEST(PanelGestures)
#include "PanelGestures_qtest.moc"
