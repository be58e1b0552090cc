#pragma once
// Globals of start and quit: the quit flags, the composed knob film, and the quit question.
#include <QImage>
#include <QStringList>

namespace Miscellenous {

// True once the user confirmed quitting; later close requests pass without a question.
extern bool QUITED;
// One-shot: raised just before the quit question. It swallows only the edit-buffer request
// of the main window's re-activation right after the question (see ShouldSwallowRequest).
extern bool MIDI_DIS;
// The knob film: frames of 56 × 56 side by side (frame k at x = 56·k), alpha from the mask.
extern QImage KnobFilmImage;
inline constexpr int KnobFrameSize = 56;
inline constexpr int KnobFrames = 55;

// The quit confirmation: true cancels the close, false lets it go on. On Yes each store is
// written on its own in order (all-data, library, program settings, phantom banks, ..., the MIDI
// settings last); when any fails the user is told which and asked whether to quit anyway.
bool QuitApp();

// Writes every store as Quit → Yes does, each on its own in that order (the last, the MIDI
// settings, also closes MIDI); the lines of what was not written ("<words> (<file>): <reason>"),
// empty when all were.
QStringList WriteStores();

// A quit that nobody can answer (the process is told to end): no question; QUITED is set, every
// store written as by WriteStores, and what was not written returned. A question still open
// then lets its close go on. Only the first call writes.
QStringList QuitUnasked();

// Called by the dump-request sender before it sends a request of `requestType`: true when
// the request must be swallowed (the edit-buffer request, type 6, right after a refused
// quit). Any call clears MIDI_DIS, and it also lapses on its own after a short while.
bool ShouldSwallowRequest(int requestType);
bool ShouldSwallowRequest(int requestType, qint64 nowMs); // explicit clock (tests)

} // namespace Miscellenous
