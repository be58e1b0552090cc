// The transmit window with real clicks, over the loopback port: caption and read-out before Start,
// nothing sent until Start, sixteen dumps after it, the window closing by itself; Close withdraws
// the dump held and nothing more goes out.
#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "midi/LoopbackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiTestSupport.h"
#include "midi/N_o_t_e_s.h"
#include "support/TestSupport.h"
#include "support/WholeText.h"
#include "widgets/WidgetHooks.h"
#include "sysex/SysexHooks.h"
#include "transfer/BankClass.h"
#include "transfer/TransmitRun.h"
#include "transfer/Transmit_Support.h"
#include "transfer/WinPrgSend_supportModule.h"
#include "transfer/ui/M_TRN.h"
#include "support/QtTestMain.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <memory>
#include <QtTest>

// Works the real transmit window over a loopback port that records the dumps, to check what is
// sent, what the window says and what bank memory holds afterwards. A transmit call blocks while
// its modal window is open, so each test first queues a step through whenShown and then makes the
// call; the step runs inside the window's event loop. What the window shows is copied into locals,
// since the window is gone when the call returns. A step must lead to a closed window, or the call
// would not return.
class TransmitWindowTest : public QObject
{
    Q_OBJECT

    QList<QByteArray> sent;   // what the port sent
    std::unique_ptr<LoopbackTransport> port;

    // Runs `step` once the modal window is up.
    static void whenShown(std::function<void(M_TRN &)> step)
    {
        // The zero timer waits for an event loop, which the modal window supplies. The step is
        // captured by value because whenShown has returned by the time it runs.
        QTimer::singleShot(0, [step] {
            QTRY_VERIFY(M_TRN::instance() && M_TRN::instance()->isVisible());
            step(*M_TRN::instance());
        });
    }

private slots:
    void init()
    {
        Services::resetToDefaults();
        SysexHooks::resetAll();
        Declaration_Module::InitBankMemory();
        for (int p = 0; p < 16; ++p)
            Declaration_Module::RA5_PROG(0, p).SetNameA(QByteArray("  Bright Pad ") + QByteArray::number(p));
        Transmit_Support::clearAll();
        sent.clear();
        port = MidiTest::recordingPort(this, sent);
        Services::instrumentOnLine = [] { return true; };
        TransmitRun::presenter() = [](TransmitRun &run) { M_TRN::present(run); };
    }

    void cleanup()
    {
        TransmitRun::presenter() = nullptr;
        Services::resetToDefaults();
        // The MIDI module lets go of the port before the port is destroyed, so it is not left with
        // a dangling pointer.
        MIDI_Module::setTransport(nullptr);
        port.reset();
        N_o_t_e_s::reset();
    }

    void startSendsTheBankAndTheWindowClosesItself()
    {
        // Zero lies outside the 1 to 1000 the slider takes, so the window opens with the default,
        // read below as 250 mS.
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;   // no stored interval
        // Starts with a text the window does not show, so the empty status expected below proves
        // that the step has read the label.
        QString caption, readout, status = QStringLiteral("not shown");
        int beforeStart = -1;
        QStringList statuses;
        whenShown([&](M_TRN &w) {
            caption = w.SType->text();
            readout = w.ButTM->text();
            status = w.Stat->text();
            beforeStart = int(sent.size());
            w.grab().save(TestSupport::outputDir() + QStringLiteral("/transmit_window.png"));
            w.TM->setValue(1);   // released slider: the interval from the next program on
            QTest::mouseClick(w.StartCom, Qt::LeftButton);
            QVERIFY(!w.StartCom->isEnabled());
            // The window closes by itself after the last dump, so its final status is read as
            // finished is emitted, while the label still exists.
            QObject::connect(&*M_TRN::instance(), &QDialog::finished, [&, stat = w.Stat] { statuses << stat->text(); });
        });
        Transmit_Support::Transmit_One_Bank(0);
        QCOMPARE(caption, QStringLiteral("Transmit Program  Bank USER 1"));
        QCOMPARE(readout, QStringLiteral("250 mS"));
        QCOMPARE(status, QString()); // nothing written yet: no stray ":"
        QCOMPARE(beforeStart, 0);
        QCOMPARE(sent.size(), 16);
        for (int k = 0; k < 16; ++k) {
            QCOMPARE(sent[k].size(), 4695);
            QCOMPARE(sent[k].left(6), QByteArray::fromHex("F0105A0200") + char(k));
        }
        // One entry means the window finished once; program 15 of bank 0 is shown counted from
        // one, as U-1 16.
        QCOMPARE(statuses, QStringList{QStringLiteral("Writing  to: U-1 16   Bright Pad 15")});
        QCOMPARE(WinPrgSend_supportModule::TimerSpoolPeriod, 1);
        QVERIFY(!M_TRN::instance());
    }

