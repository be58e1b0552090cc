// The editor's JACK transport where a program dump's fate is decided at the edge: a dump cut short
// by the server's stop or the client's close, a late cycle shortly before a dump, a cut of the
// output that is said in moments, a port that goes right after its cut, and a dump sent while the
// output's connection is lost unseen (its notice held up); and a client closed right after its
// server stopped.
#include "support/EventLoopWait.h"
#include "midi/JackTransport.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"
#include "support/JackProbe.h"
#include "support/JackServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <signal.h>
#include <string>
#include <thread>
#include <vector>

namespace {

bool waitFor(const std::function<bool()> &done, int guardMs = 15000)
{
    return TestSupport::waitFor(done, guardMs, 5, 1);
}

// A program dump standing out by its third byte, `size` bytes long.
QByteArray dump(char tag, int size = 300)
{
    QByteArray m(size, char(0x11));
    m[0] = char(0xF0);
    m[1] = char(0x7D);
    m[2] = tag;
    m[size - 1] = char(0xF7);
    return m;
}

// What the transport told of each paced dump.
struct Fates {
    QList<quint64> left;
    QHash<quint64, QString> failed;
    explicit Fates(JackTransport &editor)
    {
        QObject::connect(&editor, &MidiTransport::pacedLeft, &editor, [this](quint64 n) { left << n; });
        QObject::connect(&editor, &MidiTransport::pacedFailed, &editor,
                         [this](quint64 n, const QString &cause) { failed.insert(n, cause); });
    }
    bool told(quint64 n) const { return left.contains(n) || failed.contains(n); }
};

// A server of the test's own (`period` frames a cycle), the simulated instrument on it, and the
// editor's transport on the instrument, which answers; what the transport told of each paced dump.
struct Rig {
    OwnJackServer server;
    SimInstrument instrument;
    std::unique_ptr<SimMidiPorts> ports;
    std::unique_ptr<JackTransport> editor;
    std::unique_ptr<Fates> fates;

    explicit Rig(int period = 256)
        : server(period)
    {
    }
    // Empty when all is up, else what is not.
    QString open(const QString &editorName)
    {
        if (qEnvironmentVariable("RIR5_JACK_SERVER").isEmpty())
            return QStringLiteral("these tests need the test script's JACK server");
        if (!server.start())
            return server.failure();
        ports = std::make_unique<SimMidiPorts>(&instrument);
        if (!ports->isOpen())
            return ports->error();
        editor = std::make_unique<JackTransport>(editorName);
        fates = std::make_unique<Fates>(*editor);
        const QString out = QStringLiteral("rir5:sound");
        const QString in = QStringLiteral("rir5:kbd/knob");
        const bool listed = editor->hasClient() && waitFor([&] {
            return editor->destinations().contains(out, Qt::CaseInsensitive)
                && editor->sources().contains(in, Qt::CaseInsensitive);
        });
        if (!listed || !editor->openInput(MidiTransport::Input::Instrument, in) || !editor->openOutput(out))
            return QStringLiteral("the editor's ports did not open: ") + editor->lastError();
        return JackProbe::waitUntilAnswering(*editor) ? QString() : QStringLiteral("the instrument never answered");
    }
};

struct Untrace {
    ~Untrace() { JackMidiClient::tracedForTests = nullptr; }
};

// The cycle that writes the first piece of the dump tagged `tag` stops the server where it stands
// (SIGSTOP from inside that cycle: no cycle follows), and every byte the editor's client writes from
// that piece on is counted.
struct CutShort {
    static inline std::atomic<char> tag{0};
    static inline std::atomic<qint64> server{0};
    static inline std::atomic<const JackMidiClient *> writer{nullptr};
    static inline std::atomic<std::size_t> written{0};
    static void trace(const JackMidiClient::TraceForTests &t)
    {
        if (t.kind != JackMidiClient::TraceForTests::Kind::Out)
            return;
        const JackMidiClient *by = writer.load();
        if (by == nullptr && t.size > 3 && t.bytes[0] == 0xF0 && t.bytes[1] == 0x7D && char(t.bytes[2]) == tag.load()) {
            writer.store(t.client);
            written.fetch_add(t.size);
            ::kill(pid_t(server.load()), SIGSTOP);
        } else if (by == t.client) {
            written.fetch_add(t.size);
        }
    }
};

// Holds the first notice of the graph the JACK library hands a client once its server has gone (a
// notice the server's orderly stop sends after its shutdown notice: its ports and clients going)
// until `go`, then kHoldMs more, as a busy machine holds that thread inside the record's work: with
// no call that can stop a thread there (the JACK library stops its notice thread wherever it
// stands as the client closes).
struct NoticeAfterTheStop {
    static constexpr int kHoldMs = 300;
    static inline std::atomic<bool> held{false};
    static inline std::atomic<bool> go{false};
    static inline std::atomic<bool> ended{false};
    static inline std::atomic<const JackMidiClient *> target{nullptr};
    static void hold(const JackMidiClient *client)
    {
        if (client != target.load() || !client->serverGone() || held.exchange(true))
            return;
        while (!go.load()) {
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHoldMs);
        while (std::chrono::steady_clock::now() < until) {
        }
        ended = true;
    }
    ~NoticeAfterTheStop() { JackMidiClient::duringNoticeForTests = nullptr; }
};

// Holds the thread that tells the client its server has gone for kHoldMs once it has told it,
// as a busy machine holds the library's own work on that thread.
struct AfterTheShutdownNotice {
    static constexpr int kHoldMs = 300;
    static inline std::atomic<const JackMidiClient *> target{nullptr};
    static void hold(const JackMidiClient *client)
    {
        if (client == target.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(kHoldMs));
    }
    ~AfterTheShutdownNotice() { JackMidiClient::shutdownToldForTests = nullptr; }
};

} // namespace

