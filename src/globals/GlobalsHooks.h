#pragma once
// What the global-settings model asks of the pane and of the MIDI setup window, both built
// above it. Until GlobalsUi::install() points them at the widgets, a shown value only sets
// the control, and the rest does nothing.
#include <QtGlobal>
#include <functional>

namespace GlobalsHooks {

// Glob_Con::Par_SetValue(index, value): the pane shows a value in a control (sends nothing).
extern std::function<void(int index, qint64 value)> showValue;
// Glob_Con::Display_Main: the pane shows every stored value.
extern std::function<void()> displayMain;
// Global_Module::Main_Menu_Parameter(global, 0, 0): the pop-up of a setting's value texts at
// the pointer; the chosen value or -1.
extern std::function<qint64(int global)> valueMenu;
// The MIDI setup window's channel box shows a value of setting 2, when the window is open.
extern std::function<void(int value)> showMidiWindowChannel;

void resetAll();

} // namespace GlobalsHooks
