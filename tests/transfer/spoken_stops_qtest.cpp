// Speech mode hears what a transfer window shows: each line a status line is given, in the order
// given, however quickly the next one follows, and a line cleared never silences the one before
// it. A send stopped by a port gone says its cause and then its count; each written program's row
// is heard; the bank transmission's stop line is heard with its cause.
#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "library/LibraryHooks.h"
#include "library/NewLibrary_Module.h"
#include "midi/LoopbackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiTestSupport.h"
#include "midi/N_o_t_e_s.h"
#include "speech/SpeechRecorder.h"
#include "sysex/SysexHooks.h"
#include "transfer/BankClass.h"
#include "transfer/TransmitRun.h"
#include "transfer/Transmit_Support.h"
#include "transfer/WinPrgSendSpool.h"
#include "transfer/WinPrgSend_supportModule.h"
#include "transfer/ui/M_TRN.h"
#include "transfer/ui/WinPrgSend.h"
#include "widgets/WidgetHooks.h"
#include "support/QtTestMain.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

class SpokenStopsTest : public QObject
{
    Q_OBJECT

    QList<QByteArray> sent; // what the port sent
    std::unique_ptr<LoopbackTransport> port;

    // The port goes, as a JACK server tells it, once `taken` dumps have left: the next one is
    // refused.
    void portGoesAfter(int taken)
    {
        connect(port.get(), &LoopbackTransport::transmitted, this, [this, taken] {
            if (sent.size() != taken)
                return;
            const QString lost = QStringLiteral("The MIDI port RIR5:SOUND has gone: the RIR-5 is OFF-LINE.");
            port->setLost(lost);
            N_o_t_e_s::connectionLost(lost);
        });
    }
    // Lets the speech timer speak what is waiting.
    static void letSpeak() { QTest::qWait(3 * Module_V_I_M::kSpeakDelayMs); }

private slots:
    void init()
    {
        Services::resetToDefaults();
        SysexHooks::resetAll();
        LibraryHooks::resetAll();
        Declaration_Module::InitBankMemory();
        Program_Module::Cur_SBn = 0;
        Transmit_Support::clearAll();
        sent.clear();
        port = MidiTest::recordingPort(this, sent);
        Services::instrumentOnLine = [] { return true; };
        WinPrgSend_supportModule::TimerSpoolPeriod = 5;
        // Speech mode on, wired as the editor wires it: each new status line text to TalkNow.
        SpeechRecorder::install(true);
        WidgetHooks::statusSaid = [](const QString &text) { Module_V_I_M::TalkNow(text); };
    }
    void cleanup()
    {
        WidgetHooks::statusSaid = [](const QString &) {};
        Module_V_I_M::reset();
        WinPrgSendSpool::presenter() = nullptr;
        TransmitRun::presenter() = nullptr;
        Services::resetToDefaults();
        LibraryHooks::resetAll();
        SysexHooks::resetAll();
        MIDI_Module::setTransport(nullptr);
        port.reset();
        N_o_t_e_s::reset();
    }

    // The send window stopped by the port gone at its third program: each row written is heard as
    // it comes, then the stop's cause, then the count under it.
    void aSendStoppedByAPortGoneSaysEveryLineInOrder()
    {
        LibraryHooks::pasteToProgramBank = &WinPrgSendSpool::EXE_PasteToProgramBank;
        WinPrgSendSpool::presenter() = [](WinPrgSendSpool &spool) { WinPrgSend::present(spool); };
        QList<QVL_PROGRAM> programs;
        for (const char *name : {"Warm Pad", "Deep Bass", "Bright Lead"}) {
            QVL_PROGRAM p;
            p.Initialize_Zero();
            p.SetNameA(QByteArray(name));
            programs << p;
        }
        NewLibrary_Module::PLIB().copy_Add_Programs(programs, true);
        portGoesAfter(2);
        QString cause, count;
        QStringList rows;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(WinPrgSend::instance() && WinPrgSend::instance()->isVisible());
            WinPrgSend &w = *WinPrgSend::instance();
            QTest::mouseClick(w.PushOK, Qt::LeftButton);
            QTRY_VERIFY(w.Label_A->text().startsWith(QStringLiteral("Stopped")));
            letSpeak();
            cause = w.Label_A->text();
            count = w.Label_B->text();
            for (int k = 0; k < w.LB->count() - 1; ++k)
                rows << w.LB->item(k)->text();
            QTest::mouseClick(w.ButDone, Qt::LeftButton);
        });
        NewLibrary_Module::PLIB().copy_PasteToBank(0, 10);
        QVERIFY2(cause.contains(QStringLiteral("has gone")), qPrintable(cause));
        QVERIFY2(count.startsWith(QStringLiteral("Written: 2 of 3 programs")), qPrintable(count));
        QVERIFY(rows.size() >= 2);
        const QString heard = SpeechRecorder::texts().join(QLatin1Char('|'));
        for (const QString &row : std::as_const(rows))
            QVERIFY2(SpeechRecorder::texts().contains(row), qPrintable(QStringLiteral("not heard: ") + row + QStringLiteral("\nheard: ") + heard));
        QVERIFY2(SpeechRecorder::texts().contains(cause), qPrintable(QStringLiteral("the cause was not heard: ") + heard));
        QVERIFY2(SpeechRecorder::texts().indexOf(cause) < SpeechRecorder::texts().indexOf(count), qPrintable(heard));
    }

    // The bank transmission stopped by the port gone at its fifth program: its stop line, with the
    // cause, is heard.
    void aBankTransmissionStoppedByAPortGoneSaysItsCause()
    {
        TransmitRun::presenter() = [](TransmitRun &run) { M_TRN::present(run); };
        portGoesAfter(4);
        BankClass &staged = Transmit_Support::stage(7);
        for (int p = 0; p < 16; ++p) {
            staged.PRG[p].Initialize_Zero();
            staged.PRG[p].SetNameA(QByteArray("Staged ") + QByteArray::number(p));
        }
        QString stopped;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(M_TRN::instance() && M_TRN::instance()->isVisible());
            M_TRN &w = *M_TRN::instance();
            QTest::mouseClick(w.StartCom, Qt::LeftButton);
            QTRY_VERIFY(w.Stat->text().startsWith(QStringLiteral("Stopped")));
            letSpeak();
            stopped = w.Stat->text();
            QTest::mouseClick(w.PushClose, Qt::LeftButton);
        });
        staged.Send_Bank(2, false);
        QCOMPARE(stopped, QStringLiteral("Stopped at U-3 05: the MIDI port RIR5:SOUND has gone"));
        QVERIFY2(SpeechRecorder::texts().contains(stopped), qPrintable(SpeechRecorder::texts().join(QLatin1Char('|'))));
    }
};

RIR5_QTEST(SpokenStopsTest)
#include "spoken_stops_qtest.moc"
