#include "midi/MIDI_Module.h"

#include "midi/MidiAsks.h"
#include "midi/MidiController.h"
#include "midi/MidiTransport.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"

#include <algorithm>

namespace MIDI_Module {

const QByteArray &identityRequest()
{
    static const QByteArray inquiry = QByteArray::fromHex("F07E7F0601F7");
    return inquiry;
}

bool SendIdentityRequest()
{
    if (Send_sysex(identityRequest()))
        return true;
    // Not asked because the instrument input still waits for a unit that went while the output is
    // on another: MIDI setup's status line says which input to choose.
    if (const MidiTransport *t = transport()) {
        QStringList sources;
        for (int k = 0; k < std::min(MIDIPORT_IN_COUNT, MaxListedPorts); ++k)
            sources << MIDIPORT_IN_NAME[static_cast<std::size_t>(k + 1)];
        if (QString why = t->inputWaitCause(sources); !why.isEmpty()) {
            why[0] = why.at(0).toUpper();
            Module_MIDI::controller().setStatusText(why);
        }
    }
    return false;
}

bool Poll()
{
    Module_MIDI::controller().SetOffLine();
    N_o_t_e_s::OnLine_test();
    // Asked again while no answer comes in its time; never a second time while one is on its way.
    return MidiAsks::inquire(MidiAsks::Inquire::Check);
}

} // namespace MIDI_Module
