#include "midi/RtMidiPorts.h"

#include <QFile>
#include <rtmidi/RtMidi.h>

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

} // namespace

namespace RtMidiPorts {

Service systemService()
{
    return QFile::exists(QString::fromLatin1(kSequencerDevice)) ? Service::Alsa : Service::Jack;
}

std::unique_ptr<RtMidiIn> newInput(Service service, const std::string &client, Status &status,
                                   MessageCallback onMessage, void *user)
{
    auto in = std::make_unique<RtMidiIn>(apiOf(service), client);
    in->setErrorCallback(&recordError, &status);
    // SysEx and clock are wanted; active sensing is not.
    in->ignoreTypes(false, false, true);
    in->setCallback(onMessage, user);
    return in;
}

std::unique_ptr<RtMidiOut> newOutput(Service service, const std::string &client, Status &status)
{
    auto out = std::make_unique<RtMidiOut>(apiOf(service), client);
    out->setErrorCallback(&recordError, &status);
    return out;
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
