#pragma once
// Sizes of the front-panel sections in unscaled panel pixels, as the placers lay them out.
// Row A runs along the top (247 high), row B below it (378 high); sections 5 and 13 span both.
#include <array>

namespace GroupGeometryTable {

inline constexpr int kRowATop = 0;
inline constexpr int kRowBTop = 247;
inline constexpr int kStripTop = 625;       // the bottom strip of sections 19 and 20
inline constexpr int kSpareEnvelopeTop = -3000; // section 8 lies far above the panel

struct SectionSize
{
    int section;
    int width;
    int height;
};

// Placed sections, in the order in which set_Group_LTWH places them.
//                                          section  width  height
inline constexpr std::array<SectionSize, 18> kSizes{{
    /* LTA_0_VolO     */                 {   5,     142,    625 },
    /* LTA_1_LFO      */                 {  12,     683,    247 },
    /* LTA_3_Misc     */                 {   3,     357,    247 },
    /* LTA_4_Clock    */                 {  14,     206,    247 },
    /* LTA_5_Arp      */                 {  15,     316,    247 },
    /* LTA_6_Seq      */                 {  18,     106,    247 },
    /* LTA_7_FX       */                 {  10,     730,    138 },
    /* LTA_7_FX       */                 {  11,     730,    109 },
    /* LTB_0_Glide    */                 {  16,     220,    378 },
    /* LTB_0_Unison   */                 {  17,     220,    378 },
    /* LTB_1_OSC      */                 {   1,     534,    378 },
    /* LTB_2_Mix      */                 {   2,      96,    378 },
    /* LTB_3_Filter   */                 {   4,     476,    378 },
    /* LTB_4_Envel    */                 {   6,     150,    378 },
    /* LTB_4_Envel    */                 {   7,     700,    378 },
    /* LTB_4_Envel    */                 {   8,       0,     20 }, // width follows section 7
    /* LTA_2_Mod      */                 {  13,    1092,    625 },
    /* LTA_z_SpareEnv */                 {   9,     100,    378 },
}};

// The two sections of the bottom strip, fixed in place.
//                                           section  left   top   width  height
struct FixedSection { int section, left, top, width, height; };
inline constexpr std::array<FixedSection, 2> kFixed{{
    /* spare section 19 */                  {  19,   -100,   625,    10,   110 },
    /* key split, bank  */                  {  20,      0,   625,  2120,   110 },
}};
inline constexpr int kSpareSection9Left = -1000;
inline constexpr int kSpareSection9Top = -1000;

inline constexpr int sizeWidth(int section)
{
    for (const auto &s : kSizes)
        if (s.section == section)
            return s.width;
    return 0;
}

inline constexpr int sizeHeight(int section)
{
    for (const auto &s : kSizes)
        if (s.section == section)
            return s.height;
    return 0;
}

} // namespace GroupGeometryTable
