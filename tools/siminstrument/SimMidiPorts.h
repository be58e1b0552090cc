#pragma once
// Puts a SimInstrument on MIDI ports of its own: the input "SOUND" and the output "KBD/KNOB" of
// the client "RIR5", which the editor lists as "RIR5:SOUND" and "RIR5:KBD/KNOB". Over JACK they
// are a JackMidiClient of their own; over the ALSA sequencer, RtMidi virtual ports. Each
// received message is copied and posted to the main thread; SysEx messages given joined (sent
// in pieces across their boundaries) are parted first. The clients and sending are made as the
// editor's transport makes them, but the ports are the simulator's own: it stays a separate peer
// on the service.
#include "midi/JackMidiClient.h"
#include "midi/RtMidiPorts.h"

#include <QObject>
#include <QString>
#include <memory>

class RtMidiIn;
class RtMidiOut;
class SimInstrument;

class SimMidiPorts : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kClient = "RIR5";
    static constexpr const char *kInputPort = "SOUND";
    static constexpr const char *kOutputPort = "KBD/KNOB";

    explicit SimMidiPorts(SimInstrument *instrument, const QString &client = QString::fromLatin1(kClient),
                          QObject *parent = nullptr);
    ~SimMidiPorts() override;

    // False when the MIDI service could not be reached; error() says why.
    bool isOpen() const { return m_open; }
    QString error() const { return m_status.error; }

    bool send(const QByteArray &message);
    // Closes the ports, as an instrument switched off or unplugged: they vanish from the service.
    void close();

private:
    static void inputCallback(double stamp, std::vector<unsigned char> *message, void *user);
    void received(const QByteArray &bytes);

    SimInstrument *m_instrument;
    // Written by the clients' error callback: declared before them, so it outlives them.
    RtMidiPorts::Status m_status;
    std::unique_ptr<RtMidiIn> m_in;
    std::unique_ptr<RtMidiOut> m_out;
    std::unique_ptr<JackMidiClient> m_jack;
    int m_jackOut = -1;
    bool m_open = false;
};
