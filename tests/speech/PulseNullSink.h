#pragma once
// A PulseAudio daemon of the test's own whose one output is a null sink (it plays in real time
// into nothing), in a temporary folder: its socket, its state and its log live there, and no
// session, desktop or home folder is needed (it runs as root too). While it runs, PULSE_SERVER
// names it, so the sound output the test process opens afterwards plays into it. Stopped and
// reaped by the destructor (no Qt is needed for that, so it may end with the process), and it
// ends with the test's process in any case. Started from the main thread only.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <vector>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

class PulseNullSink
{
public:
    PulseNullSink() = default;
    ~PulseNullSink() { stop(); }
    PulseNullSink(const PulseNullSink &) = delete;
    PulseNullSink &operator=(const PulseNullSink &) = delete;

    // Starts the daemon and waits (10 s at most) for its socket; false with `why` when it did not.
    bool start(QString *why)
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (daemon.isEmpty()) {
            *why = QStringLiteral("no pulseaudio program (scripts/packages.sh installs it)");
            return false;
        }
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/rir5-pulse-XXXXXX"));
        if (!m_dir->isValid()) {
            *why = QStringLiteral("no temporary folder");
            return false;
        }
        const QByteArray dir = QFile::encodeName(m_dir->path());
        const QByteArray socket = dir + "/native";
        const QByteArray logPath = dir + "/pulse.log";
        // The daemon's own environment: everything it keeps goes into the folder.
        QList<QByteArray> env{"HOME=" + dir, "XDG_RUNTIME_DIR=" + dir, "XDG_CONFIG_HOME=" + dir + "/config",
                              "XDG_STATE_HOME=" + dir + "/state", "PULSE_RUNTIME_PATH=" + dir + "/runtime",
                              "PULSE_STATE_PATH=" + dir + "/state", "PATH=" + qgetenv("PATH")};
        const QList<QByteArray> args{QFile::encodeName(daemon),
                                     "-n",
                                     "--daemonize=no",
                                     "--exit-idle-time=-1",
                                     "--use-pid-file=no",
                                     "--log-target=stderr",
                                     "-L",
                                     "module-null-sink sink_name=rir5_null",
                                     "-L",
                                     "module-native-protocol-unix auth-anonymous=1 socket=" + socket};
        std::vector<char *> argv, envp;
        for (const QByteArray &a : args)
            argv.push_back(const_cast<char *>(a.constData()));
        argv.push_back(nullptr);
        for (const QByteArray &e : env)
            envp.push_back(const_cast<char *>(e.constData()));
        envp.push_back(nullptr);
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            // In the child, before the daemon runs: only calls safe there. The daemon ends with
            // the test's process however that ends (a crash, CTest's kill at its time-out): the
            // system tells it when the thread that started it (the main thread) ends; a parent
            // gone before the request was made sends nothing, so the child stops here instead.
            const int log = open(logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int none = open("/dev/null", O_RDONLY);
            if (log < 0 || none < 0 || dup2(none, 0) < 0 || dup2(log, 1) < 0 || dup2(log, 2) < 0
                || prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)
                _exit(127);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        if (m_pid < 0) {
            m_pid = 0;
            *why = QStringLiteral("pulseaudio did not start: %1").arg(QString::fromLocal8Bit(strerror(errno)));
            return false;
        }
        for (int waited = 0; waited < 10000; waited += 20) {
            if (QFile::exists(QFile::decodeName(socket))) {
                qputenv("PULSE_SERVER", "unix:" + socket);
                // The client's cookie, should it want one, goes into the folder too.
                qputenv("PULSE_COOKIE", dir + "/cookie");
                return true;
            }
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                *why = QStringLiteral("pulseaudio ended at once: %1").arg(log());
                return false;
            }
            QThread::msleep(20);
        }
        *why = QStringLiteral("pulseaudio did not open its socket in 10 s: %1").arg(log());
        stop();
        return false;
    }

    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGCONT);
        kill(m_pid, SIGTERM);
        int status = 0;
        for (int waited = 0; waited < 3000; waited += 10) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                return;
            }
            usleep(10000);
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
        m_pid = 0;
    }

    // The daemon held (SIGSTOP: it answers nothing, as a sound server that is stuck) or let go on.
    bool hold(bool held) { return m_pid > 0 && kill(m_pid, held ? SIGSTOP : SIGCONT) == 0; }

    // The null sink's name (its monitor is "<name>.monitor").
    static QString sinkName() { return QStringLiteral("rir5_null"); }

    QString log() const
    {
        QFile f(m_dir ? m_dir->filePath(QStringLiteral("pulse.log")) : QString());
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    pid_t m_pid = 0;
};
