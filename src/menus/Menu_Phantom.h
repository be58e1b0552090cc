#pragma once
// The phantom-bank window's bar. File: the collection (new, load, save), "Load Banks From"
// (a file, a user or factory bank of the bank memory through the array UserBankBank, Index
// 0–31, the generator's top offspring), "Export Bank as SysEx File " (array ExportBankSyx,
// 0–31) and Close. Edit: copy, paste, fetch, initialize programs, remove and add banks. MIDI:
// dump the bank shown into any instrument bank (array DumptoUserBank, 0–31). Every Index is
// handed on unchanged: 16 is F-1, 31 is F-G.
#include "menus/MenuBar.h"

namespace Menu_Phantom {

MenuBar &Menu_Phantom();

// The window's open: members i of UserBankBank, ExportBankSyx and DumptoUserBank read
// "Bank " and bank i's short label ("Bank U-1" … "Bank U-G", "Bank F-1" … "Bank F-G").
void labelBanks(MenuBar &bar);
// Every switch of the window's view: the ten items that only make sense on the phantom banks
// are shown in the phantom-bank view and hidden in the factory-bank view (their shortcuts stay).
void followView(MenuBar &bar, bool phantomView);

} // namespace Menu_Phantom
