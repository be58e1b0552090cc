#include "PatchmakerWiring.h"

#include "mainwindow/ModPop.h"
#include "patchmaker/ui/PatchMaker.h"

namespace PatchmakerWiring {

void connect()
{
    // Sound Generators › Patch Maker: the main window's handler opens it.
    ModPop::hooks().showPatchMaker = [] { PatchMaker::window().ShowMe(); };
}

} // namespace PatchmakerWiring
