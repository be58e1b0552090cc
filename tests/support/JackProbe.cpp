#include "support/JackProbe.h"

#include "midi/MidiTransport.h"
#include "midi/JackMidiClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <vector>

namespace {

const char *const kClient = "Rir5DumpProbe";
const char *const kInPort = "in";
// A new connection carries events only from the server's next graph change on: small notes are
// sent until one arrives, so that the path is known to be live before the dump goes out.
const std::vector<unsigned char> kPing = {0x90, 0x3B, 0x40};
// A note sent after the dump: once it has arrived, the dump has either arrived before it or is
// lost, so a dropped event is told at once rather than after a time-out.
const std::vector<unsigned char> kMarker = {0x90, 0x3C, 0x40};
constexpr int kGuardMs = 5000; // only against a server that delivers nothing at all
constexpr int kPingEveryMs = 10;

struct Received {
    std::atomic<int> largest{0};
    std::atomic<bool> ping{false};
    std::atomic<bool> marker{false};
};

QByteArray bytesOf(const std::vector<unsigned char> &m)
{
    return QByteArray(reinterpret_cast<const char *>(m.data()), static_cast<qsizetype>(m.size()));
}

QByteArray dumpSizedSysex()
{
    QByteArray m(JackProbe::kDumpEventSize, char(0x55));
    m.front() = char(0xF0);
    m.back() = char(0xF7);
    return m;
}

QString probe()
{
    Received received;
    QString error;
    const QByteArray ping = bytesOf(kPing);
    const QByteArray marker = bytesOf(kMarker);
    auto client = JackMidiClient::open(kClient, error, [&](int, const QByteArray &message) {
        if (message == ping)
            received.ping = true;
        else if (message == marker)
            received.marker = true;
        else if (message.size() > received.largest)
            received.largest = static_cast<int>(message.size());
    });
    if (!client)
        return QStringLiteral("The JACK server cannot be reached: %1").arg(error);
    const int in = client->addPort(kInPort, JackMidiClient::Direction::In, error);
    const int out = in < 0 ? -1 : client->addPort("out", JackMidiClient::Direction::Out, error);
    if (out < 0)
        return QStringLiteral("The JACK server refused the probe's ports: %1").arg(error);
    if (!client->connectTo(out, client->portName(in), error))
        return QStringLiteral("Cannot connect two ports of the JACK server: %1").arg(error);
    QDeadlineTimer guard(kGuardMs);
    while (!received.ping && !guard.hasExpired()) {
        client->send(out, ping, error);
        QThread::msleep(kPingEveryMs);
    }
    if (!received.ping)
        return QStringLiteral("The JACK server delivered no MIDI event between two of its ports.");
    client->send(out, dumpSizedSysex(), error);
    client->send(out, marker, error);
    guard.setRemainingTime(kGuardMs);
    while (!received.marker && !guard.hasExpired())
        QThread::msleep(2);
    if (!received.marker)
        return QStringLiteral("The JACK server stopped delivering MIDI events between two of its ports.");
    client.reset();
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

QString serverProblem()
{
    if (qEnvironmentVariable("RIR5_JACK_SERVER").isEmpty())
        return QStringLiteral("RIR5_JACK_SERVER is not set: this test needs the JACK server the test script starts");
    return dumpEventProblem();
}

bool waitUntilAnswering(MidiTransport &editor, int guardMs)
{
    const QByteArray inquiry = QByteArray::fromHex("F07E7F0601F7");
    const QByteArray replyHead = QByteArray::fromHex("F07E");
    constexpr int kIdentityReplyAt = 3; // F0 7E <device> 06 02 ...
    int sent = 0;
    int replies = 0;
    QObject context;
    QObject::connect(&editor, &MidiTransport::messageReceived, &context,
                     [&](MidiTransport::Input which, const QByteArray &m) {
                         if (which == MidiTransport::Input::Instrument && m.startsWith(replyHead)
                             && m.mid(kIdentityReplyAt, 2) == QByteArray::fromHex("0602"))
                             ++replies;
                     });
    auto spin = [](int ms, const std::function<bool()> &done) {
        QDeadlineTimer until(ms);
        while (!done() && !until.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
    };
    QDeadlineTimer guard(guardMs);
    while (replies == 0 && !guard.hasExpired()) {
        editor.send(inquiry);
        ++sent;
        spin(kPingEveryMs * 5, [&] { return replies > 0; });
    }
    // The replies to inquiries still under way come in before the caller's own exchange; those
    // sent before the path was live never come.
    spin(kPingEveryMs * 20, [&] { return replies >= sent; });
    return replies > 0;
}

} // namespace JackProbe
