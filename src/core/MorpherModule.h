#pragma once
// The morph's output: step i (0 % .. 100 %) of the last morph in entry i. Entries 101 to 127
// are never filled; an entry that holds no record (not OK) has not been computed yet.
#include "core/QVL_PROGRAM.h"

#include <array>

namespace MorpherModule {

inline constexpr int StepCount = 101;
extern std::array<QVL_PROGRAM, 128> Morphers;

} // namespace MorpherModule
