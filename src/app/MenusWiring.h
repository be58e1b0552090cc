#pragma once
// The menu bars' quit item reaches the application's quit path: the main window's close.
namespace MenusWiring {

void connect();

} // namespace MenusWiring
