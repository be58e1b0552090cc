#pragma once
// Connects play-list dumps to the play lists and the bank browser's play-list panel, and the
// "Program Bank Names" command to its window.
namespace PlaylistsWiring {

void connect();

} // namespace PlaylistsWiring
