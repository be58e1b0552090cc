#pragma once
// Shared set-up of the MIDI tests: the module's values as at load, quiet hooks, and a loopback
// transport with named ports put in as the MIDI service.
#include "core/Declarations.h"
#include "core/Program_Module.h"
#include "core/Seqen_Module.h"
#include "midi/Key_Piano_Module.h"
#include "midi/Key_Play_Module.h"
#include "midi/LoopbackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiHooks.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"

#include <QByteArray>
#include <QList>
#include <memory>

namespace MidiTest {

inline QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// Puts the MIDI layer back to its state at load, with a loopback as the service.
inline std::unique_ptr<LoopbackTransport> freshMidi(const QStringList &sources = {},
                                                    const QStringList &destinations = {})
{
    MIDI_Module::setTransport(nullptr);
    MIDI_Module::RestoreInitialValues();
    MidiHooks::resetAll();
    Key_Piano_Module::MIDI_CH = 0;
    Key_Piano_Module::MIDIVolume = 100;
    Key_Piano_Module::octave = 36;
    Key_Piano_Module::VPiano_Win = false;
    Key_Play_Module::NOTE_KEY.fill(false);
    Declarations::GONOT = false;
    Program_Module::Cur_SBn = 0;
    Program_Module::Cur_SPr = 0;
    Seqen_Module::SeqWin_ON = false;
    Seqen_Module::Seq_LibWin_ON = false;
    N_o_t_e_s::reset();
    Module_MIDI::readSettings = [] {};
    Module_MIDI::writeSettings = [] { return true; };
    auto loop = std::make_unique<LoopbackTransport>();
    loop->setSources(sources);
    loop->setDestinations(destinations);
    MIDI_Module::setTransport(loop.get());
    return loop;
}

// Opens the loopback's output on its first destination so sends are recorded.
inline void openOutput(LoopbackTransport &loop)
{
    loop.destinations();
    loop.openOutputAt(0);
}

// A loopback put in as the MIDI layer's transport (the hooks it lights quiet), its output open
// on "RIR-5 In", each message it sends appended to `sent` while `context` lives.
inline std::unique_ptr<LoopbackTransport> recordingPort(QObject *context, QList<QByteArray> &sent)
{
    MidiHooks::resetAll();
    auto port = std::make_unique<LoopbackTransport>();
    port->setDestinations({QStringLiteral("RIR-5 In")});
    port->destinations();
    port->openOutputAt(0);
    MIDI_Module::setTransport(port.get());
    QObject::connect(port.get(), &LoopbackTransport::transmitted, context, [&sent](const QByteArray &m) { sent << m; });
    return port;
}

// A transport whose client is in the making until finish(): then it has one, and says so.
class StillOpening : public LoopbackTransport
{
public:
    using LoopbackTransport::LoopbackTransport;
    bool isOpening() const override { return m_opening; }
    void finish()
    {
        m_opening = false;
        setHasClient(true);
        emit opened();
    }

private:
    bool m_opening = true;
};

} // namespace MidiTest
