#pragma once
// The texts of the bank-names window and its export by category, from the bank memory.
// Listing rows keep the 20 stored name bytes (Latin-1, byte for byte), so category labels
// line up in a fixed-width font. Reading a name or category repairs the bank memory's program
// as the program object does (name bytes below 20 become blanks, a category above 15 becomes 0).
#include <QByteArray>
#include <QString>
#include <vector>

class QVL_PROGRAM;

namespace BankListing {

inline constexpr int UserBanks = 16;
inline constexpr int ProgramsPerBank = 16;
inline constexpr int Categories = 16;

// "Bank U-1", an empty line, then one row per slot: "01 " when `numbers`, the 20-byte name,
// "    " and the category label when `categories` and the category is above 0.
QString PrintBank(int bank, bool numbers, bool categories);
// The listings of banks first .. first + 15, each followed by two line ends.
QString PrintBanks(int first, bool numbers, bool categories);

// Copies of the 256 user programs, category 0 first, then 1 .. 15, each group in bank order.
std::vector<QVL_PROGRAM> SortedUserPrograms();
// Entry 16j + k of the list as the program dump of bank j, program k, for j, k 0..15: 1,201,920
// bytes. A list shorter than 256 gives an empty block.
QByteArray SaveAllBanksasSysexFile_A(const std::vector<QVL_PROGRAM> &list);

} // namespace BankListing
