#pragma once
// Expected captions of the effect section's three knobs by effect type (byte 43 of the program).
// The left knob is parameter 45, the middle knob 44, the right knob 46; the four delay types
// offer the sync switch (47) and the sync-rate knob (48).
#include <array>

namespace FxCaptionTable {

inline constexpr int kTypeCount = 13;

struct Row
{
    const char *effect;
    const char *left;   // parameter 45
    const char *middle; // parameter 44
    const char *right;  // parameter 46
    bool sync;
};

//                                          type  effect        left (45)     middle (44)   right (46)    sync
inline constexpr std::array<Row, kTypeCount> kRows{{
    /*  0 */ {"OFF",        "TIME",       "DEPTH/MIX",  "FBACK/MISC", false},
    /*  1 */ {"DELAY",      "DELAY TIME", "MIX",        "FEEDBACK",   true },
    /*  2 */ {"BBD DELAY",  "DELAY TIME", "MIX",        "FEEDBACK",   true },
    /*  3 */ {"TAPE 1",     "TIME",       "MIX",        "FEEDBACK",   true },
    /*  4 */ {"TAPE 2",     "TIME",       "MIX",        "FEEDBACK",   true },
    /*  5 */ {"CHORUS",     "DEPTH",      "RATE",       "LPF CUTOFF", false},
    /*  6 */ {"FLANGER",    "DEPTH",      "RATE",       "FEEDBACK",   false},
    /*  7 */ {"PHASER",     "DEPTH",      "RATE",       "FEEDBACK",   false},
    /*  8 */ {"HP FILTER",  "MIX",        "FREQUENCY",  "RESONANCE",  false},
    /*  9 */ {"DISTORTION", "LEVEL",      "GAIN",       "TONE",       false},
    /* 10 */ {"RING MOD",   "MIX",        "FREQUENCY",  "TRACK",      false},
    /* 11 */ {"ROTAR SPKR", "DRIVE",      "SPEED",      "MIC DISTAN", false},
    /* 12 */ {"LO-FI",      "WOW AMT",    "WOW FREQ",   "TAPE DRIVE", false},
}};

// Caption of the sync-rate knob while it stands in the time knob's place.
inline constexpr const char *kSyncRateCaption = "RATE";
// Range and display kind given to the left and right knobs for every type.
inline constexpr int kKnobMin = 0;
inline constexpr int kKnobMax = 255;
inline constexpr int kKnobDisplay = 0;

} // namespace FxCaptionTable