    void closeDuringTheSendWithdrawsTheHeldDump()
    {
        // Sixteen dumps 40 ms apart take over half a second, which leaves the run unfinished when
        // Close is clicked after the second.
        WinPrgSend_supportModule::TimerSpoolPeriod = 40;
        int atClose = -1;
        whenShown([&](M_TRN &w) {
            QTest::keyClick(&w, Qt::Key_Return);   // Return presses Start
            QTRY_VERIFY(sent.size() >= 2);
            QTest::mouseClick(w.PushClose, Qt::LeftButton);
            atClose = int(sent.size());
        });
        Transmit_Support::Transmit_One_Bank(0);
        QVERIFY(atClose >= 2);
        QCOMPARE(int(sent.size()), atClose);
        QVERIFY(!M_TRN::instance());
    }

    // Each row sets how the run fails and the stop line it must give. The line names the first
    // program not written: with taken at 4, programs 0 to 3 have left and the stop is at U-3 05.
    // For a lost connection the cause is the notice without its OFF-LINE clause.
    void aWriteThatFailsStopsTheRunAndTheWindowSaysSo_data()
    {
        QTest::addColumn<bool>("onLine");
        QTest::addColumn<int>("taken");   // dumps the output takes before it refuses
        QTest::addColumn<QString>("lost"); // the notice of a lost connection, if one was lost
        QTest::addColumn<bool>("back");    // and the connection back at once (the instrument not asked yet)
        QTest::addColumn<QString>("stopped");
        QTest::newRow("off line") << false << 0 << QString() << false << QStringLiteral("Stopped at U-3 01: the RIR-5 does not answer (OFF-LINE)");
        QTest::newRow("output refuses") << true << 4 << QString() << false << QStringLiteral("Stopped at U-3 05: the MIDI output did not send it");
        QTest::newRow("port cut") << false << 0 << QStringLiteral("The MIDI port RIR5:SOUND was disconnected: the RIR-5 is OFF-LINE.")
                                  << false << QStringLiteral("Stopped at U-3 01: the MIDI port RIR5:SOUND was disconnected");
        // Refused by an output whose connection went as the fourth dump left.
        QTest::newRow("refused port gone") << true << 4 << QStringLiteral("The MIDI port RIR5:SOUND has gone: the RIR-5 is OFF-LINE.")
                                            << false << QStringLiteral("Stopped at U-3 05: the MIDI port RIR5:SOUND has gone");
        // Gone and back under its name in a moment as the fourth dump left: the next one finds the
        // editor off line (the instrument not asked since), and says what happened to the port.
        QTest::newRow("port gone and back") << true << 4 << QStringLiteral("The MIDI port RIR5:SOUND has gone: the RIR-5 is OFF-LINE.")
                                            << true << QStringLiteral("Stopped at U-3 05: the MIDI port RIR5:SOUND has gone");
    }
    void aWriteThatFailsStopsTheRunAndTheWindowSaysSo()
    {
        QFETCH(bool, onLine);
        QFETCH(int, taken);
        QFETCH(QString, lost);
        QFETCH(bool, back);
        QFETCH(QString, stopped);
        // Shared by the hook and by refuse, which both hold a copy; the hook stays set until
        // cleanup, after this function's locals have gone.
        const auto onLineNow = std::make_shared<bool>(onLine);
        Services::instrumentOnLine = [onLineNow] { return *onLineNow; };
        // Brings on the row's failure: with no notice the output refuses, otherwise the port is
        // marked lost and the loss is told. For a port that comes back, the instrument goes off
        // line before the loss is lifted, so the next dump still fails.
        const auto refuse = [this, lost, back, onLineNow] {
            if (lost.isEmpty()) {
                port->setSendFails(true);
                return;
            }
            port->setLost(lost);
            N_o_t_e_s::connectionLost(lost);
            if (back) {
                *onLineNow = false;
                port->setLost(QString());
            }
        };
        // With no dump to wait for, the failure is set before the run. In the off line row the
        // output refuses as well, yet the stop line expected names the instrument that does not
        // answer.
        if (taken == 0)
            refuse();
        connect(port.get(), &LoopbackTransport::transmitted, this, [this, taken, refuse] {
            if (sent.size() == taken)
                refuse();
        });
        WinPrgSend_supportModule::TimerSpoolPeriod = 5;
        QStringList before;
        for (int p = 0; p < 16; ++p)
            before << Declaration_Module::RA5_PROG(2, p).trimName();
        // Staged in bank 7 but sent to bank 2, so the U-3 in the stop line is seen to come from
        // the destination.
        BankClass &staged = Transmit_Support::stage(7);
        for (int p = 0; p < 16; ++p) {
            staged.PRG[p].Initialize_Zero();
            staged.PRG[p].SetNameA(QByteArray("Staged ") + QByteArray::number(p));
        }
        QString status;
        // These start at values the checks reject, so a step that did not run cannot pass.
        bool startEnabled = true, stillOpen = false;
        int progress = -1, sentWhileOpen = -1;
        whenShown([&](M_TRN &w) {
            QTest::mouseClick(w.StartCom, Qt::LeftButton);
            QTRY_VERIFY(w.Stat->text().startsWith(QStringLiteral("Stopped")));
            QTest::qWait(30);   // several intervals: nothing more goes out
            sentWhileOpen = int(sent.size());
            status = w.Stat->text();
            startEnabled = w.StartCom->isEnabled();
            progress = w.PBar->value();
            stillOpen = w.isVisible();
            w.grab().save(TestSupport::outputDir()
                          + QStringLiteral("/transmit_window_stopped_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))));
            // A stopped run leaves its window open, so without this click Send_Bank would not
            // return.
            QTest::mouseClick(w.PushClose, Qt::LeftButton);
        });
        staged.Send_Bank(2, false);
        QVERIFY(stillOpen);
        QCOMPARE(status, stopped);
        QVERIFY(!startEnabled);
        QCOMPARE(sentWhileOpen, onLine ? taken : 0);
        QCOMPARE(int(sent.size()), sentWhileOpen);
        // The bar stands at the index of the last program written: four taken gives 3, none gives
        // 0.
        QCOMPARE(progress, onLine ? taken - 1 : 0);
        QVERIFY(!M_TRN::instance());
        // Bank memory holds just what was sent: with 4 taken, slots 0 to 3 become Staged 0 to
        // Staged 3 and slots 4 to 15 keep their names.
        for (int p = 0; p < 16; ++p)
            QCOMPARE(Declaration_Module::RA5_PROG(2, p).trimName(),
                     onLine && p < taken ? QStringLiteral("Staged ") + QString::number(p) : before[p]);
    }

    // The status line of a run stopped by a lost connection says the loss whole, the longest the
    // MIDI layer tells included: it stands in the window as laid out, above the controls.
    void theStopLineShowsItsWholeCause_data()
    {
        QTest::addColumn<QString>("lost");
        QTest::addColumn<QString>("stopped");
        QTest::newRow("server stopped") << QStringLiteral("The JACK server has stopped: the RIR-5 is OFF-LINE and nothing more is sent.")
                                        << QStringLiteral("Stopped at U-3 01: the JACK server has stopped");
        // This notice has no OFF-LINE clause, so all of it stays but the closing full stop, the
        // part after its colon included.
        QTest::newRow("client stuck")
            << QStringLiteral("The MIDI client of the stopped JACK server did not close: the JACK library is stuck in it. "
                              "Restart the editor to reach a JACK server again.")
            << QStringLiteral("Stopped at U-3 01: the MIDI client of the stopped JACK server did not close: the JACK "
                              "library is stuck in it. Restart the editor to reach a JACK server again");
        // The port's own name holds colons and RIR-5, and the cut must still come at the last
        // clause.
        QTest::newRow("bridge port gone")
            << QStringLiteral("The MIDI port a2j:RIR-5 Synthesizer Module [24] (playback): RIR-5 Synthesizer Module MIDI 1 "
                              "has gone: the RIR-5 is OFF-LINE and nothing more is sent.")
            << QStringLiteral("Stopped at U-3 01: the MIDI port a2j:RIR-5 Synthesizer Module [24] (playback): RIR-5 "
                              "Synthesizer Module MIDI 1 has gone");
    }
    void theStopLineShowsItsWholeCause()
    {
        QFETCH(QString, lost);
        QFETCH(QString, stopped);
        Services::instrumentOnLine = [] { return false; };
        port->setLost(lost);
        // No text is passed here: the cause expected in the stop line was given to the port alone.
        N_o_t_e_s::connectionLost();
        BankClass &staged = Transmit_Support::stage(7);
        for (int p = 0; p < 16; ++p)
            staged.PRG[p].Initialize_Zero();
        QString status, fault;
        QStringList said;
        // The hook refers to a local list, so it has to be replaced before this function ends.
        WidgetHooks::statusSaid = [&said](const QString &text) { said << text; };
        whenShown([&](M_TRN &w) {
            QTest::mouseClick(w.StartCom, Qt::LeftButton);
            QTRY_VERIFY(w.Stat->text().startsWith(QStringLiteral("Stopped")));
            status = w.Stat->text();
            fault = WholeText::fault(*w.Stat);
            w.grab().save(TestSupport::outputDir()
                          + QStringLiteral("/transmit_window_cause_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))));
            QTest::mouseClick(w.PushClose, Qt::LeftButton);
        });
        staged.Send_Bank(2, false);
        WidgetHooks::statusSaid = [](const QString &) {};
        QCOMPARE(status, stopped);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // For an empty list value(-1) gives an empty string, so a run that said nothing fails the
        // comparison without reading outside the list.
        QCOMPARE(said.value(said.size() - 1), stopped);
    }

    void closeBeforeStartSendsNothing()
    {
        whenShown([](M_TRN &w) { QTest::mouseClick(w.PushClose, Qt::LeftButton); });
        Transmit_Support::Transmit_Factory_Banks();
        // The sixteen factory banks would make 256 dumps; closing before Start must leave none.
        QVERIFY(sent.isEmpty());
    }
};

RIR5_QTEST(TransmitWindowTest)
#include "transmit_window_qtest.moc"
