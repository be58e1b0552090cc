#pragma once
// The small bar the tool windows share (patch maker, XY pad, sequencer functions, write
// dialog): File › Exit and the sequencer and arpeggiator switches. The handlers are bound once
// for all of them by ToolWindowMenus (menus/ui).
#include "menus/MenuBar.h"

namespace Menu_Generic {

// The one instance, built on the first call.
MenuBar &Menu_Generic();

} // namespace Menu_Generic
