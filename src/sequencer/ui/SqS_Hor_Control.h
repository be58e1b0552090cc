#pragma once
// The step ruler above the note grid: the numbers 1..64 on the panel fill, steps past the
// sequence's end dimmed. It follows the grid's first step and takes no mouse input.
#include "sequencer/ui/SqS_StepLane.h"

#include <QImage>

class SqS_Hor_Control : public SqS_StepLane
{
    Q_OBJECT
public:
    static constexpr int RulerHeight = 19;

    explicit SqS_Hor_Control(QWidget *parent = nullptr);

    QImage PANEL_T; // the 64 numbered steps, 1920 × 19, built once
    QImage MSK;     // the dimming strip, black at 63/255
    QImage BUFF;    // the visible ruler, composed at each paint
    qint64 CurX = 0;
    qint64 mLeft = 0;

    // Whole steps of the width; back to step 0 (the grid re-aligns it); no event, no repaint.
    void ResizeMe(qint64 width);
    void SetPosition(qint64 step, bool redraw);
    void upDateLen(qint64 length);
    void Action() { reDraw(false); }
    // The visible window of the header with the steps past the end dimmed.
    void PaintBUFF();
    // Scrolls by a drag from CurX (to the left: later steps). Nothing calls it yet.
    void Drag_Steps(qint64 x);

protected:
    void openEvent() override;
    bool mouseDownEvent(const QPoint &, bool) override { return false; }
    void paintEvent(QPaintEvent *event) override;

private:
    void Make_Header();
};
