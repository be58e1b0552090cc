#pragma once
// Colours the step-sequencer lanes, rows and rulers share (opaque RGB).
#include <QColor>

namespace SeqLaneLook {

inline const QColor PanelFill(66, 62, 68);     // rulers, pen-mode selector, velocity legend
inline const QColor GridLine(45, 43, 38);      // note grid and step ruler
inline const QColor ColumnFill(12, 12, 12);    // velocity lane and caption rows
inline const QColor Separator(78, 78, 78);     // right edge of a lane column
inline const QColor CaptionText(211, 211, 211);

} // namespace SeqLaneLook
