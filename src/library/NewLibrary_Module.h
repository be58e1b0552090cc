#pragma once
// The library's shared globals: the one store, the fixed category names, the row height of the
// program lists and the bank-and-program caption.
#include <QString>

class Library_Class;

namespace NewLibrary_Module {

// The one library store; an empty store until makeLibrary() runs at start.
Library_Class &PLIB();
// Start-up step: a fresh store that reads "zedave.ini".
void makeLibrary();
// A fresh empty store that reads nothing (tests).
void resetLibrary();

// "- Not Assigned -" … "SFX" for 0..15; empty otherwise.
QString Default_Category(qint64 category);
// True when `name` is the category's default name, byte for byte: a name that differs from it
// only in case ("BASS") is one the musician gave. The one test of it, for the menu's reset and
// for an import that takes a file's name only for a category the musician has not named.
bool isDefaultCategoryName(qint64 category, const QString &name);
extern QString SYNTH_NAME;   // "RIR-5"
extern qint64 RowsHeight;    // row height of every program list: 48, 32 or 20
// True from the bank manager window's open to its close (its close box only hides it, so it
// stays set until the quit): the library's refreshes reach that window only while it is set.
extern bool Win_Lib_prg;
inline constexpr qint64 RowExpanded = 48;
inline constexpr qint64 RowNamesCategory = 32;
inline constexpr qint64 RowNamesOnly = 20;
// "U-1 Prog 5": the bank's short name, " Prog ", program + 1.
QString Format_BankProg(qint64 bank, qint64 program);
// "U-1".."U-G", "F-1".."F-G" and "USER 1".."FACTORY G" for banks 0..31.
QString Bank_Name_Short(qint64 bank);
QString Bank_Name_Long(qint64 bank);
// "U-1 03": the short bank name, a blank and program + 1 as two digits (progress and captions).
QString Bank_Prog_Name_Short(qint64 bank, qint64 program);

// The title and question of a write into slots first..last of a bank: for one slot it names
// the program there now ("U-1 Prog 5 Warm Pad in the Bank?"), for several the first and last slot.
struct WriteQuestion
{
    QString title;
    QString text;
};
WriteQuestion writeQuestion(qint64 bank, qint64 first, qint64 last);

} // namespace NewLibrary_Module
