// The editor told to end from outside (a kill, Ctrl+C, a closed terminal) keeps the session: a
// real editor process (editor_under_signal, the editor's own run with a program added to its
// library) gets each end signal and writes every store before it ends, with no question, also
// when nothing reads its stderr any more. And its start, watched the same way, says no Qt warning
// of its own making.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

struct Ended
{
    bool ready = false;
    bool finished = false;
    int code = -1;
    QByteArray errors;
    QByteArray out;
};

// How the editor is run.
struct How
{
    QStringList more;                          // arguments after the program's name
    QList<QByteArray> awaited = {"ready\n"};   // ready once it has said all of these
    // Its stderr goes into a pipe whose reader closes once the editor is ready (a closed terminal
    // behind `run.sh 2>&1 | tee log`).
    bool stderrReaderGone = false;
};

// Starts the editor in its own data home, waits until it is ready, does `meanwhile` (given the
// editor's process id), sends `signal` (none when 0), and waits for its end.
Ended runAndSignal(const QString &home, const QByteArray &name, int signal,
                   const std::function<void(pid_t)> &meanwhile = {}, const How &how = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProgram(QStringLiteral(RIR5_EDITOR_UNDER_SIGNAL));
    p.setArguments(QStringList{QString::fromLatin1(name)} + how.more);
    int errPipe[2] = {-1, -1};
    if (how.stderrReaderGone) {
        EXPECT_EQ(::pipe2(errPipe, O_CLOEXEC), 0);
        const int writer = errPipe[1];
        p.setChildProcessModifier([writer] { ::dup2(writer, STDERR_FILENO); });
    }
    p.start();
    if (errPipe[1] >= 0)
        ::close(errPipe[1]);
    Ended e;
    auto allSaid = [&] {
        return std::all_of(how.awaited.begin(), how.awaited.end(), [&](const QByteArray &w) { return e.out.contains(w); });
    };
    if (p.waitForStarted(60000)) {
        while (!allSaid() && p.state() == QProcess::Running && p.waitForReadyRead(60000))
            e.out += p.readAllStandardOutput();
        e.ready = allSaid();
    }
    if (errPipe[0] >= 0)
        ::close(errPipe[0]);
    if (e.ready) {
        if (meanwhile)
            meanwhile(pid_t(p.processId()));
        if (signal != 0)
            ::kill(pid_t(p.processId()), signal);
    }
    e.finished = p.waitForFinished(120000);
    if (!e.finished) {
        p.kill();
        p.waitForFinished();
    }
    e.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.errors = p.readAllStandardError();
    e.out += p.readAllStandardOutput();
    return e;
}

} // namespace

TEST(SignalQuit, EachEndSignalWritesEveryStoreWithoutAQuestion)
{
    const struct
    {
        int signal;
        const char *how;
    } cases[] = {
        {SIGTERM, "kill"},
        {SIGINT, "Ctrl+C"},
        {SIGHUP, "a closed terminal"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        const QString home = TestSupport::makeTempDir(QStringLiteral("signal-quit"));
        const QByteArray name = QByteArray("Kept ") + QByteArray::number(c.signal);
        const Ended e = runAndSignal(home, name, c.signal);
        ASSERT_TRUE(e.ready) << e.errors.constData();
        ASSERT_TRUE(e.finished) << "still running after the signal";
        EXPECT_EQ(e.code, 0) << e.errors.constData();
        EXPECT_FALSE(e.errors.contains("not saved")) << e.errors.constData();
        const QString folder = home + QStringLiteral("/Larkspire/");
        EXPECT_TRUE(TestSupport::readFile(folder + QStringLiteral("zedave.ini")).contains(name))
            << "the session's library addition was lost";
        // The stores every quit writes (the others only once the session has used them).
        for (const char *file : {"RIR5_all_data.dat", "zor5ezu.ini", "vudazidiz5.ini", "rir5rf.ini"})
            EXPECT_TRUE(QFileInfo(folder + QLatin1String(file)).isFile()) << file << " not written";
    }
}

// A terminal closed behind a pipe (`run.sh 2>&1 | tee log`): the quit's first line to stderr finds
// no reader. The editor does not die of it: it writes every store and ends as usual.
TEST(SignalQuit, AStderrWithoutReaderDoesNotStopTheQuit)
{
    const QString home = TestSupport::makeTempDir(QStringLiteral("signal-quit-no-reader"));
    How how;
    how.stderrReaderGone = true;
    const Ended e = runAndSignal(home, "Unread", SIGHUP, {}, how);
    ASSERT_TRUE(e.ready);
    ASSERT_TRUE(e.finished) << "still running after the signal";
    EXPECT_EQ(e.code, 0) << "ended by a signal, or not every store written";
    EXPECT_TRUE(TestSupport::readFile(home + QStringLiteral("/Larkspire/zedave.ini")).contains("Unread"))
        << "the session's library addition was lost";
}

// The start, up to the main window's first paint and the MIDI status tick's first run, and the
// quit after it: no Qt warning of the editor's own making (such as a timer started before the
// application object exists, whose first tick then never comes).
TEST(EditorStart, SaysNoQtWarningOfItsOwnAndTheStatusTickRuns)
{
    const QString home = TestSupport::makeTempDir(QStringLiteral("editor-start"));
    How how;
    how.more = {QStringLiteral("strict")};
    how.awaited = {"ready\n", "status tick\n"};
    const Ended e = runAndSignal(home, "Strict", SIGTERM, {}, how);
    ASSERT_TRUE(e.ready) << "said: " << e.out.constData() << "\nstderr: " << e.errors.constData();
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.code, 0) << e.out.constData() << e.errors.constData();
    EXPECT_FALSE(e.out.contains("Qt warning")) << e.out.constData();
}

