// A bank transmission over JACK, timed where the instrument hears it: a JACK client standing for
// the instrument stamps each program dump with the frame it arrived at. However the server's
// period falls, and when the server stalls in the middle of the bank, no dump follows the one
// before it by less than the interval, counted in frames. The window's single sends over the same
// path are handed over and followed up once they left, a paused server holding nothing.
#include "midi/JackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiTransport.h"
#include "support/JackBankSend.h"

#include "core/Declaration_Module.h"
#include "core/ZZZZZ.h"
#include "sysex/BankReceiveRun.h"
#include "transfer/TransmitRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

TEST(TransmitJack, NoDumpFollowsTheOneBeforeItSoonerThanTheIntervalAtTheInstrument)
{
    constexpr int interval = TransmitRun::IntervalDefault;
    constexpr std::uint32_t least = std::uint32_t(interval) * JackBankSend::kRate / 1000;
    const struct {
        const char *name;
        int period;
        bool stall;
    } cases[] = {
        {"-p 1024", 1024, false},
        {"-p 256", 256, false},
        {"-p 1024, the server stopped 400 ms after the fifth dump", 1024, true},
        {"-p 256, the server stopped 400 ms after the fifth dump", 256, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        JackBankSend bank(c.period);
        ASSERT_TRUE(bank.start()) << qPrintable(bank.failure());
        const auto stall = [&bank] { bank.standAfterTheFifthDump(); };
        const quint64 lateBefore = MIDI_Module::transport()->lateCycles();
        ASSERT_TRUE(bank.send(interval, c.stall ? std::function<void()>(stall) : nullptr))
            << qPrintable(bank.failure());
        const quint64 late = MIDI_Module::transport()->lateCycles() - lateBefore;
        const std::vector<std::uint32_t> gaps = bank.gaps();
        // A dump whose cycles met a late one (the server's stand, an xrun of a loaded machine) is
        // sent once more: its copy is one more arrival (the same program, one slot), its pause
        // after the first copy too. Each copy answers a late cycle of its own.
        const std::vector<int> arrivedAt = bank.arrivedSlots();
        std::vector<int> programs = arrivedAt;
        programs.erase(std::remove(programs.begin(), programs.end(), -1), programs.end());
        std::sort(programs.begin(), programs.end());
        programs.erase(std::unique(programs.begin(), programs.end()), programs.end());
        EXPECT_EQ(programs.size(), std::size_t(JackBankSend::kPrograms));
        ASSERT_GE(gaps.size(), std::size_t(JackBankSend::kPrograms - 1));
        ASSERT_LE(gaps.size(), std::size_t(JackBankSend::kPrograms - 1) + late)
            << late << " late cycles: " << qPrintable(bank.gapsText());
        QStringList early;
        for (std::size_t i = 0; i < gaps.size(); ++i) {
            // A late receiver handed the same input again by its server (the cycle's events at the
            // same offsets, whole periods later: the stand-in counts that dump twice) is no dump
            // following another; a copy the editor wrote again keeps its pacing.
            const bool handedAgain = i + 1 < arrivedAt.size() && arrivedAt[i] == arrivedAt[i + 1]
                                  && gaps[i] % std::uint32_t(c.period) == 0;
            if (gaps[i] < least && !handedAgain)
                early.append(QStringLiteral("dump %1 after %2 frames").arg(i + 2).arg(gaps[i]));
        }
        EXPECT_TRUE(early.isEmpty()) << early.size() << " of " << gaps.size() << " gaps under " << least
                                     << " frames: " << qPrintable(early.join(QStringLiteral(", ")))
                                     << "\nevery gap (ms): " << qPrintable(bank.gapsText());
    }
}

// The instrument's client held up 22 ms, two cycles before slot 3's dump is due, as a receiver on
// a busy machine is. A server that goes on without it tells a client late: a late cycle of the
// editor's, for which what went meanwhile is written again (the bank goes on, every program
// arrives). One that waits for it (jackd -S, as the editor's own server runs) tells only its own
// cycle begun late, which loses nothing: that is no late cycle of the editor's, and the dump goes
// once.
TEST(TransmitJack, AReceiverHeldUpHasTheDumpWrittenAgainOnlyWhereItsServerWentOnWithoutIt)
{
    for (const bool synchronous : {false, true}) {
        SCOPED_TRACE(synchronous ? "a server that waits for a late client" : "a server that goes on without it");
        JackBankSend bank(256, synchronous);
        ASSERT_TRUE(bank.start()) << qPrintable(bank.failure());
        JackTransport &editor = *bank.editor();
        bank.lateBeforeSlot(2, 2, 22); // slot 3 (U-1 03)
        const quint64 lateBefore = editor.lateCycles();
        const quint64 serverLateBefore = editor.serverLateCycles();
        const quint64 xrunsBefore = editor.lateXruns();
        ASSERT_TRUE(bank.send(TransmitRun::IntervalDefault)) << qPrintable(bank.failure());
        const quint64 late = editor.lateCycles() - lateBefore;
        const quint64 serverLate = editor.serverLateCycles() - serverLateBefore;
        const std::vector<int> arrivedAt = bank.arrivedSlots();
        const auto copies = std::ptrdiff_t(arrivedAt.size()) - JackBankSend::kPrograms;
        if (!synchronous) {
            EXPECT_GE(editor.lateXruns() - xrunsBefore, 1u)
                << "the late client was not counted (" << serverLate << " late cycle(s) taken as the server's own)";
            EXPECT_GE(late, 1u);
        } else {
            EXPECT_GE(serverLate, 1u) << "the server told no late cycle of its own";
            // A loaded machine may hold a client up past the server's wait: each such late cycle
            // may have one dump written again, no more.
            EXPECT_LE(copies, std::ptrdiff_t(late)) << "slots as they arrived: " << arrivedAt.size();
            if (late == 0) {
                EXPECT_EQ(std::count(arrivedAt.begin(), arrivedAt.end(), 2), 1)
                    << "slot 3 written again for the server's own late cycle";
            }
        }
    }
}

// The instrument's client falls behind and stays behind, from the cycle after a slot's dump arrived,
// on a server that goes on without a late client (jackd without -S, as most studios run it): the
// server tells one xrun as it falls late, then nothing while it waits for it (its client time-out,
// 500 ms), and its own late cycles meanwhile bring delays of their own. What the editor writes
// into that silence never arrives: no slot is told left (and stored) that the instrument did not
// get, and the bank goes on to its end unless the server keeps running late besides.
TEST(TransmitJack, NoProgramIsStoredThatAReceiverStillLateMayHaveMissed)
{
    const struct {
        const char *what;
        int period;
        int afterSlot; // from 0 (U-1 01)
        int lateMs;
    } cases[] = {
        {"-p 256, late 600 ms from the cycle after slot 2 arrived", 256, 1, 600},
        {"-p 128, late 300 ms from the cycle after slot 6 arrived", 128, 5, 300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        JackBankSend bank(c.period, false);
        ASSERT_TRUE(bank.start()) << qPrintable(bank.failure());
        JackTransport &editor = *bank.editor();
        const quint64 lateBefore = editor.lateCycles();
        const quint64 clientBefore = editor.lateXruns();
        const quint64 serverBefore = editor.serverLateCycles();
        bank.lateAfterSlot(c.afterSlot, c.lateMs);
        const bool whole = bank.send(TransmitRun::IntervalDefault);
        const std::vector<int> arrivedAt = bank.arrivedSlots();
        QStringList storedNotArrived;
        for (int slot = 0; slot < int(bank.toldLeft()) && slot < JackBankSend::kPrograms; ++slot) {
            if (std::find(arrivedAt.begin(), arrivedAt.end(), slot) == arrivedAt.end())
                storedNotArrived.append(QString::number(slot + 1));
        }
        EXPECT_TRUE(storedNotArrived.isEmpty())
            << "stored, never arrived: slot(s) " << qPrintable(storedNotArrived.join(QStringLiteral(", ")));
        // A machine busy besides may keep the server from running on time for seconds (each of its
        // late cycles may leave a receiver late): the send may stop then, saying so, never else.
        const quint64 xruns = editor.lateXruns() - clientBefore + editor.serverLateCycles() - serverBefore;
        if (!whole) {
            EXPECT_GT(xruns, 8u) << qPrintable(bank.failure()) << " (" << editor.lateCycles() - lateBefore
                                 << " late cycles; xruns told: " << editor.lateXruns() - clientBefore
                                 << " of a client, " << editor.serverLateCycles() - serverBefore
                                 << " of the server's own)";
        }
    }
}

namespace {

// Runs the event loop until `done`, `guardMs` at most.
bool runUntil(const std::function<bool()> &done, int guardMs)
{
    QDeadlineTimer guard(guardMs);
    while (!done() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace

// Ctrl+T, a program write and a bank request made while the server stands (paused, as a wedged
// driver stands): each call hands its message over and returns with nothing told, nothing stored
// and nothing awaited; once the server runs again the message arrives, and only then is it told
// left, the slot stored, the answer awaited.
TEST(TransmitJack, SingleSendsToAPausedServerReturnAtOnceAndAreFollowedUpOnceTheyLeft)
{
    enum Kind { CtrlT, ProgramWrite, BankRequest };
    const struct {
        const char *name;
        Kind kind;
    } cases[] = {{"Ctrl+T", CtrlT}, {"a program write", ProgramWrite}, {"a bank request", BankRequest}};
    JackBankSend bank(1024);
    ASSERT_TRUE(bank.start()) << qPrintable(bank.failure());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = bank.arrived();
        QVL_PROGRAM written;
        written.Initialize_Zero();
        written.SetNameA(QByteArray("Written while paused"));
        Declaration_Module::RA5_PROG(0, 1).Initialize_Zero();
        int told = 0; // 1 left, -1 not
        BankReceiveRun run;
        const auto followed = [&] {
            switch (c.kind) {
            case CtrlT:
            case ProgramWrite:
                return told == 1;
            case BankRequest:
                return run.timeoutTimer().isActive();
            }
            return false;
        };
        const quint64 lateBefore = MIDI_Module::transport() ? MIDI_Module::transport()->lateCycles() : 0;
        bank.server().pause(true);
        bool underWay = false;
        switch (c.kind) {
        case CtrlT:
            underWay = ZZZZZ::Send_Edit_Program(written, false, [&told](bool left, const QString &) {
                told = left ? 1 : -1;
            });
            break;
        case ProgramWrite:
            underWay = ZZZZZ::Write_Program(written, 0, 1, true, [&told](bool ok) { told = ok ? 1 : -1; });
            break;
        case BankRequest:
            run.ShowREC(0);
            underWay = !run.status().startsWith(QStringLiteral("Stopped"));
            break;
        }
        EXPECT_TRUE(underWay) << "the call gave up on the paused server";
        EXPECT_EQ(told, 0) << "told before the server ran again";
        EXPECT_FALSE(followed());
        EXPECT_EQ(bank.arrived(), before);
        EXPECT_NE(Declaration_Module::RA5_PROG(0, 1).nameText().left(20), written.nameText().left(20));
        bank.server().pause(false);
        EXPECT_TRUE(runUntil(followed, 5000)) << "nothing followed once the server ran again";
        EXPECT_TRUE(runUntil([&] { return bank.arrived() >= before + 1; }, 5000))
            << bank.arrived() - before << " arrived";
        // The server's stand is a late cycle: a dump is written again (a copy for each late cycle
        // at most), a request never.
        const quint64 late = (MIDI_Module::transport() ? MIDI_Module::transport()->lateCycles() : 0) - lateBefore;
        EXPECT_LE(bank.arrived(), before + 1 + (c.kind == BankRequest ? 0 : late))
            << bank.arrived() - before << " arrived, " << late << " late cycles";
        if (c.kind == ProgramWrite) {
            EXPECT_EQ(Declaration_Module::RA5_PROG(0, 1).nameText(), written.nameText());
        }
        run.Event_Close();
    }
}
