#pragma once
// The editor's run from start to end, as main() runs it: one Qt application, one event loop, one
// main window, the signals that end the process taken as a quit nobody answers (SignalQuit).
#include <functional>

namespace AppMain {

// Runs the editor; the exit code. `started` (tests) is called once the main window is shown and
// the end signals are taken, just before the event loop runs; `wired` (a probe) once every part is
// wired, before anything is read (a probe puts its stand-ins for the boxes in there).
int run(int &argc, char **argv, const std::function<void()> &started = {},
        const std::function<void()> &wired = {});

} // namespace AppMain
