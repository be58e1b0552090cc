#pragma once
// Connects play-list dumps to the play lists and the bank browser's play-list panel, the
// "Program Bank Names" command to its window, and the X-Y pad to "Pad" and the quit's stores.
namespace PlaylistsWiring {

void connect();

} // namespace PlaylistsWiring
