#pragma once
// Connects the phantom bank collection with the start-up and quit steps, the edit-buffer
// follow-up, the main window, and its own windows.
namespace PhantomWiring {

void connect();

} // namespace PhantomWiring
