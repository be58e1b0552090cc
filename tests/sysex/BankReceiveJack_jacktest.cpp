// A bank received over a JACK server of the test's own from the simulated instrument, which
// answers 1-3 s late (past the receive's 1200 ms time-out, so its question "request again?"
// opens) or while the server is paused (SIGSTOP): the editor (bank_receive_editor, the editor's
// own run) is ended by a signal or by its quit, or the question is answered with Return, at
// various moments. Each case: the editor never crashes, never has more than one question of the
// receive open, and the bank store it leaves holds every program the receive had taken in.
#include "InstrumentProgram.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"
#include "support/JackServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <csignal>
#include <functional>

namespace {

constexpr int kBank = 3; // U-4
constexpr int kPrograms = SimInstrument::kPrograms;
constexpr int kProgramSize = SimInstrument::kProgramSize;
// Far beyond what any step takes: a guard against a hang only.
constexpr int kGuardMs = 60000;

// The editor receiving bank U-4 in a data home of its own, its lines read as they come.
class ReceivingEditor
{
public:
    explicit ReceivingEditor(const OwnJackServer &server)
        : m_home(TestSupport::makeTempDir(QStringLiteral("bank-receive-jack")))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server.name());
        env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
        m_process.setProcessEnvironment(env);
        // Another build of the same harness may be named (a before-and-after comparison).
        const QString other = qEnvironmentVariable("RIR5_BANK_RECEIVE_EDITOR");
        m_process.setProgram(other.isEmpty() ? QStringLiteral(RIR5_BANK_RECEIVE_EDITOR) : other);
        m_process.setArguments({QString::number(kBank)});
        // The instrument's ports, as the MIDI setup window saves them.
        const QStringList lines{QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("-1"),
                                QStringLiteral("RIR5:KBD/KNOB"), QString(), QStringLiteral("RIR5:SOUND"),
                                QStringLiteral("off"), QStringLiteral("on"), QStringLiteral("off"), QStringLiteral("off")};
        TestSupport::writeFile(folder() + QStringLiteral("vudazidiz5.ini"), (lines.join(QLatin1Char('\n')) + '\n').toUtf8());
    }
    ~ReceivingEditor()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QString folder() const { return m_home + QStringLiteral("/Larkspire/"); }

    bool start()
    {
        m_process.start();
        return m_process.waitForStarted(30000) && waitFor([this] { return said("receiving"); }, kGuardMs);
    }
    // Runs the event loop (the instrument answers from it) until `done` or the guard.
    bool waitFor(const std::function<bool()> &done, int guardMs = kGuardMs)
    {
        QElapsedTimer since;
        since.start();
        while (!done()) {
            if (since.elapsed() > guardMs || m_process.state() == QProcess::NotRunning)
                return done();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            m_process.waitForReadyRead(5);
            read();
        }
        return true;
    }
    bool said(const QByteArray &line) { read(); return m_lines.contains(line); }
    int saidStartingWith(const QByteArray &start)
    {
        read();
        return int(std::count_if(m_lines.begin(), m_lines.end(), [&](const QByteArray &l) { return l.startsWith(start); }));
    }
    // The most questions open at once, as the editor said them.
    int mostQuestionsAtOnce()
    {
        int most = 0;
        for (const QByteArray &l : std::as_const(m_lines)) {
            if (l.startsWith("question "))
                most = std::max(most, l.mid(9).toInt());
        }
        return most;
    }
    // The programs received when the quit wrote the bank store; -1 when it never did.
    int atStore()
    {
        read();
        for (const QByteArray &l : std::as_const(m_lines)) {
            if (l.startsWith("at store: "))
                return l.mid(10).toInt();
        }
        return -1;
    }
    // Every line said so far, one after the other, for a failure's message.
    std::string transcript()
    {
        read();
        return m_lines.join(" | ").toStdString();
    }
    void tell(const QByteArray &line) { m_process.write(line + '\n'); }
    // Waits for the end (the event loop running); false when it did not end within the guard.
    bool ended()
    {
        return waitFor([this] { return m_process.state() == QProcess::NotRunning; }) || m_process.waitForFinished(100);
    }
    bool crashed() const { return m_process.exitStatus() == QProcess::CrashExit; }
    int exitCode() const { return m_process.exitCode(); }
    qint64 pid() const { return m_process.processId(); }
    QByteArray errors() { return m_process.readAllStandardError(); }

    // The programs of bank U-4 in the bank store the editor left that are the instrument's own;
    // -1 when the store is missing or of the wrong size.
    int storedFromTheInstrument() const
    {
        const QByteArray store = TestSupport::readFile(folder() + QStringLiteral("RIR5_all_data.dat"));
        if (store.size() != 32 * kPrograms * kProgramSize)
            return -1;
        int n = 0;
        for (int p = 0; p < kPrograms; ++p) {
            if (isInstrumentProgram(store.mid(qsizetype(kBank * kPrograms + p) * kProgramSize, kProgramSize), kBank, p))
                ++n;
        }
        return n;
    }

