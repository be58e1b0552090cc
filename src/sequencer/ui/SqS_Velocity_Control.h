#pragma once
// The velocity lane under the note grid: one bar per step of the current track (a tied note is
// one bar at its first step's velocity), set with the mouse. A press pushes the gesture's undo
// snapshot and writes; a drag writes the step pressed (pen mode 0) or the step under the
// pointer. Every write is stored and sent through the sequence model, then ValueChanged.
#include "sequencer/ui/SqS_StepLane.h"

#include <QImage>

class SqS_Velocity_Control : public SqS_StepLane
{
    Q_OBJECT
public:
    explicit SqS_Velocity_Control(QWidget *parent = nullptr);

    QImage PPPS;       // scratch column
    bool EditOn = false;
    qint64 Draw_Mode = 0;
    qint64 CurStep = 0;
    qint64 step_FROM = 0;
    qint64 step_TO = 0;
    QImage PSEL;       // selection tint of one column
    qint64 mC = 0;     // step and value of the last drag write
    qint64 mR = 0;

    void PaintMe(qint64 track);
    void PAINT_STEP(qint64 track, qint64 step, bool redraw);
    void Set_Vel_Value(qint64 track, qint64 step, qint64 value, bool store);
    // 127 − y, 127 above the lane, 0 below it.
    qint64 getValue(qint64 y) const;
    void SetPosition(qint64 left);
    void Seq_SelectPenMode(qint64 mode) { Draw_Mode = mode; }
    void upDateLen(qint64 lastStep);
    void SelectRange(qint64 from, qint64 to);
    void unSelectRange();

signals:
    void ValueChanged(qint64 track, qint64 step, qint64 value);

protected:
    void openEvent() override;
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
    void mouseDragEvent(const QPoint &pos) override;

private:
    void makePictures();
    // The step whose velocity a column edits: the first step of a tied note; -1 for a chain
    // tied back through step 0, which is no note.
    static qint64 editedStep(qint64 track, qint64 step);
};
