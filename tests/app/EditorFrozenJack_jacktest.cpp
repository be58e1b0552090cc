// The editor (editor_under_signal: the editor's own run, a program added to its library) over a
// JACK server of the test's own that stops answering (SIGSTOP, as a wedged driver or a server
// under a debugger does): its quit still writes every store and ends, and a start over the
// paused server leaves the window answering. The server is let go on (SIGCONT) at the end.
// Then the server that is not there yet as the editor starts, or paused through its start, with
// the simulated instrument on it: the editor takes it when it comes and asks the instrument.
#include "support/EventLoopWait.h"
#include "midi/JackMidiClient.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"
#include "support/JackServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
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
    return TestSupport::waitFor(done, guardMs, 20, 5);
}

// The editor on `server`, in a data home of its own, until it says it is ready. `mode` is
// editor_under_signal's second argument ("midi": it says what its MIDI does, line by line).
class Editor
{
public:
    Editor(const OwnJackServer &server, const QByteArray &programName, const QString &mode = QString())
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
        QStringList arguments{QString::fromLatin1(programName)};
        if (!mode.isEmpty())
            arguments << mode;
        m_process.setArguments(arguments);
    }
    // The instrument's ports saved by the last session, as the MIDI setup window saves them.
    void savePorts(const QString &output, const QString &input)
    {
        const QString folder = m_home + QStringLiteral("/Larkspire/");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QStringList lines{QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("-1"), input, QString(),
                                output, QStringLiteral("off"), QStringLiteral("on"), QStringLiteral("off"),
                                QStringLiteral("off")};
        QFile file(folder + QStringLiteral("vudazidiz5.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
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
        return waitForLine("ready", 60000);
    }
    // Waits (the event loop running, within the guard) until the editor has said `line`.
    bool waitForLine(const QByteArray &line, int guardMs)
    {
        return waitFor([&] {
            m_out += m_process.readAllStandardOutput();
            return m_out.contains(line + '\n') || m_process.state() != QProcess::Running;
        }, guardMs) && m_out.contains(line + '\n');
    }
    // Every line said on stdout so far.
    QList<QByteArray> lines()
    {
        m_out += m_process.readAllStandardOutput();
        return m_out.split('\n');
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
    QByteArray m_out;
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

namespace {

const QByteArray kDeviceInquiry = QByteArray::fromHex("F07E7F0601F7");
const QByteArray kEditBufferRequest = QByteArray::fromHex("F0105A06F7");

int linesSaying(const QList<QByteArray> &lines, const QByteArray &text)
{
    return int(std::count_if(lines.begin(), lines.end(), [&](const QByteArray &l) { return l.contains(text); }));
}

} // namespace

// The editor started before the JACK server (a login script or the JACK control program starts
// it later), with the instrument's ports saved: its one notice says no server runs; once the
// server is there its client is taken without a hand on the MIDI setup, the saved ports open as
// the instrument's appear, the instrument is asked and the editor is on line. The server's state
// is said once each way, whatever number of clients were tried meanwhile.
TEST(EditorJackLate, AServerStartedAfterTheEditorIsTakenAndTheInstrumentAsked)
{
    OwnJackServer server; // its name chosen, not started: the editor finds no server
    Editor editor(server, "Started before the server", QStringLiteral("midi"));
    ASSERT_NO_FATAL_FAILURE(editor.savePorts(QStringLiteral("RIR5:SOUND"), QStringLiteral("RIR5:KBD/KNOB")));
    ASSERT_TRUE(editor.startUntilReady()) << editor.errors().constData();
    ASSERT_TRUE(editor.waitForLine("told: Couldn't create a MIDI Client...", 15000)) << editor.errors().constData();
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    EXPECT_TRUE(editor.waitForLine("on line", 20000)) << "never on line";
    EXPECT_TRUE(instrument.received().contains(kDeviceInquiry));
    const bool ended = editor.endBy(SIGTERM);
    ASSERT_TRUE(ended);
    EXPECT_EQ(editor.exitCode(), 0);
    const QList<QByteArray> errors = editor.errors().split('\n');
    EXPECT_EQ(linesSaying(errors, "JACK: No JACK server is running."), 1);
    EXPECT_EQ(linesSaying(errors, "JACK: the server answers again."), 1);
    EXPECT_EQ(linesSaying(editor.lines(), "told: "), 1) << "a notice at a retry";
}

// The server paused while the editor starts (a wedged driver, a server under a debugger), with
// the instrument on it: the start's edit-buffer request falls due while the editor's client is
// still in the making; it goes out once the server goes on and the client and its saved ports are
// there, so the panel shows what the instrument holds.
TEST(EditorJackLate, AServerPausedThroughTheStartStillHasTheEditBufferAsked)
{
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    Editor editor(server, "Started while paused", QStringLiteral("midi"));
    ASSERT_NO_FATAL_FAILURE(editor.savePorts(QStringLiteral("RIR5:SOUND"), QStringLiteral("RIR5:KBD/KNOB")));
    server.pause(true);
    ASSERT_TRUE(editor.startUntilReady()) << editor.errors().constData();
    const bool due = editor.waitForLine("edit-buffer timer", 30000);
    server.pause(false);
    ASSERT_TRUE(due) << "the start's edit-buffer request never fell due";
    EXPECT_TRUE(waitFor([&] { return instrument.received().contains(kEditBufferRequest); }, 20000))
        << "the edit buffer was never asked for; the instrument heard " << instrument.received().size()
        << " messages";
    EXPECT_TRUE(editor.waitForLine("on line", 20000));
    ASSERT_TRUE(editor.endBy(SIGTERM));
    EXPECT_EQ(editor.exitCode(), 0) << editor.errors().constData();
}

// The same paused start, and MIDI › Reset pressed (the MIDI setup window's button) before the
// server goes on: the request waiting for the start's ports goes with the start it belonged to,
// but a reset is a new start of MIDI: once the instrument answers after it, the edit buffer is
// asked for as at the start.
TEST(EditorJackLate, AResetOverAServerPausedThroughTheStartHasTheEditBufferAskedOnceOnLine)
{
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    Editor editor(server, "Reset while paused", QStringLiteral("midi-reset"));
    ASSERT_NO_FATAL_FAILURE(editor.savePorts(QStringLiteral("RIR5:SOUND"), QStringLiteral("RIR5:KBD/KNOB")));
    server.pause(true);
    ASSERT_TRUE(editor.startUntilReady()) << editor.errors().constData();
    const bool reset = editor.waitForLine("reset done", 40000);
    server.pause(false);
    ASSERT_TRUE(reset) << "the reset was never pressed";
    EXPECT_TRUE(editor.waitForLine("on line", 20000));
    EXPECT_TRUE(waitFor([&] { return instrument.received().contains(kEditBufferRequest); }, 20000))
        << "the edit buffer was never asked for; the instrument heard " << instrument.received().size()
        << " messages";
    ASSERT_TRUE(editor.endBy(SIGTERM));
    EXPECT_EQ(editor.exitCode(), 0) << editor.errors().constData();
}
