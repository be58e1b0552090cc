#pragma once
// What the generator's and the morpher's parent columns share: the source buttons above each
// program picker (banks 0..31, "Arps", "By Category", "From Kids"), the fill a source button
// asks of its picker, the picker's cell texts, and the audition of a chosen program.
#include <QString>
#include <map>

class QVL_PROGRAM;
class QvLBut;
class QvlGridCont;
class QWidget;

namespace ParentSources {

inline constexpr int BankButtons = 32;
inline constexpr int Arps = 34;
inline constexpr int ByCategory = 35;
inline constexpr int FromKids = 36;

// A control array of source buttons: index -> button (no 32 or 33).
using ButtonArray = std::map<int, QvLBut *>;

// "U-1" .. "F-G" for 0..31, "Arps", "By Category", "From Kids"; empty for any other index.
QString captionOf(int index);
// Makes one element: created with "BANKS" and command 0, no focus; its opening makes it a plain
// push button raising Changed (style 202) captioned by its index.
QvLBut *makeButton(QWidget *parent, int index);
// The button of an index, or null where the array has none.
QvLBut *at(const ButtonArray &array, int index);

// Fills the picker from the source of a button index; nothing for an index without a source.
void fill(int index, QvlGridCont &grid);
// A picker cell: column 0 the bank-and-program label, 1 the untrimmed name, else empty.
QString cellText(const QvlGridCont &grid, int row, int column);
// The program a picker row stands for; null for a row outside the list.
QVL_PROGRAM *programAt(const QvlGridCont &grid, int row);

// Sends a complete program to the instrument as its edit buffer and makes it the edit program,
// with GONOT raised around it so that the panel's redraw sends nothing. An incomplete program
// is passed over.
void audition(const QVL_PROGRAM &program);

} // namespace ParentSources
