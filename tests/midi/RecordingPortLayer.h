#pragma once
// A port layer for the RtMidi transport without a MIDI service: it records, in one log, every
// client made and released and every port opened and closed, over a list of the service's ports
// that the test sets (and changes, as ports come and go).
#include "midi/MidiPortLayer.h"
#include "midi/RtMidiPorts.h"
#include "midi/MidiTransport.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// A port layer that records, in one log, every client made and released and every port opened
// and closed, over a fixed list of the service's ports.
struct PortLog {
    std::vector<std::string> ports = {"Keys:out", "RIR5:KBD/KNOB", "RIR5:SOUND"};
    QStringList events;
    int liveClients = 0;
    // Clients are released on threads of their own, side by side.
    std::mutex lock;
    // Runs first when a client is released (a test holds the release there).
    std::function<void()> beforeRelease;
    // Runs first when a client is made (a test holds the making there).
    std::function<void()> beforeNew;
    // While set, every send warns with this text, as RtMidi does: through the status the client
    // reports its errors to, not through the one the send was given.
    QString sendWarning;
    // Where the input clients made hand their messages, in the order they were made.
    std::vector<std::pair<RtMidiPorts::MessageCallback, void *>> inputs;
};

class RecordingClient : public MidiPortClient
{
public:
    RecordingClient(PortLog &log, QString name, RtMidiPorts::Status &errors)
        : m_log(log), m_name(std::move(name)), m_errors(&errors)
    {
        const std::lock_guard<std::mutex> held(m_log.lock);
        ++m_log.liveClients;
        m_log.events << QStringLiteral("new ") + m_name;
    }
    ~RecordingClient() override
    {
        if (m_log.beforeRelease)
            m_log.beforeRelease();
        const std::lock_guard<std::mutex> held(m_log.lock);
        --m_log.liveClients;
        m_log.events << QStringLiteral("release ") + m_name;
    }
    unsigned int portCount() override { return static_cast<unsigned int>(m_log.ports.size()); }
    std::string portName(unsigned int index) override { return m_log.ports.at(index); }
    bool openPort(unsigned int index, const char *, RtMidiPorts::Status &) override
    {
        m_open = index < m_log.ports.size();
        if (m_open)
            m_log.events << QStringLiteral("open ") + m_name;
        return m_open;
    }
    bool isPortOpen() const override { return m_open; }
    void closePort() override
    {
        m_open = false;
        m_log.events << QStringLiteral("close ") + m_name;
    }
    bool send(const QByteArray &, RtMidiPorts::Status &status) override
    {
        status.failed = false;
        if (!m_log.sendWarning.isEmpty())
            m_errors->fail(m_log.sendWarning);
        return m_open && !status.failed;
    }
    void reportErrorsTo(RtMidiPorts::Status &status) override { m_errors = &status; }

private:
    PortLog &m_log;
    QString m_name;
    RtMidiPorts::Status *m_errors;
    bool m_open = false;
};

class RecordingLayer : public MidiPortLayer
{
public:
    explicit RecordingLayer(PortLog &log) : m_log(log) {}
    // While set, making an input (output) client fails with this text, as the ALSA sequencer's would.
    QString refusal;
    QString outputRefusal;
    std::unique_ptr<MidiPortClient> newInput(const std::string &, RtMidiPorts::Status &status,
                                             RtMidiPorts::MessageCallback onMessage, void *user) override
    {
        if (!refusal.isEmpty())
            status.fail(refusal);
        if (m_log.beforeNew)
            m_log.beforeNew();
        m_log.inputs.emplace_back(onMessage, user);
        return std::make_unique<RecordingClient>(m_log, QStringLiteral("in%1").arg(++m_inputs), status);
    }
    MidiTransport::Service service() const override { return MidiTransport::Service::Alsa; }
    std::unique_ptr<MidiPortClient> newOutput(const std::string &, RtMidiPorts::Status &status) override
    {
        if (!outputRefusal.isEmpty())
            status.fail(outputRefusal);
        if (m_log.beforeNew)
            m_log.beforeNew();
        return std::make_unique<RecordingClient>(m_log, QStringLiteral("out"), status);
    }

private:
    PortLog &m_log;
    int m_inputs = 0;
};

} // namespace
