// A dump the transport holds, over the loopback's paced seam (nothing moves a held dump on but
// the test): the run and the send window wait for it; Stop or a close withdraws it at once (never
// sent, stored or counted, unless it had begun to leave: then it leaves whole and counts); one the
// transport fails stops the run there with the transport's cause; a notice that comes after the
// window closed reaches nothing.
#include "TransferFixture.h"

#include "core/DataStore.h"
#include "core/Miscellenous.h"
#include "core/PacedTimer.h"
#include "transfer/WinPrgSendSpool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

namespace {

constexpr const char *kNotTaken = "the JACK server did not take it (paused or overloaded)";
// What the JACK transport fails a dump with whose both copies met an xrun.
constexpr const char *kRanLate = "the JACK server ran late as it left; send again";

// Lets the held dumps leave, one at a time as each comes, until `count` have left and the next is
// held (or none comes).
void leaveUntilHeld(LoopbackTransport &loop, int count)
{
    int left = 0;
    for (int turn = 0; turn < 100000; ++turn) {
        QCoreApplication::processEvents();
        if (loop.pacedHeld().isEmpty())
            continue;
        if (left == count)
            return;
        loop.leavePaced();
        ++left;
    }
}

// The event loop runs for a while: no timer of the sender may move a held dump on.
void spin()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

using PacedHold = TransferFixture;

TEST_F(PacedHold, AHeldDumpIsWithdrawnByStopOrFailedWithTheTransportsCause)
{
    enum class Then { Stop, CloseBox, StopOnceLeaving, Fail };
    const struct {
        const char *name;
        Then then;
        int written;        // dumps of the bank that left, and are stored
        const char *status; // the status line at the end
        const char *cause = kNotTaken; // what the transport fails it with
    } cases[] = {
        {"Stop withdraws it", Then::Stop, 5, "Writing  to: U-5 05   Tagged"},
        {"the close box withdraws it", Then::CloseBox, 5, "Writing  to: U-5 05   Tagged"},
        {"Stop once it began to leave: it leaves whole", Then::StopOnceLeaving, 6, "Writing  to: U-5 06   Tagged"},
        {"the transport fails it", Then::Fail, 5, "Stopped at U-5 06: the JACK server did not take it (paused or overloaded)"},
        {"the server ran late as it and its copy left", Then::Fail, 5,
         "Stopped at U-5 06: the JACK server ran late as it left; send again", kRanLate},
    };
    loop->setPacedSeam(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QByteArray> before = stageTaggedBankForU5();
        BankClass &bank = *Transmit_Support::P5_Bank[2];
        int heldAfterWait = -1, sentWhileHeld = -1, progress = -1;
        onPresent = [&](TransmitRun &run) {
            leaveUntilHeld(*loop, 5);
            spin();
            heldAfterWait = int(loop->pacedHeld().size());
            sentWhileHeld = int(dumps().size());
            switch (c.then) {
            case Then::Stop: run.PushClose_Action(); break;
            case Then::CloseBox: run.closeWindow(); break;
            case Then::StopOnceLeaving:
                loop->beginLeavingPaced();
                run.PushClose_Action();
                break;
            case Then::Fail:
                loop->failPaced(QString::fromLatin1(c.cause));
                while (!run.failed() && !run.isClosed())
                    QCoreApplication::processEvents();
                break;
            }
            spin(); // nothing after it is handed over
            progress = run.progress();
        };
        const int handedBefore = loop->pacedHandedCount();
        bank.Send_Bank(4, false);
        EXPECT_EQ(heldAfterWait, 1);
        EXPECT_EQ(sentWhileHeld, 5);
        EXPECT_EQ(loop->pacedHandedCount() - handedBefore, 6);
        EXPECT_TRUE(loop->pacedHeld().isEmpty());
        EXPECT_EQ(dumps().size(), c.written);
        EXPECT_EQ(progress, c.written - 1);
        ASSERT_FALSE(statuses.isEmpty());
        EXPECT_EQ(statuses.back().toStdString(), c.status);
        EXPECT_EQ(stoppedByFailure, c.then == Then::Fail);
        for (int p = 0; p < 16; ++p)
            EXPECT_EQ(Declaration_Module::RA5_PROG(4, p).Data(), p < c.written ? taggedProgram(700 + p).Data() : before[p])
                << "slot " << p;
    }
}

// The send window's spool: it may close only while no dump is held; a dump the transport fails
// stops it with the cause; closed while a dump is held, that one is withdrawn, and its notice,
// arriving late, reaches nothing, also once the spool has gone.
TEST_F(PacedHold, TheSendWindowFollowsItsHeldDump)
{
    loop->setPacedSeam(true);
    const QByteArray keptSlot2 = Declaration_Module::RA5_PROG(7, 2).Data();
    const QByteArray keptSlot1 = Declaration_Module::RA5_PROG(7, 1).Data();
    quint64 second = 0;
    {
        WinPrgSendSpool spool;
        for (int slot = 0; slot < 3; ++slot)
            spool.queue(taggedProgram(500 + slot), 7, slot);
        spool.a_More(true);
        EXPECT_TRUE(spool.mayClose()) << "before OK";
        spool.Transmit_Start_PRG();
        EXPECT_FALSE(spool.mayClose()) << "the first dump held";
        leaveUntilHeld(*loop, 1);
        spin();
        EXPECT_FALSE(spool.mayClose()) << "the second dump held";
        EXPECT_EQ(dumps().size(), 1);
        ASSERT_EQ(loop->pacedHeld().size(), 1);
        second = loop->pacedHeld().first().number;
        spool.closed();
        EXPECT_TRUE(loop->pacedHeld().isEmpty()) << "withdrawn";
        loop->tellPacedLeft(second); // late, to the closed spool
        QCoreApplication::processEvents();
        EXPECT_EQ(dumps().size(), 1);
        EXPECT_EQ(Declaration_Module::RA5_PROG(7, 0).Data(), taggedProgram(500).Data());
        // Gone: the notice reaches nothing (the address sanitizer sees any use of it).
    }
    loop->tellPacedLeft(second);
    QCoreApplication::processEvents();
    EXPECT_EQ(Declaration_Module::RA5_PROG(7, 1).Data(), keptSlot1);
    EXPECT_EQ(Declaration_Module::RA5_PROG(7, 2).Data(), keptSlot2);

    // A dump the transport fails: the spool stops there, says why, and may close.
    WinPrgSendSpool failing;
    for (int slot = 0; slot < 3; ++slot)
        failing.queue(taggedProgram(600 + slot), 7, slot);
    failing.Transmit_Start_PRG();
    leaveUntilHeld(*loop, 1);
    loop->failPaced(QString::fromLatin1(kNotTaken));
    while (!failing.failed())
        QCoreApplication::processEvents();
    spin();
    EXPECT_TRUE(failing.mayClose());
    EXPECT_TRUE(loop->pacedHeld().isEmpty()) << "nothing after it handed over";
    EXPECT_EQ(failing.labelA(), QStringLiteral("Stopped at U-8 02: ") + kNotTaken);
    EXPECT_EQ(failing.labelB(), "Written: 1 of 3 programs. The rest were not sent.");
    EXPECT_EQ(Declaration_Module::RA5_PROG(7, 0).Data(), taggedProgram(600).Data());
    EXPECT_EQ(Declaration_Module::RA5_PROG(7, 1).Data(), keptSlot1);
}

// ---- the quit -------------------------------------------------------------------------------
namespace {

// The programs of bank `bank` as the bank store on disk holds them.
QList<QByteArray> storedBank(int bank)
{
    const QByteArray all = DataStore::readFile(DataStore::path(QStringLiteral("RIR5_all_data.dat"))).bytes;
    const qsizetype size = taggedProgram(0).Data().size();
    QList<QByteArray> programs;
    for (int p = 0; p < 16; ++p)
        programs << all.mid((bank * 16 + p) * size, size);
    return programs;
}

// A quit nobody answers (an end signal, a logout), as the application wires it: the sends end
// first, then the stores are written.
void quitBySignal()
{
    Services::endSends = &Transmit_Support::endSendsForQuit;
    Services::killMidi = [] { return true; };
    Declaration_Module::BankMemoryLoaded = true;
    Miscellenous::QUITED = false;
    Miscellenous::QuitUnasked();
}

// After the quit the transport goes on as it would while the process ends: what it still held
// would leave now (the loopback's seam lets it, the timer's clock passes).
void afterTheQuit(LoopbackTransport &loop, qint64 &clock)
{
    clock += 10000;
    loop.leavePaced();
    spin();
}

} // namespace

// A quit (as by an end signal) while the run or the send window has a dump with the transport:
// held, it is withdrawn and never leaves; under way, it is given its bound and stored once it
// left; only then is the bank store written. The store holds exactly the programs the instrument
// got, whether the transport holds its dumps on its own timer (the ALSA sequencer, the loopback)
// or the test does (the seam).
TEST_F(PacedHold, AQuitStoresWhatTheInstrumentGotBeforeTheBanksAreWritten)
{
    enum class Sender { Run, SendWindow };
    const struct {
        const char *name;
        Sender sender;
        bool seam;       // held by the test, else by the transport's own timer
        bool underWay;   // the dump had begun to leave as the quit came
        int written;     // dumps that reached the instrument
    } cases[] = {
        {"run, held by the timer", Sender::Run, false, false, 5},
        {"run, held", Sender::Run, true, false, 5},
        {"run, under way", Sender::Run, true, true, 6},
        {"send window, held by the timer", Sender::SendWindow, false, false, 1},
        {"send window, held", Sender::SendWindow, true, false, 1},
        {"send window, under way", Sender::SendWindow, true, true, 2},
    };
    qint64 clock = 1000;
    PacedTimer::setClock([&clock] { return clock; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        loop->setPacedSeam(c.seam);
        const QList<QByteArray> before = stageTaggedBankForU5();
        QFile::remove(DataStore::path(QStringLiteral("RIR5_all_data.dat")));
        // Lets the dumps leave one by one until `count` have and the next is held.
        auto leave = [&](int count) {
            if (c.seam) {
                leaveUntilHeld(*loop, count);
                return;
            }
            for (int turn = 0; turn < 1000 && dumps().size() < count; ++turn) {
                clock += 100;
                spin();
            }
            spin(); // the next one is handed over, and held: the clock stands
        };
        bool heldAtTheQuit = false;
        if (c.sender == Sender::Run) {
            onPresent = [&](TransmitRun &run) {
                leave(5);
                heldAtTheQuit = run.dumpHeld();
                if (c.underWay)
                    loop->beginLeavingPaced();
                quitBySignal();
                afterTheQuit(*loop, clock);
                EXPECT_TRUE(run.isClosed()) << "the quit did not end the run";
                run.closeWindow(); // the event loop's end
            };
            Transmit_Support::P5_Bank[2]->Send_Bank(4, false);
            onPresent = nullptr;
        } else {
            WinPrgSendSpool spool;
            for (int slot = 0; slot < 3; ++slot)
                spool.queue(taggedProgram(700 + slot), 4, slot);
            spool.Transmit_Start_PRG();
            leave(1);
            heldAtTheQuit = !spool.mayClose();
            if (c.underWay)
                loop->beginLeavingPaced();
            quitBySignal();
            afterTheQuit(*loop, clock);
            EXPECT_TRUE(spool.isClosed()) << "the quit did not end the send";
            spool.closed(); // the event loop's end
        }
        EXPECT_TRUE(heldAtTheQuit);
        spin();
        const qsizetype received = dumps().size();
        EXPECT_EQ(received, c.written) << "what reached the instrument";
        EXPECT_TRUE(loop->pacedHeld().isEmpty());
        const QList<QByteArray> stored = storedBank(4);
        for (int p = 0; p < 16; ++p) {
            const QByteArray got = p < received ? taggedProgram(700 + p).Data() : before[p];
            EXPECT_TRUE(stored[p] == got) << "the bank store's U-5 " << p + 1 << " is not what the instrument has";
            EXPECT_TRUE(Declaration_Module::RA5_PROG(4, p).Data() == got) << "the bank memory's U-5 " << p + 1;
        }
    }
    PacedTimer::setClock(nullptr);
    loop->setPacedSeam(false);
    Miscellenous::QUITED = false;
}
