#pragma once
// What every RtMidi client of this system does alike, for the editor's transport and for the
// simulated instrument: the choice of MIDI service, making an input or output client that
// reports its errors to a Status, opening a port and sending one message.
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

enum class Service { Alsa, Jack };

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

// Whether the ALSA sequencer exists and this user may open it.
bool sequencerUsable();
// The ALSA sequencer when it can be used, else JACK.
Service systemService();

// One line in plain words naming why no client could be made on `service`, from the service's
// own `error` and whether the ALSA sequencer could be used.
QString clientFailureCause(Service service, bool sequencerUsable, const QString &error);

// An input client named `client` on `service`: errors go to `status`, every message (SysEx and
// clock included, active sensing left out) to onMessage with `user`.
std::unique_ptr<RtMidiIn> newInput(Service service, const std::string &client, Status &status,
                                   MessageCallback onMessage, void *user);
// An output client named `client` on `service`, its errors going to `status`. Over JACK, letting
// it go closes its port first and waits until JackOutputSettleMs have passed since the port was
// closed (at once when it was closed that long ago, or never opened), so that the JACK library
// has handled that removal before anything else of the program is removed.
inline constexpr int JackOutputSettleMs = 20;
std::unique_ptr<RtMidiOut> newOutput(Service service, const std::string &client, Status &status);

// The client's errors go to `status` from now on.
void reportErrorsTo(RtMidi &client, Status &status);

// Opens the port at `index` of the client's current list, our end named `ourName`; false (the
// port closed again, status saying why) when it failed.
bool openPort(RtMidi &client, unsigned int index, const char *ourName, Status &status);

// The largest message RtMidi's JACK output carries. It queues every message in a ring buffer of
// 16384 bytes (one of which always stays free) behind a 4-byte length, waiting for room when
// the buffer is busy, but drops a message that can never fit without a word.
inline constexpr int JackLargestMessage = 16384 - 1 - 4;

// Sends one message through an open output; false (with status saying why) when it failed or
// the output cannot carry a message of that size.
bool send(RtMidiOut &out, const QByteArray &message, Status &status);

} // namespace RtMidiPorts
