// A wait for a late client that a cycle missed and made up ends, told apart from a receiver that
// stands behind (JackMidiClient::LateCount), and what the output does with a dump written during
// each (JackMidiOutput): left once the wait turned out made up, written again after a stand.
#include "midi/JackMidiClient.h"
#include "midi/JackMidiOutput.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace latewait {

constexpr auto kFollows = JackMidiClient::CycleChain::Step::Follows;
constexpr std::uint32_t kFrames = 256;

// A late cycle the server told, and the cycle that takes it (from 0).
struct Xrun {
    std::size_t cycle;
    bool client; // a client's late cycle (else the server's own)
};

} // namespace latewait

using namespace latewait;

// On a server known to go on without a late client (a wait of 550 ms, made up within 80 ms, at
// 256 frames and 48 kHz): a client's late cycle told within that bound after a wait began (three
// cycles at least) shows it made up; a second within three cycles renews the same wait; one later,
// or the server's own, does not; a wait that outlived the bound is a stand. A client's late cycle
// told within half the time-out of that wait's start ends the stand (the server went on because
// every client had finished), so the wait it begins may be made up; one told later does not, and
// the wait after it is not taken as made up either, though the late cycle that shows the receiver
// back ends the stand; a server whose time-out is not known (no bound) makes up none.
TEST(JackLateWait, AWaitEndedSoonByAClientsLateCycleIsMadeUpAndOneThatOutlivedItIsAStand)
{
    static_assert(JackMidiClient::kClientWaitCycles == 3);
    constexpr std::uint32_t kWait = 26400, kBound = 3840;
    const struct {
        const char *what;
        std::uint32_t caughtUpFrames;
        std::vector<Xrun> xruns;
        std::vector<std::uint64_t> madeUp; // the waits (from 1) made up
        std::uint64_t waits;               // waits begun
    } cases[] = {
        {"one cycle missed in ten", kBound, {{2, true}, {12, true}, {22, true}, {32, true}}, {1, 2, 3}, 4},
        {"two cycles apart: the same wait", kBound, {{2, true}, {4, true}, {6, true}}, {}, 1},
        {"the server's own late cycle", kBound, {{2, true}, {12, false}}, {}, 2},
        {"past the bound: a stand", kBound, {{2, true}, {22, true}}, {}, 2},
        {"a stand ended within half the time-out", kBound, {{2, true}, {22, true}, {32, true}, {42, true}}, {2, 3}, 4},
        {"the wait after a stand ended later, though it ends it", kBound, {{2, true}, {60, true}, {70, true}, {80, true}}, {3}, 4},
        {"no bound (a server not known)", 0, {{2, true}, {12, true}, {22, true}}, {}, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        JackMidiClient::LateCount count(kWait, c.caughtUpFrames);
        for (int k = 0; k <= JackMidiClient::kQuietAfterPeriod; ++k)
            count.next(kFrames, false, kFollows, 0);
        std::uint64_t told = 0, clients = 0;
        for (std::size_t k = 0; k < 300; ++k) {
            for (const Xrun &x : c.xruns) {
                if (x.cycle == k) {
                    ++told;
                    clients += x.client ? 1 : 0;
                }
            }
            count.next(kFrames, false, kFollows, told, told, std::uint32_t(k * kFrames), clients);
        }
        std::vector<std::uint64_t> madeUp;
        for (std::uint64_t w = 1; w <= c.waits + 1; ++w) {
            if (count.caughtUp(w))
                madeUp.push_back(w);
        }
        EXPECT_EQ(madeUp, c.madeUp);
        EXPECT_FALSE(count.clientMayBeLate()) << "the wait never ended";
    }
}

namespace latewait {

// The port's buffer: every event with the frame it went at; room for anything.
class Recorder final : public JackMidiOutput::Sink
{
public:
    std::vector<std::uint32_t> dumpFrames; // each copy's first piece (F0)
    std::uint32_t start = 0;
    std::size_t room() override { return 100000; }
    unsigned char *reserve(std::uint32_t offset, std::size_t size) override
    {
        m_bytes.assign(size, 0);
        m_at = start + offset;
        m_pending = true;
        return m_bytes.data();
    }
    void cycleEnded()
    {
        if (m_pending && !m_bytes.empty() && m_bytes[0] == 0xF0)
            dumpFrames.push_back(m_at);
        m_pending = false;
    }

private:
    std::vector<unsigned char> m_bytes;
    std::uint32_t m_at = 0;
    bool m_pending = false;
};

} // namespace latewait

// A dump of 200 bytes whose copy goes during a wait for a late client: while the wait may yet turn
// out made up, it waits for the server (said) and is not told; made up, it is told left, written
// once; a stand has it written again once that wait has ended, and only then told; a late cycle in
// flight has it written again whatever the wait turned out. On a server that tells a receiver still
// late again (its time-out that short) the wait holds nothing back: a late cycle in flight alone
// has a copy written again, at once when the server has run on time for the look back.
TEST(JackLateWait, ADumpWrittenDuringAWaitLeavesOnceItIsMadeUpAndIsWrittenAgainAfterAStand)
{
    struct Cycle {
        std::size_t from, to; // cycles [from, to)
        JackMidiOutput::LateWait wait;
    };
    const JackMidiOutput::LateWait young1{1, true, 0}, madeUp1{2, true, 2}, stand1{1, false, 0}, none{};
    const JackMidiOutput::LateWait toldAgain1{1, false, 0, true};
    const struct {
        const char *what;
        std::vector<Cycle> cycles; // from cycle 0; none after the last
        std::size_t lateIn;        // the cycle that counts a late cycle (0: none)
        std::size_t copies;
        std::size_t toldFrom;      // the first cycle it may be told left in
        std::size_t toldBy;        // the last (0: any)
        bool saidWaiting;
    } cases[] = {
        {"made up", {{0, 8, young1}, {8, 60, madeUp1}}, 0, 1, 8, 0, true},
        {"a stand, then the wait ended", {{0, 6, young1}, {6, 30, stand1}, {30, 80, none}}, 0, 2, 30, 0, true},
        {"made up, a late cycle in flight", {{0, 8, young1}, {8, 80, madeUp1}}, 1, 2, 8, 0, true},
        // A server that tells a receiver still late again: the wait alone holds nothing back.
        {"told again: the wait alone", {{0, 30, toldAgain1}, {30, 60, none}}, 0, 1, 1, 4, false},
        {"told again, a late cycle in flight", {{0, 30, toldAgain1}, {30, 80, none}}, 1, 2, 3, 10, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Settles after a cycle and some, looks back a cycle, runs on time a cycle before a copy
        // again, gives up never within the test.
        JackMidiOutput out(nullptr, 240, kFrames, kFrames, 1u << 30);
        QByteArray dump(200, '\x11');
        dump[0] = char(0xF0);
        dump[dump.size() - 1] = char(0xF7);
        std::uint64_t id = 0;
        QString error;
        ASSERT_TRUE(out.sendPaced(dump, 0, id, error, 10)) << qPrintable(error);
        Recorder sink;
        std::size_t toldIn = 0;
        bool saidWaiting = false;
        std::uint64_t late = 0;
        for (const Cycle &span : c.cycles) {
            for (std::size_t k = span.from; k < span.to; ++k) {
                sink.start = std::uint32_t(k * kFrames);
                if (c.lateIn != 0 && k == c.lateIn)
                    ++late;
                out.carry(sink, sink.start, kFrames, late, -1, true, span.wait.number != 0, span.wait);
                sink.cycleEnded();
                saidWaiting = saidWaiting || out.waitsForServer() == id;
                out.takeLeft([&](std::uint64_t) { toldIn = k; });
                if (toldIn != 0)
                    break;
            }
            if (toldIn != 0)
                break;
        }
        EXPECT_EQ(sink.dumpFrames.size(), c.copies);
        EXPECT_GE(toldIn, c.toldFrom) << "told left before its wait was decided";
        EXPECT_NE(toldIn, 0u) << "never told left";
        if (c.toldBy != 0) {
            EXPECT_LE(toldIn, c.toldBy) << "held back by a wait that concerns it not";
        }
        EXPECT_EQ(saidWaiting, c.saidWaiting) << "its wait for the server said (or not)";
        EXPECT_EQ(out.waitsForServer(), 0u) << "still said waiting once told";
    }
}
