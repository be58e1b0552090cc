#pragma once
// Per-section tables of the front panel: the parameter numbers a section lists (in hit-test and
// paint order), the name its group menu shows, and the title of the section's painter.
#include <array>
#include <span>
#include <vector>

namespace SectionTables {

inline constexpr int kMaxSection = 21;     // sections 0..21 have a list (0 and 21 empty)
inline constexpr int kModSlots = 16;
inline constexpr int kModSourceBase = 105;
inline constexpr int kModAmountBase = 121;
inline constexpr int kModDestinationBase = 137;

// Parameter numbers by section, in the order of the section's hit test.
//  section  parameters
inline constexpr int kSec1[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 24, 25, 28};
inline constexpr int kSec2[] = {26, 27};
inline constexpr int kSec3[] = {93, 94, 40};
inline constexpr int kSec4[] = {34, 36, 37, 38, 13, 17, 14, 19, 15, 16, 18, 20, 21};
inline constexpr int kSec5[] = {95, 49, 96}; // the overdrive mix label between the two knobs
inline constexpr int kSec6[] = {89, 90, 91};
inline constexpr int kSec7[] = {81, 83, 85, 87, 75, 77, 79, 82, 84, 86, 88, 76, 78, 80};
inline constexpr int kSec10[] = {42, 43, 44, 45, 46, 47, 48};
inline constexpr int kSec11[] = {50, 51, 52, 53, 54, 55, 56};
inline constexpr int kSec12[] = {58, 68, 59, 69, 60, 61, 62, 63, 64, 65, 66, 67, 70, 71, 72, 73};
inline constexpr int kSec14[] = {157, 158};
inline constexpr int kSec15[] = {183, 184, 185, 186, 187};
inline constexpr int kSec16[] = {22, 23, 30, 31, 32, 33, 156};
inline constexpr int kSec17[] = {97, 153, 154, 98, 99};
inline constexpr int kSec20[] = {182, 180, 181};

// The parameter list of a section (section 13 is built from its 16 slots).
inline std::vector<int> parameterList(int section)
{
    auto from = [](std::span<const int> s) { return std::vector<int>(s.begin(), s.end()); };
    switch (section) {
    case 1: return from(kSec1);
    case 2: return from(kSec2);
    case 3: return from(kSec3);
    case 4: return from(kSec4);
    case 5: return from(kSec5);
    case 6: return from(kSec6);
    case 7: return from(kSec7);
    case 10: return from(kSec10);
    case 11: return from(kSec11);
    case 12: return from(kSec12);
    case 13: {
        std::vector<int> list;
        for (int s = 0; s < kModSlots; ++s) {
            list.push_back(kModSourceBase + s);
            list.push_back(kModAmountBase + s);
            list.push_back(kModDestinationBase + s);
        }
        return list;
    }
    case 14: return from(kSec14);
    case 15: return from(kSec15);
    case 16: return from(kSec16);
    case 17: return from(kSec17);
    case 20: return from(kSec20);
    default: return {};
    }
}

// Name of each section's parameter group in its Copy/Paste/Reset menu (the painters' titles);
// an empty name offers no menu (the spare sections).
//                                                     section
inline constexpr std::array<const char *, kMaxSection + 1> kMenuNames{{
    "",            //  0
    "OSCILLATORS", //  1
    "OSC MOD",     //  2
    "PROGRAM",     //  3 (volume, pan and key amount; the section has no title)
    "FILTER",      //  4
    "MASTER",      //  5
    "ENV ROUTING", //  6
    "ENVELOPES",   //  7
    "",            //  8
    "",            //  9
    "EFFECT",      // 10
    "REVERB",      // 11
    "LFO",         // 12
    "MODULATION",  // 13
    "CLOCK",       // 14
    "ARPEGGIATOR", // 15
    "GLIDE",       // 16
    "UNISON",      // 17
    "SEQ",         // 18
    "",            // 19
    "KEY SPLIT",   // 20
    "",            // 21
}};

inline const char *menuName(int section)
{
    if (section < 0 || section > kMaxSection)
        return "";
    return kMenuNames[std::size_t(section)];
}

} // namespace SectionTables
