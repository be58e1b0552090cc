#include "midi/MIDI_Module.h"

#include "midi/MidiController.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"

namespace MIDI_Module {

bool SendIdentityRequest()
{
    static const QByteArray inquiry = QByteArray::fromHex("F07E7F0601F7");
    return Send_sysex(inquiry);
}

bool Poll()
{
    Module_MIDI::controller().SetOffLine();
    N_o_t_e_s::OnLine_test();
    return SendIdentityRequest();
}

} // namespace MIDI_Module
