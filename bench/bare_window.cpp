// The yardstick of the start-up bench (bench/start_time.sh): the least a Qt Widgets program does
// to show something, one window that quits after its first paint. It prints, like the editor's
// start probe, the moment (microseconds of the system clock) when main began and when the first
// paint was done, so both are timed the same way from outside and from inside.
//
// Built a second time with BARE_WINDOW_WITH_MIDI as rir5-bare-midi-window: the same window with
// the least a program does to talk to the instrument over JACK, opened and let go the way the
// editor does it: one client with an input and an output port, made on a thread of its own from
// the start of main, the ports listed once, and let go on that thread when the event loop ends.
// It shows what the MIDI client alone costs on this machine and server.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

#ifdef BARE_WINDOW_WITH_MIDI
#include "midi/JackMidiClient.h"

#include <memory>
#include <thread>
#endif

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
#ifdef BARE_WINDOW_WITH_MIDI
    std::unique_ptr<JackMidiClient> client;
    std::thread clients([&client] {
        QString error;
        client = JackMidiClient::open("bare window", error);
        if (!client)
            return;
        client->addPort("inport", JackMidiClient::Direction::In, error);
        client->addPort("outport", JackMidiClient::Direction::Out, error);
        client->ports(JackMidiClient::Direction::Out);
    });
#endif
    QApplication app(argc, argv);
#ifdef BARE_WINDOW_WITH_MIDI
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&clients, &client] {
        clients.join();
        clients = std::thread([&client] { client.reset(); });
    });
#endif
    BareWindow window;
    // The editor's design size, so both draw as many pixels on their first paint.
    window.resize(1024, 670);
    window.show();
    const int code = app.exec();
#ifdef BARE_WINDOW_WITH_MIDI
    clients.join();
#endif
    return code;
}
