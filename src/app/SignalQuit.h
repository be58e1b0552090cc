#pragma once
// The end of the process asked for from outside (SIGTERM, SIGINT, SIGHUP: a kill, Ctrl+C in the
// terminal, a closed terminal or a logout) taken as a quit that nobody can answer. The signal
// handler only writes the signal's number into a pipe; the event loop reads it and then, with
// no question asked, ends the sends to the instrument and writes every store as Quit → Yes does
// (what the instrument got stored first, MIDI closed last), tells on stderr
// what could not be written and why, and ends the program: 0 when every store was written, 1
// when one was not. Every end signal that comes while the quit runs belongs to it and is left to
// it (a logout sends SIGTERM and, right after it, SIGHUP; a script in between passes each on
// again), except a second SIGINT: Ctrl+C pressed again ends the process at once, with 130 (each
// store is replaced by one rename, so every file stays whole, old or new).
//
// The signals are taken from before the first store is read. One that comes during the start
// waits for the start to end (every store read, the bank memory filled: the save is the very one
// a later quit makes, and a store still unread is never written with what the editor does not
// hold yet); meanwhile no notice of the start holds it: each one open or shown later is closed at
// once, its words said on stderr.
namespace SignalQuit {

// A write into a pipe or socket whose reader has gone (stderr into `tee` behind a closed
// terminal) fails with an error instead of ending the process: what the editor says there is a
// log, and a line that cannot be written is no reason to lose the session. Call first thing.
void ignoreBrokenPipes();

// Takes the end signals. Call once, first thing, before anything is read: a signal that comes
// before the application object exists waits in the pipe for listen().
void install();

// Brings the signals to the event loop (a notice's own loop during the start among them). Call
// once, as soon as the application object exists.
void listen();

// The start is over (the main window made and shown): a quit asked for during the start runs as
// the event loop begins. Call once, before the event loop runs.
void started();

} // namespace SignalQuit
