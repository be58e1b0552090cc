#pragma once
// The arithmetic shared by every drawn knob: the pointer's angle about the knob's centre turned
// into a value offset, the pixel divisors of the vertical drags, and the film frame of a value.
// Intermediate results are single precision and every conversion truncates toward zero.
#include <QtGlobal>
#include <optional>

namespace KnobTurn {

// Degrees per radian as the knobs have always used it (not the exact 180/pi).
inline constexpr float kDegreesPerRadian = 57.295828f;
inline constexpr float kDeadZone = 35.0f; // degrees dead on each side of straight down
inline constexpr float kSweep = 290.0f;   // degrees that cover the whole range

// Clockwise angle of (x, y) about (c, c), 0 straight down, 90 at 9 o'clock, 180 at 12 o'clock,
// 270 at 3 o'clock. The quadrant is chosen before any division; the centre has no angle.
std::optional<float> clockAngle(qint64 x, qint64 y, qint64 c);

// Offset from Min (0 .. max - min) for a pointer at (x, y) on a knob centred at (c, c);
// nothing at the centre point.
std::optional<qint64> offsetAt(qint64 min, qint64 max, qint64 x, qint64 y, qint64 c);

// The value a circular drag to (x, y) asks for on a knob min..max that last asked for
// `current`: nothing at the centre point, when the value would not change, or when the pointer
// jumped across the gap at the bottom from one end of the travel to the other.
std::optional<qint64> circularTarget(qint64 min, qint64 max, qint64 current, qint64 x, qint64 y, qint64 c);

// Pixels per step of a parameter knob's vertical drag, chosen by its maximum.
float dragDivisor(qint64 max);

// Frame 0..54 of the standard knob film for value v of a knob min..min+range; frame 0 for
// a range of 0.
qint64 filmFrame(qint64 v, qint64 min, qint64 range);
// Frame 0..100 of the cutoff knob's film.
qint64 cutoffFrame(qint64 v, qint64 min, qint64 range);

} // namespace KnobTurn
