#include "support/JackServer.h"

#include "midi/JackMidiClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// A name of its own for every server: a server started right after one of the same name had
// stopped once never answered in CI.
int g_started = 0;

QString runServerName()
{
    const QString run = qEnvironmentVariable("RIR5_JACK_SERVER");
    return run.isEmpty() ? QStringLiteral("rir5-J") : run;
}

} // namespace

OwnJackServer::OwnJackServer(int period, const QStringList &serverOptions, bool synchronous)
    // Named after the run's server (RIR5_JACK_SERVER) when there is one, so that the servers of
    // runs side by side on one machine are told apart by whose they are.
    : m_name(QStringLiteral("%1-stop-%2-%3")
                 .arg(runServerName())
                 .arg(QCoreApplication::applicationPid())
                 .arg(++g_started))
    , m_period(period)
    , m_synchronous(synchronous)
    , m_options(serverOptions)
    , m_saved(qgetenv("JACK_DEFAULT_SERVER"))
{
}

OwnJackServer::~OwnJackServer()
{
    stop();
    qputenv("JACK_DEFAULT_SERVER", m_saved);
    QFile::remove(logPath());
}

QString OwnJackServer::logPath() const
{
    return QDir::temp().filePath(m_name + QStringLiteral(".log"));
}

bool OwnJackServer::start()
{
    // The server ends with the test's process however that ends (a crash, CTest's kill at its
    // time-out): the system kills it when the thread that started it ends. That is the main
    // thread, which lasts as long as the process; a server started from another thread would go
    // with that thread, so none is.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        m_failure = QStringLiteral("a test's own server is started from the main thread only");
        return false;
    }
    m_process = std::make_unique<QProcess>();
    const pid_t parent = ::getpid();
    m_process->setChildProcessModifier([parent] {
        // In the child, before jackd runs: only calls safe there. A parent that ended before
        // the request was made sends no signal: the child stops here instead.
        // SIGTERM, not SIGKILL: the server stops as it stops when asked, taking its entry out of
        // JACK's registry of the machine's servers (room for eight); one killed outright leaves
        // its entry there for good, since no server of its name starts again.
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent)
            ::_exit(127);
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("JACK_NO_AUDIO_RESERVATION"), QStringLiteral("1"));
    m_process->setProcessEnvironment(env);
    m_process->setStandardOutputFile(logPath());
    m_process->setStandardErrorFile(logPath(), QIODevice::Append);
    QStringList arguments{QStringLiteral("-n"), m_name};
    if (m_synchronous)
        arguments.append(QStringLiteral("-S"));
    arguments.append(QStringLiteral("-r"));
    m_process->start(QStringLiteral("jackd"), arguments + m_options
                                                  + QStringList{QStringLiteral("-d"), QStringLiteral("dummy"),
                                                                QStringLiteral("-r"), QStringLiteral("48000"),
                                                                QStringLiteral("-p"), QString::number(m_period)});
    if (!m_process->waitForStarted()) {
        m_failure = QStringLiteral("jackd did not start: %1").arg(m_process->errorString());
        return false;
    }
    qputenv("JACK_DEFAULT_SERVER", m_name.toLocal8Bit());
    // A guard against a hang only.
    QDeadlineTimer guard(15000);
    bool answered = false;
    while (!answered && m_process->state() == QProcess::Running && !guard.hasExpired()) {
        QString error;
        answered = JackMidiClient::open("Rir5ServerCheck", error) != nullptr;
        if (!answered) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
    }
    if (answered && m_process->state() == QProcess::Running)
        return true;
    m_failure = QStringLiteral("the server %1 did not answer; it said:\n%2").arg(m_name, QString::fromLocal8Bit(log()));
    return false;
}

QByteArray OwnJackServer::log() const
{
    QFile file(logPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void OwnJackServer::stop()
{
    if (!m_process)
        return;
    pause(false);
    m_process->terminate();
    if (!m_process->waitForFinished(10000)) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
    m_process.reset();
}

void OwnJackServer::pause(bool paused)
{
    if (!m_process || paused == m_paused)
        return;
    const pid_t pid = static_cast<pid_t>(m_process->processId());
    ::kill(pid, paused ? SIGSTOP : SIGCONT);
    m_paused = paused;
    if (!paused)
        return;
    // The stop takes each of the server's threads as it next runs, which on a loaded machine can
    // be a moment later: until then a process cycle may still start. Once all of them stand, a
    // cycle the server began before lets its clients finish it meanwhile.
    QDeadlineTimer guard(2000);
    while (!allThreadsStopped(pid) && !guard.hasExpired())
        QThread::msleep(2);
    QThread::msleep(100);
}

bool OwnJackServer::allThreadsStopped(pid_t pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return false;
    for (const QString &t : threads) {
        QFile stat(tasks.filePath(t + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        // "tid (name) S ...": the state follows the name, which may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || close + 2 >= line.size() || line.at(close + 2) != 'T')
            return false;
    }
    return true;
}
