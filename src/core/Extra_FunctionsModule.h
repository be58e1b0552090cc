#pragma once
// The group clipboard: one copied program per panel section (0..20).
#include "core/QVL_PROGRAM.h"

#include <array>

namespace Extra_FunctionsModule {

inline constexpr int GroupSlots = 21;
inline constexpr int ArpSection = 15;
inline constexpr int SeqSection = 18;

// Element s holds the whole program last copied for section s (missing until copied).
extern std::array<QVL_PROGRAM, GroupSlots> Copy_Group;
// Element s is true once section s was copied (18 marks the sequencer clipboard).
extern std::array<bool, GroupSlots> Copy_OK_GRP;

// Forgets every copy (tests).
void ResetClipboards();

} // namespace Extra_FunctionsModule
