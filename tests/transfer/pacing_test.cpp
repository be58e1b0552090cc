// What goes to the instrument keeps its pauses over the loopback port, whose hold is that of every
// transport that sends at once, read on a clock that runs slow (so that every timer wakes early on
// it): consecutive program dumps never closer than the interval, consecutive banks never closer
// than the interval plus 300 ms. Each dump reaches the transport with its pause once the one
// before it left, and the sender never waits for the wire. Where JACK places a paced message is
// checked in frames.
#include "TransferFixture.h"

#include "midi/JackMidiClient.h"
#include "support/SlowPacingClock.h"
#include "transfer/WinPrgSendSpool.h"

#include <QEventLoop>
#include <QTimer>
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

// The seam holds every dump until the test lets it leave. Each reaches the transport with its
// pause: none for a run's first, the interval after a dump (read anew each time: a slider change
// applies from the next dump), the interval and 300 ms for the first of a later bank; never while
// the one before it is held, the next only once that one was told left; and the sender never
// waits for the wire (no flush). The bank transmission and the send window alike.
TEST_F(Pacing, EachDumpIsHandedOverWithItsPauseOnlyOnceThePreviousOneLeft)
{
    constexpr int interval = 40;
    constexpr int moved = 70;      // the slider, moved while the fifth dump is held
    constexpr int movedAt = 4;
    QList<int> twoBanks{0};
    for (int dump = 1; dump < 32; ++dump) {
        const int now = dump > movedAt ? moved : interval;
        twoBanks.append(dump == 16 ? now + TransmitRun::PauseMs : now);
    }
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
        {"send window", [] { runSendWindow(7); }, {0, interval, interval, interval, interval, moved, moved}},
    };
    loop->setPacedSeam(true);
    for (const auto &s : senders) {
        SCOPED_TRACE(s.sender);
        WinPrgSend_supportModule::TimerSpoolPeriod = interval;
        loop->clearSent();
        const int handedBefore = loop->pacedHandedCount();
        QList<int> pauses;
        int mostHeld = 0;
        int handedEarly = 0; // handed over before the one before it was told left
        int told = 0;
        QMetaObject::Connection telling = QObject::connect(loop.get(), &MidiTransport::pacedLeft, [&] { ++told; });
        QTimer driver;       // the test's hand on the seam, from the event loop
        QObject::connect(&driver, &QTimer::timeout, [&] {
            const QList<LoopbackTransport::HeldPaced> &held = loop->pacedHeld();
            mostHeld = qMax(mostHeld, int(held.size()));
            if (loop->pacedHandedCount() - handedBefore > told + 1)
                ++handedEarly;
            if (held.isEmpty())
                return;
            pauses.append(held.first().pauseMs);
            if (pauses.size() == movedAt + 1)
                WinPrgSend_supportModule::TimerSpoolPeriod = moved;
            loop->leavePaced();
        });
        driver.start(0);
        s.run();
        driver.stop();
        QObject::disconnect(telling);
        EXPECT_EQ(pauses, s.pauses);
        EXPECT_EQ(dumps().size(), s.pauses.size());
        EXPECT_EQ(loop->pauses(), s.pauses);
        EXPECT_EQ(mostHeld, 1);
        EXPECT_EQ(handedEarly, 0);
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
