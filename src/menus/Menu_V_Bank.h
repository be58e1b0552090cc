#pragma once
// The bar of the speech bank view: the bank manager's bar without its View menu, the factory
// presets and program-banks entries of File, "Edit Program From Lib", "Morpher", "V-Piano" and
// "X-Y Pad"; its Bank entry "Edit Program" is the bank manager's "Edit Program From Bank".
// 61 items: 8 menus, 13 separators, 40 commands. The items keep the bank manager's names, so
// the main window's handlers serve them on the speech bank view's lists.
#include "menus/MenuBar.h"

namespace Menu_V_Bank {

MenuBar &Menu_V_Bank();

} // namespace Menu_V_Bank
