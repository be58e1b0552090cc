#pragma once
// The core the three picture-drawn scroll bars share: position, range, orientation, the bound
// list box, the pixel scale in single precision, the press zones, the thumb drag, stepping and
// the wheel. The classes differ in their thumb length, in how SetPosition orders storing and
// notifying, and in their pictures.
//
// The pixel scale is (length - thumb - 32) / Max, divided in double precision and stored as a
// 32-bit float; every later step uses that float with its rounding. A bar with Max <= 0, or a
// track shorter than its thumb, has scale 0: its thumb stands at the start and a drag gives 0.
#include "widgets/DrawnControl.h"

#include <QAbstractItemView>
#include <QPointer>
#include <functional>

class QAbstractItemView;

class ScrollBarCore : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr int EndLength = 16;  // each end of the bar
    static constexpr int TrackThickness = 16;

    explicit ScrollBarCore(QWidget *parent = nullptr);

    int Value = 0;       // the position (mValue of the wide-thumb bar)
    int Max = 100;
    int Orient = 0;      // 0 vertical, any other value horizontal
    QPointer<QAbstractItemView> LSB;
    int LargeChange = 10;

    // GetCaption: the text on a horizontal bar's thumb, asked at every paint; unset = no text.
    std::function<QString()> GetCaption;

    bool isHorizontal() const { return Orient != 0; }
    // Length along the bar and thickness across it.
    int barLength() const { return isHorizontal() ? width() : height(); }
    int barThickness() const { return isHorizontal() ? height() : width(); }

    virtual int thumbLength() const = 0;
    // Pixels per position for a bar of the given length (the thumb and both ends taken off).
    float scaleFor(int length) const;
    float scale() const { return scaleFor(barLength()); }
    // The thumb's leading edge in control coordinates.
    int CalculateTop() const;

    // Stores a position unchanged (no clamping, no event); repaints when it differs.
    void SetValue(int n);

    // The zone logic of a press; true only on the thumb (which starts a drag).
    bool Mouse_Down(int x, int y);
    void Mouse_Drag(int x, int y);
    bool Mouse_Wheel(int deltaX, int deltaY);
    void Increase(int delta);

    // Rows of the bound list, whole rows in its view, and scrolling it to a top row.
    static int listRowCount(const QAbstractItemView *list);
    static int listRowHeight(const QAbstractItemView *list);
    static void scrollListTo(QAbstractItemView *list, int topRow);

protected:
    // Position change from the user's mouse or wheel (notifying).
    virtual void positionFromUser(int n) = 0;
    // Refreshes Max from the bound list (what SetMax does for a bound bar).
    void rangeFromList();
    // Clamps a requested position to 0 .. Max (0 when Max <= 0).
    int clampPosition(int n) const;
    // The track's single-precision ratio for a track picture of length trackLength.
    float trackScale(int trackLength) const;
    // The ButtSlvL column stretched over a rectangle (background and thumb body).
    static void drawSilverColumn(QPainter &g, const QRect &target);
    // A caption centred on the thumb at offset thumbStart, baseline 12, in the given colour.
    void drawThumbCaption(QPainter &g, int thumbStart, const QColor &color);

    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
    void mouseDragEvent(const QPoint &pos) override;
    bool mouseWheelEvent(const QPoint &pos, int deltaX, int deltaY) override;
};
