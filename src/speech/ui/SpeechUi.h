#pragma once
// Puts speech mode behind the hooks of the rest of the editor: the speech switch and queue
// behind every hook that speaks or asks for speech mode, the three speech views behind the view
// switch, the program view behind the road of a newly shown program, and the engine behind the
// speech service. Called once at start by the application's wiring.
namespace SpeechUi {

void install();

} // namespace SpeechUi
