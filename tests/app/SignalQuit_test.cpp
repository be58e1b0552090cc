// The editor told to end from outside (a kill, Ctrl+C, a closed terminal, a logout) keeps the
// session: a real editor process (editor_under_signal, the editor's own run with a program added
// to its library and its bank memory) gets each end signal and writes every store before it ends,
// with no question, also when nothing reads its stderr any more and when a second signal follows
// (only a second Ctrl+C ends it at once). And its start, watched the same way, says no Qt warning
// of its own making.
#include "core/QVL_PROGRAM.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <csignal>
#include <cstring>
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
    // Done once the signal is sent, before the end is waited for (more signals, an answer on stdin).
    std::function<void(QProcess &)> afterSignal;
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
        if (how.afterSignal)
            how.afterSignal(p);
    }
    e.finished = p.state() == QProcess::NotRunning || p.waitForFinished(120000);
    if (!e.finished) {
        p.kill();
        p.waitForFinished();
    }
    e.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.errors = p.readAllStandardError();
    e.out += p.readAllStandardOutput();
    return e;
}

// The session's changes are in the stores: the program added to the library and put into U-1 01.
void expectSessionStored(const QString &home, const QByteArray &name)
{
    const QString folder = home + QStringLiteral("/Larkspire/");
    EXPECT_TRUE(TestSupport::readFile(folder + QStringLiteral("zedave.ini")).contains(name))
        << "the session's library addition was lost";
    EXPECT_TRUE(TestSupport::readFile(folder + QStringLiteral("RIR5_all_data.dat")).left(4096).contains(name))
        << "the session's U-1 01 was lost";
}

// The bank send's bank store holds exactly the programs the instrument got: U-5 01 … 05 new (the
// sixth was held when the signal came), U-5 06 … 16 as they were.
void expectBanksAsTheInstrumentGot(const QString &home, const Ended &e)
{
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

// Waits until `signal`, sent to the process `pid`, is no longer pending: a thread of it has taken
// it and runs (or ran) its handler. False when it is still pending after a generous bound.
bool taken(pid_t pid, int signal)
{
    const QString status = QStringLiteral("/proc/%1/status").arg(pid);
    for (QDeadlineTimer bound(20000); !bound.hasExpired(); ::usleep(1000)) {
        for (const QByteArray &line : TestSupport::readFile(status).split('\n')) {
            if (!line.startsWith("ShdPnd:"))
                continue;
            const quint64 pending = line.mid(7).trimmed().toULongLong(nullptr, 16);
            if ((pending & (quint64(1) << (signal - 1))) == 0)
                return true;
        }
    }
    return false;
}

// How long a quit a signal left waiting for the start may take once the start is over (it runs at
// once then, and writes the stores in well under a second on an idle machine).
constexpr int kQuitAfterStartMs = 10000;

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
        How how;
        how.more = {QStringLiteral("asking")};
        const Ended e = runAndSignal(home, name, signal, {}, how);
        ASSERT_TRUE(e.ready) << "the quit question did not open: " << e.errors.constData();
        ASSERT_TRUE(e.finished) << "still running after the signal, its question open";
        EXPECT_EQ(e.code, 0) << e.errors.constData();
        EXPECT_FALSE(e.errors.contains("not saved")) << e.errors.constData();
        EXPECT_TRUE(TestSupport::readFile(home + QStringLiteral("/Larkspire/zedave.ini")).contains(name))
            << "the session's library addition was lost";
    }
}

