// The hold of paced messages in a transport that sends each message as it is given (the ALSA
// sequencer, the loopback), on a PacedTimer read on a clock the test sets: a paced message leaves
// no sooner than its pause after the previous paced one left, whatever plain sends go meanwhile;
// it is told left from the event loop; withdrawn while held it never leaves, and a withdraw once
// it is being sent, or has been sent and not yet told, says it left and nothing more is told.
#include "core/PacedTimer.h"
#include "midi/LoopbackTransport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <gtest/gtest.h>

namespace {

QByteArray heldDump(char tag)
{
    return QByteArray("\xF0\x10\x5A\x02") + tag + QByteArray("\xF7");
}

class PacedHoldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PacedTimer::setClock([this] { return clock; });
        loop.setDestinations({QStringLiteral("RIR-5 In")});
        loop.destinations();
        ASSERT_TRUE(loop.openOutputAt(0));
        QObject::connect(&loop, &LoopbackTransport::transmitted, [this](const QByteArray &m) {
            sentAt.append({m, clock});
        });
        QObject::connect(&loop, &MidiTransport::pacedLeft, [this](quint64 n) { told.append(n); });
        QObject::connect(&loop, &MidiTransport::pacedFailed, [this](quint64 n, const QString &) { told.append(n); });
    }
    void TearDown() override { PacedTimer::setClock(nullptr); }

    // Runs the event loop for `ms` of real time: the timers wake, read the set clock, and sleep
    // again while it says their moment has not come.
    static void run(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    qint64 clock = 1000;
    LoopbackTransport loop;
    QList<std::pair<QByteArray, qint64>> sentAt;
    QList<quint64> told;
};

} // namespace

TEST_F(PacedHoldTest, APacedMessageLeavesNoSoonerThanItsPauseAfterThePreviousPacedOne)
{
    const quint64 a = loop.sendPaced(heldDump('A'), 0);
    EXPECT_TRUE(sentAt.isEmpty()) << "never from inside the call";
    run(30);
    ASSERT_EQ(sentAt.size(), 1);
    EXPECT_EQ(sentAt[0].second, 1000);
    EXPECT_EQ(told, QList<quint64>{a});

    clock = 1030;
    ASSERT_TRUE(loop.send(QByteArray("\x90\x40\x40", 3))); // a plain send does not move the moment
    const quint64 b = loop.sendPaced(heldDump('B'), 50);
    clock = 1049;
    run(80);
    EXPECT_EQ(sentAt.size(), 2) << "B left before its pause after A";
    clock = 1050;
    run(80);
    ASSERT_EQ(sentAt.size(), 3);
    EXPECT_EQ(sentAt[2].first, heldDump('B'));
    EXPECT_EQ(sentAt[2].second, 1050);
    EXPECT_EQ(loop.pauses().back(), 50);
    EXPECT_EQ(told, (QList<quint64>{a, b}));
}

TEST_F(PacedHoldTest, AWithdrawSaysWhetherTheMessageLeft)
{
    // Held: it never leaves, nothing is told, and the next one keeps its own moment.
    const quint64 held = loop.sendPaced(heldDump('H'), 0);
    const quint64 next = loop.sendPaced(heldDump('N'), 0);
    EXPECT_FALSE(loop.withdrawPaced(held));
    run(30);
    ASSERT_EQ(sentAt.size(), 1);
    EXPECT_EQ(sentAt[0].first, heldDump('N'));
    EXPECT_EQ(told, QList<quint64>{next});

    // Being sent (asked from what its sending sets going) and sent but not yet told: it left,
    // and no notice follows.
    quint64 sending = 0;
    bool whileSending = false;
    QMetaObject::Connection c = QObject::connect(&loop, &LoopbackTransport::transmitted, [&] {
        whileSending = loop.withdrawPaced(sending);
    });
    clock = 2000;
    sending = loop.sendPaced(heldDump('S'), 0);
    run(30);
    QObject::disconnect(c);
    EXPECT_TRUE(whileSending);

    quint64 sent = 0;
    bool afterSent = false;
    c = QObject::connect(&loop, &LoopbackTransport::transmitted, [&] {
        // Runs once the send is over, before its notice (posted after it).
        QMetaObject::invokeMethod(&loop, [&] { afterSent = loop.withdrawPaced(sent); }, Qt::QueuedConnection);
    });
    sent = loop.sendPaced(heldDump('T'), 0);
    run(30);
    QObject::disconnect(c);
    EXPECT_EQ(sentAt.size(), 3);
    EXPECT_TRUE(afterSent);
    EXPECT_EQ(told, QList<quint64>{next}) << "nothing told of a withdrawn message";
    EXPECT_FALSE(loop.withdrawPaced(sent)) << "no longer held";
}