// The server stops in order (jackd told to end) and sends its last notices (its ports and clients
// going) after its shutdown notice; the client is closed right after (the editor lets the client of
// a stopped server go at once) while the library's notice thread is still at work (a busy
// machine): in a notice of the graph, or in the library's own work around the notices (what it does
// for a client gone holds a lock of the library's). The close waits for the notice under way (cut
// off half done, the record's work would leave the heap or a lock half changed: the editor crashed
// some seconds after the server's stop), then for the thread to end by itself as the server's
// socket closes or to stand in its read (stopped in the library's own work, it left that lock
// held: the close itself then waited on it for good, one close in thirty on two busy cores).
TEST(MidiJackFaults, AClientClosedRightAfterItsServerStoppedCutsNoNoticeShort)
{
    ASSERT_FALSE(qEnvironmentVariable("RIR5_JACK_SERVER").isEmpty()) << "these tests need the test script's JACK server";
    const struct {
        const char *what;
        bool graphNotice; // else the thread is held right after the shutdown notice
    } cases[] = {
        {"a notice of the graph after the stop held", true},
        {"the thread held after the shutdown notice", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OwnJackServer server;
        ASSERT_TRUE(server.start()) << qPrintable(server.failure());
        QString error;
        std::unique_ptr<JackMidiClient> client = JackMidiClient::open("Rir5StopNotices", error);
        ASSERT_NE(client, nullptr) << qPrintable(error);
        ASSERT_GE(client->addPort("in", JackMidiClient::Direction::In, error), 0) << qPrintable(error);
        ASSERT_GE(client->addPort("out", JackMidiClient::Direction::Out, error), 0) << qPrintable(error);
        const NoticeAfterTheStop notice;
        const AfterTheShutdownNotice shutdownHeld;
        NoticeAfterTheStop::target = client.get();
        NoticeAfterTheStop::held = false;
        NoticeAfterTheStop::go = false;
        NoticeAfterTheStop::ended = false;
        AfterTheShutdownNotice::target = client.get();
        if (c.graphNotice)
            JackMidiClient::duringNoticeForTests = &NoticeAfterTheStop::hold;
        else
            JackMidiClient::shutdownToldForTests = &AfterTheShutdownNotice::hold;
        const std::uint64_t stoppedBefore = JackMidiClient::noticeThreadsStoppedForTests.load();
        // Told to end, not waited for: the server may wait for the notice held.
        ::kill(pid_t(server.processId()), SIGTERM);
        if (c.graphNotice) {
            const bool held = waitFor([] { return NoticeAfterTheStop::held.load(); }, 10000);
            NoticeAfterTheStop::go = true;
            ASSERT_TRUE(held) << "no notice came after the server's shutdown notice";
            EXPECT_TRUE(client->serverGone());
        } else {
            ASSERT_TRUE(waitFor([&] { return client->serverGone(); }, 10000)) << "the server's stop was never told";
        }
        client.reset();
        if (c.graphNotice) {
            EXPECT_TRUE(NoticeAfterTheStop::ended.load()) << "the close cut a notice of the graph off half done";
        }
        EXPECT_EQ(JackMidiClient::noticeThreadsStoppedForTests.load(), stoppedBefore)
            << "the close stopped the library's notice thread while it may still have been at work";
        server.stop();
    }
}

namespace {

// Holds each thread the JACK library makes for kHoldMs before it runs, as a machine whose cores
// are all busy can (the library gives up a thread that has not begun within about a second).
struct LateLibraryThreads {
    static constexpr int kHoldMs = 1500;
    static void hold() { std::this_thread::sleep_for(std::chrono::milliseconds(kHoldMs)); }
    LateLibraryThreads() { JackMidiClient::libraryThreadBeginsForTests = &hold; }
    ~LateLibraryThreads() { JackMidiClient::libraryThreadBeginsForTests = nullptr; }
};

} // namespace

// The library's threads (its message thread, a client's notice and process threads) begin late:
// the library waits for them rather than giving them up and freeing what they run on, so an open
// that finds no server says so and one that finds it gives a client that works (its ports there,
// the graph's notices taken); the process goes on after either.
TEST(MidiJackFaults, TheJackLibrarysThreadsBegunLateRunWhatTheyWereStartedFor)
{
    ASSERT_FALSE(qEnvironmentVariable("RIR5_JACK_SERVER").isEmpty()) << "these tests need the test script's JACK server";
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    const QByteArray own = qgetenv("JACK_DEFAULT_SERVER");
    const struct {
        const char *what;
        bool serverThere;
    } cases[] = {
        {"no server answers", false},
        {"the server answers", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.serverThere)
            qputenv("JACK_DEFAULT_SERVER", QByteArrayLiteral("rir5-no-such-server"));
        QString error;
        std::unique_ptr<JackMidiClient> client;
        {
            const LateLibraryThreads late;
            client = JackMidiClient::open("Rir5LateThreads", error);
        }
        qputenv("JACK_DEFAULT_SERVER", own);
        if (!c.serverThere) {
            EXPECT_EQ(client, nullptr);
            EXPECT_EQ(error, QStringLiteral("No JACK server is running."));
            continue;
        }
        ASSERT_NE(client, nullptr) << qPrintable(error);
        ASSERT_GE(client->addPort("out", JackMidiClient::Direction::Out, error), 0) << qPrintable(error);
        // The notice thread took the server's notice of our port; the process thread runs.
        const std::string port = client->name() + ":out";
        EXPECT_TRUE(waitFor([&] { return client->registrations(port) > 0; }, 5000));
        static std::atomic<int> cycles{0};
        cycles = 0;
        JackMidiClient::cycleEndedForTests = [](const JackMidiClient *) { cycles.fetch_add(1); };
        EXPECT_TRUE(waitFor([] { return cycles.load() > 2; }, 5000)) << "no cycle of the client ran";
        JackMidiClient::cycleEndedForTests = nullptr;
        client.reset();
    }
    server.stop();
}

// A dump larger than a cycle carries is under way (its first piece written) when the server stops
// (told to end in that very cycle) or the quit closes the client while the server stands: the
// instrument got a part of it only, so it is told failed, never left (a slot is stored only for a
// dump told left). A dump is left only when its last byte was written.
TEST(MidiJackFaults, ADumpCutShortByTheServersStopOrTheClientsCloseIsNeverToldLeft)
{
    const struct {
        const char *what;
        bool serverDies;
        const char *cause;
    } cases[] = {
        {"the server stops", true, "the JACK server has stopped"},
        {"the quit closes the client", false, "the MIDI output was closed"},
    };
    char tag = 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        const QString problem = rig.open(QStringLiteral("Rir5JackCutShort"));
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
        OwnJackServer &server = rig.server;
        JackTransport &editor = *rig.editor;
        const Fates &fates = *rig.fates;
        // Larger than a cycle carries (a JACK MIDI buffer holds some tens of kilobytes).
        const QByteArray big = dump(++tag, 250000);
        CutShort::tag = tag;
        CutShort::server = server.processId();
        CutShort::writer = nullptr;
        CutShort::written = 0;
        const Untrace untrace;
        JackMidiClient::tracedForTests = &CutShort::trace;
        const quint64 n = editor.sendPaced(big, 0);
        QDeadlineTimer guard(15000);
        while (CutShort::writer.load() == nullptr && !guard.hasExpired())
            QThread::msleep(1);
        ASSERT_NE(CutShort::writer.load(), nullptr) << "the dump was never begun";
        ASSERT_LT(CutShort::written.load(), std::size_t(big.size())) << "written whole in one cycle";
        if (c.serverDies) {
            // Told to end while it stands (an orderly end, which frees its place in JACK's
            // registry): it ends as it goes on, a cycle or so later at most.
            ::kill(pid_t(server.processId()), SIGTERM);
            ::kill(pid_t(server.processId()), SIGCONT);
            server.stop();
        } else {
            editor.shutdownForQuit();
            ::kill(pid_t(server.processId()), SIGCONT);
        }
        ASSERT_TRUE(waitFor([&] { return fates.told(n); })) << "nothing told of the dump";
        // (A cycle or two the server ran as it went on may have written more of it, but not the
        // whole: told failed. Had they written it whole, it did leave.)
        if (fates.left.contains(n)) {
            EXPECT_EQ(CutShort::written.load(), std::size_t(big.size()))
                << "told left with " << CutShort::written.load() << " of " << big.size() << " bytes written";
        } else {
            EXPECT_EQ(fates.failed.value(n).toStdString(), c.cause);
        }
    }
}

