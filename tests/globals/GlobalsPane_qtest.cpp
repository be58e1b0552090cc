// The global-settings pane in the main window, end to end: the view asks the simulated
// instrument for its settings over a loopback port, shows the answer without echoing it, and
// real mouse presses, drags and wheel turns send NRPNs; the protected settings are refused, and
// leaving the pane shows the notice until its box is ticked.
#include "mainwindow/WindowFixture.h"

#include "globals/GlobalStore.h"
#include "globals/ui/GlbWarning.h"
#include "globals/ui/Glob_Con.h"
#include "globals/ui/GlobalsUi.h"
#include "midi/Key_Piano_Module.h"
#include "params/Global_Module.h"
#include "prefs/Preferences_Module.h"
#include "siminstrument/SimInstrument.h"
#include "support/TestSupport.h"
#include "widgets/PopupMenu.h"
#include "support/PaintSpy.h"
#include "support/QtTestMain.h"

#include <QCheckBox>
#include <QCursor>
#include <QScreen>
#include <QLabel>
#include <QPushButton>

using namespace Global_Module;

namespace {

QWheelEvent wheelAt(const QPoint &pos, int angleY)
{
    return QWheelEvent(QPointF(pos), QPointF(pos), QPoint(), QPoint(0, angleY), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
}

// The pointer moving over the pane with no button down.
void hover(QWidget *w, const QPoint &pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

QPoint inside(qint64 global, int dx, int dy)
{
    const VirMainCont &c = *MprV[size_t(global)];
    return QPoint(int(c.Left) + dx, int(c.Top) + dy);
}

} // namespace

class GlobalsPaneTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    SimInstrument *sim = nullptr;
    EditX::Window *w = nullptr;

    Glob_Con *pane() const { return qobject_cast<Glob_Con *>(w->GlbC()); }
    // The window's SysEx sends leave from the event loop, the plain messages after them wait.
    QString sent() const { return TestSupport::hex(WindowFixture::sentOnceTold(loop)); }
    void clearSent() const { WindowFixture::clearOnceTold(loop); }

    void showGlobals()
    {
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGlobals);
        QVERIFY(pane()->isVisible());
        QVERIFY(WindowFixture::singleSendsTold()); // the view's request has left
    }

private slots:
    void initTestCase()
    {
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        sim = new SimInstrument(SimInstrument::Model::Keyboard, this);
        connect(loop, &LoopbackTransport::transmitted, sim, &SimInstrument::receive);
        connect(sim, &SimInstrument::transmit, this,
                [this](const QByteArray &m) { loop->inject(MidiTransport::Input::Instrument, m); });
    }

    void init()
    {
        w = &WindowFixture::freshWindow();
        w->setContentSize(1254, 800);
        QTRY_COMPARE(w->content()->size(), QSize(1254, 800));
        GlobalsUi::install();
        P3_FunctionsModule::hooks().speechOn = [] { return false; };
        Preferences_Module::Pref_Control[Preferences_Module::WheelStepIndex] = 1;
        Preferences_Module::Pref_Control[Preferences_Module::KnobMotionIndex] = 1;
        Key_Piano_Module::MIDI_CH = 0;
        sim->setGlobal(SimInstrument::kGlobalMidiChannel, 0);
        resetStore();
        P3_FunctionsModule::GlbNoShow = 1; // the notice has its own test
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        clearSent();
        sim->clearReceived();
    }

    // The view asks, the instrument answers, the pane shows it and nothing goes back.
    void walkthrough()
    {
        sim->setGlobal(1, 60); // Fine: +10
        showGlobals();
        QCOMPARE(sent(), QStringLiteral("F0 10 5A 0E F7"));
        QTRY_COMPARE(MAIN_PAR[1], qint64(60));
        QCOMPARE(MprV[1]->xCaption, QStringLiteral("10"));
        QCOMPARE(MprV[1]->KnobIndex, qint64(32));
        for (qint64 n : pane()->CntNo())
            QCOMPARE(MprV[size_t(n)]->xValue, MprV[size_t(n)]->clampToRange(sim->global(int(n))));
        QCOMPARE(sent(), QStringLiteral("F0 10 5A 0E F7"));

        // A dump of 30 values with channel 5: shown, not sent back, channel follows.
        clearSent();
        QByteArray dump = QByteArray::fromHex("F0105A0F00") + QByteArray(30, '\0');
        dump[7] = 5;
        dump.append(char(0xF7));
        loop->inject(MidiTransport::Input::Instrument, dump);
        QTRY_COMPARE(MprV[2]->xCaption, QStringLiteral("Channel 5"));
        QCOMPARE(MAIN_PAR[30], qint64(0));
        QCOMPARE(Key_Piano_Module::MIDI_CH, 4);
        QCOMPARE(sent(), QString());

        // "MIDI Arp Notes" clicked 10 px into its LED: on, sent on the new channel.
        QTest::mouseClick(pane(), Qt::LeftButton, {}, inside(16, 10, 10));
        QCOMPARE(sent(), QStringLiteral("B4 63 20 B4 62 0E B4 06 00 B4 26 01"));
        QCOMPARE(MprV[16]->xValue, qint64(1));
        QTRY_COMPARE(sim->global(16), 1);
        QCOMPARE(MAIN_PAR[16], qint64(0)); // edits are not what the instrument reported

        QImage shot = pane()->grab().toImage();
        QVERIFY(shot.save(TestSupport::outputDir() + QStringLiteral("/globals-pane.png")));
    }

