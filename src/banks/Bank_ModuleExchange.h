#pragma once
// The exchange of two bank-memory slots by dragging a program-grid row onto a row of another
// grid: the source (A) and target (B) slots, the readiness test and the exchange, which swaps
// the two programs in the bank memory and writes each into its new slot of the instrument.
#include "core/QVL_PROGRAM.h"

#include <functional>

namespace Bank_Module {

// Source slot A (set when a row drag starts) and target slot B (set while the drag moves over a
// grid that accepts it). The banks start at -1 (no slot), the programs at 0.
extern int Exch_Bn_A;
extern int Exch_Pr_A;
extern int Exch_Bn_B;
extern int Exch_Pr_B;
// Copies of the two programs taken by the last exchange.
extern QVL_PROGRAM EXCH_PROG_A;
extern QVL_PROGRAM EXCH_PROG_B;
// True from an exchange until the bank list panel's exchange timer fires.
extern bool EXCH_ENA;
// Set while a row drag of a grid is under way; every press on a grid clears it.
extern bool dragprg_OBJ;

// The bank list panel points this at its exchange timer (a single shot that clears EXCH_ENA);
// empty while no panel is there.
std::function<void()> &armExchangeTimer();

void Exchange_SetSource_A(int bank, int program);
void Exchange_SetSource_B(int bank, int program);
// True when both slots lie in the bank memory (banks 0..32, programs 0..15) and differ. Naming
// the same slot twice also clears EXCH_ENA.
bool is_Exchange_Ready();
// Arms the exchange timer, writes A's former program into slot B and B's former one into slot A
// of the instrument, each slot of the bank memory taking its program once written (each write
// redraws its bank), and forgets both slots. A slot of the scratch row 32 is never sent; it
// changes after the other side was written. The first write that fails stops the exchange and
// is told. Does nothing unless ready.
void Exchange_Execute();
// Back to the state at start (tests).
void resetExchange();

} // namespace Bank_Module
