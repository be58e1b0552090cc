#pragma once
// The main window's commands, dialogs and status strip joined to the rest of the system: the
// panel's command buttons reach the editor's dispatchers, the note player its status strip, the
// library's lists and the category pop-up the rename dialog.
namespace MainWindowWiring {

void connect();

} // namespace MainWindowWiring
