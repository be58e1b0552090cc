// What the send windows say while a dump waits for the JACK server (a late cycle may have cost it
// on the way, and the transport does not know yet whether it arrived or is written again): the
// transmit window's status line and the Send window's second line say it, so does the voice (each
// status line's text goes to speech), and once the wait ends, or the dump is told left while it
// lasts, the line says what it said before, or what the dump's leaving says. Over the loopback
// port, its paced seam holding each dump; the transport's notice of the wait is emitted as the
// JACK transport emits it.
#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "midi/LoopbackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiTestSupport.h"
#include "midi/N_o_t_e_s.h"
#include "support/QtTestMain.h"
#include "support/TestSupport.h"
#include "sysex/SysexHooks.h"
#include "transfer/TransmitRun.h"
#include "transfer/Transmit_Support.h"
#include "transfer/WinPrgSendSpool.h"
#include "transfer/WinPrgSend_supportModule.h"
#include "transfer/ui/M_TRN.h"
#include "transfer/ui/WinPrgSend.h"
#include "widgets/StatusLine.h"
#include "widgets/WidgetHooks.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

class SendWaitsTest : public QObject
{
    Q_OBJECT

    QList<QByteArray> sent;
    std::unique_ptr<LoopbackTransport> port;
    QStringList said; // what the status lines handed to speech

    // The seam's oldest dump, once one is held.
    quint64 held()
    {
        return QTest::qWaitFor([this] { return !port->pacedHeld().isEmpty(); }, 5000) ? port->pacedHeld().first().number
                                                                                      : 0;
    }

    // A wait of the held dump, said and unsaid as the JACK transport tells it, in `line`: the line
    // says `waiting` while it lasts (and speech hears it), then `before` again; a notice of another
    // dump changes nothing; a wait under way when the dump is told left gives way to what its
    // leaving says (`afterLeft`).
    // The window is pictured (`picture`) while the wait is said.
    void waitsAreSaid(QPointer<StatusLine> line, const QString &before, const QString &waiting, const QString &afterLeft,
                      const QString &picture)
    {
        QVERIFY(line);
        const quint64 number = held();
        QVERIFY(number != 0);
        QTRY_COMPARE(line->text(), before);
        emit port->pacedWaiting(number + 7, true); // another dump's
        QTest::qWait(20);
        QCOMPARE(line->text(), before);
        said.clear();
        emit port->pacedWaiting(number, true);
        QTRY_COMPARE(line->text(), waiting);
        QVERIFY2(said.contains(waiting), qPrintable(said.join(QLatin1Char('|'))));
        line->window()->grab().save(TestSupport::outputDir() + QLatin1Char('/') + picture);
        emit port->pacedWaiting(number, false);
        QTRY_COMPARE(line->text(), before);
        emit port->pacedWaiting(number, true);
        QTRY_COMPARE(line->text(), waiting);
        QVERIFY(port->leavePaced());
        QTRY_COMPARE(line->text(), afterLeft);
        QVERIFY(held() != 0); // the next one is held: the window stays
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
        said.clear();
        port = MidiTest::recordingPort(this, sent);
        port->setPacedSeam(true);
        Services::instrumentOnLine = [] { return true; };
        WidgetHooks::statusSaid = [this](const QString &text) { said << text; };
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        TransmitRun::presenter() = [](TransmitRun &run) { M_TRN::present(run); };
        WinPrgSendSpool::presenter() = [](WinPrgSendSpool &spool) { WinPrgSend::present(spool); };
    }

    void cleanup()
    {
        TransmitRun::presenter() = nullptr;
        WinPrgSendSpool::presenter() = nullptr;
        WidgetHooks::statusSaid = [](const QString &) {};
        Services::resetToDefaults();
        MIDI_Module::setTransport(nullptr);
        port.reset();
        N_o_t_e_s::reset();
    }

    void theTransmitWindowSaysTheWaitWhileItLasts()
    {
        bool done = false;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(M_TRN::instance() && M_TRN::instance()->isVisible());
            M_TRN &w = *M_TRN::instance();
            QTest::mouseClick(w.StartCom, Qt::LeftButton);
            QVERIFY(held() != 0);
            QVERIFY(port->leavePaced()); // U-1 01 left; U-1 02 is held
            waitsAreSaid(w.Stat, QStringLiteral("Writing  to: U-1 01   Bright Pad 0"),
                         QStringLiteral("U-1 02: waiting for the JACK server\u2026"),
                         QStringLiteral("Writing  to: U-1 02   Bright Pad 1"), QStringLiteral("transmit_window_waiting.png"));
            done = true;
            QTest::mouseClick(w.PushClose, Qt::LeftButton);
        });
        Transmit_Support::Transmit_One_Bank(0);
        QVERIFY(done);
    }

    void theSendWindowSaysTheWaitWhileItLasts()
    {
        bool done = false;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(WinPrgSend::instance() && WinPrgSend::instance()->isVisible());
            WinPrgSend &w = *WinPrgSend::instance();
            QTest::mouseClick(w.PushOK, Qt::LeftButton);
            QVERIFY(held() != 0);
            QVERIFY(port->leavePaced()); // U-1 03 left; U-1 04 is held
            // The second line keeps what it said before the wait; once a later dump left, nothing.
            waitsAreSaid(w.Label_B, w.Label_B->text(), QStringLiteral("U-1 04: waiting for the JACK server\u2026"),
                         QString(), QStringLiteral("send_window_waiting.png"));
            done = true;
            port->leavePaced(); // U-1 05, the last: the window closes
        });
        WinPrgSendSpool::EXE_Initialize_Programs_In_Bank(0, QStringLiteral("Initialize"), QStringLiteral("U-1"),
                                                         {2, 3, 4});
        QVERIFY(done);
        QVERIFY(!WinPrgSend::instance());
    }
};

RIR5_QTEST(SendWaitsTest)
#include "send_waits_qtest.moc"
