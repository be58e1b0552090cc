#pragma once
// The application's own bar: Edit › Voice, whose handler (the application's, under "VoiceMenu")
// brings the main window forward. A desktop without a window-less bar never shows it; the
// handler is registered all the same.
#include "menus/MenuBar.h"

namespace MenuBarApp {

MenuBar &MenuBarApp();

} // namespace MenuBarApp
