#pragma once
// The chords and riffs of the functions window: name and semitone offsets from the range's
// first note. Every pattern starts with 0, so the first step keeps its note.
#include <QtGlobal>
#include <initializer_list>

namespace ChordTable {

struct Row {
    const char *name;
    std::initializer_list<qint64> offsets;
};

//  name            offsets (semitones)
inline const Row Rows[] = {
    {"Basic",       {0, 4}},
    {"Major",       {0, 4, 7}},
    {"Minor",       {0, 3, 7}},
    {"Major(2)",    {0, 7, 12, 16, 19}},
    {"Minor(2)",    {0, 7, 12, 15, 19}},
    {"Major 7",     {0, 4, 7, 10}},
    {"Minor 7",     {0, 3, 7, 10}},
    {"Major 7 (2)", {0, 7, 10, 12, 16, 19}},
    {"Minor 7 (2)", {0, 7, 10, 12, 15, 19}},
    {"Roll Up",     {0, 1, 2, 3, 4}},
    {"Roll Down",   {0, -1, -2, -3, -4}},
};

} // namespace ChordTable
