#include "midi/RtMidiPorts.h"

#include <QRegularExpression>
#include <chrono>
#include <fcntl.h>
#include <jack/ringbuffer.h>
#include <optional>
#include <rtmidi/RtMidi.h>
#include <thread>
#include <unistd.h>

// RtMidi's JACK output frees its message queue with jack_ringbuffer_free before it closes its JACK
// client, and a process cycle already under way may still be reading that queue: a crash inside
// the client's thread, and a JACK server that then waits seconds for the dead client. A program's
// own definition of the function comes before the JACK library's, so RtMidi's call lands here and
// the queue is kept instead: a few kilobytes per output client let go, for the rest of the run.
// Nothing of ours frees a JACK ring buffer.
extern "C" void jack_ringbuffer_free(jack_ringbuffer_t *)
{
}

namespace {

const char *const kSequencerDevice = "/dev/snd/seq";

RtMidi::Api apiOf(RtMidiPorts::Service service)
{
    return service == RtMidiPorts::Service::Alsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
}

void recordError(RtMidiError::Type, const std::string &text, void *user)
{
    static_cast<RtMidiPorts::Status *>(user)->fail(QString::fromStdString(text));
}

// An output client that is let go gently over JACK: its port is closed first and the client is
// let go only once JackOutputSettleMs have passed since. The JACK library's own threads still
// handle the notices of that port's removal for a while, and another port of the program removed
// meanwhile (the input a test or the simulated instrument lets go right after its output) can
// crash inside the library (seen: about one let-go in eighty without the pause, none in eighty
// with it). An output whose port was never opened caused no such notices. The message queue
// RtMidi frees is kept anyway (jack_ringbuffer_free above).
class SafeOutput final : public RtMidiOut
{
public:
    SafeOutput(RtMidi::Api api, const std::string &client) : RtMidiOut(api, client) {}

    ~SafeOutput() override
    {
        if (!m_opened || getCurrentApi() != RtMidi::UNIX_JACK)
            return;
        if (!m_closedAt)
            closePort();
        const auto letGoAt = *m_closedAt + std::chrono::milliseconds(RtMidiPorts::JackOutputSettleMs);
        std::this_thread::sleep_until(letGoAt);
    }

    void openPort(unsigned int portNumber, const std::string &portName) override
    {
        m_opened = true;
        m_closedAt.reset();
        RtMidiOut::openPort(portNumber, portName);
    }

    void openVirtualPort(const std::string &portName) override
    {
        m_opened = true;
        m_closedAt.reset();
        RtMidiOut::openVirtualPort(portName);
    }

    void closePort() override
    {
        RtMidiOut::closePort();
        m_closedAt = std::chrono::steady_clock::now();
    }

private:
    bool m_opened = false;
    std::optional<std::chrono::steady_clock::time_point> m_closedAt;
};

} // namespace

namespace RtMidiPorts {

bool sequencerUsable()
{
    // A device the user may not open (or whose driver is not loaded) is as good as none: the
    // client would fail where JACK might serve.
    const int fd = ::open(kSequencerDevice, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

Service systemService()
{
    return sequencerUsable() ? Service::Alsa : Service::Jack;
}

QString clientFailureCause(Service service, bool sequencerUsable, const QString &error)
{
    const QString device = QString::fromLatin1(kSequencerDevice);
    if (service == Service::Alsa) {
        // RtMidi's texts start with the method that failed ("MidiInAlsa::initialize: "), which
        // says nothing to the user.
        static const QRegularExpression method(QStringLiteral("^\\w+::\\w+:\\s*"));
        const QString why = QString(error).remove(method).trimmed();
        const QString line = QStringLiteral("The ALSA sequencer (%1) refused a client").arg(device);
        return why.isEmpty() ? line + QLatin1Char('.') : line + QStringLiteral(": ") + why;
    }
    // JACK makes no client when no server answers (RtMidi: "JACK server not running?").
    if (sequencerUsable)
        return QStringLiteral("No JACK server is running.");
    return QStringLiteral("No ALSA sequencer (%1) and no JACK server running.").arg(device);
}

std::unique_ptr<RtMidiIn> newInput(Service service, const std::string &client, Status &status,
                                   MessageCallback onMessage, void *user)
{
    auto in = std::make_unique<RtMidiIn>(apiOf(service), client);
    reportErrorsTo(*in, status);
    // SysEx and clock are wanted; active sensing is not.
    in->ignoreTypes(false, false, true);
    in->setCallback(onMessage, user);
    return in;
}

std::unique_ptr<RtMidiOut> newOutput(Service service, const std::string &client, Status &status)
{
    std::unique_ptr<RtMidiOut> out = std::make_unique<SafeOutput>(apiOf(service), client);
    reportErrorsTo(*out, status);
    return out;
}

void reportErrorsTo(RtMidi &client, Status &status)
{
    client.setErrorCallback(&recordError, &status);
}

bool openPort(RtMidi &client, unsigned int index, const char *ourName, Status &status)
{
    status.failed = false;
    try {
        client.openPort(index, ourName);
    } catch (const RtMidiError &e) {
        status.fail(QString::fromStdString(e.getMessage()));
    }
    if (status.failed || !client.isPortOpen()) {
        if (client.isPortOpen())
            client.closePort();
        return false;
    }
    return true;
}

bool send(RtMidiOut &out, const QByteArray &message, Status &status)
{
    status.failed = false;
    if (out.getCurrentApi() == RtMidi::UNIX_JACK && message.size() > JackLargestMessage) {
        status.fail(QStringLiteral("A message of %1 bytes is larger than the JACK MIDI output can carry (%2 bytes at most).")
                        .arg(message.size())
                        .arg(JackLargestMessage));
        return false;
    }
    try {
        out.sendMessage(reinterpret_cast<const unsigned char *>(message.constData()),
                        static_cast<std::size_t>(message.size()));
    } catch (const RtMidiError &e) {
        status.fail(QString::fromStdString(e.getMessage()));
    }
    return !status.failed;
}

} // namespace RtMidiPorts
