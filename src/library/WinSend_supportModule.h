#pragma once
// Captions of program-slot ranges, shared by the bank lists and the transfer windows.
#include <QString>

namespace WinSend_supportModule {

// "U-1 02  Name" for one slot; "A and B" for two neighbours; "A... to B" otherwise. Banks are
// clamped to 0..31 and programs to 0..15.
QString String_ProgramRange(qint64 bank1, qint64 program1, qint64 bank2, qint64 program2);

} // namespace WinSend_supportModule
