#pragma once
// The step sequencer's position line: counts MIDI timing clock ticks while the sequencer
// plays, works out the playing step from the edit program's clock divider and sequence length,
// and draws a 1-pixel yellow line at the left edge of that step's 30-pixel column on the note
// grid, corrected for the grid's scroll. The host repaints its grid on invalidate_ME and has
// the line drawn over it with Draw_PosB.
#include "widgets/DrawnControl.h"

#include <functional>

class BarIndicClass : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr int StepWidth = 30;

    explicit BarIndicClass(QWidget *parent = nullptr);

    bool is_Running = false;
    qint64 cur_position = 0;
    qint64 running_POS = 0;
    qint64 pLeft = 0;

    // The step ruler of the sequencer editor: its Left and its first visible step. The host
    // sets these; until then the bar keeps its own Left and takes step 0 as the first visible.
    std::function<int()> RulerLeft;
    std::function<int()> RulerPLeft;
    // The edit program's ticks per step and last step index, read at every tick. The host sets
    // these; until then a step is 6 ticks and the sequence 16 steps.
    std::function<int()> ClockDivider;
    std::function<int()> SequencerLen;

    void Runner_RUN();
    void Runner_START();
    void Runner_STOP();
    void Draw_PosB(QPainter &g);

signals:
    void invalidate_ME();

protected:
    void paintEvent(QPaintEvent *event) override;
};
