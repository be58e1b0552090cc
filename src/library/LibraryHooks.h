#pragma once
// What the library reaches in windows that live in later folders (the bank loader, the SysEx
// save window, the snapshot window, the program-write window, the bank transmission, the sound
// generator) and in its
// own widget half (menus, the hosts' redraw). Each hook has a default that is safe without a
// screen; the application wires them at start.
#include "core/QVL_PROGRAM.h"

#include <QList>
#include <QString>
#include <functional>

namespace LibraryHooks {

// The programs selected in the bank loader's / SysEx-save window's list of staging bank `bank`,
// in row order (the application points them at the two windows). Default: none.
extern std::function<QList<QVL_PROGRAM>(qint64 bank)> pstLoaderSelection;
extern std::function<QList<QVL_PROGRAM>(qint64 bank)> pstSaverSelection;
// The snapshots selected in the snapshot window, in row order. Default: none.
extern std::function<QList<QVL_PROGRAM>()> snapSelection;
// Opens the program-write window prepared with copy-buffer programs 0.. for slotList first..last
// of `bank` (NewLibrary_Module::EXE_PasteToProgramBank; the application points the three at the
// Send window). Default: nothing.
extern std::function<void(qint64 bank, qint64 first, qint64 last, const QString &title, const QString &text)>
    pasteToProgramBank;
// Opens the program-write window prepared with library items (EXE_WriteProgramsFromLib).
extern std::function<void(qint64 first, qint64 last, qint64 category, const QString &title,
                          const QString &text, const QList<qint64> &indexes)> writeProgramsFromLib;
// Opens the program-write window with blank programs for the listed slotList of a bank
// (EXE_Initialize_Programs_In_Bank).
extern std::function<void(qint64 bank, const QString &title, const QString &text, const QList<qint64> &slotList)>
    initializeProgramsInBank;
// Sends bank `bank` (0..31) of the bank memory to the same bank of the instrument
// (Transmit_Support::Transmit_One_Bank, the transfer layer above). Default: nothing.
extern std::function<void(int bank)> transmitBank;
// Appends a program to the sound generator's "Top Offspring" (SndMutCont::AddToTopOf).
extern std::function<void(const QVL_PROGRAM &program)> addToTopOffspring;
// The category pop-up at the pointer: 0..15 or -1. Default: -1.
extern std::function<qint64()> popCategory;
// Opens the rename dialog for item `index` of `category` (renwin Set_RenameLib, mode "LL");
// the application points it at the main window's dialog.
extern std::function<void(qint64 category, qint64 index)> renameLibraryItem;
// Opens the rename dialog for the program in a bank slot (renwin Set_Rename, mode "BN").
extern std::function<void(qint64 bank, qint64 slot)> renameBankProgram;
// The library's content or current category changed: the hosts show it again (DISPLAY_CATS).
extern std::function<void()> libraryChanged;

void resetAll();

} // namespace LibraryHooks
