// The editor arranged at a scroll stop: where each section, the envelope graphs and the program
// display go, which scroll bars follow, and what happens past the last stop.
#include "PanelTestRig.h"

#include "editor/Section_Class.h"

#include <QTest>
#include <QWidget>

using namespace PanelTestRig;

class Arrange : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_panel;
    QList<QRect> m_envelopes;
    QList<int> m_scrollBars;
    QPoint m_display;

    void build(float zoom)
    {
        reset(zoom);
        m_panel = std::make_unique<QWidget>();
        for (int n = 1; n <= Group_Module::kSectionCount; ++n)
            (new Section_Class(n, m_panel.get()))->Scale_Me(zoom);
        m_envelopes.clear();
        m_scrollBars.clear();
        PanelHooks::placeEnvelope = [this](int, const QRect &r) { m_envelopes << r; };
        PanelHooks::setEditFrameScroll = [this](int p) { m_scrollBars << p; };
        PanelHooks::programDisplayWidth = [] { return 100; };
        PanelHooks::placeProgramDisplay = [this](int l, int t) { m_display = QPoint(l, t); };
    }

    static QPoint at(int section) { return Section_Class::section(section)->pos(); }

private slots:
    void positionZeroAtHalfZoom()
    {
        build(0.5f);
        Group_Module::ArrangeEdit(0);
        QCOMPARE(at(1), QPoint(291, 123));
        QCOMPARE(at(13), QPoint(1269, 0));
        QCOMPARE(at(20), QPoint(0, 312));
        QCOMPARE(at(19), QPoint(-50, 312));
        QCOMPARE(Ror_2_Module::DispIndex, qint64(0));
        QCOMPARE(m_scrollBars, QList<int>{0});
        // The program display is centred on section 3, 40 units below its top.
        const Section_Class *misc = Section_Class::section(3);
        QCOMPARE(m_display, QPoint(int((misc->width() - 100) / 2.0 + misc->x()), 20));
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
        Group_Module::ArrangeEdit(12);
        QCOMPARE(at(13), QPoint(0, 0));
        QCOMPARE(at(5), QPoint(-1269, 0));
        QCOMPARE(at(20), QPoint(0, 312));
        QCOMPARE(at(19), QPoint(-50, 312));
        QVERIFY(m_scrollBars.isEmpty());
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
        QCOMPARE(m_envelopes.size(), 2);
        QCOMPARE(m_envelopes[0], graphA);
        QCOMPARE(m_envelopes[1], QRect(graphBx, graphA.y(), graphA.width(), graphA.height()));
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

QTEST_MAIN(Arrange)
#include "Arrange_qtest.moc"
