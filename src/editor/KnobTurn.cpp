/*
 * Turns pointer positions into knob values and values into film frames. A circular drag goes
 * through clockAngle, offsetAt and circularTarget, and an empty answer from one stage ends the
 * next; the frame functions run the other way, from value to angle to frame. No state is kept.
 */
#include "editor/KnobTurn.h"

#include <algorithm>
#include <cmath>

namespace KnobTurn {

namespace {
constexpr int kLastFilmFrame = 54;
constexpr float kFilmDegreesPerFrame = 5.3f;
constexpr int kLastCutoffFrame = 100;
constexpr float kCutoffSweep = 300.0f;
constexpr float kCutoffDegreesPerFrame = 3.0f;
} // namespace

std::optional<float> clockAngle(qint64 x, qint64 y, qint64 c)
{
    if (x == c) {
        if (y < c)
            return 180.0f;
        if (y > c)
            return 0.0f;
        return std::nullopt;
    }
    if (y == c)
        return x > c ? 270.0f : 90.0f;
    // Screen y grows downward, so a point equally far up and right gives atan(-1) = -45, then 180
    // + 45 = 225.
    const float a = std::atan(float(x - c) / float(y - c)) * kDegreesPerRadian;
    if (x > c)
        return y < c ? 180.0f - a : 360.0f - a;
    return y > c ? -a : 180.0f - a;
}

std::optional<qint64> offsetAt(qint64 min, qint64 max, qint64 x, qint64 y, qint64 c)
{
    const std::optional<float> angle = clockAngle(x, y, c);
    if (!angle)
        return std::nullopt;
    // Straight up is 180 degrees; less the dead 35 that leaves 145, half the sweep, so a 0..127
    // knob answers 63.
    const float a = std::clamp(*angle - kDeadZone, 0.0f, kSweep);
    const float perDegree = float(max - min) / kSweep;
    return qint64(perDegree * a);
}

std::optional<qint64> circularTarget(qint64 min, qint64 max, qint64 current, qint64 x, qint64 y, qint64 c)
{
    const std::optional<qint64> t = offsetAt(min, max, x, y, c);
    if (!t)
        return std::nullopt;
    // The inner max keeps the clamp's bounds in order when max lies below min.
    const qint64 v = std::clamp(*t + min, min, std::max(min, max));
    if (v == current)
        return std::nullopt;
    const double mid = double(max + min) / 2.0;
    // On a 0..127 knob standing at 127, a target of 20 is refused because it is below the middle,
    // 63.5, while 70 is accepted.
    if ((current == max && double(v) < mid) || (current == min && double(v) > mid))
        return std::nullopt;
    return v;
}

float dragDivisor(qint64 max)
{
    if (max < 15)
        return 15.0f;
    if (max <= 129)
        return 1.0f;
    if (max <= 299)
        return 0.7f;
    if (max <= 1000)
        return 1.0f;
    return 0.2f;
}

qint64 filmFrame(qint64 v, qint64 min, qint64 range)
{
    // Without this return the step below would divide by zero.
    if (range == 0)
        return 0;
    const float step = kSweep / float(range);
    const float a = kSweep - float(range - (v - min)) * step;
    // At the top value 290 / 5.3 is about 54.7, which the clamp holds at frame 54.
    const float f = std::clamp(a / kFilmDegreesPerFrame, 0.0f, float(kLastFilmFrame));
    return qint64(f);
}

qint64 cutoffFrame(qint64 v, qint64 min, qint64 range)
{
    if (range == 0)
        return 0;
    const float step = kCutoffSweep / float(range);
    const float a = kCutoffSweep - float(range - (v - min)) * step;
    const float f = std::clamp(a / kCutoffDegreesPerFrame, 0.0f, float(kLastCutoffFrame));
    return qint64(f);
}

} // namespace KnobTurn
