// The library's place in the running editor: its start and quit steps (drag controller,
// curtain picture, library), the category names and menu, the copy buffer, the follow-ups of the
// edit-buffer dump, the SysEx import of the file menus, the panel's bank selection, the
// snapshot commands and the generator's add-to-library dialog.
#include "LibraryWiring.h"

#include "banks/ui/P_BANK.h"
#include "banks/ui/P_BANKHooks.h"
#include "banks/ui/CatBankCont.h"
#include "banks/ui/PRBK_cont.h"
#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "editor/PanelHooks.h"
#include "library/LibraryHooks.h"
#include "library/LibraryServices.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/QSnapShots.h"
#include "library/ui/BankListViews.h"
#include "library/ui/CurtContainer.h"
#include "library/ui/ListBox_ProgLib_Class.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "library/ui/List_Box_Class.h"
#include "library/ui/NewLibrary_Lists.h"
#include "library/ui/ProgSearch.h"
#include "library/ui/SNAP.h"
#include "editor/OLEDClass.h"
#include "mainwindow/ModPop.h"
#include "mainwindow/renwin.h"
#include "sysex/SysexHooks.h"
#include "sysex/ui/PopMenu.h"

#include <QApplication>
#include <QCursor>
#include <QStringList>

namespace LibraryWiring {

namespace {

// The bank manager window is one of the hosts of the library's lists: the selection, the view
// modes and the add-to-library dialog reach its lists; its menu's search and data commands reach
// the library's services.
void connectBankManager()
{
    BankListViews::Hosts &h = BankListViews::hosts();
    h.bankManagerPrgGrid = []() -> ListBox_Prog_Class * {
        return P_BANK::instance() ? P_BANK::instance()->PrgGrid() : nullptr;
    };
    h.bankManagerLibGrid = []() -> ListBox_ProgLib_Class * {
        return P_BANK::instance() ? P_BANK::instance()->LibGrid() : nullptr;
    };
    h.bankManagerDisplayCats = [] {
        if (P_BANK::Window *w = P_BANK::instance())
            w->DISPLAY_CATS();
    };
    h.openBankManagerLibrary = [] {
        P_BANK::Window &w = P_BANK::P_BANK();
        w.ShowMe();
        return w.LibGrid();
    };
    // The program bank browser: its category and bank list follows the view modes.
    h.browserVisible = [] { return PRBK_cont::instance() && PRBK_cont::instance()->isVisible(); };
    h.browserList = []() -> List_Box_Class * {
        return PRBK_cont::instance() ? PRBK_cont::instance()->CatBank()->PrCat() : nullptr;
    };
    P_BANK::Hooks &b = P_BANK::hooks();
    b.showSearch = [] { ProgSearch::instance()->show(); };
    b.loadAllData = &NewLibrary_Module::ProgLib_Load_ALL_Data;
    b.saveAllData = &NewLibrary_Module::ProgLib_Save_All_Data;
    b.loadFactoryPresets = &NewLibrary_Module::ProgLib_Load_Factory_Presets;
    b.viewMode = [](int mode) { NewLibrary_Module::Change_List_View_Mode(mode); };
}

} // namespace

void connect()
{
    LibraryServices::install();
    Services::makeCurtain = [] { Bank_Module::make_COURTAIN(10, 10); };
    // The category menu of the store offers the sixteen named categories at the pointer.
    LibraryHooks::popCategory = [] {
        QStringList names;
        for (int n = 0; n < Library_Class::NamedCategories; ++n)
            names << NewLibrary_Module::PLIB().Cat_Label[n];
        const QPoint at = QCursor::pos();
        return Program_Module::PopMenu(names, at.x(), at.y());
    };
    PanelHooks::selectBankProgram = &NewLibrary_Module::SelectBankProgram;
    connectBankManager();
    SysexHooks::beep = [] { QApplication::beep(); };
    // The snapshot commands: the Snapshots window, and a snapshot of the edit program.
    ModPop::hooks().showSnapshots = [] {
        SNAP *w = SNAP::instance();
        w->show();
        w->raise();
    };
    ModPop::hooks().addSnapshot = [] { QSnapShots::AddSnapShot(Declaration_Module::EVL_EDIT); };
    // A click on the display renames the edit program.
    OLEDClass::renameEditProgram() = [] { renwin::get().Set_Rename(Declaration_Module::EVL_EDIT, 0, 0, QStringLiteral("ED")); };
    // The generator's "Add to Lib" opens the add-to-library dialog on the program it passes.
    Services::updateProgramBanks = [](int bank) { NewLibrary_Module::UpdateProgramBanks(bank); };
}

} // namespace LibraryWiring
