// rir5-sim: the simulated instrument as a program. It opens the ports "RIR5:SOUND" (input) and
// "RIR5:KBD/KNOB" (output) and answers until it is stopped.
//   --module        answer the device inquiry as the module (default: keyboard)
//   --late <ms>     answer requests that much later
//   --silent        never answer
//   --damaged       answer with a damaged message (one byte missing)
//   --os <a.b>      OS version in the identity reply (default 1.5)
//   --lose <pct>    stay silent to that share of the SysEx messages, drawn at random (the same
//                   draws at every run), as if they were lost on the way; logged "lost" in place
//                   of "rx"
//   --miss <n>      over JACK, miss one process cycle in n: sleep a period and a half at the end of
//                   every n-th cycle, as an instrument's client now and then held up by its machine
//                   (a server that goes on without a late client tells an xrun for each)
//   --log           print every SysEx message received: "rx <microseconds of the system clock>
//                   <its first bytes in hex>" (the on-line bench times the editor's requests), and
//                   once at the start "edit <name>", the name of the program in its edit buffer
#include "core/QVL_PROGRAM.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"

#include <QCommandLineParser>
#include <QRandomGenerator>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_ending[2] = {-1, -1};

extern "C" void onEndSignal(int)
{
    const char one = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_ending[1], &one, 1);
}

// TERM, INT and HUP end the event loop, so the ports are closed as the instrument leaves the
// service: a client that just vanished is left for the server to find dead, which keeps a
// synchronous server waiting on it.
void endOnSignals(QCoreApplication &app)
{
    if (::pipe2(g_ending, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_ending[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

// --miss: the cycles since the last one missed, one in g_missEvery (the JACK process cycle's own).
std::atomic<int> g_missEvery{0};
int g_sinceMissed = 0;

void missNowAndThen(const JackMidiClient *client)
{
    const int every = g_missEvery.load(std::memory_order_relaxed);
    if (every <= 0 || ++g_sinceMissed < every)
        return;
    g_sinceMissed = 0;
    const std::uint32_t rate = std::max<std::uint32_t>(client->sampleRate(), 1);
    std::this_thread::sleep_for(std::chrono::microseconds(std::int64_t(client->period()) * 1500000 / rate));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    endOnSignals(app);
    QCoreApplication::setApplicationName(QStringLiteral("rir5-sim"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption module(QStringLiteral("module"), QStringLiteral("Answer as the module."));
    const QCommandLineOption late(QStringLiteral("late"), QStringLiteral("Answer late by <ms>."), QStringLiteral("ms"));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Never answer."));
    const QCommandLineOption damaged(QStringLiteral("damaged"), QStringLiteral("Answer with damaged messages."));
    const QCommandLineOption os(QStringLiteral("os"), QStringLiteral("OS version a.b."), QStringLiteral("version"));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Print every SysEx message received."));
    const QCommandLineOption lose(QStringLiteral("lose"),
                                  QStringLiteral("Stay silent to <percent> of the SysEx messages, at random."),
                                  QStringLiteral("percent"));
    const QCommandLineOption miss(QStringLiteral("miss"), QStringLiteral("Over JACK, miss one process cycle in <n>."),
                                  QStringLiteral("n"));
    parser.addOptions({module, late, silent, damaged, os, log, lose, miss});
    parser.process(app);

    SimInstrument instrument(parser.isSet(module) ? SimInstrument::Model::Module : SimInstrument::Model::Keyboard);
    if (parser.isSet(silent))
        instrument.setAnswer(SimInstrument::Answer::Silent);
    else if (parser.isSet(damaged))
        instrument.setAnswer(SimInstrument::Answer::Damaged);
    else if (parser.isSet(late))
        instrument.setAnswer(SimInstrument::Answer::Late, parser.value(late).toInt());
    if (parser.isSet(os)) {
        const QStringList parts = parser.value(os).split(QLatin1Char('.'));
        instrument.setOsVersion(parts.value(0).toInt(), parts.value(1).toInt());
    }
    // Messages lost on the way, as a late cycle can lose them: the instrument stays silent to each
    // SysEx message with this chance (the same draws at every run), as if it never arrived.
    const int losePercent = parser.isSet(lose) ? std::clamp(parser.value(lose).toInt(), 0, 100) : 0;
    const SimInstrument::Answer answer = instrument.answer();
    QRandomGenerator draws(5);
    const bool logged = parser.isSet(log);
    QObject::connect(&instrument, &SimInstrument::arrived, [&, logged](const QByteArray &m) {
        if (m.isEmpty() || static_cast<unsigned char>(m.at(0)) != 0xF0)
            return;
        const bool lost = losePercent > 0 && int(draws.bounded(100)) < losePercent;
        if (losePercent > 0)
            instrument.setAnswer(lost ? SimInstrument::Answer::Silent : answer);
        if (!logged)
            return;
        using namespace std::chrono;
        const long long us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        std::fprintf(stdout, "%s %lld %s\n", lost ? "lost" : "rx", us, m.left(8).toHex().constData());
        std::fflush(stdout);
    });
    if (parser.isSet(miss)) {
        g_missEvery = std::max(parser.value(miss).toInt(), 0);
        JackMidiClient::cycleEndedForTests.store(&missNowAndThen);
    }
    SimMidiPorts ports(&instrument);
    if (!ports.isOpen()) {
        std::fprintf(stderr, "rir5-sim: no MIDI service: %s\n", qPrintable(ports.error()));
        return 1;
    }
    std::fprintf(stdout, "rir5-sim: ports %s:%s and %s:%s open\n", SimMidiPorts::kClient, SimMidiPorts::kInputPort,
                 SimMidiPorts::kClient, SimMidiPorts::kOutputPort);
    if (parser.isSet(log)) {
        QVL_PROGRAM edit;
        if (edit.SetData(instrument.editBuffer()))
            std::fprintf(stdout, "edit %s\n", edit.trimName().toUtf8().constData());
    }
    std::fflush(stdout);
    return app.exec();
}
