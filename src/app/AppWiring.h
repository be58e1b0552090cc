#pragma once
// Points the hooks of every folder at their owners before the application starts: the start-up
// and quit steps of the program model, the MIDI layer, the panel, the question box, and the
// main window's note player, volume display and request routines.
namespace AppWiring {

// Call once, after the QApplication exists and before App::Event_Open.
void connectAll();

// Lets the heap grow in one large step whose memory the system may give in large pages: the
// start's tens of megabytes (pictures, the bank memory, the window's backing store) then come in
// a few page faults instead of thousands. Freed heap memory is kept for reuse. Call first thing
// in main, before anything is allocated in earnest.
void prepareHeap();

// Starts, on threads, work the start needs only later: filling the font database (reading the
// system's font configuration), which the first text then finds done or under way, and making
// the MIDI clients (Module_MIDI::StartTransport). Call right after the QApplication is made.
void prepareInBackground();

} // namespace AppWiring
