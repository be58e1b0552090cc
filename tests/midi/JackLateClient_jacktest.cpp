// How the JACK client knows a receiver late, over JACK servers of the test's own: what it reads of
// its server as it opens (whether the server waits for a late client, its client time-out),
// however the server was started, the safe side where it cannot read it, and which of the
// server's xruns it takes as a client's late cycle.
#include "support/EventLoopWait.h"
#include "midi/JackMidiClient.h"
#include "support/JackOnePort.h"
#include "support/JackServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <csignal>
#include <jack/midiport.h>
#include <memory>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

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

// A JACK server started as musicians start one some other way than the tests' own: from a copy of
// jackd under another name, through `exec -a` (its command line's first word any name), its
// options given as `options`; `named`: by -n, else by JACK_DEFAULT_SERVER in its environment (a
// server whose command line does not say which it is). Stopped (SIGTERM, so that it leaves JACK's
// registry) at the end, and with the test's process however that ends.
class ServerStartedAs
{
public:
    ServerStartedAs(const QString &shownName, const QStringList &options, bool named)
        : m_name(QStringLiteral("%1-as-%2-%3")
                     .arg(qEnvironmentVariable("RIR5_JACK_SERVER", QStringLiteral("rir5-J")))
                     .arg(QCoreApplication::applicationPid())
                     .arg(++s_started))
        , m_saved(qgetenv("JACK_DEFAULT_SERVER"))
    {
        const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
        const QString copy = m_dir.filePath(QStringLiteral("mixserver"));
        if (jackd.isEmpty() || !QFile::copy(jackd, copy)) {
            m_failure = QStringLiteral("no copy of jackd");
            return;
        }
        const pid_t parent = ::getpid();
        m_process.setChildProcessModifier([parent] {
            if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent)
                ::_exit(127);
        });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("JACK_NO_AUDIO_RESERVATION"), QStringLiteral("1"));
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), m_name);
        m_process.setProcessEnvironment(env);
        m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("log")));
        m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("log")), QIODevice::Append);
        QStringList args{QStringLiteral("-c"), QStringLiteral("exec -a \"$0\" \"$@\""), shownName, copy};
        if (named)
            args << QStringLiteral("-n") << m_name;
        args << options << QStringLiteral("-d") << QStringLiteral("dummy") << QStringLiteral("-r") << QStringLiteral("48000")
             << QStringLiteral("-p") << QStringLiteral("256");
        m_process.start(QStringLiteral("bash"), args);
        if (!m_process.waitForStarted()) {
            m_failure = QStringLiteral("bash did not start");
            return;
        }
        qputenv("JACK_DEFAULT_SERVER", m_name.toLocal8Bit());
        QDeadlineTimer guard(15000);
        while (m_process.state() == QProcess::Running && !guard.hasExpired()) {
            QString error;
            if (JackMidiClient::open("Rir5ServerCheck", error) != nullptr)
                return;
            QThread::msleep(20);
        }
        m_failure = QStringLiteral("the server did not answer");
    }
    ~ServerStartedAs()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
        qputenv("JACK_DEFAULT_SERVER", m_saved);
    }
    QString failure() const { return m_failure; }

private:
    static inline int s_started = 0;
    QTemporaryDir m_dir;
    QString m_name;
    QByteArray m_saved;
    QString m_failure;
    QProcess m_process;
};

} // namespace

