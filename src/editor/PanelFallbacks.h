#pragma once
// The plain selection of a bank program that the panel's BANK, FACTORY and PROGRAM buttons use
// until the library's own selection is wired (PanelHooks::selectBankProgram).
#include <QtGlobal>

namespace PanelFallbacks {

inline constexpr int kControlChange = 0xB0;
inline constexpr int kProgramChange = 0xC0;
inline constexpr int kCcBankSelectLsb = 32;

// Makes bank and program current (clamped to 0..31 and 0..15), shows that program of the bank
// memory and repaints the bank display; with send (and no received data being applied) stops
// the sequencer when it runs, sends bank select (CC 32) and program change on the editor's
// channel and requests the program from the instrument. Program -1 does nothing.
void SelectBankProgram(qint64 bank, qint64 program, bool send);

} // namespace PanelFallbacks
