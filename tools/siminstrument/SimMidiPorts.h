#pragma once
// Puts a SimInstrument on MIDI ports of its own (RtMidi virtual ports): the input "SOUND" and the
// output "KBD/KNOB" of the client "RIR5", which the editor lists as "RIR5:SOUND" and
// "RIR5:KBD/KNOB". RtMidi's callback copies each message and posts it to the main thread; SysEx
// messages that RtMidi gives joined (sent in pieces across their boundaries) are parted first.
// The MIDI service, the clients and sending are made as the editor's transport makes them
// (RtMidiPorts), but the ports are the simulator's own: it stays a separate peer on the service.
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

private:
    static void inputCallback(double stamp, std::vector<unsigned char> *message, void *user);

    SimInstrument *m_instrument;
    // Written by the clients' error callback: declared before them, so it outlives them.
    RtMidiPorts::Status m_status;
    std::unique_ptr<RtMidiIn> m_in;
    std::unique_ptr<RtMidiOut> m_out;
    bool m_open = false;
};
