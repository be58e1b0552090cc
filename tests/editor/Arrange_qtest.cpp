// The editor arranged at a scroll stop: where each section, the envelope graphs and the program
// display go, which scroll bars follow, and what happens past the last stop; the section buttons'
// commands start the view at their stop in a narrow pane too.
#include "PanelTestRig.h"

#include "editor/EditACon.h"
#include "editor/EnvClass.h"
#include "editor/OLEDClass.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/Section_Class.h"
#include "editor/VoicesCont.h"
#include "widgets/Hor_ScrollClass.h"
#include "widgets/ScrollCont.h"
#include "support/QtTestMain.h"

#include <QTest>
#include <QWidget>

using namespace PanelTestRig;

class Arrange : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_content;
    VoicesCont *m_voc = nullptr;

    // A work area holding the edit area at the zoom. The edit area is given no size, so the
    // arrangement uses the stops as they stand.
    void build(float zoom)
    {
        m_content.reset();
        reset(zoom);
        m_content = std::make_unique<QWidget>();
        P3_FunctionsModule::WorkArea a;
        a.content = m_content.get();
        a.VOC = m_voc = new VoicesCont(m_content.get());
        P3_FunctionsModule::setWorkArea(a);
        area()->resize(0, 0);
    }

    EditACon *area() const { return m_voc->EdP(); }
    Hor_ScrollClass *sectionBar() const { return m_voc->Scroll_C()->HorEScr(); }
    static QPoint at(int section) { return Section_Class::section(section)->pos(); }

private slots:
    void cleanup()
    {
        P3_FunctionsModule::setWorkArea({});
        m_content.reset();
    }

    void positionZeroAtHalfZoom()
    {
        build(0.5f);
        sectionBar()->SetPosition(3, false);
        Group_Module::ArrangeEdit(0);
        QCOMPARE(at(1), QPoint(291, 123));
        QCOMPARE(at(13), QPoint(1269, 0));
        QCOMPARE(at(20), QPoint(0, 312));
        QCOMPARE(at(19), QPoint(-50, 312));
        QCOMPARE(Ror_2_Module::DispIndex, qint64(0));
        QCOMPARE(sectionBar()->mValue, 0);
        // The program display is centred on section 3, 40 units below its top.
        const Section_Class *misc = Section_Class::section(3);
        const QWidget *display = area()->OLED();
        QCOMPARE(display->pos(), QPoint(int((misc->width() - display->width()) / 2.0 + misc->x()), 20));
        QVERIFY(display->isVisibleTo(area()));
        for (int n = 1; n <= 20; ++n)
            QVERIFY(Section_Class::section(n)->isVisible);
    }

    void oscillatorsAtHalfZoom()
    {
        build(0.5f);
        Group_Module::ArrangeEdit(2);
        QCOMPARE(at(17), QPoint(0, 123));
        QCOMPARE(at(1), QPoint(110, 123));
        QCOMPARE(at(12), QPoint(-110, 0));
        QCOMPARE(at(3), QPoint(231, 0));
    }

    void modulationLeavesTheBottomStripAndTheScrollBars()
    {
        build(0.5f);
        sectionBar()->SetPosition(7, false);
        Group_Module::ArrangeEdit(12);
        QCOMPARE(at(13), QPoint(0, 0));
        QCOMPARE(at(5), QPoint(-1269, 0));
        QCOMPARE(at(20), QPoint(0, 312));
        QCOMPARE(at(19), QPoint(-50, 312));
        QCOMPARE(sectionBar()->mValue, 7);
    }

    void envelopeGraphsFollowSectionSeven_data()
    {
        QTest::addColumn<float>("zoom");
        QTest::addColumn<QPoint>("section");
        QTest::addColumn<QRect>("graphA");
        QTest::addColumn<int>("graphBx");
        QTest::newRow("0.5") << 0.5f << QPoint(75, 123) << QRect(90, 243, 137, 40) << 240;
        QTest::newRow("0.55") << 0.55f << QPoint(82, 135) << QRect(98, 267, 150, 44) << 263;
    }

    void envelopeGraphsFollowSectionSeven()
    {
        QFETCH(float, zoom);
        QFETCH(QPoint, section);
        QFETCH(QRect, graphA);
        QFETCH(int, graphBx);
        build(zoom);
        Group_Module::ArrangeEdit(9);
        QCOMPARE(at(7), section);
        QCOMPARE(area()->EnvA()->geometry(), graphA);
        QCOMPARE(area()->EnvB()->geometry(), QRect(graphBx, graphA.y(), graphA.width(), graphA.height()));
        QVERIFY(area()->EnvA()->isVisibleTo(area()) && area()->EnvB()->isVisibleTo(area()));
    }

    void truncationIsTowardZero()
    {
        build(0.75f);
        Group_Module::ArrangeEdit(1);
        QCOMPARE(at(5).x(), -106);
    }

    void positionsPastTheLastStopShowTheModulationMatrix()
    {
        build(0.5f);
        for (int p : {13, 17, 21}) {
            Group_Module::ArrangeEdit(p);
            QCOMPARE(at(13), QPoint(0, 0));
            QCOMPARE(Ror_2_Module::DispIndex, qint64(p));
        }
    }

    void positionsOutsideTheTableAreIgnored()
    {
        build(0.5f);
        Group_Module::ArrangeEdit(4);
        const QPoint before = at(1);
        for (int p : {-1, 22, 99}) {
            Group_Module::ArrangeEdit(p);
            QCOMPARE(Ror_2_Module::DispIndex, qint64(4));
            QCOMPARE(at(1), before);
        }
    }

    void commandCodesArrange()
    {
        build(0.5f);
        ModuleNew::SendCommandMessage(0, 1002, 0, 0);
        QCOMPARE(at(17), QPoint(0, 123));
        QCOMPARE(Ror_2_Module::DispIndex, qint64(2));
    }

    // In a pane narrower than some sections at the largest zoom, where steps are added between
    // the stops, the section buttons' commands still start the view at their stop.
    void commandCodesArrangeAtTheirStopInANarrowPane()
    {
        build(1.5f);
        area()->resize(320, 400);
        for (int p : {0, 2, 9, 12}) {
            ModuleNew::SendCommandMessage(0, 1000 + p, 0, 0);
            QCOMPARE(at(13).x(), int((Group_Module::GR_L[13] - Group_Module::stopForPosition(p)) * 1.5));
        }
        QVERIFY(Ror_2_Module::DispIndex > 12); // steps were added before the modulation matrix
    }

    // "CHANGED" (command 776) asks the work area's edit area which section changed last.
    void lastChangedCommandReachesTheEditArea()
    {
        build(0.5f);
        EditACon::Hooks &hooks = EditACon::hooks();
        const auto earlier = hooks.lastChangedSection;
        int asked = 0;
        hooks.lastChangedSection = [&asked] { ++asked; return 0; };
        ModuleNew::SendCommandMessage(0, 776, 0, 0);
        hooks.lastChangedSection = earlier;
        QCOMPARE(asked, 1);
    }

    void sectionSizesFollowTheZoom()
    {
        build(0.75f);
        QCOMPARE(Section_Class::section(6)->width(), 112);
        build(0.9f);
        QCOMPARE(Section_Class::section(1)->height(), 340);
        // Controls scale with the section.
        const QvLVirCont *c = Ror_2_Module::Par(95);
        QCOMPARE(c->Left, qint64(40 * 0.9f));
        QCOMPARE(c->Width, qint64(82 * 0.9f));
    }
};

RIR5_QTEST(Arrange)
#include "Arrange_qtest.moc"