namespace {

// A late cycle of the editor's own (a cycle skipped: the frame time every client of this process
// reads moves on by one frame), in the cycle that begins three cycles before the frame the dump
// tagged `tag` is due at, `pauseFrames` after the frame of the dump tagged `tag - 1`: counted two
// cycles or so before the dump's own (well within the look back, never in its cycle).
struct LateBefore {
    static inline std::atomic<char> tag{0};
    static inline std::atomic<std::uint32_t> pauseFrames{0};
    static inline std::atomic<bool> armed{false};
    static inline std::atomic<std::uint32_t> due{0};
    static inline std::atomic<bool> made{false};
    static void trace(const JackMidiClient::TraceForTests &t)
    {
        if (t.kind == JackMidiClient::TraceForTests::Kind::Out && t.size > 3 && t.bytes[0] == 0xF0
            && t.bytes[1] == 0x7D && char(t.bytes[2]) == char(tag.load() - 1) && !made.load()) {
            // (Its last copy, should a late cycle of a loaded machine have it written again.)
            due = t.frameTime + t.offset + pauseFrames.load();
            armed = true;
        } else if (t.kind == JackMidiClient::TraceForTests::Kind::Cycle && armed.load()
                   && static_cast<std::int32_t>(t.frameTime + 3 * t.frames - due.load()) >= 0) {
            armed = false;
            made = true;
            JackMidiClient::frameShiftForTests.fetch_add(1);
        }
    }
};

} // namespace

