#pragma once
// The exclusion panel's geometry and its group LEDs, as tables: where each control stands, which
// parameter group each LED switches and which LEDs are shown. Pixels at zoom 1.
#include <array>

namespace GenFiltersLayout {

inline constexpr int PanelWidth = 387;
inline constexpr int PanelHeight = 610;
inline constexpr unsigned BackColor = 0x202223;
inline constexpr unsigned TextColor = 0xF7F7F7;
inline constexpr int TextPixelSize = 11;

//                                    left  top  width height
inline constexpr int GridLeft = 160,  GridTop = 57,  GridWidth = 194, GridHeight = 288;
inline constexpr int ScrollLeft = 358, ScrollTop = 57, ScrollWidth = 16, ScrollHeight = 100;
inline constexpr int AddLeft = 160,   AddTop = 2,    ButtonWidth = 92, ButtonHeight = 18;
inline constexpr int WriteLeft = 255, WriteTop = 2;
inline constexpr int ResetLeft = 35,  ResetWidth = 80, ResetHeight = 15;
inline constexpr int LedLeft = 2,     LedWidth = 146, LedHeight = 13;

// LEDs stack from the list's top: LED i at +19 i, the name LED at +460, "Reset All" at +486.
inline constexpr int LedPitch = 19;
inline constexpr int NameLedOffset = 460;
inline constexpr int ResetOffset = 486;
// Label beside an LED: x from the LEDs' left, baseline from the LED's top.
inline constexpr int LabelDx = 23;
inline constexpr int LabelDy = 12;

// The name LED and its pseudo-group (the twenty program-name characters).
inline constexpr int NameLed = 100;
inline constexpr int NameGroup = 100;
inline constexpr int HighestLedIndex = 120; // LED states 0..120 are reset and restored

struct LedRow
{
    int index;
    int group;
    bool shown;
};
// Two switches each for KEY SPLIT and MISCELLANEOUS, each with its own lit state; 22 and 23
// are hidden spares.
inline constexpr std::array<LedRow, 25> Leds = {{
    {0, 1, true},   {1, 2, true},   {2, 3, true},   {3, 4, true},   {4, 5, true},
    {5, 6, true},   {6, 7, true},   {7, 8, true},   {8, 11, true},  {9, 12, true},
    {10, 9, true},  {11, 13, true}, {12, 14, true}, {13, 15, true}, {14, 16, true},
    {15, 20, true}, {16, 17, true}, {17, 18, true}, {18, 19, true}, {19, 16, true},
    {20, 17, true}, {21, 10, true}, {22, 19, false}, {23, 10, false}, {NameLed, NameGroup, true},
}};

} // namespace GenFiltersLayout
