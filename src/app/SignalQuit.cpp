#include "SignalQuit.h"

#include "core/Miscellenous.h"
#include "mainwindow/EditX.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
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
// Set by started(); until then a signal's quit waits for the start to end.
bool g_started = false;
// The signal taken during the start, whose quit runs once the start is over; 0: none.
int g_pending = 0;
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

void quitUnasked()
{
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

// Closes a notice of the start (the quit waits for the start, which the notice would hold), and
// says its words on stderr: the musician who asked for the end may not have read them.
void closeNotice(QWidget *notice)
{
    QTimer::singleShot(0, notice, [notice = QPointer<QWidget>(notice)] {
        if (!notice || !notice->isVisible())
            return;
        if (auto *box = qobject_cast<QMessageBox *>(notice.data()))
            say(box->text());
        if (auto *dialog = qobject_cast<QDialog *>(notice.data()))
            dialog->reject();
        else
            notice->close();
    });
}

// Once a quit waits for the start: each modal window shown from then on is closed as soon as its
// event loop runs.
class NoticeCloser : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && widget->isModal())
                closeNotice(widget);
        }
        return false;
    }
};

void taken(int signal)
{
    say(QStringLiteral("%1: saving and quitting").arg(QString::fromLocal8Bit(::strsignal(signal))));
    if (g_started) {
        quitUnasked();
        return;
    }
    g_pending = signal;
    auto *app = QCoreApplication::instance();
    app->installEventFilter(new NoticeCloser(app));
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->isModal())
            closeNotice(top);
    }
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
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : Signals)
        ::sigaction(signal, &action, nullptr);
}

void listen()
{
    static bool listening = false;
    if (g_pipe[0] < 0 || listening)
        return;
    listening = true;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        unsigned char number = 0;
        if (::read(g_pipe[0], &number, 1) != 1)
            return;
        notifier->setEnabled(false);
        taken(number);
    });
}

void started()
{
    if (g_started)
        return;
    g_started = true;
    if (g_pending != 0)
        QTimer::singleShot(0, QCoreApplication::instance(), [] { quitUnasked(); });
}

} // namespace SignalQuit
