// The step-sequencer window opened as the main window opens it, offscreen: the editor's layout
// for the window's size, the request for the edit buffer after activation, track selection,
// the length bar held on its arrow with the repeat timer, the quick mute of a step, and the
// editor brought to the notes in use.
#include "SequencerFixture.h"

#include "core/Resources.h"
#include "menus/ui/Menus.h"
#include "sequencer/ui/SQ_ScrollClass.h"
#include "sequencer/ui/Scroll_Timer.h"
#include "sequencer/ui/SeqEditCon.h"
#include "sequencer/ui/SeqGP.h"
#include "sequencer/ui/SqS_CapFlagRow.h"
#include "sequencer/ui/SqS_CapVel_Control.h"
#include "sequencer/ui/SqS_Hor_Control.h"
#include "sequencer/ui/SqS_Surface_Control.h"
#include "sequencer/ui/SqS_Velocity_Control.h"
#include "widgets/QvLBut.h"

#include <QDir>
#include <QtTest>

using namespace SequencerFixture;
using PanelTestRig::bytes;
using PanelTestRig::nrpn;
using PanelTestRig::sent;

namespace {

bool choose(QWidget *window, const char *name)
{
    MenuItem *item = Menus::item(window, QString::fromLatin1(name));
    return item && Menus::choose(window, *item);
}

} // namespace

class SeqWindowTest : public QObject
{
    Q_OBJECT

    SeqGP::Window *w = nullptr;
    SeqEditCon *ed() const { return w->SeqPE(); }

private slots:
    void init()
    {
        reset();
        for (int b = 190; b < 910; ++b)
            poke(b, 0);
        setLength(16);
        SeqNote_Module::PlayNotes_Enabled = false;
        SequencerHooks::currentTrackChanged = [](qint64) {
            if (SeqGP::Window *win = SeqGP::existing()) {
                win->SeqPE()->SetCurTrackButtons();
                win->SeqPE()->SetTracks();
            }
        };
    }

    void cleanup()
    {
        if (SeqGP::Window *win = SeqGP::existing())
            delete win;
        w = nullptr;
    }

    void opensWithTheEditorLaidOutForTheWindow()
    {
        SeqGP::showSequencer(0);
        w = SeqGP::existing();
        QVERIFY(w);
        QVERIFY(Seqen_Module::SeqWin_ON);
        QCOMPARE(w->windowTitle(), QStringLiteral("Dadu Zuredezar "));
        QCOMPARE(ed()->size(), QSize(920, 700));
        QCOMPARE(ed()->SqS_Surf->geometry(), QRect(76, 44, 810, 410));
        QCOMPARE(ed()->SqS_Vel->y(), 456);
        QCOMPARE(ed()->SqS_CapV->y(), 585);
        QCOMPARE(ed()->SqS_CapT->y(), 607);
        QCOMPARE(ed()->SqS_CapR->y(), 629);
        QCOMPARE(ed()->Slider_L->geometry(), QRect(76, 651, 810, 18));
        QCOMPARE(ed()->Slider_T->geometry(), QRect(889, 44, 18, 410));
        QCOMPARE(ed()->TRKcap[4]->pos(), QPoint(12, 548));
        QVERIFY(ed()->TRKcap[0]->Value);
        const QString shot = QDir(TestSupport::outputDir()).filePath(QStringLiteral("sequencer_window.png"));
        QVERIFY(w->grab().save(shot));

        ed()->resize(1000, 600);
        QCOMPARE(ed()->SqS_Surf->size(), QSize(900, 310));
        QCOMPARE(ed()->Slider_L->y(), 551);
    }

    void emptySequenceOpensAtTheBottomRowAndTheWheelMovesIt()
    {
        SeqGP::showSequencer(0);
        w = SeqGP::existing();
        QCOMPARE(ed()->Slider_T->Value, 87);
        QCOMPARE(ed()->SqS_Surf->pTop, 87);
        // The thumb stands at the foot of its bar.
        QCOMPARE(ed()->Slider_T->PIC.pixelColor(9, ed()->Slider_T->CalculateTop() + 30),
                 QColor(Resources::Thumb_Ver_60().pixelColor(9, 30)));
        QWheelEvent up(QPointF(300, 200), ed()->SqS_Surf->mapToGlobal(QPointF(300, 200)), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(ed()->SqS_Surf, &up);
        QCOMPARE(ed()->SqS_Surf->pTop, 86);
        QCOMPARE(ed()->Slider_T->Value, 86);
    }

    void highestNoteStandsInTheTopRow()
    {
        putNote(0, 3, 72, 100);
        SeqGP::showSequencer(0);
        w = SeqGP::existing();
        QCOMPARE(ed()->SqS_Surf->pTop, 127 - 72);
    }

    void tracksFromTheMenu()
    {
        SeqGP::showSequencer(0);
        w = SeqGP::existing();
        QVERIFY(choose(w, "SequencerSelectTrack3"));
        QCOMPARE(Sequen_Module::Cur_Track, 2);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(ed()->TRKcap[std::size_t(i)]->Value, i == 2);
        QTest::mouseClick(ed()->TRKcap[1], Qt::LeftButton, {}, QPoint(10, 7));
        QCOMPARE(Sequen_Module::Cur_Track, 1);
    }

    void lengthBarHeldOnItsArrow()
    {
        SeqGP::showSequencer(0);
        w = SeqGP::existing();
        SQ_ScrollClass *len = ed()->Scr_Len;
        QCOMPARE(len->Value, 15);
        PanelTestRig::port()->clearSent();
        const qint64 undoBefore = newUpdateModule::UNDO_PARAM.undoCount();
        QTest::mousePress(len, Qt::LeftButton, {}, QPoint(len->width() - 9, 9));
        QCOMPARE(byteAt(189), 17);
        QCOMPARE(sent(), nrpn(189, 17));
        QVERIFY(ed()->Scroll_Tm->isActive());
        QCOMPARE(ed()->Scroll_Tm->interval(), 250);
        ed()->Scroll_Tm->Action();
        QCOMPARE(byteAt(189), 18);
        QTest::mouseRelease(len, Qt::LeftButton, {}, QPoint(len->width() - 9, 9));
        QVERIFY(!ed()->Scroll_Tm->isActive());
        QCOMPARE(newUpdateModule::UNDO_PARAM.undoCount(), undoBefore + 1);
        QCOMPARE(ed()->SHC->pLen, 17);
    }

    void velocityCaptionMutesAndRestoresAStep()
    {
        putNote(0, 2, 60, 90);
        SeqGP::showSequencer(0);
        w = SeqGP::existing();
        QTest::mouseClick(ed()->SqS_CapV, Qt::LeftButton, {}, QPoint(2 * 30 + 15, 10));
        QCOMPARE(byteAt(590 + 2), 0);
        QTest::mouseClick(ed()->SqS_CapV, Qt::LeftButton, {}, QPoint(2 * 30 + 15, 10));
        QCOMPARE(byteAt(590 + 2), 90);
    }

    void activationAsksForTheEditBuffer()
    {
        SeqGP::showSequencer(0);
        w = SeqGP::existing();
        QApplication::setActiveWindow(w);
        QTRY_VERIFY_WITH_TIMEOUT(sent().contains(bytes({0xF0, 0x10, 0x5A, 0x06, 0xF7})), 2000);
    }
};

QTEST_MAIN(SeqWindowTest)
#include "SeqWindow_qtest.moc"
