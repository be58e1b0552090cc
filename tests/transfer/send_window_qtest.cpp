// The Send window with real clicks, over the loopback port: a paste of the copy buffer written one
// dump after the other, each handed over once the one before it left, stored where the dumps were
// addressed even when the current bank changes meanwhile; DONE, Cancel, Escape and background
// presses in each state; the shared interval.
#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "library/LibraryHooks.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "midi/LoopbackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiTestSupport.h"
#include "midi/N_o_t_e_s.h"
#include "support/TestSupport.h"
#include "support/WholeText.h"
#include "widgets/WidgetHooks.h"
#include "sysex/SysexHooks.h"
#include "transfer/TransmitRun.h"
#include "transfer/WinPrgSendSpool.h"
#include "transfer/WinPrgSend_supportModule.h"
#include "transfer/ui/WinPrgSend.h"
#include "support/QtTestMain.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

namespace {

// Builds a program that can be sent. Initialize_Zero has to come first: a default-constructed
// QVL_PROGRAM holds no record, and the last test shows that the spool leaves such a program out.
QVL_PROGRAM namedProgram(const QByteArray &name)
{
    QVL_PROGRAM p;
    p.Initialize_Zero();
    p.SetNameA(name);
    return p;
}

} // namespace

// The tests share one shape. A step is queued with whenShown, then a paste opens the modal window
// and blocks until it closes, while the step runs inside the window's event loop and copies what
// it sees into the test's locals. The checks on those locals, on `sent` and on the bank memory
// come after the paste returns. The step has to close the window itself unless the end of the send
// does.
class SendWindowTest : public QObject
{
    Q_OBJECT

    QList<QByteArray> sent;   // what the port sent
    // Owned here, while MIDI_Module holds a plain pointer to the transport, so cleanup detaches it
    // there before the port is destroyed.
    std::unique_ptr<LoopbackTransport> port;

    // Runs `step` once the modal window is up.
    static void whenShown(std::function<void(WinPrgSend &)> step)
    {
        // The zero timer fires once an event loop runs, which is the modal window's own, so
        // whenShown must be called before the paste that blocks. `step` is captured by value
        // because this function has returned by then; the locals that the step itself refers to
        // stay alive, since the test is still waiting in the paste.
        QTimer::singleShot(0, [step] {
            QTRY_VERIFY(WinPrgSend::instance() && WinPrgSend::instance()->isVisible());
            step(*WinPrgSend::instance());
        });
    }
    // Pastes the copy buffer into bank 0 from the zero-based slot `first`, so 14 is the slot shown
    // as U-1 15. It goes through the pasteToProgramBank hook to the spool and from there to the
    // presenter, both set in init, and returns after the window has closed.
    static void paste(qint64 first)
    {
        NewLibrary_Module::PLIB().copy_PasteToBank(0, first);
    }

private slots:
    // The resets come first because they would wipe the hooks set further down. Each test thus
    // starts with fresh bank memory, an instrument that answers, an empty record of sent dumps and
    // three programs in the copy buffer.
    void init()
    {
        Services::resetToDefaults();
        SysexHooks::resetAll();
        LibraryHooks::resetAll();
        Declaration_Module::InitBankMemory();
        Program_Module::Cur_SBn = 0;
        sent.clear();
        port = MidiTest::recordingPort(this, sent);
        Services::instrumentOnLine = [] { return true; };
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;   // no settings file
        LibraryHooks::pasteToProgramBank = &WinPrgSendSpool::EXE_PasteToProgramBank;
        WinPrgSendSpool::presenter() = [](WinPrgSendSpool &spool) { WinPrgSend::present(spool); };
        // Three programs, so a paste at slot 14 has one too many for the bank. The second name
        // starts with a space, which is why the checks compare trimName: " Deep Bass" is read back
        // as "Deep Bass".
        NewLibrary_Module::PLIB().copy_Add_Programs({namedProgram("Warm Pad"), namedProgram(" Deep Bass"), namedProgram("Bright Lead")}, true);
    }
    // The hooks and the transport pointer are static and outlive the test, so they are cleared
    // here. setTransport(nullptr) must come before port.reset(), or MIDI_Module would be left
    // pointing at a destroyed port.
    void cleanup()
    {
        WinPrgSendSpool::presenter() = nullptr;
        Services::resetToDefaults();
        LibraryHooks::resetAll();
        SysexHooks::resetAll();
        MIDI_Module::setTransport(nullptr);
        port.reset();
        N_o_t_e_s::reset();
    }

