#pragma once
// Wires the MIDI layer's window hooks to the windows of this folder (the setup window behind
// MIDI_Module::Show_MIDI_Setup, the key tracker that releases computer-keyboard notes) and the
// drawn sequencer buttons' hooks to the transport.
namespace MidiUi {

void ConnectServices();

} // namespace MidiUi