private:
    void read()
    {
        m_out += m_process.readAllStandardOutput();
        while (m_out.contains('\n')) {
            const qsizetype end = m_out.indexOf('\n');
            m_lines.append(m_out.left(end));
            m_out.remove(0, end + 1);
        }
    }

    QString m_home;
    QProcess m_process;
    QByteArray m_out;
    QList<QByteArray> m_lines;
};

// How the instrument answers request n (0 the first): at once, or this many ms late.
using Lateness = std::function<int(int request)>;

// One case: the instrument's lateness, and what happens during the receive.
struct Case
{
    const char *name;
    Lateness late;
    std::function<void(ReceivingEditor &editor, OwnJackServer &server)> during;
    bool wholeBank; // the receive ends with all 16 before the editor ends
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class BankReceiveJack : public ::testing::TestWithParam<Case>
{
};

// Late by 1, 2, 3 s in turn for the first `count` requests, then at once.
Lateness lateFirst(int count)
{
    return [count](int request) { return request < count ? 1000 * (1 + request % 3) : 0; };
}

void endBySignal(ReceivingEditor &editor, int signal)
{
    ::kill(pid_t(editor.pid()), signal);
}

// Returns every question as it opens, and presses Start when the run stopped (a request that
// could not leave while the server was paused stops it, saying why), until the window has closed.
void returnOnEachQuestion(ReceivingEditor &editor)
{
    int answered = 0;
    int started = 0;
    editor.waitFor([&] {
        if (editor.saidStartingWith("question ") > answered) {
            ++answered;
            editor.tell("return");
        }
        if (editor.saidStartingWith("stopped: ") > started) {
            ++started;
            editor.tell("start");
        }
        return editor.said("window closed");
    });
}

const Case kCases[] = {
    {"SigtermWithTheQuestionOpen", [](int) { return 3000; },
     [](ReceivingEditor &e, OwnJackServer &) {
         ASSERT_TRUE(e.waitFor([&] { return e.saidStartingWith("program ") >= 2 && e.saidStartingWith("question ") >= 3; }));
         endBySignal(e, SIGTERM);
     },
     false},
    {"QuitWithTheQuestionOpen", [](int) { return 2000; },
     [](ReceivingEditor &e, OwnJackServer &) {
         ASSERT_TRUE(e.waitFor([&] { return e.saidStartingWith("question ") >= 2; }));
         e.tell("quit");
     },
     false},
    {"SigtermBetweenQuestions", [](int) { return 1500; },
     [](ReceivingEditor &e, OwnJackServer &) {
         // Just after an answer closed the question: the run is paused before its next request.
         ASSERT_TRUE(e.waitFor([&] { return e.saidStartingWith("program ") >= 3; }));
         endBySignal(e, SIGTERM);
     },
     false},
    {"ReturnOnEveryQuestionThenTheQuit", lateFirst(5),
     [](ReceivingEditor &e, OwnJackServer &) {
         returnOnEachQuestion(e);
         EXPECT_TRUE(e.said("returned"));
         e.tell("return"); // after the window closed: nothing is left to answer
         ASSERT_TRUE(e.waitFor([&] { return e.said("no question"); }));
         e.tell("quit");
     },
     true},
    {"LateAnswersCloseTheirQuestionsThenSigint", lateFirst(6),
     [](ReceivingEditor &e, OwnJackServer &) {
         ASSERT_TRUE(e.waitFor([&] { return e.said("window closed"); })) << e.transcript();
         e.tell("return");
         ASSERT_TRUE(e.waitFor([&] { return e.said("no question"); }));
         endBySignal(e, SIGINT);
     },
     true},
    {"SigtermOnceTheReceiveEnded", lateFirst(6),
     [](ReceivingEditor &e, OwnJackServer &) {
         // Whatever question of the receive is still up is ended with the editor.
         ASSERT_TRUE(e.waitFor([&] { return e.said("window closed"); })) << e.transcript();
         endBySignal(e, SIGTERM);
     },
     true},
    {"ServerPausedMidReceiveThenReturnAndTheQuit", lateFirst(3),
     [](ReceivingEditor &e, OwnJackServer &server) {
         ASSERT_TRUE(e.waitFor([&] { return e.saidStartingWith("program ") >= 4; }));
         server.pause(true);
         e.waitFor([] { return false; }, 3000);
         server.pause(false);
         returnOnEachQuestion(e);
         e.tell("quit");
     },
     true},
    {"SigtermWhileTheServerIsPaused", lateFirst(4),
     [](ReceivingEditor &e, OwnJackServer &server) {
         ASSERT_TRUE(e.waitFor([&] { return e.saidStartingWith("question ") >= 1; }));
         server.pause(true);
         e.waitFor([] { return false; }, 1500);
         endBySignal(e, SIGTERM);
         e.ended();
         server.pause(false);
     },
     false},
    {"ReturnOnTheQuestionAsTheAnswerComes", [](int request) { return request < 4 ? 1250 : 0; },
     [](ReceivingEditor &e, OwnJackServer &) {
         // The answer comes 50 ms after the question opens: Return is pressed as it arrives.
         returnOnEachQuestion(e);
         e.tell("quit");
     },
     true},
};

} // namespace

