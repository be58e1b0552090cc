// What goes to the instrument keeps its pauses over the loopback port, read on a clock that
// runs slow (so that every timer wakes early on it): consecutive program dumps never closer than
// the interval, consecutive banks never closer than the interval plus 300 ms. And a pause counts
// from the moment its dump was handed to the transport: the wait until the transport has taken
// it runs within the pause, not before it.
#include "TransferFixture.h"

#include "support/SlowPacingClock.h"
#include "transfer/WinPrgSendSpool.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <functional>

using Pacing = TransferFixture;

namespace {

QList<qint64> gaps(const QList<qint64> &at)
{
    QList<qint64> g;
    for (qsizetype i = 1; i < at.size(); ++i)
        g.append(at[i] - at[i - 1]);
    return g;
}

// The send window writing `entries` programs into U-8 01…, OK pressed, until it asks to close.
void runSendWindow(int entries)
{
    WinPrgSendSpool spool;
    for (int slot = 0; slot < entries; ++slot)
        spool.queue(taggedProgram(slot), 7, slot);
    QEventLoop wait;
    QObject::connect(&spool, &WinPrgSendSpool::closeRequested, &wait, &QEventLoop::quit);
    QTimer::singleShot(10000, &wait, &QEventLoop::quit);
    spool.Transmit_Start_PRG();
    wait.exec();
}

} // namespace

TEST_F(Pacing, TransmittedDumpsAreNeverCloserThanTheIntervalNorBanksThanIntervalAndPause)
{
    SlowPacingClock clock;
    constexpr int interval = 6;
    WinPrgSend_supportModule::TimerSpoolPeriod = interval;
    QList<qint64> at;
    QObject::connect(loop.get(), &LoopbackTransport::transmitted, [&] { at.append(clock.now()); });
    Transmit_Support::LoadBankColection(QByteArray(2 * 65536, '\x22'));
    Transmit_Support::P5_Bank[0]->Send_Selected({0, 1}, {3, 4}, false);
    ASSERT_EQ(dumps().size(), 32);
    const QList<qint64> g = gaps(at);
    for (qsizetype i = 0; i < g.size(); ++i) {
        const int least = i == 15 ? interval + TransmitRun::PauseMs : interval;
        EXPECT_GE(g[i], least) << "before dump " << i + 1;
    }
}

TEST_F(Pacing, SendWindowDumpsAreNeverCloserThanTheInterval)
{
    SlowPacingClock clock;
    constexpr int interval = 6;
    WinPrgSend_supportModule::TimerSpoolPeriod = interval;
    QList<qint64> at;
    QObject::connect(loop.get(), &LoopbackTransport::transmitted, [&] { at.append(clock.now()); });
    runSendWindow(12);
    ASSERT_EQ(at.size(), 12);
    for (qint64 gap : gaps(at))
        EXPECT_GE(gap, interval);
}

namespace {

// The paced timers' clock: real time, plus what the transport's waits add by hand.
class WaitingClock
{
public:
    WaitingClock()
    {
        m_real.start();
        PacedTimer::setClock([this] { return m_real.elapsed() + m_added; });
    }
    ~WaitingClock() { PacedTimer::setClock(nullptr); }
    WaitingClock(const WaitingClock &) = delete;
    WaitingClock &operator=(const WaitingClock &) = delete;
    void pass(qint64 ms) { m_added += ms; }

private:
    QElapsedTimer m_real;
    qint64 m_added = 0;
};

} // namespace

// Every dump handed to the transport is taken only 250 ms of the clock later (the wait of a
// send until the transport took it, its flush: over JACK, until a process cycle has), with an
// interval of 300 ms. The next dump goes out 300 ms after the last one was handed over, not 550: for the
// bank transmission and for the send window alike. (The bound above is the wait itself: what a
// loaded machine adds to a timer stays well within it.)
TEST_F(Pacing, ThePauseAfterADumpCountsFromItsHandOverNotFromTheEndOfTheWaitForIt)
{
    constexpr int interval = 300;
    constexpr int takenWait = 250;
    const struct {
        const char *sender;
        std::function<void(const std::function<bool()> &stop)> run;
    } senders[] = {
        {"bank transmission",
         [this](const std::function<bool()> &stop) {
             onPresent = [&stop](TransmitRun &run) {
                 QObject::connect(&run, &TransmitRun::statusWritten, &run, [&run, &stop] {
                     if (stop())
                         run.PushClose_Action();
                 });
             };
             Transmit_Support::stage(3).Write_Bank(3, false);
             onPresent = nullptr;
         }},
        {"send window", [](const std::function<bool()> &) { runSendWindow(3); }},
    };
    for (const auto &s : senders) {
        SCOPED_TRACE(s.sender);
        WaitingClock clock;
        WinPrgSend_supportModule::TimerSpoolPeriod = interval;
        QList<qint64> handedOver;
        const QMetaObject::Connection seen =
            QObject::connect(loop.get(), &LoopbackTransport::transmitted, [&](const QByteArray &m) {
                if (m.size() == 4695)
                    handedOver.append(PacedTimer::now());
            });
        loop->setFlush([&clock] {
            clock.pass(takenWait);
            return true;
        });
        s.run([&handedOver] { return handedOver.size() >= 3; });
        QObject::disconnect(seen);
        loop->setFlush(nullptr);
        ASSERT_GE(handedOver.size(), 3);
        for (qint64 gap : gaps(handedOver.mid(0, 3))) {
            EXPECT_GE(gap, interval);
            EXPECT_LT(gap, interval + takenWait);
        }
    }
}
