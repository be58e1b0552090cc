#pragma once
// Design geometry of the program edit area's controls, in creation order. The main window moves
// every section out of sight when it opens and the editor layout places them; these rows hold
// only until then.
namespace EditAConDesignTable {

// Placeholder geometry of the sections until the first layout moves them.
struct DesignRect
{
    int index, left, top, width, height;
};
//                                  index  left  top  width height
inline constexpr DesignRect kSectionRows[] = {
    {  6, 213,  86,  87, 27 },
    {  1,  18,  14, 188, 27 },
    {  3, 440, 185, 423, 187 },
    {  4,  85,  47,  36, 16 },
    {  5, 133,  47,  40, 27 },
    {  7, 213,  47, 103, 27 },
    {  8, 325,  86, 103, 21 },
    {  9, 333,  47, 107, 21 },
    { 11, 482,  86,  80, 21 },
    { 12, 613,  54,  80, 20 },
    { 13, 133, 130,  23, 53 },
    { 14, 161, 130,  40, 49 },
    { 10, 473,  47, 107, 27 },
    { 15, 213, 136,  37, 47 },
    { 16, 281, 151,  40, 16 },
    {  2,  18,  47,  24, 27 },
    { 17, 301, 171,  40, 16 },
    { 18, 322, 195,  40, 16 },
    // the display is made here, then sections 19 and 20
    { 19,  18, 402, 698, 62 },
    { 20, 342, 215,  40, 16 },
};
inline constexpr int kSectionsBeforeDisplay = 18;
// The display and the two envelope graphs.
//                                      index  left  top  width height
inline constexpr DesignRect kDisplay = {  0,    76,  274,  240,   70 };
inline constexpr DesignRect kEnvB    = {  0,   380,  -29,   25,   10 };
inline constexpr DesignRect kEnvA    = {  0,   281,  -29,   33,    9 };

} // namespace EditAConDesignTable
