#include "PhantomWiring.h"

#include "core/Services.h"
#include "editor/ModuleNew.h"
#include "mainwindow/ModPop.h"
#include "mainwindow/renwin.h"
#include "phantom/FileH.h"
#include "phantom/PhantomHooks.h"
#include "phantom/ui/PhanSnd.h"
#include "sysex/SysexHooks.h"
#include "transfer/Transmit_Support.h"
#include "transfer/ui/writesnd.h"
#include "widgets/PopupMenu.h"

namespace PhantomWiring {

namespace {
// The panel command that shows the program editor in its first arrangement.
constexpr qint64 kCmdProgramEditor = 1000;
} // namespace

void connect()
{
    Services::makePhantomBanks = [] { FileH::makePhC(); };
    Services::savePhantomBanks = [] {
        PhantomClass &phc = FileH::PhC();
        return phc.PreSave_PHANTOM(phc.Path_PhantomData());
    };
    SysexHooks::addToPhantom = [](const QString &name, int category) {
        FileH::PhC().EXE_AddCurrentProg(name, category, true);
    };
    SysexHooks::showWriteDialog = [] { writesnd::showWindow(); };
    Services::writeDialogCategory = [](int category) { writesnd::setCategory(category); };
    PhantomHooks::showProgramEditor = [] {
        ModuleNew::SendCommandMessage(0, kCmdProgramEditor, 0, 0);
        Services::showMainWindow();
    };
    PhantomHooks::popMenu = [](const QList<PhantomHooks::MenuItem> &items, int x, int y) {
        QList<PopupEntry> entries;
        for (const PhantomHooks::MenuItem &item : items)
            entries.append(PopupEntry{item.text, item.tag, false});
        const int chosen = PopupMenu::show(entries, QPoint(x, y));
        return chosen == PopupMenu::NoChoice ? 0 : chosen;
    };
    // The rename dialog in its phantom mode: the name only; the category stays the program's.
    PhantomHooks::renameProgram = [](QVL_PROGRAM &program) {
        renwin::get().Set_Rename(program, 0, int(FileH::PhC().phan_PROG), QStringLiteral("PHAN"));
    };
    // "Dump to User Bank": the bank goes out through a staging bank, as the bank transfers do.
    PhantomHooks::dumpBankToBank = [](int bank, const std::array<QVL_PROGRAM, 16> &programs) {
        Transmit_Support::stage(bank).Write_Bank_Phantom(bank, false, programs);
    };
    // Window code 508 (panel command, menus, the browser's phantom button) opens the window.
    ModPop::hooks().showPhantomBanks = [] { PhanSnd::showWindow(); };
}

} // namespace PhantomWiring
