#pragma once
// Shows the engine's parameter choice menu: "NONE", then one submenu per parameter group,
// opened at the mouse pointer. Every choosable action's data() is its answer.
#include "core/GeneratParClass.h"

#include <QMenu>
#include <memory>

namespace PadMenuView {

std::unique_ptr<QMenu> build(const GeneratParClass::PadMenu &menu);
// Shows the menu and waits: the chosen item's tag, PadDismissed when closed without a choice.
int run(const GeneratParClass::PadMenu &menu);
// Makes GeneratParClass::Pad_Pop show this menu.
void install();

} // namespace PadMenuView
