/*
 * Takes one step's note from the shared sequence model and tests points against its box in the
 * note grid. The step must be bound and setNote run before a hit test can succeed.
 */
#include "sequencer/NoteSmClass.h"

#include "sequencer/SeqNote_Module.h"

namespace {
constexpr qint64 StepWidth = 30;
constexpr qint64 RowHeight = 10;
constexpr qint64 TopNote = 127;
constexpr qint64 LastStep = 63;
} // namespace

void NoteSmClass::initialize(qint64 layer, qint64 track, qint64 step)
{
    LAYER = layer;
    TRACK = track;
    STP = step;
}

void NoteSmClass::setNote()
{
    const Seq_Class &seq = SeqNote_Module::Seq64;
    ON = false;
    noteValue = 0;
    if (STP > seq.SequencerLen() || seq.get_TIE(TRACK, STP) > 0)
        return;
    uWIDTH = 1;
    // With ties at steps 5 and 6, a note at step 4 gets width 1 + 2 = 3.
    if (STP < LastStep && seq.get_TIE(TRACK, STP + 1) > 0)
        uWIDTH = 1 + seq.get_NoteLength(TRACK, STP);
    noteValue = seq.get_NOTE(TRACK, STP);
    Velocity = seq.get_VEL(TRACK, STP);
    ON = Velocity > 0;
}

bool NoteSmClass::isMe(qint64 x, qint64 y)
{
    if (!ON)
        return false;
    // The pitch is read afresh, while ON and the width stay as setNote left them. Note 60 has its
    // top at 10 * (127 - 60) = 670.
    noteValue = SeqNote_Module::Seq64.get_NOTE(TRACK, STP);
    const qint64 left = StepWidth * STP;
    const qint64 top = RowHeight * (TopNote - noteValue);
    return x >= left && x <= left + StepWidth * uWIDTH && y >= top && y <= top + RowHeight;
}
