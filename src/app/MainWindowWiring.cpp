/*
 * Fills the hooks through which the panel, the library, the MIDI layer and the program services
 * reach the main window's menus, dialogs and status text. Each hook is a small lambda whose body
 * runs when the hook is called, so connecting opens no window. The hooks are assigned outright, so
 * this must run before BanksWiring, which wraps accessPRO.
 */
#include "MainWindowWiring.h"

#include "banks/ui/P_BANK.h"
#include "core/Services.h"
#include "editor/PanelHooks.h"
#include "library/LibraryHooks.h"
#include "library/QSnapShots.h"
#include "library/ui/ProgSearch.h"
#include "library/ui/SNAP.h"
#include "mainwindow/EditX.h"
#include "mainwindow/ModPop.h"
#include "mainwindow/StatWin.h"
#include "mainwindow/renwin.h"
#include "midi/MidiHooks.h"
#include "performance/ui/VPiano.h"
#include "templates/ui/Flt_Lib_Win.h"
#include "templates/ui/Seq_Lib_Win.h"
#include "transfer/ui/PstSaver.h"

namespace MainWindowWiring {

namespace {

constexpr int kRenameSlot = 9;

} // namespace

void connect()
{
    PanelHooks::editorsListMenu = [](const QString &name) { ModPop::EditorsListMenu(name); };
    // BanksWiring later wraps this hook and takes code 501 for itself; other codes it passes on to
    // here.
    PanelHooks::accessPRO = [](int code, int a, int b) { ModPop::AccessPRO(code, a, b); };
    ModPop::hooks().showPiano = [] { VPiano::openFromCommand(); };
    ModPop::hooks().showBankManager = [] { P_BANK::P_BANK().ShowMe(); };
    ModPop::hooks().showSequencerTemplates = [] { Seq_Lib_Win::ShowMe(); };
    ModPop::hooks().showFilterTemplates = [] { Flt_Lib_Win::ShowMe(); };
    ModPop::hooks().showSysexSaver = [] { PstSaver::PstSaver().ShowMe(); };
    ModPop::hooks().showSearch = [] { ProgSearch::instance()->show(); };
    MidiHooks::statusWindow = [](const QString &text) { StatWin::showText(text); };

    LibraryHooks::renameLibraryItem = [](qint64 category, qint64 index) {
        renwin::get().Set_RenameLib(int(category), int(index));
    };
    LibraryHooks::renameBankProgram = [](qint64 bank, qint64 slot) {
        ModPop::ProgramListMenu(kRenameSlot, int(bank), int(slot));
    };
    // The hook is looked up at each call, so the part BanksWiring adds to it later runs too.
    renwin::hooks().libraryRenamed = [] { LibraryHooks::libraryChanged(); };
    // A snapshot is renamed in the rename dialog, as every other program is.
    SNAP::renameDialog() = [](qint64 index) {
        // An index that fails this check opens no dialog and never reaches the array.
        if (QSnapShots::isValid(index))
            renwin::get().Set_Rename(QSnapShots::SnapPrg[int(index)], 0, int(index), QStringLiteral("SN"));
    };
    renwin::hooks().snapshotRenamed = [](int index) {
        // Without a window there is no list to refresh.
        if (SNAP *window = SNAP::existing())
            window->SnapList(index);
    };
    Services::writeViewSettings = [] { return EditX::writeViewSettingsAtQuit(); };
    Services::renameDialogCategory = [](int category) {
        if (renwin *dialog = renwin::instance())
            dialog->setCategory(category);
    };
}

} // namespace MainWindowWiring
