// The catalogue as built at start: a sample of descriptor rows of every group, the name,
// category and sequencer bytes, the panel controls, the global settings and the NRPN map.
#include "params/Global_Module.h"
#include "params/ModelSelect.h"
#include "params/ParamHooks.h"
#include "params/RIR_5_Module.h"
#include "params/Ror_2_Module.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Checks the parameter catalogue that Load_P12_Parameters builds: descriptor rows, group
// membership, the map from NRPN to parameter, panel controls, global settings and the layout that
// depends on the model. The fixture selects the module model and rebuilds the catalogue before
// each test, and the tests read the result through shared tables, mostly comparing it with literal
// rows kept here. Tests that switch the model leave it switched and rely on the next rebuild,
// whereas tests that replace a ParamHooks callback must put the old one back themselves.
struct ExpectedRow {
    // Serves three purposes in the comparison: the index into ParV, the expected xIndex and the
    // expected NRPN.
    qint64 no;
    const char *label;
    const char *longName;
    // Compared with Section, Group, Left, Top, Width, Height, Min, Max, CntType and Param, in that
    // order. The rows are filled by position, so a swapped pair of numbers still compiles and only
    // shows up as a failing test.
    qint64 section, group, left, top, width, height, min, max, kind, disp;
};

// Rows as the catalogue lists them (the LFO rows are checked by model below).
const ExpectedRow kSample[] = {
    // No. Label               Long name                 Sect Grp    L      T    W    H Min  Max Kind Disp
    {  1, "FREQUENCY 1",       "OSC 1 FREQUENCY",        1,  2,   47,    46,  82,  64,  0,   60,   3,  13},
    {  2, "FREQUENCY 2",       "OSC 2 FREQUENCY",        1,  3,  296,    46,  82,  64,  0,   60,   3,  13},
    {  5, "PULSE WIDTH",       "OSC 1 PULSE WIDTH",      1,  2,  172,    46,  82,  64,  0,  127,   3,   0},
    {  8, "",                  "OSC 2 TRIANGLE",         1,  3,  271,   178,  34,  34,  0,    1, 101,  12},
    { 17, "",                  "SUB ON",                 4,  3,  115,   178,  49,  29,  0,    1, 102,  12},
    { 24, "OSC 1 KEY ON",      "OSC 1 KEY ON",           1,  2,   72,   250,  34,  34,  0,    1, 101,  12},
    { 28, "FILTER BYPASS",     "OSC 2 FILTER BYPASS",    1,  3,  443,   250,  34,  34,  0,    1, 101,  12},
    { 13, "",                  "OSC 1 ON",               4,  1,   21,   178,  49,  29,  0,    1, 102,  12},
    { 15, "OSC 1 LEVEL",       "",                       4,  1,    5,   255,  82,  64,  0,  127,   3,   0},
    { 18, "SUB LEVEL",         "",                       4,  1,   99,   255,  82,  64,  0,  127,   3,   0},
    { 20, "NOISE TYPE",        "",                       4,  1,  187,   254, 100,  34,  0,    1,   0, 555},
    { 21, "NOISE LEVEL",       "",                       4,  1,  386,   255,  82,  64,  0,  127,   3,   0},
    { 22, "RATE 1",            "OSC 1 GLIDE RATE",      16,  4,   20,    46,  82,  64,  0,  127,   3,   0},
    { 30, "GLIDE MODE",        "",                      16,  4,  104,   140, 104,  34,  0,    3,   0,   9},
    { 32, "P.BEND UP",         "PITCH BEND UP",         16, 17,   54,   251,  40,  34,  0,   12,   0, 556},
    { 33, "P.BEND DOWN",       "PITCH BEND DOWN",       16, 17,  124,   251,  40,  34,  0,   24,   0, 557},
    {156, "OCTAVE",            "OCTAVE",                16, 17,   30,   326, 160,  18,  0,    4,  64,  19},
    { 26, "X-MOD",             "OSC X-MOD",              2,  2,    7,    46,  82,  64,  0,  127,   3,   0},
    { 27, "",                  "OSC SYNC",               2,  2,   23,   178,  49,  29,  0,    1, 102,  12},
    { 34, "CUTOFF",            "",                       4,  5,  132,    77, 200, 102,  0, 1023,   3,   0},
    { 36, "RESONANCE",         "",                       4,  5,   45,    46,  82,  64,  0,  255,   3,   0},
    { 37, "FILTER BANDPASS",   "",                       4,  5,  364,   136,  34,  34,  0,    1, 101,  12},
    { 38, "STATE",             "",                       4,  5,  333,    46,  82,  64,  0,  511,   3, 572},
    { 40, "KEY AMOUNT",        "",                       3,  5,  250,   160,  82,  64,  0,  127,   3,   0},
    { 89, "ENV ROUTING",       "",                       6,  6,   16,    40, 140, 214,  0,    2,  51,   7},
    { 90, "",                  "ENV AUX DESTINATION",    6,  6,   30,   100, 110,  34,  0,   64,   0,   7},
    { 75, "AMOUNT",            "ENV 1 AMOUNT",           7,  7,  452,    46,  82,  64,  0,  255,   3,  21},
    { 77, "VELOCITY",          "ENV 1 VELOCITY",         7,  7,  534,    61,  80,  52,  0,    1, 101,   0},
    { 81, "ATTACK",            "ENV 1 ATTACK",           7,  7,   -8,    46,  82,  64,  0,  255,   3,   0},
    { 87, "RELEASE",           "ENV 1 RELEASE",          7,  7,  337,    46,  82,  64,  0,  255,   3,   0},
    { 76, "AMOUNT",            "ENV 2 AMOUNT",           7,  8,  452,   141,  82,  64,  0,  127,   3,   0},
    { 82, "ATTACK",            "ENV 2 ATTACK",           7,  8,   -8,   141,  82,  64,  0,  255,   3,   0},
    { 88, "RELEASE",           "ENV 2 RELEASE",          7,  8,  337,   141,  82,  64,  0,  255,   3,   0},
    { 96, "VINTAGE",           "",                       5,  9,   40,   408,  82,  64,  0,  127,   3,   0},
    { 95, "OVERDRIVE",         "",                       5, 10,   40,   160,  82,  64,  0,  127,   3,   0},
    { 49, "OVRD MIX",          "OVERDRIVE MIX",          5, 11,   30,   288, 100,  34,  0,    1,   0, 444},
    { 91, "ENV REPEAT",        "ENVELOPE REPEAT",        6,  0,   30,   254, 110,  34,  0,    3,   0, 484},
    { 42, "ON",                "FX ON",                 10, 11,   24,    61,  34,  34,  0,    1, 101,  12},
    { 43, "TYPE",              "FX TYPE",               10, 11,   80,    61, 100,  34,  0,   12,   0, 400},
    { 48, "SYNC RATE",         "FX SYNC RATE",          10, 11,  194,    46,  82,  64,  0,   10,   3,   0},
    { 50, "ON",                "REVERB ON",             11, 12,   24,    36,  34,  34,  0,    1, 101,  12},
    { 51, "SELECT",            "SELECT",                11, 12,  100, -1000,  80,  55,  0,   12,   0, 400},
    { 56, "TONE",              "REVERB TONE",           11, 12,  512,    22,  82,  64,  0,  255,   3,   0},
    { 97, "UNISON",            "UNISON ON",             17, 15,   36,   140,  49,  29,  0,    1, 102,  12},
    { 98, "VOICES",            "UNISON VOICES",         17, 15,   20,   236,  82,  64,  0,    5,   3, 191},
    {153, "KEY MODE",          "UNISON KEY MODE",       17, 15,   64,    63,  94,  34,  0,    2,   0,  19},
    {154, "ENV RETRIG",        "UNISON ENV RETRIG",     17, 15,  137,   140,  49,  29,  0,    1, 102,   0},
    {180, "LOW SPLIT",         "",                      20, 16,  520,     4,  34,  34,  0,    1, 101,  12},
    {181, "LOW SPLIT",         "",                      20, 16,  440,     4,  34,  34,  0,    1, 101,  12},
    {182, "SPLIT NOTE",        "",                      20, 16,  320,     4,  60,  34,  0,  127,   0,  13},
    { 93, "PROGRAM VOL",       "",                       3,  1,   30,   160,  82,  64,  0,  127,   3,   0},
    { 94, "PAN",               "",                       3,  1,  140,   160,  82,  64,  0,  127,   3,   0},
    {157, "BPM",               "TEMPO BPM",             14, 18,    7,    46,  82,  90, 30,  250,   3,   6},
    {158, "CLK DIVIDE",        "CLOCK DIVIDE",          14, 18,  112,    46,  82,  90,  0,    7,   3,   5},
    {183, "ON",                "ARP ON",                15, 19,   36,    61,  34,  34,  0,    1, 101,  12},
    {184, "MODE",              "ARP MODE",              15, 19,   36,   175, 118,  34,  0,    4,   0,   2},
    {185, "OCTAVE",            "ARP OCTAVE",            15, 19,  205,    52, 100,  80,  0,    2,  33,   3},
    {186, "REPEAT",            "ARP REPEAT",            15, 19,  205,   166, 100,  80,  0,    3,  33,   4},
    {187, "RELATCH",           "ARP RELATCH",           15, 19,  120,    61,  34,  34,  0,    1, 101,  12},
    {105, "SOURCE",            "MOD 1 SOURCE",          13, 20,   18,    41, 112,  34,  0,   19,   0,  17},
    {121, "AMOUNT",            "MOD 1 AMOUNT",          13, 20,   34,   121,  82,  64,  0,  254,   3,  21},
    {137, " DESTINATION",      "MOD 1 DESTINATION",     13, 20,   18,   213, 112,  34,  0,   64,   0,   7},
    {112, "SOURCE",            "MOD 8 SOURCE",          13, 20,  956,    41, 112,  34,  0,   19,   0,  17},
    {113, "SOURCE",            "MOD 9 SOURCE",          13, 20,   18,   326, 112,  34,  0,   19,   0,  17},
    {129, "AMOUNT",            "MOD 9 AMOUNT",          13, 20,   34,   406,  82,  64,  0,  254,   3,  21},
    {145, " DESTINATION",      "MOD 9 DESTINATION",     13, 20,   18,   498, 112,  34,  0,   64,   0,   7},
    {152, " DESTINATION",      "MOD 16 DESTINATION",    13, 20,  956,   498, 112,  34,  0,   64,   0,   7},
    {120, "SOURCE",            "MOD 16 SOURCE",         13, 20,  956,   326, 112,  34,  0,   19,   0,  17},
    {136, "AMOUNT",            "MOD 16 AMOUNT",         13, 20,  972,   406,  82,  64,  0,  254,   3,  21},
    // The remaining voice rows outside the modulation slots.
    {  3, "OSC 1 DETUNE",     "OSC 1 DETUNE",             1,  2,  172,   160,  82,  64,  0,   63,   3, 223},
    {  4, "OSC 2 DETUNE",     "OSC 2 DETUNE",             1,  3,  420,   160,  82,  64,  0,   63,   3, 223},
    {  6, "PULSE WIDTH",      "OSC 2 PULSE WIDTH",        1,  3,  420,    46,  82,  64,  0,  127,   3,   0},
    {  7, "",                 "OSC 1 TRIANGLE",           1,  2,   23,   178,  34,  34,  0,    1, 101,  12},
    {  9, "",                 "OSC 1 SAW",                1,  2,   72,   178,  34,  34,  0,    1, 101,  12},
    { 10, "",                 "OSC 2 SAW",                1,  3,  320,   178,  34,  34,  0,    1, 101,  12},
    { 11, "",                 "OSC 1 PULSE",              1,  2,  121,   178,  34,  34,  0,    1, 101,  12},
    { 12, "",                 "OSC 2 PULSE",              1,  3,  369,   178,  34,  34,  0,    1, 101,  12},
    { 14, "",                 "OSC 2 ON",                 4,  1,  309,   178,  49,  29,  0,    1, 102,  12},
    { 16, "OSC 2 LEVEL",      "",                         4,  1,  293,   255,  82,  64,  0,  127,   3,   0},
    { 19, "",                 "NOISE ON",                 4,  1,  403,   178,  49,  29,  0,    1, 102,  12},
    { 23, "RATE 2",           "OSC 2 GLIDE RATE",        16,  4,  120,    46,  82,  64,  0,  127,   3,   0},
    { 25, "OSC 2 KEY ON",     "OSC 2 KEY ON",             1,  3,  320,   250,  34,  34,  0,    1, 101,  12},
    { 31, "GLIDE",            "GLIDE ON",                16,  4,   35,   140,  49,  29,  0,    1, 102,  12},
    { 44, "DEPTH/MIX",        "FX DEPTH/MIX",            10, 11,  300,    46,  82,  64,  0,  127,   3,   0},
    { 45, "TIME",             "FX TIME",                 10, 11,  194,    46,  82,  64,  0,  255,   3,   0},
    { 46, "FBACK/MISC",       "FX FBACK/MISC",           10, 11,  406,    46,  82,  64,  0,  255,   3,   0},
    { 47, "SYNC",             "FX SYNC",                 10, 11,  535,    61,  34,  34,  0,    1, 101,  12},
    { 52, "MIX",              "REVERB MIX",              11, 12,  194,    22,  82,  64,  0,  127,   3,   0},
    { 53, "SIZE",             "REVERB SIZE",             11, 12,   88,    22,  82,  64,  0,  255,   3,   0},
    { 54, "PREDELAY",         "REVERB PREDELAY",         11, 12,  300,    22,  82,  64,  0,  255,   3,   0},
    { 55, "DECAY",            "REVERB DECAY",            11, 12,  406,    22,  82,  64,  0,  255,   3,   0},
    { 78, "VELOCITY",         "ENV 2 VELOCITY",           7,  8,  534,   156,  80,  52,  0,    1, 101,   0},
    { 79, "DELAY",            "ENV 1 DELAY",              7,  7,  607,    46,  82,  64,  0,  127,   3,   0},
    { 80, "DELAY",            "ENV 2 DELAY",              7,  8,  607,   141,  82,  64,  0,  127,   3,   0},
    { 83, "DECAY",            "ENV 1 DECAY",              7,  7,  107,    46,  82,  64,  0,  255,   3,   0},
    { 84, "DECAY",            "ENV 2 DECAY",              7,  8,  107,   141,  82,  64,  0,  255,   3,   0},
    { 85, "SUSTAIN",          "ENV 1 SUSTAIN",            7,  7,  222,    46,  82,  64,  0,  127,   3,   0},
    { 86, "SUSTAIN",          "ENV 2 SUSTAIN",            7,  8,  222,   141,  82,  64,  0,  127,   3,   0},
    { 99, "DETUNE",           "UNISON DETUNE",           17, 15,  120,   236,  82,  64,  0,    7,   3,   0},
};

// Gives each test a catalogue freshly built for the module model, so that tests can run in any
// order although the tables and the model number are shared.
class CatalogueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the load because the model outlives a test: LfoRowsFollowTheModel ends with
        // it at 5 and the edit program test with it at 90. The LFO rows are expected in the module
        // layout straight after the load.
        ModelSelect::MODEL_ID = ModelSelect::ModelModule;
        Ror_2_Module::Load_P12_Parameters();
    }
    // Does no checking: n must lie in 0..4095. ParV[4096] is null, and a negative n becomes a huge
    // index through the cast. Use Ror_2_Module::Par for numbers that may be out of range.
    static const QvLVirCont &par(qint64 n) { return *Ror_2_Module::ParV[size_t(n)]; }
};

// Compares row by row with EXPECT rather than ASSERT, so one wrong field does not hide the others,
// and collects the groups it meets for the coverage check at the end.
TEST_F(CatalogueTest, SampleRowsOfEveryGroupMatchTheTable)
{
    std::set<qint64> groupsSeen;
    for (const ExpectedRow &e : kSample) {
        // The comparisons below do not print the parameter number; the trace adds it to each
        // failure message.
        SCOPED_TRACE(e.no);
        const QvLVirCont &d = par(e.no);
        EXPECT_EQ(d.xIndex, e.no);
        // In this table a parameter's NRPN equals its own number. A parameter for which they
        // differ, such as 188 with NRPN 4198, needs a test of its own.
        EXPECT_EQ(d.NRPN, e.no);
        EXPECT_EQ(d.Label, QString::fromLatin1(e.label));
        EXPECT_EQ(d.altLabel, QString::fromLatin1(e.longName));
        EXPECT_EQ(d.Section, e.section);
        EXPECT_EQ(d.Group, e.group);
        EXPECT_EQ(d.Left, e.left);
        EXPECT_EQ(d.Top, e.top);
        EXPECT_EQ(d.Width, e.width);
        EXPECT_EQ(d.Height, e.height);
        // The float geometry has to agree with the integer geometry after a build; left and height
        // stand as samples for it.
        EXPECT_FLOAT_EQ(d.mLeft, float(e.left));
        EXPECT_FLOAT_EQ(d.mHeight, float(e.height));
        EXPECT_EQ(d.Min, e.min);
        EXPECT_EQ(d.Max, e.max);
        EXPECT_EQ(d.CntType, e.kind);
        EXPECT_EQ(d.Param, e.disp);
        // A fresh build leaves the value at 0 even where that lies below the range, as for
        // parameter 157 with its minimum of 30.
        EXPECT_EQ(d.xValue, 0);
        // The opposite direction of the NRPN check: PAMP is indexed by NRPN and yields the
        // parameter number. Both directions must agree, or a received change would land on another
        // parameter.
        EXPECT_EQ(Ror_2_Module::PAMP[size_t(e.no)], e.no);
        groupsSeen.insert(d.Group);
    }
    // Groups 1..20 are sampled here, except the LFO groups 13 and 14 (checked per model below).
    for (qint64 g = 1; g <= 20; ++g)
        if (g != 13 && g != 14) {
            // Fails when a group loses its last sample. Group 9, for example, is covered by row 96
            // alone.
            EXPECT_TRUE(groupsSeen.count(g)) << "group " << g;
        }
}

// Derives the membership from the descriptors themselves and compares whole sets, so an extra
// member fails just as a missing one does.
TEST_F(CatalogueTest, GroupMembersAreExactlyAsBuilt)
{
    const std::map<qint64, std::set<qint64>> members = {
        {1, {13, 14, 15, 16, 18, 19, 20, 21, 93, 94}},
        {2, {1, 3, 5, 7, 9, 11, 24, 26, 27}},
        {3, {2, 4, 6, 8, 10, 12, 17, 25, 28}},
        {4, {22, 23, 30, 31}},
        {5, {34, 36, 37, 38, 40}},
        {6, {89, 90}},
        {7, {75, 77, 79, 81, 83, 85, 87}},
        {8, {76, 78, 80, 82, 84, 86, 88}},
        {9, {96}},
        {10, {95}},
        {11, {42, 43, 44, 45, 46, 47, 48, 49}},
        {12, {50, 51, 52, 53, 54, 55, 56}},
        {13, {58, 60, 62, 64, 66, 68, 70, 72}},
        {14, {59, 61, 63, 65, 67, 69, 71, 73}},
        {15, {97, 98, 99, 153, 154}},
        {16, {180, 181, 182}},
        {17, {32, 33, 156}},
        {18, {157, 158}},
        {19, {183, 184, 185, 186, 187}},
        {21, {}},
    };
    std::map<qint64, std::set<qint64>> built;
    // Stops at 187 because the numbers from 188 to 909 form one block in group 22, which is
    // checked separately below.
    for (qint64 n = 0; n < 188; ++n)
        if (par(n).Group != 0)
            built[par(n).Group].insert(n);
    for (const auto &[g, set] : members) {
        SCOPED_TRACE(g);
        // The index operator creates an empty set for a group that no parameter joined. That is
        // how the empty entry for group 21 is checked: it passes only while no parameter below 188
        // belongs to it.
        EXPECT_EQ(built[g], set);
    }
    // Group 20 is three runs of 16: sources from 105, amounts from 121 and destinations from 137,
    // ending at 152.
    std::set<qint64> mod;
    for (qint64 n = 105; n <= 152; ++n)
        mod.insert(n);
    EXPECT_EQ(built[20], mod);
    // Parameter 91 has a section and a drawn position like its neighbours but belongs to no group,
    // so a described row may still have group 0.
    EXPECT_EQ(par(91).Group, 0);
    // ASSERT ends the test at the first mismatch; a shifted block would otherwise report up to 722
    // failures. It also means the check of 910 is not reached in that case.
    for (qint64 n = 188; n <= 909; ++n)
        ASSERT_EQ(par(n).Group, 22) << n;
    EXPECT_EQ(par(910).Group, 0);
}

TEST_F(CatalogueTest, GroupNames)
{
    const std::pair<qint64, const char *> names[] = {
        {1, "MIXER"}, {2, "OSCILLATOR 1"}, {3, "OSCILLATOR 2"}, {4, "GLIDE"}, {5, "FILTER"},
        {6, "ENV ROUTING"}, {7, "ENVELOPE 1"}, {8, "ENVELOPE 2"}, {9, "VINTAGE"},
        {10, "OVERDRIVE"}, {11, "EFFECT"}, {12, "REVERB"}, {13, "LFO 1"}, {14, "LFO 2"},
        {15, "UNISON"}, {16, "KEY SPLIT"}, {17, "MISCELLANEOUS"}, {18, "CLOCK"}, {19, "ARP"},
        {20, "MODULATION"}, {21, "SEQ SETTINGS"}, {22, "SEQUENCER"}, {100, "PROGRAM NAME"},
        {101, "CATEGORY"}, {0, ""}, {77, ""}, {23, ""}, {-1, ""}, {102, ""},
    };
    // The list also holds numbers that name no group, on both sides of the named ones and between
    // them, such as -1, 23, 77 and 102, so the lookup is tried outside its known values too.
    for (const auto &[g, name] : names)
        EXPECT_EQ(RIR_5_Module::ParGroupName(g), QString::fromLatin1(name)) << g;
}

TEST_F(CatalogueTest, UndescribedSlotsKeepTheirDefaults)
{
    // Picks the gaps between described rows, 910 as the first number after the sequencer block,
    // and 4095 as the last slot that holds a descriptor.
    std::vector<qint64> empty = {0, 29, 35, 39, 41, 57, 74, 92, 100, 101, 102, 103, 104, 155, 910, 2000, 4095};
    for (qint64 n : empty) {
        SCOPED_TRACE(n);
        const QvLVirCont &d = par(n);
        EXPECT_EQ(d.CntType, -1);
        EXPECT_EQ(d.NRPN, -1);
        EXPECT_EQ(d.Section, 0);
        EXPECT_FALSE(d.Visible);
        EXPECT_FALSE(d.isDrawn());
        // Slot 0 is left out because entry 0 of the map is in use: NRPN 0 leads to parameter 173,
        // although slot 0 itself has no description.
        if (n > 0) {
            EXPECT_EQ(Ror_2_Module::PAMP[size_t(n)], -1);
        }
    }
    // Index 4096 is a real entry of ParV that holds null, so code reading ParV directly must stay
    // below it. Par returns null both for this index and for a negative one, which lets a caller
    // test the result instead of the number.
    EXPECT_EQ(Ror_2_Module::ParV[4096], nullptr);
    EXPECT_EQ(Ror_2_Module::Par(4096), nullptr);
    EXPECT_EQ(Ror_2_Module::Par(-1), nullptr);
}

TEST_F(CatalogueTest, NameCharactersAndCategory)
{
    // Twenty name characters, numbered from 1 in their labels: parameter 159 is character 1 and
    // 178 is character 20.
    for (qint64 n = 159; n <= 178; ++n) {
        const QvLVirCont &d = par(n);
        EXPECT_EQ(d.Label, QStringLiteral("Name Char %1").arg(n - 158));
        EXPECT_EQ(d.Section, 100);
        // 32 to 126 is printable ASCII, from the space to the tilde. With a minimum above 0, a
        // zero byte is not a valid name character.
        EXPECT_EQ(d.Min, 32);
        EXPECT_EQ(d.Max, 126);
        EXPECT_EQ(d.NRPN, -1);
        EXPECT_EQ(d.Group, 0);
        EXPECT_FALSE(d.Visible);
        // The characters have no NRPN of their own, so their numbers must not appear as keys in
        // the map. Parameter 173 can still be reached, but through NRPN 0.
        EXPECT_EQ(Ror_2_Module::PAMP[size_t(n)], -1);
    }
    // Spells one label out in full, as a check on the offset of 158 used in the loop: 165 - 158 =
    // 7.
    EXPECT_EQ(par(165).Label, QStringLiteral("Name Char 7"));
    const QvLVirCont &cat = par(179);
    EXPECT_EQ(cat.Label, QStringLiteral("Category"));
    EXPECT_EQ(cat.Section, 101);
    EXPECT_EQ(cat.Max, 127);
    EXPECT_EQ(cat.NRPN, -1);
    EXPECT_EQ(Ror_2_Module::PAMP[179], -1);
}

TEST_F(CatalogueTest, SequencerDescriptors)
{
    struct SeqCase {
        qint64 no;
        const char *label;
        qint64 min, max, nrpn;
    };
    // The rows are the edges of four blocks that follow each other without gaps. Rest flags take 5
    // * 8 numbers from 190 and tie flags as many from 230; notes take 5 * 64 from 270 and
    // velocities as many from 590, ending at 909. Within a block the second index runs fastest, so
    // step 2 note 1 is 270 + 64 = 334.
    const SeqCase cases[] = {
        {188, "Sequencer ON", 0, 1, 4198},
        {189, "Sequencer Length", 1, 64, 189},
        {190, "eM_Seq 1 RestFlags 1", 0, 255, 190},
        {229, "eM_Seq 5 RestFlags 8", 0, 255, 229},
        {230, "eM_Seq 1 TieFlags 1", 0, 255, 230},
        {269, "eM_Seq 5 TieFlags 8", 0, 255, 269},
        {270, "eM_Step 1 Note 1", 0, 255, 270},
        {333, "eM_Step 1 Note 64", 0, 255, 333},
        {334, "eM_Step 2 Note 1", 0, 255, 334},
        {589, "eM_Step 5 Note 64", 0, 255, 589},
        {590, "eM_Step 1 Vel 1", 0, 127, 590},
        {909, "eM_Step 5 Vel 64", 0, 127, 909},
    };
    for (const SeqCase &c : cases) {
        SCOPED_TRACE(c.no);
        const QvLVirCont &d = par(c.no);
        EXPECT_EQ(d.xIndex, c.no);
        EXPECT_EQ(d.Label, QString::fromLatin1(c.label));
        EXPECT_EQ(d.Min, c.min);
        EXPECT_EQ(d.Max, c.max);
        // Equal to the parameter number for every row here but the first: the sequencer switch,
        // 188, answers to 4198.
        EXPECT_EQ(d.NRPN, c.nrpn);
        // Control type -1 and section 0 are the same as in an undescribed slot. Code that needs to
        // recognise a sequencer byte has to look at its NRPN or its group instead.
        EXPECT_EQ(d.CntType, -1);
        EXPECT_EQ(d.Section, 0);
        EXPECT_EQ(d.Param, 0);
        EXPECT_FALSE(d.Visible);
    }
    for (qint64 n = 189; n <= 909; ++n)
        ASSERT_EQ(Ror_2_Module::PAMP[size_t(n)], n);
    // The switch has to be reachable through 4198 and not through its own number. These two lines
    // fail if 188 is ever added to the run of identical numbers checked above.
    EXPECT_EQ(Ror_2_Module::PAMP[188], -1);
    EXPECT_EQ(Ror_2_Module::PAMP[4198], 188);
    EXPECT_EQ(par(910).CntType, -1);
    EXPECT_EQ(par(910).Label, QString());
}

TEST_F(CatalogueTest, NrpnMapEdges)
{
    // The one low entry that does not map a number to itself or to -1: NRPN 0 leads to name
    // character 15, since 173 - 158 = 15. The lookup function has to give the same answer as the
    // raw table.
    EXPECT_EQ(Ror_2_Module::PAMP[0], 173);
    EXPECT_EQ(Ror_2_Module::ParameterForNrpn(0), 173);
    // Every entry above the program's numbers is unmapped, except the sequencer switch.
    for (qint64 n = 4096; n <= 5000; ++n)
        if (n != 4198) {
            // Ends the test at the first stray entry and prints its number, as there is no trace
            // in this loop.
            ASSERT_EQ(Ror_2_Module::PAMP[size_t(n)], -1) << n;
        }
    // The lookup must answer -1 for numbers below and above the map instead of indexing with them.
    // NRPN 188 lies inside the map but is unmapped, and gives the same result, so callers have one
    // value to test for.
    EXPECT_EQ(Ror_2_Module::ParameterForNrpn(-3), -1);
    EXPECT_EQ(Ror_2_Module::ParameterForNrpn(5001), -1);
    EXPECT_EQ(Ror_2_Module::ParameterForNrpn(188), -1);
}

// Tries both ends of the range and values inside it, for parameters whose ranges differ.
TEST_F(CatalogueTest, ReceivedValuesAreClampedToTheRange)
{
    // The three numbers are the parameter, the value as it came in and the value that must be
    // kept.
    struct ClampCase {
        qint64 parameter, received, stored;
    };
    // For example, parameter 157 has the range 30 to 250, so 10 becomes 30 and 251 becomes 250,
    // while 1023 for parameter 34 is exactly its maximum and stays. Parameter -1 stands for an
    // unmapped NRPN: there is no range to apply, so 77 comes back as it was.
    const ClampCase cases[] = {
        {44, 300, 127},   {36, 300, 255},   {34, 2000, 1023}, {34, 1023, 1023}, {38, 600, 511},
        {173, 0, 32},     {173, 200, 126},  {173, 65, 65},    {157, 10, 30},    {157, 251, 250},
        {189, 0, 1},      {189, 99, 64},    {590, 200, 127},  {179, 300, 127},  {-1, 77, 77},
    };
    for (const ClampCase &c : cases)
        EXPECT_EQ(Ror_2_Module::ClampReceived(c.parameter, c.received), c.stored)
            << c.parameter << " " << c.received;
    // An incoming NRPN 0 names a name character and is clamped to printable ASCII.
    EXPECT_EQ(Ror_2_Module::ClampReceived(Ror_2_Module::ParameterForNrpn(0), 5), 32);
}

TEST_F(CatalogueTest, SpecialRowsOfTheVoiceBuilders)
{
    // For these two the range equals the maximum. Parameter 185 further down has a range of 127
    // with a maximum of 2, so Range cannot simply be computed from Max.
    EXPECT_EQ(par(34).Range, 1023);
    EXPECT_EQ(par(38).Range, 511);
    EXPECT_FALSE(par(90).Visible);
    // Parameters 45 and 48 share the same position, left 194 and top 46, so just one of them may
    // be visible after a build.
    EXPECT_FALSE(par(48).Visible);
    EXPECT_TRUE(par(45).Visible);
    // Every other sampled row has a top of 4 or more; this one sits far above them, outside the
    // area where the controls are laid out.
    EXPECT_EQ(par(51).Top, -1000);
    EXPECT_TRUE(par(68).hasLab);
    EXPECT_TRUE(par(69).hasLab);
    // Counting over all the numbers below 188 proves that 68 and 69 are the only rows with the
    // flag, which the two checks above cannot show.
    int withLab = 0;
    int emptyCaption = 0;
    for (qint64 n = 1; n < 188; ++n) {
        withLab += par(n).hasLab ? 1 : 0;
        // The control type test leaves out undescribed slots, so that only real controls without a
        // caption are counted: 8 from 7-14, 4 single ones and 2 LFO shapes make 14.
        if (par(n).CntType >= 0 && par(n).Label.isEmpty())
            ++emptyCaption;
    }
    EXPECT_EQ(withLab, 2);
    // 7-14, 17, 19, 27, 90 and the two LFO shapes 62, 63.
    EXPECT_EQ(emptyCaption, 14);
    EXPECT_EQ(par(185).Range, 127);
    // The two split buttons carry the same caption, so their position tells them apart: 181 stands
    // at 440, to the left of 180 at 520.
    EXPECT_EQ(par(181).Label, par(180).Label);
    EXPECT_LT(par(181).Left, par(180).Left);
}

// Checks all 16 slots against a formula, where the sample table spells out only a few of them.
TEST_F(CatalogueTest, ModulationSlotsFollowTheirRule)
{
    for (qint64 s = 1; s <= 16; ++s) {
        SCOPED_TRACE(s);
        // The slots form two rows of eight, 134 apart across and 285 apart down. Slot 9 starts the
        // second row: x = 24 and y = 285, so its source is at 18, 326. Slot 16 has x = 24 + 134 *
        // 7 = 962, which puts its source at 956.
        const qint64 x = 24 + 134 * ((s - 1) % 8);
        const qint64 y = 285 * ((s - 1) / 8);
        // The three parts of a slot lie 16 numbers apart. Slot 1 is 105, 121 and 137; slot 16 is
        // 120, 136 and 152.
        const QvLVirCont &src = par(s + 104);
        const QvLVirCont &amt = par(s + 120);
        const QvLVirCont &dst = par(s + 136);
        EXPECT_EQ(src.Left, x - 6);
        EXPECT_EQ(src.Top, y + 41);
        EXPECT_EQ(amt.Left, x + 10);
        EXPECT_EQ(amt.Top, y + 121);
        EXPECT_EQ(dst.Left, x - 6);
        EXPECT_EQ(dst.Top, y + 213);
        EXPECT_EQ(src.altLabel, QStringLiteral("MOD %1 SOURCE").arg(s));
        EXPECT_EQ(amt.altLabel, QStringLiteral("MOD %1 AMOUNT").arg(s));
        EXPECT_EQ(dst.altLabel, QStringLiteral("MOD %1 DESTINATION").arg(s));
        // The leading space belongs to the label in the modulation slots. The LFO destination,
        // parameter 66, is spelled without it, so the two texts must not be merged or trimmed.
        EXPECT_EQ(dst.Label, QStringLiteral(" DESTINATION"));
    }
    EXPECT_EQ(par(66).Label, QStringLiteral("DESTINATION"));
}

TEST_F(CatalogueTest, PanelControls)
{
    // The pointer is borrowed: the controls stay owned by Ror_2_Module. The table is therefore
    // built inside the test, after the fixture's load, and must not be kept across another load.
    struct ButtonCase {
        const QvLOtherCont *c;
        qint64 code;
        const char *caption;
        qint64 section, left, top, width, height, max, kind, disp;
    };
    using namespace Ror_2_Module;
    const ButtonCase cases[] = {
        {VolCntr.get(), 9998, "VOLUME", 5, 40, 46, 82, 64, 127, 3, 0},
        {SeqPlayCntr.get(), 7777, "PLAY", 18, 28, 178, 49, 29, 1, 102, 12},
        {SeqRecCntr.get(), 8888, "RECORD", 18, 28, 64, 49, 29, 1, 102, 12},
        {TapCntr.get(), 7776, "TAP TEMPO", 14, 76, 178, 49, 29, 1, 102, 12},
        {HoldCntr.get(), 7775, "HOLD", 20, 610, 7, 49, 29, 1, 102, 12},
        {FactCntr.get(), 5555, "FACTORY", 20, 680, 7, 49, 29, 1, 102, 12},
        {BankCntr.get(), 9999, "BANK", 20, 750, 7, 49, 29, 1, 102, 12},
        {ManCntr.get(), 7774, "MANUAL", 20, 1930, 7, 49, 29, 1, 102, 12},
        {ProgCntr[0].get(), 10000, "PROGRAM", 20, 910, 4, 34, 34, 1, 101, 12},
        {ProgCntr[4].get(), 10004, "PROGRAM", 20, 1160, 4, 34, 34, 1, 101, 12},
        {ProgCntr[15].get(), 10015, "PROGRAM", 20, 1840, 4, 34, 34, 1, 101, 12},
    };
    for (const ButtonCase &b : cases) {
        SCOPED_TRACE(b.code);
        // Has to be an ASSERT, since the lines after it dereference the pointer. A missing control
        // ends the test here, under the trace with its code.
        ASSERT_NE(b.c, nullptr);
        EXPECT_EQ(b.c->xIndex, b.code);
        EXPECT_EQ(b.c->Caption, QString::fromLatin1(b.caption));
        // The section column is compared with Group here, because that is where a panel control
        // keeps this number, unlike the rows of the parameter table.
        EXPECT_EQ(b.c->Group, b.section);
        EXPECT_EQ(b.c->Left, b.left);
        EXPECT_EQ(b.c->Top, b.top);
        EXPECT_EQ(b.c->Width, b.width);
        EXPECT_EQ(b.c->Height, b.height);
        EXPECT_EQ(b.c->Min, 0);
        EXPECT_EQ(b.c->Max, b.max);
        EXPECT_EQ(b.c->CntType, b.kind);
        EXPECT_EQ(b.c->Param, b.disp);
        EXPECT_TRUE(b.c->Visible);
    }
    // Buttons are 60 apart within a set of four, with 70 between the sets, as from 1090 to 1160. A
    // single spacing for all 16 would therefore miss these positions.
    const qint64 lefts[16] = {910, 970, 1030, 1090, 1160, 1220, 1280, 1340,
                              1410, 1470, 1530, 1590, 1660, 1720, 1780, 1840};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(ProgCntr[size_t(i)]->Left, lefts[i]);
    // The remainder keeps the index inside the map, as a panel code can be larger than the map.
    // The entry it falls on must be unmapped.
    EXPECT_EQ(PAMP[9998 % PampSize], -1);
}

TEST_F(CatalogueTest, GlobalSettings)
{
    using Global_Module::MprV;
    struct GlobalCase {
        qint64 no;
        const char *caption;
        qint64 left, top, width, height, max, kind, nrpn;
        bool dontChange;
    };
    // The NRPN is not a fixed offset from the slot number: unused slots take no NRPN, so each one
    // lowers the offset by 1. Slot 6 gives 4096 + 6 = 4102, but slot 8 comes after the unused slot
    // 7 and gives 4103; slot 29 comes after three unused slots and gives 4096 + 29 - 3 = 4122.
    const GlobalCase cases[] = {
        {0, "Coarse", 30, 20, 64, 66, 24, 3, 4096, false},
        {1, "Fine", 100, 20, 64, 66, 100, 3, 4097, false},
        {6, "MIDI Param Send", 120, 216, 100, 28, 2, 0, 4102, false},
        {8, "MIDI Param Recv", 120, 248, 100, 28, 2, 0, 4103, true},
        {9, "MIDI Control", 250, 211, 170, 24, 1, 1, 4104, true},
        {10, "MIDI SysEx On", 250, 115, 170, 28, 1, 1, 4105, true},
        {11, "MIDI SysEx Cable", 350, 152, 100, 28, 1, 0, 4106, true},
        {16, "MIDI Arp Notes", 710, 115, 170, 24, 1, 1, 4110, false},
        {24, "Alt. Tunings", 580, 18, 140, 28, 64, 0, 4117, false},
        {29, "Arp Beat Sync:", 810, 152, 100, 28, 1, 0, 4122, false},
    };
    for (const GlobalCase &c : cases) {
        SCOPED_TRACE(c.no);
        const VirMainCont &g = *MprV[size_t(c.no)];
        EXPECT_EQ(g.xIndex, c.no);
        EXPECT_EQ(g.Caption, QString::fromLatin1(c.caption));
        // Group 77 marks a slot that has been set up; the count below relies on it, and unused
        // slots keep group 0.
        EXPECT_EQ(g.Group, 77);
        EXPECT_EQ(g.Left, c.left);
        EXPECT_EQ(g.Top, c.top);
        EXPECT_EQ(g.Width, c.width);
        EXPECT_EQ(g.Height, c.height);
        EXPECT_EQ(g.Min, 0);
        EXPECT_EQ(g.Max, c.max);
        EXPECT_EQ(g.CntType, c.kind);
        EXPECT_EQ(g.NRPN, c.nrpn);
        EXPECT_EQ(g.DontChange, c.dontChange);
        EXPECT_TRUE(g.Visible);
    }
    int setUp = 0;
    int knobs = 0;
    for (qint64 i = 0; i < Global_Module::GlobalSlots; ++i) {
        // Unused slots must hold an object as well, so that code may walk all the slots without a
        // null check.
        ASSERT_NE(MprV[size_t(i)], nullptr);
        setUp += MprV[size_t(i)]->Group == 77 ? 1 : 0;
        knobs += MprV[size_t(i)]->CntType == 3 ? 1 : 0;
    }
    // Slots 0 to 29 without the unused 7, 15 and 23 make 27, which matches the 27 NRPNs from 4096
    // to 4122.
    EXPECT_EQ(setUp, 27);
    EXPECT_EQ(knobs, 2);
    for (qint64 gap : {7, 15, 23, 30, 100}) {
        EXPECT_EQ(MprV[size_t(gap)]->NRPN, 0);
        EXPECT_EQ(MprV[size_t(gap)]->Caption, QString());
        EXPECT_EQ(MprV[size_t(gap)]->Group, 0);
    }
    EXPECT_EQ(Global_Module::GlobalForNrpn(4103), 8);
    EXPECT_EQ(Global_Module::GlobalForNrpn(4122), 29);
    EXPECT_EQ(Global_Module::GlobalForNrpn(4123), -1);
    // Unused slots store NRPN 0, so a plain search for 0 would find slot 7. The lookup has to
    // report no match instead.
    EXPECT_EQ(Global_Module::GlobalForNrpn(0), -1);
}

TEST_F(CatalogueTest, LfoRowsFollowTheModel)
{
    // The first columns hold for both layouts; only the last eight depend on the model, four for
    // each layout.
    struct LfoCase {
        qint64 no;
        const char *label;
        const char *longName;
        qint64 group, min, max, kind, disp;
        qint64 kL, kT, kW, kH; // keyboard layout
        qint64 mL, mT, mW, mH; // module layout
    };
    const LfoCase cases[] = {
        // No. Label   Long name          Grp Min Max Kind Disp   keyboard L T W H     module L T W H
        {58, "FREQ", "LFO 1 FREQUENCY", 13, 0, 255, 3, 0,     10, 160, 82, 64,    126, 46, 64, 64},
        {59, "FREQ", "LFO 2 FREQUENCY", 14, 0, 255, 3, 0,    350, 160, 82, 64,    466, 46, 64, 64},
        {61, "AMOUNT", "LFO 2 AMOUNT",  14, 0, 254, 3, 21,   440, 160, 82, 64,    466, 160, 64, 64},
        {62, "", "LFO 1 SHAPE",         13, 0, 4, 40, 11,     32, 99, 246, 34,    286, 52, 30, 100},
        {63, "", "LFO 2 SHAPE",         14, 0, 4, 40, 11,    372, 99, 246, 34,    626, 52, 30, 100},
        {64, "SYNC", "LFO 1 CLOCK SYNC", 13, 0, 1, 101, 12,   56, 43, 34, 34,      50, 60, 34, 34},
        {67, "DESTINATION", "LFO 2 DESTINATION", 14, 0, 64, 0, 7, 448, 43, 114, 34, 350, 175, 114, 34},
        {68, "FREQ", "LFO 1 FREQ SYNC", 13, 0, 15, 3, 10,     10, 160, 82, 64,    126, 46, 64, 64},
        {70, "RESET", "LFO 1 NOTE RESET", 13, 0, 1, 101, 12, 280, 175, 34, 34,    230, 175, 34, 34},
        {73, "SLEW", "LFO 2 SLEW",      14, 0, 127, 3, 0,    530, 160, 82, 64,    556, 46, 60, 64},
    };
    // Run again after each model switch, with the descriptors fetched anew each time. It compares
    // the labels, ranges and NRPNs too, so a switch that changes more than the geometry fails.
    auto check = [&](bool keyboard) {
        for (const LfoCase &c : cases) {
            SCOPED_TRACE(c.no);
            const QvLVirCont &d = par(c.no);
            EXPECT_EQ(d.Label, QString::fromLatin1(c.label));
            EXPECT_EQ(d.altLabel, QString::fromLatin1(c.longName));
            EXPECT_EQ(d.Section, 12);
            EXPECT_EQ(d.Group, c.group);
            EXPECT_EQ(d.Min, c.min);
            EXPECT_EQ(d.Max, c.max);
            EXPECT_EQ(d.CntType, c.kind);
            EXPECT_EQ(d.Param, c.disp);
            EXPECT_EQ(d.NRPN, c.no);
            // 68 and 69 are the synced rates. In both layouts 68 takes exactly the place of 58, as
            // at 10, 160 on the keyboard.
            EXPECT_EQ(d.hasLab, c.no == 68 || c.no == 69);
            EXPECT_EQ(d.Left, keyboard ? c.kL : c.mL);
            EXPECT_EQ(d.Top, keyboard ? c.kT : c.mT);
            EXPECT_EQ(d.Width, keyboard ? c.kW : c.mW);
            EXPECT_EQ(d.Height, keyboard ? c.kH : c.mH);
        }
    };
    // The first check tests what the load itself laid out, before any switch. The later ones go to
    // the keyboard layout and back, which shows that a switch leaves nothing of the former layout
    // behind.
    check(false);
    RIR_5_Module::Reset_Model(90);
    EXPECT_EQ(ModelSelect::MODEL_ID, 90);
    check(true);
    RIR_5_Module::Reset_Model(91);
    check(false);
    // A number that is neither 90 nor 91 is stored as given and gets the module layout.
    RIR_5_Module::Reset_Model(5);
    EXPECT_EQ(ModelSelect::MODEL_ID, 5);
    check(false);
}

// Replaces the three hooks that a model switch may call with counting or fixed versions, then
// checks the values shown, the number of sends and the number of layouts.
TEST_F(CatalogueTest, ModelSwitchShowsTheEditProgramAgainWithoutSending)
{
    const auto savedValue = ParamHooks::editProgramValue;
    const auto savedSend = ParamHooks::sendParamChange;
    const auto savedLayout = ParamHooks::relayoutLfoSection;
    int sends = 0;
    int layouts = 0;
    // Gives 200 for parameter 58, 9 for 62 and otherwise the parameter's own number, so that a
    // value shown at the wrong parameter is noticed. Number 64 has a maximum of 1, hence the 1
    // expected for it below.
    ParamHooks::editProgramValue = [](qint64 n) { return n == 58 ? qint64(200) : n == 62 ? qint64(9) : n; };
    ParamHooks::sendParamChange = [&](qint64, qint64, qint64, qint64, qint64, bool) { ++sends; };
    ParamHooks::relayoutLfoSection = [&] { ++layouts; };
    RIR_5_Module::Reset_Model(90);
    EXPECT_EQ(par(58).xValue, 200);
    EXPECT_EQ(par(62).xValue, 4); // a stored value above the range is shown clamped
    EXPECT_EQ(par(73).xValue, 73);
    EXPECT_EQ(par(64).xValue, 1);
    // Showing stored values again is not an edit, so no parameter change may go out, even where
    // the shown value was clamped.
    EXPECT_EQ(sends, 0);
    EXPECT_EQ(layouts, 1);
    // The counting lambdas refer to local variables, so leaving them installed would let a later
    // test write to dead stack memory. Use only EXPECT above this point: a failing ASSERT would
    // return before the hooks are restored.
    ParamHooks::editProgramValue = savedValue;
    ParamHooks::sendParamChange = savedSend;
    ParamHooks::relayoutLfoSection = savedLayout;
}

TEST_F(CatalogueTest, NrpnReceiverIsResetFirst)
{
    int resets = 0;
    const auto saved = ParamHooks::resetNrpnReceiver;
    // Installed after the fixture's own load, so that load is not counted and the expected total
    // is 1 for the single load below.
    ParamHooks::resetNrpnReceiver = [&] { ++resets; };
    Ror_2_Module::Load_P12_Parameters();
    // Restored before the check, since the lambda refers to the local counter and the hook
    // outlives this test.
    ParamHooks::resetNrpnReceiver = saved;
    EXPECT_EQ(resets, 1);
}

} // namespace
