#pragma once
// Connects the virtual keyboard: the notes the MIDI layer and the computer keyboard report go
// to the window (once it has opened), and the "Piano" command opens it.
namespace PerformanceUi {

void install();

} // namespace PerformanceUi
