#pragma once
// The one binding of the tool windows' shared bar (Menu_Generic): a tool window calls install
// from its layout step and has Exit (Esc) close it, and Sequencer Play (F3), Sequencer Record
// (Ctrl+Shift+F3) and Arp On/Off (F4) switch the instrument's sequencer and arpeggiator.
class QWidget;

namespace ToolWindowMenus {

// Shows Menu_Generic on `window` and registers the four handlers for it.
void install(QWidget *window);

// "Sequencer Play" and "Sequencer Record" of any bar `window` shows: each toggles the
// instrument's sequencer state and sends it.
void addSequencerTransport(QWidget *window);

} // namespace ToolWindowMenus
