// The one ordered way out of an output (OutputQueue), as tables of hand-over orders: knob steps
// (plain), Ctrl+T and Ctrl+W writes (paced, pause 0), the dumps of a bank (paced, with a pause),
// the device inquiry (free), and what the output does meanwhile: not ready while it settles after a
// reconnect, a cut that takes what was held, a dump that leaves, fails, begins or is written again
// (a late cycle's copy) at a wire that paces itself, a clock for a wire that writes at once.
// Each row is run against the wire it names and lists what the output took, in order.
#include "midi/OutputQueue.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The output under the queue. AtOnce writes each message as it is given (the ALSA sequencer, the
// loopback): the queue holds each dump for its moment. Seam paces its dumps itself and tells what
// became of each later, keeping no order of its own (the loopback's seam): what it took is listed
// as each dump leaves. KeepsOrder paces and orders what it was handed itself (JACK's process
// cycle): what it took is listed as it is handed over.
enum class WireKind { AtOnce, Seam, KeepsOrder };

class ScriptWire final : public OutputQueue::Wire
{
public:
    explicit ScriptWire(WireKind kind) : m_kind(kind) {}
    bool wireReady() const override { return ready; }
    bool writePlain(const QByteArray &message, bool free) override
    {
        (void)free;
        if (refusing)
            return false;
        took << QString::fromLatin1(message);
        return true;
    }
    Outcome writePaced(quint64 number, const QByteArray &message, int pauseMs) override
    {
        (void)pauseMs;
        if (m_kind == WireKind::Seam) {
            pending.insert(number);
            return Outcome::Pending;
        }
        took << QString::fromLatin1(message);
        return m_kind == WireKind::AtOnce ? Outcome::Left : Outcome::Pending;
    }
    bool pacesItself() const override { return m_kind != WireKind::AtOnce; }
    bool keepsOrder() const override { return m_kind == WireKind::KeepsOrder; }
    bool waitsForPause(quint64 number) const override { return pending.contains(number) && !begun.contains(number); }
    void heldRefused() override { took << QStringLiteral("(refused)"); }

    bool ready = true;
    bool refusing = false;
    QStringList took;
    QSet<quint64> pending;
    QSet<quint64> begun;

private:
    WireKind m_kind;
};

// Runs `script` (tokens separated by spaces) and returns what the output took, joined by spaces:
//   k1, k2 …     a knob step (plain)
//   q            the device inquiry (free)
//   T1, W1 …     Ctrl+T, a Ctrl+W write (paced, pause 0)
//   B1:250 …     a bank's dump with its pause in ms (paced)
//   +250         the clock moves on 250 ms and the queue is woken (the hold's timer)
//   <T1          the seam lets T1 leave (listed, decided); a wire that keeps order decides it
//   *T1          the seam writes T1 again, undecided (a late cycle's copy)
//   ^B1          B1 begins to leave at the seam (it no longer waits for its pause)
//   !T1          T1 failed at the wire (decided, never listed)
//   -T1          T1 withdrawn (from the queue, else from the wire)
//   settle       the output is not ready (connected anew, or cut a moment ago)
//   ready        the output is ready again: what waited goes
//   drop         the cut stands: what was held goes (listed as drop(<paced>;<plain count>))
//   refuse       the output refuses what it is given from now on
QString run(WireKind kind, const QString &script)
{
    ScriptWire wire(kind);
    OutputQueue queue(wire);
    QHash<QString, quint64> numbers;
    qint64 now = 0;
    const auto number = [&](const QString &name) { return numbers.value(name); };
    const auto decide = [&](const QString &name, bool left) {
        const quint64 n = number(name);
        if (kind == WireKind::Seam && left)
            wire.took << name;
        wire.pending.remove(n);
        queue.decided(n, now);
    };
    for (const QString &t : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QChar c = t.front();
        const QString rest = t.mid(1);
        if (t == QLatin1String("settle")) {
            wire.ready = false;
        } else if (t == QLatin1String("ready")) {
            wire.ready = true;
            queue.release(now);
        } else if (t == QLatin1String("refuse")) {
            wire.refusing = true;
        } else if (t == QLatin1String("drop")) {
            const OutputQueue::Dropped d = queue.dropAll();
            QStringList paced;
            for (const quint64 n : d.paced)
                paced << numbers.key(n);
            wire.took << QStringLiteral("drop(%1;%2)").arg(paced.join(QLatin1Char(','))).arg(d.plain);
        } else if (t == QLatin1String("q")) {
            EXPECT_TRUE(queue.plain(QByteArrayLiteral("q"), now, true));
        } else if (c == QLatin1Char('k')) {
            queue.plain(t.toLatin1(), now);
        } else if (c == QLatin1Char('T') || c == QLatin1Char('W') || c == QLatin1Char('B')) {
            const QStringList parts = t.split(QLatin1Char(':'));
            numbers.insert(parts.at(0), numbers.size() + 1);
            queue.paced(number(parts.at(0)), parts.at(0).toLatin1(), parts.size() > 1 ? parts.at(1).toInt() : 0);
            // A wire that paces itself takes it at once; the hold's timer wakes the queue later.
            if (kind != WireKind::AtOnce)
                queue.release(now);
        } else if (c == QLatin1Char('+')) {
            now += rest.toInt();
            queue.release(now);
        } else if (c == QLatin1Char('<')) {
            decide(rest, true);
        } else if (c == QLatin1Char('!')) {
            decide(rest, false);
        } else if (c == QLatin1Char('*')) {
            wire.took << rest;
        } else if (c == QLatin1Char('^')) {
            wire.begun.insert(number(rest));
            queue.release(now);
        } else if (c == QLatin1Char('-')) {
            if (!queue.withdraw(number(rest)))
                decide(rest, false); // the wire's own: withdrawn there, what waited behind it goes
            queue.release(now);
        } else {
            ADD_FAILURE() << "unknown step " << qPrintable(t);
        }
    }
    return wire.took.join(QLatin1Char(' '));
}

