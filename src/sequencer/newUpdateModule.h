#pragma once
// The undo store of the edit program and the open flag of the "Sequencer Functions" window.
#include "sequencer/UndoClass.h"

namespace newUpdateModule {

// Made at start-up (Constructor run by Services::makeUndoStore), kept for the whole run.
extern UndoClass UNDO_PARAM;
// True while the "Sequencer Functions" window is open.
extern bool SeqPFun_Win;

} // namespace newUpdateModule
