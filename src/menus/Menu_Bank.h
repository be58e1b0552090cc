#pragma once
// The bank manager's bar: File (all data, SysEx files, factory presets, the bank views, Quit),
// Bank (the current bank's programs, new, load, save, search), Librarian (the library's programs
// and files), MIDI (setup, globals, receive and transmit the current bank), Sequencer (Play is
// member 1 of the array SequencerSequencerPlay), Sound Generators, View (the list looks),
// Options and Help. 72 items: 9 menus, 14 separators, 49 commands. One bar, shared by every
// window that shows it; the window's open renames a few items and hides the speech switch.
#include "menus/MenuBar.h"

namespace Menu_Bank {

MenuBar &Menu_Bank();
// The bar's table, row by row (the speech bank view's bar is this one with a few rows left out).
std::span<const MenuRow> rows();

} // namespace Menu_Bank
