#pragma once
// The sequence surface: a note object for every step of each of the five tracks, refreshed from
// the sequence model on request. Its one use is Center_it, the highest note in use, so that the
// sequencer editor can bring the notes into view. The miniature picture of the whole sequence
// is drawn by SeqSurfMiniature (ui).
#include "sequencer/NoteSmClass.h"

#include <array>

class SeqSurf_Class
{
public:
    static constexpr int Tracks = 5;
    static constexpr int Steps = 64;

    qint64 LAYER = 0;
    std::array<std::array<NoteSmClass, Steps>, Tracks> NOTE{}; // NOTE_0 .. NOTE_4
    qint64 Max_Width = 0;
    qint64 Max_Height = 0;
    qint64 Most_Top_Note = 0;

    void Constructor() {}
    // Binds every note object to its track and step.
    void Initialise_SURF(qint64 layer);
    // Refreshes steps 0..last of all five tracks.
    void SETNOTES(qint64 last);
    // Refreshes, then the highest note starting with a velocity at steps 0..last (at least 1).
    qint64 Center_it(qint64 last);
};
