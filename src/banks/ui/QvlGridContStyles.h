#pragma once
// The two row layouts of the program grid. Style 0: a tall row (46 px) with eight texts on three
// lines; style 1: a one-line row (22 px) with the slot label and the name. Column widths only
// find the column under the mouse; text lefts and baselines place the texts (columns 3..7 of
// style 0 are small texts on the first line, listed in this order, not by position).
#include <QColor>

namespace QvlGridContStyles {

struct Column
{
    int width;
    int textSize;   // pixels
    int textLeft;
    int textTop;    // baseline from the row's top
    QColor fore;
    QColor foreSelected;
};

struct Style
{
    int rowHeight;
    int lastColumn;
    Column columns[8];
};

// column  width size left  top  fore              fore when selected
inline const Style Tall{46, 7, {
    {40,  12,   6, 13, {239, 239, 239}, {255, 255, 255}},
    {140, 12,   6, 27, {239, 239, 239}, {255, 255, 255}},
    {140, 11, 116, 41, { 97, 208, 218}, { 97, 208, 218}},
    {20,  10, 150, 13, {240, 214, 179}, {255, 255, 255}},
    {20,  10, 145, 13, {225, 131,  36}, {225, 131,  36}},
    {20,  10, 125, 13, {155,  65, 237}, {155,  65, 237}},
    {20,  10, 167, 13, {215, 192, 104}, {215, 192, 104}},
    {20,  10, 185, 13, {111, 154, 208}, {111, 154, 208}},
}};

inline const Style OneLine{22, 1, {
    {40,  12,   4, 13, {239, 239, 239}, {255, 255, 255}},
    {140, 12,  64, 13, {255, 255, 255}, {255, 255, 255}},
}};

// Both styles: the selected row's fill and the grid lines.
inline const QColor SelectedBack(78, 78, 78);
inline const QColor GridLines(124, 124, 124);
// The scroll track and its frame.
inline const QColor Track(69, 69, 69);
inline const QColor TrackFrame(133, 133, 133);

} // namespace QvlGridContStyles
