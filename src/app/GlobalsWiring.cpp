/*
 * Passes the application's wiring step on to the global settings' installer.
 */
#include "GlobalsWiring.h"

#include "globals/ui/GlobalsUi.h"

namespace GlobalsWiring {

void connect()
{
    GlobalsUi::install();
}

} // namespace GlobalsWiring
