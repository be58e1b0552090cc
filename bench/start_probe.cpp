// The editor started as its own main starts it, ended right after the first paint of the
// program panel: bench/start_time.sh times it against bench/bare_window.cpp. It prints the
// moment (microseconds of the system clock) when main began and when the first panel paint was
// done. Not a test: it measures.
#include "AppMain.h"
#include "ProbeSupport.h"

#include "editor/Section_Class.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

// Sees a panel section's first paint event; the loop ends once that paint (and the rest of the
// window's frame painted with it) is done.
class FirstPanelPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && qobject_cast<Section_Class *>(watched)) {
            m_seen = true;
            QTimer::singleShot(0, qApp, [] {
                std::printf("painted %lld\n", nowUs());
                std::fflush(stdout);
                // exit, not quit: quit asks every window to close, and the editor would ask its question.
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    std::printf("main %lld\n", nowUs());
    FirstPanelPaint watch;
    // Paints come only once the event loop runs: the watch is in place before the first.
    return AppMain::run(argc, argv, [&watch] { qApp->installEventFilter(&watch); });
}