struct Row {
    const char *what;
    WireKind wire;
    const char *script;
    const char *took;
};

void check(const std::vector<Row> &rows)
{
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(run(r.wire, QString::fromLatin1(r.script)).toStdString(), std::string(r.took)) << r.script;
    }
}

} // namespace

// What is handed over leaves in that order; a plain message passes only a dump that waits for its
// pause (a pause of 0 never does), and a free inquiry passes whatever waits.
TEST(OutputQueue, WhatIsHandedOverLeavesInItsOrderAndKnobsPassOnlyADumpsPause)
{
    using enum WireKind;
    check({
        // A wire that writes at once: the queue holds each dump for its moment.
        {"a knob before Ctrl+T leaves before it", AtOnce, "k1 T1 +0", "k1 T1"},
        {"a knob after Ctrl+T leaves after the edit buffer, before the hold's timer wakes", AtOnce, "T1 k1", "T1 k1"},
        {"a knob during a bank's pause goes before the next dump", AtOnce, "B1:250 +0 B2:250 k1 +100 k2 +150",
         "B1 k1 k2 B2"},
        {"Ctrl+T made during a bank's pause waits for the dump before it, and a knob after it for both", AtOnce,
         "B1:250 +0 B2:250 T1 k1 +250", "B1 B2 T1 k1"},
        {"a Ctrl+W write after Ctrl+T, a knob between them", AtOnce, "T1 k1 W1 k2 +0", "T1 k1 W1 k2"},
        {"the inquiry passes what waits for a bank's pause", AtOnce, "B1:250 +0 B2:250 T1 k1 q +250",
         "B1 q B2 T1 k1"},
        // A wire that paces itself and keeps no order (the seam): a dump handed over is waited for
        // until it is decided, unless it waits for its pause there.
        {"Ctrl+T, a knob, Ctrl+T: the second edit buffer waits for the knob", Seam, "T1 k1 T2 <T1 <T2", "T1 k1 T2"},
        {"a knob while a bank's dump waits for its pause at the wire goes before it", Seam, "B1:250 k1 <B1",
         "k1 B1"},
        {"a dump that has begun to leave is waited for", Seam, "B1:250 ^B1 k1 <B1", "B1 k1"},
        {"a late cycle's copy of Ctrl+T comes before a knob made after the first copy", Seam, "T1 *T1 k1 <T1",
         "T1 T1 k1"},
        {"a dump that failed holds nothing", Seam, "T1 k1 k2 !T1", "k1 k2"},
        {"a dump withdrawn from the wire holds nothing", Seam, "T1 k1 -T1 W1 <W1", "k1 W1"},
        {"the inquiry passes a Ctrl+T not told yet", Seam, "T1 k1 q <T1", "q T1 k1"},
        // A wire that keeps the order itself (JACK's cycle): handed over in order, at once.
        {"everything goes to the cycle in the order handed over", KeepsOrder, "k1 T1 k2 B1:250 k3 W1",
         "k1 T1 k2 B1 k3 W1"},
    });
}

