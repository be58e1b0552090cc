#pragma once
// Connects the drawn front panel with the rest of the editor at start: the catalogue's and the
// program model's hooks (changes dispatched, controls redrawn, the last changed section), the
// MIDI side's panel updates (volume, PLAY, RECORD), the drawn controls' command and arrangement
// hooks, and the edit area's section canvases and arrangement. Call once, after the hooks'
// owners have loaded and before App::Event_Open; calling again sets the same connections.
namespace PanelWiring {

// The panel's own connections (model, catalogue, MIDI and drawn-control hooks).
void installModelHooks();
// The edit area and work area: the edit area's and the work area's arrangement, and the last
// changed section the edit area shows.
void installWindowHooks();
// Both of the above.
void install();

} // namespace PanelWiring
