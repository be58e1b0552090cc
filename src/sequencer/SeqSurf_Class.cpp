/*
 * Refreshes a grid of note objects from the sequence model and finds the highest pitch among those
 * that are ON. Binding must come first, since a refresh reads the model at each object's stored
 * track and step.
 */
#include "sequencer/SeqSurf_Class.h"

namespace {
// The miniature's band and picture sizes.
constexpr qint64 MiniatureBand = 378;
constexpr qint64 MiniatureHeight = 640;
} // namespace

void SeqSurf_Class::Initialise_SURF(qint64 layer)
{
    LAYER = layer;
    for (int i = 0; i < Steps; ++i)
        for (int k = 0; k < Tracks; ++k)
            NOTE[std::size_t(k)][std::size_t(i)].initialize(LAYER, k, i);
    Max_Width = MiniatureBand;
    Max_Height = MiniatureHeight;
}

void SeqSurf_Class::SETNOTES(qint64 last)
{
    Most_Top_Note = 1;
    // Steps beyond last keep what an earlier refresh gave them, so Center_it scans with the same
    // bound.
    for (qint64 i = 0; i <= last && i < Steps; ++i)
        for (int k = 0; k < Tracks; ++k)
            NOTE[std::size_t(k)][std::size_t(i)].setNote();
}

qint64 SeqSurf_Class::Center_it(qint64 last)
{
    SETNOTES(last);
    qint64 r = 1;
    for (qint64 i = 0; i <= last && i < Steps; ++i)
        for (int k = 0; k < Tracks; ++k) {
            const NoteSmClass &n = NOTE[std::size_t(k)][std::size_t(i)];
            if (n.ON && n.noteValue > r)
                r = n.noteValue;
        }
    return r;
}
