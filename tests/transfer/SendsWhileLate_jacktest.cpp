// A bank sent over a JACK server of the test's own that goes on without a late client (its time-out
// read: 500 ms, or two periods), to an instrument whose client misses one process cycle in ten (it sleeps a period
// and a half in every tenth): the server tells a late cycle every 50 ms or so, each of which may
// have cost what was in flight then. The bank goes on to its end, every program stored arrived
// whole at the instrument, and while a dump waits for the server the transport says so.
#include "support/JackBankSend.h"
#include "midi/JackTransport.h"
#include "transfer/TransmitRun.h"

#include <QObject>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

TEST(SendsWhileLate, ABankToAnInstrumentThatMissesOneCycleInTenGoesOnAndStoresOnlyWhatArrived)
{
    const struct {
        const char *what;
        QStringList options;
    } cases[] = {
        {"a time-out of 500 ms (jackd -r given none)", {}},
        {"a time-out of two periods (-t 10, as a realtime jackd given none)", {QStringLiteral("-t"), QStringLiteral("10")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        JackBankSend bank(256, false, c.options);
        ASSERT_TRUE(bank.start()) << qPrintable(bank.failure());
        JackTransport &editor = *bank.editor();
        bank.missOneCycleIn(10, 256 * 1500000 / JackBankSend::kRate);
        int waitsBegun = 0, waitsEnded = 0;
        QObject::connect(&editor, &MidiTransport::pacedWaiting, &editor,
                         [&](quint64, bool waiting) { ++(waiting ? waitsBegun : waitsEnded); });
        const quint64 lateBefore = editor.lateCycles();
        const bool whole = bank.send(TransmitRun::IntervalDefault);
        const quint64 late = editor.lateCycles() - lateBefore;
        bank.missOneCycleIn(0, 0);
        EXPECT_TRUE(whole) << qPrintable(bank.failure()) << " (" << late << " late cycles)";
        EXPECT_GE(late, 10u) << "the instrument missed no cycle the server told";
        const QStringList storedNotArrived = bank.storedNotArrived(bank.wholeSlots());
        EXPECT_TRUE(storedNotArrived.isEmpty())
            << "stored, never arrived whole: slot(s) " << qPrintable(storedNotArrived.join(QStringLiteral(", ")));
        EXPECT_GE(waitsBegun, 1) << "no dump was said waiting for the server";
        EXPECT_EQ(waitsEnded, waitsBegun) << "a wait said never ended";
    }
}
