#pragma once
// The port back end over the MIDI transport (RtMidi in the editor): listing the sources and
// destinations into the name lists of MIDI_Module, opening a port on the row its number names,
// closing ports, and the shutdown that writes the MIDI settings and closes ports, then client.
namespace MIDI_RT_Module {

// Destinations, then sources, into MIDIPORT_OUT/IN_COUNT and the name lists (slot k + 1 for
// endpoint k, at most 128 named); the rows and names of the chosen ports follow them (-1: none
// chosen, or not listed). A change of what the setup window shows (the names, their order, a
// chosen port's row or whether it is connected) is told: MidiController::portsChanged. Without a
// client nothing changes.
void GetDeviceNames();

// Each first closes its port; a negative number leaves it closed with an empty name; a row of
// the last listing opens it and takes that row's name; a row beyond the listing leaves the port
// closed and the name as it was.
void MIDI_OUT_ACTIVATE();
void MIDI_IN_ACTIVATE();
void MIDI_KBD_ACTIVATE();
void MIDI_OUT_DEACTIVATE();
void MIDI_IN_DEACTIVATE();
void MIDI_KBD_DEACTIVATE();

// The saved ports (MIDI_*_STRING) that are not open (not in the last listing, no client yet, or
// a connect that failed): the transport watches for them by name and opens them when they
// appear (the instrument switched on after the editor, a server that answers late).
void AwaitSavedPorts();
// A chosen port is connected again (MidiTransport::reconnected): the lists and rows follow what
// is open, and the instrument is asked for (Poll) when the output is open.
void PortsBack();

// Writes the MIDI settings, closes the three ports, then the client: for the quit
// (MidiTransport::shutdownForQuit), or for a MIDI reset, after which MIDI_INITIALIZE makes it
// again (MidiTransport::shutdown). True when the settings were written. Nothing here waits on the
// MIDI service without a bound.
enum class Ending { Quit, Reset };
bool KillMIDI(Ending ending = Ending::Quit);

// Lists again (GetDeviceNames): true when the destinations or sources (their names or order)
// differ from the last listing; false without a client.
bool DeviceList_Changed();

} // namespace MIDI_RT_Module
