// The "Sequencer Functions" window driven with real clicks: functions and riffs on the ticked
// tracks, the bytes they leave in the edit program and the MIDI that goes out, the undo step
// each records, the range scroll bars and captions, the warning line, and a screenshot.
#include "SequencerFixture.h"

#include "menus/ui/Menus.h"
#include "sequencer/ui/FlatListBox.h"
#include "sequencer/ui/GF_CheckClass.h"
#include "sequencer/ui/SeqPFun.h"
#include "sequencer/ui/SimpleLabel.h"
#include "support/TestSupport.h"
#include "widgets/DarkPanelStyle.h"
#include "widgets/HorScrollClass.h"
#include "widgets/QvLBut.h"
#include "support/QtTestMain.h"

#include <QDir>
#include <QPainter>
#include <QtTest>
#include <cstdlib>

using namespace SequencerFixture;
using PanelTestRig::nrpn;
using PanelTestRig::sent;

// Drives a live window with clicks and checks what they leave in the edit program, at the MIDI
// port and in the undo list. init() gives every test a fresh six-step sequence, an emptied port
// and an open window; a test then ticks tracks with tick(), picks a row with clickRow() and reads
// the results back. The range and the ticked tracks live in the object seq() returns, outside the
// window, so a test can set the range there directly, or close the window and find its ticks
// again. w has to be fetched anew once a window has been closed or deleted.
class SeqPFunTest : public QObject
{
    Q_OBJECT

    SeqPFun::Window *w = nullptr;

    // A sequence of `length` untied notes 60, 62, 64 ... on every track, velocity 90.
    static void sequence(int length)
    {
        // The product is taken before the remainder, (2 * s) % 40, so the pitches run from 60 to
        // 98 and start again at 60 on step 20. All 64 steps are filled whatever the length.
        setLength(length);
        for (int t = 0; t < 5; ++t)
            for (int s = 0; s < 64; ++s)
                putNote(t, s, 60 + 2 * s % 40, 90);
    }

    static void clickRow(FlatListBox *list, const QString &text)
    {
        // indexOf() gives -1 for a caption that is not in the list. QVERIFY2 returns from this
        // helper alone: the test is marked as failed but runs on after the call.
        const int row = int(list->rows().indexOf(text));
        QVERIFY2(row >= 0, qPrintable(text));
        QTest::mouseClick(list, Qt::LeftButton, {}, list->cellRect(row).center());
    }

    void tick(int track)
    {
        QTest::mouseClick(w->TrE(track), Qt::LeftButton, {}, QPoint(5, 6));
    }

    // The messages sent, split into SysEx dumps and the rest.
    static int dumps()
    {
        int n = 0;
        for (const QByteArray &m : sent())
            n += quint8(m.at(0)) == 0xF0 ? 1 : 0;
        return n;
    }

private slots:
    // The editor's look, as its start sets it before the first window.
    void initTestCase() { DarkPanelStyle::applyToApplication(); }

    void init()
    {
        reset();
        sequence(6);
        PanelTestRig::port()->clearSent();
        w = &SeqPFun::SeqPFun();
        w->ShowMe(0);
    }

    void cleanup()
    {
        // Tests that close the window leave no instance, the others leave it to be deleted here;
        // either way the window's flag must be down before the next init().
        if (SeqPFun::instance() != nullptr)
            delete SeqPFun::instance();
        QVERIFY(!newUpdateModule::SeqPFun_Win);
    }

