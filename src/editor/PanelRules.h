#pragma once
// Which of the panel's alternate controls are shown follows the edit program: the free-running
// or the clock-synced rate knob of each LFO (sync bytes 64 and 65), and the auxiliary
// destination selector inside the envelope routing (shown while the routing is above 0).
// These are decided here whenever a parameter or a whole program changes, so the hit test of a
// section never depends on when that section was last painted. (The effect section's
// alternates follow the effect type in the catalogue, RIR_5_Module::AdaptEffectSection.)
#include <QtGlobal>

namespace PanelRules {

inline constexpr qint64 kLfo1Sync = 64;
inline constexpr qint64 kLfo2Sync = 65;
inline constexpr qint64 kLfo1Rate = 58;
inline constexpr qint64 kLfo2Rate = 59;
inline constexpr qint64 kLfo1SyncedRate = 68;
inline constexpr qint64 kLfo2SyncedRate = 69;
inline constexpr qint64 kEnvRouting = 89;
inline constexpr qint64 kAuxDestination = 90;

// The rate knobs of both LFOs from the edit program's sync bytes.
void applyLfoRates();
// The auxiliary destination from the routing control's value.
void applyAuxDestination();
// Every rule (after a whole program was shown, or a model switch rebuilt the LFO rows).
void applyAll();
// The rules that depend on parameter `number` (after a single change).
void parameterChanged(qint64 number);

} // namespace PanelRules