// Two end signals that come together (the editor is stopped, both are sent, and it goes on) are
// one quit: every store is written and the editor ends with 0.
TEST(SignalQuit, TwoSignalsThatComeTogetherAreOneQuit)
{
    const QString home = TestSupport::makeTempDir(QStringLiteral("signal-quit-together"));
    const Ended e = runAndSignal(home, "Together", 0, [](pid_t editor) {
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
    EXPECT_EQ(e.code, 0) << e.errors.constData();
    expectSessionStored(home, "Together");
}

// A second end signal 1 ms after the first, as a logout sends them (the service manager ends a
// login's processes with SIGTERM and then SIGHUP, to tell shells their connection is gone), idle
// or in the middle of a bank send: one quit, which writes every store (the bank store as the
// instrument got it) and ends with 0.
TEST(SignalQuit, ALogoutsSignalPairIsOneQuit)
{
    const struct
    {
        int first;
        int second;
        bool sending;
        const char *what;
    } cases[] = {
        {SIGTERM, SIGHUP, false, "a logout, idle"},
        {SIGTERM, SIGHUP, true, "a logout during a bank send"},
        {SIGINT, SIGTERM, true, "Ctrl+C, then a kill, during a bank send"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString home = TestSupport::makeTempDir(QStringLiteral("signal-quit-pair"));
        const QByteArray name = QByteArray("Pair ") + QByteArray::number(c.first) + "-" + QByteArray::number(c.second);
        How how;
        if (c.sending)
            how.more = {QStringLiteral("sending")};
        how.afterSignal = [second = c.second](QProcess &p) {
            ::usleep(1000);
            ::kill(pid_t(p.processId()), second);
        };
        const Ended e = runAndSignal(home, name, c.first, {}, how);
        ASSERT_TRUE(e.ready) << "said: " << e.out.constData() << "\nstderr: " << e.errors.constData();
        ASSERT_TRUE(e.finished) << "still running after the signals";
        EXPECT_EQ(e.code, 0) << "ended by the second signal, or not every store written: " << e.errors.constData();
        EXPECT_FALSE(e.errors.contains("not saved")) << e.errors.constData();
        expectSessionStored(home, name);
        if (c.sending)
            expectBanksAsTheInstrumentGot(home, e);
    }
}

// Which second signal ends the quit at once: only Ctrl+C pressed again (a second SIGINT), with 130
// and no store written yet; any other is left to the quit, which writes every store and ends
// with 0. The quit is held before its first store until the second signal has been taken.
TEST(SignalQuit, OnlyASecondCtrlCEndsTheQuitAtOnce)
{
    const struct
    {
        int first;
        int second;
        bool endsAtOnce;
    } cases[] = {
        {SIGINT, SIGINT, true},
        {SIGINT, SIGTERM, false},
        {SIGINT, SIGHUP, false},
        {SIGTERM, SIGINT, false},
        {SIGTERM, SIGTERM, false},
        {SIGTERM, SIGHUP, false},
        {SIGHUP, SIGHUP, false},
        {SIGHUP, SIGTERM, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((QByteArray(::sigabbrev_np(c.first)) + " then " + ::sigabbrev_np(c.second)).constData());
        const QString home = TestSupport::makeTempDir(QStringLiteral("signal-quit-held"));
        const QByteArray name = QByteArray("Held ") + QByteArray::number(c.first) + "-" + QByteArray::number(c.second);
        How how;
        how.more = {QStringLiteral("holding")};
        bool held = false, secondTaken = false;
        how.afterSignal = [&](QProcess &p) {
            QByteArray said;
            while (!said.contains("quit held\n") && p.state() == QProcess::Running && p.waitForReadyRead(60000))
                said += p.readAllStandardOutput();
            held = said.contains("quit held\n");
            ::kill(pid_t(p.processId()), c.second);
            secondTaken = taken(pid_t(p.processId()), c.second);
            // An editor that did not end goes on with its quit (the test then sees it end with 0).
            if (!c.endsAtOnce || !p.waitForFinished(20000))
                p.write("\n");
        };
        const Ended e = runAndSignal(home, name, c.first, {}, how);
        ASSERT_TRUE(e.ready) << e.errors.constData();
        ASSERT_TRUE(held) << "the quit did not begin: " << e.errors.constData();
        EXPECT_TRUE(secondTaken) << "the second signal was never taken";
        ASSERT_TRUE(e.finished) << "still running after the signals";
        const QByteArray library = TestSupport::readFile(home + QStringLiteral("/Larkspire/zedave.ini"));
        if (c.endsAtOnce) {
            EXPECT_EQ(e.code, 128 + c.second) << e.errors.constData();
            EXPECT_FALSE(library.contains(name)) << "the quit went on after the second Ctrl+C";
        } else {
            EXPECT_EQ(e.code, 0) << "ended by the second signal: " << e.errors.constData();
            expectSessionStored(home, name);
        }
    }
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
    expectBanksAsTheInstrumentGot(home, e);
}

// An end signal during the start, while the notice about a damaged banks store is up (as the
// damaged store is found, and again 1 ms later as a logout sends it, or Ctrl+C), or before
// anything is read: the start ends without waiting for the notice and the quit writes every store
// as later. The banks store is there at its name, holding the whole programs that could be read
// from it, and the damaged file as it was is beside it; no way of ending left the store missing.
TEST(SignalQuit, ASignalDuringTheStartKeepsEveryStore)
{
    const struct
    {
        const char *moment;
        int first;
        int second; // 1 ms later; 0: none
        const char *what;
    } cases[] = {
        {"at-notice", SIGTERM, 0, "a kill at the damaged banks notice"},
        {"at-notice", SIGTERM, SIGHUP, "a logout at the damaged banks notice"},
        {"at-notice", SIGINT, 0, "Ctrl+C at the damaged banks notice"},
        {"before-window", SIGTERM, 0, "a kill before anything is read"},
    };
    // Three whole programs, and the fourth cut short.
    QByteArray damaged;
    for (int slot = 0; slot < 3; ++slot) {
        QVL_PROGRAM p;
        p.INITIALIZE();
        p.SetNameA(QByteArray("Readable ") + QByteArray::number(slot + 1));
        damaged += p.GetData();
    }
    damaged += QByteArray(904, '\x5a');
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString home = TestSupport::makeTempDir(QStringLiteral("signal-quit-start"));
        const QString folder = home + QStringLiteral("/Larkspire/");
        const QString banks = folder + QStringLiteral("RIR5_all_data.dat");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(TestSupport::writeFile(banks, damaged));
        How how;
        how.more = {QLatin1String(c.moment)};
        bool startOver = false;
        bool endedAfterStart = false;
        how.afterSignal = [&c, &startOver, &endedAfterStart](QProcess &p) {
            const pid_t editor = pid_t(p.processId());
            if (c.second != 0) {
                ::usleep(1000);
                ::kill(editor, c.second);
            }
            if (QByteArray(c.moment) == "before-window") {
                taken(editor, c.first);
                p.write("\n");
            }
            // The quit the signal left waiting runs as the start ends: an editor still running
            // some seconds after that has left it pending, and is ended here rather than waited
            // for (it would wait for good).
            QByteArray said;
            while (!said.contains("start over\n") && p.state() == QProcess::Running && p.waitForReadyRead(60000))
                said += p.readAllStandardOutput();
            startOver = said.contains("start over\n");
            endedAfterStart = p.state() == QProcess::NotRunning || p.waitForFinished(kQuitAfterStartMs);
            if (!endedAfterStart)
                p.kill();
        };
        const Ended e = runAndSignal(home, "Start", c.first, {}, how);
        ASSERT_TRUE(e.ready) << "said: " << e.out.constData() << "\nstderr: " << e.errors.constData();
        ASSERT_TRUE(startOver) << "the start did not end: " << e.errors.constData();
        ASSERT_TRUE(endedAfterStart) << "still running " << kQuitAfterStartMs / 1000
                                     << " s after the start ended: the signal's quit was left pending";
        ASSERT_TRUE(e.finished) << "still running after the signal";
        EXPECT_EQ(e.code, 0) << "ended by the signal, or not every store written: " << e.errors.constData();
        EXPECT_FALSE(e.errors.contains("not saved")) << e.errors.constData();
        // The notice closed by the quit is said where the musician who ended it looks.
        EXPECT_TRUE(e.errors.contains("The saved banks (RIR5_all_data.dat) have the wrong size"))
            << e.errors.constData();
        const QByteArray stored = TestSupport::readFile(banks);
        ASSERT_EQ(stored.size(), 32 * 16 * 4096) << "the banks store is missing or not written whole";
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(stored.mid(slot * 4096, 4096), damaged.mid(slot * 4096, 4096)) << "U-1 0" << slot + 1;
        EXPECT_EQ(TestSupport::readFile(banks + QStringLiteral(".bad")), damaged) << "the damaged file is not kept";
        EXPECT_FALSE(QFileInfo::exists(banks + QStringLiteral(".bad-2")));
        for (const char *file : {"zedave.ini", "zor5ezu.ini", "vudazidiz5.ini", "rir5rf.ini"})
            EXPECT_TRUE(QFileInfo(folder + QLatin1String(file)).isFile()) << file << " not written";
    }
}
