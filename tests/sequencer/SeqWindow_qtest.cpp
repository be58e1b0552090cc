// The step-sequencer window opened as the main window opens it, offscreen: the editor's layout
// for the window's size, the request for the edit buffer after activation, track selection,
// the length bar held on its arrow with the repeat timer and taken back with Ctrl+Z, the quick
// mute of a step, the editor brought to the notes in use, the PLAY / REC lamps (the panel's own
// switches) and the run position driven by the instrument's clock.
#include "SequencerFixture.h"

#include "core/Miscellenous.h"
#include "core/Resources.h"
#include "core/Services.h"
#include "editor/HostedOtherCont.h"
#include "menus/ui/Menus.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiHooks.h"
#include "params/Ror_2_Module.h"
#include "sequencer/ui/SQ_ScrollClass.h"
#include "sequencer/ui/Scroll_Timer.h"
#include "sequencer/ui/SeqEditCon.h"
#include "sequencer/ui/SeqGP.h"
#include "sequencer/ui/SqS_CapFlagRow.h"
#include "sequencer/ui/SqS_CapVel_Control.h"
#include "sequencer/ui/SqS_Hor_Control.h"
#include "sequencer/ui/SqS_Surface_Control.h"
#include "sequencer/ui/SqS_Velocity_Control.h"
#include "widgets/BarIndicClass.h"
#include "widgets/LedCheckClassLb.h"
#include "widgets/OtherContainerClass.h"
#include "widgets/QvLBut.h"
#include "support/QtTestMain.h"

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

SeqEditCon *openEditor()
{
    SeqGP::Window *w = SeqGP::existing();
    return w && Seqen_Module::SeqWin_ON ? w->SeqPE() : nullptr;
}

// What the application wires for the open window (src/app).
void wireTheOpenWindow()
{
    OtherContainerClass::setFactory([] { return std::make_unique<HostedOtherCont>(); });
    Services::sequencerWindowRefresh = [] {
        if (SeqGP::Window *w = SeqGP::existing(); w && Seqen_Module::SeqWin_ON)
            w->Sequencer_SetValue_All();
    };
    MidiHooks::seqBarStart = [] { if (SeqEditCon *e = openEditor()) e->BIC->Runner_START(); };
    MidiHooks::seqBarStop = [] { if (SeqEditCon *e = openEditor()) e->BIC->Runner_STOP(); };
    MidiHooks::seqBarClock = [] { if (SeqEditCon *e = openEditor()) e->BIC->Runner_RUN(); };
    MidiHooks::seqWindowPlay = [](int v) { if (SeqEditCon *e = openEditor()) e->showPlayState(v); };
    MidiHooks::seqWindowRec = [](int v) { if (SeqEditCon *e = openEditor()) e->showRecordState(v); };
}

// The NRPNs sent, without the edit-buffer requests of activations.
QList<QByteArray> sentControls()
{
    QList<QByteArray> out;
    for (const QByteArray &m : sent())
        if (!m.startsWith(char(0xF0)))
            out << m;
    return out;
}

