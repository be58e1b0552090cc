// The yardstick of the start-up bench (bench/start_time.sh): the least a Qt Widgets program does
// to show something, one window that quits after its first paint. It prints, like the editor's
// start probe, the moment (microseconds of the system clock) when main began and when the first
// paint was done, so both are timed the same way from outside and from inside.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

long long nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

class BareWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(34, 34, 34));
        if (m_painted)
            return;
        m_painted = true;
        // Like the editor's probe: the frame of this paint is finished before the time is taken.
        QTimer::singleShot(0, qApp, [] {
            std::printf("painted %lld\n", nowUs());
            std::fflush(stdout);
            // exit, not quit: quit asks every window to close, and the editor would ask its question.
                QCoreApplication::exit(0);
        });
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    std::printf("main %lld\n", nowUs());
    QApplication app(argc, argv);
    BareWindow window;
    // The editor's design size, so both draw as many pixels on their first paint.
    window.resize(1024, 670);
    window.show();
    return app.exec();
}
