#pragma once
// Geometry and creation order of the bank loader's 105 controls (710 × 696 content area).
// Font sizes are pixels at zoom 1.
#include <QRect>

namespace PstLoaderLayout {

inline constexpr int Width = 710;
inline constexpr int Height = 696;
inline constexpr int Rows = 32;

// Single controls (the two lists: BankWindowKit)
//                                left  top  width height
inline constexpr QRect StatC      { 11,   3, 655, 14};
inline constexpr QRect StaticText1{ 11,  19,  75, 16};
inline constexpr QRect StaticText2{145,  19, 117, 16};
inline constexpr QRect StaticText3{511,  19,  75, 16};
inline constexpr QRect PushSend   {617,  40,  80, 18};
inline constexpr QRect PushAll    {391, 666, 200, 24};
inline constexpr QRect ButClose   {610, 666,  80, 24};

// Row arrays (80 × 17 buttons, count labels at 100: BankWindowKit); tops follow its row rule.
inline constexpr int PushLLeft = 11;
inline constexpr int PushALeft = 511;
inline constexpr int PushALeftLastBlock = 510;   // rows 24..31
inline constexpr int PushLPx = 10;
inline constexpr int PushAPx = 11;
// Built visible: PushL 0..4, NoP 0..7, every PushA.
inline constexpr int PushLBuiltVisible = 5;
inline constexpr int NoPBuiltVisible = 8;

// Creation (and tab) order: each entry makes `kind` members first..last (single controls: 0..0).
enum class Kind { PushL, PushA, NoP, LDbank, StaticText1, StaticText2, StaticText3, ButClose, StatC, PushSend, PushAll, ContList };
struct Creation
{
    Kind kind;
    int first;
    int last;
};
// step 0: tab positions 0..29
inline constexpr Creation CreationOrder[] = {
    {Kind::PushL, 0, 3}, {Kind::PushL, 5, 7}, {Kind::LDbank, 0, 0},
    {Kind::StaticText1, 0, 0}, {Kind::StaticText2, 0, 0}, {Kind::StaticText3, 0, 0},
    {Kind::PushA, 0, 3}, {Kind::PushA, 5, 7}, {Kind::ButClose, 0, 0}, {Kind::PushA, 4, 4},
    {Kind::PushL, 4, 4}, {Kind::StatC, 0, 0}, {Kind::PushSend, 0, 0}, {Kind::PushAll, 0, 0},
    {Kind::PushA, 8, 9}, {Kind::PushL, 8, 9}, {Kind::ContList, 0, 0}, {Kind::NoP, 0, 0},
// step 1: 30..59
    {Kind::NoP, 1, 9}, {Kind::PushA, 10, 15}, {Kind::PushL, 10, 15}, {Kind::NoP, 10, 15},
    {Kind::PushL, 16, 17}, {Kind::NoP, 16, 16},
// step 2: 60..89
    {Kind::NoP, 17, 17}, {Kind::PushL, 18, 23}, {Kind::NoP, 18, 23}, {Kind::PushA, 16, 31},
    {Kind::PushL, 24, 24},
// step 3: 90..104
    {Kind::PushL, 25, 31}, {Kind::NoP, 24, 31},
};

} // namespace PstLoaderLayout
