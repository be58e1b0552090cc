#pragma once
// Connects the virtual keyboard to the MIDI layer's note reports and to the "Piano" command.
namespace PerformanceWiring {

void connect();

} // namespace PerformanceWiring
