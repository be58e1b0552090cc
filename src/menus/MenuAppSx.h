#pragma once
// The SysEx saver's bar: File › Quit alone (which closes only the saver).
#include "menus/MenuBar.h"

namespace MenuAppSx {

MenuBar &MenuAppSx();

} // namespace MenuAppSx
