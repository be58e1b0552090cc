/*
 * Defines the shared undo store and the window state, which starts as closed with an all-zero
 * frame.
 */
#include "sequencer/newUpdateModule.h"

namespace newUpdateModule {

UndoClass UNDO_PARAM;
bool SeqPFun_Win = false;
qint64 SeqGP_Left = 0;
qint64 SeqGP_Top = 0;
qint64 SeqGP_Width = 0;
qint64 SeqGP_Height = 0;

} // namespace newUpdateModule
