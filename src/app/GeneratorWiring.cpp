/*
 * Passes the application's wiring step on to the generator's own installer.
 */
#include "GeneratorWiring.h"

#include "generator/ui/GeneratorUi.h"

namespace GeneratorWiring {

void connect()
{
    GeneratorUi::install();
}

} // namespace GeneratorWiring
