#include "GeneratorWiring.h"

#include "generator/ui/PadMenuView.h"

namespace GeneratorWiring {

void connect()
{
    PadMenuView::install();
}

} // namespace GeneratorWiring
