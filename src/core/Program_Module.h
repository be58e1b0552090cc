#pragma once
// The instrument's current bank and program, as the editor last selected or received them.
#include <QtGlobal>

namespace Program_Module {

extern qint64 Cur_SBn; // bank 0..31
extern qint64 Cur_SPr; // program 0..15

} // namespace Program_Module
