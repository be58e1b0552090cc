#pragma once
// The program snapshots: whole-program copies taken when the user asks ("Add Snapshot", a paste
// of the copy buffer, a loaded snapshot file), kept in memory for the session. Entries at or past
// SnapPrgCount are not snapshots (the list is cleared by resetting the count).
#include "core/QVL_PROGRAM.h"

#include <QByteArray>
#include <QList>
#include <functional>

namespace QSnapShots {

extern QList<QVL_PROGRAM> SnapPrg;
extern qint64 SnapPrgCount;

// Appends a copy of a whole 4096-byte program as the last snapshot and beeps once; anything
// else is not taken. Tells the Snapshots window (when it exists) to add the row.
void AddSnapShot(const QVL_PROGRAM &program);
// A snapshot that the window's operations may act on: below the count and a whole record.
bool isValid(qint64 index);
// The records of snapshots 0..SnapPrgCount-1, for the snapshot file.
QList<QByteArray> records();
// Empties the list (the window's "Clear the list").
void clear();

// The Snapshots window's row for a snapshot just added (set while the window exists).
extern std::function<void(qint64 index)> rowAdded;

} // namespace QSnapShots
