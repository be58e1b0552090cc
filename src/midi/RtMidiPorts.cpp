/*
 * Wraps RtMidi's ALSA clients so that a failure, whether it arrives through the error callback or
 * as an exception, ends up in the caller's Status, which openPort and send turn into a plain bool.
 */
#include "midi/RtMidiPorts.h"

#include <rtmidi/RtMidi.h>

namespace {

void recordError(RtMidiError::Type, const std::string &text, void *user)
{
    static_cast<RtMidiPorts::Status *>(user)->fail(QString::fromStdString(text));
}

} // namespace

namespace RtMidiPorts {

std::unique_ptr<RtMidiIn> newInput(const std::string &client, Status &status, MessageCallback onMessage, void *user)
{
    // The error callback is not set yet here, so a constructor that throws reaches the caller as
    // RtMidiError, not as a Status.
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
    // fail() only ever sets the flag: left from an earlier call, it would make this one count as
    // failed.
    status.failed = false;
    try {
        client.openPort(index, ourName);
    } catch (const RtMidiError &e) {
        status.fail(QString::fromStdString(e.getMessage()));
    }
    // A call that returns without throwing may still have failed through the callback, so flag and
    // port are both asked.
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