    void riffOnATickedTrackSendsTheProgramThenItsSteps()
    {
        tick(0);
        QVERIFY(seq().Track_E[0]);
        clickRow(w->List11(), QStringLiteral("Major"));
        // Notes are stored at 270 + 64 × track + step. The riff starts on 60, the pitch already on
        // step 0, and repeats the major triad 0, 4, 7, so 60 62 64 66 68 70 becomes 60 64 67 60 64
        // 67.
        for (int s = 0; s < 6; ++s)
            QCOMPARE(byteAt(270 + s), (QList<int>{60, 64, 67, 60, 64, 67}).at(s));
        QCOMPARE(dumps(), 1);
        QCOMPARE(sent().first().size(), 4693);
        QCOMPARE(quint8(sent().first().at(3)), quint8(0x03));
        const QList<QByteArray> after = sent().mid(1);
        const QList<QByteArray> note271 = nrpn(271, 64); // B0 63 02, B0 62 0F, B0 06 00, B0 26 40
        bool found = false;
        // One NRPN is four messages, so a window of four slides over what followed the dump, and i
        // + 4 <= size keeps it inside the list. Number 271 is 2 × 128 + 15, hence the bytes 02 and
        // 0F.
        for (int i = 0; i + 4 <= after.size() && !found; ++i)
            found = after.mid(i, 4) == note271;
        QVERIFY(found);
        QCOMPARE(newUpdateModule::UNDO_PARAM.undoCount(), 1);
        QCOMPARE(newUpdateModule::UNDO_PARAM.Description[0], QStringLiteral("riffs"));
        QVERIFY(!w->Stat()->isVisible());
    }

    void eachTickedTrackIsItsOwnRiffStep()
    {
        tick(0);
        tick(2);
        Seqen_Module::SeqWin_ON = true;
        clickRow(w->List11(), QStringLiteral("Major"));
        QCOMPARE(dumps(), 2);
        QCOMPARE(newUpdateModule::UNDO_PARAM.undoCount(), 2);
        // Both riffs share a single redraw, though each track has its own dump and undo step.
        QCOMPARE(recorded().redraws, 1);
        QCOMPARE(byteAt(270 + 64 + 1), 62);
        QCOMPARE(byteAt(270 + 128 + 1), 64);
    }

