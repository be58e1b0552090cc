#pragma once
// Incoming SysEx: the one dispatcher of complete messages from the instrument and the handlers
// of program dumps and edit-buffer dumps. The current bank and program (Cur_SBn, Cur_SPr) live
// in core/Program_Module.h; the bank-receive flag lives here.
#include <QByteArray>

class BankReceiveRun;

namespace Program_Module {

// True while a bank receive runs: program dumps then only fill the bank memory and drive the run.
extern bool Receive_ON;

// Dispatches one complete SysEx message (F0 … F7) by its type byte. Messages shorter than five
// bytes are dropped; the incoming-data guard is held for the whole dispatch and restored on
// every exit path.
void MIDIExclRec(const QByteArray &message);

// One of the instrument's own data dumps that the dispatcher reads: F0 10 5A, then type 02
// (program), 03 (edit buffer), 0F (globals) or 5C (play lists), and F7 at the end.
bool isInstrumentDump(const QByteArray &message);

// Program dump (type 02, 4695 bytes).
void Sound_Dump(const QByteArray &message);
// Edit-buffer dump (type 03, 4693 bytes).
void Panel_Dump(const QByteArray &message);

// The bank-receive run that program dumps report to while Receive_ON is set (set by the run).
void setBankReceiveRun(BankReceiveRun *run);
BankReceiveRun *bankReceiveRun();

} // namespace Program_Module
