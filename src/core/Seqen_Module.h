#pragma once
// Byte indexes of the sequencer tracks in the program record, and the open flags of the
// sequencer windows.
#include <QtGlobal>

namespace Seqen_Module {

inline constexpr qint64 eM_SeqRestFlags(qint64 track) { return 190 + 8 * track; }
inline constexpr qint64 eM_SeqTieFlags(qint64 track) { return 230 + 8 * track; }
inline constexpr qint64 eM_StepNote(qint64 track) { return 270 + 64 * track; }
inline constexpr qint64 eM_StepVel(qint64 track) { return 590 + 64 * track; }

extern bool SeqWin_ON;     // the step-sequencer window is open
extern bool Seq_LibWin_ON; // the sequencer template window is open

} // namespace Seqen_Module
