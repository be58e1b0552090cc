#pragma once
// What a pick of the patch maker does to the edit program, and the status texts that tell it.
// Picker 0 takes a whole program (all but name and category); pickers 1..22 take one parameter
// group of the catalogue (a FILTER pick brings the cutoff's and the filter state's high bytes
// along with their low bytes).
#include <QString>

class QVL_PROGRAM;

namespace PatchAssembly {

inline constexpr int WholeProgram = 0;
inline constexpr int LastGroup = 22;
// A whole-program pick sets pickers 1..18 to the same program (not the last four groups).
inline constexpr int GroupsFollowingWhole = 18;

// Copies the picked part of `source` into `edit`.
void applyPick(int group, const QVL_PROGRAM &source, QVL_PROGRAM &edit);

// The group's name in lower case ("mixer"); empty for a number without a group.
QString lowerGroupName(int group);
// "Replace mixer group  with parameters from  U-2 P5  Name"
QString groupPickText(int group, const QString &label, const QVL_PROGRAM &source);
// "Replace with Voice  form: U-2 P5  Name"
QString wholePickText(const QString &label, const QVL_PROGRAM &source);
// "Replace mixer group with paramers from voice A U-2 P5 <20 name characters>"
QString groupHoverText(int group, const QString &label, const QString &layer, const QVL_PROGRAM &source);
// "Replace current voice with the voice form: U-2 P5  Name"
QString wholeHoverText(const QString &label, const QVL_PROGRAM &source);

} // namespace PatchAssembly
