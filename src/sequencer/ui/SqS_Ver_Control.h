#pragma once
// The note ruler left of the note grid: a keyboard with the C of every octave named, scrolled
// with the grid's top row. It takes no mouse input.
#include "widgets/DrawnControl.h"

#include <QImage>

class SqS_Ver_Control : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 10;
    static constexpr int Rows = 128;
    static constexpr int CanvasHeight = RowHeight * Rows; // 1280

    explicit SqS_Ver_Control(QWidget *parent = nullptr);

    qint64 pTop = 0;    // first visible row: the top shows note 127 − pTop
    QImage PANEL_L;     // all 128 rows at the ruler's width, built once
    qint64 CurY = 0;
    qint64 mTop = 0;

    qint64 Max_VER() const;
    void setTOP(qint64 row);
    // The track is not used; the events carry the row as requested.
    void SetPosition(qint64 track, qint64 row, bool redraw);
    // Whole steps and rows of the size; back to the top row; no event, no repaint.
    void ResizeVerCnt(qint64 width, qint64 height);
    void PaintMe(QPainter &g) const;
    void Drag_List(qint64 track, qint64 x, qint64 y);

signals:
    void PositionChanged(qint64 top);
    void SetMaxArea(qint64 max);

protected:
    void openEvent() override;
    bool mouseDownEvent(const QPoint &, bool) override { return false; }
    void paintEvent(QPaintEvent *event) override;

private:
    void Make_List();
};
