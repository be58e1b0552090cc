#pragma once
// The presets pop-up of an XY pad: every preset by name, tagged with its index.
#include <QPoint>
#include <QtGlobal>

class PadPresetClass;

namespace PadPresetPopup {

// Shows the presets at the screen position; the chosen index, or -1 when dismissed. The
// current preset stays as it is.
qint64 Select_Preset(const PadPresetClass &presets, const QPoint &at);

} // namespace PadPresetPopup
