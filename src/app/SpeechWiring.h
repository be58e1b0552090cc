#pragma once
// Connects speech mode: the speech switch and the speech queue behind every hook that speaks
// or asks for speech mode, the main window's speech timer and menu switch, the engine, and the
// speech views' place in the view switching.
namespace SpeechWiring {

void connect();

} // namespace SpeechWiring
