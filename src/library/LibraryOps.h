#pragma once
// What the library list does to the library, apart from its own rows: adding, deleting,
// moving, copying, a new library, the selection captions, auditioning and writing library
// programs into a bank. The list (and its hosts) hand in their selected rows; each operation
// that changes the library or its current category ends with LibraryHooks::libraryChanged.
#include "core/QVL_PROGRAM.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace LibraryOps {

// "-" for an empty category, else "(count)".
QString fun_getCatSizeString(qint64 category);
// A 4096-byte record into the category, which becomes current; anything else is ignored.
void fun_Add_Program(const QByteArray &block, qint64 category);
// Copies of bank programs: into `category`, or each into its own when category < 0.
void fun_Add_ProgramsFromBankToLIB(const QList<qint64> &slotList, qint64 bank, qint64 category);
void fun_Add_ProgramsToCat(const QList<QVL_PROGRAM> &programs, qint64 category);
// The 16 programs of the current bank after the sort question; false when cancelled.
bool fun_Add_BankToLib();
void fun_Add_FromCopyToLib(qint64 category);
void fun_Add_FromDragToLib(qint64 category);
void fun_DeleteSelected(const QList<qint64> &rows);
void fun_DeleteCurrentCat();
void fun_Delete_All();
// Offers to save; empties the library only after a save that happened, or on "&NO".
void fun_New_Library();
void fun_MoveFromCurCatToOtherCat(const QList<qint64> &rows, qint64 category);
void fun_CopyProgramsFromLib(const QList<qint64> &rows);
void Select_CurCat(qint64 category);

// "3  <name of row 2>" for one row; first and last joined by " ... " for several.
QString selectionLabel(const QList<qint64> &rows);
// The context menu texts for the selected rows (empty texts are left out by the menu).
QStringList popUpTexts(const QList<qint64> &rows);
enum PopUpEntry { PopCopy = 0, PopPaste, PopCut, PopDelete, PopRename, PopSeparator, PopSelectAll };

// Sends item `row` of the current category to the edit buffer with GONOT raised (an audition).
void audition(qint64 row);
// Library programs of the selected rows into the current bank from slot `first` on.
void fun_WriteProgramsFromLib(qint64 first, const QList<qint64> &rows);

} // namespace LibraryOps
