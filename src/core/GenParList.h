#pragma once
// The generator's parameter list: the 151 parameters it breeds and morphs, in panel-group
// order, then the 20 program-name characters. Each number is a parameter number, which is also
// the byte offset in the 4096-byte program record. The two-byte values (cutoff 34/35, filter
// state 38/39) stand once, under their low bytes; the category (179), the unused bytes and the
// whole sequencer are left out on purpose, so breeding and morphing carry them over from the
// first program.
#include <array>

namespace GenParList {

//                                 parameter numbers, in list order                   group
inline constexpr std::array<int, 151> Usable = {
    13, 14, 15, 16, 18, 19, 20, 21, 93, 94,                                        // 1 MIXER
    1, 3, 5, 7, 9, 11, 24, 26, 27,                                                 // 2 OSCILLATOR 1
    2, 4, 6, 8, 10, 12, 17, 25, 28,                                                // 3 OSCILLATOR 2
    22, 23, 30, 31,                                                                // 4 GLIDE
    34, 36, 37, 38, 40,                                                            // 5 FILTER
    89, 90,                                                                        // 6 ENV ROUTING
    75, 77, 79, 81, 83, 85, 87,                                                    // 7 ENVELOPE 1
    76, 78, 80, 82, 84, 86, 88,                                                    // 8 ENVELOPE 2
    96,                                                                            // 9 VINTAGE
    95,                                                                            // 10 OVERDRIVE
    42, 43, 44, 45, 46, 47, 48,                                                    // 11 EFFECT
    50, 51, 52, 53, 54, 55, 56,                                                    // 12 REVERB
    58, 60, 62, 64, 66, 68, 70, 72,                                                // 13 LFO 1
    59, 61, 63, 65, 67, 69, 71, 73,                                                // 14 LFO 2
    97, 98, 99, 153, 154,                                                          // 15 UNISON
    180, 181, 182,                                                                 // 16 KEY SPLIT
    32, 33, 156,                                                                   // 17 MISCELLANEOUS
    157, 158,                                                                      // 18 CLOCK
    183, 184, 185, 186, 187,                                                       // 19 ARP
    105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, // 20 MODULATION
    121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136,
    137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152,
};

// The program name, one character per entry, after the usable parameters.
inline constexpr int FirstNameChar = 159;
inline constexpr int LastNameChar = 178;

} // namespace GenParList
