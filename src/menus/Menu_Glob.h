#pragma once
// The bar of the speech globals view: File › "Bank Manager/Librarian" (Ctrl+B) and
// "Exit Globals" (Ctrl+W). It has no speech item, so no Ctrl+/ while it is in effect.
#include "menus/MenuBar.h"

namespace Menu_Glob {

MenuBar &Menu_Glob();

} // namespace Menu_Glob
