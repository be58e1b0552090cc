// The top frame of the main window: its place and the bar's widths follow the window, the
// section buttons and the scroll bar bring the editor to its stops (real clicks), the online
// indicator answers its 500 ms check, the display follows the zoom, and the status line words
// parameter changes.
#include "WindowFixture.h"

#include "editor/EditACon.h"
#include "editor/OLEDClass.h"
#include "mainwindow/ParBar.h"
#include "mainwindow/StatusLabel.h"
#include "mainwindow/TopFrame.h"
#include "midi/N_o_t_e_s.h"
#include "midi/ui/OnLineClass.h"
#include "support/TestSupport.h"
#include "widgets/HorScrollClass.h"
#include "widgets/QvLBut.h"
#include "support/QtTestMain.h"

#include <QDir>
#include <QListWidget>

class TopFrameTest : public QObject
{
    Q_OBJECT
private slots:
    // Content 1254 wide: the frame between the side panels, the bar to its right edge, the
    // scroll bar from 459 within it; StatT, StatR and LBUG never show.
    void placedWithTheWindow()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        w.setContentSize(1254, 800);
        TopFrame *frame = w.DSPL();
        QCOMPARE(frame->geometry(), QRect(22, 0, 1210, 22));
        QCOMPARE(frame->ParamBar()->geometry(), QRect(325, 4, 885, 15));
        QCOMPARE(frame->ParamBar()->HorScr()->geometry(), QRect(459, 0, 426, 15));
        QCOMPARE(frame->BUTB()->Caption, QStringLiteral("BANKS"));
        QCOMPARE(frame->BUTM()->CommandFlag, 1061);
        QCOMPARE(frame->BUTG()->CommandFlag, 106);
        QVERIFY(!frame->StatT()->isVisible());
        QVERIFY(!frame->StatR()->isVisible());
        QVERIFY(!frame->LBUG()->isVisible());
        QCOMPARE(frame->StatR()->y(), -500);
        w.setContentSize(900, 650);
        QCOMPARE(frame->width(), 856);
        QCOMPARE(frame->ParamBar()->width(), 856 - 325);
        // A bar too narrow for the scroll bar's room keeps the scroll bar's width.
        frame->ParamBar()->resize(470, 15);
        QCOMPARE(frame->ParamBar()->HorScr()->width(), 856 - 325 - 459);
        frame->ParamBar()->resize(476, 15);
        QCOMPARE(frame->ParamBar()->HorScr()->width(), 17);
        w.setContentSize(1254, 800);
        QVERIFY(frame->grab().save(QDir(TestSupport::outputDir()).filePath(QStringLiteral("top-frame.png"))));
    }

    // "OSCILLATORS" puts thumb and editor at stop 2; the left arrow then lays the editor out at
    // stop 1 (the thumb and the editor never disagree); "ENVELOPES" moves the editor only.
    void barButtonsAndScrollBarMoveTheEditor()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        w.setContentSize(1254, 800);
        ParBar *bar = w.DSPL()->ParamBar();
        HorScrollClass *scroll = bar->HorScr();
        QTest::mouseClick(bar->BUT(1), Qt::LeftButton, {}, QPoint(40, 7));
        QCOMPARE(scroll->Value, 2);
        QCOMPARE(Ror_2_Module::DispIndex, qint64(2));
        QTest::mouseClick(scroll, Qt::LeftButton, {}, QPoint(5, 7));
        QCOMPARE(scroll->Value, 1);
        QCOMPARE(Ror_2_Module::DispIndex, qint64(1));
        QCOMPARE(bar->bV, 1);
        QTest::mouseClick(bar->BUT(2), Qt::LeftButton, {}, QPoint(40, 7));
        QCOMPARE(Ror_2_Module::DispIndex, qint64(9));
        QCOMPARE(scroll->Value, 1);
        QTest::mouseClick(bar->BUT(0), Qt::LeftButton, {}, QPoint(40, 7));
        QCOMPARE(scroll->Value, 0);
        QCOMPARE(Ror_2_Module::DispIndex, qint64(0));
    }

    // "OFF-LINE" 500 ms after an unanswered check, "ON-LINE" when the instrument answered.
    void onlineIndicatorAnswersItsCheck()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        TopFrame *frame = w.DSPL();
        N_o_t_e_s::ON_LINE = true;
        frame->STAT_OnLine()->Status();
        N_o_t_e_s::OnLine_test();
        QVERIFY(frame->TimerONLINE()->isActive());
        QCOMPARE(frame->TimerONLINE()->interval(), 500);
        QTRY_VERIFY_WITH_TIMEOUT(!frame->TimerONLINE()->isActive(), 1000);
        QCOMPARE(frame->STAT_OnLine()->text(), QStringLiteral("OFF-LINE"));
        N_o_t_e_s::OnLine_test();
        N_o_t_e_s::ON_LINE = true; // the inquiry's answer
        QTRY_VERIFY_WITH_TIMEOUT(!frame->TimerONLINE()->isActive(), 1000);
        QCOMPARE(frame->STAT_OnLine()->text(), QStringLiteral("ON-LINE"));
    }

    // The display takes the editor's zoom (cut toward zero), trims names given with setLCD and
    // opens the rename dialog once on the release of a press.
    void displayFollowsZoomAndRenames()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        EditACon *area = w.VOC()->EdP();
        OLEDClass *oled = area->OLED();
        area->ScaleSections(0.75f);
        QCOMPARE(oled->size(), QSize(180, 46));
        area->ScaleSections(1.25f);
        QCOMPARE(oled->size(), QSize(300, 77));
        oled->setLCD(QStringLiteral("  Warm Pad  "), QStringLiteral("Pad"), QStringLiteral("F-3 12"));
        QCOMPARE(oled->CurSndT, QStringLiteral("Warm Pad"));
        oled->setProg(QStringLiteral(" kept "));
        QCOMPARE(oled->CurSndT, QStringLiteral(" kept "));
        int renames = 0;
        OLEDClass::renameEditProgram() = [&] { ++renames; };
        QTest::mousePress(oled, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(renames, 0);
        QTest::mouseRelease(oled, Qt::LeftButton, {}, QPoint(500, 500));
        QCOMPARE(renames, 1);
        OLEDClass::renameEditProgram() = [] {};
        area->ScaleSections(1.0f);
        oled->setLCD(QStringLiteral("Warm Pad"), QStringLiteral("Pad"), QStringLiteral("F-3 12"));
        QVERIFY(oled->grab().save(QDir(TestSupport::outputDir()).filePath(QStringLiteral("program-display.png"))));
    }

    // The status line's texts: a table of numbers and what each form words.
    void statusLineTexts()
    {
        WindowFixture::prepareModel();
        QCOMPARE(StatusLabel::lineTRN(4101, 7), QStringLiteral("Rec MAIN PAR:5 - NRPN: 4101 Val: 7"));
        QCOMPARE(StatusLabel::lineREC(4101, 7), StatusLabel::lineTRN(4101, 7));
        QCOMPARE(StatusLabel::lineTRN(4198, 0), QStringLiteral("Seqencer Play: ON"));
        QCOMPARE(StatusLabel::lineREC(4199, 1), QStringLiteral("Seqencer Record: OFF"));
        QCOMPARE(StatusLabel::linesTRN_NR(5000, 3), (QStringList{"Trn  NRPN: 5000 Val: 3", ""}));
        QCOMPARE(StatusLabel::linesREC_NR(5000, 3), (QStringList{"Rec MAIN PAR:904 - NRPN: 5000 Val: 3", ""}));
        QCOMPARE(StatusLabel::lineTRN(-3, 16383), QStringLiteral("Sent PAR: ??? - NRPN: -3 Val: 16383"));
        QCOMPARE(StatusLabel::linesREC_NR(-3, -1).first(), QStringLiteral("Rec PAR: ??? - NRPN: -3 Val: -1"));
        QVERIFY(StatusLabel::linesTRN_NR(-3, 1).first().isEmpty());
        // A mapped number: up to 187 with the value text, from 188 without.
        auto firstMapped = [](int from, int to) {
            for (int n = from; n <= to; ++n) {
                const qint64 p = Ror_2_Module::PAMP[size_t(n)];
                if (p >= 0 && Ror_2_Module::ParV[size_t(p)])
                    return n;
            }
            return -1;
        };
        const int low = firstMapped(0, 187), high = firstMapped(188, 4095);
        QVERIFY(low >= 0);
        const QString lowText = StatusLabel::lineTRN(low, 5);
        QVERIFY(lowText.contains(QStringLiteral("    Sent PAR:")));
        QVERIFY(lowText.endsWith(QStringLiteral(" - NRPN: %1 Val: 5").arg(low)));
        if (high >= 0)
            QVERIFY(StatusLabel::lineREC(high, 5).contains(QStringLiteral("   Rec PAR:")));
        StatusLabel line;
        line.resize(273, 28);
        line.CaptionREC_NR(4198, 1);
        QCOMPARE(line.xCaption, QStringLiteral("Rec PAR: Seq Start/Stop - NRPN: 4198 Val: 1"));
        QCOMPARE(line.MessIn, QStringList{line.xCaption + "    "});
        line.CaptionTRN_NR(-3, 1);
        QCOMPARE(line.xCaption, QStringLiteral("Rec PAR: Seq Start/Stop - NRPN: 4198 Val: 1"));
    }
};

RIR5_QTEST(TopFrameTest)
#include "TopFrame_qtest.moc"
