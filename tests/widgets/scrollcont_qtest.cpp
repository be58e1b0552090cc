// The editor's bottom bar: layout of its two bars, the section bar driving the editor layout,
// the zoom bar driving the zoom (exact single-precision factors) and following zooms made
// elsewhere without a second application.
#include "WidgetTestKit.h"
#include "widgets/Hor_ScrollClass.h"
#include "widgets/ScrollCont.h"
#include "support/QtTestMain.h"

#include <QtTest>

using namespace WidgetTestKit;

class ScrollContTest : public QObject
{
    Q_OBJECT

private:
    QList<int> arranged;
    QList<float> zooms;
    ScrollCont *bar = nullptr;

    // What the editor layout and the editor container do with the bar: the layout moves the
    // section bar silently for positions 0..7, the container the zoom bar for every new zoom.
    void wireLikeTheEditor()
    {
        bar->ArrangeEdit = [this](int position) {
            arranged << position;
            if (position >= 0 && position <= 7)
                bar->HorEScr()->SetPosition(position, false);
        };
        bar->ScaleVoice = [this](float factor) {
            zooms << factor;
            bar->HorScale()->SetPosition(qRound(factor * 100 - 25), false);
        };
        bar->SectionName = [](int n) {
            static const QStringList names{"GLIDE", "LFO", "OSCLILLATORS", "PROGRAM", "OSC MOD", "FILTER",
                                           "CLOCK", "ARPEGGIATOR", "ENVELOPES", "EFFECT", "MODS"};
            return n >= 0 && n < names.size() ? names.at(n) : QString();
        };
    }

private slots:
    void initTestCase() { useStandInPictures(); }
    void init()
    {
        arranged.clear();
        zooms.clear();
        bar = new ScrollCont;
        wireLikeTheEditor();
    }
    void cleanup()
    {
        delete bar;
        bar = nullptr;
    }