// While the output settles (connected anew after a reconnect, or a moment after a cut), everything
// waits in the order handed over, the inquiry too, and leaves so once it is ready; a cut that stands
// takes what was held with it, for the owner to tell and say.
TEST(OutputQueue, WhileTheOutputSettlesEverythingWaitsInOrderAndACutTakesItAll)
{
    using enum WireKind;
    check({
        {"a reconnect: the inquiry, a knob made earlier, then Ctrl+T", KeepsOrder, "settle q k1 T1 k2 ready",
         "q k1 T1 k2"},
        {"a reconnect over a wire that writes at once", AtOnce, "settle k1 T1 q k2 ready +0", "k1 T1 q k2"},
        {"a reconnect at the seam", Seam, "settle k1 T1 k2 ready <T1", "k1 T1 k2"},
        {"a cut a moment ago, connected again: nothing held is lost", KeepsOrder, "k1 settle k2 T1 ready",
         "k1 k2 T1"},
        {"a cut that stands takes what was held (the editor's own inquiry is no musician's loss)", KeepsOrder,
         "settle k1 T1 q drop ready k2", "drop(T1;1) k2"},
        {"a cut that takes only the editor's own inquiry has no musician's message to say", KeepsOrder,
         "settle q drop ready k2", "drop(;0) k2"},
        {"behind a dump at the seam, a cut takes the knobs and leaves the dump to the wire", Seam,
         "T1 k1 W1 drop <T1", "drop(W1;1) T1"},
        {"a knob held and then refused at its turn is told", KeepsOrder, "settle k1 refuse ready", "(refused)"},
        {"the editor's own inquiry refused at its turn is no musician's loss", KeepsOrder, "settle q refuse ready", ""},
    });
}

// A write takes time: a dump's pause counts from the moment it left, as the owner's clock reads
// it after the write, never from the moment the release began. Each write here takes 3 ms on
// that clock; each dump's pause is 6 ms.
TEST(OutputQueue, ADumpsPauseCountsFromWhenTheOneBeforeItLeftNotFromWhenItsReleaseBegan)
{
    struct SlowWire final : OutputQueue::Wire {
        qint64 clock = 0;
        QList<qint64> at; // when each dump was written (its write begun)
        bool wireReady() const override { return true; }
        bool writePlain(const QByteArray &, bool) override { clock += 3; return true; }
        Outcome writePaced(quint64, const QByteArray &, int) override
        {
            at << clock;
            clock += 3;
            return Outcome::Left;
        }
        bool pacesItself() const override { return false; }
        bool keepsOrder() const override { return false; }
        bool waitsForPause(quint64) const override { return false; }
        void heldRefused() override {}
        qint64 timeLeft(qint64) const override { return clock; }
    } wire;
    OutputQueue queue(wire);
    for (quint64 n = 1; n <= 4; ++n)
        queue.paced(n, QByteArrayLiteral("B"), 6);
    // The owner's timer: woken at each moment the queue names, on the wire's clock.
    queue.release(wire.clock);
    for (int guard = 0; guard < 100 && !queue.isEmpty(); ++guard) {
        const qint64 due = queue.nextMoment(wire.clock);
        ASSERT_GE(due, 0);
        wire.clock = qMax(wire.clock, due);
        queue.release(wire.clock);
    }
    ASSERT_EQ(wire.at.size(), 4);
    for (qsizetype i = 1; i < wire.at.size(); ++i)
        EXPECT_GE(wire.at[i] - (wire.at[i - 1] + 3), 6) << "before dump " << i + 1;
}
