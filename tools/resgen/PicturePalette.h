#pragma once
// The colours of every generated picture: a dark front panel the same grey as the section
// canvases, silver controls, amber LEDs, blue-black LCD fields with light blue text and red
// seven-segment digits.
#include <QColor>

namespace PicturePalette {

inline const QColor PanelDark(0x22, 0x22, 0x22); // the section canvases' background
inline const QColor PanelLine(0x3A, 0x3A, 0x3A);
inline const QColor Silver(0xC8, 0xCC, 0xD0);
inline const QColor SilverDark(0x80, 0x86, 0x8C);
inline const QColor LcdBack(0x0C, 0x12, 0x1C);
inline const QColor LcdGrid(0x1E, 0x2C, 0x3C);
inline const QColor LcdText(0x9F, 0xE0, 0xFF);
inline const QColor LedAmber(0xFF, 0xA8, 0x20);
inline const QColor LedOffColour(0x4A, 0x30, 0x12);
inline const QColor White(0xF4, 0xF4, 0xF4);
inline const QColor SegmentOn(0xFF, 0x3C, 0x28);
inline const QColor SegmentOff(0x2E, 0x0A, 0x08);

} // namespace PicturePalette
