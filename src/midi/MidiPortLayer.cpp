/*
 * Adapts RtMidi's input and output classes to the port interfaces of the MIDI layer. The layer has
 * RtMidiPorts build an RtMidi object and wraps it in a client, which forwards its calls to that
 * object or to the RtMidiPorts helpers that take a Status. One template serves both directions, as
 * they differ here only in sending.
 */
#include "midi/MidiPortLayer.h"

#include <rtmidi/RtMidi.h>
#include <type_traits>

namespace {

// One RtMidi client; `Api` is RtMidiIn or RtMidiOut.
template <typename Api>
class RtClient : public MidiPortClient
{
public:
    explicit RtClient(std::unique_ptr<Api> api) : m_api(std::move(api)) {}

    unsigned int portCount() override { return m_api->getPortCount(); }
    std::string portName(unsigned int index) override { return m_api->getPortName(index); }
    bool openPort(unsigned int index, const char *ourName, RtMidiPorts::Status &status) override
    {
        return RtMidiPorts::openPort(*m_api, index, ourName, status);
    }
    bool isPortOpen() const override { return m_api->isPortOpen(); }
    void closePort() override { m_api->closePort(); }
    bool send(const QByteArray &message, RtMidiPorts::Status &status) override
    {
        // Settled at compile time for each direction, so the input client contains no send on
        // RtMidiIn; it falls through and returns false with the status untouched.
        if constexpr (std::is_same_v<Api, RtMidiOut>)
            return RtMidiPorts::send(*m_api, message, status);
        (void)message;
        (void)status;
        return false;
    }
    // The ALSA sequencer takes whole messages only.
    bool takesSysexPieces() const override { return false; }
    void reportErrorsTo(RtMidiPorts::Status &status) override { RtMidiPorts::reportErrorsTo(*m_api, status); }

private:
    // Sole owner: the RtMidi object is destroyed with its client.
    std::unique_ptr<Api> m_api;
};

class RtLayer : public MidiPortLayer
{
public:

    std::unique_ptr<MidiPortClient> newInput(const std::string &client, RtMidiPorts::Status &status,
                                             RtMidiPorts::MessageCallback onMessage, void *user) override
    {
        return std::make_unique<RtClient<RtMidiIn>>(RtMidiPorts::newInput(client, status, onMessage, user));
    }
    std::unique_ptr<MidiPortClient> newOutput(const std::string &client, RtMidiPorts::Status &status) override
    {
        return std::make_unique<RtClient<RtMidiOut>>(RtMidiPorts::newOutput(client, status));
    }
    // Fixed instead of the base's probe of the sequencer device, which answers Jack when that
    // device cannot be opened.
    MidiTransport::Service service() const override { return MidiTransport::Service::Alsa; }
};

} // namespace

std::unique_ptr<MidiPortLayer> rtMidiPortLayer()
{
    return std::make_unique<RtLayer>();
}
