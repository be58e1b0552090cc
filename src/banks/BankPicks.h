#pragma once
// Slot arithmetic of the program pickers: the 512 programs of banks 0..31 in one order, and the
// slot lists with which the program grids are filled (a grid keeps slots, never programs).
#include <QList>

namespace BankPicks {

inline constexpr int Banks = 32;
inline constexpr int Programs = 16;
// Row 32 of the bank memory: the generator's scratch bank that receives the offspring copies.
inline constexpr int ScratchBank = 32;

// Menu tag of a slot and back: bank × 100 + program.
inline int tagOf(int bank, int program) { return bank * 100 + program; }
inline int bankOfTag(int tag) { return tag / 100; }
inline int programOfTag(int tag) { return tag - 100 * (tag / 100); }

// One slot of the bank memory.
struct Slot
{
    int bank = 0;
    int program = 0;
    bool operator==(const Slot &) const = default;
};

// (bank, 0) … (bank, 15); empty for a bank outside 0..32.
QList<Slot> slotsOfBank(int bank);
// Every slot of banks 0..31 (user banks first, each in program order) whose program carries
// `category`. Reading the category repairs a byte above 15 to 0, so such programs count as 0.
QList<Slot> slotsOfCategory(int category);
// Every slot of banks 0..31 whose program has its arpeggiator on, in the same order.
QList<Slot> slotsWithArp();
// Copies offspring 0..15 into the scratch row (new objects; former holders keep their data) and
// returns the 16 slots. Before anything was generated (offspring 0 empty) nothing is copied and
// the list is empty. The copies stop at the first empty offspring.
QList<Slot> copyKidsToScratch();

} // namespace BankPicks
