// The editor (editor_under_signal: the editor's own run, a program added to its library) over a
// JACK server of the test's own that stops answering (SIGSTOP, as a wedged driver or a server
// under a debugger does): its quit still writes every store and ends, and a start over the
// paused server leaves the window answering. The server is let go on (SIGCONT) at the end.
#include "midi/JackMidiClient.h"
#include "support/JackServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>

namespace {

// Far beyond what the quit takes (a few seconds of bounded waits on the frozen server): a
// guard against a hang only.
constexpr int kEndGuardMs = 30000;

bool waitFor(const std::function<bool()> &done, int guardMs)
{
    QDeadlineTimer guard(guardMs);
    while (!done() && !guard.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

// The editor on `server`, in a data home of its own, until it says it is ready.
class Editor
{
public:
    Editor(const OwnJackServer &server, const QByteArray &programName)
        : m_home(TestSupport::makeTempDir(QStringLiteral("frozen-jack")))
        , m_name(programName)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server.name());
        env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
        m_process.setProcessEnvironment(env);
        m_process.setProgram(QStringLiteral(RIR5_EDITOR_UNDER_SIGNAL));
        m_process.setArguments({QString::fromLatin1(programName)});
    }
    ~Editor()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool startUntilReady()
    {
        m_process.start();
        if (!m_process.waitForStarted(60000))
            return false;
        QByteArray out;
        while (!out.contains("ready\n") && m_process.state() == QProcess::Running && m_process.waitForReadyRead(60000))
            out += m_process.readAllStandardOutput();
        return out.contains("ready\n");
    }
    pid_t pid() const { return static_cast<pid_t>(m_process.processId()); }
    // Sends `signal` and waits (within the guard) for the end; false when it did not end.
    bool endBy(int signal)
    {
        ::kill(pid(), signal);
        return m_process.waitForFinished(kEndGuardMs);
    }
    int exitCode() const { return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1; }
    QByteArray errors() { return m_process.readAllStandardError(); }
    // The stores every quit writes, and the session's library addition among them.
    void expectEveryStoreWritten()
    {
        const QString folder = m_home + QStringLiteral("/Larkspire/");
        EXPECT_TRUE(TestSupport::readFile(folder + QStringLiteral("zedave.ini")).contains(m_name))
            << "the session's library addition was lost";
        for (const char *file : {"RIR5_all_data.dat", "zor5ezu.ini", "vudazidiz5.ini", "rir5rf.ini"})
            EXPECT_TRUE(QFileInfo(folder + QLatin1String(file)).isFile()) << file << " not written";
    }

private:
    QString m_home;
    QByteArray m_name;
    QProcess m_process;
};

// Whether the server lists a port of the editor's client.
bool editorPortsListed()
{
    QString error;
    auto probe = JackMidiClient::open("Rir5FrozenProbe", error);
    if (!probe)
        return false;
    const std::vector<std::string> ports = probe->ports(JackMidiClient::Direction::Out);
    return std::any_of(ports.begin(), ports.end(), [](const std::string &p) { return p.rfind("Rir5Editor", 0) == 0; });
}

} // namespace

// The quit (here a kill) with the server frozen under the editor's client: every store is
// written and the editor ends, although the server answers nothing.
TEST(EditorFrozenJack, TheQuitWritesEveryStoreAndEndsWhileTheServerIsPaused)
{
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    Editor editor(server, "Kept while frozen");
    ASSERT_TRUE(editor.startUntilReady()) << editor.errors().constData();
    // The editor's client is made: the quit has ports and a client to close.
    ASSERT_TRUE(waitFor(editorPortsListed, 15000)) << "the editor made no JACK client";
    server.pause(true);
    const bool ended = editor.endBy(SIGTERM);
    server.pause(false);
    ASSERT_TRUE(ended) << "still running with the server paused";
    EXPECT_EQ(editor.exitCode(), 0) << editor.errors().constData();
    editor.expectEveryStoreWritten();
}

// A start while the server is paused: the editor cannot make its client, and says so, but its
// window answers all along; a kill some seconds later is taken at once, every store written.
TEST(EditorFrozenJack, AStartOverThePausedServerLeavesTheWindowAnswering)
{
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    server.pause(true);
    Editor editor(server, "Started while frozen");
    ASSERT_TRUE(editor.startUntilReady()) << editor.errors().constData();
    // Past the moments the start first looks for its client (the status tick, the search).
    QDeadlineTimer running(5000);
    while (!running.hasExpired())
        QThread::msleep(50);
    const bool ended = editor.endBy(SIGTERM);
    server.pause(false);
    ASSERT_TRUE(ended) << "the editor did not take the signal: its event loop is held";
    EXPECT_EQ(editor.exitCode(), 0) << editor.errors().constData();
    editor.expectEveryStoreWritten();
}
