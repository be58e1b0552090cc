// What goes to the instrument keeps its pauses over the loopback port, read on a clock that
// runs slow (so that every timer wakes early on it): consecutive program dumps never closer than
// the interval, consecutive banks never closer than the interval plus 300 ms. And a transport
// that places paced dumps at their moment itself (as JACK does, to the frame) gets each with its
// pause, ahead of that moment: where it places it is checked in frames.
#include "TransferFixture.h"

#include "midi/JackMidiClient.h"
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

// A transport that places each paced dump at its moment itself (as JACK does, to the frame)
// wants it handed over its lead ahead of that moment. Here the lead is the whole interval, and the
// transport's wait until the dump has left (its flush) lets the clock pass to the dump's moment:
// its pause after the previous dump left. Every dump but a run's first reaches the transport with
// its pause (the interval; between two banks the interval and the 300 ms between them), and
// before its moment (only a machine stalled for a whole second could come later); so each leaves
// no sooner than its pause after the one before, for the bank transmission and the send window
// alike.
TEST_F(Pacing, ATransportThatPlacesPacedDumpsItselfGetsEachWithItsPauseBeforeItsMoment)
{
    constexpr int interval = 1000;
    QList<int> twoBanks{0};
    for (int dump = 1; dump < 32; ++dump)
        twoBanks.append(dump == 16 ? interval + TransmitRun::PauseMs : interval);
    const struct {
        const char *sender;
        std::function<void()> run;
        QList<int> pauses;
    } senders[] = {
        {"bank transmission, two banks",
         [] {
             Transmit_Support::LoadBankColection(QByteArray(2 * 65536, '\x22'));
             Transmit_Support::P5_Bank[0]->Send_Selected({0, 1}, {3, 4}, false);
         },
         twoBanks},
        {"send window", [] { runSendWindow(3); }, {0, interval, interval}},
    };
    loop->setPacedLead(interval);
    for (const auto &s : senders) {
        SCOPED_TRACE(s.sender);
        WaitingClock clock;
        WinPrgSend_supportModule::TimerSpoolPeriod = interval;
        loop->clearSent();
        QList<int> pauses;
        QList<qint64> handedOver;
        QList<qint64> left;
        loop->setFlush([&] {
            if (loop->sent().back().size() != 4695)
                return true;
            const int pause = loop->pauses().back();
            const qint64 now = PacedTimer::now();
            const qint64 moment = left.isEmpty() ? now : qMax(now, left.back() + pause);
            pauses.append(pause);
            handedOver.append(now);
            clock.pass(moment - now);
            left.append(moment);
            return true;
        });
        s.run();
        loop->setFlush(nullptr);
        EXPECT_EQ(pauses, s.pauses);
        ASSERT_EQ(handedOver.size(), s.pauses.size());
        for (qsizetype k = 1; k < handedOver.size(); ++k) {
            const qint64 ahead = left[k - 1] + pauses[k] - handedOver[k];
            EXPECT_GT(ahead, 0) << "dump " << k + 1 << " was handed over after its moment";
            EXPECT_LE(ahead, interval) << "dump " << k + 1 << " was handed over more than its lead ahead";
        }
    }
}

// Where a paced message goes in a JACK process cycle (JackMidiClient::pacedOffset): at the frame
// where its pause after the previous message ends, in the cycle that holds that frame; first in
// the next cycle once that frame has gone by (the message came late, or the server stalled);
// never before what the cycle wrote already on the port; across the frame count's wrap.
TEST(PacedFrames, APacedMessageGoesAtItsFrameOrFirstInTheCycleAfterIt)
{
    const struct {
        const char *what;
        std::uint32_t cycleStart, frames, earliest, lastLeft, pause;
        std::int64_t offset;
    } cases[] = {
        {"its frame in this cycle", 12288, 1024, 0, 1000, 12000, 712},
        {"its frame in a later cycle", 11264, 1024, 0, 1000, 12000, -1},
        {"its frame the cycle's last", 10977, 1024, 0, 0, 12000, 1023},
        {"its frame the next cycle's first", 10976, 1024, 0, 0, 12000, -1},
        {"a period of 256, its frame in this cycle", 11776, 256, 0, 0, 12000, 224},
        {"its frame gone by (a stalled server)", 20480, 1024, 0, 1000, 12000, 0},
        {"gone by, after what the cycle wrote", 20480, 1024, 300, 1000, 12000, 300},
        {"its frame before what the cycle wrote", 12288, 1024, 800, 1000, 12000, 800},
        {"the previous one left in this cycle", 4096, 256, 40, 4136, 100, 140},
        {"the previous one left in this cycle, its frame beyond it", 4096, 256, 40, 4136, 12000, -1},
        {"the frame count wraps between them", 7168, 1024, 0, 0xFFFFF000u, 12000, 736},
        {"the frame count wraps, its frame in a later cycle", 0xFFFFFC00u, 1024, 0, 0xFFFFF000u, 12000, -1},
        {"the frame count wraps, its frame gone by", 8192, 1024, 0, 0xFFFFF000u, 12000, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JackMidiClient::pacedOffset(c.cycleStart, c.frames, c.earliest, c.lastLeft, c.pause), c.offset)
            << c.what;
}
