#pragma once
// The contextual menu of a panel section: copy the section's parameter group of the edit
// program to the section's own clipboard entry, paste it back, or reset the group to the
// program selected in the bank memory. Paste and reset show the whole program and send it to
// the instrument as one edit-buffer dump. The sequencer section works on the sequencer bytes.
#include <QList>
#include <QString>

#include "widgets/PopupMenu.h"
class Section_Class;

namespace SectionMenu {

inline constexpr int kTagCopy = 1;
inline constexpr int kTagPaste = 2;
inline constexpr int kTagReset = 4;

// The menu's entries for a section; empty when the section has no group name (no menu).
QList<PopupEntry> entries(int section);
// Shows the menu at the mouse position (moved left by xOffset) and runs the choice.
void PopParMenu(Section_Class &section, int xOffset);
// Runs a chosen tag for a section; any other tag does nothing.
void runChoice(int section, int tag);

} // namespace SectionMenu