// A receiver held up by its machine falls late as the server tells one xrun, and may miss what
// comes for some tens of milliseconds after: a dump whose first piece goes two cycles after a late
// cycle (a dozen milliseconds) may have been lost, and is written again (told left once a copy met
// no late cycle).
TEST(MidiJackFaults, ALateCycleShortlyBeforeADumpHasItWrittenAgain)
{
    Rig rig(256);
    const QString problem = rig.open(QStringLiteral("Rir5JackLateBefore"));
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    JackTransport &editor = *rig.editor;
    const Fates &fates = *rig.fates;
    const SimInstrument &instrument = rig.instrument;
    constexpr int pauseMs = 300;
    LateBefore::tag = 21;
    LateBefore::pauseFrames = std::uint32_t(pauseMs) * 48000 / 1000;
    LateBefore::armed = false;
    LateBefore::made = false;
    const Untrace untrace;
    JackMidiClient::tracedForTests = &LateBefore::trace;
    const quint64 first = editor.sendPaced(dump(20), 0);
    const quint64 n = editor.sendPaced(dump(21), pauseMs);
    ASSERT_TRUE(waitFor([&] { return fates.told(first) && fates.told(n); }));
    EXPECT_TRUE(LateBefore::made.load()) << "no late cycle made";
    EXPECT_TRUE(fates.left.contains(n)) << qPrintable(fates.failed.value(n));
    EXPECT_TRUE(waitFor([&] { return instrument.received().count(dump(21)) >= 2; }, 3000))
        << "a dump two cycles after a late cycle was written " << instrument.received().count(dump(21))
        << " time(s): it may have been lost";
}