    void aPasteIsWrittenDumpByDumpAndStoredWhereItWasAddressed()
    {
        QString first, second, readout, logRow;
        // Starts at a count that cannot occur, so a step that never ran fails the check for 1.
        int afterOk = -1;
        whenShown([&](WinPrgSend &w) {
            first = w.Label_A->text();
            second = w.Label_B->text();
            readout = w.ButTM->text();
            w.grab().save(TestSupport::outputDir() + QStringLiteral("/send_window.png"));
            QTest::mouseClick(w.PushOK, Qt::LeftButton);
            // Read straight after the click, before the step waits on anything: one dump is
            // already with the transport and the second is not, as it has to wait until the first
            // has left.
            afterOk = port->pacedHandedCount();   // handed over at once, sent from the event loop
            // The dumps were addressed to bank 0 when they were queued. If storing looked at the
            // current bank instead, Warm Pad would land in bank 3, which the check on RA5_PROG(3,
            // 14) would catch.
            Program_Module::Cur_SBn = 3;   // a bank select from the instrument during the send
            QTest::mouseClick(w.PushCAN, Qt::LeftButton);                    // ignored while sending
            QTest::keyClick(&w, Qt::Key_Escape);                              // presses nothing
            QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(200, 85));       // the background
            QVERIFY(WinPrgSend::instance());
            // A log row appears when a dump has left, so item(0) may be read only after this wait.
            // The step then ends without closing the window: with the log folded, the window
            // closes by itself after the last dump.
            QTRY_VERIFY(w.LB->count() > 0);   // the first dump left
            logRow = w.LB->item(0)->text();
        });
        paste(14);
        QCOMPARE(first, QStringLiteral("Write/Replace Programs: "));
        QVERIFY2(second.startsWith(QStringLiteral("U-1 Prog 15  . . . U-1 Prog 16")), qPrintable(second));
        QCOMPARE(readout, QStringLiteral("150 mS"));
        QCOMPARE(afterOk, 1);
        QCOMPARE(sent.size(), 2);   // the third program has no slot left
        // The sixth byte is the zero-based slot: 0E is 14 and 0F in the next dump is 15, matching
        // paste(14).
        QCOMPARE(sent[0].left(6), QByteArray::fromHex("F0105A02000E"));
        QCOMPARE(sent[1].left(6), QByteArray::fromHex("F0105A02000F"));
        QCOMPARE(logRow, QStringLiteral("To:  U-1 15  Transmitting... U-1 15  Warm Pad"));
        QCOMPARE(Declaration_Module::RA5_PROG(0, 14).trimName(), QStringLiteral("Warm Pad"));
        QCOMPARE(Declaration_Module::RA5_PROG(0, 15).trimName(), QStringLiteral("Deep Bass"));
        QVERIFY(Declaration_Module::RA5_PROG(3, 14).trimName() != QStringLiteral("Warm Pad"));
        QCOMPARE(WinPrgSend_supportModule::TimerSpoolPeriod, 150);
        QCOMPARE(TransmitRun::openInterval(), 150);   // a later transmit window keeps it
    }

    void aWriteThatFailsStopsTheSendAndTheWindowSaysSo_data()
    {
        QTest::addColumn<bool>("onLine");
        // Matters for the row that is on line. The off-line rows carry 3, a count they never reach
        // because nothing is sent.
        QTest::addColumn<int>("taken");      // dumps the output takes before it refuses
        QTest::addColumn<QString>("lost");   // the notice of a lost connection, if one was lost
        QTest::addColumn<bool>("back");      // and the connection back at once (the instrument not asked yet)
        QTest::addColumn<QString>("stopped");
        QTest::addColumn<QString>("tally");
        QTest::newRow("off line") << false << 3 << QString() << false
                                  << QStringLiteral("Stopped at U-1 11: the RIR-5 does not answer (OFF-LINE)")
                                  << QStringLiteral("Written: 0 of 3 programs. The rest were not sent.");
        // Slot 10 goes out and the count reaches 1, so the output refuses slot 11, which the stop
        // line names one-based as U-1 12. The tally counts the one dump taken.
        QTest::newRow("output refuses") << true << 1 << QString() << false
                                        << QStringLiteral("Stopped at U-1 12: the MIDI output did not send it")
                                        << QStringLiteral("Written: 1 of 3 programs. The rest were not sent.");
        // The cause in the stop line is the notice shortened: its clause about being OFF-LINE is
        // cut off, and "The" becomes "the" after the colon.
        QTest::newRow("server stopped") << false << 3
                                        << QStringLiteral("The JACK server has stopped: the RIR-5 is OFF-LINE and nothing more is sent.")
                                        << false << QStringLiteral("Stopped at U-1 11: the JACK server has stopped")
                                        << QStringLiteral("Written: 0 of 3 programs. The rest were not sent.");
        // The port is no longer lost by the time OK is pressed, yet the stop line must still name
        // the loss and not the plain "does not answer". The colon inside RIR5:SOUND must survive
        // the shortening.
        QTest::newRow("port gone and back") << false << 3
                                            << QStringLiteral("The MIDI port RIR5:SOUND has gone: the RIR-5 is OFF-LINE and "
                                                              "nothing more is sent.")
                                            << true << QStringLiteral("Stopped at U-1 11: the MIDI port RIR5:SOUND has gone")
                                            << QStringLiteral("Written: 0 of 3 programs. The rest were not sent.");
    }
    void aWriteThatFailsStopsTheSendAndTheWindowSaysSo()
    {
        QFETCH(bool, onLine);
        QFETCH(int, taken);
        QFETCH(QString, lost);
        QFETCH(bool, back);
        QFETCH(QString, stopped);
        QFETCH(QString, tally);
        Services::instrumentOnLine = [onLine] { return onLine; };
        if (!lost.isEmpty()) {
            port->setLost(lost);
            N_o_t_e_s::connectionLost(lost);
            if (back)
                port->setLost(QString());
        }
        // Makes the output refuse from the moment `taken` dumps are recorded: with 1, the first
        // dump passes and the second fails. The connection ends with the port, which cleanup
        // destroys.
        connect(port.get(), &LoopbackTransport::transmitted, this, [this, taken] {
            if (sent.size() == taken)
                port->setSendFails(true);
        });
        WinPrgSend_supportModule::TimerSpoolPeriod = 5;
        // The names in slots 10 to 12 before the paste, to prove afterwards that slots whose dump
        // was not taken kept their program.
        QStringList before;
        for (int slot = 10; slot < 13; ++slot)
            before << Declaration_Module::RA5_PROG(0, slot).trimName();
        QString first, second, lastLogRow;
        // Each starts at the value that fails its check, so a step cut short cannot pass for a
        // good result.
        bool okEnabled = true, doneShown = false, stillOpen = false;
        int sentWhileOpen = -1;
        whenShown([&](WinPrgSend &w) {
            QTest::mouseClick(w.PushMORE, Qt::LeftButton);
            QTest::mouseClick(w.PushOK, Qt::LeftButton);
            QTRY_VERIFY(w.Label_A->text().startsWith(QStringLiteral("Stopped")));
            QTest::qWait(30);   // several intervals: nothing more goes out
            // Taken before DONE is clicked and compared with the final count after the paste
            // returns, so a dump slipping out while the window closes would show.
            sentWhileOpen = int(sent.size());
            first = w.Label_A->text();
            second = w.Label_B->text();
            lastLogRow = w.LB->item(w.LB->count() - 1)->text();
            okEnabled = w.PushOK->isEnabled();
            doneShown = w.ButDone->isVisible();
            stillOpen = w.isVisible();
            w.grab().save(TestSupport::outputDir()
                          + QStringLiteral("/send_window_stopped_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))));
            QTest::mouseClick(w.ButDone, Qt::LeftButton);
        });
        paste(10);
        QVERIFY(stillOpen);
        QCOMPARE(first, stopped);
        QCOMPARE(second, tally);
        QCOMPARE(lastLogRow, stopped);
        QVERIFY(!okEnabled);
        QVERIFY(doneShown);
        QCOMPARE(sentWhileOpen, onLine ? taken : 0);
        QCOMPARE(int(sent.size()), sentWhileOpen);
        QVERIFY(!WinPrgSend::instance());
        // Only what the output took is in the bank memory.
        const QStringList pasted{QStringLiteral("Warm Pad"), QStringLiteral("Deep Bass"), QStringLiteral("Bright Lead")};
        // With `taken` at 1, slot 10 must hold Warm Pad while slots 11 and 12 keep their old
        // names; off line, all three keep them.
        for (int k = 0; k < 3; ++k)
            QCOMPARE(Declaration_Module::RA5_PROG(0, 10 + k).trimName(), onLine && k < taken ? pasted[k] : before[k]);
    }

    // The stop line of a send stopped by a lost connection says the loss whole, the longest the
    // MIDI layer tells included, folded and with More open (where the log's last row says it
    // too): the stop line, the tally under it and the log row stand whole in the window as laid
    // out, the controls below them.
    void theStopLineShowsItsWholeCause_data()
    {
        QTest::addColumn<QString>("lost");
        QTest::addColumn<bool>("more");
        QTest::addColumn<QString>("stopped");
        const QString serverStopped = QStringLiteral("The JACK server has stopped: the RIR-5 is OFF-LINE and nothing more is sent.");
        const QString stuck = QStringLiteral("The MIDI client of the stopped JACK server did not close: the JACK library is "
                                             "stuck in it. Restart the editor to reach a JACK server again.");
        // This notice has no OFF-LINE clause, so the text after its colon stays, advice to restart
        // included. Just the first letter and the final full stop change, which makes it a long
        // line to lay out.
        const QString stuckStop = QStringLiteral("Stopped at U-1 11: the MIDI client of the stopped JACK server did not "
                                                 "close: the JACK library is stuck in it. Restart the editor to reach a "
                                                 "JACK server again");
        // The port name contains a colon followed by a space, ahead of the one that opens the
        // OFF-LINE clause. Cutting at the first colon would lose "RIR-5 Synthesizer Module MIDI 1
        // has gone".
        const QString bridge = QStringLiteral("The MIDI port a2j:RIR-5 Synthesizer Module [24] (playback): RIR-5 "
                                              "Synthesizer Module MIDI 1 has gone: the RIR-5 is OFF-LINE and nothing "
                                              "more is sent.");
        QTest::newRow("server stopped") << serverStopped << false << QStringLiteral("Stopped at U-1 11: the JACK server has stopped");
        QTest::newRow("client stuck") << stuck << false << stuckStop;
        QTest::newRow("client stuck, More") << stuck << true << stuckStop;
        QTest::newRow("bridge port gone, More")
            << bridge << true
            << QStringLiteral("Stopped at U-1 11: the MIDI port a2j:RIR-5 Synthesizer Module [24] (playback): RIR-5 "
                              "Synthesizer Module MIDI 1 has gone");
    }
    void theStopLineShowsItsWholeCause()
    {
        QFETCH(QString, lost);
        QFETCH(bool, more);
        QFETCH(QString, stopped);
        Services::instrumentOnLine = [] { return false; };
        port->setLost(lost);
        // No text is passed here, unlike in the test above, so the cause in the stop line has to
        // come from what setLost put in the port.
        N_o_t_e_s::connectionLost();
        QString first;
        QStringList faults, said;
        WidgetHooks::statusSaid = [&said](const QString &text) { said << text; };
        whenShown([&](WinPrgSend &w) {
            if (more)
                QTest::mouseClick(w.PushMORE, Qt::LeftButton);
            QTest::mouseClick(w.PushOK, Qt::LeftButton);
            QTRY_VERIFY(w.Label_A->text().startsWith(QStringLiteral("Stopped")));
            first = w.Label_A->text();
            // An empty string means the text stands whole. The faults are collected and checked
            // after the window has closed, because a failing check here would leave the step
            // before it clicks DONE.
            faults << WholeText::fault(*w.Label_A) << WholeText::fault(*w.Label_B);
            if (more) {
                QListWidgetItem *row = w.LB->item(w.LB->count() - 1);
                // A list row is not a widget of its own, so it is measured by its rectangle in the
                // viewport, with the text and alignment given.
                faults << WholeText::fault(*w.LB->viewport(), w.LB->visualItemRect(row), row->text(), Qt::AlignLeft | Qt::AlignVCenter);
            }
            w.grab().save(TestSupport::outputDir()
                          + QStringLiteral("/send_window_cause_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(','))));
            QTest::mouseClick(w.ButDone, Qt::LeftButton);
        });
        paste(10);
        // The hook refers to the local `said`, and cleanup does not restore it, so it must be
        // replaced before this function returns.
        WidgetHooks::statusSaid = [](const QString &) {};
        QCOMPARE(first, stopped);
        for (const QString &fault : faults)
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY2(said.contains(stopped), qPrintable(said.join(QLatin1Char('|'))));
    }

    // The first dump goes without a pause, the next with the shared interval once the first left
    // (the window opened with 150 ms); DONE then withdraws the one held: never sent, not stored.
    void eachDumpIsHandedOverWithTheSharedIntervalOnceTheOneBeforeLeft()
    {
        QList<int> pauses;
        bool closable = true;
        // From here each dump stays held until leavePaced, so its pause can be read and the second
        // can be stopped on its way.
        port->setPacedSeam(true);
        // Takes the place of the presenter set in init: no window opens, and the lambda drives the
        // spool directly. The paste goes on when it returns.
        WinPrgSendSpool::presenter() = [&](WinPrgSendSpool &spool) {
            spool.Transmit_Start_PRG();
            QTRY_COMPARE(port->pacedHeld().size(), 1);
            pauses << port->pacedHeld().first().pauseMs;
            port->leavePaced();
            // Letting the first dump leave is what hands over the second. Waiting for the count of
            // 2 ensures that first() below is the second dump and not the one that just left.
            QTRY_COMPARE(port->pacedHandedCount(), 2);
            pauses << port->pacedHeld().first().pauseMs;
            // Read while the second dump is still held: the spool must refuse to close until the
            // send is stopped.
            closable = spool.mayClose();
            spool.Transmit_Stop_Prg();
        };
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        paste(14);
        QCOMPARE(pauses, (QList<int>{0, 150}));
        QVERIFY(!closable);
        QVERIFY(port->pacedHeld().isEmpty());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(Declaration_Module::RA5_PROG(0, 14).trimName(), QStringLiteral("Warm Pad"));
        QVERIFY(Declaration_Module::RA5_PROG(0, 15).trimName() != QStringLiteral("Deep Bass"));   // never sent
    }

    void doneBeforeOkStoresAndSendsNothing()
    {
        const QString before = Declaration_Module::RA5_PROG(0, 14).trimName();
        whenShown([](WinPrgSend &w) {
            QTest::mouseClick(w.PushMORE, Qt::LeftButton);
            // PushMORE toggles the log: 400 is the unfolded height, and the folded one, checked in
            // the next test, is 90.
            QCOMPARE(w.height(), 400);
            QVERIFY(w.TM->isVisible());
            QTest::mouseClick(w.ButDone, Qt::LeftButton);
        });
        paste(14);
        QVERIFY(sent.isEmpty());
        QCOMPARE(Declaration_Module::RA5_PROG(0, 14).trimName(), before);
    }

    void anUnfoldedSendEndedWithCancelStoresWhatWasSent()
    {
        WinPrgSend_supportModule::TimerSpoolPeriod = 1;
        bool doneShown = false;
        int rows = 0;
        whenShown([&](WinPrgSend &w) {
            QTest::mouseClick(w.PushMORE, Qt::LeftButton);
            QTest::mouseClick(w.PushOK, Qt::LeftButton);
            QVERIFY(!w.ButDone->isVisible());
            // DONE is hidden while dumps go out. With the log unfolded, the window does not close
            // after the last dump but shows DONE and waits, so the rows can still be counted.
            QTRY_VERIFY(w.ButDone->isVisible());   // the send ended and waits
            doneShown = true;
            rows = w.LB->count();
            // Folding the window after the end must not close it. Cancel, which is ignored during
            // a send, now does, and what was sent stays stored.
            QTest::mouseClick(w.PushMORE, Qt::LeftButton);
            QCOMPARE(w.height(), 90);
            QTest::mouseClick(w.PushCAN, Qt::LeftButton);
        });
        paste(14);
        QVERIFY(doneShown);
        QCOMPARE(rows, 2);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(Declaration_Module::RA5_PROG(0, 14).trimName(), QStringLiteral("Warm Pad"));
        QCOMPARE(Declaration_Module::RA5_PROG(0, 15).trimName(), QStringLiteral("Deep Bass"));
    }

    // A run of slots longer than the copy buffer, and library indexes past the category's end,
    // prepare nothing for those slots: the window lists, sends and stores only the real programs.
    void slotsWithoutAProgramArePreparedForNothing_data()
    {
        QTest::addColumn<bool>("fromLibrary");
        QTest::newRow("paste run past the buffer") << false;
        QTest::newRow("library indexes past the category") << true;
    }
    void slotsWithoutAProgramArePreparedForNothing()
    {
        QFETCH(bool, fromLibrary);
        WinPrgSend_supportModule::TimerSpoolPeriod = 1;
        Library_Class &lib = NewLibrary_Module::PLIB();
        const int category = 5;
        // Emptied first so that the category holds exactly the two items added below, which makes
        // indexes 2 and 9 lie past its end.
        lib.ClearCat(category);
        for (const char *name : {"Lib One", "Lib Two"}) {
            QByteArray item = namedProgram(name).Data();
            QVERIFY(lib.AddItem(item, category));
        }
        // Every slot gets a recognisable name, so one overwritten with an empty program would show
        // up in the final comparison.
        for (int s = 0; s < 16; ++s)
            Declaration_Module::RA5_PROG(0, s) = namedProgram("Keep " + QByteArray::number(s));
        int rows = -1;
        whenShown([&rows](WinPrgSend &w) {
            rows = w.LB->count();
            // Unfolded so that the window stays after the last dump until DONE, leaving time to
            // read the final row count.
            QTest::mouseClick(w.PushMORE, Qt::LeftButton);
            QTest::mouseClick(w.PushOK, Qt::LeftButton);
            QTRY_VERIFY(w.ButDone->isVisible());
            rows = w.LB->count();
            QTest::mouseClick(w.ButDone, Qt::LeftButton);
        });
        QStringList expected;
        if (fromLibrary) {
            // Slots 4..7 from items 0, 9, 1, 2 of a category of two: items 0 and 1 reach slots 4 and 6.
            WinPrgSendSpool::EXE_WriteProgramsFromLib(4, 7, category, QStringLiteral("t"), QStringLiteral("x"),
                                                      {0, 9, 1, 2});
            // Item 0 goes to slot 4 and item 1 to slot 6. Indexes 9 and 2 have no program, so
            // slots 5 and 7 keep theirs: a gap does not shift the later items down.
            expected = {"Lib One", "Keep 5", "Lib Two", "Keep 7"};
        } else {
            // Slots 4..9 asked of a buffer of three: slots 4..6 only.
            WinPrgSendSpool::EXE_PasteToProgramBank(0, 4, 9, QStringLiteral("t"), QStringLiteral("x"));
            expected = {"Warm Pad", "Deep Bass", "Bright Lead", "Keep 7", "Keep 8", "Keep 9"};
        }
        const int programs = fromLibrary ? 2 : 3;
        QCOMPARE(rows, programs);
        QCOMPARE(sent.size(), programs);
        // Each message must have the full dump length, the same 4695 bytes the next test expects
        // of a queued entry, so no empty or cut dump went out for a slot without a program.
        for (const QByteArray &m : sent)
            QCOMPARE(m.size(), 4695);
        QStringList names;
        for (int s = 4; s < 4 + expected.size(); ++s)
            names << Declaration_Module::RA5_PROG(0, s).trimName();
        QCOMPARE(names, expected);
    }

    void aProgramWithoutAWholeRecordIsLeftOut()
    {
        NewLibrary_Module::PLIB().copy_Clear();
        WinPrgSendSpool spool;
        spool.queue(QVL_PROGRAM(), 0, 2);       // no record: no entry, no backup
        spool.queue(namedProgram("Whole"), 0, 3);
        spool.queue(namedProgram("Far"), 32, 3);       // outside the instrument's banks
        // Of the three calls, the first has no record and the third names bank 32, so one entry
        // remains. That makes first() below the entry for "Whole".
        QCOMPARE(spool.DATA_COUNT, 1);
        // Backups are indexed by slot. Slot 2 must have none, since its program was turned away.
        QVERIFY(!spool.BCKP[2].OK());
        QCOMPARE(spool.DATA_DAT.first().size(), 4695);
    }
};

// Supplies the program's main for this class. The moc include after it is needed because a class
// with Q_OBJECT is defined in a .cpp file.
RIR5_QTEST(SendWindowTest)
#include "send_window_qtest.moc"
