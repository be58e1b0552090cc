// OwnJackServer: a test process that ends without its destructor (here killed with SIGKILL, as
// CTest kills one at its time-out) takes its JACK server with it. Needs jackd, not the suite's
// shared server.
#include "support/JackServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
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
    if (!gone)
        ::kill(pid_t(server), SIGKILL); // not left for good when this fails
    // What the killed server could not take away itself: its log, its shared memory and
    // semaphores ("jack_<name>_0_0", "jack_sem.<user>_<name>_system").
    QFile::remove(QDir::temp().filePath(name + QStringLiteral(".log")));
    const QDir shm(QStringLiteral("/dev/shm"));
    const QString own = u'_' + name + u'_';
    for (const QString &entry : shm.entryList(QDir::Files | QDir::System))
        if (entry.startsWith(QStringLiteral("jack")) && entry.contains(own))
            QFile::remove(shm.filePath(entry));
    EXPECT_TRUE(gone) << "the server " << name.toStdString() << " (" << server
                      << ") still runs a second after its test process was killed";
}
