#pragma once
// Joins the library to the running editor: start and quit steps, category names and menu, the
// copy buffer, the edit-buffer follow-ups, the SysEx import and the bank selection of its lists.
namespace LibraryWiring {

void connect();

} // namespace LibraryWiring
