#pragma once
// Connects the main window's editor area to the hooks through which the program model, the
// panel, the drawn controls and the bottom bar reach it (envelope graphs, section visibility,
// view switching, the editor's zoom). The window calls connect() when it is made and
// disconnect() when it goes.
namespace EditXWiring {

void connectWindow();
void disconnectWindow();

} // namespace EditXWiring
