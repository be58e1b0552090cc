#pragma once
// Joins the patch maker to the main window's "Sound Generators" > "Patch Maker" command.
namespace PatchmakerWiring {

void connect();

} // namespace PatchmakerWiring
