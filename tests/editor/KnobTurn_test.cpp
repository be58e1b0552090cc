// The knob arithmetic: the pointer's angle, the drag divisors and the film frames.
#include "editor/KnobTurn.h"

#include <gtest/gtest.h>

TEST(KnobTurn, ClockAngleByQuadrant)
{
    EXPECT_FLOAT_EQ(*KnobTurn::clockAngle(41, 80, 41), 0.0f);    // straight down
    EXPECT_FLOAT_EQ(*KnobTurn::clockAngle(0, 41, 41), 90.0f);    // 9 o'clock
    EXPECT_FLOAT_EQ(*KnobTurn::clockAngle(41, 0, 41), 180.0f);   // straight up
    EXPECT_FLOAT_EQ(*KnobTurn::clockAngle(80, 41, 41), 270.0f);  // 3 o'clock
    EXPECT_NEAR(*KnobTurn::clockAngle(31, 51, 41), 45.0f, 0.01f);  // lower left
    EXPECT_NEAR(*KnobTurn::clockAngle(31, 31, 41), 135.0f, 0.01f); // upper left
    EXPECT_NEAR(*KnobTurn::clockAngle(51, 31, 41), 225.0f, 0.01f); // upper right
    EXPECT_NEAR(*KnobTurn::clockAngle(51, 51, 41), 315.0f, 0.01f); // lower right
    EXPECT_FALSE(KnobTurn::clockAngle(41, 41, 41).has_value());  // the centre has no angle
}

TEST(KnobTurn, OffsetOverTheSweep)
{
    // A knob 0..127 of width 82 (centre 41).
    EXPECT_EQ(*KnobTurn::offsetAt(0, 127, 41, 80, 41), 0);   // dead zone at the bottom
    EXPECT_EQ(*KnobTurn::offsetAt(0, 127, 35, 80, 41), 0);   // less than 35 degrees round
    EXPECT_EQ(*KnobTurn::offsetAt(0, 127, 41, 0, 41), 63);   // straight up: 127 / 290 * 145
    EXPECT_EQ(*KnobTurn::offsetAt(0, 127, 80, 41, 41), 102); // 3 o'clock: 127 / 290 * 235
    EXPECT_EQ(*KnobTurn::offsetAt(0, 127, 45, 80, 41), 127); // just right of the bottom: the end
    EXPECT_FALSE(KnobTurn::offsetAt(0, 127, 41, 41, 41).has_value());
}

TEST(KnobTurn, DragDivisorFollowsTheMaximum)
{
    const std::pair<qint64, float> rows[] = {{1, 15.0f}, {14, 15.0f},  {15, 1.0f},  {127, 1.0f},
                                             {129, 1.0f}, {130, 0.7f}, {255, 0.7f}, {299, 0.7f},
                                             {300, 1.0f}, {1000, 1.0f}, {1023, 0.2f}};
    for (const auto &[max, divisor] : rows)
        EXPECT_FLOAT_EQ(KnobTurn::dragDivisor(max), divisor) << max;
}

TEST(KnobTurn, FilmFrames)
{
    const std::tuple<qint64, qint64, qint64> knob[] = {{0, 0, 127},  {64, 0, 127},  {100, 0, 127},
                                                       {126, 0, 127}, {127, 0, 127}, {5, 0, 15},
                                                       {10, 0, 15},  {15, 0, 15}};
    const qint64 frames[] = {0, 27, 43, 54, 54, 18, 36, 54};
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        const auto [v, min, max] = knob[i];
        EXPECT_EQ(KnobTurn::filmFrame(v, min, max - min), frames[i]) << v << " of " << max;
    }
    // Out of range values draw the first or last frame; a range of 0 draws frame 0.
    EXPECT_EQ(KnobTurn::filmFrame(400, 0, 127), 54);
    EXPECT_EQ(KnobTurn::filmFrame(-9, 0, 127), 0);
    EXPECT_EQ(KnobTurn::filmFrame(5, 5, 0), 0);
    const std::pair<qint64, qint64> cutoff[] = {{0, 0}, {511, 49}, {512, 50}, {1023, 100}, {5000, 100}};
    for (const auto &[v, frame] : cutoff)
        EXPECT_EQ(KnobTurn::cutoffFrame(v, 0, 1023), frame) << v;
    EXPECT_EQ(KnobTurn::cutoffFrame(3, 0, 0), 0);
}
