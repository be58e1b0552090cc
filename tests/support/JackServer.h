#pragma once
// A JACK server of a test's own (dummy driver at 48 kHz, named for the process), which the test
// stops, pauses (SIGSTOP, as a wedged driver or a server under a debugger) and goes on with;
// while it runs, JACK_DEFAULT_SERVER names it, so the clients made meanwhile use it. Always
// stopped (and let go on first, when paused) and reaped at the end; a test process that ends
// without its destructor (a crash, a kill) takes its server with it. Started from the main
// thread only. The benchmarks that go over JACK start theirs with it too.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <sys/types.h>

class OwnJackServer
{
public:
    // `period`: frames per process cycle; `serverOptions`: more of jackd's own options, before the
    // driver's (`{"-a", "A"}`: every connect a client asks for its own ports is refused);
    // `synchronous`: the server waits for a late client (jackd -S) rather than going on without it.
    explicit OwnJackServer(int period = 256, const QStringList &serverOptions = {}, bool synchronous = true);
    ~OwnJackServer();
    OwnJackServer(const OwnJackServer &) = delete;
    OwnJackServer &operator=(const OwnJackServer &) = delete;

    // Starts it and waits until it answers; false (failure() saying why) when it did not.
    bool start();
    void stop();
    // SIGSTOP / SIGCONT. A pause returns once every thread of the server stands (2 s at most) and
    // a cycle it had begun has had its moment to end in the clients.
    void pause(bool paused);
    QString name() const { return m_name; }
    // The server's process id while it runs, else 0.
    qint64 processId() const { return m_process ? m_process->processId() : 0; }
    QString failure() const { return m_failure; }
    // What the server has written so far (its stdout and stderr).
    QByteArray log() const;

private:
    QString logPath() const;
    static bool allThreadsStopped(pid_t pid);

    QString m_name;
    int m_period;
    bool m_synchronous;
    QStringList m_options;
    QByteArray m_saved;
    QString m_failure;
    bool m_paused = false;
    std::unique_ptr<QProcess> m_process;
};
