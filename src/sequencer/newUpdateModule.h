#pragma once
// The undo store of the edit program and the open flag of the "Sequencer Functions" window.
#include "sequencer/UndoClass.h"

namespace newUpdateModule {

// Made at start-up (Constructor run by Services::makeUndoStore), kept for the whole run.
extern UndoClass UNDO_PARAM;
// True while the "Sequencer Functions" window is open.
extern bool SeqPFun_Win;
// The step-sequencer window's frame at its last close (memory only; all 0 until then).
extern qint64 SeqGP_Left;
extern qint64 SeqGP_Top;
extern qint64 SeqGP_Width;
extern qint64 SeqGP_Height;

} // namespace newUpdateModule
