// Notices in the running editor, offscreen, with real keys: a request that could not leave says
// its cause once and has no time-out, and Write Program opens only once that notice is answered;
// the notice of a lost connection stands beside the transfer window it comes over, never on its
// caption or its stop line.
#include "AppWiring.h"
#include "mainwindow/WindowFixture.h"

#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "library/NewLibrary_Module.h"
#include "midi/MidiController.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"
#include "phantom/FileH.h"
#include "support/TestSupport.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "transfer/Transmit_Support.h"
#include "transfer/WinPrgSend_supportModule.h"
#include "transfer/ui/M_TRN.h"
#include "transfer/ui/WinPrgSend.h"
#include "transfer/ui/writesnd.h"
#include "widgets/StatusLine.h"
#include "support/QtTestMain.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Runs `step` once `ready` holds, looked for every 10 ms from whatever event loop runs then (a
// modal window's own among them).
void whenReady(QObject *context, std::function<bool()> ready, std::function<void()> step)
{
    auto *watch = new QTimer(context);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, ready = std::move(ready), step = std::move(step)] {
        if (!ready())
            return;
        watch->stop();
        watch->deleteLater();
        step();
    });
    watch->start(10);
}

// The visible message box whose text starts so; null when none is up.
QMessageBox *boxSaying(const QString &start)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(top);
        if (box && box->isVisible() && box->text().startsWith(start))
            return box;
    }
    return nullptr;
}

int visibleBoxes()
{
    int n = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        n += qobject_cast<QMessageBox *>(top) && top->isVisible() ? 1 : 0;
    return n;
}

// A widget's place on the screen.
QRect onScreen(const QWidget &w)
{
    return QRect(w.mapToGlobal(QPoint(0, 0)), w.size());
}

// One picture of the windows as they stand on the screen, each where it is.
void saveScreen(const QList<QWidget *> &windows, const QString &name)
{
    QRect all;
    for (QWidget *w : windows)
        all |= w->frameGeometry();
    QImage image(all.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    for (QWidget *w : windows)
        p.drawPixmap(w->geometry().topLeft() - all.topLeft(), w->grab());
    p.end();
    image.save(TestSupport::outputDir() + QLatin1Char('/') + name);
}

} // namespace

class NoticesTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    EditX::Window *w = nullptr;
    std::unique_ptr<QObject> scope; // the watches of one test: none outlives it

    // The instrument's port goes, as the MIDI service tells it; its loss notice is answered with
    // Return.
    void losePort()
    {
        const auto answered = std::make_shared<bool>(false);
        whenReady(scope.get(), [] { return boxSaying(QStringLiteral("The MIDI port RIR-5 In has gone")) != nullptr; }, [answered] {
            QTest::keyClick(boxSaying(QStringLiteral("The MIDI port RIR-5 In has gone")), Qt::Key_Return);
            *answered = true;
        });
        loop->setLost(QStringLiteral("The MIDI port RIR-5 In has gone: the RIR-5 is OFF-LINE and nothing more is sent."));
        QTRY_VERIFY(*answered);
        QTRY_COMPARE(visibleBoxes(), 0);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    // A time-out's "Check connection." is answered as it comes, and counted: a request that never
    // left has none.
    int timeOutNotices = 0;
    void answerTimeOuts()
    {
        timeOutNotices = 0;
        auto *watch = new QTimer(scope.get());
        connect(watch, &QTimer::timeout, this, [this] {
            if (QMessageBox *box = boxSaying(QStringLiteral("Check connection."))) {
                ++timeOutNotices;
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        watch->start(10);
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", TestSupport::makeTempDir(QStringLiteral("app-notices")).toLocal8Bit());
        AppWiring::connectAll();
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        FileH::makePhC();
        w = &WindowFixture::freshWindow();
        w->Event_Open();
    }

    void init()
    {
        scope = std::make_unique<QObject>();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        loop->clearSent();
    }

    void cleanup()
    {
        scope.reset();
        loop->setLost(QString());
        N_o_t_e_s::reset();
        ZUV_MIDI_Module::clearFollowUps();
        ZUV_MIDI_Module::followUpTimer()->stop();
    }

    // Ctrl+W with the instrument's port gone: the request could not leave, so nothing waits for
    // its answer. The cause is said once; however long the notice stays, no time-out comes and
    // the Write Program window does not open over it. Return answers it, and then the window
    // opens, on top, taking keys (Escape closes it).
    void writeProgramWithoutARequestSaysItsCauseThenOpens()
    {
        losePort();
        answerTimeOuts();
        bool timeOutArmed = true, writeOpenUnder = true;
        int boxesMeanwhile = -1;
        bool answered = false, writeOpened = false;
        whenReady(scope.get(), [] { return boxSaying(QStringLiteral("The RIR-5 was not asked for its program")) != nullptr; }, [&] {
            QMessageBox *notice = boxSaying(QStringLiteral("The RIR-5 was not asked for its program"));
            timeOutArmed = ZUV_MIDI_Module::followUpTimer()->isActive();
            // Longer than the time-out would have been.
            QTest::qWait(ZUV_MIDI_Module::FollowUpTimeoutMs + 500);
            writeOpenUnder = writesnd::instance() != nullptr;
            boxesMeanwhile = visibleBoxes();
            QTest::keyClick(notice, Qt::Key_Return);
            answered = true;
        });
        whenReady(scope.get(), [&] { return answered && writesnd::instance() && writesnd::instance()->isActiveWindow(); }, [&] {
            writeOpened = true;
            QTest::keyClick(writesnd::instance(), Qt::Key_Escape);
        });
        QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(writeOpened, 10000);
        QTRY_VERIFY(!writesnd::instance());
        QVERIFY2(!timeOutArmed, "a time-out was armed for a request that never left");
        QVERIFY2(!writeOpenUnder, "the write window opened while the notice was up");
        QCOMPARE(boxesMeanwhile, 1);
        QCOMPARE(timeOutNotices, 0);
        QVERIFY(!ZUV_MIDI_Module::WRITE_ADD_toWRITE);
        QCOMPARE(visibleBoxes(), 0);
    }

    // The same for the library's request (Ctrl+L's): its cause once, no "Check connection." later.
    void aLibraryRequestThatCouldNotLeaveSaysItsCauseOnce()
    {
        losePort();
        answerTimeOuts();
        int boxesMeanwhile = -1;
        bool timeOutArmed = true, answered = false;
        whenReady(scope.get(), [] { return boxSaying(QStringLiteral("The RIR-5 was not asked for its program")) != nullptr; }, [&] {
            timeOutArmed = ZUV_MIDI_Module::followUpTimer()->isActive();
            QTest::keyClick(boxSaying(QStringLiteral("The RIR-5 was not asked")), Qt::Key_Return);
            answered = true;
        });
        ZUV_MIDI_Module::req_DUMP_toLIB();
        QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
        QTest::qWait(ZUV_MIDI_Module::FollowUpTimeoutMs + 500);
        boxesMeanwhile = visibleBoxes();
        QVERIFY(!timeOutArmed);
        QCOMPARE(boxesMeanwhile, 0);
        QCOMPARE(timeOutNotices, 0);
        QVERIFY(!ZUV_MIDI_Module::WRITE_ADD_toLIB);
    }

    // Notes counted after the loss was said (the output wrote them as its port went) belong to that
    // loss: its open notice takes them after its words, each count that comes while it is open, and
    // no second box comes nor does MIDI setup's status line say them. Counted once that notice was
    // answered, they go to MIDI setup's status line, still no box.
    void aCountAfterTheLossWasSaidJoinsItsOpenNotice_data()
    {
        QTest::addColumn<QStringList>("counts");
        QTest::newRow("one count") << QStringList{QStringLiteral("5 notes played meanwhile reached nothing.")};
        QTest::newRow("two counts") << QStringList{QStringLiteral("5 notes played meanwhile reached nothing."),
                                                   QStringLiteral("1 note released meanwhile reached nothing and may still sound.")};
    }
    void aCountAfterTheLossWasSaidJoinsItsOpenNotice()
    {
        QFETCH(QStringList, counts);
        const QString gone = QStringLiteral("The MIDI port RIR-5 In has gone");
        const QString lost = gone + QStringLiteral(": the RIR-5 is OFF-LINE and nothing more is sent.");
        const QString more = counts.first();
        Module_MIDI::controller().setStatusText(QString()); // what an earlier row left there
        QString shown, statusMeanwhile;
        int boxes = -1;
        bool answered = false;
        whenReady(scope.get(), [gone] { return boxSaying(gone) != nullptr; }, [&] {
            for (const QString &count : counts)
                emit loop->lossWordsGrew(lost, count);
            QMessageBox *notice = boxSaying(gone);
            shown = notice->text();
            boxes = visibleBoxes();
            statusMeanwhile = Module_MIDI::controller().statusText();
            QTest::keyClick(notice, Qt::Key_Return);
            answered = true;
        });
        loop->setLost(lost);
        QTRY_VERIFY(answered);
        QCOMPARE(boxes, 1);
        QCOMPARE(shown, lost + QLatin1Char(' ') + counts.join(QLatin1Char(' ')));
        for (const QString &count : counts)
            QVERIFY2(!statusMeanwhile.contains(count), qPrintable(statusMeanwhile));
        QTRY_COMPARE(visibleBoxes(), 0);

        int later = 0; // boxes that came all the same, answered
        whenReady(scope.get(), [] { return visibleBoxes() > 0; }, [&later] {
            ++later;
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
        });
        emit loop->lossWordsGrew(lost, more);
        QTest::qWait(50);
        QCOMPARE(later, 0);
        QCOMPARE(Module_MIDI::controller().statusText(), gone + QStringLiteral(": ") + more);
    }

    // The port goes during a bank transmission and during a send: the loss notice stands beside
    // the window, off its caption and its stop line (which says the same loss); Return answers it
    // and the window is then reached by keys and clicks as before.
    void theLossNoticeStandsBesideTheTransferWindow()
    {
        WinPrgSend_supportModule::TimerSpoolPeriod = 5;
        const auto onLine = Services::instrumentOnLine;
        Services::instrumentOnLine = [] { return true; };
        const QString lost = QStringLiteral("The MIDI port RIR-5 In has gone: the RIR-5 is OFF-LINE and nothing more is sent.");
        QStringList faults;
        bool closed = false;
        auto check = [&](QWidget &window, const QList<QWidget *> &lines, const QString &shot) {
            QMessageBox *notice = boxSaying(QStringLiteral("The MIDI port RIR-5 In has gone"));
            const QRect place = notice->frameGeometry();
            for (QWidget *line : lines) {
                if (place.intersects(onScreen(*line)))
                    faults << QStringLiteral("%1: the notice at (%2, %3) %4x%5 covers \"%6\"")
                                  .arg(shot).arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())
                                  .arg(qobject_cast<QLabel *>(line) ? qobject_cast<QLabel *>(line)->text() : QString());
            }
            saveScreen({&window, notice}, shot);
            QTest::keyClick(notice, Qt::Key_Return);
        };

        // The bank transmission.
        for (int p = 0; p < 16; ++p)
            Declaration_Module::RA5_PROG(0, p).SetNameA(QByteArray("Bright Pad ") + QByteArray::number(p));
        const auto dumps = std::make_shared<int>(0);
        const auto cut = connect(loop, &LoopbackTransport::transmitted, this, [this, lost, dumps](const QByteArray &m) {
            if (m.size() == 4695 && ++*dumps == 4)
                loop->setLost(lost);
        });
        whenReady(scope.get(), [] { return M_TRN::instance() && M_TRN::instance()->isVisible(); }, [&] {
            M_TRN &t = *M_TRN::instance();
            QTest::mouseClick(t.StartCom, Qt::LeftButton);
            whenReady(scope.get(), [&t] { return boxSaying(QStringLiteral("The MIDI port RIR-5 In has gone")) && t.Stat->text().startsWith(QStringLiteral("Stopped")); }, [&] {
                check(t, {t.SType, t.Stat}, QStringLiteral("notice_beside_transmit.png"));
                whenReady(scope.get(), [] { return visibleBoxes() == 0; }, [&] {
                    QTest::mouseClick(M_TRN::instance()->PushClose, Qt::LeftButton);
                    closed = true;
                });
            });
        });
        Transmit_Support::Transmit_One_Bank(0);
        QVERIFY(closed);
        disconnect(cut);
        loop->setLost(QString());
        N_o_t_e_s::reset();

        // The send window, unfolded: a paste of three programs, the port gone after the first.
        closed = false;
        QList<QVL_PROGRAM> programs;
        for (const char *name : {"Warm Pad", "Deep Bass", "Bright Lead"}) {
            QVL_PROGRAM p;
            p.Initialize_Zero();
            p.SetNameA(QByteArray(name));
            programs << p;
        }
        NewLibrary_Module::PLIB().copy_Add_Programs(programs, true);
        const auto cut2 = connect(loop, &LoopbackTransport::transmitted, this, [this, lost](const QByteArray &m) {
            if (m.size() == 4695)
                loop->setLost(lost);
        });
        whenReady(scope.get(), [] { return WinPrgSend::instance() && WinPrgSend::instance()->isVisible(); }, [&] {
            WinPrgSend &s = *WinPrgSend::instance();
            QTest::mouseClick(s.PushMORE, Qt::LeftButton);
            QTest::mouseClick(s.PushOK, Qt::LeftButton);
            whenReady(scope.get(), [&s] { return boxSaying(QStringLiteral("The MIDI port RIR-5 In has gone")) && s.Label_A->text().startsWith(QStringLiteral("Stopped")); }, [&] {
                check(s, {s.Label_A, s.Label_B}, QStringLiteral("notice_beside_send.png"));
                whenReady(scope.get(), [] { return visibleBoxes() == 0; }, [&] {
                    QTest::keyClick(WinPrgSend::instance(), Qt::Key_Escape); // presses nothing
                    QTest::mouseClick(WinPrgSend::instance()->ButDone, Qt::LeftButton);
                    closed = true;
                });
            });
        });
        NewLibrary_Module::PLIB().copy_PasteToBank(0, 10);
        QVERIFY(closed);
        disconnect(cut2);
        Services::instrumentOnLine = onLine;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

RIR5_QTEST(NoticesTest)
#include "Notices_qtest.moc"
