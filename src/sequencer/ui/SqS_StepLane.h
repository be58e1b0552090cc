#pragma once
// The step frame every step-aligned control of the sequencer editor shares: 30-pixel step
// columns over 64 steps, the first visible step pLeft, its clamp against the control's width,
// the column under an x, and the two position events. A lane keeps whole columns aligned with
// the note grid, which hands its first step to every lane.
#include "widgets/DrawnControl.h"

#include <QImage>

class SqS_StepLane : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr int ColumnWidth = 30;
    static constexpr int Steps = 64;
    static constexpr int CanvasWidth = ColumnWidth * Steps; // 1920

    explicit SqS_StepLane(QWidget *parent = nullptr);

    qint64 pLeft = 0;  // first visible step
    qint64 pLen = 0;   // last step index last given to upDateLen
    qint64 Layer_ID = 0;
    // The lane's columns composed for all 64 steps: step s at x = (s − pLeft) × 30. Lanes that
    // draw by columns keep it; Paint copies it.
    QImage BackGround;

    // 64 − whole columns of the control: the largest useful pLeft (negative past 1950 px).
    qint64 Max_HOR() const;
    // pLeft = p clamped to Max_HOR, then to 0. Repaints nothing.
    void setLeft(qint64 p);
    // trunc(x / 30) + pLeft, not capped: 64 or more right of step 63.
    qint64 getCol(qint64 x) const;
    void reDrawRect(int x, int y, int w, int h, bool erase = false);

signals:
    // The requested first step (before clamping), then Max_HOR.
    void PositionChanged(qint64 left);
    void SetMaxArea(qint64 max);

protected:
    // Clamp, then the two events in their order.
    void moveTo(qint64 left);
    // A new BackGround of the lane's height, in the column fill.
    void makeBackGround();
    // Copies a column picture into BackGround at its step; with redraw that column is repainted.
    void placeColumn(qint64 step, const QImage &column, bool redraw);
    void paintEvent(QPaintEvent *event) override;
};
