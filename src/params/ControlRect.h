#pragma once
// The rectangle and value range shared by the panel's drawn descriptors: the rectangle at zoom 1
// as set up, the rectangle at the current zoom, the strict hit test, and clamping to Min..Max.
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

protected:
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
