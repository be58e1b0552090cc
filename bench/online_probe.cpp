// The editor started as a user starts it, left running for a while with nobody at it: prints the
// moments (microseconds of the system clock) when main began ("main"), the window showed
// ("shown"), the start-up splash closed ("splash"), the instrument first answered ("online"), each
// time the program on screen changed and its name ("program <us> <name>"), each notice the editor
// said ("told <us> <first line>", answered at once in place of its box), and the end of the run
// ("end"), the milliseconds its first argument names (15000) after main began. bench/loaded_starts.sh
// starts it again and again beside the simulated instrument on a loaded machine and checks that
// the instrument's program came on screen. Not a test: it measures.
#include "AppMain.h"
#include "ProbeSupport.h"

#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"
#include "core/Services.h"
#include "midi/N_o_t_e_s.h"
#include "prefs/ui/IntroCon.h"

#include <QElapsedTimer>
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

void say(const char *what, const QString &text = QString())
{
    if (text.isEmpty())
        std::printf("%s %lld\n", what, nowUs());
    else
        std::printf("%s %lld %s\n", what, nowUs(), text.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    say("main");
    const qint64 runMs = argc > 1 ? std::atoll(argv[1]) : 15000;
    // The editor's own start, with the notices said here in place of their boxes.
    const auto wired = [] {
        IntroCon::hooks().splashClosed = [closed = IntroCon::hooks().splashClosed] {
            say("splash");
            closed();
        };
        Services::tellUser = [](const QString &text) { say("told", text.section(QLatin1Char('\n'), 0, 0)); };
        answerEveryBox();
    };
    // The online state and the program on screen, looked at every 10 ms once the window shows.
    bool online = false;
    QString shown;
    const auto started = [&] {
        say("shown");
        shown = Declaration_Module::EVL_EDIT.trimName();
        say("program", shown);
        auto *look = new QTimer(qApp);
        QObject::connect(look, &QTimer::timeout, [&] {
            if (!online && N_o_t_e_s::ON_LINE) {
                online = true;
                say("online");
            }
            const QString name = Declaration_Module::EVL_EDIT.trimName();
            if (name != shown) {
                shown = name;
                say("program", shown);
            }
        });
        look->start(10);
        QTimer::singleShot(int(std::max<qint64>(0, runMs - sinceMain.elapsed())), qApp, [] {
            say("end");
            // exit, not quit: quit asks every window to close, and the editor would ask its question.
            QCoreApplication::exit(0);
        });
    };
    return AppMain::run(argc, argv, started, wired);
}
