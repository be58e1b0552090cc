#include "PhantomWiring.h"

#include "core/Services.h"
#include "editor/ModuleNew.h"
#include "mainwindow/ModPop.h"
#include "phantom/FileH.h"
#include "phantom/PhantomHooks.h"
#include "phantom/ui/PhanSnd.h"
#include "sysex/SysexHooks.h"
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
    // Window code 508 (panel command, menus, the browser's phantom button) opens the window.
    ModPop::hooks().showPhantomBanks = [] { PhanSnd::showWindow(); };
}

} // namespace PhantomWiring
