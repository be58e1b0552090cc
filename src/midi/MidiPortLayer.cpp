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
        if constexpr (std::is_same_v<Api, RtMidiOut>)
            return RtMidiPorts::send(*m_api, message, status);
        (void)message;
        (void)status;
        return false;
    }
    bool takesSysexPieces() const override { return m_api->getCurrentApi() == RtMidi::UNIX_JACK; }
    void reportErrorsTo(RtMidiPorts::Status &status) override { RtMidiPorts::reportErrorsTo(*m_api, status); }

private:
    std::unique_ptr<Api> m_api;
};

class RtLayer : public MidiPortLayer
{
public:
    explicit RtLayer(RtMidiPorts::Service service) : m_service(service) {}

    std::unique_ptr<MidiPortClient> newInput(const std::string &client, RtMidiPorts::Status &status,
                                             RtMidiPorts::MessageCallback onMessage, void *user) override
    {
        return std::make_unique<RtClient<RtMidiIn>>(RtMidiPorts::newInput(m_service, client, status, onMessage, user));
    }
    std::unique_ptr<MidiPortClient> newOutput(const std::string &client, RtMidiPorts::Status &status) override
    {
        return std::make_unique<RtClient<RtMidiOut>>(RtMidiPorts::newOutput(m_service, client, status));
    }
    RtMidiPorts::Service service() const override { return m_service; }

private:
    RtMidiPorts::Service m_service;
};

} // namespace

std::unique_ptr<MidiPortLayer> rtMidiPortLayer(RtMidiPorts::Service service)
{
    return std::make_unique<RtLayer>(service);
}