// Whether the server waits for a late client and its client time-out, as the client reads them
// when it opens, however the server was started: the tests' own servers (jackd -S -r, no -t: 500
// ms), a copy of jackd under another name through `exec -a`, its time-out given as `--time`, or
// realtime (jackd's default) with none given (two periods: 10.7 ms at 256 frames, 48 kHz). A server
// whose command line does not name it (its name from its environment) is not read: the client
// takes the safe side, a server that does not wait for a late client, with a long time-out. A
// server that goes on without a late client after 80 ms or less tells a receiver still late again,
// and a late cycle there concerns what went from its time-out before (the cycle before, at two
// periods).
TEST(JackLateClient, TheClientReadsHowItsServerTreatsALateClientHoweverItWasStarted)
{
    constexpr int kMargin = JackMidiClient::kLateClientMarginMs;
    constexpr int kShort = JackMidiClient::kShortTimeoutMarginMs;
    constexpr std::uint32_t kPeriod = 256, kFiftyMs = 2400;
    static_assert(JackMidiClient::kLateLookBackMs == 50 && JackMidiClient::kInFlightLookBackCycles == 1);
    const struct {
        const char *what;
        const char *shownAs; // null: the tests' own server
        bool named;
        bool synchronous;
        QStringList options;
        bool known;
        int waitMs; // lateClientWaitMs()
        bool toldAgain;                // lateClientToldAgain()
        std::uint32_t lookBackFrames; // lateLookBackFrames() at 256 frames
    } cases[] = {
        {"jackd -S -r", nullptr, true, true, {}, true, 500 + kMargin, false, kFiftyMs},
        {"jackd -r", nullptr, true, false, {}, true, 500 + kMargin, false, kPeriod},
        {"jackd -r -t 300", nullptr, true, false, {QStringLiteral("-t"), QStringLiteral("300")}, true, 300 + kMargin, false, kPeriod},
        {"jackd -r -t 10: two periods", nullptr, true, false, {QStringLiteral("-t"), QStringLiteral("10")}, true, 11 + kShort, true,
         kPeriod},
        {"jackd -r -t 40", nullptr, true, false, {QStringLiteral("-t"), QStringLiteral("40")}, true, 40 + kShort, true, 1920},
        {"a copy as mixserver, --time 5000", "mixserver", true, false, {QStringLiteral("--time"), QStringLiteral("5000")}, true,
         5000 + kMargin, false, kPeriod},
        {"a copy shown as audio-engine, -S realtime", "audio-engine", true, true, {QStringLiteral("-S")}, true, 11 + kMargin, false,
         kFiftyMs},
        {"a server named by its environment, -S -t 1000", "mixserver", false, true,
         {QStringLiteral("-S"), QStringLiteral("-t"), QStringLiteral("1000")}, true, 1000 + kMargin, false, kFiftyMs},
        {"a server not read, -S -t 1000", "mixserver", true, true, {QStringLiteral("-S"), QStringLiteral("-t"), QStringLiteral("1000")},
         false, JackServerSettings::kUnknownTimeoutMs + kMargin, false, kFiftyMs},
    };
    QTemporaryDir noRegistry;
    ASSERT_TRUE(noRegistry.isValid());
    const QByteArray noRegistryPath = noRegistry.path().toLocal8Bit();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<OwnJackServer> own;
        std::unique_ptr<ServerStartedAs> other;
        if (c.shownAs == nullptr) {
            own = std::make_unique<OwnJackServer>(256, c.options, c.synchronous);
            ASSERT_TRUE(own->start()) << qPrintable(own->failure());
        } else {
            other = std::make_unique<ServerStartedAs>(QString::fromLatin1(c.shownAs), c.options, c.named);
            ASSERT_TRUE(other->failure().isEmpty()) << qPrintable(other->failure());
        }
        QString error;
        JackServerSettings::registryDirForTests = c.known ? nullptr : noRegistryPath.constData();
        const std::unique_ptr<JackMidiClient> client = JackMidiClient::open("Rir5LateClient", error);
        JackServerSettings::registryDirForTests = nullptr;
        ASSERT_NE(client, nullptr) << qPrintable(error);
        EXPECT_EQ(client->serverSettings().known, c.known);
        EXPECT_EQ(client->serverSettings().synchronous, c.known && c.synchronous);
        EXPECT_EQ(client->lateClientWaitMs(), c.waitMs);
        EXPECT_EQ(client->lateClientToldAgain(), c.toldAgain);
        EXPECT_EQ(client->lateLookBackFrames(256), c.lookBackFrames);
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

namespace {

// A client with one MIDI input that counts the SysEx messages it received, and whose process cycle
// sleeps once when asked (saying when it begins), as a receiver that falls behind and stays behind.
struct StalledReceiver : JackOnePort {
    std::atomic<int> sleepMs{0};
    std::atomic<bool> asleep{false};
    std::atomic<int> received{0};
    ~StalledReceiver() { close(); }
    bool open() { return openClient("Rir5Stalled") && activate("in", JackPortIsInput, &StalledReceiver::process, this); }
    static int process(jack_nframes_t frames, void *arg)
    {
        auto *self = static_cast<StalledReceiver *>(arg);
        void *buffer = jack_port_get_buffer(self->port, frames);
        for (jack_nframes_t e = 0, n = jack_midi_get_event_count(buffer); e < n; ++e) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, e) == 0 && event.size > 0 && event.buffer[0] == 0xF0)
                self->received.fetch_add(1);
        }
        if (const int ms = self->sleepMs.exchange(0); ms > 0) {
            self->asleep = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            self->asleep = false;
        }
        return 0;
    }
};

} // namespace

