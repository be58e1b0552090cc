#pragma once
// Joins the splash and about panel, the preferences window and the OS update sender to the main
// window and to the commands that open them.
namespace PrefsWiring {

void connect();

} // namespace PrefsWiring
