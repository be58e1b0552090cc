// The bank-receive window against the simulated instrument: the requests on the wire, the
// window's texts, the time-out question and its resend, and the window's own controls.
#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "params/ModelSelect.h"
#include "params/Ror_2_Module.h"
#include "siminstrument/SimInstrument.h"
#include "support/TestSupport.h"
#include "support/WholeText.h"
#include "widgets/WidgetHooks.h"
#include "sysex/Program_Module_Receive.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/SysexHooks.h"
#include "core/ZZZZZ.h"
#include "sysex/ui/DialogQuestionBox.h"
#include "sysex/ui/M_REC.h"
#include "sysex/ui/MesQ.h"
#include "support/QtTestMain.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

namespace {

// Watches the editor's question dialogs of a Receive window's run from inside whatever event
// loop runs (a question's own included): how many are open at once, how many were asked; runs
// `each` every few ms, and once the window has gone presses Return on any question still up, as
// a musician would on one left over.
class QuestionWatch
{
public:
    explicit QuestionWatch(M_REC *receiveWindow) : window(receiveWindow)
    {
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const QList<MesQ *> now = open();
            mostOpen = qMax(mostOpen, int(now.size()));
            for (MesQ *q : now) {
                if (!m_seen.contains(q)) {
                    m_seen.append(q);
                    ++asked;
                }
            }
            each();
            if (!window)
                returnOnOpen();
        });
        m_tick.start(5);
    }
    static QList<MesQ *> open()
    {
        QList<MesQ *> shown;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *q = qobject_cast<MesQ *>(top); q && q->isVisible())
                shown.append(q);
        }
        return shown;
    }
    // Presses Return on the open question on top, as a musician would.
    void returnOnOpen()
    {
        const QList<MesQ *> now = open();
        if (now.isEmpty())
            return;
        ++returned;
        QTest::keyClick(now.last(), Qt::Key_Return);
    }

    QPointer<M_REC> window;
    std::function<void()> each = [] {};
    int mostOpen = 0;
    int asked = 0;
    int returned = 0;

private:
    QTimer m_tick;
    QList<QPointer<MesQ>> m_seen;
};

} // namespace

class BankReceiveWindow : public QObject
{
    Q_OBJECT
private:
    SimInstrument *sim = nullptr;
    ScriptedQuestionBox box;
    QList<QByteArray> sent;
    QList<int> redrawn;

private slots:
    void initTestCase()
    {
        ModelSelect::MODEL_ID = ModelSelect::ModelModule;
        Ror_2_Module::Load_P12_Parameters();
        Declaration_Module::InitBankMemory();
    }

    void init()
    {
        sim = new SimInstrument(SimInstrument::Model::Keyboard, this);
        sent.clear();
        redrawn.clear();
        box.clear();
        ZZZZZ::setQuestionBox(&box);
        Services::sendSysex = [this](const QByteArray &m) {
            sent.append(m);
            QMetaObject::invokeMethod(sim, [s = sim, m] { s->receive(m); }, Qt::QueuedConnection);
            return true;
        };
        connect(sim, &SimInstrument::transmit, this, [](const QByteArray &m) { Program_Module::MIDIExclRec(m); },
                Qt::QueuedConnection);
        Services::updateProgramBanks = [this](int b) { redrawn.append(b); };
        Declaration_Module::TimeIntRP = 1;
    }

    void cleanup()
    {
        if (M_REC *w = findChild<M_REC *>())
            delete w;
        delete sim;
        sim = nullptr;
        Services::resetToDefaults();
        SysexHooks::resetAll();
        ZZZZZ::setQuestionBox(nullptr);
        Program_Module::Receive_ON = false;
        WidgetHooks::statusSaid = [](const QString &) {};
    }

