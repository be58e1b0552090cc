/*
 * Defines the shared interval, which stays zero until other code assigns it.
 */
#include "WinPrgSend_supportModule.h"

namespace WinPrgSend_supportModule {

int TimerSpoolPeriod = 0;

} // namespace WinPrgSend_supportModule
