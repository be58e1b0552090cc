#pragma once
// The bar of the speech program view: a reduced copy of MenuEdit (eleven menus, no View, 76
// items). Its items keep their counterparts' names, so the main window's handlers serve it.
// "Bank Manager/Librarian" takes Ctrl+B here; "Speech Enable ON/OFF" carries Index 1.
#include "menus/MenuBar.h"

namespace Menu_V_Edit {

MenuBar &Menu_V_Edit();

} // namespace Menu_V_Edit
