// OwnJackServer: a test process that ends without its destructor (here killed with SIGKILL, as
// CTest kills one at its time-out) takes its JACK server with it, and the server leaves no entry
// in JACK's registry. Needs jackd, not the suite's shared server.
#include "support/JackServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

// Whether `pid` is a jackd that still runs (a process that has ended but is not yet reaped does
// not).
bool jackdRuns(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) S ...": the state follows the name.
    const QByteArray line = stat.readAll();
    const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
    if (open < 0 || close < open || close + 2 >= line.size())
        return false;
    return line.mid(open + 1, close - open - 1) == "jackd" && line.at(close + 2) != 'Z' && line.at(close + 2) != 'X';
}

// Whether JACK's registry of the machine's servers (read only) holds this user's server `name`.
bool registered(const QString &name)
{
    QFile registry(QStringLiteral("/dev/shm/jack-shm-registry"));
    if (!registry.open(QIODevice::ReadOnly))
        return false;
    const QByteArray entry = QStringLiteral("jack-%1:%2:").arg(::getuid()).arg(name).toLocal8Bit();
    return registry.readAll().contains(entry + '\0');
}

} // namespace

TEST(OwnJackServer, EndsWithItsTestProcessKilledWhileItRuns)
{
    QProcess holder;
    holder.start(QStringLiteral(RIR5_JACK_SERVER_HOLDER), {});
    ASSERT_TRUE(holder.waitForStarted(10000)) << holder.errorString().toStdString();
    QDeadlineTimer guard(30000); // the server's start, bounded
    while (!holder.canReadLine() && holder.state() == QProcess::Running && !guard.hasExpired())
        holder.waitForReadyRead(100);
    ASSERT_TRUE(holder.canReadLine()) << "no server: " << holder.readAllStandardError().toStdString();
    const QList<QByteArray> said = holder.readLine().trimmed().split(' ');
    ASSERT_EQ(said.size(), 2);
    const qint64 server = said.at(0).toLongLong();
    const QString name = QString::fromLocal8Bit(said.at(1));
    ASSERT_GT(server, 0);
    ASSERT_TRUE(jackdRuns(server));

    ::kill(pid_t(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished(10000));
    QDeadlineTimer second(1000);
    while (jackdRuns(server) && !second.hasExpired())
        QThread::msleep(5);
    const bool gone = !jackdRuns(server);
    if (!gone) { // not left for good when this fails
        ::kill(pid_t(server), SIGTERM);
        QDeadlineTimer more(5000);
        while (jackdRuns(server) && !more.hasExpired())
            QThread::msleep(5);
        if (jackdRuns(server))
            ::kill(pid_t(server), SIGKILL);
    }
    QFile::remove(QDir::temp().filePath(name + QStringLiteral(".log")));
    // JACK's registry of the machine's servers (room for eight) keeps no entry of it: one left
    // there stays for good and, eight such, no JACK server starts on the machine.
    QDeadlineTimer unregistered(1000);
    while (registered(name) && !unregistered.hasExpired())
        QThread::msleep(5);
    EXPECT_FALSE(registered(name)) << "the server " << name.toStdString()
                                   << " left its entry in JACK's registry (/dev/shm/jack-shm-registry)";
    EXPECT_TRUE(gone) << "the server " << name.toStdString() << " (" << server
                      << ") still runs a second after its test process was killed";
}
