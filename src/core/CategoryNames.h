#pragma once
// The sixteen fixed category names of programs (categories 0..15), shared by the program model
// and the library.
#include <QString>

namespace CategoryNames {

inline constexpr int FixedCount = 16;
// "- Not Assigned -", "Pad", … "SFX" for 0..15; empty for any other number.
QString fixedName(int category);

} // namespace CategoryNames
