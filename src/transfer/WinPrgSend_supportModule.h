#pragma once
// The interval shared by every window that writes programs into the instrument one by one.

namespace WinPrgSend_supportModule {

// Milliseconds between two program writes; read from and written to the program settings.
extern int TimerSpoolPeriod;

} // namespace WinPrgSend_supportModule