    void withoutTrackNothingIsSentAndTheWarningShowsForItsTimer()
    {
        clickRow(w->List11(), QStringLiteral("Major"));
        QVERIFY(sent().isEmpty());
        QCOMPARE(newUpdateModule::UNDO_PARAM.undoCount(), 0);
        QVERIFY(w->Stat()->isVisible());
        QCOMPARE(w->Stat()->xCaption, QStringLiteral("No track selected. Select tracks 1 - 5."));
        QCOMPARE(w->Stat()->y(), 310);
        QVERIFY(w->Timer1().isActive());
        QVERIFY(w->Timer1().isSingleShot());
        QCOMPARE(w->Timer1().interval(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!w->Stat()->isVisible(), 4000);
        QCOMPARE(w->Stat()->xCaption, QString());
        QCOMPARE(w->Stat()->y(), -20);

        clickRow(w->List2(), QStringLiteral("Shift Left"));
        QVERIFY(sent().isEmpty());
        // A refused shift must leave the range alone as well: with six steps it stays 0 to 5,
        // where a shift that ran would have made it 0 to 4.
        QCOMPARE(seq().SeqFunStart, 0);
        QCOMPARE(seq().SeqFunEnd, 5);
        QVERIFY(w->Stat()->isVisible());
    }

    void functionIsOneUndoStepThatTakesItBack()
    {
        tick(0);
        tick(2);
        const QByteArray before = Declaration_Module::EVL_EDIT.Data();
        clickRow(w->List2(), QStringLiteral("Transpose Up"));
        QCOMPARE(byteAt(270), 61);
        // Track 2 held 60 + 2 × 5 = 70 on step 5 and rises to 71; track 1, not ticked, still has
        // 60 on step 0.
        QCOMPARE(byteAt(270 + 128 + 5), 71);
        QCOMPARE(byteAt(270 + 64), 60);
        // Unlike a riff, a function sends one dump and records one undo step for both ticked
        // tracks together, so a single undo restores the whole program.
        QCOMPARE(dumps(), 1);
        QCOMPARE(sent().last().size(), 4693);
        QCOMPARE(newUpdateModule::UNDO_PARAM.undoCount(), 1);
        QCOMPARE(newUpdateModule::UNDO_PARAM.Description[0], QStringLiteral("Transpose Up"));
        QCOMPARE(recorded().captions.last(), QStringLiteral("U:Undo Transpose Up"));
        newUpdateModule::UNDO_PARAM.Function_Undo();
        QCOMPARE(Declaration_Module::EVL_EDIT.Data(), before);
        QVERIFY(!w->Stat()->isVisible());
    }

    void clickedFunctionRowIsSelectedUntilARiffIsChosen()
    {
        tick(1);
        clickRow(w->List2(), QStringLiteral("Cycle Left"));
        QCOMPARE(w->List2()->ListIndex(), 8);
        clickRow(w->List11(), QStringLiteral("Minor"));
        QCOMPARE(w->List2()->ListIndex(), -1);
        QCOMPARE(w->List11()->ListIndex(), 2);
        QTest::mouseClick(w->List2(), Qt::LeftButton, {}, QPoint(20, 195)); // below the last row
        QCOMPARE(w->List2()->ListIndex(), -1);
    }

    void shiftsMoveTheRangeAfterTheNotes()
    {
        // Steps count from 0, ends included. Shift Left cannot take the start below 0, so 0..5
        // becomes 0..4. Shift Right turns the single step 5..5 into 6..7, and from 3..15 the end
        // stays on 15, the last step of sixteen.
        struct Case { const char *name; int length, start, end, newStart, newEnd; };
        const Case cases[] = {
            {"Shift Left", 6, 0, 5, 0, 4},
            {"Shift Right", 16, 5, 5, 6, 7},
            {"Shift Right", 16, 3, 15, 4, 15},
        };
        tick(0);
        for (const Case &c : cases) {
            sequence(c.length);
            w->ShowMe(0);
            // The range is set on the sequencer object and not through the bars, so SetFunRange()
            // has to follow to bring the window to it.
            seq().Fun_set_Range_R(c.end);
            seq().Fun_set_Range_L(c.start);
            w->SetFunRange();
            clickRow(w->List2(), QString::fromLatin1(c.name));
            QCOMPARE(seq().SeqFunStart, c.newStart);
            QCOMPARE(seq().SeqFunEnd, c.newEnd);
            QCOMPARE(w->StartCap()->xCaption, QString::number(c.newStart + 1));
            QCOMPARE(w->EndCap()->xCaption, QString::number(c.newEnd + 1));
            QCOMPARE(w->ScrStart()->Value, c.newStart);
        }
        sequence(6);
        w->ShowMe(0);
        clickRow(w->List2(), QStringLiteral("Shift Left"));
        // The notes move within the range as it was before the click: 60 leaves step 0 and comes
        // round to step 5, the old end, although the range itself then shrinks to 0..4.
        QCOMPARE(byteAt(270), 62);
        QCOMPARE(byteAt(275), 60);
    }

    void scrollBarsSetTheRangeWithinTheSequence()
    {
        sequence(16);
        w->ShowMe(0);
        QCOMPARE(w->ScrEnd()->Max, 15);
        QCOMPARE(w->ScrStart()->Max, 14);
        QCOMPARE(w->StartCap()->xCaption, QStringLiteral("1"));
        QCOMPARE(w->EndCap()->xCaption, QStringLiteral("16"));
        seq().Fun_set_Range_R(4);
        w->SetFunRange();
        HorScrollClass *start = w->ScrStart();
        // Drag the start's thumb to the far right: the end follows it.
        const int thumb = start->CalculateTop() + 30;
        QTest::mousePress(start, Qt::LeftButton, {}, QPoint(thumb, 7));
        QTest::mouseMove(start, QPoint(start->width() - 10, 7));
        QTest::mouseRelease(start, Qt::LeftButton, {}, QPoint(start->width() - 10, 7));
        QCOMPARE(seq().SeqFunStart, 14);
        // The end stood at 4, before the new start, and is raised to 14 so that the range does not
        // run backwards.
        QCOMPARE(seq().SeqFunEnd, 14);
        QCOMPARE(w->EndCap()->xCaption, QStringLiteral("15"));

        // The sequence shortened while the window is open: a larger end is ignored.
        setLength(8);
        w->ScrEnd()->SetPosition(12, true);
        QCOMPARE(seq().SeqFunEnd, 14);
    }

    void trackBoxesMirrorTheSelectionAcrossOpenings()
    {
        tick(1);
        QVERIFY(seq().Track_E[1]);
        QVERIFY(w->TrE(1)->Value);
        QTest::keyClick(w, Qt::Key_Escape);
        // The window may be deleted only once the event loop runs, so the test waits for
        // instance() to become null. From the key press until its next assignment, w must not be
        // used.
        QTRY_VERIFY(SeqPFun::instance() == nullptr);
        QVERIFY(!newUpdateModule::SeqPFun_Win);
        w = &SeqPFun::SeqPFun();
        QVERIFY(newUpdateModule::SeqPFun_Win);
        QVERIFY(w->TrE(1)->Value);
        QVERIFY(!w->TrE(0)->Value);
        tick(1);
        QVERIFY(!seq().Track_E[1]);
    }

    void okAndEscCloseOnlyThisWindowAndClearTheMarking()
    {
        QWidget sequencerWindow;
        sequencerWindow.show();
        // The window from init() has to go first, so that showFunctions() builds one with
        // sequencerWindow as its parent.
        delete SeqPFun::instance();
        Seqen_Module::SeqWin_ON = true;
        int unmarked = 0;
        SequencerHooks::gridMarkStepRange = [&unmarked](bool on) { unmarked += on ? 0 : 1; };
        SeqPFun::showFunctions(&sequencerWindow, 0);
        w = SeqPFun::instance();
        QVERIFY(w != nullptr);
        QCOMPARE(w->parentWidget(), &sequencerWindow);
        QTest::mouseClick(w->QvLOK(), Qt::LeftButton, {}, QPoint(30, 9));
        QTRY_VERIFY(SeqPFun::instance() == nullptr);
        QVERIFY(sequencerWindow.isVisible());
        QVERIFY(unmarked >= 1);
    }

    void screenshotLooksLikeThePanel()
    {
        tick(0);
        tick(3);
        clickRow(w->List2(), QStringLiteral("Transpose Oct. Up"));
        w->Warning(false);
        const QImage window = w->grab().toImage();
        const QString path = QDir(TestSupport::outputDir()).filePath(QStringLiteral("sequencer_functions_window.png"));
        QVERIFY(window.save(path));
        // The shared tool bar stands above the 654 × 353 face.
        QVERIFY(Menus::item(w, QStringLiteral("FileExit")) != nullptr);
        QVERIFY(Menus::item(w, QStringLiteral("SequencerArpOnOff")) != nullptr);
        QCOMPARE(w->face()->y() + 353, w->height());
        const QImage shot = w->face()->grab().toImage();
        QCOMPARE(shot.size(), QSize(654, 353));
        // The face is the dark panel, not a light system dialog.
        const QColor corner = shot.pixelColor(640, 340);
        QVERIFY2(corner.lightness() < 90, qPrintable(corner.name()));
        QCOMPARE(shot.pixelColor(w->List2()->geometry().left() + 60, 215), QColor(0x3D, 0x3D, 0x3D));
    }

    // The chosen function stands out: its row lies on a band far from the grey of the other
    // rows, and its caption reads clearly on that band.
    void selectedFunctionStandsOut()
    {
        // No track is ticked, so this click brings up the warning, yet the row is selected all the
        // same.
        clickRow(w->List2(), QStringLiteral("Transpose Up"));
        FlatListBox *list = w->List2();
        QCOMPARE(list->ListIndex(), 1);
        const QImage shot = list->grab().toImage();
        shot.save(QDir(TestSupport::outputDir()).filePath(QStringLiteral("sequencer_functions_selection.png")));
        const QRect chosen = list->cellRect(1);
        const QColor band = shot.pixelColor(chosen.right() - 3, chosen.center().y());
        const QColor grey = shot.pixelColor(list->cellRect(4).right() - 3, list->cellRect(4).center().y());
        // Either difference is enough. Lightness runs from 0 to 255, and Qt reports hue -1 for a
        // pure grey, so a band of hue 210 would pass by 211 even if it were as light as the grey
        // rows.
        QVERIFY2(std::abs(band.lightness() - grey.lightness()) >= 60 || std::abs(band.hue() - grey.hue()) >= 30,
                 qPrintable(band.name() + QStringLiteral(" against ") + grey.name()));
        int caption = 0;
        for (int y = chosen.top(); y <= chosen.bottom(); ++y)
            for (int x = chosen.left(); x <= chosen.right(); ++x)
                caption += std::abs(shot.pixelColor(x, y).lightness() - band.lightness()) >= 100 ? 1 : 0;
        QVERIFY2(caption >= 20, qPrintable(QString::number(caption)));
    }
};

RIR5_QTEST(SeqPFunTest)
#include "SeqPFun_qtest.moc"
