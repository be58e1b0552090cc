#pragma once
// Design places of the morpher pane's controls (left, top, width, height), in pixels from the
// pane's top-left corner, for a pane of 1000 × 632. Only the two pickers and GFT follow the
// pane's height at run time.
#include "generator/ui/ParentSources.h"

#include <QRect>

namespace MorpherLayout {

inline constexpr int DesignWidth = 1000;
inline constexpr int DesignHeight = 632;

inline constexpr QRect GFT{641, 0, 378, 620};
inline constexpr QRect SCR{172, 150, 280, 16};
// Source buttons: the bank grid (21 pixels down), then "Arps" and "By Category"; BUT_B repeats
// BUT_A 407 to the right, its "By Category" one pixel nearer and narrower.
inline QRect sourceButton(int i, bool sideB)
{
    const int dx = sideB ? 407 : 0;
    if (i >= 0 && i < ParentSources::BankButtons)
        return {11 + dx + 27 * (i % 8), 175 + 21 * (i / 8), 26, 18};
    if (i == ParentSources::Arps)
        return {11 + dx, 259, 40, 18};
    if (i == ParentSources::ByCategory)
        return sideB ? QRect(460, 259, 82, 18) : QRect(54, 259, 83, 18);
    return {};
}
inline constexpr QRect PrGA{10, 285, 216, 322};
inline constexpr QRect PrGB{418, 285, 210, 322};
inline constexpr QRect PadC{230, 247, 184, 360};
inline constexpr QRect ResetMBut{145, 263, 76, 13};
inline constexpr QRect ResetDBut{552, 263, 76, 13};
inline constexpr QRect mLabelT{233, 175, 163, 16};
inline constexpr QRect mLabelM{233, 195, 163, 16};
inline constexpr QRect mLabelB{233, 215, 163, 16};
// The graph's place in the form; its opening moves it to Graph.
inline constexpr QRect Morph_Screen{268, 34, 100, 100};
inline constexpr QRect Graph{10, 10, 607, 130};

inline constexpr int LabelPixels = 12;
inline constexpr int SendDelayMs = 100;
inline constexpr int SliderMax = 100;
inline constexpr int SliderStep = 10;
inline constexpr int PickerBottomMargin = 10;
inline constexpr int MinHeight = 10;

// The default preset of the first showing: U-5 03 to U-5 04 at 41 %, pad preset 1.
inline constexpr int PresetBankA = 4, PresetRowA = 2, PresetBankB = 4, PresetRowB = 3;
inline constexpr int PresetPosition = 41, PresetPad = 1;

} // namespace MorpherLayout
