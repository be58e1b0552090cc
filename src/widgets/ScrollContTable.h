#pragma once
// Form geometry and settings of the editor bottom bar's two scroll bars.

namespace ScrollContTable {

struct BarRow
{
    int left;
    int top;
    int width;
    int height;
    int max;
    int largeChange;
    int slidSize;
};

//                                 left top width height max largeChange slidSize
inline constexpr BarRow SectionBar{   1,  0,  301,   15,  13,          1,     120};
inline constexpr BarRow ZoomBar   { 595,  0,  156,   15, 125,          5,      40};

inline constexpr int FormWidth = 950;
inline constexpr int FormHeight = 26;

} // namespace ScrollContTable
