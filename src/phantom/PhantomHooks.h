#pragma once
// What the phantom collection reaches above its layer: its own widget half (the context menu,
// the rename dialog), the main window and the bank transmission. Each hook has a default that is safe without a screen;
// src/app/PhantomWiring.cpp wires them.
#include "core/QVL_PROGRAM.h"

#include <QList>
#include <array>
#include <QString>
#include <functional>

namespace PhantomHooks {

// One item of a context menu: its text and tag (tag 0: a separator).
struct MenuItem
{
    QString text;
    int tag;
};
// Opens the menu at (x, y) in window coordinates; the chosen tag, 0 when dismissed.
extern std::function<int(const QList<MenuItem> &items, int x, int y)> popMenu;
// The rename dialog on a working program (its name only); changes the program on OK.
// Default: changes nothing.
extern std::function<void(QVL_PROGRAM &program)> renameProgram;
// Shows the main window in its program editor. Default: Services::showMainWindow.
extern std::function<void()> showProgramEditor;
// Writes 16 programs into instrument bank `bank` (0..31) through a staging bank and its
// transmission (the transfer layer's BankClass::Write_Bank_Phantom). Default: nothing.
extern std::function<void(int bank, const std::array<QVL_PROGRAM, 16> &programs)> dumpBankToBank;

void resetAll();

} // namespace PhantomHooks
