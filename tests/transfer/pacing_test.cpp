// What goes to the instrument keeps its pauses over the loopback port, read on a clock that
// runs slow (so that every timer wakes early on it): consecutive program dumps never closer than
// the interval, consecutive banks never closer than the interval plus 300 ms.
#include "TransferFixture.h"

#include "support/SlowPacingClock.h"
#include "transfer/WinPrgSendSpool.h"

#include <QEventLoop>

using Pacing = TransferFixture;

namespace {

QList<qint64> gaps(const QList<qint64> &at)
{
    QList<qint64> g;
    for (qsizetype i = 1; i < at.size(); ++i)
        g.append(at[i] - at[i - 1]);
    return g;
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
    WinPrgSendSpool spool;
    for (int slot = 0; slot < 12; ++slot)
        spool.queue(taggedProgram(slot), 7, slot);
    QEventLoop wait;
    QObject::connect(&spool, &WinPrgSendSpool::closeRequested, &wait, &QEventLoop::quit);
    QTimer::singleShot(10000, &wait, &QEventLoop::quit);
    spool.Transmit_Start_PRG();
    wait.exec();
    ASSERT_EQ(at.size(), 12);
    for (qint64 gap : gaps(at))
        EXPECT_GE(gap, interval);
}
