/*
 * Holds the shared track selection; a track outside 0 to 4 is ignored, and a valid one is stored
 * before the hook runs, so listeners already read the new value.
 */
#include "sequencer/Sequen_Module.h"

#include "sequencer/SequencerHooks.h"

namespace Sequen_Module {

qint64 Cur_Track = 0;
std::array<bool, 65> step_Selected{};

void SetCurTrack(qint64 track)
{
    if (track < 0 || track > 4)
        return;
    Cur_Track = track;
    SequencerHooks::currentTrackChanged(track);
}

} // namespace Sequen_Module
