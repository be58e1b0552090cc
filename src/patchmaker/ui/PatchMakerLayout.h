#pragma once
// Places of the patch maker's controls in its 748 × 547 face (below the menu bar), in pixels.
#include <QPoint>
#include <QRect>

namespace PatchMakerLayout {

inline constexpr int Width = 748;
inline constexpr int Height = 547;
inline constexpr unsigned Background = 0x202223;
inline constexpr unsigned LabelColour = 0xE0E0E0;
inline constexpr unsigned HintColour = 0xE5E5E5;

// Picker i (0 the whole voice, 1..22 the groups) and the label left of it; each picker 240 × 22,
// each group label 100 × 20. The right column skips the row at 354.
struct Row
{
    QPoint label;
    QPoint picker;
};
inline constexpr Row Rows[23] = {
    {{23, 92}, {113, 92}},
    {{10, 177}, {118, 177}}, {{10, 202}, {118, 202}}, {{10, 227}, {118, 227}}, {{10, 252}, {118, 252}},
    {{10, 278}, {118, 278}}, {{10, 304}, {118, 304}}, {{10, 329}, {118, 329}}, {{10, 354}, {118, 354}},
    {{10, 379}, {118, 379}}, {{10, 404}, {118, 404}}, {{10, 430}, {118, 430}}, {{10, 455}, {118, 455}},
    {{381, 177}, {490, 177}}, {{381, 202}, {490, 202}}, {{381, 227}, {490, 227}}, {{381, 252}, {490, 252}},
    {{381, 278}, {490, 278}}, {{381, 304}, {490, 304}}, {{381, 329}, {490, 329}}, {{381, 379}, {490, 379}},
    {{381, 404}, {490, 404}}, {{381, 430}, {490, 430}},
};
inline constexpr int PickerWidth = 240, PickerHeight = 22;
inline constexpr int GroupLabelWidth = 100, GroupLabelHeight = 20;
inline constexpr QRect VoiceLabel{23, 92, 70, 20};

inline constexpr QRect StatH{417, 18, 324, 28};
inline constexpr QRect ButClose{657, 518, 60, 18};
inline constexpr QRect ButWrite{547, 3, 80, 18};
inline constexpr QRect ButAdd{417, 3, 120, 18};
inline constexpr QRect OledBuilt{113, 3, 240, 70};
inline constexpr QRect VOLX{381, 77, 68, 88};
inline constexpr QRect BPMX{577, 77, 68, 88};
inline constexpr QRect ARPX{657, 88, 65, 50};
inline constexpr QRect SEQX{500, 88, 65, 50};
inline constexpr QPoint VOLX_L{437, 66};
inline constexpr QPoint BPMX_L{632, 66};
inline constexpr QPoint ARPX_L{710, 77};
inline constexpr QPoint SEQX_L{553, 77};

// The status line: a strip of the panel picture, text at x 2 with its baseline at 10.
inline constexpr QRect Status{110, 496, 624, 14};
inline constexpr int StatusTextX = 2;
inline constexpr int StatusBaseline = 10;
inline constexpr int StatusPixels = 12;

inline constexpr int SendDelayMs = 200;

// The three live parameters.
inline constexpr int Volume = 93;
inline constexpr int Tempo = 157;
inline constexpr int Arpeggiator = 183;
inline constexpr int KnobSection = 88;

} // namespace PatchMakerLayout
