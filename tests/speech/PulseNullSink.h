#pragma once
// A PulseAudio daemon of the test's own whose one output is a null sink (it plays in real time
// into nothing), in a temporary folder: its socket, its state and its log live there, and no
// session, desktop or home folder is needed (it runs as root too). While it runs, PULSE_SERVER
// names it, so the sound output the test process opens afterwards plays into it. Stopped and
// reaped by the destructor; no Qt is needed for that, so it may end with the process.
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
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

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
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        const int failed = posix_spawn(&m_pid, argv[0], &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (failed != 0) {
            m_pid = 0;
            *why = QStringLiteral("pulseaudio did not start: %1").arg(QString::fromLocal8Bit(strerror(failed)));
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

    QString log() const
    {
        QFile f(m_dir ? m_dir->filePath(QStringLiteral("pulse.log")) : QString());
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    pid_t m_pid = 0;
};