// A patchbay cuts the editor's output from the instrument while a dump is held for its moment: the
// window goes off line at once, the cut is said in moments ("was disconnected"), and the dump is
// told failed with it. When the instrument's port goes right after its cut (as JACK tells a port
// that leaves: its connections cut, then the port gone), it is said gone, and so is the dump.
TEST(MidiJackFaults, ACutIsSaidInMomentsAndAPortThatGoesRightAfterItsCutIsSaidGone)
{
    const struct {
        const char *what;
        bool goes;
        const char *cause;
    } cases[] = {
        {"cut", false, "the MIDI port RIR5:SOUND was disconnected"},
        {"cut, then gone", true, "the MIDI port RIR5:SOUND has gone"},
    };
    char tag = 30;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The port must go within moments of the cut (a loaded machine can take longer to close a
        // client): tried again when it did not.
        bool tried = false;
        for (int attempt = 0; attempt < 3 && !tried; ++attempt) {
            SCOPED_TRACE(attempt);
            Rig rig;
            const QString problem = rig.open(QStringLiteral("Rir5JackCutSaid"));
            ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
            JackTransport &editor = *rig.editor;
            const Fates &fates = *rig.fates;
            // Held for its pause (a minute) after the one before it left.
            const quint64 first = editor.sendPaced(dump(++tag), 0);
            ASSERT_TRUE(waitFor([&] { return fates.told(first); }));
            const quint64 held = editor.sendPaced(dump(++tag), JackMidiClient::kLongestPauseMs);
            QStringList said;
            QElapsedTimer sinceOff;
            qint64 saidAfterMs = -1;
            qint64 goneAfterMs = -1;
            QObject::connect(&editor, &MidiTransport::offLine, &editor, [&] {
                if (sinceOff.isValid())
                    return;
                sinceOff.start();
                if (c.goes) {
                    rig.ports->close();
                    goneAfterMs = sinceOff.elapsed();
                }
            });
            QObject::connect(&editor, &MidiTransport::connectionLost, &editor, [&](const QString &why) {
                said << why;
                if (saidAfterMs < 0 && sinceOff.isValid())
                    saidAfterMs = sinceOff.elapsed();
            });
            jack_status_t status{};
            jack_client_t *patchbay = jack_client_open("Rir5Patchbay", JackNoStartServer, &status);
            ASSERT_NE(patchbay, nullptr);
            const QByteArray ours = (editor.jackClientName() + QStringLiteral(":outport")).toLocal8Bit();
            EXPECT_EQ(jack_disconnect(patchbay, ours.constData(), "RIR5:SOUND"), 0);
            jack_client_close(patchbay);
            ASSERT_TRUE(waitFor([&] { return !said.isEmpty() && fates.told(held); }, 10000))
                << "said: " << qPrintable(said.join(u'|'));
            if (c.goes && goneAfterMs > 50)
                continue; // the port went too long after the cut to tell
            tried = true;
            ASSERT_TRUE(sinceOff.isValid()) << "said before going off line";
            EXPECT_LT(saidAfterMs, 1000) << "the cut's words came late";
            const QString words = QStringLiteral("T") + QString::fromLatin1(c.cause).mid(1);
            EXPECT_EQ(said.front().left(words.size()).toStdString(), words.toStdString());
            EXPECT_EQ(fates.failed.value(held, QStringLiteral("told left")).toStdString(), c.cause);
        }
        EXPECT_TRUE(tried) << "the port never went within moments of its cut";
    }
}

