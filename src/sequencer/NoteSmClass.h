#pragma once
// One step of one track as the sequence surface sees it: whether a note starts there (with a
// velocity, within the sequence), its note, velocity and length in steps.
#include <QtGlobal>

class NoteSmClass
{
public:
    qint64 Velocity = 0;
    qint64 LAYER = 0;
    qint64 TRACK = 0;
    qint64 STP = 0;
    qint64 noteValue = 0;
    bool ON = false;
    qint64 uWIDTH = 0;

    void initialize(qint64 layer, qint64 track, qint64 step);
    // From the sequence model; a step past the end or continuing a tie is not ON.
    void setNote();
    // Hit test in the note grid's unscrolled scale (30 px a step, 10 px a row), edges included.
    bool isMe(qint64 x, qint64 y);
};
