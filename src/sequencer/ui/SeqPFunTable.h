#pragma once
// The "Sequencer Functions" window's form and its function list: where each control stands,
// and what each row of the function list does to a selected track.
#include <QRect>
#include <QtGlobal>

namespace SeqPFunTable {

inline constexpr int WindowWidth = 654;
inline constexpr int WindowHeight = 353;

//                                   left  top  width height
inline constexpr QRect List2       {502,  20,  119,  200};
inline constexpr QRect StaticText1 {502,   0,  100,   20};
inline constexpr QRect List11      {382,  20,  108,  200};
inline constexpr QRect Chords1     {382,   0,  100,   20};
inline constexpr QRect TrE0        { 27,  40,   79,   13}; // box i stands 30 pixels below box i-1
inline constexpr int TrEStep = 30;
inline constexpr QRect QvLOK       {529, 315,   64,   18};
inline constexpr QRect ScrStart    { 27, 242,  536,   15};
inline constexpr QRect ScrEnd      { 27, 279,  536,   15};
inline constexpr QRect StartCap    {575, 242,   46,   16};
inline constexpr QRect Stat        { 27, -51,  328,   16};
inline constexpr QRect EndCap      {575, 278,   46,   16};

inline constexpr int StatShownTop = 310;  // the status line while a warning shows
inline constexpr int StatHiddenTop = -20; // where the timer puts it back
inline constexpr int WarningMs = 2000;

// What a row of the function list does to each selected track.
enum class Op { Reset, Transpose, Randomize, CycleLeft, CycleRight, ShiftRight };
// How the step range follows a shift (only when a track was changed).
enum class RangeMove { None, Left, Right };

struct FunctionRow {
    const char *name;
    Op op;
    qint64 semitones;    // Transpose only
    bool refusedAtLast;  // nothing happens while the range starts on step 63
    RangeMove move;
};

//  name                 operation        semis  guard  range afterwards
inline constexpr FunctionRow Functions[] = {
    {"Reset Track",       Op::Reset,       0,    false, RangeMove::None},
    {"Transpose Up",      Op::Transpose,   1,    false, RangeMove::None},
    {"Transpose Dn",      Op::Transpose,  -1,    false, RangeMove::None},
    {"Transpose Oct. Up", Op::Transpose,  12,    false, RangeMove::None},
    {"Transpose Oct. Dn", Op::Transpose, -12,    false, RangeMove::None},
    {"Randomize",         Op::Randomize,   0,    false, RangeMove::None},
    {"Shift Left",        Op::CycleLeft,   0,    false, RangeMove::Left},
    {"Shift Right",       Op::ShiftRight,  0,    true,  RangeMove::Right},
    {"Cycle Left",        Op::CycleLeft,   0,    false, RangeMove::None},
    {"Cycle Right",       Op::CycleRight,  0,    true,  RangeMove::None},
};

// Span of the random patterns, in semitones (offsets from -6 to +6).
inline constexpr qint64 RandomRange = 12;

} // namespace SeqPFunTable
