#pragma once
// The editor's two command dispatchers, shared by the menu handlers, the panel's command buttons
// and the other windows: a command by name (EditorsListMenu) and a window or view by access code
// (AccessPRO). Names and codes outside the tables do nothing.
#include <QString>
#include <functional>

namespace ModPop {

// Access codes.
inline constexpr int kBankManager = 501;
inline constexpr int kGenerator = 503;
inline constexpr int kMorpher = 505;
inline constexpr int kSnapshots = 506;
inline constexpr int kPhantomBanks = 508;
inline constexpr int kAddSnapshot = 800;

// "Receive", "Send", "Snap", "Write", "Layer A", "Controls", "Global", "Piano", "Pad", "MIDI",
// "Save All", "Load All", "Morpher", "Genetics", "Banks".
void EditorsListMenu(const QString &name);
// 501 bank manager (nothing in speech mode), 503 generator, 505 morpher, 506 snapshots,
// 508 phantom banks, 800 a snapshot of the edit program. `a` and `b` are not read.
void AccessPRO(int code, int a, int b);

// The windows of other subsystems that the dispatchers open (those folders link above this one).
// The application wires every hook; only a test that builds the main window alone leaves one
// unset, and then the main window leaves its menu item without a handler (shown disabled).
struct Hooks
{
    std::function<void()> showBankManager;  // P_BANK
    std::function<void()> showSnapshots;    // SNAP
    std::function<void()> showPhantomBanks; // PhanSnd
    std::function<void()> addSnapshot;      // QSnapShots::AddSnapShot(edit program), then a beep
    std::function<void()> showPiano;        // VPiano: centred the first time, else where it was
    std::function<void()> showPad;          // MousePad: the same
    std::function<void()> showSequencerTemplates; // Seq_Lib_Win
    std::function<void()> showFilterTemplates;    // Flt_Lib_Win
    std::function<void()> showSysexSaver;   // PstSaver: banks chosen there, saved as one SysEx file
    std::function<void()> showSearch;       // ProgSearch
    std::function<void()> showBankNames;    // BankPreview ("Program Bank Names")
    std::function<void()> showPatchMaker;   // PatchMaker: built when none exists, brought to the front
};
Hooks &hooks();
// Puts every hook back to its default (tests).
void resetHooks();

} // namespace ModPop

#include "widgets/PopupMenu.h"

namespace ModPop {

// Program-slot actions: 1 copy slot, 2 copy the instrument's edit buffer, 3 paste into the edit
// program, 4 paste into `bank` from slot `program` on, 5 save slot to a file, 6 and 15 load a
// program file into the edit program, 7 initialize slot, 8 initialize the edit program,
// 9 rename slot, 11 edit the current program, 12 save the instrument's edit buffer. Others do
// nothing. Slot actions (1, 4, 5, 7, 9) read bank and program.
void ProgramListMenu(int action, int bank, int program);

// The bank-slot context menu: its entries (each tagged with its action; "-" separators), and
// the menu popped up at the pointer, whose choice runs on (bank, program).
QList<PopupEntry> progBankEntries(const QString &title);
void ProgBankMenu(const QString &title, int bank, int program);

// The category pop-up at the pointer: 0..15, or -1 when dismissed.
int SetCategory();

} // namespace ModPop
