#pragma once
// The sequencer-template window's bar: File (template files, whole user or factory banks as
// templates through the arrays LoadfromUSER / LoadfromFACTORY, Index 0–15, Exit on Esc), Edit
// (add, copy, paste, delete, clear) and Sequencer (show, play, record, Clock Divide, Send).
// "Clock Divide" carries Index 1 and has no handler anywhere: it always shows disabled.
#include "menus/MenuBar.h"

namespace MenuSeqTemplBar {

MenuBar &MenuSeqTemplBar();

} // namespace MenuSeqTemplBar
