#include "sequencer/newUpdateModule.h"

namespace newUpdateModule {

UndoClass UNDO_PARAM;
bool SeqPFun_Win = false;

} // namespace newUpdateModule
