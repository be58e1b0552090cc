#pragma once
// Keeps every control of a pane reachable when the pane is given less room than its controls
// need: a scroll bar along the pane's bottom edge moves the pane's controls sideways, one along
// its right edge moves them up and down, their places relative to each other unchanged. Each
// bar shows only while the pane lacks room that way (a shown bar takes its thickness from the
// room of the other direction). A click in a bar's track pages by half the view toward the
// click (the bottom bar is track wherever its thumb is not), an end button of the right bar
// steps, and the wheel over the pane (where no control takes it) or over a bar scrolls. While
// both bars show, the square where they meet is filled with their track's grey and takes the
// mouse itself (nothing of the pane under it is seen or pressed).
//
// A pane that paints beside its controls paints at their present places, or shifted by
// offset() when it paints at design places; one that places its controls again after it was
// made is not for this helper. A pane whose controls follow its height lays them out for
// layoutHeight(), never less than the height its controls need.
#include "widgets/WheelAccumulator.h"

#include <QObject>
#include <QPoint>
#include <QSize>

class HorScrollClass;
class QWheelEvent;
class QWidget;

class PaneScroller : public QObject
{
    Q_OBJECT
public:
    static constexpr int BarHeight = 16;  // the thickness of either bar
    // A click on an end button of the right bar, and one wheel step, move the view this far.
    static constexpr int Step = 24;

    // Made once the pane's controls stand at their design places: the width the pane needs is
    // the larger of design.width() and the right edge of its controls, the height the larger
    // of design.height() and the bottom edge of its controls.
    PaneScroller(QWidget *pane, QSize design);

    // Fits the bars to the pane's present size. The pane calls it after each change of its
    // size, before it fits its controls to layoutHeight().
    void fit();
    // The pane's height above the bottom bar (its whole height while that bar is hidden).
    int contentHeight() const;
    // The pane's width left of the right bar (its whole width while that bar is hidden).
    int contentWidth() const;
    // The height the pane lays its controls out for: the room it has, at least what it needs.
    int layoutHeight() const;
    // How many pixels of the design lie left of the pane's edge (x) and above it (y).
    QPoint offset() const { return m_offset; }
    QSize neededSize() const { return m_needed; }
    // The bottom (sideways) and right (up and down) bars.
    HorScrollClass *bar() const { return m_bar; }
    HorScrollClass *verticalBar() const { return m_vbar; }
    // The square between the two bars' ends (shown while both bars show).
    QWidget *corner() const { return m_corner; }
    // Moves the controls so that `offset` pixels of the design lie left of and above the
    // pane's edges (each kept within 0 and what the pane lacks); the bars follow silently.
    void scrollTo(QPoint offset);
    // The wheel over the pane: up and down while the right bar shows (sideways with the
    // horizontal wheel, or while only the bottom bar shows). True while a bar shows (the
    // turn is the pane's then, even at the end of the way).
    bool wheel(QWheelEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSize lacking() const;
    void moveControls(QPoint offset);
    HorScrollClass *makeBar(const char *name, int orient);
    // Whole wheel steps (y toward the user) move the view: along `along` when that bar shows.
    bool turn(QWheelEvent *event, const HorScrollClass *along);

    QWidget *m_pane;
    QSize m_needed;
    QPoint m_offset;
    HorScrollClass *m_bar;
    HorScrollClass *m_vbar;
    QWidget *m_corner;
    WheelAccumulator m_wheel;
};
