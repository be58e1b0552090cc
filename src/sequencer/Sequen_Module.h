#pragma once
// The sequencer editor's shared state: the current track every lane shows and edits, and the
// steps chosen for a velocity range edit.
#include <QtGlobal>
#include <array>

namespace Sequen_Module {

// Track 0..4 shown and edited by the lanes; the note grid draws the other tracks too.
extern qint64 Cur_Track;
// Steps chosen for a velocity range edit (the velocity lane only).
extern std::array<bool, 65> step_Selected;

// Makes the track current and has the editor redraw its lanes for it (SequencerHooks).
void SetCurTrack(qint64 track);

} // namespace Sequen_Module
