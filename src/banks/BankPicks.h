#pragma once
// Slot arithmetic of the program pickers: the 512 programs of banks 0..31 in one order.

namespace BankPicks {

inline constexpr int Banks = 32;
inline constexpr int Programs = 16;

// Menu tag of a slot and back: bank × 100 + program.
inline int tagOf(int bank, int program) { return bank * 100 + program; }
inline int bankOfTag(int tag) { return tag / 100; }
inline int programOfTag(int tag) { return tag - 100 * (tag / 100); }

} // namespace BankPicks
