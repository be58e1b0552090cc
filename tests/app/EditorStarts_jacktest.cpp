// The editor (editor_under_signal in its "midi" mode: the editor's own run, saying what its MIDI
// does) started again and again on a real X server (an Xvfb of the test's own) and a JACK server
// of the test's own, with the simulated instrument there before it: every start asks the
// instrument for its identity and its edit buffer and is on line within 15 s, on a first start
// (nothing saved: the interface search finds the instrument) and on a second (the ports the first
// saved), also when the server is paused through the start's search (a busy or wedged server: the
// editor's client comes only after the search fell due).
#include "support/EventLoopWait.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"
#include "support/JackServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <functional>

namespace {

const QByteArray kDeviceInquiry = QByteArray::fromHex("F07E7F0601F7");
const QByteArray kEditBufferRequest = QByteArray::fromHex("F0105A06F7");
// What each start has, from its exec on.
constexpr int kAskedWithinMs = 15000;
// Longer than the start's search waits for its client (JackTransport::OpenWaitMs after the search
// fell due, 1 s after the MIDI start): the client comes only after the search.
constexpr int kPausedMs = 8000;

bool waitFor(const std::function<bool()> &done, int guardMs)
{
    return TestSupport::waitFor(done, guardMs, 20, 5);
}

// An X server of the test's own, on the first free display (Xvfb -displayfd).
class OwnXServer
{
public:
    ~OwnXServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            m_failure = QStringLiteral("Xvfb is not installed: these starts need a real X server");
            return false;
        }
        m_process.setProgram(xvfb);
        m_process.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                QStringLiteral("tcp")});
        m_process.start();
        QByteArray out;
        waitFor([&] {
            out += m_process.readAllStandardOutput();
            return out.contains('\n') || m_process.state() == QProcess::NotRunning;
        }, 15000);
        const QByteArray number = out.trimmed();
        bool ok = false;
        number.toInt(&ok);
        if (!ok) {
            m_failure = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_process.readAllStandardError());
            return false;
        }
        m_display = QStringLiteral(":") + QString::fromLatin1(number);
        return true;
    }
    QString display() const { return m_display; }
    QString failure() const { return m_failure; }

private:
    QProcess m_process;
    QString m_display;
    QString m_failure;
};

// One start of the editor on `display` and `server` in the data home `home`, until SIGTERM.
class EditorStart
{
public:
    EditorStart(const OwnXServer &x, const OwnJackServer &server, const QString &home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), x.display());
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server.name());
        env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
        m_process.setProcessEnvironment(env);
        m_process.setProgram(QStringLiteral(RIR5_EDITOR_UNDER_SIGNAL));
        m_process.setArguments({QStringLiteral("Started again"), QStringLiteral("midi")});
    }
    ~EditorStart()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool start()
    {
        m_process.start();
        return m_process.waitForStarted(30000);
    }
    bool said(const QByteArray &line)
    {
        m_out += m_process.readAllStandardOutput();
        return m_out.contains(line + '\n');
    }
    QByteArray out() const { return m_out; }
    bool running() const { return m_process.state() == QProcess::Running; }
    // Ended by SIGTERM, as a logout ends it (its quit saves the MIDI ports for the next start).
    bool end()
    {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
        return m_process.waitForFinished(30000) && m_process.exitStatus() == QProcess::NormalExit
            && m_process.exitCode() == 0;
    }
    QByteArray errors() { return m_process.readAllStandardError(); }

private:
    QProcess m_process;
    QByteArray m_out;
};

} // namespace

TEST(EditorStarts, EveryStartAsksTheInstrumentThereFirstAndIsOnLine)
{
    OwnXServer x;
    ASSERT_TRUE(x.start()) << qPrintable(x.failure());
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    const struct {
        const char *what;
        bool saved;  // a second start: the first one's quit saved the instrument's ports
        bool paused; // the server paused from before the start until after its search
        int starts;
    } cases[] = {
        {"a first start", false, false, 4},
        {"a second start", true, false, 4},
        {"a first start, the server paused through the search", false, true, 2},
        {"a second start, the server paused through the search", true, true, 2},
    };
    int onLine = 0;
    int total = 0;
    QStringList missed;
    for (const auto &c : cases) {
        for (int n = 0; n < c.starts; ++n) {
            SCOPED_TRACE(QStringLiteral("%1, start %2").arg(QLatin1String(c.what)).arg(n + 1).toStdString());
            ++total;
            const QString home = TestSupport::makeTempDir(QStringLiteral("editor-starts"));
            if (c.saved) {
                // The first start, whose quit saves the ports the search took.
                EditorStart first(x, server, home);
                ASSERT_TRUE(first.start());
                ASSERT_TRUE(waitFor([&] { return first.said("on line") || !first.running(); }, kAskedWithinMs))
                    << "the start before it was never on line";
                ASSERT_TRUE(first.end()) << first.errors().constData();
                ASSERT_TRUE(QDir(home + QStringLiteral("/Larkspire")).exists(QStringLiteral("vudazidiz5.ini")));
            }
            instrument.clearReceived();
            if (c.paused)
                server.pause(true);
            EditorStart editor(x, server, home);
            ASSERT_TRUE(editor.start());
            QElapsedTimer since;
            since.start();
            if (c.paused) {
                waitFor([&] { return !editor.running(); }, kPausedMs);
                server.pause(false);
            }
            const bool asked = waitFor([&] {
                return (editor.said("on line") && instrument.received().contains(kEditBufferRequest)
                        && instrument.received().contains(kDeviceInquiry))
                    || !editor.running();
            }, int(std::max<qint64>(0, kAskedWithinMs - since.elapsed())));
            const bool whole = asked && editor.said("on line") && instrument.received().contains(kEditBufferRequest)
                            && instrument.received().contains(kDeviceInquiry);
            if (whole)
                ++onLine;
            else
                missed << QStringLiteral("%1, start %2: inquiry %3, edit-buffer request %4, said: %5")
                              .arg(QLatin1String(c.what))
                              .arg(n + 1)
                              .arg(instrument.received().count(kDeviceInquiry))
                              .arg(instrument.received().count(kEditBufferRequest))
                              .arg(QString::fromLocal8Bit(editor.out()).replace(QLatin1Char('\n'), QLatin1Char('|')));
            EXPECT_TRUE(editor.end()) << editor.errors().constData();
        }
    }
    EXPECT_EQ(onLine, total) << "on line with the edit buffer asked within 15 s in " << onLine << " of " << total
                             << " starts:\n"
                             << qPrintable(missed.join(QLatin1Char('\n')));
}