// A receiver held up 1 s on a server that goes on without a late client for 1.5 s (its time-out)
// and tells nothing meanwhile, which the client cannot read (no entry in the registry it reads): it
// does not know the time-out. A dump written 700 ms into the stall (past 500 ms, jackd's default
// time-out, the safe side's old guess) is not told left until a copy of it has arrived.
TEST(JackLateClient, OverAServerNotReadADumpIsToldLeftOnlyOnceACopyOfItArrived)
{
    ServerStartedAs server(QStringLiteral("mixserver"), {QStringLiteral("-t"), QStringLiteral("1500")}, false);
    ASSERT_TRUE(server.failure().isEmpty()) << qPrintable(server.failure());
    QTemporaryDir noRegistry;
    ASSERT_TRUE(noRegistry.isValid());
    const QByteArray noRegistryPath = noRegistry.path().toLocal8Bit();
    JackServerSettings::registryDirForTests = noRegistryPath.constData();
    struct Read {
        ~Read() { JackServerSettings::registryDirForTests = nullptr; }
    } readAgain;
    StalledReceiver receiver;
    ASSERT_TRUE(receiver.open());
    std::atomic<bool> told{false};
    std::atomic<bool> late{false};
    std::atomic<int> arrivedWhenTold{-1};
    QString error;
    const std::unique_ptr<JackMidiClient> client = JackMidiClient::open(
        "Rir5LateClient", error, {}, {}, {}, MidiBytes::MaxSysexSize,
        [&](int, std::uint64_t) {
            arrivedWhenTold = receiver.received.load();
            told = true;
        },
        [&](int, std::uint64_t) { late = true; });
    ASSERT_NE(client, nullptr) << qPrintable(error);
    ASSERT_FALSE(client->serverSettings().known);
    const int out = client->addPort("out", JackMidiClient::Direction::Out, error);
    ASSERT_GE(out, 0) << qPrintable(error);
    ASSERT_TRUE(client->connectTo(out, "Rir5Stalled:in", error)) << qPrintable(error);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    receiver.sleepMs = 1000;
    ASSERT_TRUE(waitFor([&] { return receiver.asleep.load(); }, 5000)) << "the receiver never ran";
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    QByteArray dump(200, '\x11');
    dump[0] = char(0xF0);
    dump[dump.size() - 1] = char(0xF7);
    std::uint64_t id = 0;
    ASSERT_TRUE(client->sendPaced(out, dump, 0, id, error)) << qPrintable(error);
    ASSERT_TRUE(waitFor([&] { return told.load() || late.load(); }, 30000)) << "the dump was never decided";
    if (told) {
        EXPECT_GE(arrivedWhenTold.load(), 1) << "told left before any copy of it arrived";
    }
    waitFor([&] { return receiver.received.load() > 0; }, 2000);
    EXPECT_TRUE(receiver.received.load() > 0 || late.load()) << "told left, never arrived";
}