namespace {

// The JACK library's notice thread of every client here held as the server tells a connection
// made or cut, before the client's record takes it (as a busy machine holds it), while `notices`;
// and every question a client asks the JACK library about the graph held (the output's peer watch
// among them) while `questions`. Let go at the end.
struct GraphHolds {
    static inline std::atomic<bool> notices{false};
    static inline std::atomic<bool> questions{false};
    GraphHolds()
    {
        JackMidiClient::beforeConnectionNoticeForTests = [] {
            while (notices.load())
                QThread::msleep(1);
        };
        JackMidiClient::graphQueryForTests = [](const JackMidiClient *) {
            while (questions.load())
                QThread::msleep(1);
        };
    }
    ~GraphHolds()
    {
        notices = false;
        questions = false;
        JackMidiClient::beforeConnectionNoticeForTests = nullptr;
        JackMidiClient::graphQueryForTests = nullptr;
    }
    GraphHolds(const GraphHolds &) = delete;
    GraphHolds &operator=(const GraphHolds &) = delete;
};

// The frame time of the last process cycle begun (of any client here), and the copies written of
// the dump tagged `tag`.
struct DumpCopies {
    static inline std::atomic<char> tag{0};
    static inline std::atomic<int> copies{0};
    static inline std::atomic<std::uint32_t> frame{0};
    static void trace(const JackMidiClient::TraceForTests &t)
    {
        if (t.kind == JackMidiClient::TraceForTests::Kind::Cycle)
            frame.store(t.frameTime);
        else if (t.kind == JackMidiClient::TraceForTests::Kind::Out && t.size > 3 && t.bytes[0] == 0xF0
                 && t.bytes[1] == 0x7D && char(t.bytes[2]) == tag.load())
            copies.fetch_add(1);
    }
    explicit DumpCopies(char watched)
    {
        tag = watched;
        copies = 0;
        JackMidiClient::tracedForTests = &trace;
    }
    ~DumpCopies() { JackMidiClient::tracedForTests = nullptr; }
    DumpCopies(const DumpCopies &) = delete;
    DumpCopies &operator=(const DumpCopies &) = delete;
};

// The event loop turns for `ms` at least, and until the cycles have run `frames` frames more.
void spinFor(int ms, std::uint32_t frames)
{
    const std::uint32_t from = DumpCopies::frame.load();
    const auto ran = [from] { return std::int64_t(static_cast<std::int32_t>(DumpCopies::frame.load() - from)); };
    QDeadlineTimer until(ms);
    QDeadlineTimer guard(ms + 15000);
    while ((!until.hasExpired() || ran() < std::int64_t(frames)) && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

// The output loses its connection to the instrument while the client's record still says it is
// connected (a patchbay cuts it, and the notice of the cut is held up on the JACK library's notice
// thread, as a busy machine holds it): right after the editor connected it anew, before the cycles
// ever carried the connection (the output's settle bound passes, and the record's word alone
// counts), or once they carried it. A program dump sent meanwhile is written into a port the
// process cycle's graph has no connection of past every bound (the output's wait for the cycles to
// carry the connection, the gate's wait for the graph and the record to agree): it is never
// written there, never told left (a slot would be stored as in the instrument), and once the
// notice comes it is told failed with the cut.
TEST(MidiJackFaults, ADumpSentWhileTheOutputsConnectionIsLostUnseenIsNeverToldLeft)
{
    enum When { BeforeCarried, OnceCarried };
    const struct {
        const char *what;
        When when;
    } cases[] = {
        {"cut right after the editor's connect, before the cycles carried it", BeforeCarried},
        {"cut once the cycles carried the connection", OnceCarried},
    };
    char tag = 50;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        const QString problem = rig.open(QStringLiteral("Rir5JackLostUnseen"));
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
        JackTransport &editor = *rig.editor;
        const Fates &fates = *rig.fates;
        const SimInstrument &instrument = rig.instrument;
        jack_status_t status{};
        jack_client_t *patchbay = jack_client_open("Rir5LostUnseenPatchbay", JackNoStartServer, &status);
        ASSERT_NE(patchbay, nullptr);
        const struct Close {
            jack_client_t *c;
            ~Close() { jack_client_close(c); }
        } closePatchbay{patchbay};
        const QByteArray ours = (editor.jackClientName() + QStringLiteral(":outport")).toLocal8Bit();
        const DumpCopies copies(++tag);
        const GraphHolds holds;
        // The graph read again once the notices so far were quiet (it would put a record held
        // from its notices right): the record is the server's.
        const auto readAgain = [] { spinFor(JackMidiClient::kReadAgainQuietMs + 300, 0); };
        if (c.when == BeforeCarried) {
            ASSERT_EQ(jack_disconnect(patchbay, ours.constData(), "RIR5:SOUND"), 0);
            ASSERT_TRUE(waitFor([&] { return editor.isLost(); }, 5000)) << "the cut was not taken";
            readAgain();
            // Connected anew by the editor (the musician picks the port again), the output's peer
            // watch held, and cut again before it looks.
            GraphHolds::notices = true;
            GraphHolds::questions = true;
            ASSERT_TRUE(editor.openOutput(QStringLiteral("rir5:sound"))) << qPrintable(editor.lastError());
            ASSERT_EQ(editor.outputStateForTests(), 1) << "the record did not take the editor's connect";
            ASSERT_EQ(jack_disconnect(patchbay, ours.constData(), "RIR5:SOUND"), 0);
            spinFor(0, 4 * 256);
            GraphHolds::questions = false;
        } else {
            readAgain();
            GraphHolds::notices = true;
            ASSERT_EQ(jack_disconnect(patchbay, ours.constData(), "RIR5:SOUND"), 0);
            spinFor(0, 4 * 256);
        }
        ASSERT_EQ(editor.outputStateForTests(), 1) << "the record heard of the cut";
        // (A pause that keeps its give-up bound past the holds: it waits for no earlier dump.)
        const quint64 n = editor.sendPaced(dump(tag), 3000);
        // Past the output's settle bound and the gate's bound for the graph to agree, a margin more.
        spinFor(JackTransport::SettleWaitMs + 1600, (JackTransport::SettleWaitMs + 1600) * 48);
        EXPECT_FALSE(fates.left.contains(n)) << "told left though it never reached the instrument";
        EXPECT_EQ(DumpCopies::copies.load(), 0) << "written into a port with no connection";
        GraphHolds::notices = false;
        ASSERT_TRUE(waitFor([&] { return fates.told(n); }, 10000)) << "nothing told of the dump";
        EXPECT_EQ(fates.failed.value(n, QStringLiteral("told left")).toStdString(),
                  "the MIDI port RIR5:SOUND was disconnected");
        EXPECT_FALSE(instrument.received().contains(dump(tag)));
    }
}
