#pragma once
// What the panel's drawn descriptors share: the rectangle at zoom 1 as set up, the rectangle at
// the current zoom, the strict hit test, the number, the value and its range with clamping to
// Min..Max, the slider geometry, and the set-up and range-change steps they have in common.
#include <QtGlobal>

class ControlRect
{
public:
    // v lowered to Max, then raised to Min (Min wins when Min > Max).
    qint64 clampToRange(qint64 v) const
    {
        if (v > Max)
            v = Max;
        if (v < Min)
            v = Min;
        return v;
    }
    bool inRange(qint64 v) const { return v >= Min && v <= Max; }
    // Strict hit test in the host's coordinates: the border belongs to no control.
    bool is_Me(qint64 x, qint64 y) const
    {
        return Left < x && x < Left + Width && Top < y && y < Top + Height;
    }

    qint64 Min = 0;
    qint64 Max = 0;
    float mLeft = 0;   // rectangle at zoom 1
    float mTop = 0;
    float mWidth = 0;
    float mHeight = 0;
    qint64 Left = 0;   // rectangle at the current zoom (the set-up values until scaled)
    qint64 Top = 0;
    qint64 Width = 0;
    qint64 Height = 0;
    qint64 xIndex = 0;      // parameter number or function code
    qint64 xValue = 0;      // the value the control shows
    bool Visible = false;
    qint64 Range = 0;       // knob span, or the slider's value per step
    qint64 SliderZone = 0;  // slider: the height the thumb travels in
    qint64 THUMBSize = 0;   // slider: the thumb's length

protected:
    // Slider geometry: a 31-pixel thumb, the range cut into 61 steps.
    static constexpr qint64 SliderThumb = 31;
    static constexpr qint64 SliderSteps = 61;

    // The set-up every shown control shares: visible, both rectangles, number, range, value 0.
    void setUp(qint64 index, qint64 left, qint64 top, qint64 width, qint64 height, qint64 min,
               qint64 max)
    {
        Visible = true;
        setRect(left, top, width, height);
        xIndex = index;
        Min = min;
        Max = max;
        xValue = 0;
    }
    // A hidden control: number and range, value 0.
    void setUpHidden(qint64 index, qint64 min, qint64 max)
    {
        Visible = false;
        xIndex = index;
        Min = min;
        Max = max;
        xValue = 0;
    }
    // A slider's thumb, its zone (the control's height) and the value per step.
    void setUpSlider()
    {
        THUMBSize = SliderThumb;
        SliderZone = Height;
        Range = (Max - Min) / SliderSteps;
    }
    // A new range; a value above the new maximum is lowered to it (nothing is sent or shown).
    void setMinMax(qint64 min, qint64 max)
    {
        Min = min;
        Max = max;
        if (xValue > Max)
            xValue = Max;
    }
    // Both rectangles take the set-up values.
    void setRect(qint64 left, qint64 top, qint64 width, qint64 height)
    {
        Left = left;
        Top = top;
        Width = width;
        Height = height;
        mLeft = float(left);
        mTop = float(top);
        mWidth = float(width);
        mHeight = float(height);
    }
    // The zoom-1 rectangle times factor, each product in single precision, truncated.
    void scaleRect(float factor)
    {
        Left = qint64(factor * mLeft);
        Top = qint64(factor * mTop);
        Width = qint64(factor * mWidth);
        Height = qint64(factor * mHeight);
    }
};
