#pragma once
// Design places of the sound generator pane's controls (left, top, width, height), in pixels
// from the pane's top-left corner, for a pane of 1147 × 600. Only the two lists and GFT follow
// the pane's height at run time.
#include "generator/ui/ParentSources.h"

#include <QRect>

namespace SndMutLayout {

inline constexpr int DesignWidth = 1147;
inline constexpr int DesignHeight = 600;

inline QRect ButGen(int i) { return {6 + 103 * i, 2, 100, 18}; }
inline constexpr QRect AutoA{420, 3, 15, 15};
// Parent source buttons: the bank grid, then "Arps", "By Category" and "From Kids"; BUT_D
// repeats BUT_M 284 to the right, its source row one pixel higher.
inline QRect parentButton(int i, bool daddy)
{
    const int dx = daddy ? 284 : 0;
    if (i >= 0 && i < ParentSources::BankButtons)
        return {7 + dx + 27 * (i % 8), 28 + 22 * (i / 8), 26, 18};
    const int top = daddy ? 115 : 116;
    switch (i) {
    case ParentSources::Arps: return {7 + dx, top, 53, 18};
    case ParentSources::ByCategory: return {61 + dx, top, 80, 18};
    case ParentSources::FromKids: return {142 + dx, top, 80, 18};
    default: return {};
    }
}
inline constexpr QRect PrGM{6, 156, 216, 133};
inline constexpr QRect PrGD{289, 156, 217, 133};
inline constexpr QRect BUT_CT{448, 294, 49, 18};
inline constexpr QRect List_Kids{6, 316, 226, 240};
inline constexpr QRect AButton{248, 343, 28, 84};
inline constexpr QRect Top_List{289, 316, 226, 240};
inline constexpr QRect GFT{541, 0, 381, 556};
inline constexpr QRect PadC{931, 30, 184, 370};

// The lists' columns and rows.
inline constexpr int NumberColumn = 45;
inline constexpr int NameColumn = 170;
inline constexpr int ListRowHeight = 22;
inline constexpr int ListTextPixels = 12;

// The painted labels: "Helvetical" 11 px in 0xF7F7F7, each at its control's place.
inline constexpr int LabelPixels = 11;
inline constexpr int LabelInset = 8;
inline constexpr int LabelLift = 5;
inline constexpr int AutoLabelInset = 23;
inline constexpr int AutoLabelDrop = 12;

// Room kept under the lists and GFT.
inline constexpr int BottomMargin = 20;
inline constexpr int MinHeight = 10;

} // namespace SndMutLayout
