#pragma once
// Connects the staging banks and the transmit window to the rest of the editor.

namespace TransferWiring {

void connect();

} // namespace TransferWiring
