#pragma once
// Connects the bank manager window and the bank browser to the rest of the editor: the
// browser pane of the editor container, the window-access command that opens the bank
// manager, and the refreshes of its bank and library sides after either changed elsewhere.

namespace BanksWiring {

void connect();

} // namespace BanksWiring