void activate(QWidget *w)
{
    QApplication::setActiveWindow(w);
    QTRY_VERIFY(w->isActiveWindow());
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
        wireTheOpenWindow();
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
        // Around the editor the window shows its own dark fill.
        ed()->hide();
        QCOMPARE(w->grab().toImage().pixelColor(w->width() / 2, w->height() / 2), QColor(20, 22, 24));
        ed()->show();

        ed()->resize(1000, 600);
        QCOMPARE(ed()->SqS_Surf->size(), QSize(900, 310));
        QCOMPARE(ed()->Slider_L->y(), 551);

        // The widest window: the grid shows all 64 steps and no more; lanes keep its width.
        w->resize(3200, w->height());
        QCOMPARE(ed()->width(), 3200);
        QCOMPARE(ed()->SqS_Surf->width(), 1920);
        for (QWidget *lane : {static_cast<QWidget *>(ed()->SHC), static_cast<QWidget *>(ed()->SqS_Vel),
                              static_cast<QWidget *>(ed()->SqS_CapR), static_cast<QWidget *>(ed()->Slider_L)})
            QCOMPARE(lane->width(), 1920);
        QCOMPARE(ed()->Slider_L->Max, 0);
        QCOMPARE(ed()->Slider_T->x(), 76 + 1920 + 3);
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

        // The whole press is one step back, and forward again; the editor shows each program.
        QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(byteAt(189), 16);
        QCOMPARE(len->Value, 15);
        QCOMPARE(ed()->SHC->pLen, 15);
        QTest::keyClick(w, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(byteAt(189), 18);
        QCOMPARE(len->Value, 17);
        QCOMPARE(ed()->SqS_CapR->pLen, 17);
    }

    void velocityCaptionMutesAndRestoresAStep()
    {
        putNote(0, 2, 60, 90);
        SeqGP::showSequencer(0);
        w = SeqGP::existing();
        const int nrpnOfStep = int(Ror_2_Module::Par(590 + 2)->NRPN);
        PanelTestRig::port()->clearSent();
        QTest::mouseClick(ed()->SqS_CapV, Qt::LeftButton, {}, QPoint(2 * 30 + 15, 10));
        QCOMPARE(byteAt(590 + 2), 0);
        QCOMPARE(sentControls(), nrpn(nrpnOfStep, 0));
        PanelTestRig::port()->clearSent();
        QTest::mouseClick(ed()->SqS_CapV, Qt::LeftButton, {}, QPoint(2 * 30 + 15, 10));
        QCOMPARE(byteAt(590 + 2), 90);
        QCOMPARE(sentControls(), nrpn(nrpnOfStep, 90));
    }

    void activationAsksForTheEditBuffer()
    {
        SeqGP::showSequencer(0);
        w = SeqGP::existing();
        QApplication::setActiveWindow(w);
        QTRY_VERIFY_WITH_TIMEOUT(sent().contains(bytes({0xF0, 0x10, 0x5A, 0x06, 0xF7})), 2000);
    }

    void declinedQuitSwallowsOneRequestAndTheAnswerRedrawsTheLanes()
    {
        const QByteArray request = bytes({0xF0, 0x10, 0x5A, 0x06, 0xF7});
        SeqGP::showSequencer(0);
        w = SeqGP::existing();
        QWidget other;
        other.show();
        activate(&other);
        Services::askYesNo = [](const QString &) { return false; };
        QVERIFY(Miscellenous::QuitApp()); // declined
        QElapsedTimer sinceAnswer;
        sinceAnswer.start();
        PanelTestRig::port()->clearSent();
        activate(w);
        // The activation's request has been made once the flag is spent: it must not have gone out.
        // Only a request within two seconds of the answer is held back, so a machine so starved
        // that the activation came later may rightly send it (the rule itself is tested with a
        // clock of its own).
        QTRY_VERIFY_WITH_TIMEOUT(!Miscellenous::MIDI_DIS, 5000);
        if (sinceAnswer.elapsed() < 2000)
            QVERIFY(!sent().contains(request));
        PanelTestRig::port()->clearSent();
        activate(&other);
        activate(w);
        QTRY_COMPARE_WITH_TIMEOUT(sent().count(request), 1, 2000);

        // The answer: a program of another length, shown on the panel, reaches every lane.
        QVL_PROGRAM answer;
        answer.INITIALIZE();
        answer.setByte(189, 24);
        Declaration_Module::EVL_EDIT.SetData(answer.Data());
        Declaration_Module::EVL_EDIT.Display_Sound();
        QCOMPARE(ed()->Scr_Len->Value, 23);
        for (qint64 len : {ed()->SHC->pLen, ed()->SqS_Vel->pLen, ed()->SqS_CapV->pLen, ed()->SqS_CapT->pLen,
                           ed()->SqS_CapR->pLen})
            QCOMPARE(len, 23);
    }

    void trackKeyLightsItsButton()
    {
        SeqGP::showSequencer(0);
        w = SeqGP::existing();
        activate(w);
        QTest::keyClick(w, Qt::Key_3);
        QCOMPARE(Sequen_Module::Cur_Track, 2);
        const QImage on = ed()->TRKcap[2]->grab().toImage();
        QCOMPARE(on.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(on.pixelColor(2, on.height() - 3), QColor(0x49, 0x49, 0x49));
        const QImage off = ed()->TRKcap[0]->grab().toImage();
        QCOMPARE(off.pixelColor(2, off.height() - 3), QColor(Qt::black));
        // The caption is drawn in white on the lit button only.
        auto hasWhiteText = [](const QImage &img) {
            for (int y = 1; y < img.height() - 1; ++y)
                for (int x = 1; x < img.width() - 1; ++x)
                    if (img.pixelColor(x, y) == QColor(Qt::white))
                        return true;
            return false;
        };
        QVERIFY(hasWhiteText(on));
        QVERIFY(!hasWhiteText(off));
    }

    void playLampAndRunPositionFollowTheSequencer()
    {
        setLength(4);
        poke(158, 0);
        SeqGP::showSequencer(0);
        w = SeqGP::existing();
        activate(w);
        OtherContainerClass *play = ed()->OtherPlay;
        OtherContainerClass *rec = ed()->OtherRec;
        QVERIFY(dynamic_cast<HostedOtherCont *>(play->oControl()));
        QCOMPARE(play->oControl()->xValue(), 0);
        PanelTestRig::port()->clearSent();

        // F3 from stopped: record off, then PLAY goes out and lights.
        QTest::keyClick(w, Qt::Key_F3);
        QCOMPARE(sentControls(), nrpn(4199, 0) + nrpn(4198, 1));
        QCOMPARE(play->oControl()->xValue(), 1);
        QVERIFY(ed()->BIC->is_Running);

        // Each clock tick moves the line; one step's ticks bring it to the second column.
        const int ticks = Declaration_Module::EVL_EDIT.getClockDivider();
        for (int t = 0; t < ticks; ++t)
            MIDI_Module::SysexFilter(bytes({0xF8}));
        QCOMPARE(ed()->BIC->cur_position, 30);
        QCOMPARE(ed()->BIC->x(), ed()->SHC->x());
        const QImage grid = ed()->SqS_Surf->grab().toImage();
        QCOMPARE(grid.pixelColor(30, grid.height() / 2), QColor(0xF0, 0xD7, 0x46));

        // REC pressed with the mouse: playing stops, recording starts; the lamps follow.
        PanelTestRig::port()->clearSent();
        QTest::mouseClick(rec, Qt::LeftButton, {}, QPoint(rec->width() / 2, rec->height() / 2));
        QCOMPARE(sentControls(), nrpn(4198, 0) + nrpn(4199, 1));
        QCOMPARE(rec->oControl()->xValue(), 1);
        QCOMPARE(play->oControl()->xValue(), 0);
        QVERIFY(!ed()->BIC->is_Running);
        const QImage stopped = ed()->SqS_Surf->grab().toImage();
        QVERIFY(stopped.pixelColor(30, stopped.height() / 2) != QColor(0xF0, 0xD7, 0x46));
        const QString shot = QDir(TestSupport::outputDir()).filePath(QStringLiteral("sequencer_window_recording.png"));
        QVERIFY(w->grab().save(shot));
        MIDI_Module::Seq_Record(0, false);
    }

    void clockWithTheWindowClosedTouchesNothing()
    {
        SeqGP::showSequencer(0);
        w = SeqGP::existing();
        BarIndicClass *bar = w->SeqPE()->BIC;
        MIDI_Module::Seq_Start_Stop(1, false);
        w->close();
        QVERIFY(!Seqen_Module::SeqWin_ON);
        const qint64 pos = bar->running_POS;
        MIDI_Module::SysexFilter(bytes({0xF8}));
        QCOMPARE(bar->running_POS, pos);
        MIDI_Module::Seq_Start_Stop(0, false);
        w = nullptr;
    }

    void reopenedEditorShowsTheAuditionAndKeepsItsScroll()
    {
        SeqNote_Module::PlayNotes_Enabled = true;
        SeqGP::showSequencer(0);
        w = SeqGP::existing();
        QVERIFY(ed()->AutoNOTE->Value);

        ed()->Slider_L->SetPosition(10, true);
        QCOMPARE(ed()->SHC->pLeft, 10);
        w->resize(1100, 650);
        QCOMPARE(ed()->SqS_Surf->pLeft, 10);
        QCOMPARE(ed()->SHC->pLeft, 10); // the ruler starts at step "11"
        QCOMPARE(ed()->SqS_Vel->pLeft, 10);
    }
};

RIR5_QTEST(SeqWindowTest)
#include "SeqWindow_qtest.moc"
