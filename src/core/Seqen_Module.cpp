/*
 * Defines the module's two shared window flags, both false at start.
 */
#include "core/Seqen_Module.h"

namespace Seqen_Module {

bool SeqWin_ON = false;
bool Seq_LibWin_ON = false;

} // namespace Seqen_Module
