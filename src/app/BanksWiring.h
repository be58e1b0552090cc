#pragma once
// Connects the bank manager window to the rest of the editor: the window-access command that
// opens it, and the refreshes of its bank and library sides after either changed elsewhere.

namespace BanksWiring {

void connect();

} // namespace BanksWiring
