#include "midi/RtMidiPorts.h"

#include <QRegularExpression>
#include <fcntl.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

namespace {

const char *const kSequencerDevice = "/dev/snd/seq";

void recordError(RtMidiError::Type, const std::string &text, void *user)
{
    static_cast<RtMidiPorts::Status *>(user)->fail(QString::fromStdString(text));
}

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

std::unique_ptr<RtMidiIn> newInput(const std::string &client, Status &status, MessageCallback onMessage, void *user)
{
    auto in = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, client);
    reportErrorsTo(*in, status);
    // SysEx and clock are wanted; active sensing is not.
    in->ignoreTypes(false, false, true);
    in->setCallback(onMessage, user);
    return in;
}

std::unique_ptr<RtMidiOut> newOutput(const std::string &client, Status &status)
{
    auto out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, client);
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
    try {
        out.sendMessage(reinterpret_cast<const unsigned char *>(message.constData()),
                        static_cast<std::size_t>(message.size()));
    } catch (const RtMidiError &e) {
        status.fail(QString::fromStdString(e.getMessage()));
    }
    return !status.failed;
}

} // namespace RtMidiPorts
