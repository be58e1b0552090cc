/*
 * Defines the selection variables, which start at bank 0, program 0.
 */
#include "core/Program_Module.h"

namespace Program_Module {

qint64 Cur_SBn = 0;
qint64 Cur_SPr = 0;

} // namespace Program_Module