    void protectedSettingsAreRefused()
    {
        showGlobals();
        clearSent();
        const QPoint sysex = inside(10, 10, 10);
        const qint64 before = MprV[10]->xValue;
        QTest::mousePress(pane(), Qt::LeftButton, {}, sysex);
        QTest::mouseMove(pane(), sysex + QPoint(5, 0));
        QTest::mouseRelease(pane(), Qt::LeftButton, {}, sysex);
        QCOMPARE(sent(), QString());
        QCOMPARE(MprV[10]->xValue, before);
        QVERIFY(pane()->Stat()->isVisible());
        QCOMPARE(pane()->Stat()->text(), QStringLiteral("Changing MIDI SysEx On may affect operation of the editor. "
                                                        "Change this settting manually."));
        QCOMPARE(pane()->TimerStat().interval(), 1500);
        QVERIFY(pane()->TimerStat().isActive());
        QImage shot = pane()->grab().toImage();
        QVERIFY(shot.save(TestSupport::outputDir() + QStringLiteral("/globals-pane-refusal.png")));
        QTRY_VERIFY_WITH_TIMEOUT(!pane()->Stat()->isVisible(), 3000);

        // The wheel over a protected setting is refused the same way.
        hover(pane(), inside(9, 30, 10));
        QWheelEvent turn = wheelAt(inside(9, 30, 10), -120);
        QApplication::sendEvent(pane(), &turn);
        QVERIFY(pane()->Stat()->text().startsWith(QStringLiteral("Changing MIDI Control ")));
        QCOMPARE(sent(), QString());
    }

    void hitTestIsStrictAndTheWheelFollowsTheLastMove()
    {
        showGlobals();
        const VirMainCont &ch = *MprV[2];
        QCOMPARE(pane()->FindControl(ch.Left, ch.Top + 5), qint64(-1));
        QCOMPARE(pane()->FindControl(ch.Left + 5, ch.Top), qint64(-1));
        QCOMPARE(pane()->FindControl(ch.Left + 1, ch.Top + 1), qint64(2));
        QCOMPARE(pane()->FindControl(ch.Left + ch.Width, ch.Top + 5), qint64(-1));

        // The pointer last moved over "Velocity Curve"; the wheel event says elsewhere.
        clearSent();
        const qint64 clockBefore = MprV[3]->xValue;
        MprV[27]->chValue = 0;
        pane()->Par_SetValue(27, 0);
        hover(pane(), inside(27, 20, 5));
        QWheelEvent turn = wheelAt(inside(3, 20, 5), -120);
        QApplication::sendEvent(pane(), &turn);
        QCOMPARE(MprV[27]->xValue, qint64(1));
        QCOMPARE(MprV[3]->xValue, clockBefore);
        QCOMPARE(sent(), QStringLiteral("B0 63 20 B0 62 18 B0 06 00 B0 26 01"));
        // A sideways scroll steps nothing.
        clearSent();
        QWheelEvent side(QPointF(inside(27, 20, 5)), QPointF(), QPoint(), QPoint(120, 0), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane(), &side);
        QCOMPARE(sent(), QString());
    }

    void knobDragAndValuePopup()
    {
        showGlobals();
        clearSent();
        // "Coarse" dragged three pixels up in vertical mode.
        const QPoint at = inside(0, 30, 40);
        QTest::mousePress(pane(), Qt::LeftButton, {}, at);
        QTest::mouseMove(pane(), at - QPoint(0, 3));
        QTest::mouseRelease(pane(), Qt::LeftButton, {}, at - QPoint(0, 3));
        QCOMPARE(MprV[0]->xValue, qint64(3));
        QCOMPARE(MprV[0]->xCaption, QStringLiteral("-9"));
        QVERIFY(sent().endsWith(QStringLiteral("B0 63 20 B0 62 00 B0 06 00 B0 26 03")));

        // "Alt. Tunings": the pop-up lists 65 names; the choice is shown and sent.
        QList<PopupEntry> listed;
        PopupMenu::setRunner([&](const QList<PopupEntry> &entries, const QPoint &) {
            listed = entries;
            return 64;
        });
        clearSent();
        QTest::mouseClick(pane(), Qt::LeftButton, {}, inside(24, 20, 5));
        PopupMenu::setRunner({});
        QCOMPARE(listed.size(), 65);
        QCOMPARE(listed.last().text, QStringLiteral("65. Young-T WellTmp"));
        QCOMPARE(MprV[24]->xCaption, QStringLiteral("65. Young-T WellTmp"));
        QCOMPARE(sent(), QStringLiteral("B0 63 20 B0 62 15 B0 06 00 B0 26 40"));
    }

