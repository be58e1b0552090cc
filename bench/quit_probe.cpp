// The editor started and closed as a user does, every question answered Yes by a click on its
// button (the real dialogs, as the editor shows them): prints the
// moments (microseconds of the system clock) when the window is shown, when the start-up splash
// has closed and when the close (question, stores) has returned, so that bench/quit_time.sh can
// tell how long the process still lives after its stores are written and bench/online_time.sh
// when the first requests should leave. Not a test: it measures.
#include "AppWiring.h"

#include "core/App.h"
#include "mainwindow/EditX.h"
#include "prefs/ui/IntroCon.h"
#include "widgets/DarkPanelStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

long long nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char *argv[])
{
    AppWiring::prepareHeap();
    AppWiring::startMidiClients();
    QApplication app(argc, argv);
    AppWiring::prepareInBackground();
    QApplication::setApplicationName(QStringLiteral("RIR-5 Editor"));
    QApplication::setQuitOnLastWindowClosed(false);
    DarkPanelStyle::applyToApplication();

    AppWiring::connectAll();
    IntroCon::hooks().splashClosed = [closed = IntroCon::hooks().splashClosed] {
        std::printf("splash %lld\n", nowUs());
        closed();
    };
    // Every dialog that opens is answered at once: Yes, else OK.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            QAbstractButton *b = box->button(QMessageBox::Yes);
            (b ? b : box->button(QMessageBox::Ok))->click();
        } else if (modal) {
            for (auto *b : modal->findChildren<QPushButton *>())
                if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
                    b->click();
        }
    });
    answer.start(5);
    App::Event_Open();
    App::Load_Bank_Memory();

    EditX::Window &window = EditX::EditX();
    window.show();
    std::printf("shown %lld\n", nowUs());
    // Closed once the start-up's own queued work has run, as a user's click would find it.
    const int settleMs = argc > 1 ? std::atoi(argv[1]) : 500;
    QTimer::singleShot(settleMs, &window, [&window] {
        std::printf("close %lld\n", nowUs());
        window.close();
        std::printf("stored %lld\n", nowUs());
        std::fflush(stdout);
    });
    return app.exec();
}