    void formSettings()
    {
        QCOMPARE(bar->HorEScr()->Max, 13);
        QCOMPARE(bar->HorEScr()->slidSize, 120);
        QCOMPARE(bar->HorEScr()->LargeChange, 1);
        QCOMPARE(bar->HorScale()->Max, 125);
        QCOMPARE(bar->HorScale()->slidSize, 40);
        QCOMPARE(bar->HorScale()->LargeChange, 1); // 5 in the form, 1 once open
        QVERIFY(bar->HorEScr()->isHorizontal());
        QCOMPARE(bar->HorScale()->height(), 15);
    }

    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("secWidth");
        QTest::addColumn<int>("zoomLeft");
        QTest::newRow("950") << 950 << 792 << 793;
        QTest::newRow("1200") << 1200 << 1042 << 1043;
        QTest::newRow("159") << 159 << 1 << 2;
        QTest::newRow("narrower than the zoom bar") << 100 << 1 << -57;
    }
    void layoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, secWidth);
        QFETCH(int, zoomLeft);
        bar->show(); // a shown bar lays itself out on every resize
        bar->resize(width, 16);
        QCOMPARE(bar->HorEScr()->x(), 1);
        QCOMPARE(bar->HorEScr()->width(), secWidth);
        QCOMPARE(bar->HorScale()->x(), zoomLeft);
        QCOMPARE(bar->HorScale()->width(), 156);
        bar->ResizeS(); // the host's own call gives the same
        QCOMPARE(bar->HorEScr()->width(), secWidth);
        QCOMPARE(bar->HorScale()->x(), zoomLeft);
    }

    void zoomCaptionsAndFactors()
    {
        const QList<QPair<int, QString>> rows{{0, "25%"}, {75, "100%"}, {125, "150%"}};
        for (const auto &r : rows) {
            bar->HorScale()->SetPosition(r.first, false);
            QCOMPARE(bar->HorScale_GetCaption(), r.second);
            QCOMPARE(bar->HorScale()->GetCaption(), r.second);
        }
        QCOMPARE(ScrollCont::zoomFactor(75), 1.0f);
        QCOMPARE(ScrollCont::zoomFactor(10), static_cast<float>(0.35));
        QVERIFY(zooms.isEmpty());
    }

    void oneClickBesideTheThumbIsOnePercent()
    {
        bar->resize(950, 16);
        bar->HorScale()->SetPosition(75, false);
        Hor_ScrollClass *zoom = bar->HorScale();
        const int right = zoom->CalculateTop() + zoom->slidSize + 3;
        QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(right, 7));
        QCOMPARE(zooms, QList<float>{static_cast<float>(1.01)});
        QCOMPARE(zoom->mValue, 76);
        QCOMPARE(bar->HorScale_GetCaption(), QStringLiteral("101%"));
        const int left = zoom->CalculateTop() - 3;
        QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(left, 7));
        QCOMPARE(zoom->mValue, 75);
        QCOMPARE(zooms.size(), 2);
        QCOMPARE(zooms.last(), 1.0f);
    }

    void sectionBarLaysTheEditorOutOnce()
    {
        bar->resize(950, 16);
        Hor_ScrollClass *sec = bar->HorEScr();
        sec->SetPosition(4, false);
        QTest::mouseClick(sec, Qt::LeftButton, {}, QPoint(sec->width() - 3, 7));
        QCOMPARE(arranged, QList<int>{5});
        QCOMPARE(sec->mValue, 5);
        // Positions the layout does not move the bar to still end there.
        sec->SetPosition(8, false);
        QTest::mouseClick(sec, Qt::LeftButton, {}, QPoint(sec->width() - 3, 7));
        QCOMPARE(arranged, (QList<int>{5, 9}));
        QCOMPARE(sec->mValue, 9);
        QCOMPARE(bar->HorEScr_GetCaption(), QStringLiteral("EFFECT"));
        // The wheel too.
        wheel(sec, QPoint(0, 120));
        QCOMPARE(arranged.last(), 10);
        QCOMPARE(bar->HorEScr_GetCaption(), QStringLiteral("MODS"));
    }

    // Each position's name; the last stops, past the named positions (the panel's far end, and
    // the steps a narrow window adds), carry the last name, drawn on the thumb.
    void sectionCaptions()
    {
        const QList<QPair<int, QString>> rows{{0, "GLIDE"}, {7, "ARPEGGIATOR"}, {10, "MODS"}, {11, "MODS"}, {13, "MODS"}};
        for (const auto &r : rows) {
            bar->HorEScr()->SetPosition(r.first, false);
            QCOMPARE(bar->HorEScr()->GetCaption(), r.second);
        }
        bar->resize(950, 16);
        Hor_ScrollClass *sec = bar->HorEScr();
        sec->SetMax(40);
        sec->SetPosition(40, false);
        QCOMPARE(sec->GetCaption(), QStringLiteral("MODS"));
        // The thumb at the last stop shows the caption: it differs from the thumb with none.
        const QImage captioned = grab(sec);
        bar->SectionName = nullptr;
        QVERIFY(grab(sec) != captioned);
    }

    void clicksPastTheEndsCallNothing()
    {
        bar->resize(950, 16);
        QTest::mouseClick(bar->HorEScr(), Qt::LeftButton, {}, QPoint(3, 7));
        QTest::mouseClick(bar->HorScale(), Qt::LeftButton, {}, QPoint(3, 7));
        bar->HorEScr()->SetPosition(13, false);
        bar->HorScale()->SetPosition(125, false);
        QTest::mouseClick(bar->HorEScr(), Qt::LeftButton, {}, QPoint(bar->HorEScr()->width() - 3, 7));
        QTest::mouseClick(bar->HorScale(), Qt::LeftButton, {}, QPoint(153, 7));
        QVERIFY(arranged.isEmpty());
        QVERIFY(zooms.isEmpty());
    }

    void zoomChosenElsewhereMovesTheBarSilently()
    {
        // A View menu zoom of 125 % goes through the container, which moves the bar.
        bar->HorScale()->SetPosition(qRound(1.25f * 100 - 25), false);
        QCOMPARE(bar->HorScale()->mValue, 100);
        QCOMPARE(bar->HorScale_GetCaption(), QStringLiteral("125%"));
        QVERIFY(zooms.isEmpty());
    }
};

RIR5_QTEST(ScrollContTest)
#include "scrollcont_qtest.moc"