    // The channel pop-up lies over the pane while it is open; once it closes, the pane draws
    // again all it covered, whatever the platform kept of that part of the window, and the pane
    // looks as before.
    void whatTheValuePopupCoveredIsDrawnAgain()
    {
        showGlobals();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QImage before = pane()->grab().toImage();
        QRect covered;
        TestSupport::PaintSpy log;
        int changedWhileOpen = 0;
        QTimer::singleShot(0, this, [&] {
            QWidget *popup = nullptr;
            QTest::qWaitFor([&popup] { return (popup = QApplication::activePopupWidget()) != nullptr; });
            if (!popup)
                return;
            QTest::qWaitForWindowExposed(popup);
            covered = QRect(pane()->mapFromGlobal(popup->geometry().topLeft()), popup->size()) & pane()->rect();
            // What the screen shows meanwhile: the pane as before wherever the pop-up is not.
            QTest::qWait(50);
            const QImage screen = QGuiApplication::primaryScreen()
                                      ->grabWindow(0, pane()->mapToGlobal(QPoint(0, 0)).x(),
                                                   pane()->mapToGlobal(QPoint(0, 0)).y(), pane()->width(),
                                                   pane()->height())
                                      .toImage()
                                      .convertToFormat(before.format());
            screen.save(TestSupport::outputDir() + QStringLiteral("/globals-pane-popup-open.png"));
            for (int y = 0; y < qMin(screen.height(), before.height()); ++y)
                for (int x = 0; x < qMin(screen.width(), before.width()); ++x)
                    if (!covered.contains(x, y) && screen.pixel(x, y) != before.pixel(x, y))
                        changedWhileOpen += 1;
            log.watch(pane());
            QTest::keyClick(popup, Qt::Key_Escape);
        });
        // The pointer where the strip is pressed: the pop-up opens there.
        const QPoint at = inside(2, 20, 8);
        QCursor::setPos(pane()->mapToGlobal(at));
        QTest::mouseClick(pane(), Qt::LeftButton, {}, at);
        QVERIFY(!covered.isEmpty());
        QCOMPARE(changedWhileOpen, 0);
        QTRY_VERIFY2(QRegion(covered).subtracted(log.painted).isEmpty(),
                     qPrintable(QStringLiteral("%1 x %2 at (%3, %4) not drawn again")
                                    .arg(covered.width()).arg(covered.height()).arg(covered.x()).arg(covered.y())));
        pane()->removeEventFilter(&log);
        QCOMPARE(pane()->grab().toImage(), before);
    }

    void incomingNrpnIsShownNotEchoed()
    {
        showGlobals();
        clearSent();
        loop->inject(MidiTransport::Input::Instrument, QByteArray::fromHex("B06320B06214B00600B02602"));
        QCOMPARE(MAIN_PAR[22], qint64(2));
        QCOMPARE(MprV[22]->xCaption, QStringLiteral("Arp Hold Mom"));
        // Above the setting's range: kept at its maximum, in the store as on the pane.
        loop->inject(MidiTransport::Input::Instrument, QByteArray::fromHex("B06320B06218B00600B02609"));
        QCOMPARE(MAIN_PAR[27], qint64(6));
        QCOMPARE(MprV[27]->xCaption, QStringLiteral("Curve 7"));
        QCOMPARE(sent(), QString());
    }

    // Leaving the pane shows the notice until its box is ticked (unticking does not undo it).
    void noticeOnLeaving()
    {
        P3_FunctionsModule::GlbNoShow = 0;
        showGlobals();
        int shown = 0;
        auto answer = [&](bool tick) {
            QTimer::singleShot(0, this, [&, tick] {
                auto *notice = qobject_cast<GlbWarning *>(QApplication::activeModalWidget());
                QVERIFY(notice);
                ++shown;
                QCOMPARE(notice->windowTitle(), QStringLiteral("Global Settings"));
                QCOMPARE(notice->size(), QSize(GlbWarning::Width, GlbWarning::Height));
                QVERIFY(!notice->CheckBox1()->isChecked());
                if (tick) {
                    QVERIFY(notice->grab().toImage().save(TestSupport::outputDir() + QStringLiteral("/globals-notice.png")));
                    QTest::mouseClick(notice->CheckBox1(), Qt::LeftButton, {}, QPoint(5, 10));
                    QTest::mouseClick(notice->CheckBox1(), Qt::LeftButton, {}, QPoint(5, 10));
                    QTest::mouseClick(notice->CheckBox1(), Qt::LeftButton, {}, QPoint(5, 10));
                    QTest::mouseClick(notice->PushButton1(), Qt::LeftButton);
                } else {
                    QTest::keyClick(notice, Qt::Key_Return);
                }
            });
        };
        answer(false);
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks);
        QCOMPARE(shown, 1);
        QCOMPARE(P3_FunctionsModule::GlbNoShow, 0);
        // Between two other views: nothing.
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        QCOMPARE(shown, 1);
        showGlobals();
        answer(true);
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        QCOMPARE(shown, 2);
        QCOMPARE(P3_FunctionsModule::GlbNoShow, 1);
        showGlobals();
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks);
        QCOMPARE(shown, 2);
    }
};

RIR5_QTEST(GlobalsPaneTest)
#include "GlobalsPane_qtest.moc"
