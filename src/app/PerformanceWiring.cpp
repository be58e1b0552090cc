#include "PerformanceWiring.h"

#include "performance/ui/PerformanceUi.h"

namespace PerformanceWiring {

void connect()
{
    PerformanceUi::install();
}

} // namespace PerformanceWiring
