// How the JACK client knows a receiver late, over JACK servers of the test's own: what it reads of
// its server as it opens (whether the server waits for a late client, its client time-out), and
// which of the server's xruns it takes as a client's late cycle.
#include "support/EventLoopWait.h"
#include "midi/JackMidiClient.h"
#include "support/JackOnePort.h"
#include "support/JackServer.h"

#include <QStringList>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <memory>
#include <thread>

namespace {

bool waitFor(const std::function<bool()> &done, int guardMs)
{
    return TestSupport::waitFor(done, guardMs, 5, 1);
}

// A client with one MIDI input whose process cycle sleeps once when asked, as a receiver held up
// by its machine.
struct Sleeper : JackOnePort {
    std::atomic<int> sleepMs{0};
    ~Sleeper() { close(); }
    bool open() { return openClient("Rir5Sleeper") && activate("in", JackPortIsInput, &Sleeper::process, this); }
    static int process(jack_nframes_t, void *arg)
    {
        const int ms = static_cast<Sleeper *>(arg)->sleepMs.exchange(0);
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return 0;
    }
};

} // namespace

// Whether the server waits for a late client (jackd -S) and its client time-out (-t, 500 ms unless
// given), as the client reads them when it opens.
TEST(JackLateClient, TheClientReadsWhetherItsServerWaitsForALateClientAndItsTimeOut)
{
    const struct {
        const char *what;
        bool synchronous;
        QStringList options;
        int timeoutMs;
    } cases[] = {
        {"jackd -S", true, {}, 500},
        {"jackd", false, {}, 500},
        {"jackd -t 300", false, {QStringLiteral("-t"), QStringLiteral("300")}, 300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OwnJackServer server(256, c.options, c.synchronous);
        ASSERT_TRUE(server.start()) << qPrintable(server.failure());
        QString error;
        const std::unique_ptr<JackMidiClient> client = JackMidiClient::open("Rir5LateClient", error);
        ASSERT_NE(client, nullptr) << qPrintable(error);
        EXPECT_TRUE(client->serverSettings().known);
        EXPECT_EQ(client->serverSettings().synchronous, c.synchronous);
        EXPECT_EQ(client->serverSettings().clientTimeoutMs, c.timeoutMs);
    }
}

// An xrun told as a client falls late leaves the server's last delay there, which the client may
// have read at no notice yet: as it opens, the delay there is one read already. So a receiver that
// falls late right after the client opened is told as a client's late cycle, however late the
// server itself ran before (its own late cycle brings a delay of its own, taken once).
TEST(JackLateClient, AReceiverLateRightAfterTheClientOpenedIsAClientsLateCycle)
{
    const struct {
        const char *what;
        bool serverRanLate;
    } cases[] = {
        {"the server ran late before the client opened", true},
        {"the server ran on time", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OwnJackServer server(256, {}, false);
        ASSERT_TRUE(server.start()) << qPrintable(server.failure());
        Sleeper receiver;
        ASSERT_TRUE(receiver.open());
        if (c.serverRanLate) {
            server.pause(true); // returns once it stands, some 100 ms later
            server.pause(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        QString error;
        const std::unique_ptr<JackMidiClient> client = JackMidiClient::open("Rir5LateClient", error);
        ASSERT_NE(client, nullptr) << qPrintable(error);
        receiver.sleepMs = 40;
        ASSERT_TRUE(waitFor([&] { return receiver.sleepMs.load() == 0; }, 5000)) << "the receiver never ran";
        waitFor([&] { return client->lateXruns() + client->serverLateCycles() > 0; }, 2000);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_GE(client->lateXruns(), 1u) << "the receiver's late cycle was taken as the server's own ("
                                           << client->serverLateCycles() << " of the server's own)";
    }
}
