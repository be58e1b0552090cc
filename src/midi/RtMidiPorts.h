#pragma once
// What every RtMidi client of this system does alike on the ALSA sequencer, for the editor's
// transport and for the simulated instrument: making an input or output client that reports its
// errors to a Status, opening a port and sending one message. JACK goes through JackMidiClient
// instead; the choice between the two is MidiTransport::systemService.
//
// RtMidi reports errors to the callback set here rather than throwing, and throws only where it
// cannot call it; both land in the same Status.
#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class RtMidi;
class RtMidiIn;
class RtMidiOut;

namespace RtMidiPorts {

// What RtMidi calls, on its own thread, with every incoming message.
using MessageCallback = void (*)(double stamp, std::vector<unsigned char> *message, void *user);

// The last failure of an RtMidi call. Owned by the user of the clients and kept alive as long as
// they are: the clients' error callback writes to it.
struct Status {
    bool failed = false;
    QString error;

    void fail(const QString &text)
    {
        failed = true;
        error = text;
    }
};

// An ALSA sequencer input client named `client`: errors go to `status`, every message (SysEx
// and clock included, active sensing left out) to onMessage with `user`.
std::unique_ptr<RtMidiIn> newInput(const std::string &client, Status &status, MessageCallback onMessage, void *user);
// An ALSA sequencer output client named `client`, its errors going to `status`.
std::unique_ptr<RtMidiOut> newOutput(const std::string &client, Status &status);

// The client's errors go to `status` from now on.
void reportErrorsTo(RtMidi &client, Status &status);

// Opens the port at `index` of the client's current list, our end named `ourName`; false (the
// port closed again, status saying why) when it failed.
bool openPort(RtMidi &client, unsigned int index, const char *ourName, Status &status);

// Sends one message through an open output; false (with status saying why) when it failed: the
// ALSA sequencer reports a message it could not take.
bool send(RtMidiOut &out, const QByteArray &message, Status &status);

} // namespace RtMidiPorts
