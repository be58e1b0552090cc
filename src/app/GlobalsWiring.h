#pragma once
// Connects the global settings: the dump and the received NRPNs to the store and the pane, the
// MIDI setup window's channel to the instrument, and the notice shown on leaving the pane.
namespace GlobalsWiring {

void connect();

} // namespace GlobalsWiring
