#pragma once
// Checks, before the JACK tests talk to the instrument, that the running JACK server carries a
// program dump as one MIDI event. An old JACK, or a server with a small MIDI buffer, drops such
// an event without an error; the tests would then wait for an answer that never comes.
#include <QString>

class MidiTransport;

namespace JackProbe {

// The size of the largest dump the tests exchange (a program dump with its envelope).
constexpr int kDumpEventSize = 4695;

// Empty when a kDumpEventSize-byte SysEx event went from one client of the server to another;
// otherwise what went wrong and its likely cause. Probed once per process.
QString dumpEventProblem();

// Empty when the test script's server is named (RIR5_JACK_SERVER) and carries a program dump as
// one MIDI event; otherwise what is wrong. The check every JACK test makes first.
QString serverProblem();

// A connection just made carries events only from the server's next graph change on. Sends the
// device inquiry on `editor`'s open output until the instrument's identity reply comes back on
// its instrument input, so that the messages a test then sends travel a live path (and a lost
// one is a real failure). False when no reply came within `guardMs`.
bool waitUntilAnswering(MidiTransport &editor, int guardMs = 5000);

} // namespace JackProbe
