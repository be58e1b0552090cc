// The morpher pane in the main window, end to end on a loopback port to the simulated
// instrument: the first showing's default preset and its one delayed send, the send timer's
// debounce (driven by hand: the timer is fired by the test, never by the clock), the choice of
// A and B with the reset lamps, the sizing, and the layout of its two button arrays.
#include "PaneFixture.h"

#include "banks/ui/QvlGridCont.h"
#include "core/App.h"
#include "core/GeneratParClass.h"
#include "core/Services.h"
#include "generator/ui/GenFilters_cont.h"
#include "generator/ui/GenParGrid.h"
#include "generator/ui/MorphScreenClass.h"
#include "generator/ui/MorpherCont.h"
#include "support/TestSupport.h"
#include "core/ZUV_Zip.h"
#include "widgets/LedCheckClass.h"
#include "widgets/LscrollClass.h"
#include "widgets/HorScrollClass.h"
#include "widgets/PaneScroller.h"
#include "widgets/QvLBut.h"
#include "support/QtTestMain.h"

#include <QFile>
#include <algorithm>
#include <QLabel>

namespace {

constexpr int P = 5; // a listed parameter of range 0..127

QVL_PROGRAM withByte(int value, const QByteArray &name)
{
    QVL_PROGRAM p;
    p.INITIALIZE();
    p.setByte(P, value);
    p.SetNameA(name);
    return p;
}

} // namespace

class MorpherPaneTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    SimInstrument *sim = nullptr;
    EditX::Window *w = nullptr;

    MorpherCont *pane() const { return w->Morpher(); }
    // The window's SysEx sends leave from the event loop, the plain messages after them wait.
    QByteArray sent() const { return WindowFixture::sentOnceTold(loop); }
    void clearSent() const { WindowFixture::clearOnceTold(loop); }
    static int sentByte(const QByteArray &dump) { return quint8(ZUV_Zip::UnPackData(dump).at(P)); }

    // The send timer's firing, by hand: it must be armed.
    void fire()
    {
        QVERIFY(pane()->TimerMF().isActive());
        pane()->TimerMF().stop();
        pane()->TimerMF_Action();
    }
    void click(QWidget *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5)); }
    void clickRow(QvlGridCont *g, int row, int x)
    {
        QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(x, row * g->RowHeight + g->RowHeight / 2));
    }

