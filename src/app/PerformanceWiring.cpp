/*
 * Runs the performance part's own installer, then points the pad command and the pad's store step
 * at MousePad.
 */
#include "PerformanceWiring.h"

#include "core/Services.h"
#include "mainwindow/ModPop.h"
#include "performance/ui/MousePad.h"
#include "performance/ui/PerformanceUi.h"

namespace PerformanceWiring {

void connect()
{
    PerformanceUi::install();
    ModPop::hooks().showPad = [] { MousePad::openFromCommand(); };
    Services::saveXYPad = [] { return MousePad::saveIfCreated(); };
}

} // namespace PerformanceWiring
