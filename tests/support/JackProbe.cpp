#include "support/JackProbe.h"

#include "midi/RtMidiPorts.h"

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <rtmidi/RtMidi.h>
#include <vector>

namespace {

const char *const kClient = "Rir5DumpProbe";
const char *const kInPort = "in";
// A note sent after the dump: once it has arrived, the dump has either arrived before it or is
// lost, so a dropped event is told at once rather than after a time-out.
const std::vector<unsigned char> kMarker = {0x90, 0x3C, 0x40};
constexpr int kGuardMs = 5000; // only against a server that delivers nothing at all

struct Received {
    std::atomic<int> largest{0};
    std::atomic<bool> marker{false};
};

void onMessage(double, std::vector<unsigned char> *message, void *user)
{
    auto *r = static_cast<Received *>(user);
    if (*message == kMarker) {
        r->marker = true;
        return;
    }
    if (static_cast<int>(message->size()) > r->largest)
        r->largest = static_cast<int>(message->size());
}

std::vector<unsigned char> dumpSizedSysex()
{
    std::vector<unsigned char> m(JackProbe::kDumpEventSize, 0x55);
    m.front() = 0xF0;
    m.back() = 0xF7;
    return m;
}

QString probe()
{
    using RtMidiPorts::Service;
    RtMidiPorts::Status status;
    Received received;
    try {
        auto in = RtMidiPorts::newInput(Service::Jack, kClient, status, &onMessage, &received);
        in->openVirtualPort(kInPort);
        auto out = RtMidiPorts::newOutput(Service::Jack, std::string(kClient) + "Out", status);
        const std::string target = std::string(kClient) + ":" + kInPort;
        int index = -1;
        for (unsigned int i = 0; i < out->getPortCount(); ++i) {
            if (out->getPortName(i) == target)
                index = static_cast<int>(i);
        }
        if (status.failed || index < 0)
            return QStringLiteral("The JACK server cannot be reached or lists no probe port: %1").arg(status.error);
        if (!RtMidiPorts::openPort(*out, static_cast<unsigned int>(index), "out", status))
            return QStringLiteral("Cannot connect two clients of the JACK server: %1").arg(status.error);
        const std::vector<unsigned char> dump = dumpSizedSysex();
        out->sendMessage(&dump);
        out->sendMessage(&kMarker);
        QDeadlineTimer guard(kGuardMs);
        while (!received.marker && !guard.hasExpired())
            QThread::msleep(2);
        if (!received.marker)
            return QStringLiteral("The JACK server delivered no MIDI event between two of its clients.");
    } catch (const RtMidiError &e) {
        return QStringLiteral("JACK MIDI failed: %1").arg(QString::fromStdString(e.getMessage()));
    }
    if (received.largest == JackProbe::kDumpEventSize)
        return QString();
    return QStringLiteral(
               "The running JACK server dropped a %1-byte MIDI event (largest received: %2 bytes), so "
               "no program dump can pass. Cause: an old JACK (JACK1, whose MIDI events hold about 2 KB) "
               "or too small a MIDI buffer. Run the tests on JACK2 (the jackd2 package).")
        .arg(JackProbe::kDumpEventSize)
        .arg(received.largest.load());
}

} // namespace

namespace JackProbe {

QString dumpEventProblem()
{
    static const QString problem = probe();
    return problem;
}

} // namespace JackProbe