    void receivesBankU2AndCloses()
    {
        QPointer<M_REC> w = M_REC::ShowREC(1);
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.first(), QByteArray::fromHex("F0105A050100F7"));
        QCOMPARE(w->SType->text(), QStringLiteral("Receive Program Bank USER 2"));
        w->grab().save(TestSupport::outputDir() + QStringLiteral("/bank_receive_window.png"));
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 15000);
        QCOMPARE(sent.size(), 16);
        for (int p = 0; p < 16; ++p)
            QCOMPARE(sent[p], QByteArray::fromHex("F0105A0501") + char(p) + char(0xF7));
        for (int p = 0; p < 16; ++p)
            QCOMPARE(Declaration_Module::RA5_PROG(1, p).Data(), SimInstrument::initialProgram(1, p));
        QCOMPARE(redrawn, QList<int>{1});
        QVERIFY(!Program_Module::Receive_ON);
        QVERIFY(box.questions().isEmpty());
    }

    void silenceAsksAndOkResends()
    {
        box.push(QuestionBox::Ok);
        box.push(QuestionBox::Cancel);
        QPointer<M_REC> w = M_REC::ShowREC(2);
        // Let four programs arrive, then the instrument falls silent.
        QTRY_VERIFY_WITH_TIMEOUT(w->PBar->value() >= 4, 10000);
        sim->setAnswer(SimInstrument::Answer::Silent);
        // The unanswered request is watched by the 1200 ms time-out.
        QTRY_VERIFY_WITH_TIMEOUT(w->run().timeoutTimer().isActive(), 10000);
        QCOMPARE(w->run().timeoutTimer().interval(), 1200);
        QVERIFY(w->run().timeoutTimer().isSingleShot());
        QTRY_VERIFY_WITH_TIMEOUT(box.questions().size() >= 2, 15000);
        QCOMPARE(box.questions().first(), QStringLiteral("Data not received or received incomplete - request again?"));
        // The request that got no answer went out once more, unchanged, after OK.
        const QByteArray last = sent.last();
        QCOMPARE(sent.at(sent.size() - 2), last);
        QCOMPARE(last.left(5), QByteArray::fromHex("F0105A0502"));
        QVERIFY(w);
        QVERIFY(Program_Module::Receive_ON);
        // Close ends the run.
        QTest::mouseClick(w->PushButton1, Qt::LeftButton);
        QTRY_VERIFY(w.isNull());
        QVERIFY(!Program_Module::Receive_ON);
    }

    void pauseSliderAndStart()
    {
        sim->setAnswer(SimInstrument::Answer::Silent);
        box.push(QuestionBox::Cancel);
        QPointer<M_REC> w = M_REC::ShowREC(40); // a bank that does not exist: nothing asked for
        QCOMPARE(w->Stat->text(), QStringLiteral("Check MIDI Communication"));
        QVERIFY(sent.isEmpty());
        w->HScroll1->setFocus();
        QTest::keyClick(w->HScroll1, Qt::Key_End);
        QCOMPARE(w->SSPanel1->text(), QStringLiteral("1000 mS"));
        QCOMPARE(w->run().pauseTimer().interval(), 1001);
        QCOMPARE(Declaration_Module::TimeIntRP, qint64(100));
        QTest::keyClick(w->HScroll1, Qt::Key_Home);
        QCOMPARE(w->SSPanel1->text(), QStringLiteral("10 mS"));
        QCOMPARE(w->run().pauseTimer().interval(), 11);
        w->close();
        QTRY_VERIFY(w.isNull());

        QPointer<M_REC> again = M_REC::ShowREC(16);
        QCOMPARE(again->SType->text(), QStringLiteral("Receive Program Bank FACTORY 1"));
        QCOMPARE(sent.size(), 1);
        QTest::mouseClick(again->StartCom, Qt::LeftButton);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1], QByteArray::fromHex("F0105A051000F7"));
        QVERIFY(again->run().timeoutTimer().isActive());
        again->close();
        QTRY_VERIFY(again.isNull());
    }

    void reopeningRightAfterACloseGetsAFreshWindow()
    {
        sim->setAnswer(SimInstrument::Answer::Silent);
        box.push(QuestionBox::Cancel);
        QPointer<M_REC> first = M_REC::ShowREC(3);
        first->close(); // deleted only when the event loop runs again
        QPointer<M_REC> second = M_REC::ShowREC(4);
        QVERIFY(second != first);
        QTRY_VERIFY(first.isNull());
        // The old window's end did not end the new run.
        QVERIFY(second);
        QVERIFY(Program_Module::Receive_ON);
        QCOMPARE(Program_Module::bankReceiveRun(), &second->run());
        QCOMPARE(second->SType->text(), QStringLiteral("Receive Program Bank USER 5"));
        QCOMPARE(sent.last(), QByteArray::fromHex("F0105A050400F7"));
        second->close();
        QTRY_VERIFY(second.isNull());
        QVERIFY(!Program_Module::Receive_ON);
    }

    // A request that could not leave stops the run, and the status line says why, the longest
    // cause the MIDI layer gives included: the whole text stands in the window as laid out, and
    // speech mode is handed all of it.
    void theStopLineShowsItsWholeCause_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("stopped");
        const QString request = QStringLiteral("Stopped: the request for U-1 01 was not sent: ");
        QTest::newRow("no cause") << QString() << request + QStringLiteral("the MIDI output did not send it");
        QTest::newRow("server paused") << QStringLiteral("the JACK server did not take it (paused or overloaded)")
                                       << request + QStringLiteral("the JACK server did not take it (paused or overloaded)");
        const QString stuck = QStringLiteral("the MIDI client of the stopped JACK server did not close: the JACK library is "
                                             "stuck in it. Restart the editor to reach a JACK server again");
        QTest::newRow("client stuck") << stuck << request + stuck;
        const QString bridge = QStringLiteral("the MIDI port a2j:RIR-5 Synthesizer Module [24] (playback): RIR-5 "
                                              "Synthesizer Module MIDI 1 has gone");
        QTest::newRow("bridge port gone") << bridge << request + bridge;
    }
    void theStopLineShowsItsWholeCause()
    {
        QFETCH(QString, cause);
        QFETCH(QString, stopped);
        Services::sendSysex = [](const QByteArray &) { return false; };
        Services::sendFailureCause = [cause] { return cause; };
        QStringList said;
        WidgetHooks::statusSaid = [&said](const QString &text) { said << text; };
        QPointer<M_REC> w = M_REC::ShowREC(0);
        QTRY_COMPARE(w->Stat->text(), stopped);
        const QString fault = WholeText::fault(*w->Stat);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(said.value(said.size() - 1), stopped);
        w->grab().save(TestSupport::outputDir()
                       + QStringLiteral("/bank_receive_window_stopped_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))));
        w->close();
        QTRY_VERIFY(w.isNull());
    }

    // The time-out's question in the editor's own dialog, against an instrument that answers
    // the first two requests 1.5 s late (past the 1200 ms time-out): each late answer closes the
    // question it answers, so one is open at most, and the bank is received whole. Once the
    // window has closed, Return goes to whatever question is still up (none should be).
    void lateAnswersCloseTheQuestionTheyAnswer()
    {
        askInTheDialog(SimInstrument::Answer::Late);
        QuestionWatch watch(M_REC::ShowREC(5));
        watch.each = [&] {
            if (watch.window && watch.window->PBar->value() >= 2)
                sim->setAnswer(SimInstrument::Answer::Normal);
        };
        QTRY_VERIFY_WITH_TIMEOUT(watch.window.isNull() && watch.open().isEmpty(), 20000);
        QCOMPARE(watch.mostOpen, 1);
        QCOMPARE(watch.asked, 2);
        QCOMPARE(watch.returned, 0);
        QCOMPARE(sent.size(), 16); // nothing asked twice
        for (int p = 0; p < 16; ++p)
            QCOMPARE(Declaration_Module::RA5_PROG(5, p).Data(), SimInstrument::initialProgram(5, p));
        QVERIFY(!Program_Module::Receive_ON);
    }

    // The window goes while its question is open (as when the editor ends): the question goes
    // with it, and nothing more is asked of the instrument.
    void theQuestionGoesWithItsWindow()
    {
        askInTheDialog(SimInstrument::Answer::Silent);
        QuestionWatch watch(M_REC::ShowREC(6));
        int openAfterDelete = -1;
        watch.each = [&] {
            if (watch.window && !watch.open().isEmpty()) {
                delete watch.window;
                openAfterDelete = int(watch.open().size());
            }
        };
        QTRY_VERIFY_WITH_TIMEOUT(watch.window.isNull() && watch.open().isEmpty(), 10000);
        QCOMPARE(openAfterDelete, 0);
        QCOMPARE(watch.returned, 0);
        QTest::qWait(1300);
        QCOMPARE(sent.size(), 1);
        QVERIFY(!Program_Module::Receive_ON);
    }

    // Return on the open question asks again: the same request, once. When it is asked again
    // after the next time-out, the run ends (its Close): that question closes with it.
    void returnOnTheQuestionAsksAgain()
    {
        askInTheDialog(SimInstrument::Answer::Silent);
        QuestionWatch watch(M_REC::ShowREC(7));
        watch.each = [&] {
            if (!watch.window || watch.open().isEmpty())
                return;
            if (watch.returned == 0)
                watch.returnOnOpen();
            else if (watch.asked == 2)
                watch.window->run().Event_Close();
        };
        QTRY_VERIFY_WITH_TIMEOUT(watch.window.isNull() && watch.open().isEmpty(), 10000);
        QCOMPARE(watch.returned, 1);
        QCOMPARE(watch.asked, 2);
        QCOMPARE(watch.mostOpen, 1);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1], sent[0]);
    }

private:
    // The questions in the editor's own dialog; the instrument answers as `answer` says (late:
    // 1.5 s, past the time-out).
    void askInTheDialog(SimInstrument::Answer answer)
    {
        ZZZZZ::setQuestionBox(&dialogBox);
        sim->setAnswer(answer, 1500);
    }
    DialogQuestionBox dialogBox;
};

RIR5_QTEST(BankReceiveWindow)
#include "bank_receive_window_qtest.moc"
