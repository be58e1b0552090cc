#pragma once
// The steps that both bank managers (the bank manager window and the speech bank view) take
// between the current bank and the library; each caller redraws its own lists afterwards.
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class ListBox_ProgLib_Class;
class QLineEdit;
class QWidget;

namespace BankLibraryOps {

// After the New Bank question: true to go on. "&OK" goes on only when the bank file was really
// written; "&NO" goes on without saving; "&Cancel" stops.
bool Bank_Warning(int bank);
// New Bank: asks whether to save the bank first, then resets its 16 programs to the init sound
// in the bank memory (nothing is sent) and has every view of that bank redrawn. True when reset.
bool NewBank(int bank);
// Adds the generator's top offspring that really exist to the library's current category;
// "Nothing to paste!" when the generator never opened or holds none. True when any was added.
bool CopyFromTopToLib();
// Adds the given slots of the bank to the library: one program into its own category, several
// after "Sort programs into corresponding library categories?" (OK each into its own, NO all
// into the first, Cancel none).
void Add_FromBankToLib(const QList<qint64> &rows, qint64 bank);
// Stores a category's new name (2 to 20 bytes, longer cut); the stored name, or a null string
// when the name or the category was refused.
QString RenameCategory(const QString &name, qint64 cat);
// Opens a window's category rename field over `box`, 170 wide, holding the category's name all
// selected and focused.
void openCategoryField(QLineEdit &field, const QWidget &box, qint64 cat);

// A category box's name menu: "Paste: …" (with a copy buffer), "Clear <name> Category" (when
// it holds programs), "Rename -<name>- Category", "Reset Category Name to -<default>-" (when
// renamed). Paste and Clear are carried out here; the caller shows the library again after
// Pasted or Cleared, opens its rename field after Rename and renames after Reset.
enum class CategoryChoice { None, Pasted, Cleared, Rename, Reset };
QStringList categoryMenuRows(int cat);
CategoryChoice categoryMenu(int cat, const QPoint &globalPos);
// A program drag dropped on category box cat: library programs move into that category, any
// other list's programs are appended to it. Nothing happens unless the controller still holds
// the live drag of this process that carries the tag.
void dropOnCategory(ListBox_ProgLib_Class &libGrid, int cat, const QString &tag);

} // namespace BankLibraryOps
