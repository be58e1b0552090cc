#include "SignalQuit.h"

#include "core/Miscellenous.h"
#include "mainwindow/EditX.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace SignalQuit {

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};
int g_pipe[2] = {-1, -1};
// Set by the first end signal: the quit is under way, and every later SIGTERM and SIGHUP, and a
// first SIGINT, belongs to it. A logout sends SIGTERM and SIGHUP right after it to every process
// of the login (the editor started by scripts/run.sh gets each twice: from the service manager
// and from the script), and a closed terminal's SIGHUP can come from the kernel and the shell.
std::atomic<bool> g_quitting{false};
// Set by the first SIGINT. Ctrl+C reaches the editor once per press, so a second one is the
// musician asking for the end now.
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flags are set in a signal handler");

// Only what is safe in a signal handler: the flags, a write into the pipe, or the end.
extern "C" void onSignal(int signal)
{
    if (signal == SIGINT && g_interrupted.exchange(true))
        ::_exit(128 + signal);
    if (g_quitting.exchange(true))
        return;
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &number, 1);
    errno = saved;
}

// A line on stderr; one that cannot be written (no reader any more) is left unsaid.
void say(const QString &line)
{
    std::fprintf(stderr, "rir5-editor: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void quitUnasked(int signal)
{
    say(QStringLiteral("%1: saving and quitting").arg(QString::fromLocal8Bit(::strsignal(signal))));
    const QStringList failed = Miscellenous::QuitUnasked();
    for (const QString &line : failed)
        say(QStringLiteral("not saved: ") + line);
    const int code = failed.isEmpty() ? 0 : 1;
    // The main window's close finds the quit done and lets the program end, with this code; a
    // question open meanwhile is closed by the end of every event loop.
    EditX::hooks().exitApplication = [code](int) { QCoreApplication::exit(code); };
    if (EditX::Window *main = EditX::instance())
        main->close();
    QCoreApplication::exit(code);
}

} // namespace

void ignoreBrokenPipes()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

void install()
{
    if (g_pipe[0] >= 0)
        return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        say(QStringLiteral("the end signals cannot be taken: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        unsigned char number = 0;
        if (::read(g_pipe[0], &number, 1) != 1)
            return;
        notifier->setEnabled(false);
        quitUnasked(number);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : Signals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace SignalQuit