// The output closed while a paced message is held for its moment (by the hold's timer, or by the
// loopback's seam): it is withdrawn at once and told failed with that cause, from the event loop,
// and never leaves, whenever its moment comes.
TEST_F(PacedHoldTest, AClosedOutputWithdrawsWhatItHoldsAtOnce)
{
    QHash<quint64, QString> failed;
    QObject::connect(&loop, &MidiTransport::pacedFailed, [&](quint64 n, const QString &cause) { failed.insert(n, cause); });
    for (const bool seam : {false, true}) {
        SCOPED_TRACE(seam ? "held by the seam" : "held by the timer");
        loop.setPacedSeam(seam);
        ASSERT_TRUE(loop.openOutputAt(0));
        sentAt.clear();
        told.clear();
        failed.clear();
        clock += 10000;
        const quint64 first = loop.sendPaced(heldDump('F'), 0);
        if (seam)
            loop.leavePaced();
        run(30);
        ASSERT_EQ(told, QList<quint64>{first});
        const quint64 held = loop.sendPaced(heldDump('H'), 50); // the clock stands: held
        run(30);
        ASSERT_EQ(told.size(), 1) << "held";
        loop.closeOutput();
        EXPECT_EQ(told.size(), 1) << "never from inside the call";
        run(30);
        EXPECT_EQ(told, (QList<quint64>{first, held}));
        EXPECT_EQ(failed.value(held).toStdString(), "the MIDI output was closed");
        clock += 1000;
        ASSERT_TRUE(loop.openOutputAt(0));
        if (seam) {
            EXPECT_FALSE(loop.leavePaced()) << "still held";
        }
        run(30);
        EXPECT_EQ(sentAt.size(), 1) << "the withdrawn message left after all";
        EXPECT_FALSE(loop.withdrawPaced(held));
    }
}

// The hold keeps the order handed over: a plain message handed over after a paced one leaves after
// it (before the hold's timer wakes, the paced one leaving first), unless the paced one waits for its
// pause, which a plain message never waits for.
TEST_F(PacedHoldTest, APlainMessageHandedOverAfterAPacedOneLeavesAfterItUnlessThatWaitsForItsPause)
{
    const QByteArray note("\x90\x40\x40", 3);
    const quint64 first = loop.sendPaced(heldDump('A'), 0);
    ASSERT_TRUE(loop.send(note));
    ASSERT_EQ(sentAt.size(), 2);
    EXPECT_EQ(sentAt[0].first, heldDump('A')) << "the note went before the dump handed over before it";
    EXPECT_EQ(sentAt[1].first, note);
    run(30);
    EXPECT_EQ(told, QList<quint64>{first});

    sentAt.clear();
    clock = 1010;
    loop.sendPaced(heldDump('B'), 50); // its moment at 1050
    ASSERT_TRUE(loop.send(note));
    ASSERT_EQ(sentAt.size(), 1) << "the note waited for a dump's pause";
    EXPECT_EQ(sentAt[0].first, note);
    clock = 1050;
    run(80);
    ASSERT_EQ(sentAt.size(), 2);
    EXPECT_EQ(sentAt[1].first, heldDump('B'));
}
