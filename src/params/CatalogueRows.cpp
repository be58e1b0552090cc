// The voice rows of the parameter catalogue, one per descriptor, as each builder sets them up.
// Every descriptor travels under its own number as NRPN.
#include "params/CatalogueRows.h"

namespace CatalogueRows {

namespace {

// prep_OSC, section 1: the two oscillators
const ParRow OscRows[] = {
    // No. Label                 Long name                       Sect      Grp      L      T     W     H  Min    Max  Kind  Disp Flags
    {   1, "FREQUENCY 1",        "OSC 1 FREQUENCY",                1,       2,    47,    46,   82,   64,   0,    60,    3,   13, 0},
    {   2, "FREQUENCY 2",        "OSC 2 FREQUENCY",                1,       3,   296,    46,   82,   64,   0,    60,    3,   13, 0},
    {   3, "OSC 1 DETUNE",       "OSC 1 DETUNE",                   1,       2,   172,   160,   82,   64,   0,    63,    3,  223, 0},
    {   4, "OSC 2 DETUNE",       "OSC 2 DETUNE",                   1,       3,   420,   160,   82,   64,   0,    63,    3,  223, 0},
    {   5, "PULSE WIDTH",        "OSC 1 PULSE WIDTH",              1,       2,   172,    46,   82,   64,   0,   127,    3,    0, 0},
    {   6, "PULSE WIDTH",        "OSC 2 PULSE WIDTH",              1,       3,   420,    46,   82,   64,   0,   127,    3,    0, 0},
    {   7, "",                   "OSC 1 TRIANGLE",                 1,       2,    23,   178,   34,   34,   0,     1,  101,   12, 0},
    {   8, "",                   "OSC 2 TRIANGLE",                 1,       3,   271,   178,   34,   34,   0,     1,  101,   12, 0},
    {   9, "",                   "OSC 1 SAW",                      1,       2,    72,   178,   34,   34,   0,     1,  101,   12, 0},
    {  10, "",                   "OSC 2 SAW",                      1,       3,   320,   178,   34,   34,   0,     1,  101,   12, 0},
    {  11, "",                   "OSC 1 PULSE",                    1,       2,   121,   178,   34,   34,   0,     1,  101,   12, 0},
    {  12, "",                   "OSC 2 PULSE",                    1,       3,   369,   178,   34,   34,   0,     1,  101,   12, 0},
    {  24, "OSC 1 KEY ON",       "OSC 1 KEY ON",                   1,       2,    72,   250,   34,   34,   0,     1,  101,   12, 0},
    {  25, "OSC 2 KEY ON",       "OSC 2 KEY ON",                   1,       3,   320,   250,   34,   34,   0,     1,  101,   12, 0},
    {  28, "FILTER BYPASS",      "OSC 2 FILTER BYPASS",            1,       3,   443,   250,   34,   34,   0,     1,  101,   12, 0},
};

// prep_GLIDE, section 16: glide, pitch-bend ranges, keyboard octave
const ParRow GlideRows[] = {
    // No. Label                 Long name                       Sect      Grp      L      T     W     H  Min    Max  Kind  Disp Flags
    {  22, "RATE 1",             "OSC 1 GLIDE RATE",              16,       4,    20,    46,   82,   64,   0,   127,    3,    0, 0},
    {  23, "RATE 2",             "OSC 2 GLIDE RATE",              16,       4,   120,    46,   82,   64,   0,   127,    3,    0, 0},
    {  30, "GLIDE MODE",         nullptr,                         16,       4,   104,   140,  104,   34,   0,     3,    0,    9, 0},
    {  31, "GLIDE",              "GLIDE ON",                      16,       4,    35,   140,   49,   29,   0,     1,  102,   12, 0},
    {  32, "P.BEND UP",          "PITCH BEND UP",                 16,      17,    54,   251,   40,   34,   0,    12,    0,  556, 0},
    {  33, "P.BEND DOWN",        "PITCH BEND DOWN",               16,      17,   124,   251,   40,   34,   0,    24,    0,  557, 0},
    { 156, "OCTAVE",             "OCTAVE",                        16,      17,    30,   326,  160,   18,   0,     4,   64,   19, 0},
};

// prep_xMOD, section 2: cross-modulation and sync
const ParRow XModRows[] = {
    // No. Label                 Long name                       Sect      Grp      L      T     W     H  Min    Max  Kind  Disp Flags
    {  26, "X-MOD",              "OSC X-MOD",                      2,       2,     7,    46,   82,   64,   0,   127,    3,    0, 0},
    {  27, "",                   "OSC SYNC",                       2,       2,    23,   178,   49,   29,   0,     1,  102,   12, 0},
};

// prep_FILTER, section 4: mixer and filter (34 and 38 are two-byte values with 35 and 39)
const ParRow FilterRows[] = {
    // No. Label                 Long name                       Sect      Grp      L      T     W     H  Min    Max  Kind  Disp Flags
    {  13, "",                   "OSC 1 ON",                       4,       1,    21,   178,   49,   29,   0,     1,  102,   12, 0},
    {  14, "",                   "OSC 2 ON",                       4,       1,   309,   178,   49,   29,   0,     1,  102,   12, 0},
    {  15, "OSC 1 LEVEL",        nullptr,                          4,       1,     5,   255,   82,   64,   0,   127,    3,    0, 0},
    {  16, "OSC 2 LEVEL",        nullptr,                          4,       1,   293,   255,   82,   64,   0,   127,    3,    0, 0},
    {  17, "",                   "SUB ON",                         4,       3,   115,   178,   49,   29,   0,     1,  102,   12, 0},
    {  18, "SUB LEVEL",          nullptr,                          4,       1,    99,   255,   82,   64,   0,   127,    3,    0, 0},
    {  19, "",                   "NOISE ON",                       4,       1,   403,   178,   49,   29,   0,     1,  102,   12, 0},
    {  20, "NOISE TYPE",         nullptr,                          4,       1,   187,   254,  100,   34,   0,     1,    0,  555, 0},
    {  21, "NOISE LEVEL",        nullptr,                          4,       1,   386,   255,   82,   64,   0,   127,    3,    0, 0},
    {  34, "CUTOFF",             nullptr,                          4,       5,   132,    77,  200,  102,   0,  1023,    3,    0, 0},
    {  36, "RESONANCE",          nullptr,                          4,       5,    45,    46,   82,   64,   0,   255,    3,    0, 0},
    {  37, "FILTER BANDPASS",    nullptr,                          4,       5,   364,   136,   34,   34,   0,     1,  101,   12, 0},
    {  38, "STATE",              nullptr,                          4,       5,   333,    46,   82,   64,   0,   511,    3,  572, 0},
};

// prep_OVERD, section 5: overdrive mix, overdrive, vintage (the VOLUME knob is a panel control)
const ParRow OverdriveRows[] = {
    // No. Label                 Long name                       Sect      Grp      L      T     W     H  Min    Max  Kind  Disp Flags
    {  49, "OVRD MIX",           "OVERDRIVE MIX",                  5,      11,    30,   288,  100,   34,   0,     1,    0,  444, 0},
    {  95, "OVERDRIVE",          nullptr,                          5,      10,    40,   160,   82,   64,   0,   127,    3,    0, 0},
    {  96, "VINTAGE",            nullptr,                          5,       9,    40,   408,   82,   64,   0,   127,    3,    0, 0},
};

// prep_LFO_K, section 12: the two LFOs in the keyboard layout (68/69 share the place of 58/59)
const ParRow LfoKeyboardRows[] = {
    // No. Label                 Long name                       Sect      Grp      L      T     W     H  Min    Max  Kind  Disp Flags
    {  58, "FREQ",               "LFO 1 FREQUENCY",               12,      13,    10,   160,   82,   64,   0,   255,    3,    0, 0},
    {  59, "FREQ",               "LFO 2 FREQUENCY",               12,      14,   350,   160,   82,   64,   0,   255,    3,    0, 0},
    {  60, "AMOUNT",             "LFO 1 AMOUNT",                  12,      13,   100,   160,   82,   64,   0,   254,    3,   21, 0},
    {  61, "AMOUNT",             "LFO 2 AMOUNT",                  12,      14,   440,   160,   82,   64,   0,   254,    3,   21, 0},
    {  62, "",                   "LFO 1 SHAPE",                   12,      13,    32,    99,  246,   34,   0,     4,   40,   11, 0},
    {  63, "",                   "LFO 2 SHAPE",                   12,      14,   372,    99,  246,   34,   0,     4,   40,   11, 0},
    {  64, "SYNC",               "LFO 1 CLOCK SYNC",              12,      13,    56,    43,   34,   34,   0,     1,  101,   12, 0},
    {  65, "SYNC",               "LFO 2 CLOCK SYNC",              12,      14,   396,    43,   34,   34,   0,     1,  101,   12, 0},
    {  66, "DESTINATION",        "LFO 1 DESTINATION",             12,      13,   108,    43,  114,   34,   0,    64,    0,    7, 0},
    {  67, "DESTINATION",        "LFO 2 DESTINATION",             12,      14,   448,    43,  114,   34,   0,    64,    0,    7, 0},
    {  68, "FREQ",               "LFO 1 FREQ SYNC",               12,      13,    10,   160,   82,   64,   0,    15,    3,   10, HasLab},
    {  69, "FREQ",               "LFO 2 FREQ SYNC",               12,      14,   350,   160,   82,   64,   0,    15,    3,   10, HasLab},
    {  70, "RESET",              "LFO 1 NOTE RESET",              12,      13,   280,   175,   34,   34,   0,     1,  101,   12, 0},
    {  71, "RESET",              "LFO 2 NOTE RESET",              12,      14,   620,   175,   34,   34,   0,     1,  101,   12, 0},
    {  72, "SLEW",               "LFO 1 SLEW",                    12,      13,   190,   160,   82,   64,   0,   127,    3,    0, 0},
    {  73, "SLEW",               "LFO 2 SLEW",                    12,      14,   530,   160,   82,   64,   0,   127,    3,    0, 0},
};

// prep_LFO_M, section 12: the same rows in the module layout; only places and sizes differ
const ParRow LfoModuleRows[] = {
    // No. Label                 Long name                       Sect      Grp      L      T     W     H  Min    Max  Kind  Disp Flags
    {  58, "FREQ",               "LFO 1 FREQUENCY",               12,      13,   126,    46,   64,   64,   0,   255,    3,    0, 0},
    {  59, "FREQ",               "LFO 2 FREQUENCY",               12,      14,   466,    46,   64,   64,   0,   255,    3,    0, 0},
    {  60, "AMOUNT",             "LFO 1 AMOUNT",                  12,      13,   126,   160,   64,   64,   0,   254,    3,   21, 0},
    {  61, "AMOUNT",             "LFO 2 AMOUNT",                  12,      14,   466,   160,   64,   64,   0,   254,    3,   21, 0},
    {  62, "",                   "LFO 1 SHAPE",                   12,      13,   286,    52,   30,  100,   0,     4,   40,   11, 0},
    {  63, "",                   "LFO 2 SHAPE",                   12,      14,   626,    52,   30,  100,   0,     4,   40,   11, 0},
    {  64, "SYNC",               "LFO 1 CLOCK SYNC",              12,      13,    50,    60,   34,   34,   0,     1,  101,   12, 0},
    {  65, "SYNC",               "LFO 2 CLOCK SYNC",              12,      14,   390,    60,   34,   34,   0,     1,  101,   12, 0},
    {  66, "DESTINATION",        "LFO 1 DESTINATION",             12,      13,    10,   175,  114,   34,   0,    64,    0,    7, 0},
    {  67, "DESTINATION",        "LFO 2 DESTINATION",             12,      14,   350,   175,  114,   34,   0,    64,    0,    7, 0},
    {  68, "FREQ",               "LFO 1 FREQ SYNC",               12,      13,   126,    46,   64,   64,   0,    15,    3,   10, HasLab},
    {  69, "FREQ",               "LFO 2 FREQ SYNC",               12,      14,   466,    46,   64,   64,   0,    15,    3,   10, HasLab},
    {  70, "RESET",              "LFO 1 NOTE RESET",              12,      13,   230,   175,   34,   34,   0,     1,  101,   12, 0},
    {  71, "RESET",              "LFO 2 NOTE RESET",              12,      14,   570,   175,   34,   34,   0,     1,  101,   12, 0},
    {  72, "SLEW",               "LFO 1 SLEW",                    12,      13,   216,    46,   60,   64,   0,   127,    3,    0, 0},
    {  73, "SLEW",               "LFO 2 SLEW",                    12,      14,   556,    46,   60,   64,   0,   127,    3,    0, 0},
};

// prep_ARP, section 15: arpeggiator
const ParRow ArpRows[] = {
    // No. Label                 Long name                       Sect      Grp      L      T     W     H  Min    Max  Kind  Disp Flags
    { 183, "ON",                 "ARP ON",                        15,      19,    36,    61,   34,   34,   0,     1,  101,   12, 0},
    { 184, "MODE",               "ARP MODE",                      15,      19,    36,   175,  118,   34,   0,     4,    0,    2, 0},
    { 185, "OCTAVE",             "ARP OCTAVE",                    15,      19,   205,    52,  100,   80,   0,     2,   33,    3, 0},
    { 186, "REPEAT",             "ARP REPEAT",                    15,      19,   205,   166,  100,   80,   0,     3,   33,    4, 0},
    { 187, "RELATCH",            "ARP RELATCH",                   15,      19,   120,    61,   34,   34,   0,     1,  101,   12, 0},
};

// prep_FX, section 10: effect (48 hidden, in the place of 45)
const ParRow EffectRows[] = {
    // No. Label                 Long name                       Sect      Grp      L      T     W     H  Min    Max  Kind  Disp Flags
    {  42, "ON",                 "FX ON",                         10,      11,    24,    61,   34,   34,   0,     1,  101,   12, 0},
    {  43, "TYPE",               "FX TYPE",                       10,      11,    80,    61,  100,   34,   0,    12,    0,  400, 0},
    {  44, "DEPTH/MIX",          "FX DEPTH/MIX",                  10,      11,   300,    46,   82,   64,   0,   127,    3,    0, 0},
    {  45, "TIME",               "FX TIME",                       10,      11,   194,    46,   82,   64,   0,   255,    3,    0, 0},
    {  46, "FBACK/MISC",         "FX FBACK/MISC",                 10,      11,   406,    46,   82,   64,   0,   255,    3,    0, 0},
    {  47, "SYNC",               "FX SYNC",                       10,      11,   535,    61,   34,   34,   0,     1,  101,   12, 0},
    {  48, "SYNC RATE",          "FX SYNC RATE",                  10,      11,   194,    46,   82,   64,   0,    10,    3,    0, Hidden},
};

// prep_REV, section 11: reverb (51 lies outside the section)
const ParRow ReverbRows[] = {
    // No. Label                 Long name                       Sect      Grp      L      T     W     H  Min    Max  Kind  Disp Flags
    {  50, "ON",                 "REVERB ON",                     11,      12,    24,    36,   34,   34,   0,     1,  101,   12, 0},
    {  51, "SELECT",             "SELECT",                        11,      12,   100, -1000,   80,   55,   0,    12,    0,  400, 0},
    {  52, "MIX",                "REVERB MIX",                    11,      12,   194,    22,   82,   64,   0,   127,    3,    0, 0},
    {  53, "SIZE",               "REVERB SIZE",                   11,      12,    88,    22,   82,   64,   0,   255,    3,    0, 0},
    {  54, "PREDELAY",           "REVERB PREDELAY",               11,      12,   300,    22,   82,   64,   0,   255,    3,    0, 0},
    {  55, "DECAY",              "REVERB DECAY",                  11,      12,   406,    22,   82,   64,   0,   255,    3,    0, 0},
    {  56, "TONE",               "REVERB TONE",                   11,      12,   512,    22,   82,   64,   0,   255,    3,    0, 0},
};

// prep_CLOCK, section 14: tempo and clock divide
const ParRow ClockRows[] = {
    // No. Label                 Long name                       Sect      Grp      L      T     W     H  Min    Max  Kind  Disp Flags
    { 157, "BPM",                "TEMPO BPM",                     14,      18,     7,    46,   82,   90,  30,   250,    3,    6, 0},
    { 158, "CLK DIVIDE",         "CLOCK DIVIDE",                  14,      18,   112,    46,   82,   90,   0,     7,    3,    5, 0},
};

// prep_MOD, section 13: sixteen modulation slots (source, amount, destination)
const ParRow ModulationRows[] = {
    // No. Label                 Long name                       Sect      Grp      L      T     W     H  Min    Max  Kind  Disp Flags
    { 105, "SOURCE",             "MOD 1 SOURCE",                  13,      20,    18,    41,  112,   34,   0,    19,    0,   17, 0},
    { 106, "SOURCE",             "MOD 2 SOURCE",                  13,      20,   152,    41,  112,   34,   0,    19,    0,   17, 0},
    { 107, "SOURCE",             "MOD 3 SOURCE",                  13,      20,   286,    41,  112,   34,   0,    19,    0,   17, 0},
    { 108, "SOURCE",             "MOD 4 SOURCE",                  13,      20,   420,    41,  112,   34,   0,    19,    0,   17, 0},
    { 109, "SOURCE",             "MOD 5 SOURCE",                  13,      20,   554,    41,  112,   34,   0,    19,    0,   17, 0},
    { 110, "SOURCE",             "MOD 6 SOURCE",                  13,      20,   688,    41,  112,   34,   0,    19,    0,   17, 0},
    { 111, "SOURCE",             "MOD 7 SOURCE",                  13,      20,   822,    41,  112,   34,   0,    19,    0,   17, 0},
    { 112, "SOURCE",             "MOD 8 SOURCE",                  13,      20,   956,    41,  112,   34,   0,    19,    0,   17, 0},
    { 113, "SOURCE",             "MOD 9 SOURCE",                  13,      20,    18,   326,  112,   34,   0,    19,    0,   17, 0},
    { 114, "SOURCE",             "MOD 10 SOURCE",                 13,      20,   152,   326,  112,   34,   0,    19,    0,   17, 0},
    { 115, "SOURCE",             "MOD 11 SOURCE",                 13,      20,   286,   326,  112,   34,   0,    19,    0,   17, 0},
    { 116, "SOURCE",             "MOD 12 SOURCE",                 13,      20,   420,   326,  112,   34,   0,    19,    0,   17, 0},
    { 117, "SOURCE",             "MOD 13 SOURCE",                 13,      20,   554,   326,  112,   34,   0,    19,    0,   17, 0},
    { 118, "SOURCE",             "MOD 14 SOURCE",                 13,      20,   688,   326,  112,   34,   0,    19,    0,   17, 0},
    { 119, "SOURCE",             "MOD 15 SOURCE",                 13,      20,   822,   326,  112,   34,   0,    19,    0,   17, 0},
    { 120, "SOURCE",             "MOD 16 SOURCE",                 13,      20,   956,   326,  112,   34,   0,    19,    0,   17, 0},
    { 121, "AMOUNT",             "MOD 1 AMOUNT",                  13,      20,    34,   121,   82,   64,   0,   254,    3,   21, 0},
    { 122, "AMOUNT",             "MOD 2 AMOUNT",                  13,      20,   168,   121,   82,   64,   0,   254,    3,   21, 0},
    { 123, "AMOUNT",             "MOD 3 AMOUNT",                  13,      20,   302,   121,   82,   64,   0,   254,    3,   21, 0},
    { 124, "AMOUNT",             "MOD 4 AMOUNT",                  13,      20,   436,   121,   82,   64,   0,   254,    3,   21, 0},
    { 125, "AMOUNT",             "MOD 5 AMOUNT",                  13,      20,   570,   121,   82,   64,   0,   254,    3,   21, 0},
    { 126, "AMOUNT",             "MOD 6 AMOUNT",                  13,      20,   704,   121,   82,   64,   0,   254,    3,   21, 0},
    { 127, "AMOUNT",             "MOD 7 AMOUNT",                  13,      20,   838,   121,   82,   64,   0,   254,    3,   21, 0},
    { 128, "AMOUNT",             "MOD 8 AMOUNT",                  13,      20,   972,   121,   82,   64,   0,   254,    3,   21, 0},
    { 129, "AMOUNT",             "MOD 9 AMOUNT",                  13,      20,    34,   406,   82,   64,   0,   254,    3,   21, 0},
    { 130, "AMOUNT",             "MOD 10 AMOUNT",                 13,      20,   168,   406,   82,   64,   0,   254,    3,   21, 0},
    { 131, "AMOUNT",             "MOD 11 AMOUNT",                 13,      20,   302,   406,   82,   64,   0,   254,    3,   21, 0},
    { 132, "AMOUNT",             "MOD 12 AMOUNT",                 13,      20,   436,   406,   82,   64,   0,   254,    3,   21, 0},
    { 133, "AMOUNT",             "MOD 13 AMOUNT",                 13,      20,   570,   406,   82,   64,   0,   254,    3,   21, 0},
    { 134, "AMOUNT",             "MOD 14 AMOUNT",                 13,      20,   704,   406,   82,   64,   0,   254,    3,   21, 0},
    { 135, "AMOUNT",             "MOD 15 AMOUNT",                 13,      20,   838,   406,   82,   64,   0,   254,    3,   21, 0},
    { 136, "AMOUNT",             "MOD 16 AMOUNT",                 13,      20,   972,   406,   82,   64,   0,   254,    3,   21, 0},
    { 137, " DESTINATION",       "MOD 1 DESTINATION",             13,      20,    18,   213,  112,   34,   0,    64,    0,    7, 0},
    { 138, " DESTINATION",       "MOD 2 DESTINATION",             13,      20,   152,   213,  112,   34,   0,    64,    0,    7, 0},
    { 139, " DESTINATION",       "MOD 3 DESTINATION",             13,      20,   286,   213,  112,   34,   0,    64,    0,    7, 0},
    { 140, " DESTINATION",       "MOD 4 DESTINATION",             13,      20,   420,   213,  112,   34,   0,    64,    0,    7, 0},
    { 141, " DESTINATION",       "MOD 5 DESTINATION",             13,      20,   554,   213,  112,   34,   0,    64,    0,    7, 0},
    { 142, " DESTINATION",       "MOD 6 DESTINATION",             13,      20,   688,   213,  112,   34,   0,    64,    0,    7, 0},
    { 143, " DESTINATION",       "MOD 7 DESTINATION",             13,      20,   822,   213,  112,   34,   0,    64,    0,    7, 0},
    { 144, " DESTINATION",       "MOD 8 DESTINATION",             13,      20,   956,   213,  112,   34,   0,    64,    0,    7, 0},
    { 145, " DESTINATION",       "MOD 9 DESTINATION",             13,      20,    18,   498,  112,   34,   0,    64,    0,    7, 0},
    { 146, " DESTINATION",       "MOD 10 DESTINATION",            13,      20,   152,   498,  112,   34,   0,    64,    0,    7, 0},
    { 147, " DESTINATION",       "MOD 11 DESTINATION",            13,      20,   286,   498,  112,   34,   0,    64,    0,    7, 0},
    { 148, " DESTINATION",       "MOD 12 DESTINATION",            13,      20,   420,   498,  112,   34,   0,    64,    0,    7, 0},
    { 149, " DESTINATION",       "MOD 13 DESTINATION",            13,      20,   554,   498,  112,   34,   0,    64,    0,    7, 0},
    { 150, " DESTINATION",       "MOD 14 DESTINATION",            13,      20,   688,   498,  112,   34,   0,    64,    0,    7, 0},
    { 151, " DESTINATION",       "MOD 15 DESTINATION",            13,      20,   822,   498,  112,   34,   0,    64,    0,    7, 0},
    { 152, " DESTINATION",       "MOD 16 DESTINATION",            13,      20,   956,   498,  112,   34,   0,    64,    0,    7, 0},
};

// prep_ENV, sections 6 and 7: envelope routing and the two envelopes (90 hidden)
const ParRow EnvelopeRows[] = {
    // No. Label                 Long name                       Sect      Grp      L      T     W     H  Min    Max  Kind  Disp Flags
    {  75, "AMOUNT",             "ENV 1 AMOUNT",                   7,       7,   452,    46,   82,   64,   0,   255,    3,   21, 0},
    {  76, "AMOUNT",             "ENV 2 AMOUNT",                   7,       8,   452,   141,   82,   64,   0,   127,    3,    0, 0},
    {  77, "VELOCITY",           "ENV 1 VELOCITY",                 7,       7,   534,    61,   80,   52,   0,     1,  101,    0, 0},
    {  78, "VELOCITY",           "ENV 2 VELOCITY",                 7,       8,   534,   156,   80,   52,   0,     1,  101,    0, 0},
    {  79, "DELAY",              "ENV 1 DELAY",                    7,       7,   607,    46,   82,   64,   0,   127,    3,    0, 0},
    {  80, "DELAY",              "ENV 2 DELAY",                    7,       8,   607,   141,   82,   64,   0,   127,    3,    0, 0},
    {  81, "ATTACK",             "ENV 1 ATTACK",                   7,       7,    -8,    46,   82,   64,   0,   255,    3,    0, 0},
    {  82, "ATTACK",             "ENV 2 ATTACK",                   7,       8,    -8,   141,   82,   64,   0,   255,    3,    0, 0},
    {  83, "DECAY",              "ENV 1 DECAY",                    7,       7,   107,    46,   82,   64,   0,   255,    3,    0, 0},
    {  84, "DECAY",              "ENV 2 DECAY",                    7,       8,   107,   141,   82,   64,   0,   255,    3,    0, 0},
    {  85, "SUSTAIN",            "ENV 1 SUSTAIN",                  7,       7,   222,    46,   82,   64,   0,   127,    3,    0, 0},
    {  86, "SUSTAIN",            "ENV 2 SUSTAIN",                  7,       8,   222,   141,   82,   64,   0,   127,    3,    0, 0},
    {  87, "RELEASE",            "ENV 1 RELEASE",                  7,       7,   337,    46,   82,   64,   0,   255,    3,    0, 0},
    {  88, "RELEASE",            "ENV 2 RELEASE",                  7,       8,   337,   141,   82,   64,   0,   255,    3,    0, 0},
    {  89, "ENV ROUTING",        nullptr,                          6,       6,    16,    40,  140,  214,   0,     2,   51,    7, 0},
    {  90, "",                   "ENV AUX DESTINATION",            6,       6,    30,   100,  110,   34,   0,    64,    0,    7, Hidden},
    {  91, "ENV REPEAT",         "ENVELOPE REPEAT",                6, NoGroup,    30,   254,  110,   34,   0,     3,    0,  484, 0},
};

// prep_UNISON, section 17: unison
const ParRow UnisonRows[] = {
    // No. Label                 Long name                       Sect      Grp      L      T     W     H  Min    Max  Kind  Disp Flags
    {  97, "UNISON",             "UNISON ON",                     17,      15,    36,   140,   49,   29,   0,     1,  102,   12, 0},
    {  98, "VOICES",             "UNISON VOICES",                 17,      15,    20,   236,   82,   64,   0,     5,    3,  191, 0},
    {  99, "DETUNE",             "UNISON DETUNE",                 17,      15,   120,   236,   82,   64,   0,     7,    3,    0, 0},
    { 153, "KEY MODE",           "UNISON KEY MODE",               17,      15,    64,    63,   94,   34,   0,     2,    0,   19, 0},
    { 154, "ENV RETRIG",         "UNISON ENV RETRIG",             17,      15,   137,   140,   49,   29,   0,     1,  102,    0, 0},
};

// prep_LCD, section 3: program volume, pan, filter key amount
const ParRow LcdRows[] = {
    // No. Label                 Long name                       Sect      Grp      L      T     W     H  Min    Max  Kind  Disp Flags
    {  40, "KEY AMOUNT",         nullptr,                          3,       5,   250,   160,   82,   64,   0,   127,    3,    0, 0},
    {  93, "PROGRAM VOL",        nullptr,                          3,       1,    30,   160,   82,   64,   0,   127,    3,    0, 0},
    {  94, "PAN",                nullptr,                          3,       1,   140,   160,   82,   64,   0,   127,    3,    0, 0},
};

// prep_MISC, section 20: key split
const ParRow MiscRows[] = {
    // No. Label                 Long name                       Sect      Grp      L      T     W     H  Min    Max  Kind  Disp Flags
    { 180, "LOW SPLIT",          nullptr,                         20,      16,   520,     4,   34,   34,   0,     1,  101,   12, 0},
    { 181, "LOW SPLIT",          nullptr,                         20,      16,   440,     4,   34,   34,   0,     1,  101,   12, 0},
    { 182, "SPLIT NOTE",         nullptr,                         20,      16,   320,     4,   60,   34,   0,   127,    0,   13, 0},
};
} // namespace

// Each span takes its length from its array, so a row added above is picked up with no count to
// update: Osc covers 15 rows, XMod 2. A position in a span is not a parameter number: Osc[12] is
// number 24, so look rows up by their no field. The spans own nothing; they stay valid because the
// arrays have static storage. A const at namespace scope is normally private to its source file;
// the extern declarations in CatalogueRows.h, included first, make these names linkable from
// elsewhere. Building a span over a static array is a constant expression, so other static
// initialisers can already read them.
const std::span<const ParRow> Osc(OscRows), Glide(GlideRows), XMod(XModRows), Filter(FilterRows),
    Overdrive(OverdriveRows), LfoKeyboard(LfoKeyboardRows), LfoModule(LfoModuleRows), Arp(ArpRows),
    Effect(EffectRows), Reverb(ReverbRows), Clock(ClockRows), Modulation(ModulationRows),
    Envelope(EnvelopeRows), Unison(UnisonRows), Lcd(LcdRows), Misc(MiscRows);

} // namespace CatalogueRows
