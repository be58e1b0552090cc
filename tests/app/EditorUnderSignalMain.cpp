// The editor as main() runs it (AppMain::run), for the end-signal test (SignalQuit_test.cpp):
// once its window is shown it adds a program named by its first argument to the library, as a
// musician's session would, and says "ready" on stdout; the test then sends it a signal. With
// "asking" as its second argument it first closes the main window and says "ready" only once the
// quit's question is open (the signal then comes while the question waits for an answer).
#include "AppMain.h"

#include "core/QVL_PROGRAM.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "mainwindow/EditX.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

void sayReady()
{
    static const char Ready[] = "ready\n";
    [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, Ready, sizeof Ready - 1);
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray name = argc > 1 ? QByteArray(argv[1]) : QByteArray("Session");
    const bool asking = argc > 2 && QByteArray(argv[2]) == "asking";
    return AppMain::run(argc, argv, [name, asking] {
        QVL_PROGRAM p;
        p.INITIALIZE();
        p.SetNameA(name);
        p.SetCat(3);
        QByteArray item = p.GetData();
        NewLibrary_Module::PLIB().AddItem(item, 3);
        if (!asking) {
            sayReady();
            return;
        }
        // Looked for from inside the question's own event loop (another message, such as the one
        // of a MIDI service that is not there, may stand above it).
        auto *watch = new QTimer(QCoreApplication::instance());
        QObject::connect(watch, &QTimer::timeout, watch, [watch] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(top);
                if (box && box->isVisible() && box->text() == QLatin1String("Are you sure you want to exit?")) {
                    watch->stop();
                    sayReady();
                    return;
                }
            }
        });
        watch->start(10);
        QTimer::singleShot(0, [] {
            if (EditX::Window *w = EditX::instance())
                w->close();
        });
    });
}
