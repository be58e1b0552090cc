#pragma once
// The values each byte of a program's voice and sequencer part (0..SeqEnd) can hold, taken from
// the catalogue's rows themselves: the library store is read at start, before the catalogue is
// built. A byte without a row holds any value.
#include "core/ProgramLayout.h"

namespace ProgramRanges {

struct Range
{
    int min = 0;
    int max = 255;
};

// The range of byte n (0..SeqEnd; any other: 0..255). A two-byte value (cutoff, filter state)
// bounds the high byte behind it; a byte with rows in both LFO layouts takes the wider range.
Range of(int n);
// Whether the bytes from..to (within 0..SeqEnd) of a program hold values their parameters take.
bool inRanges(const char *program, int from, int to);
// Whether every byte 0..SeqEnd of a program does.
bool programInRanges(const char *program);

} // namespace ProgramRanges