TEST_P(BankReceiveJack, NoCrashOneQuestionAtMostAndEveryReceivedProgramStored)
{
    const Case &c = GetParam();
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    int requests = 0;
    QObject::connect(&instrument, &SimInstrument::arrived, [&](const QByteArray &m) {
        if (m.size() != 7 || uchar(m[3]) != 0x05)
            return;
        const int late = c.late(requests++);
        instrument.setAnswer(late > 0 ? SimInstrument::Answer::Late : SimInstrument::Answer::Normal, late);
    });
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    ReceivingEditor editor(server);
    ASSERT_TRUE(editor.start()) << editor.errors().constData();
    c.during(editor, server);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(editor.ended()) << "still running";
    EXPECT_FALSE(editor.crashed()) << editor.errors().constData();
    EXPECT_EQ(editor.exitCode(), 0) << editor.errors().constData();
    EXPECT_LE(editor.mostQuestionsAtOnce(), 1) << "questions stacked";
    const int received = editor.atStore();
    ASSERT_GE(received, 0) << "the quit never wrote the bank store";
    EXPECT_EQ(editor.storedFromTheInstrument(), received) << "a received program was not stored";
    EXPECT_GE(received, editor.saidStartingWith("program ")) << "a program said received was not in memory at the store: "
                                                            << editor.transcript();
    if (c.wholeBank) {
        EXPECT_EQ(received, kPrograms) << editor.transcript();
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, BankReceiveJack, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });
