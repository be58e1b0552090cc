#pragma once
// Values of the blank program, and the words the factory programs are named from.

namespace ProgramFactoryTable {

struct ParamValue { int number; int value; };

// Blank program: every voice byte that is not 0.
//   number  value     parameter
inline constexpr ParamValue BlankVoice[] = {
    {1,   24},      // osc 1 frequency
    {2,   24},      // osc 2 frequency
    {3,   32},      // osc 1 detune (centre)
    {4,   32},      // osc 2 detune (centre)
    {5,   64},      // osc 1 pulse width
    {6,   64},      // osc 2 pulse width
    {9,   1},       // osc 1 saw
    {10,  1},       // osc 2 saw
    {13,  1},       // osc 1 on
    {14,  1},       // osc 2 on
    {15,  100},     // osc 1 level
    {16,  100},     // osc 2 level
    {24,  1},       // osc 1 key on
    {25,  1},       // osc 2 key on
    {32,  2},       // pitch bend up
    {33,  2},       // pitch bend down
    {34,  1023},    // cutoff (two bytes), fully open
    {44,  64},      // fx depth/mix
    {45,  64},      // fx time
    {46,  64},      // fx feedback
    {52,  64},      // reverb mix
    {53,  128},     // reverb size
    {55,  128},     // reverb decay
    {56,  128},     // reverb tone
    {58,  64},      // lfo 1 frequency
    {59,  64},      // lfo 2 frequency
    {76,  127},     // env 2 amount
    {83,  64},      // env 1 decay
    {84,  64},      // env 2 decay
    {85,  127},     // env 1 sustain
    {86,  127},     // env 2 sustain
    {87,  20},      // env 1 release
    {88,  20},      // env 2 release
    {93,  100},     // program volume
    {94,  64},      // pan (centre)
    {156, 2},       // octave (middle)
    {157, 120},     // tempo
    {158, 4},       // clock divide: 16th
    {182, 60},      // split note
    {189, 16},      // sequence length in steps
};
inline constexpr int BlankSeqNote = 60;
inline constexpr int BlankSeqVelocity = 100;

// Factory names: a word of the category followed by a second word; 16 of each.
inline constexpr const char *CategoryWords[16] = {
    "Plain", "Pad", "Lead", "Bass", "Poly", "Keys", "Strings", "Pluck",
    "Bell", "Arp", "Brass", "Voice", "Organ", "Perc", "Mallet", "FX"};
inline constexpr const char *SecondWords[16] = {
    "Amber", "Basalt", "Cedar", "Dune", "Ember", "Fjord", "Glint", "Harbor",
    "Indigo", "Juniper", "Kestrel", "Lumen", "Marble", "Nectar", "Orbit", "Prairie"};

} // namespace ProgramFactoryTable
