#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

// Points the hooks of every folder at their owners before the application starts: the start-up
// and quit steps of the program model, the MIDI layer, the panel, the question box, and the
// main window's note player, volume display and request routines.
namespace AppWiring {

// Call once, after the QApplication exists and before App::Event_Open.
void connectAll();

// Where a notice of `notice`'s size (frame included) stands by an open window (its frame): below
// it, else above, else to its right or left, the first that lies wholly on `screen`; when none
// does, the one of them kept on the screen that covers least of the window. The message box the
// user is told through (Services::tellUser) stands there whenever a window other than the main
// window is open, so that it never hides that window's caption or stop line.
QPoint noticePlace(const QRect &window, const QSize &notice, const QRect &screen);

// Lets the heap grow in one large step whose memory the system may give in large pages: the
// start's tens of megabytes (pictures, the bank memory, the window's backing store) then come in
// a few page faults instead of thousands. Freed heap memory is kept for reuse. Call first thing
// in main, before anything is allocated in earnest.
void prepareHeap();

// Makes the MIDI transport (Module_MIDI::StartTransport): its clients open on their own thread
// while the application object and the window are made, the service taking tens of
// milliseconds for them. Call right after prepareHeap, before the QApplication is made.
void startMidiClients();

// Starts the filling of the font database (reading the system's font configuration) on a pool
// thread: the first text finds it done or under way. Call right after the QApplication is made.
void prepareInBackground();

} // namespace AppWiring
