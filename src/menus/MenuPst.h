#pragma once
// The bank loader's bar: File › the three file loads and Quit (which closes only the loader).
#include "menus/MenuBar.h"

namespace MenuPst {

MenuBar &MenuPst();

} // namespace MenuPst
