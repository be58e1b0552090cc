#pragma once
// Calls the drawn controls make into folders that come after this one (command dispatch,
// sequencer state, speech). Each is a do-nothing default until the application wires it at
// start-up.
#include <QString>
#include <functional>

namespace WidgetHooks {

// ModuleNew::SendCommandMessage(index, command, a, b): a QvLBut whose CommandFlag is not 9999
// hands its control-array index and command number here when clicked.
extern std::function<void(int, int, int, int)> SendCommandMessage;

// ---- Step sequencer ----
// MIDI_Module::Value_SeqPlay / Value_SeqRec (default 0).
extern std::function<int()> SeqPlayState;
extern std::function<int()> SeqRecState;

// ---- Speech ----
// A status line's new text, whole (StatusLine::setText): speech mode speaks it.
extern std::function<void(const QString &)> statusSaid;

} // namespace WidgetHooks