private slots:
    void initTestCase()
    {
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        sim = PaneFixture::connectInstrument(loop, this);
        Declaration_Module::LIVEEDIT = true; // as after start-up
        for (int b = 0; b < 32; ++b)
            for (int s = 0; s < 16; ++s)
                Declaration_Module::RA5_PROG(b, s) = withByte(s * 5, QStringLiteral(" Prog %1-%2 ").arg(b).arg(s).toLatin1());
        Declaration_Module::RA5_PROG(4, 2) = withByte(0, "  Start ");
        Declaration_Module::RA5_PROG(4, 3) = withByte(100, "End");
    }

    void init()
    {
        QFile::remove(App::path_Preferences() + QStringLiteral("soundMorphT5.prfn"));
        w = &PaneFixture::freshWindow();
        QTRY_COMPARE(w->content()->size(), QSize(1254, 800));
        clearSent();
        sim->clearReceived();
    }

    // The first showing: nothing at once, one dump of the 41 % program after 100 ms.
    void firstShowingSendsThePresetOnce()
    {
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeMorpher);
        QVERIFY(pane()->isVisible());
        QVERIFY(sent().isEmpty());
        QVERIFY(pane()->TimerMF().isActive());
        QCOMPARE(pane()->TimerMF().interval(), 100);
        QTRY_VERIFY(!sent().isEmpty());
        QVERIFY(PaneFixture::isOneEditDump(sent()));
        QCOMPARE(sentByte(sent()), 41);
        QTRY_COMPARE(sim->editBuffer().at(P), char(41));
        QCOMPARE(pane()->mLabelT()->text(), QStringLiteral("U-5 03  Start"));
        QCOMPARE(pane()->mLabelM()->text(), QStringLiteral(" to -> "));
        QCOMPARE(pane()->mLabelB()->text(), QStringLiteral("U-5 04  End"));
        QCOMPARE(pane()->SCR_GetCaption(), QStringLiteral("41 %"));
        QVERIFY(pane()->ResetMBut()->Value);
        QVERIFY(pane()->ResetDBut()->Value);
        QVERIFY(!pane()->TimerMF().isActive());
        QVERIFY(pane()->grab().save(TestSupport::outputDir() + QStringLiteral("/morpher-pane.png")));
    }

    // Many steps without the clock moving send one dump, of the last position; away and back
    // sends the start once; an exclusion switch rebuilds at the position, A's value excluded.
    void debounce()
    {
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeMorpher);
        fire();
        clearSent();
        for (int i = 1; i <= 100; ++i)
            pane()->SCR()->SetPosition(i);
        QVERIFY(sent().isEmpty());
        fire();
        QVERIFY(PaneFixture::isOneEditDump(sent()));
        QCOMPARE(sentByte(sent()), 100);

        clearSent();
        pane()->SCR()->SetPosition(60);
        pane()->SCR()->SetPosition(100);
        QVERIFY(pane()->TimerMF().isActive());
        fire();
        QCOMPARE(sentByte(sent()), 100);

        pane()->SCR()->SetPosition(60);
        fire();
        clearSent();
        GeneratParClass &engine = *pane()->GFT()->GEN_OBJ;
        const int entry = int(std::find(engine.GenPar_Inx.begin(), engine.GenPar_Inx.end(), P) - engine.GenPar_Inx.begin());
        bool found = false;
        for (int led = 0; led < 24 && !found; ++led) {
            LedCheckClass *l = pane()->GFT()->EXCLF(led);
            if (!l || !l->isVisible())
                continue;
            click(l);
            found = engine.isExcluded(entry);
            if (!found)
                click(l);
        }
        QVERIFY(found);
        QCOMPARE(pane()->SCR()->Value, 60);
        fire();
        QVERIFY(PaneFixture::isOneEditDump(sent()));
        QCOMPARE(sentByte(sent()), 0);
    }

    // Picks with the reset lamps on and off; a bank listing chooses nothing and sends nothing.
    void choosingAandB()
    {
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeMorpher);
        fire();
        clearSent();
        clickRow(pane()->PrGB(), 3, 40);
        QCOMPARE(pane()->SCR()->Value, 100);
        fire();
        QCOMPARE(sentByte(sent()), 100);

        click(pane()->ResetDBut());
        QVERIFY(!pane()->ResetDBut()->Value);
        pane()->SCR()->SetPosition(37);
        fire();
        clearSent();
        clickRow(pane()->PrGB(), 3, 90);
        QCOMPARE(pane()->SCR()->Value, 37);
        fire();
        QCOMPARE(sentByte(sent()), 37);

        clearSent();
        click(pane()->BUT_A(31));
        QCOMPARE(pane()->BUT_A(31)->Caption, QStringLiteral("F-G"));
        QCOMPARE(pane()->PrGA()->Rows, 16);
        QCOMPARE(pane()->PrGA()->Row, -1);
        for (int r = 0; r < 16; ++r)
            QCOMPARE(pane()->PrGA()->GetCaption(r, 0), QStringLiteral("F-G %1").arg(r + 1, 2, 10, QLatin1Char('0')));
        QVERIFY(!pane()->TimerMF().isActive());
        QVERIFY(sent().isEmpty());
    }

    // OSCILLATOR 1 excluded, a quit and a start: the first showing shows it excluded (its LED
    // on, list rows 010-018 checked) and the first dump leaves its parameters at A's values, as
    // every dump after it.
    void savedExclusionsHoldFromTheFirstShowing()
    {
        const int oscillator1[] = {1, 3, 5, 9, 26};
        QVL_PROGRAM &a = Declaration_Module::RA5_PROG(4, 2);
        QVL_PROGRAM &b = Declaration_Module::RA5_PROG(4, 3);
        const QByteArray keptA = a.GetData(), keptB = b.GetData();
        for (int byte : oscillator1) {
            a.setByte(byte, 0);
            b.setByte(byte, 100);
        }
        auto moved = [&oscillator1](const QByteArray &dump) {
            const QByteArray program = ZUV_Zip::UnPackData(dump);
            QStringList out;
            for (int byte : oscillator1)
                if (program.at(byte) != 0)
                    out << QString::number(byte);
            return out.join(u' ');
        };
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeMorpher);
        fire();
        QCOMPARE(moved(sent()), QStringLiteral("1 3 5 9 26")); // at 41 %, none excluded
        LedCheckClass *led = pane()->GFT()->EXCLF(1);
        QVERIFY(led && led->isVisible());
        click(led);
        fire();
        QVERIFY(led->Value);
        QVERIFY(Services::saveGeneratorSettings()); // the quit's store

        w = &PaneFixture::freshWindow();
        clearSent();
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeMorpher);
        QVERIFY(pane()->GFT()->EXCLF(1)->Value);
        for (int row = 0; row < 30; ++row)
            QCOMPARE(pane()->GFT()->PPGrid()->mark(row), row >= 10 && row <= 18);
        QCOMPARE(pane()->SCR()->Value, 41);
        fire();
        QVERIFY(PaneFixture::isOneEditDump(sent()));
        QCOMPARE(moved(sent()), QString());
        a.SetData(keptA);
        b.SetData(keptB);
    }

    void setBoundsFitsPickersAndExclusions()
    {
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeMorpher);
        // The pickers and the exclusion panel follow the pane's height, never lower than the
        // design's 632; a lower pane scrolls up and down instead.
        const PaneScroller *scroller = pane()->findChild<PaneScroller *>();
        QVERIFY(scroller);
        pane()->setBounds(pane()->x(), pane()->y(), pane()->width(), 800);
        QCOMPARE(pane()->PrGA()->height(), 800 - 285 - 10);
        QCOMPARE(pane()->GFT()->height(), 800);
        QVERIFY(scroller->verticalBar()->isHidden());
        for (const int low : {600, 305, 304, 100}) {
            pane()->setBounds(pane()->x(), pane()->y(), pane()->width(), low);
            QCOMPARE(pane()->PrGA()->height(), 632 - 285 - 10);
            QCOMPARE(pane()->PrGB()->height(), 632 - 285 - 10);
            QCOMPARE(pane()->GFT()->height(), 632);
            QVERIFY(!scroller->verticalBar()->isHidden());
        }
    }

    // The two button arrays: the grid of banks, the source row, no 32 or 33.
    void layout()
    {
        for (int i = 0; i < 32; ++i) {
            QCOMPARE(pane()->BUT_A(i)->geometry(), QRect(11 + 27 * (i % 8), 175 + 21 * (i / 8), 26, 18));
            QCOMPARE(pane()->BUT_B(i)->geometry(), QRect(418 + 27 * (i % 8), 175 + 21 * (i / 8), 26, 18));
        }
        for (int i : {32, 33}) {
            QVERIFY(!pane()->BUT_A(i));
            QVERIFY(!pane()->BUT_B(i));
        }
        QCOMPARE(pane()->BUT_A(35)->geometry(), QRect(54, 259, 83, 18));
        QCOMPARE(pane()->BUT_B(35)->geometry(), QRect(460, 259, 82, 18));
        QCOMPARE(pane()->BUT_B(34)->Caption, QStringLiteral("Arps"));
        QCOMPARE(pane()->BUT_B(35)->Caption, QStringLiteral("By Category"));
        QCOMPARE(pane()->PrGA()->width(), 216);
        QCOMPARE(pane()->PrGB()->width(), 210);
        QCOMPARE(pane()->Morph_Screen()->geometry(), QRect(10, 10, 607, 130));
        QCOMPARE(pane()->SCR()->Max, 100);
        QCOMPARE(pane()->SCR()->LargeChange, 10);
    }
};

RIR5_QTEST(MorpherPaneTest)
#include "MorpherPane_qtest.moc"
