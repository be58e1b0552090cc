#pragma once
// The clients of the MIDI service as the transport uses them: each client lists the service's
// ports and has at most one port of its own open. `MidiPortLayer` makes them: over RtMidi in the
// editor (rtMidiPortLayer), a stand-in in tests that records what the transport does.
#include "midi/MidiTransport.h"
#include "midi/RtMidiPorts.h"

#include <QByteArray>
#include <memory>
#include <string>

class MidiPortClient
{
public:
    virtual ~MidiPortClient() = default;

    virtual unsigned int portCount() = 0;
    virtual std::string portName(unsigned int index) = 0;
    // Opens our port `ourName` connected to the port at `index`; false (port closed, status
    // saying why) when it failed.
    virtual bool openPort(unsigned int index, const char *ourName, RtMidiPorts::Status &status) = 0;
    virtual bool isPortOpen() const = 0;
    virtual void closePort() = 0;
    // Output clients only: one whole message through the open port.
    virtual bool send(const QByteArray &message, RtMidiPorts::Status &status) = 0;
    // Output clients only: whether a piece of a SysEx message can go out as a packet of its own
    // (MidiTransport::takesSysexPieces).
    virtual bool takesSysexPieces() const { return true; }
    // From now on the client's errors go to `status` instead of the one it was made with.
    virtual void reportErrorsTo(RtMidiPorts::Status &status) { (void)status; }
};

class MidiPortLayer
{
public:
    virtual ~MidiPortLayer() = default;

    // An input client whose messages go to onMessage with `user`, on the service's own thread.
    virtual std::unique_ptr<MidiPortClient> newInput(const std::string &client, RtMidiPorts::Status &status,
                                                     RtMidiPorts::MessageCallback onMessage, void *user) = 0;
    virtual std::unique_ptr<MidiPortClient> newOutput(const std::string &client, RtMidiPorts::Status &status) = 0;
    // The service the clients are made on (what a failure to make one is blamed on).
    virtual MidiTransport::Service service() const { return MidiTransport::systemService(); }
};

// The layer over RtMidi on the ALSA sequencer. Making a client may throw RtMidiError.
std::unique_ptr<MidiPortLayer> rtMidiPortLayer();
