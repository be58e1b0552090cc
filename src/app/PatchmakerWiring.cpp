#include "PatchmakerWiring.h"

#include "menus/ui/Menus.h"
#include "patchmaker/ui/PatchMaker.h"

namespace PatchmakerWiring {

void connect()
{
    // Served for the whole application: the item lives on the main window's bar.
    Menus::addHandler(nullptr, QStringLiteral("SoundGeneratorsPatchMaker"), [] {
        PatchMaker::window().ShowMe();
        return true;
    });
}

} // namespace PatchmakerWiring
