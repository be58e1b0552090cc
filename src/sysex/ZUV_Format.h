#pragma once
// The 16 program dumps of a bank as one list, from which bank files and bank exports are made.
#include <QByteArray>
#include <QList>

class QVL_PROGRAM;

namespace ZUV_Format {

// The list of program dumps, one message each, in the order they were appended.
extern QList<QByteArray> Q_BANK_Q;

// Appends the program dump of `program` for (bank, prog); a dump that cannot be built (slot out
// of range, record not whole) is not appended, and the result is false.
bool Format_Program_Set(const QVL_PROGRAM &program, int bank, int prog);
// Appends the 16 dumps of bank memory bank `bank` (programs 0..15); with `fresh` the list is
// emptied first. Returns the number of dumps appended.
int Format_Program_Bank(int bank, bool fresh);

} // namespace ZUV_Format
