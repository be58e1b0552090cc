#pragma once
// The widget side of the global settings: the value pop-up of a setting and the hookup of the
// model's calls to the pane, the MIDI setup window and the notice.
#include <QtGlobal>

namespace Global_Module {
// Pops up the value texts of global at the pointer, moved left by xOffset; the chosen value,
// or -1 when dismissed. third is not read.
qint64 Main_Menu_Parameter(qint64 global, qint64 xOffset, qint64 third);
} // namespace Global_Module

namespace GlobalsUi {

// Points the global-settings hooks of the model, the MIDI layer, the SysEx dispatcher and the
// view switching at the pane, the store and the notice.
void install();

} // namespace GlobalsUi
