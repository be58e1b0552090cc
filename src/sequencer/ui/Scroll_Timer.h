#pragma once
// The repeat timer of the sequencer editor's scroll bars: while an arrow is held it steps the
// bar at a fixed period (no acceleration). One timer serves all the editor's bars.
#include <QPointer>
#include <QTimer>

class SQ_ScrollClass;

class Scroll_Timer : public QTimer
{
    Q_OBJECT
public:
    explicit Scroll_Timer(QObject *parent = nullptr);

    QPointer<SQ_ScrollClass> Scroll; // the bar to step; kept after Stop
    int tm_Command = 0;              // the step of each firing

    // Aims the timer at a bar and starts repeating: the first firing comes one period later.
    void Start(SQ_ScrollClass *bar, int periodMs, int step);
    void Stop();
    // One firing: steps the bar (nothing without a bar).
    void Action();
};
