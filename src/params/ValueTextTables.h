/*
 * Holds the fixed texts as constant arrays in which the position of a text is the parameter value
 * it stands for. The value-text functions pass a list and a value to entry(), which checks the
 * index and answers an empty text outside the list. That empty text also tells the value menus
 * where to stop. Inserting or reordering a text therefore renames the values behind it, so the
 * order has to follow the stored values.
 */
#pragma once
// The named value lists of the value texts, each indexed by the value from 0.
// A value outside a list has no text.
#include <array>

namespace ValueTextTables {

//                                                 value   0             1               2             3               4
inline constexpr std::array<const char *, 4> GlideMode = {"FIXED RATE", "FIXED RATE A", "FIXED TIME", "FIXED TIME A"};
// The declared size must equal the number of texts: with fewer texts the rest of the array would
// be null pointers, which entry() would hand out as if they were texts.
inline constexpr std::array<const char *, 5> LfoShape  = {"TRIANGLE",   "SAWTOOTH",     "REV. SAW",   "SQUARE",       "RANDOM"};
inline constexpr std::array<const char *, 3> KeyAssign = {"LOW NOTE",   "HIGH NOTE",    "LAST NOTE"};
inline constexpr std::array<const char *, 5> ArpMode   = {"UP",         "DOWN",         "UP+DOWN",    "RANDOM",       "ASSIGN"};

// The values run from the longest period to the shortest, with one step at value 8; a larger value
// therefore means a shorter cycle.
inline constexpr std::array<const char *, 16> LfoSync = {
    /*  0 */ "32 STEPS",
    /*  1 */ "16 STEPS",
    /*  2 */ "8 STEPS",
    /*  3 */ "6 STEPS",
    /*  4 */ "4 STEPS",
    /*  5 */ "3 STEPS",
    /*  6 */ "2 STEPS",
    /*  7 */ "1.5 STEPS",
    /*  8 */ "1 STEP",
    /*  9 */ "2/3 STEPS",
    /* 10 */ "1/2 STEP",
    /* 11 */ "1/3 STEP",
    /* 12 */ "1/4 STEP",
    /* 13 */ "1/6 STEP",
    /* 14 */ "1/8 STEP",
    /* 15 */ "1/16 STEP",
};

// Ordered by falling note length, which is why each triplet stands between two straight notes: an
// 8th triplet lasts two thirds of an 8th, still longer than a 16th.
inline constexpr std::array<const char *, 8> ClockDivide = {
    /* 0 */ "Half Note",
    /* 1 */ "Quarter Note",
    /* 2 */ "8th",
    /* 3 */ "8 Triplet",
    /* 4 */ "16th",
    /* 5 */ "16 Triplet",
    /* 6 */ "32nd",
    /* 7 */ "64th",
};

// The positions are the effect type numbers that AdaptEffectSection accepts, 0 to 12, so a new
// type needs changes in both places.
inline constexpr std::array<const char *, 13> EffectType = {
    /*  0 */ "OFF",
    /*  1 */ "DELAY",
    /*  2 */ "BBD DELAY",
    /*  3 */ "TAPE 1",
    /*  4 */ "TAPE 2",
    /*  5 */ "CHORUS",
    /*  6 */ "FLANGER",
    /*  7 */ "PHASER",
    /*  8 */ "HP FILTER",
    /*  9 */ "DISTORTION",
    /* 10 */ "RING MOD",
    /* 11 */ "ROTAR SPKR",
    /* 12 */ "LO-FI",
};

// The source menu loops over a count of its own (SourceCount, 20), which has to grow along with
// this list.
inline constexpr std::array<const char *, 20> Source = {
    /*  0 */ "OFF",
    /*  1 */ "OSC 2",
    /*  2 */ "NOISE",
    /*  3 */ "LFO 1",
    /*  4 */ "LFO 2",
    /*  5 */ "ENVEL 1",
    /*  6 */ "ENVEL 2",
    /*  7 */ "VOICE SPREAD",
    /*  8 */ "PITCH BEND",
    /*  9 */ "MOD WHEEL",
    /* 10 */ "PRESSURE",
    /* 11 */ "BREATH",
    /* 12 */ "FOOT PEDAL",
    /* 13 */ "EXPRESSION",
    /* 14 */ "VELOCITY",
    /* 15 */ "NOTE NUMBER",
    /* 16 */ "FILTER OUT",
    /* 17 */ "RANDOM",
    /* 18 */ "DC",
    /* 19 */ "AUDIO OUT",
};

// 0 off, 1..48 voice targets, 49..64 the amounts of the 16 modulation slots.
inline constexpr std::array<const char *, 65> Destination = {
    /*  0 */ "OFF",
    /*  1 */ "OSC 1 FREQ",    "OSC 2 FREQ",   "OSC ALL FREQ", "OSC1 DETUNE",  "OSC2 DETUNE",
    /*  6 */ "OSC ALL DETN",  "OSC 1 PW",     "OSC 2 PW",     "OSC ALL PW",   "OSC 1 LEVEL",
    /* 11 */ "OSC 2 LEVEL",   "OSC SUB LEV",  "NOISE",        "X-MOD LEV",    "CUTOFF",
    /* 16 */ "RESONANCE",     "FILTER STATE", "FX MIX",       "FX TIME",      "FX MISC",
    /* 21 */ "REV MIX",       "REV SIZE",     "REV PRE DEL",  "REV DECAY",    "REV TONE",
    /* 26 */ "LFO 1 FREQ",    "LFO 2 FREQ",   "LFO ALL FREQ", "LFO 1 AMT",    "LFO 2 AMT",
    /* 31 */ "LFO ALL AMT",   "ENV 1 AMT",    "ENV 2 AMT",    "ENV 1 DELAY",  "ENV 2 DELAY",
    /* 36 */ "ENV 1 ATTACK",  "ENV 2 ATTACK", "ENV 1 DECAY",  "ENV 2 DECAY",  "ENV1 SUSTAIN",
    /* 41 */ "ENV2 SUSTAIN",  "ENV1 RELEASE", "ENV2 RELEASE", "VOICE VOL",    "PANNING",
    /* 46 */ "OVERDRIVE",     "VINTAGE AMT",  "UNI DETUNE",   "MOD 1 AMT",    "MOD 2 AMT",
    /* 51 */ "MOD 3 AMT",     "MOD 4 AMT",    "MOD 5 AMT",    "MOD 6 AMT",    "MOD 7 AMT",
    /* 56 */ "MOD 8 AMT",     "MOD 9 AMT",    "MOD 10 AMT",   "MOD 11 AMT",   "MOD 12 AMT",
    /* 61 */ "MOD 13 AMT",    "MOD 14 AMT",   "MOD 15 AMT",   "MOD 16 AMT",
};

// One name per semitone counted from C, so position 0 is C, 9 is A and 11 is B; the black keys are
// spelled as sharps.
inline constexpr std::array<const char *, 12> NoteNames = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Small fixed lists of single display kinds.
inline constexpr std::array<const char *, 3> ArpOctave    = {"1 Octave", "2 Octaves", "3 Octaves"};
inline constexpr std::array<const char *, 2> OverdriveMix = {"DURO 5", "RIR-5"};
// The position can be read as two bits, 1 for the first envelope and 2 for the second, so 3 names
// both.
inline constexpr std::array<const char *, 4> EnvRepeat    = {"OFF", "ENV 1", "ENV 2", "ENV 1 + 2"};
inline constexpr std::array<const char *, 2> NoiseType    = {"WHITE", "PINK"};

// Looks a value up in a list; "" outside it. Indexes are checked here, where they are used.
template <size_t N>
inline const char *entry(const std::array<const char *, N> &list, long long v)
{
    // Both bounds are tested in signed arithmetic before the conversion to size_t, because a
    // negative value would turn into a huge index there. With N = 5, the values 0 to 4 find a
    // text, while -1 and 5 give "".
    return (v >= 0 && v < static_cast<long long>(N)) ? list[size_t(v)] : "";
}

} // namespace ValueTextTables
