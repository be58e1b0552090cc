#pragma once
// The velocity captions under the velocity lane: the velocity of every step of the current
// track as a number (a tied note shows one, at its first step). A click reports the step (the
// first step of a tied note) for the host's quick mute; the row itself writes nothing.
#include "sequencer/ui/SqS_StepLane.h"

#include <QImage>
#include <array>

class SqS_CapVel_Control : public SqS_StepLane
{
    Q_OBJECT
public:
    explicit SqS_CapVel_Control(QWidget *parent = nullptr);

    QImage PPPS;
    bool ShowNotes = false;
    // The host's per-step memory of a muted velocity, shared by the five tracks.
    std::array<qint64, Steps + 1> TAG{};

    void set_VelCaption(qint64 track, qint64 step, bool redraw);
    void SetPosition(qint64 track, qint64 left);
    void PaintMe();
    void upDateLen(qint64 lastStep);

signals:
    void ValueChanged(qint64 track, qint64 step);

protected:
    void openEvent() override;
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;

private:
    void makePictures();
};
