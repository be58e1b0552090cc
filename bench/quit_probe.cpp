// The editor started and closed as a user does, every question answered Yes by a click on its
// button (the real dialogs, as the editor shows them): prints the
// moments (microseconds of the system clock) when the window is shown, when the start-up splash
// has closed and when the close (question, stores) has returned, so that bench/quit_time.sh can
// tell how long the process still lives after its stores are written and bench/online_time.sh
// when the first requests should leave. Not a test: it measures.
#include "AppMain.h"
#include "ProbeSupport.h"

#include "mainwindow/EditX.h"
#include "prefs/ui/IntroCon.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    // Closed once the start-up's own queued work has run, as a user's click would find it.
    const int settleMs = argc > 1 ? std::atoi(argv[1]) : 500;
    const auto wired = [] {
        IntroCon::hooks().splashClosed = [closed = IntroCon::hooks().splashClosed] {
            std::printf("splash %lld\n", nowUs());
            closed();
        };
        answerEveryBox();
    };
    const auto started = [settleMs] {
        EditX::Window &window = EditX::EditX();
        std::printf("shown %lld\n", nowUs());
        QTimer::singleShot(settleMs, &window, [&window] {
            std::printf("close %lld\n", nowUs());
            window.close();
            std::printf("stored %lld\n", nowUs());
            std::fflush(stdout);
        });
    };
    return AppMain::run(argc, argv, started, wired);
}