// What could not be written is said on stderr with its reason, and the end says so by its code;
// the stores that could be written are.
TEST(SignalQuit, AStoreThatCannotBeWrittenIsNamedOnStderr)
{
    const QString home = TestSupport::makeTempDir(QStringLiteral("signal-quit-blocked"));
    const QString folder = home + QStringLiteral("/Larkspire/");
    // A folder put in the program settings' place while the editor runs.
    const Ended e = runAndSignal(home, "Blocked", SIGTERM, [&](pid_t) {
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("zor5ezu.ini/inside")));
    });
    ASSERT_TRUE(e.ready) << e.errors.constData();
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(e.errors.contains("not saved: program settings (zor5ezu.ini): ")) << e.errors.constData();
    EXPECT_TRUE(TestSupport::readFile(folder + QStringLiteral("zedave.ini")).contains("Blocked"));
}

// The terminal closed (or a kill) while the quit's question waits for an answer: the question is
// not waited for, every store is written and the editor ends.
TEST(SignalQuit, ASignalWhileTheQuitQuestionIsOpenWritesAndEnds)
{
    for (int signal : {SIGHUP, SIGTERM}) {
        SCOPED_TRACE(signal);
        const QString home = TestSupport::makeTempDir(QStringLiteral("signal-quit-asking"));
        const QByteArray name = QByteArray("Asked ") + QByteArray::number(signal);
        const Ended e = runAndSignal(home, name, signal, {}, How{{QStringLiteral("asking")}});
        ASSERT_TRUE(e.ready) << "the quit question did not open: " << e.errors.constData();
        ASSERT_TRUE(e.finished) << "still running after the signal, its question open";
        EXPECT_EQ(e.code, 0) << e.errors.constData();
        EXPECT_FALSE(e.errors.contains("not saved")) << e.errors.constData();
        EXPECT_TRUE(TestSupport::readFile(home + QStringLiteral("/Larkspire/zedave.ini")).contains(name))
            << "the session's library addition was lost";
    }
}

// A second end signal while the first one's quit is under way ends the process at once, without
// the stores (each would be whole, old or new). The two signals are made to come together: the
// editor is stopped, both are sent, and it goes on.
TEST(SignalQuit, ASecondSignalEndsAtOnce)
{
    const QString home = TestSupport::makeTempDir(QStringLiteral("signal-quit-twice"));
    const Ended e = runAndSignal(home, "Twice", 0, [](pid_t editor) {
        ASSERT_EQ(::kill(editor, SIGSTOP), 0);
        // Its state (the field after the command's name in parentheses) says it has stopped.
        auto stopped = [editor] {
            const QByteArray stat = TestSupport::readFile(QStringLiteral("/proc/%1/stat").arg(editor));
            return stat.mid(stat.lastIndexOf(')') + 2, 1) == "T";
        };
        for (QDeadlineTimer bound(10000); !stopped() && !bound.hasExpired();)
            ::usleep(1000);
        ASSERT_TRUE(stopped()) << "the editor did not stop";
        ::kill(editor, SIGINT);
        ::kill(editor, SIGTERM);
        ::kill(editor, SIGCONT);
    });
    ASSERT_TRUE(e.ready) << e.errors.constData();
    ASSERT_TRUE(e.finished) << "still running after two signals";
    EXPECT_TRUE(e.code == 128 + SIGINT || e.code == 128 + SIGTERM) << e.code << " " << e.errors.constData();
    EXPECT_FALSE(TestSupport::readFile(home + QStringLiteral("/Larkspire/zedave.ini")).contains("Twice"))
        << "the quit went on after the second signal";
}

// An end signal (a logout) while a bank send has a dump held by the port and five left: the
// send ends before the stores are written, so the held dump never reaches the instrument, even
// though the port goes on sending while the bank store is written; the bank store holds exactly
// the programs the instrument got (U-5 01 … 05 new, U-5 06 … 16 as they were).
TEST(SignalQuit, ASignalDuringABankSendStoresWhatTheInstrumentGot)
{
    const QString home = TestSupport::makeTempDir(QStringLiteral("signal-quit-sending"));
    How how;
    how.more = {QStringLiteral("sending")};
    const Ended e = runAndSignal(home, "Sending", SIGTERM, {}, how);
    ASSERT_TRUE(e.ready) << "said: " << e.out.constData() << "\nstderr: " << e.errors.constData();
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.code, 0) << e.errors.constData();
    const qsizetype at = e.out.indexOf("instrument got: ");
    ASSERT_GE(at, 0) << e.out.constData();
    const int got = e.out.mid(at + 16).split('\n').first().toInt();
    EXPECT_EQ(got, 5) << "the held dump left after the signal";
    const QByteArray banks = TestSupport::readFile(home + QStringLiteral("/Larkspire/RIR5_all_data.dat"));
    ASSERT_EQ(banks.size(), 32 * 16 * 4096);
    for (int slot = 0; slot < 16; ++slot) {
        const QByteArray name = QByteArray("Signal ") + QByteArray::number(slot + 1).rightJustified(2, '0');
        EXPECT_EQ(banks.mid((4 * 16 + slot) * 4096, 4096).contains(name), slot < got)
            << "U-5 " << slot + 1 << " in the bank store is not what the instrument has";
    }
}
