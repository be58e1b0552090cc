#pragma once
// Connects the virtual keyboard to the MIDI layer's note reports and to the "Piano" command, and
// the X-Y pad window to "Pad" and to the quit's stores.
namespace PerformanceWiring {

void connect();

} // namespace PerformanceWiring
